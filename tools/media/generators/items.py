"""Item icons: one PNG per item file in game/Items/, named as its Bild_Pfad, 40 x 40 pixels per
grid cell (sizeX x sizeY), drawn by item class, coloured by the material in the file name."""
import math
import re

from kvmedia.png import encode_png

CELL = 40
ATTRIBUTE = re.compile(r'(\w+)="((?:[^"\\]|\\.)*)"')

MATERIALS = [  # first match in the file name wins
    ("Flammen", (235, 110, 30)), ("Rubin", (200, 30, 45)), ("Saphir", (40, 80, 205)),
    ("Smaragd", (30, 160, 85)), ("Mond", (185, 195, 250)), ("Gold", (230, 190, 60)),
    ("Silber", (205, 210, 220)), ("Kupfer", (185, 115, 50)), ("Bronze", (205, 130, 55)),
    ("Kette", (150, 155, 165)), ("Eisen", (140, 145, 155)), ("Schwert", (190, 195, 205)),
    ("Axt", (170, 175, 180)), ("Holz", (160, 110, 60)), ("Woll", (200, 185, 150)),
    ("Leinen", (225, 215, 190)), ("Waldlaeufer", (55, 120, 55)), ("Leder", (140, 90, 45)),
    ("Wander", (120, 80, 40)), ("Kraft", (120, 40, 40)), ("Heiltrank", (210, 40, 50)),
    ("Brot", (200, 150, 80)), ("Apfel", (200, 40, 30)), ("Kiesel", (150, 150, 140)),
    ("Schluessel", (150, 110, 60)), ("Brief", (235, 225, 195)), ("Harz", (60, 110, 200)),
    ("Baer", (110, 70, 40)), ("Spinne", (60, 50, 45)), ("Goblin", (90, 150, 60)),
    ("Ameise", (50, 40, 40)), ("Wespe", (230, 200, 40)), ("Zahn", (225, 220, 190)),
]


def read_item(path):
    text = path.read_bytes().decode("cp1252")
    values = {k: re.sub(r"\\(.)", r"\1", v) for k, v in ATTRIBUTE.findall(text)}
    return values


def material(stem):
    for word, colour in MATERIALS:
        if word.lower() in stem:
            return colour
    h = sum(stem.encode()) * 2654435761 & 0xFFFFFF
    return (h >> 16 & 0xFF, h >> 8 & 0xFF, h & 0xFF)


def shade(colour, factor):
    return tuple(max(0, min(255, int(c * factor))) for c in colour)


class Canvas:
    """RGBA pixels; shapes are tests on (u, v) in 0..1 across the icon, sampled 2 x 2."""

    def __init__(self, width, height):
        self.w, self.h = width, height
        self.px = bytearray(width * height * 4)
        for y in range(height):
            for x in range(width):
                edge = min(x, y, width - 1 - x, height - 1 - y)
                c = (70, 62, 54) if edge < 2 else shade((46, 40, 35), 1.1 - 0.3 * y / height)
                self.px[(y * width + x) * 4:(y * width + x) * 4 + 4] = bytes((*c, 255))

    def fill(self, shape, colour):
        w, h = self.w, self.h
        inside, (u0, v0, u1, v1) = shape
        for y in range(max(0, int(v0 * h) - 1), min(h, int(v1 * h) + 2)):
            for x in range(max(0, int(u0 * w) - 1), min(w, int(u1 * w) + 2)):
                hits = 0
                for sx, sy in ((0.25, 0.25), (0.75, 0.25), (0.25, 0.75), (0.75, 0.75)):
                    if inside((x + sx) / w, (y + sy) / h):
                        hits += 1
                if not hits:
                    continue
                i = (y * w + x) * 4
                lit = shade(colour, 1.15 - 0.35 * (x / w + y / h) / 2)
                a = hits / 4
                for k in range(3):
                    self.px[i + k] = int(self.px[i + k] * (1 - a) + lit[k] * a)

    def png(self):
        return encode_png(self.w, self.h, self.px, 4)


# A shape is (test of a point, bounding box).
def ellipse(cx, cy, rx, ry):
    return (lambda u, v: ((u - cx) / rx) ** 2 + ((v - cy) / ry) ** 2 <= 1,
            (cx - rx, cy - ry, cx + rx, cy + ry))


def ring(cx, cy, r_out, r_in, aspect=1.0):
    def inside(u, v):
        d = math.hypot(u - cx, (v - cy) * aspect)
        return r_in <= d <= r_out
    return inside, (cx - r_out, cy - r_out / aspect, cx + r_out, cy + r_out / aspect)


def box(x0, y0, x1, y1):
    return (lambda u, v: x0 <= u <= x1 and y0 <= v <= y1), (x0, y0, x1, y1)


def upper_half(shape, limit):
    inside, (u0, v0, u1, v1) = shape
    return (lambda u, v: v <= limit and inside(u, v)), (u0, v0, u1, min(v1, limit))


def polygon(points):
    def inside(u, v):
        hit = False
        j = len(points) - 1
        for i, (xi, yi) in enumerate(points):
            xj, yj = points[j]
            if (yi > v) != (yj > v) and u < (xj - xi) * (v - yi) / (yj - yi) + xi:
                hit = not hit
            j = i
        return hit
    us, vs = [p[0] for p in points], [p[1] for p in points]
    return inside, (min(us), min(vs), max(us), max(vs))


def line(x0, y0, x1, y1, width, aspect=1.0):
    def inside(u, v):
        px, py, dx, dy = u - x0, (v - y0) * aspect, x1 - x0, (y1 - y0) * aspect
        t = max(0.0, min(1.0, (px * dx + py * dy) / (dx * dx + dy * dy)))
        return math.hypot(px - t * dx, py - t * dy) <= width / 2
    r = width / 2
    return inside, (min(x0, x1) - r, min(y0, y1) - r / aspect, max(x0, x1) + r,
                    max(y0, y1) + r / aspect)


def draw(canvas, klasse, stem, colour):
    dark, light = shade(colour, 0.6), shade(colour, 1.3)
    wood, steel = (130, 85, 45), (185, 190, 200)
    a = canvas.h / canvas.w  # so that round things stay round on tall icons
    if klasse == 3:  # weapon
        if "axt" in stem:
            canvas.fill(line(0.3, 0.92, 0.62, 0.12, 0.09, a), wood)
            canvas.fill(polygon([(0.5, 0.12), (0.92, 0.05), (0.95, 0.4), (0.56, 0.33)]), colour)
        elif "knueppel" in stem:
            canvas.fill(line(0.35, 0.9, 0.6, 0.15, 0.14, a), colour)
            canvas.fill(ellipse(0.6, 0.17, 0.16, 0.1), dark)
        else:
            canvas.fill(polygon([(0.45, 0.72), (0.55, 0.72), (0.55, 0.12), (0.5, 0.04), (0.45, 0.12)]),
                        colour)
            canvas.fill(box(0.25, 0.71, 0.75, 0.76), (180, 150, 70))
            canvas.fill(box(0.45, 0.76, 0.55, 0.9), wood)
            canvas.fill(ellipse(0.5, 0.93, 0.07, 0.035), (180, 150, 70))
    elif klasse == 2:  # body armour
        canvas.fill(polygon([(0.12, 0.2), (0.35, 0.1), (0.65, 0.1), (0.88, 0.2), (0.82, 0.45),
                             (0.72, 0.42), (0.72, 0.9), (0.28, 0.9), (0.28, 0.42), (0.18, 0.45)]),
                    colour)
        canvas.fill(polygon([(0.4, 0.1), (0.6, 0.1), (0.5, 0.2)]), dark)
    elif klasse == 4:  # shield
        canvas.fill(polygon([(0.12, 0.12), (0.88, 0.12), (0.85, 0.55), (0.5, 0.92), (0.15, 0.55)]),
                    colour)
        canvas.fill(ellipse(0.5, 0.42, 0.1, 0.1 / a), steel)
    elif klasse == 5:  # helmet
        canvas.fill(upper_half(ellipse(0.5, 0.62, 0.36, 0.46), 0.62), colour)
        canvas.fill(box(0.1, 0.6, 0.9, 0.7), dark)
        canvas.fill(box(0.46, 0.6, 0.54, 0.85), dark)
    elif klasse == 6:  # cloak
        canvas.fill(polygon([(0.35, 0.12), (0.65, 0.12), (0.9, 0.92), (0.1, 0.92)]), colour)
        canvas.fill(ellipse(0.5, 0.14, 0.14, 0.07), dark)
    elif klasse == 7:  # boots
        for x in (0.12, 0.54):
            canvas.fill(polygon([(x, 0.1), (x + 0.2, 0.1), (x + 0.2, 0.7), (x + 0.34, 0.74),
                                 (x + 0.34, 0.9), (x, 0.9)]), colour)
            canvas.fill(box(x, 0.84, x + 0.34, 0.9), dark)
    elif klasse == 8:  # bracers
        for x in (0.08, 0.54):
            canvas.fill(box(x, 0.2, x + 0.38, 0.8), colour)
            canvas.fill(box(x, 0.45, x + 0.38, 0.55), dark)
    elif klasse == 9:  # gloves
        for x in (0.08, 0.52):
            canvas.fill(box(x, 0.45, x + 0.36, 0.9), colour)
            for f in range(4):
                canvas.fill(box(x + 0.01 + f * 0.09, 0.15 + (0.08 if f in (0, 3) else 0),
                                x + 0.08 + f * 0.09, 0.5), colour)
    elif klasse == 10:  # belt
        canvas.fill(box(0.04, 0.35, 0.96, 0.65), colour)
        canvas.fill(ring(0.5, 0.5, 0.13, 0.07, 2.0), (200, 170, 80))
    elif klasse == 1:  # ring
        canvas.fill(ring(0.5, 0.58, 0.3, 0.2), colour if "gold" in stem or "kupfer" in stem
                    or "silber" in stem else (220, 190, 80))
        canvas.fill(ellipse(0.5, 0.26, 0.12, 0.12), light)
    elif klasse == 11:  # amulet
        canvas.fill(line(0.2, 0.1, 0.5, 0.55, 0.04), (200, 170, 80))
        canvas.fill(line(0.8, 0.1, 0.5, 0.55, 0.04), (200, 170, 80))
        canvas.fill(ellipse(0.5, 0.66, 0.2, 0.2), colour)
    elif klasse == 12:  # trousers
        canvas.fill(polygon([(0.2, 0.1), (0.8, 0.1), (0.85, 0.92), (0.56, 0.92), (0.5, 0.35),
                             (0.44, 0.92), (0.15, 0.92)]), colour)
        canvas.fill(box(0.2, 0.1, 0.8, 0.16), dark)
    else:  # everything else
        if "trank" in stem:
            canvas.fill(ellipse(0.5, 0.62, 0.3, 0.28), colour)
            canvas.fill(box(0.42, 0.15, 0.58, 0.38), (200, 220, 230))
            canvas.fill(box(0.4, 0.1, 0.6, 0.17), wood)
        elif "schluessel" in stem:
            canvas.fill(ring(0.3, 0.5, 0.2, 0.1), colour)
            canvas.fill(box(0.45, 0.45, 0.92, 0.55), colour)
            canvas.fill(box(0.78, 0.55, 0.86, 0.7), colour)
        elif "brief" in stem:
            canvas.fill(box(0.12, 0.25, 0.88, 0.75), colour)
            canvas.fill(line(0.12, 0.25, 0.5, 0.52, 0.04), dark)
            canvas.fill(line(0.88, 0.25, 0.5, 0.52, 0.04), dark)
            canvas.fill(ellipse(0.5, 0.55, 0.08, 0.08), (170, 30, 30))
        elif "barren" in stem:
            canvas.fill(polygon([(0.25, 0.35), (0.75, 0.35), (0.9, 0.68), (0.1, 0.68)]), colour)
        else:
            canvas.fill(ellipse(0.5, 0.55, 0.34, 0.3), colour)
            canvas.fill(ellipse(0.4, 0.45, 0.1, 0.07), light)


def generate(out):
    items = sorted((out.game_dir / "Items").glob("*.txt"))
    for path in items:
        values = read_item(path)
        picture = values.get("Bild_Pfad")
        if not picture:
            continue
        sx = max(1, int(values.get("sizeX", "1")))
        sy = max(1, int(values.get("sizeY", "1")))
        canvas = Canvas(sx * CELL, sy * CELL)
        stem = path.stem.lower()
        draw(canvas, int(values.get("klassifikation", "13")), stem, material(stem))
        out.write_bytes("Data/Textures/" + picture.replace("\\", "/"), canvas.png())
