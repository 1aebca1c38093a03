"""Pictures of the information screens: the world map (the skin "Worldmap", drawn from the
ground's own height function) and the death picture "RIP.jpg", into game/Data/GUI.

Texts are rasterised by ImageMagick (kvmedia.text); both pictures are made again only when this
file, the height function or the text module change.
"""
import hashlib
import math
import pathlib

from generators import gui
from kvmedia import terrain, text

GUI = "Data/GUI/"
WORLD_MAP = GUI + "gui_worldmap.png"
DEATH_PICTURE = GUI + "RIP.jpg"

INK = gui.INK
RED_INK = (140, 35, 25)


def _stamp(canvas, mask, x, y, rgb, alpha=1.0):
    """Ink of a text mask with its top left at (x, y)."""
    for my in range(mask.height):
        row = my * mask.width
        for mx in range(mask.width):
            a = mask.alpha[row + mx]
            if a:
                canvas.blend(x + mx, y + my, rgb, alpha * a / 255.0)


def _label(out, canvas, words, x, y, font=text.SERIF, size=14, rgb=INK, anchor="left"):
    mask = text.render(out, words, font, size)
    if anchor == "centre":
        x -= mask.width // 2
    elif anchor == "right":
        x -= mask.width
    _stamp(canvas, mask, x, y - mask.height // 2, rgb)
    return mask.width


# --- the world map ------------------------------------------------------------------------------

class MapLayout:
    """The demo world's three parts stacked north (-z) to south on one east-west axis at one
    scale; the stretches between them, where there are no sectors, are cut out."""

    SIZE = terrain.SECTOR_SIZE
    LEFT, TOP, BOTTOM, GAP = 48, 34, 22, 36

    def __init__(self):
        sectors = terrain.demo_sectors()
        self.sectors = set(sectors)
        xs = [sx for sx, _ in sectors]
        self.first_x, self.last_x = min(xs), max(xs)
        # Runs of sector rows that follow each other: the map's bands.
        rows = sorted({sz for _, sz in sectors})
        self.bands = []
        for sz in rows:
            if self.bands and self.bands[-1][1] == sz - 1:
                self.bands[-1][1] = sz
            else:
                self.bands.append([sz, sz])
        rows_total = sum(last - first + 1 for first, last in self.bands)
        free = 600 - self.TOP - self.BOTTOM - self.GAP * (len(self.bands) - 1)
        self.cell = free // rows_total  # pixels per sector
        self.scale = self.cell / self.SIZE
        self.band_top = []
        y = self.TOP
        for first, last in self.bands:
            self.band_top.append(y)
            y += (last - first + 1) * self.cell + self.GAP
        self.width = (self.last_x - self.first_x + 1) * self.cell

    def column_left(self, sx):
        return self.LEFT + (sx - self.first_x) * self.cell

    def row_top(self, sz):
        for (first, last), top in zip(self.bands, self.band_top):
            if first <= sz <= last:
                return top + (sz - first) * self.cell
        raise KeyError(sz)

    def pixel(self, x, z):
        """Map pixel of a world point inside a sector of the world."""
        sx = round(x / self.SIZE) + terrain.START[0]
        sz = round(z / self.SIZE) + terrain.START[1]
        cx, cz = terrain.sector_centre(sx, sz)
        px = self.column_left(sx) + (x - cx + self.SIZE / 2) * self.scale
        py = self.row_top(sz) + (z - cz + self.SIZE / 2) * self.scale
        return px, py

    def world(self, sx, sz, fx, fy):
        """World point at the fractions (0..1) of a sector's square."""
        cx, cz = terrain.sector_centre(sx, sz)
        return cx + (fx - 0.5) * self.SIZE, cz + (fy - 0.5) * self.SIZE


def _land_colour(h, slope):
    # Meadow low, ochre higher, grey rock where it is too steep to walk.
    stops = ((-20.0, (118, 150, 92)), (0.0, (150, 168, 104)), (12.0, (178, 164, 112)),
             (30.0, (170, 140, 105)))
    if h <= stops[0][0]:
        base = stops[0][1]
    else:
        base = stops[-1][1]
        for (h0, c0), (h1, c1) in zip(stops, stops[1:]):
            if h0 <= h <= h1:
                t = (h - h0) / (h1 - h0)
                base = tuple(a + (b - a) * t for a, b in zip(c0, c1))
                break
    rock = (128, 122, 116)
    t = max(0.0, min(1.0, (slope - 0.7) / 0.5))
    return tuple(b + (r - b) * t for b, r in zip(base, rock))


def _draw_sector(canvas, layout, sx, sz):
    left, top, n = layout.column_left(sx), layout.row_top(sz), layout.cell
    step = layout.SIZE / n
    heights = [[terrain.height(*layout.world(sx, sz, (i + 0.5) / n, (j + 0.5) / n)) for i in range(-1, n + 1)]
               for j in range(-1, n + 1)]
    for j in range(n):
        for i in range(n):
            h = heights[j + 1][i + 1]
            gx = (heights[j + 1][i + 2] - heights[j + 1][i]) / (2 * step)
            gz = (heights[j + 2][i + 1] - heights[j][i + 1]) / (2 * step)
            # Light from the north-west, as old maps have it.
            shade = 1.0 + 0.9 * (-gx - gz) / math.sqrt(2 + 2 * (gx * gx + gz * gz))
            colour = tuple(c * shade for c in _land_colour(h, math.hypot(gx, gz)))
            canvas.blend(left + i, top + j, colour, 0.85)
            # A contour every 5 metres.
            if math.floor(h / 5) != math.floor(heights[j + 1][i + 2] / 5) or \
                    math.floor(h / 5) != math.floor(heights[j + 2][i + 1] / 5):
                canvas.blend(left + i, top + j, (95, 70, 40), 0.45)


def _house(canvas, cx, cy, rgb=INK):
    cx, cy = int(cx), int(cy)
    canvas.rect(cx - 3, cy - 1, cx + 4, cy + 4, (200, 170, 120))
    for k in range(4):  # the roof
        canvas.rect(cx - 3 + k, cy - 1 - k, cx + 4 - k, cy - k, rgb)
    canvas.rect(cx - 3, cy + 3, cx + 4, cy + 4, rgb)
    canvas.rect(cx - 3, cy - 1, cx - 2, cy + 4, rgb)
    canvas.rect(cx + 3, cy - 1, cx + 4, cy + 4, rgb)


def _castle(canvas, cx, cy, size=8, rgb=RED_INK):
    cx, cy = int(cx), int(cy)
    canvas.rect(cx - size, cy - size, cx + size + 1, cy + size + 1, (210, 185, 140))
    for x0, y0, x1, y1 in ((cx - size, cy - size, cx + size + 1, cy - size + 2),
                           (cx - size, cy + size - 1, cx + size + 1, cy + size + 1),
                           (cx - size, cy - size, cx - size + 2, cy + size + 1),
                           (cx + size - 1, cy - size, cx + size + 1, cy + size + 1)):
        canvas.rect(x0, y0, x1, y1, rgb)
    for tx in (cx - size, cx + size):
        for ty in (cy - size, cy + size):
            canvas.rect(tx - 3, ty - 3, tx + 4, ty + 4, rgb)
    canvas.rect(cx - 2, cy - 3, cx + 3, cy + 3, rgb)  # the keep


def _wavy_cut(canvas, x0, x1, y):
    for dy in (-3, 3):
        points = [(x, y + dy + 2.0 * math.sin(x / 6.0)) for x in range(x0, x1, 2)]
        for (ax, ay), (bx, by) in zip(points, points[1:]):
            canvas.line(ax, ay, bx, by, INK, 1.2, 0.55)


def world_map(out):
    layout = MapLayout()
    c = gui.parchment(800, 600)
    for sx, sz in sorted(layout.sectors):
        _draw_sector(c, layout, sx, sz)
    # The sector grid, and each sector's coordinates along its band.
    for sx, sz in layout.sectors:
        left, top, n = layout.column_left(sx), layout.row_top(sz), layout.cell
        c.line(left, top, left + n, top, INK, 1, 0.6)
        c.line(left, top + n, left + n, top + n, INK, 1, 0.6)
        c.line(left, top, left, top + n, INK, 1, 0.6)
        c.line(left + n, top, left + n, top + n, INK, 1, 0.6)
    for (first, last), top in zip(layout.bands, layout.band_top):
        columns = sorted({sx for sx, sz in layout.sectors if first <= sz <= last})
        for sx in columns:
            _label(out, c, str(sx), layout.column_left(sx) + layout.cell // 2, top - 9, text.SANS, 11,
                   anchor="centre")
        for sz in range(first, last + 1):
            left = min(sx for sx, z in layout.sectors if z == sz)
            _label(out, c, str(sz), layout.column_left(left) - 4, layout.row_top(sz) + layout.cell // 2,
                   text.SANS, 11, anchor="right")
    # The land left out between the parts: a cut near the band above, a note beside the next
    # band's column numbers.
    for (first, last), top, (next_first, _) in zip(layout.bands, layout.band_top, layout.bands[1:]):
        y = top + (last - first + 1) * layout.cell + 10
        missing = (next_first - last - 1) * layout.SIZE
        _wavy_cut(c, layout.LEFT, layout.LEFT + layout.width, y)
        note = f"{missing} m ausgelassen"
        label_y = y + layout.GAP - 19
        next_columns = [sx for sx, sz in layout.sectors if sz == next_first]
        if min(next_columns) - layout.first_x > layout.last_x - max(next_columns):
            _label(out, c, note, layout.LEFT + 4, label_y, text.SERIF, 11)
        else:
            _label(out, c, note, layout.LEFT + layout.width - 4, label_y, text.SERIF, 11, anchor="right")

    # The village around the start and the castle.
    vx, vy = layout.pixel(0.0, 0.0)
    for dx, dz in ((-28, -18), (24, -26), (-22, 26), (30, 18), (2, -44), (-44, 4)):
        _house(c, vx + dx * layout.scale, vy + dz * layout.scale)
    c.ellipse(vx, vy, 2, 2, (60, 90, 150), 0.9)  # the well
    _label(out, c, "Holzfällerdorf", int(vx), int(vy) + 24, text.SERIF_BOLD, 13, RED_INK, anchor="centre")
    fx, fy = layout.pixel(*terrain.sector_centre(*terrain.CASTLE))
    _castle(c, fx, fy)
    _label(out, c, "Fichtenburg", int(fx), int(fy) + 22, text.SERIF_BOLD, 13, RED_INK, anchor="centre")

    # The legend.
    lx = layout.LEFT + layout.width + 36
    _label(out, c, "Landkarte", lx, 48, text.SERIF_BOLD, 30)
    _label(out, c, "der Wälder um Fichtenburg", lx, 80, text.SERIF, 13)
    # A compass: north is up.
    ax, ay = lx + 40, 150
    c.line(ax, ay + 30, ax, ay - 30, INK, 2, 0.9)
    for k in range(10):
        c.line(ax - k * 0.7, ay - 30 + k * 1.6, ax + k * 0.7, ay - 30 + k * 1.6, INK, 1, 0.9)
    c.line(ax - 18, ay, ax + 18, ay, INK, 1, 0.7)
    _label(out, c, "N", ax, ay - 44, text.SERIF_BOLD, 16, anchor="centre")
    rows = 225
    _house(c, lx + 6, rows)
    _label(out, c, "Holzfällerdorf (F4)", lx + 24, rows, text.SERIF, 13)
    _castle(c, lx + 6, rows + 32, size=6)
    _label(out, c, "Fichtenburg (F5)", lx + 24, rows + 32, text.SERIF, 13)
    c.rect(lx - 2, rows + 56, lx + 15, rows + 73, (150, 168, 104), 0.85)
    for x0, y0, x1, y1 in ((lx - 2, rows + 56, lx + 15, rows + 56), (lx - 2, rows + 73, lx + 15, rows + 73),
                           (lx - 2, rows + 56, lx - 2, rows + 73), (lx + 15, rows + 56, lx + 15, rows + 73)):
        c.line(x0, y0, x1, y1, INK, 1, 0.6)
    _label(out, c, "Sektor, 200 × 200 m", lx + 24, rows + 64, text.SERIF, 13)
    c.rect(lx - 2, rows + 90, lx + 15, rows + 107, (128, 122, 116), 0.85)
    _label(out, c, "Fels, zu steil", lx + 24, rows + 98, text.SERIF, 13)
    c.line(lx - 2, rows + 130, lx + 15, rows + 126, (95, 70, 40), 1.2, 0.6)
    _label(out, c, "Höhenlinie alle 5 m", lx + 24, rows + 128, text.SERIF, 13)
    # The scale: one sector.
    sy = rows + 175
    c.line(lx, sy, lx + layout.cell, sy, INK, 3, 0.9)
    for x in (lx, lx + layout.cell):
        c.line(x, sy - 5, x, sy + 5, INK, 1.5, 0.9)
    _label(out, c, "200 m", lx + layout.cell + 10, sy, text.SERIF, 13)
    return c


# --- the death picture ---------------------------------------------------------------------------

def _clamp(v):
    return max(0, min(255, int(v)))


def death_picture(out, width=1024, height=768):
    """A grave stone on a hill under the night sky, "R.I.P." cut into it."""
    pixels = bytearray(width * height * 3)
    moon_x, moon_y, moon_r = 790.0, 150.0, 46.0
    stone_l, stone_r, stone_top, stone_bottom = 372, 652, 250, 640
    arch_cx, arch_cy, arch_r = 512.0, 370.0, 140.0
    grain = gui._value_noise(width, height, 5, 71)
    cloud = gui._value_noise(width, height, 90, 72)

    def hill(x):
        return 600 + 26 * math.sin(x / 170.0 + 0.6) + 12 * math.sin(x / 53.0)

    def in_stone(x, y):
        if not (stone_l <= x < stone_r and y < stone_bottom):
            return False
        if y >= arch_cy:
            return y >= stone_top
        return (x - arch_cx) ** 2 + (y - arch_cy) ** 2 <= arch_r * arch_r

    at = 0
    for y in range(height):
        t = y / height
        sky = (10 + 30 * t, 12 + 26 * t, 32 + 40 * t)
        top = hill
        grow, crow = grain[y], cloud[y]
        for x in range(width):
            if in_stone(x, y):
                g = grow[x]
                light = 0.75 + 0.35 * (x - stone_l) / (stone_r - stone_l)  # the moon is right
                v = (92 + 40 * g) * light
                r, gg, b = v, v * 1.0, v * 1.08
                # The rim catches the moonlight.
                d_edge = min(x - stone_l, stone_r - 1 - x)
                if y < arch_cy:
                    d_edge = min(d_edge, arch_r - math.hypot(x - arch_cx, y - arch_cy))
                if d_edge < 6:
                    k = (6 - d_edge) / 6
                    r, gg, b = r + 40 * k, gg + 40 * k, b + 48 * k
            elif y >= top(x):
                depth = (y - top(x)) / (height - top(x) + 1)
                g = grow[x]
                r, gg, b = 14 + 10 * g, 30 + 22 * g - 14 * depth, 18 + 8 * g
            else:
                r, gg, b = sky
                # Clouds, thin, lit by the moon.
                cv = max(0.0, crow[x] - 0.58) * 1.4
                r, gg, b = r + 55 * cv, gg + 55 * cv, b + 65 * cv
                d = math.hypot(x - moon_x, y - moon_y)
                if d <= moon_r:
                    r, gg, b = 236, 232, 205
                elif d < moon_r * 3.5:
                    k = (1 - (d - moon_r) / (moon_r * 2.5)) ** 2
                    r, gg, b = r + 70 * k, gg + 70 * k, b + 60 * k
                elif gui._hash(x, y, 5) > 0.9985:
                    s = 150 + 100 * gui._hash(x, y, 6)
                    r, gg, b = s, s, s * 1.05
            pixels[at] = _clamp(r)
            pixels[at + 1] = _clamp(gg)
            pixels[at + 2] = _clamp(b)
            at += 3

    def carve(words, font, size, cy):
        mask = text.render(out, words, font, size)
        x0, y0 = width // 2 - mask.width // 2, cy - mask.height // 2
        for my in range(mask.height):
            for mx in range(mask.width):
                a = mask.alpha[my * mask.width + mx] / 255.0
                if not a:
                    continue
                # Cut into the stone: dark in the groove, a light lower edge.
                for dx, dy, rgb, k in ((1, 1, (170, 170, 180), 0.7), (0, 0, (38, 38, 44), 1.0)):
                    i = ((y0 + my + dy) * width + x0 + mx + dx) * 3
                    for ch in range(3):
                        pixels[i + ch] = _clamp(pixels[i + ch] + (rgb[ch] - pixels[i + ch]) * a * k)

    carve("R.I.P.", text.SERIF_BOLD, 86, 370)
    carve("Ruhe in Frieden", text.SERIF, 28, 470)
    carve("Du bist gefallen.", text.SERIF, 24, 540)
    ppm = b"P6 %d %d 255\n" % (width, height) + bytes(pixels)
    return out.run_output(out.convert, "ppm:-", "-quality", "90", "jpg:-", data=ppm)


# --- making them only when their sources changed --------------------------------------------------

def _sources_digest():
    here = pathlib.Path(__file__).resolve()
    digest = hashlib.sha256()
    for path in (here, here.parent / "gui.py", here.parent.parent / "kvmedia" / "terrain.py",
                 here.parent.parent / "kvmedia" / "text.py"):
        digest.update(path.read_bytes())
    return digest.hexdigest()


def generate(out):
    digest = _sources_digest()
    stamp = out.work("screens/digest")
    targets = (WORLD_MAP, DEATH_PICTURE)
    if stamp.exists() and stamp.read_text() == digest and all(out.path(t).exists() for t in targets):
        return
    out.write_bytes(WORLD_MAP, world_map(out).png())
    out.write_bytes(DEATH_PICTURE, death_picture(out))
    stamp.write_text(digest)
