"""The GUI's pictures (window skins, the pointer, the item cell) and its fonts, into game/Data/GUI.
The world map and the death picture are made by screens.py.

The skins' XML is committed beside them; the sizes here are the texture sizes it names.
"""
import pathlib

from kvmedia.png import encode_png

GUI = "Data/GUI/"
FONT_DIR = pathlib.Path("/usr/share/fonts/truetype/dejavu")
FONTS = ["DejaVuSans.ttf", "DejaVuSerif.ttf", "DejaVuSans-Bold.ttf"]


def _hash(x, y, seed):
    h = (x * 374761393 + y * 668265263 + seed * 2147483647) & 0xFFFFFFFF
    h = ((h ^ (h >> 13)) * 1274126177) & 0xFFFFFFFF
    return ((h ^ (h >> 16)) & 0xFFFF) / 65535.0


_NOISE = {}


def _value_noise(width, height, cell, seed):
    """Smooth noise in 0..1, one value per pixel, rows top to bottom. The same field is cut from
    one computed at the largest size asked for so far."""
    for (w, h, c, s), field in _NOISE.items():
        if c == cell and s == seed and w >= width and h >= height:
            return [row[:width] for row in field[:height]]
    field = _make_noise(width, height, cell, seed)
    _NOISE[(width, height, cell, seed)] = field
    return field


def _make_noise(width, height, cell, seed):
    gw = width // cell + 2
    gh = height // cell + 2
    grid = [[_hash(i, j, seed) for i in range(gw)] for j in range(gh)]
    out = []
    for y in range(height):
        j, fy = divmod(y, cell)
        ty = fy / cell
        ty = ty * ty * (3 - 2 * ty)
        row0, row1 = grid[j], grid[j + 1]
        line = []
        for x in range(width):
            i, fx = divmod(x, cell)
            tx = fx / cell
            tx = tx * tx * (3 - 2 * tx)
            a = row0[i] + (row0[i + 1] - row0[i]) * tx
            b = row1[i] + (row1[i + 1] - row1[i]) * tx
            line.append(a + (b - a) * ty)
        out.append(line)
    return out


class Canvas:
    def __init__(self, width, height):
        self.width = width
        self.height = height
        self.pixels = bytearray(width * height * 4)

    def put(self, x, y, rgba):
        if 0 <= x < self.width and 0 <= y < self.height:
            at = (y * self.width + x) * 4
            self.pixels[at:at + 4] = bytes(max(0, min(255, int(c))) for c in rgba)

    def get(self, x, y):
        at = (y * self.width + x) * 4
        return tuple(self.pixels[at:at + 4])

    def blend(self, x, y, rgb, alpha):
        if 0 <= x < self.width and 0 <= y < self.height and alpha > 0:
            r, g, b, a = self.get(x, y)
            self.put(x, y, (r + (rgb[0] - r) * alpha, g + (rgb[1] - g) * alpha,
                            b + (rgb[2] - b) * alpha, a))

    def material(self, base, spread, seed, cell=24, grain=0.25, vignette=0.0):
        """Fills with a mottled surface around the base colour (opaque), darker towards the edges
        by `vignette`."""
        coarse = _value_noise(self.width, self.height, cell, seed)
        fine = _value_noise(self.width, self.height, max(2, cell // 8), seed + 1)
        cx, cy = (self.width - 1) / 2, (self.height - 1) / 2
        edge = (40, 25, 10)
        px = self.pixels
        at = 0
        for y in range(self.height):
            crow, frow = coarse[y], fine[y]
            dy = abs(y - cy) / cy
            for x in range(self.width):
                v = (crow[x] - 0.5) * (1 - grain) + (frow[x] - 0.5) * grain
                r, g, b = base[0] + spread * v, base[1] + spread * v, base[2] + spread * v * 0.8
                if vignette:
                    k = max(abs(x - cx) / cx, dy) - 0.7
                    if k > 0:
                        a = vignette * (k / 0.3) ** 2
                        r, g, b = r + (edge[0] - r) * a, g + (edge[1] - g) * a, b + (edge[2] - b) * a
                px[at] = max(0, min(255, int(r)))
                px[at + 1] = max(0, min(255, int(g)))
                px[at + 2] = max(0, min(255, int(b)))
                px[at + 3] = 255
                at += 4

    def frame(self, thickness, rgb, inset=0):
        for t in range(thickness):
            o = inset + t
            for x in range(o, self.width - o):
                self.put(x, o, rgb + (255,))
                self.put(x, self.height - 1 - o, rgb + (255,))
            for y in range(o, self.height - o):
                self.put(o, y, rgb + (255,))
                self.put(self.width - 1 - o, y, rgb + (255,))

    def rect(self, x0, y0, x1, y1, rgb, alpha=1.0):
        for y in range(max(0, y0), min(self.height, y1)):
            for x in range(max(0, x0), min(self.width, x1)):
                self.blend(x, y, rgb, alpha)

    def ellipse(self, cx, cy, rx, ry, rgb, alpha=1.0):
        for y in range(int(cy - ry), int(cy + ry) + 1):
            for x in range(int(cx - rx), int(cx + rx) + 1):
                if ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1.0:
                    self.blend(x, y, rgb, alpha)

    def line(self, x0, y0, x1, y1, rgb, width=1.0, alpha=1.0):
        steps = int(max(abs(x1 - x0), abs(y1 - y0))) + 1
        r = width / 2
        for s in range(steps + 1):
            t = s / steps
            px, py = x0 + (x1 - x0) * t, y0 + (y1 - y0) * t
            for y in range(int(py - r), int(py + r) + 1):
                for x in range(int(px - r), int(px + r) + 1):
                    if (x - px) ** 2 + (y - py) ** 2 <= r * r + 0.25:
                        self.blend(x, y, rgb, alpha)

    def png(self):
        return encode_png(self.width, self.height, self.pixels, 4)


PARCHMENT = (222, 200, 158)
INK = (70, 45, 20)


def parchment(width, height, tint=(0, 0, 0), insets=(3, 7)):
    c = Canvas(width, height)
    base = tuple(PARCHMENT[i] + tint[i] for i in range(3))
    c.material(base, 46, 1, vignette=0.55)
    c.frame(2, INK, inset=insets[0])
    c.frame(1, INK, inset=insets[1])
    return c


def status_bar():
    # Mid-toned leather: black figures and the white messages both read on it.
    c = Canvas(512, 50)
    c.material((150, 112, 70), 40, 11, cell=16)
    for x in range(c.width):
        c.put(x, 0, (215, 180, 120, 255))
        c.put(x, 1, (100, 70, 40, 255))
    # Sunken fields behind the value groups (design x / 2, y / 2).
    for x0, x1 in ((20, 132), (130, 262), (390, 470), (458, 512)):
        c.rect(x0, 10, x1, 40, (120, 88, 52), 0.45)
    return c


def attribute_bar():
    c = Canvas(60, 332)
    c.material((150, 112, 70), 40, 12, cell=16)
    for y in range(c.height):
        c.put(0, y, (215, 180, 120, 255))
        c.put(1, y, (100, 70, 40, 255))
    return c


def inventory():
    c = parchment(440, 330)
    # The figure the equipment slots are laid out around (design coordinates / 2, client + 5).
    shade = (110, 85, 55)
    c.ellipse(103, 45, 20, 24, shade, 0.35)                  # head
    c.rect(88, 68, 118, 82, shade, 0.35)                    # neck
    c.rect(70, 82, 138, 180, shade, 0.35)                   # body
    c.rect(45, 90, 68, 200, shade, 0.30)                    # arms
    c.rect(140, 90, 163, 200, shade, 0.30)
    c.rect(72, 180, 101, 290, shade, 0.35)                  # legs
    c.rect(106, 180, 135, 290, shade, 0.35)
    c.line(250, 60, 250, 300, INK, 1, 0.3)                  # backpack side
    return c


def item_cell():
    c = Canvas(40, 40)
    c.material((95, 75, 50), 30, 41, cell=10)
    for i in range(40):
        for t in range(2):
            c.put(i, t, (60, 45, 28, 255))
            c.put(t, i, (60, 45, 28, 255))
            c.put(i, 39 - t, (150, 120, 80, 255))
            c.put(39 - t, i, (150, 120, 80, 255))
    return c


def plain_panel():
    c = Canvas(64, 64)
    c.material((170, 160, 140), 30, 51, cell=16)
    c.frame(2, (60, 55, 45))
    return c


def pointer():
    # An arrow with its tip at (1, 1): black edge, light fill, transparent around it.
    c = Canvas(32, 32)
    outline = [(1, 1), (1, 23), (7, 18), (11, 27), (15, 25), (11, 17), (19, 17)]

    def inside(px, py):
        hit = False
        n = len(outline)
        for k in range(n):
            (x0, y0), (x1, y1) = outline[k], outline[(k + 1) % n]
            if (y0 > py) != (y1 > py) and px < x0 + (py - y0) * (x1 - x0) / (y1 - y0):
                hit = not hit
        return hit

    for y in range(32):
        for x in range(32):
            if inside(x + 0.5, y + 0.5):
                c.put(x, y, (245, 235, 210, 255))
    for k in range(len(outline)):
        (x0, y0), (x1, y1) = outline[k], outline[(k + 1) % len(outline)]
        steps = int(max(abs(x1 - x0), abs(y1 - y0))) * 2 + 1
        for s in range(steps + 1):
            t = s / steps
            c.put(int(round(x0 + (x1 - x0) * t)), int(round(y0 + (y1 - y0) * t)), (20, 15, 10, 255))
    return c


def generate(out):
    pictures = {
        "gui_inventar.png": inventory,
        "gui_default.png": plain_panel,
        "gui_statusleiste.png": status_bar,
        "gui_attributeleiste.png": attribute_bar,
        # The dialog's title stands 10 from the left and 5 from the top: the frame keeps outside.
        "gui_dialog.png": lambda: parchment(400, 300, insets=(0, 3)),
        "gui_kiste.png": lambda: parchment(440, 330, tint=(-10, -5, 5)),
        "gui_leiche.png": lambda: parchment(440, 330, tint=(-25, -20, -15)),
        "gui_pointer.png": pointer,
        "ItemPlace.png": item_cell,
    }
    for name, make in pictures.items():
        picture = make()
        # A cell drawn over a picked-up item must hide it whole.
        if name == "ItemPlace.png" and any(a != 255 for a in picture.pixels[3::4]):
            raise ValueError("ItemPlace.png must be opaque")
        out.write_bytes(GUI + name, picture.png())
    for font in FONTS:
        source = FONT_DIR / font
        if not source.is_file():
            raise FileNotFoundError(f"{source} is missing (Debian package fonts-dejavu-core)")
        out.write_bytes(GUI + font, source.read_bytes())
