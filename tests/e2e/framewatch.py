"""Sees the game's frames from outside: every frame that Mesa's software GL puts into the
window is an image drawn over the whole window, which the X server's DAMAGE extension reports.
Small damage (the pointer drawn by Xvfb, a tooltip) is not a frame and is not counted. Each
frame is timed by the server's own clock, when it drew the image, so that a watcher that reads
the reports late (a busy machine) does not see gaps that were not there.

    with FrameWatch(display, window_id) as frames:
        ...
        frames.count(), frames.longest_gap(start, end)

Python 3 standard library only (ctypes on libX11 and libXdamage)."""
import ctypes
import threading
import time

# Xdamage.h: report every drawing operation with its rectangle.
_REPORT_RAW_RECTANGLES = 0
_DAMAGE_NOTIFY = 0


class _Rectangle(ctypes.Structure):
    _fields_ = [("x", ctypes.c_short), ("y", ctypes.c_short),
                ("width", ctypes.c_ushort), ("height", ctypes.c_ushort)]


class _DamageNotify(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("drawable", ctypes.c_ulong),
                ("damage", ctypes.c_ulong), ("level", ctypes.c_int), ("more", ctypes.c_int),
                ("timestamp", ctypes.c_ulong), ("area", _Rectangle), ("geometry", _Rectangle)]


class _Event(ctypes.Union):
    _fields_ = [("type", ctypes.c_int), ("damage", _DamageNotify), ("pad", ctypes.c_long * 24)]


class _WindowAttributes(ctypes.Structure):
    # Only the leading fields are read; the rest is room for the whole structure.
    _fields_ = [("x", ctypes.c_int), ("y", ctypes.c_int), ("width", ctypes.c_int),
                ("height", ctypes.c_int), ("rest", ctypes.c_long * 32)]


class FrameWatch:
    """Counts the frames drawn into one window, on an X connection of its own in a thread.
    A frame is a drawing that covers at least `share` of the window."""

    def __init__(self, display, window, share=0.25):
        self.display_name = display
        self.window = int(window)
        self.share = share
        self._server_times = []  # the server's time of every frame, in seconds
        # time.monotonic() less the server's time: the least seen, where the report came at once.
        self._offset = None
        self._lock = threading.Lock()
        self._stop = threading.Event()
        self._ready = threading.Event()
        self._error = None
        self._thread = threading.Thread(target=self._run, daemon=True)

    def __enter__(self):
        self._thread.start()
        self._ready.wait(10)
        if self._error:
            raise RuntimeError(self._error)
        return self

    def __exit__(self, *exc):
        self.stop()
        return False

    def stop(self):
        self._stop.set()
        self._thread.join(10)

    @property
    def times(self):
        """time.monotonic() of every frame."""
        with self._lock:
            return [t + self._offset for t in self._server_times]

    def count(self, start=None, end=None):
        return sum(1 for t in self.times if (start is None or t > start) and (end is None or t < end))

    def gaps(self, start, end):
        """Every time without a frame between start and end, as (seconds, when it began)."""
        points = [start] + [t for t in self.times if start < t < end] + [end]
        return [(b - a, a) for a, b in zip(points, points[1:])]

    def longest_gap(self, start, end=None):
        """The longest time without a frame between `start` and `end` (time.monotonic(); end
        None is now), in seconds, the time from start to the first frame and from the last
        frame to end counted too."""
        return max(gap for gap, _ in self.gaps(start, time.monotonic() if end is None else end))

    def _run(self):
        x = ctypes.CDLL("libX11.so.6")
        damage = ctypes.CDLL("libXdamage.so.1")
        x.XOpenDisplay.restype = ctypes.c_void_p
        x.XOpenDisplay.argtypes = [ctypes.c_char_p]
        x.XPending.argtypes = [ctypes.c_void_p]
        x.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.POINTER(_Event)]
        x.XCloseDisplay.argtypes = [ctypes.c_void_p]
        x.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        x.XGetWindowAttributes.argtypes = [ctypes.c_void_p, ctypes.c_ulong,
                                           ctypes.POINTER(_WindowAttributes)]
        damage.XDamageQueryExtension.argtypes = [ctypes.c_void_p, ctypes.POINTER(ctypes.c_int),
                                                 ctypes.POINTER(ctypes.c_int)]
        damage.XDamageCreate.restype = ctypes.c_ulong
        damage.XDamageCreate.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int]

        handle = x.XOpenDisplay(self.display_name.encode())
        if not handle:
            self._error = "cannot open display %s" % self.display_name
            self._ready.set()
            return
        event_base, error_base = ctypes.c_int(), ctypes.c_int()
        if not damage.XDamageQueryExtension(handle, ctypes.byref(event_base), ctypes.byref(error_base)):
            self._error = "the X server has no DAMAGE extension"
            x.XCloseDisplay(handle)
            self._ready.set()
            return
        attributes = _WindowAttributes()
        x.XGetWindowAttributes(handle, self.window, ctypes.byref(attributes))
        least = self.share * attributes.width * attributes.height
        damage.XDamageCreate(handle, self.window, _REPORT_RAW_RECTANGLES)
        x.XSync(handle, 0)
        self._ready.set()

        notify = event_base.value + _DAMAGE_NOTIFY
        event = _Event()
        while not self._stop.is_set():
            if not x.XPending(handle):
                time.sleep(0.005)
                continue
            x.XNextEvent(handle, ctypes.byref(event))
            if event.type != notify:
                continue
            area = event.damage.area
            if area.width * area.height < least:
                continue
            server = event.damage.timestamp / 1000.0
            with self._lock:
                offset = time.monotonic() - server
                if self._offset is None or offset < self._offset:
                    self._offset = offset
                self._server_times.append(server)
        # Closing the connection frees the damage tracker; destroyed by name, it would be an X
        # error (which ends the program) once the window has gone, and the tracker with it.
        x.XCloseDisplay(handle)
