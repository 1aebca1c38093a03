"""Drives the real game under a virtual X server, as a person at the keyboard would.

Use from a test case (see cases.py):

    from kvgame import GameSession, fail_unless

    with GameSession("my_case") as game:          # own Xvfb display, artefacts in build tree
        game.start_playing()                       # build/bin/Kelvanor in its game dir, software GL;
                                                   # Accept in "Rendering Settings", first picture
        game.quick_save(); game.quick_load()       # F2, F3, each until the game says it did
        shot = game.screenshot("first")            # PNG kept as an artefact; shot.stddev() …
        game.key("t")                              # xdotool key names: t, Escape, F2, shift+w …
        game.hold_key("w", 1.5)
        game.move_mouse(640, 512); game.click(1)
        game.wait_for_console("Spiel gestartet.")
        game.wait_for_frames(3)                    # what a key did shows in the picture by then
        saved = game.save_when_still()             # F2 until two saves agree: the player stands
        code = game.wait_for_exit()                # or game.stop() / game.send_signal(...)
        fail_unless(code == 0, "exit code %r" % code)

Environment (ctest sets it): KELVANOR_BINARY (the program), KELVANOR_GAME_DIR (the build's game
directory), KELVANOR_ARTEFACTS (where each case keeps console output, logs and screenshots, one
folder per case). Every session runs the game in a game directory of its own, a mirror of the
build's (mirror_game_dir; by default <artefacts>/<name>-game), and gets a display of its own from
Xvfb (-displayfd), so cases run side by side and never see each other's logs or saves.
Python 3 standard library only; needs Xvfb, xdotool, xwininfo and ImageMagick (import, convert).
"""
import ctypes
import os
import pathlib
import re
import shutil
import signal
import subprocess
import time

from framewatch import FrameWatch

HERE = pathlib.Path(__file__).resolve().parent
SOURCE = HERE.parent.parent
BINARY = pathlib.Path(os.environ.get("KELVANOR_BINARY", SOURCE / "build" / "bin" / "Kelvanor"))
# Run by hand: the game directory of build/, or game/ itself when build/ is the player's.
GAME_DIR = pathlib.Path(os.environ.get("KELVANOR_GAME_DIR") or next(
    (d for d in (SOURCE / "build" / "game", SOURCE / "game") if (d / "plugins.cfg").exists()),
    SOURCE / "game"))
ARTEFACTS = pathlib.Path(os.environ.get("KELVANOR_ARTEFACTS", SOURCE / "build" / "e2e"))

DIALOG_TITLE = "Rendering Settings"
# Inside the 500 × 380 dialog; Return does not press them.
ACCEPT_AT = (446, 353)
CANCEL_AT = (376, 353)

# What the game prints after F2 and F3.
SAVED = "Spielstand wurde gespeichert!"
LOADED = "Spielstand wurde geladen!"

# The files the game writes into its working directory.
GAME_OUTPUTS = ("OgreLogfile.log", "LOGBUCH.log", "Ogre.log", "MyGUI.log")
# The line of a script the game stopped, as the game prints it: without a line feed.
SCRIPT_STOPPED = re.compile(r"(LUA_THREAD: error loading lua script: [^\n]*?script stopped)(?!\n)")
# What else the game writes there, never taken into a mirror: its settings, the impostors' textures
# and the saves. The save folder of a mirror is always its own.
WRITTEN_BY_THE_GAME = re.compile(r"^(ogre\.cfg|Impostor.*|Save/.*\.(XML|tmp))$")


class CaseFailure(AssertionError):
    pass


def fail_unless(condition, message):
    if not condition:
        raise CaseFailure(message)


def wait_until(predicate, timeout, what, interval=0.1):
    """Polls until predicate() gives a true value, and returns it; fails after `timeout` seconds."""
    deadline = time.monotonic() + timeout
    while True:
        value = predicate()
        if value:
            return value
        if time.monotonic() > deadline:
            raise CaseFailure("timed out after %.0f s waiting for %s" % (timeout, what))
        time.sleep(interval)


class Picture:
    """A screenshot's pixels (RGB), with the few measures the cases need."""

    def __init__(self, path):
        self.path = pathlib.Path(path)
        if self.path.suffix == ".ppm":
            data = self.path.read_bytes()
        else:
            data = subprocess.run(["convert", str(self.path), "ppm:-"], check=True,
                                  stdout=subprocess.PIPE).stdout
        # P6 header: magic, width, height, maximum, then the bytes.
        fields = re.match(rb"P6\s+(\d+)\s+(\d+)\s+(\d+)\s", data)
        self.width, self.height = int(fields.group(1)), int(fields.group(2))
        self.pixels = data[fields.end():]

    def samples(self, box=None, step=8):
        """(r, g, b) of every step-th pixel in box = (x0, y0, x1, y1), fractions of the picture."""
        x0, y0, x1, y1 = box or (0, 0, 1, 1)
        xs = range(int(x0 * self.width), int(x1 * self.width), step)
        for y in range(int(y0 * self.height), int(y1 * self.height), step):
            row = y * self.width * 3
            for x in xs:
                i = row + x * 3
                yield self.pixels[i], self.pixels[i + 1], self.pixels[i + 2]

    def mean(self, box=None):
        total, n = [0, 0, 0], 0
        for r, g, b in self.samples(box):
            total[0] += r
            total[1] += g
            total[2] += b
            n += 1
        return tuple(t / max(n, 1) for t in total)

    def stddev(self, box=None):
        """Spread of the brightness; 0 for one flat colour."""
        values = [(r + g + b) / 3 for r, g, b in self.samples(box)]
        mean = sum(values) / max(len(values), 1)
        return (sum((v - mean) ** 2 for v in values) / max(len(values), 1)) ** 0.5

    def colour_count(self, box=None):
        return len(set(self.samples(box)))

    def colour_shift(self, other, box=None):
        """How far the average colour moved against another picture (sum over the channels)."""
        return sum(abs(a - b) for a, b in zip(self.mean(box), other.mean(box)))

    def read_text(self, x, y, width, height, light_text=False, scale=400):
        """One line of text in a rectangle of pixels, read by OCR (tesseract). Light text on a
        darker ground is read from the darkest channel, dark text from the brightness; both are
        made dark on light and enlarged by `scale` percent first (small game fonts read best at
        200 to 400, which one depends on the text)."""
        prepare = (["-channel", "RGB", "-separate", "-evaluate-sequence", "min", "-negate"]
                   if light_text else ["-colorspace", "gray"])
        crop = self.path.with_name(self.path.stem + "-%d-%d-%d.png" % (x, y, scale))
        subprocess.run(["convert", str(self.path), "-crop", "%dx%d+%d+%d" % (width, height, x, y),
                        "+repage"] + prepare + ["-normalize", "-filter", "Catrom", "-resize", "%d%%" % scale,
                        "-bordercolor", "white", "-border", "40", str(crop)], check=True)
        out = subprocess.run(["tesseract", str(crop), "-", "--psm", "7"], check=True,
                             stdout=subprocess.PIPE, stderr=subprocess.DEVNULL).stdout
        return out.decode(errors="replace").strip()

    def difference(self, other, box=None):
        """Mean absolute difference per channel against another picture of the same size."""
        total, n = 0, 0
        for a, b in zip(self.samples(box), other.samples(box)):
            total += abs(a[0] - b[0]) + abs(a[1] - b[1]) + abs(a[2] - b[2])
            n += 3
        return total / max(n, 1)


class _ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong),
                ("message_type", ctypes.c_ulong), ("format", ctypes.c_int),
                ("data", ctypes.c_long * 5)]


class _Event(ctypes.Union):
    _fields_ = [("xclient", _ClientMessage), ("pad", ctypes.c_long * 24)]


class XConnection:
    """A few Xlib calls that the command-line tools do not offer."""

    def __init__(self, display):
        self.lib = ctypes.CDLL("libX11.so.6")
        self.lib.XOpenDisplay.restype = ctypes.c_void_p
        self.lib.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self.lib.XInternAtom.restype = ctypes.c_ulong
        self.lib.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
        self.lib.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int,
                                        ctypes.c_long, ctypes.POINTER(_Event)]
        self.lib.XFlush.argtypes = [ctypes.c_void_p]
        self.lib.XCloseDisplay.argtypes = [ctypes.c_void_p]
        self.handle = self.lib.XOpenDisplay(display.encode())
        if not self.handle:
            raise CaseFailure("cannot open display %s" % display)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.lib.XCloseDisplay(self.handle)
        return False

    def atom(self, name):
        return self.lib.XInternAtom(self.handle, name.encode(), 0)

    def send_delete(self, window):
        event = _Event()
        event.xclient.type = 33  # ClientMessage
        event.xclient.window = window
        event.xclient.message_type = self.atom("WM_PROTOCOLS")
        event.xclient.format = 32
        event.xclient.data[0] = self.atom("WM_DELETE_WINDOW")
        self.lib.XSendEvent(self.handle, window, 0, 0, ctypes.byref(event))
        self.lib.XFlush(self.handle)


def saved_player(folder):
    """The values of the saved player (the attributes of Save/Spieler.XML's root element) in a
    game folder."""
    text = (pathlib.Path(folder) / "Save" / "Spieler.XML").read_bytes().decode("cp1252")
    return dict(re.findall(r'(\w+)="([^"]*)"', text[:text.index(">")]))


def mirror_game_dir(target, private=(), edits=None, missing=()):
    """A working directory of a case like the build's game directory: every entry of it is
    linked, except the paths in `private` (relative, with their parent folders; "Save" always),
    which become real folders of links or copied files; `edits` maps a relative file name to a
    function that turns its text into the case's text (the file is copied first); the paths in
    `missing` are left out, and so is what the game writes (logs, settings, saves)."""
    target = pathlib.Path(target)
    shutil.rmtree(target, ignore_errors=True)
    edits = edits or {}
    keep_real = set()
    for path in ["Save"] + list(private) + list(edits) + list(missing):
        parts = pathlib.PurePosixPath(path).parts
        for i in range(1, len(parts) + 1):
            keep_real.add("/".join(parts[:i]))

    def fill(source, destination, relative):
        destination.mkdir(parents=True, exist_ok=True)
        for entry in sorted(source.iterdir()):
            name = (relative + "/" + entry.name).lstrip("/")
            if name in missing or name in GAME_OUTPUTS or WRITTEN_BY_THE_GAME.match(name):
                continue
            if name in keep_real:
                if entry.is_dir():
                    fill(entry, destination / entry.name, name)
                else:
                    shutil.copy(entry, destination / entry.name)
            else:
                (destination / entry.name).symlink_to(entry)

    fill(GAME_DIR, target, "")
    for name, edit in edits.items():
        path = target / name
        path.write_text(edit(path.read_text() if path.exists() else ""))
    return target


class GameSession:
    def __init__(self, name, width=1280, height=1024, game_dir=None):
        """game_dir: the case's own working directory (see mirror_game_dir); by default a plain
        mirror of the build's game directory, made anew beside the artefacts."""
        self.name = name
        self.size = (width, height)
        self.folder = ARTEFACTS / name
        shutil.rmtree(self.folder, ignore_errors=True)
        self.folder.mkdir(parents=True)
        self.game_dir = pathlib.Path(game_dir or mirror_game_dir(ARTEFACTS / (name + "-game")))
        self.display = None
        self.xvfb = None
        self.process = None
        self.exit_code = None
        self.started_at = None
        self.frames = None  # the frame watch of the game's window, from the first wait for frames
        self._shots = 0

    # --- the display and the program

    def __enter__(self):
        self.start_display()
        return self

    def __exit__(self, *exc):
        self.close()
        return False

    def start_display(self):
        read_end, write_end = os.pipe()
        self.xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0",
             "%dx%dx24" % self.size, "-nolisten", "tcp", "-noreset"],
            pass_fds=(write_end,), stdout=subprocess.DEVNULL,
            stderr=open(self.folder / "xvfb.txt", "wb"), start_new_session=True)
        os.close(write_end)
        number = b""
        with os.fdopen(read_end, "rb") as pipe:
            while not number.endswith(b"\n"):
                chunk = pipe.read(1)
                if not chunk:
                    raise CaseFailure("Xvfb did not start (see xvfb.txt)")
                number += chunk
        self.display = ":" + number.decode().strip()
        # A window manager would have made these; the engine only looks them up, and without
        # them its window never hears of a close.
        with XConnection(self.display) as x:
            x.atom("WM_PROTOCOLS")
            x.atom("WM_DELETE_WINDOW")

    def env(self, sound=True, extra=None):
        env = dict(os.environ)
        env["DISPLAY"] = self.display
        env["LIBGL_ALWAYS_SOFTWARE"] = "1"
        if sound:
            env["SDL_AUDIODRIVER"] = "dummy"
        else:
            # A driver that does not exist: SDL opens no device, as on a machine without sound.
            env["SDL_AUDIODRIVER"] = "kelvanor_no_device"
        env.update(extra or {})
        return env

    def start(self, sound=True, env=None):
        """Starts the program in the game folder; its old logs are moved out of the way first,
        with a marker left in LOGBUCH.log so a case can see that the game made it anew."""
        fail_unless(BINARY.exists(), "no program at %s" % BINARY)
        self._stop_frame_watch()  # of an earlier run's window
        for name in GAME_OUTPUTS:
            path = self.game_dir / name
            if path.exists():
                path.unlink()
        (self.game_dir / "LOGBUCH.log").write_text("left over from before the run\n")
        self.console_path = self.folder / "console.txt"
        self.errors_path = self.folder / "stderr.txt"
        self.started_at = time.time()
        self.process = subprocess.Popen(
            [str(BINARY)], cwd=str(self.game_dir), env=self.env(sound, env),
            stdin=subprocess.DEVNULL, stdout=open(self.console_path, "wb"),
            stderr=open(self.errors_path, "wb"), start_new_session=True)

    def start_playing(self, sound=True, env=None, still=True):
        """Starts the game as a person does: Accept in the configuration dialog, then waits for the
        first drawn picture and (`still`) until the player has come down onto the ground."""
        self.start(sound=sound, env=env)
        self.accept_dialog()
        self.wait_for_window("Kelvanor")
        self.wait_for_engine_log("Start main loop...")
        self.wait_for_picture()
        if still:
            self.wait_for_still_view()

    def running(self):
        return self.process is not None and self.process.poll() is None

    def wait_for_exit(self, timeout=30):
        try:
            self.exit_code = self.process.wait(timeout)
        except subprocess.TimeoutExpired:
            raise CaseFailure("the game did not end within %d s" % timeout)
        self.collect()
        return self.exit_code

    def send_signal(self, number):
        self.process.send_signal(number)

    def stop(self, timeout=30):
        """Ends the game with Esc, as a player would; gives the exit code."""
        self.key("Escape")
        return self.wait_for_exit(timeout)

    def _stop_frame_watch(self):
        if self.frames is not None:
            self.frames.stop()
            self.frames = None

    def close(self):
        self._stop_frame_watch()
        if self.running():
            os.killpg(self.process.pid, signal.SIGKILL)
            self.process.wait()
        if self.process is not None:
            self.collect()
        if self.xvfb is not None and self.xvfb.poll() is None:
            os.killpg(self.xvfb.pid, signal.SIGTERM)
            try:
                self.xvfb.wait(10)
            except subprocess.TimeoutExpired:
                os.killpg(self.xvfb.pid, signal.SIGKILL)
                self.xvfb.wait()

    def collect(self):
        """Copies the game's logs into the artefacts."""
        for name in GAME_OUTPUTS:
            path = self.game_dir / name
            if path.exists():
                shutil.copy(path, self.folder / name)

    # --- X

    def x(self, *command, check=True):
        return subprocess.run(list(command), env=self.env(), check=check, stdout=subprocess.PIPE,
                              stderr=subprocess.PIPE).stdout.decode(errors="replace")

    def find_window(self, title):
        """Id of a visible window of exactly this title, or None."""
        out = self.x("xdotool", "search", "--onlyvisible", "--name", "^%s$" % re.escape(title),
                     check=False)
        ids = out.split()
        return ids[0] if ids else None

    def wait_for_window(self, title="Kelvanor", timeout=60):
        return wait_until(lambda: self.find_window(title), timeout, "window '%s'" % title)

    def _press_dialog(self, at, timeout):
        window = self.wait_for_window(DIALOG_TITLE, timeout)
        # The buttons are drawn after the window maps.
        probe = self.folder / "dialog.ppm"

        def drawn():
            self.x("import", "-window", window, "-depth", "8", str(probe), check=False)
            return probe.exists() and Picture(probe).stddev() > 8
        try:
            wait_until(drawn, timeout, "the configuration dialog drawn", interval=0.2)
        finally:
            probe.unlink(missing_ok=True)
        deadline = time.monotonic() + timeout
        while self.find_window(DIALOG_TITLE) and time.monotonic() < deadline:
            self.x("xdotool", "mousemove", "--window", window, str(at[0]), str(at[1]),
                   "click", "1", check=False)
            # A click that came too early is made again after a second.
            again = time.monotonic() + 1.0
            while self.find_window(DIALOG_TITLE) and time.monotonic() < again:
                time.sleep(0.1)
        fail_unless(not self.find_window(DIALOG_TITLE), "the configuration dialog stayed open")

    def accept_dialog(self, timeout=60):
        self._press_dialog(ACCEPT_AT, timeout)

    def cancel_dialog(self, timeout=60):
        self._press_dialog(CANCEL_AT, timeout)

    def close_window(self, title="Kelvanor"):
        """Asks the window to close, as a window manager's close button does."""
        window = self.find_window(title)
        fail_unless(window, "no window '%s' to close" % title)
        with XConnection(self.display) as x:
            x.send_delete(int(window))

    def key(self, name, times=1, pause=0.15):
        """Taps the key, `times` times at a person's pace (`pause` seconds apart)."""
        for _ in range(times):
            self.x("xdotool", "key", name)
            time.sleep(pause)

    def hold_key(self, name, seconds):
        """Holds the key down for `seconds`, as a person does; how long is part of the input."""
        self.x("xdotool", "keydown", name)
        time.sleep(seconds)
        self.x("xdotool", "keyup", name)

    def move_mouse(self, x, y):
        self.x("xdotool", "mousemove", str(x), str(y))

    def click(self, button=1):
        self.x("xdotool", "click", str(button))

    def screenshot(self, label):
        self._shots += 1
        path = self.folder / ("%02d-%s.png" % (self._shots, label))
        self.x("import", "-window", "root", str(path))
        return Picture(path)

    def screenshot_when(self, label, wanted, timeout=10):
        """Screenshots until one shows what is wanted (wanted(picture) is true), which it gives;
        after `timeout` seconds the last one, for the case to say what it shows."""
        deadline = time.monotonic() + timeout
        while True:
            shot = self.screenshot(label)
            if wanted(shot) or time.monotonic() > deadline:
                return shot
            for path in shot.path.parent.glob(shot.path.stem + "*"):  # with what OCR cut out
                path.unlink()

    def wait_for_frames(self, count=3, timeout=30):
        """Waits until the game has drawn `count` frames from now on: what a key, the mouse or a
        command did before shows in the picture by then (the game reads its input at the start of
        a frame, so one frame may still be the one before)."""
        if self.frames is None:
            self.frames = FrameWatch(self.display, self.wait_for_window("Kelvanor")).__enter__()
        since = time.monotonic()

        def drawn():
            fail_unless(self.running(), "the game ended while a case waited for its frames")
            return self.frames.count(since) >= count
        wait_until(drawn, timeout, "%d frames" % count, interval=0.02)

    def wait_for_still_view(self, frames=10, box=(0.0, 0.5, 1.0, 0.83), timeout=30):
        """Waits until the view below the horizon (above the status bar) stays the same over
        `frames` frames: the camera stands, as the player has come down onto the ground. The sky
        is left out: its clouds drift."""
        probe = self.folder / "still.ppm"

        def shot():
            self.x("import", "-window", "root", "-depth", "8", str(probe))
            return Picture(probe)
        before = [shot()]

        def still():
            self.wait_for_frames(frames)
            now = shot()
            change, before[0] = now.difference(before[0], box), now
            return change < 0.5
        try:
            wait_until(still, timeout, "a still view", interval=0)
        finally:
            probe.unlink(missing_ok=True)

    def wait_for_picture(self, timeout=60):
        """Waits until the window shows more than one flat colour: software rendering of the first
        frames can take seconds on a busy machine."""
        probe = self.folder / "waiting.ppm"

        def drawn():
            self.x("import", "-window", "root", "-depth", "8", str(probe))
            return Picture(probe).stddev() > 8

        try:
            wait_until(drawn, timeout, "a drawn picture", interval=0.5)
        finally:
            probe.unlink(missing_ok=True)

    def screenshot_series(self, label, seconds):
        """Screenshots one after the other for about `seconds`, as fast as they can be taken (as
        PPM, which needs no encoding); gives (time when the capture had ended, path) for each,
        times from time.monotonic()."""
        series = []
        end = time.monotonic() + seconds
        while time.monotonic() < end:
            self._shots += 1
            path = self.folder / ("%02d-%s.ppm" % (self._shots, label))
            self.x("import", "-window", "root", "-depth", "8", str(path))
            series.append((time.monotonic(), path))
        return series

    # --- what the game wrote

    def console(self):
        return self.console_path.read_text(errors="replace") if self.console_path.exists() else ""

    def console_lines(self):
        # A script's error line has no line feed of its own: the game's next line starts on it.
        # A script stopped by the game (at the end, on a load or a crossing) is the one the cases
        # meet, and its line ends with the stop.
        return SCRIPT_STOPPED.sub(r"\1\n", self.console()).splitlines()

    def wait_for_console(self, text, timeout=60):
        def seen():
            if text in self.console_lines():
                return True
            fail_unless(self.running(), "the game ended without printing '%s'" % text)
            return False
        return wait_until(seen, timeout, "console line '%s'" % text)

    def wait_for_new_console(self, text, before, timeout=60):
        """Waits until the console holds the line more often than `before` times."""
        def seen():
            if self.console_lines().count(text) > before:
                return True
            fail_unless(self.running(), "the game ended without printing '%s'" % text)
            return False
        return wait_until(seen, timeout, "console line '%s'" % text)

    def quick_save(self, timeout=20):
        """F2, until the game says it saved (this time, not an earlier save)."""
        before = self.console_lines().count(SAVED)
        self.key("F2")
        self.wait_for_new_console(SAVED, before, timeout)

    def quick_load(self, timeout=30):
        """F3, until the game says it loaded (this time, not an earlier load)."""
        before = self.console_lines().count(LOADED)
        self.key("F3")
        self.wait_for_new_console(LOADED, before, timeout)

    def save_when_still(self, timeout=30, tolerance=0.005):
        """Quick saves (F2) until two saves one after the other hold the same place: the player
        stands (a walk has run out, a fall has reached the ground). Gives the last save's player
        values."""
        keys = ("SektorX", "SektorZ", "PositionX", "PositionY", "PositionZ")
        deadline = time.monotonic() + timeout
        last = None
        while True:
            self.quick_save()
            saved = saved_player(self.game_dir)
            here = [float(saved[key]) for key in keys]
            if last is not None and all(abs(a - b) <= tolerance for a, b in zip(here, last)):
                return saved
            fail_unless(time.monotonic() < deadline, "the player did not come to stand within %d s: "
                        "at %s, before %s" % (timeout, here, last))
            last = here

    def game_file(self, name):
        path = self.game_dir / name
        return path.read_text(errors="replace") if path.exists() else None

    def engine_log_lines(self):
        text = self.game_file("OgreLogfile.log") or ""
        # Each line starts with the time of day: "23:11:51: text".
        return [re.sub(r"^\d\d:\d\d:\d\d: ", "", line) for line in text.splitlines()]

    def wait_for_engine_log(self, text, timeout=60):
        def seen():
            fail_unless(self.running() or text in self.engine_log_lines(),
                        "the game ended before '%s' was logged" % text)
            return text in self.engine_log_lines()
        return wait_until(seen, timeout, "engine log line '%s'" % text)


def run_cases(cases, argv):
    """Runs the named case (argv[1]) of the dict `cases`; prints the outcome, gives the exit code.
    "--list" prints the names of the cases instead."""
    import sys
    import traceback
    name = argv[1] if len(argv) > 1 else ""
    if name == "--list":  # for CMake, which registers every case
        print("\n".join(cases))
        return 0
    if name not in cases:
        print("cases: " + ", ".join(sorted(cases)))
        return 2
    try:
        cases[name]()
    except CaseFailure as failure:
        print("FAILED %s: %s" % (name, failure))
        print("artefacts: %s" % (ARTEFACTS / name))
        return 1
    except Exception:
        traceback.print_exc(file=sys.stdout)
        print("artefacts: %s" % (ARTEFACTS / name))
        return 1
    print("passed %s" % name)
    return 0
