"""The one height function of the demo world's ground, in world coordinates.

Sector (sx, sz) covers local coordinates -100..100 around its centre, which lies at world
((sx - 1000) * 200, (sz - 1000) * 200). Every ground tile samples this function at world
coordinates, so neighbouring tiles meet without a step. Used by the ground generator and by the
tool that places the scenery (tools/world/make_world.py). The land ends in cliffs where a sector
without a file lies beyond.
"""
import math

SECTOR_SIZE = 200
GRID_STEP = 4  # metres between ground vertices; 200 / 4 = 50 cells per side

# The demo world's sectors: 5 x 5 around the start, 3 x 3 around the castle, one far off.
START = (1000, 1000)
CASTLE = (995, 1010)
NORTH_WALL = (995, 993)


def demo_sectors():
    sectors = [(x, z) for x in range(998, 1003) for z in range(998, 1003)]
    sectors += [(x, z) for x in range(994, 997) for z in range(1009, 1012)]
    sectors.append(NORTH_WALL)
    return sectors


_SECTORS = frozenset(demo_sectors())


def sector_centre(sx, sz):
    return ((sx - START[0]) * SECTOR_SIZE, (sz - START[1]) * SECTOR_SIZE)


# Flat places: (centre x, centre z, flat radius, blend radius, height).
VILLAGE_FLAT = (0.0, 0.0, 75.0, 130.0, 0.0)
CASTLE_FLAT = (sector_centre(*CASTLE)[0], sector_centre(*CASTLE)[1], 70.0, 120.0, 3.0)

# A rock ridge east of the village: a wall 24 high with flanks of about 8 (over 70 degrees),
# too steep to walk up. Its line runs from (150, -120) to (190, 60).
RIDGE = ((150.0, -120.0), (190.0, 60.0), 24.0, 3.0, 11.0)

# Where the land ends (an edge towards a sector without a file), the ground rises as a cliff:
# EDGE_HEIGHT within the last EDGE_FOOT metres, too steep to walk or run up, and stays up to the
# edge, so that nobody walks off the world.
EDGE_HEIGHT = 30.0
EDGE_FOOT = 16.0
EDGE_TOP = 6.0

# The far sector's northern wall: the ground rises 30 within 10 metres north of this line.
NORTH_WALL_Z = sector_centre(*NORTH_WALL)[1] - 55.0


def _smoothstep(edge0, edge1, x):
    t = (x - edge0) / (edge1 - edge0)
    t = 0.0 if t < 0.0 else 1.0 if t > 1.0 else t
    return t * t * (3.0 - 2.0 * t)


def _hills(x, z):
    # Long, low waves; the steepest slope of their sum stays below about 15 degrees.
    return (10.0 * math.sin(x / 310.0 + 0.4) * math.sin(z / 270.0 - 1.1)
            + 6.0 * math.sin(x / 97.0 + 0.3) * math.cos(z / 113.0 - 0.7)
            + 3.0 * math.sin((x + z) / 61.0)
            + 1.5 * math.cos((x - 2.0 * z) / 43.0))


def _flatten(h, x, z, place):
    cx, cz, inner, outer, level = place
    r = math.hypot(x - cx, z - cz)
    if r >= outer:
        return h
    w = _smoothstep(inner, outer, r)
    return level + (h - level) * w


def _ridge(x, z):
    (ax, az), (bx, bz), height, top, foot = RIDGE
    dx, dz = bx - ax, bz - az
    t = ((x - ax) * dx + (z - az) * dz) / (dx * dx + dz * dz)
    t = min(1.0, max(0.0, t))
    d = math.hypot(x - (ax + t * dx), z - (az + t * dz))
    return height * (1.0 - _smoothstep(top, foot, d))


def sector_at(x, z):
    """The sector whose square holds world (x, z)."""
    half = SECTOR_SIZE / 2
    return (START[0] + math.floor((x + half) / SECTOR_SIZE), START[1] + math.floor((z + half) / SECTOR_SIZE))


def edge_distance(x, z):
    """How far world (x, z) lies inside the land from its nearest edge towards a sector without
    a file; 0 outside the land."""
    sx, sz = sector_at(x, z)
    if (sx, sz) not in _SECTORS:
        return 0.0
    cx, cz = sector_centre(sx, sz)
    lx, lz = x - cx, z - cz
    half = SECTOR_SIZE / 2
    d = float("inf")
    for dx, dz, inside in ((1, 0, half - lx), (-1, 0, half + lx), (0, 1, half - lz), (0, -1, half + lz)):
        if (sx + dx, sz + dz) not in _SECTORS:
            d = min(d, inside)
    # A corner where only the diagonal neighbour is missing.
    for dx in (1, -1):
        for dz in (1, -1):
            if ((sx + dx, sz + dz) not in _SECTORS and (sx + dx, sz) in _SECTORS
                    and (sx, sz + dz) in _SECTORS):
                d = min(d, math.hypot(half - dx * lx, half - dz * lz))
    return d


def _edge(x, z):
    return EDGE_HEIGHT * _smoothstep(EDGE_FOOT, EDGE_TOP, edge_distance(x, z))


def height(x, z):
    """Ground height at world (x, z)."""
    h = _hills(x, z)
    h = _flatten(h, x, z, VILLAGE_FLAT)
    h = _flatten(h, x, z, CASTLE_FLAT)
    h += _ridge(x, z)
    h += _edge(x, z)
    h += 30.0 * _smoothstep(NORTH_WALL_Z, NORTH_WALL_Z - 10.0, z) * (
        1.0 - _smoothstep(80.0, 120.0, abs(x - sector_centre(*NORTH_WALL)[0])))
    return h


def slope(x, z, d=1.0):
    """Gradient length at (x, z): rise per metre."""
    gx = (height(x + d, z) - height(x - d, z)) / (2 * d)
    gz = (height(x, z + d) - height(x, z - d)) / (2 * d)
    return math.hypot(gx, gz)


def grid_height(x, z):
    """Height of the ground mesh at grid vertex (x, z) (multiples of GRID_STEP), as stored."""
    return round(height(x, z), 4)


def surface(x, z):
    """Height of the drawn ground at any (x, z): the ground tiles' triangles, not the function,
    so that what stands on it neither floats nor sinks."""
    s = GRID_STEP
    i, j = math.floor(x / s), math.floor(z / s)
    fx, fz = x / s - i, z / s - j
    ha = grid_height(i * s, j * s)
    hb = grid_height((i + 1) * s, j * s)
    hc = grid_height(i * s, (j + 1) * s)
    hd = grid_height((i + 1) * s, (j + 1) * s)
    # Each cell is cut along its diagonal from (x + 1, z) to (x, z + 1), as the tiles are.
    if fx + fz <= 1.0:
        return ha + (hb - ha) * fx + (hc - ha) * fz
    return hd + (hc - hd) * (1.0 - fx) + (hb - hd) * (1.0 - fz)
