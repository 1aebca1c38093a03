"""Procedural textures: tileable value noise and a few patterns, written as PNG.

An image is a Canvas of size x size RGB(A) floats 0..1; every pattern tiles seamlessly.
"""
import math
import random

from .png import encode_png


def _lattice(cx, cy, seed):
    rng = random.Random(seed)
    return [[rng.random() for _ in range(cx)] for _ in range(cy)]


def _axis(size, cells):
    table = []
    for p in range(size):
        f = p * cells / size
        i = int(f)
        t = f - i
        table.append((i % cells, (i + 1) % cells, t * t * (3 - 2 * t)))
    return table


def noise(size, cx, cy=None, seed=0):
    """Tileable smooth value noise, cx by cy lattice cells over the image; values 0..1."""
    cy = cx if cy is None else cy
    grid = _lattice(cx, cy, seed)
    xs = _axis(size, cx)
    out = []
    for j0, j1, ty in _axis(size, cy):
        r0, r1 = grid[j0], grid[j1]
        for i0, i1, tx in xs:
            a = r0[i0] + (r0[i1] - r0[i0]) * tx
            b = r1[i0] + (r1[i1] - r1[i0]) * tx
            out.append(a + (b - a) * ty)
    return out


def fbm(size, cx, cy=None, octaves=3, seed=0, falloff=0.5):
    """Noise summed over octaves of doubling frequency, normalised to 0..1."""
    cy = cx if cy is None else cy
    total = [0.0] * (size * size)
    weight, norm = 1.0, 0.0
    for octave in range(octaves):
        layer = noise(size, min(size, cx << octave), min(size, cy << octave), seed + 97 * octave)
        total = [t + v * weight for t, v in zip(total, layer)]
        norm += weight
        weight *= falloff
    return [t / norm for t in total]


def clamp(v):
    return 0.0 if v < 0.0 else 1.0 if v > 1.0 else v


class Canvas:
    def __init__(self, size, colour=(0.5, 0.5, 0.5), alpha=False):
        self.size = size
        self.alpha = alpha
        self.px = [list(colour) + ([1.0] if alpha else []) for _ in range(size * size)]

    def shade(self, values, amount, region=None):
        """Brightens or darkens each pixel by amount * (value - 0.5)."""
        for i in self._indices(region):
            f = 1.0 + amount * (values[i] - 0.5)
            p = self.px[i]
            p[0] *= f
            p[1] *= f
            p[2] *= f

    def fill(self, colour, region=None):
        for i in self._indices(region):
            self.px[i][:3] = list(colour)

    def mix(self, colour, values, region=None):
        """Blends towards colour by each value (0: keep, 1: colour)."""
        for i in self._indices(region):
            f = clamp(values[i])
            p = self.px[i]
            for k in range(3):
                p[k] += (colour[k] - p[k]) * f

    def _indices(self, region):
        if region is None:
            return range(self.size * self.size)
        x0, y0, x1, y1 = region
        return [y * self.size + x for y in range(y0, y1) for x in range(x0, x1)]

    def png(self):
        channels = 4 if self.alpha else 3
        data = bytearray(self.size * self.size * channels)
        k = 0
        for p in self.px:
            for c in p[:channels]:
                data[k] = int(clamp(c) * 255 + 0.5)
                k += 1
        return encode_png(self.size, self.size, bytes(data), channels)


def planks(size, boards, colour, seed, gap=(0.25, 0.17, 0.1), grain=0.5):
    """Vertical boards with dark joints, each board tinted on its own, grain along the board."""
    c = Canvas(size, colour)
    rng = random.Random(seed)
    c.shade(fbm(size, boards * 6, 3, 3, seed), grain)
    tints = [0.8 + 0.4 * rng.random() for _ in range(boards)]
    ends = [rng.randrange(size) for _ in range(boards)]
    width = size / boards
    for y in range(size):
        for x in range(size):
            b = int(x / width)
            p = c.px[y * size + x]
            t = tints[b]
            p[0] *= t
            p[1] *= t
            p[2] *= t
            if x - b * width < 1.2 or abs(y - ends[b]) < 1:
                p[:3] = list(gap)
    return c


def bricks(size, rows, per_row, colour, mortar, seed, jitter=0.25, rough=0.6):
    """Courses of stones or bricks, every other course shifted by half a stone."""
    c = Canvas(size, colour)
    rng = random.Random(seed)
    c.shade(fbm(size, 8, 8, 3, seed), rough)
    height = size / rows
    width = size / per_row
    tints = [[0.75 + jitter * 2 * rng.random() for _ in range(per_row)] for _ in range(rows)]
    for y in range(size):
        row = int(y / height)
        shift = (width / 2) if row % 2 else 0.0
        for x in range(size):
            xs = (x + shift) % size
            col = int(xs / width) % per_row
            p = c.px[y * size + x]
            if y - row * height < 1.5 or xs - int(xs / width) * width < 1.5:
                p[:3] = list(mortar)
            else:
                t = tints[row][col]
                p[0] *= t
                p[1] *= t
                p[2] *= t
    return c


def stripes(size, count, colour_a, colour_b, seed, vertical=True, weave=0.25):
    c = Canvas(size, colour_a)
    for y in range(size):
        for x in range(size):
            k = x if vertical else y
            if int(k * count * 2 / size) % 2:
                c.px[y * size + x][:3] = list(colour_b)
    c.shade(weave_values(size), weave)
    c.shade(fbm(size, 4, 4, 2, seed), 0.3)
    return c


def weave_values(size, period=4):
    return [0.5 + 0.5 * math.sin(2 * math.pi * x / period) * math.sin(2 * math.pi * y / period)
            for y in range(size) for x in range(size)]


def streaks(size, colour, seed, along_v=True, count=24, contrast=0.8):
    """Fibres or strands (thatch, fur, bark): noise stretched along one axis."""
    values = fbm(size, count if along_v else 2, 2 if along_v else count, 3, seed)
    c = Canvas(size, colour)
    c.shade(values, contrast)
    return c


def atlas(size, cells, recipes, seed):
    """A cells x cells atlas; recipes[k] = (colour, contrast, pattern) fills cell k (rows first);
    pattern is 'noise', 'weave', 'streak' or 'stripes'."""
    c = Canvas(size)
    cell = size // cells
    smooth_noise = fbm(size, 16, 16, 3, seed)
    fine = fbm(size, 32, 32, 2, seed + 5)
    weave = weave_values(size, 3)
    streak = fbm(size, 32, 4, 2, seed + 9)
    for k, (colour, contrast, pattern) in enumerate(recipes):
        region = ((k % cells) * cell, (k // cells) * cell, (k % cells + 1) * cell, (k // cells + 1) * cell)
        c.fill(colour, region)
        c.shade(smooth_noise, contrast, region)
        if pattern == "weave":
            c.shade(weave, 0.25, region)
            c.shade(fine, contrast * 0.5, region)
        elif pattern == "streak":
            c.shade(streak, contrast * 1.5, region)
        elif pattern == "stripes":
            x0, y0, x1, y1 = region
            for y in range(y0, y1):
                if ((y - y0) * 6 // cell) % 2:
                    for x in range(x0, x1):
                        p = c.px[y * size + x]
                        p[0] *= 0.15
                        p[1] *= 0.15
                        p[2] *= 0.12
    return c
