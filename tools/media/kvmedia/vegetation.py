"""The demo world's vegetation: meadows with a grass layer (AGGREGATION2D) and forests of
scattered trees and rocks (AGGREGATION3D). The sector files' records come from here
(tools/world/make_world.py), and so do the grass density maps (generators/grass.py).

A grass layer covers world -130..130 around the centre sector, whichever sector it belongs to:
its density map is spread over that square, the image's left edge at x = -130 and its top row at
z = -130, in the coordinates of the sector as centre.
"""
import math

from . import terrain

GRASS_MATERIAL = "Kelvanor/Gras"
GRASS_BOUNDS = 130.0
MAP_SIZE = 128  # texels per side of a density map

# Meadows and their grass: page size, range, smallest and largest tuft (width, height), sway
# (on, length, speed, distribution), density (tufts per square unit before the map), fading by
# transparency and by shrinking.
MEADOW = dict(page=20, range=70, smallest=(1.5, 0.5), largest=(2.5, 0.95),
              sway=(1, 0.1, 1.3, 8), density=0.055, fade=(1, 0))
MEADOWS = [(1000, 1000), (1001, 1000), (999, 1000), (1000, 999), (1000, 1001)]

# Scattered models of a forest: mesh, attempts, scale range, the highest ground they grow on,
# height added (a little into the ground, so that a slope shows no gap).
FOREST = [
    ("Tanne.mesh", 45, (0.8, 1.4), 18.0, -0.3),
    ("Laubbaum.mesh", 20, (0.8, 1.25), 16.0, -0.3),
    ("Fels1.mesh", 12, (0.6, 1.3), 30.0, -0.4),
]


def is_meadow(sx, sz):
    return (sx, sz) in MEADOWS


def is_forest(sx, sz):
    return not is_meadow(sx, sz) and (sx, sz) != terrain.CASTLE


def map_name(sx, sz):
    return f"Gras_{sx}_{sz}.png"


def _patches(x, z):
    # Smooth, irregular patches 0..1 over the world.
    v = (math.sin(x / 19.0 + 0.7 * math.cos(z / 27.0)) + math.sin(z / 23.0 - x / 37.0)
         + 0.6 * math.sin((x + 2.0 * z) / 11.0))
    return 0.5 + v / 5.2


def _smooth(edge0, edge1, v):
    t = min(1.0, max(0.0, (v - edge0) / (edge1 - edge0)))
    return t * t * (3 - 2 * t)


def density(sx, sz, lx, lz, keep_free=()):
    """Grass density 0..1 at (lx, lz) of a layer whose sector (sx, sz) is the centre; none
    within the circles (world x, z, radius) kept free."""
    cx, cz = terrain.sector_centre(sx, sz)
    x, z = cx + lx, cz + lz
    for fx, fz, r in keep_free:
        if abs(x - fx) < r and abs(z - fz) < r and math.hypot(x - fx, z - fz) < r:
            return 0.0
    d = 0.25 + 0.9 * _patches(x, z)
    # Not on the steep flanks of the ridge and the wall.
    d *= 1.0 - _smooth(0.3, 0.5, terrain.slope(x, z, 2.0))
    # Not among the houses of the village.
    vx, vz = terrain.VILLAGE_FLAT[0], terrain.VILLAGE_FLAT[1]
    d *= _smooth(50.0, 68.0, math.hypot(x - vx, z - vz))
    return min(1.0, max(0.0, d))


def density_map(sx, sz, keep_free=(), size=MAP_SIZE):
    """Grey values 0..255, row by row from the top (z = -130); keep_free: world circles (x, z,
    radius) where the scenery stands (grass would grow on its bodies)."""
    near = [c for c in keep_free if abs(c[0] - terrain.sector_centre(sx, sz)[0]) < GRASS_BOUNDS + c[2]
            and abs(c[1] - terrain.sector_centre(sx, sz)[1]) < GRASS_BOUNDS + c[2]]
    span = 2 * GRASS_BOUNDS
    rows = []
    for j in range(size):
        lz = -GRASS_BOUNDS + (j + 0.5) * span / size
        rows.append([int(round(255 * density(sx, sz, -GRASS_BOUNDS + (i + 0.5) * span / size, lz, near)))
                     for i in range(size)])
    return rows


def grass_record(sx, sz):
    m = MEADOW
    return ["AGGREGATION2D", GRASS_MATERIAL, map_name(sx, sz), str(m["page"]), str(m["range"]),
            "%g %g" % m["smallest"], "%g %g" % m["largest"], str(m["sway"][0]),
            str(m["sway"][1]), str(m["sway"][2]), str(m["sway"][3]), str(m["density"]),
            str(m["fade"][0]), str(m["fade"][1])]


def scatter_records(sx, sz, keep_free):
    """The forest's AGGREGATION3D records; keep_free: (x, z, radius) circles of the sector that
    stay clear (the scenery already standing there), at most 20."""
    circles = ["%g %g %g 0" % (round(x, 1), round(z, 1), round(r, 1)) for x, z, r in keep_free[:20]]
    # Not on the cliffs where the land ends: the forest stops at their foot. (Each range is that
    # of the lowest and that of the highest value drawn.)
    sectors = set(terrain.demo_sectors())
    inner = terrain.SECTOR_SIZE / 2 - terrain.EDGE_FOOT

    def span(low_open, high_open):
        return (-inner if low_open else -95, inner if high_open else 95)

    x1, x2 = span((sx - 1, sz) not in sectors, (sx + 1, sz) not in sectors)
    z1, z2 = span((sx, sz - 1) not in sectors, (sx, sz + 1) not in sectors)
    blocks = []
    for n, (mesh, attempts, (low, high), top, added) in enumerate(FOREST):
        seed = (sx * 31 + sz * 17 + n * 101) % 10001
        blocks.append(["AGGREGATION3D", mesh, "0", "0", "0", str(attempts), str(seed),
                       "%g %g" % (low, high), "%g %g %g %g" % (x1, x1, x2, x2), "%g %g %g %g" % (z1, z1, z2, z2),
                       "-100 -100 %g %g" % (top, top), "%g" % added, str(len(circles))] + circles)
    return blocks
