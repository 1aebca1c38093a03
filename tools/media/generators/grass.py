"""The grass layers' media: the tuft texture of the material "Kelvanor/Gras" and one density map
per meadow sector (see kvmedia/vegetation.py), clear where tools/world/make_world.py puts
scenery."""
import math
import pathlib
import random
import sys

from kvmedia import vegetation
from kvmedia.png import encode_png

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[2] / "world"))
import make_world  # noqa: E402  (where the scenery stands)

TUFT_TEXTURE = "Data/Textures/gras_halme.png"


def _tuft(width=256, height=128, blades=42, seed=5):
    """Blades rising from the bottom edge, tapering to a point and bending a little; the alpha is
    opaque on the blades and clear between them (the material rejects alpha below half)."""
    rng = random.Random(seed)
    rgba = [[(0, 0, 0, 0)] * width for _ in range(height)]
    for _ in range(blades):
        root = rng.uniform(0.06, 0.94) * width
        tall = rng.uniform(0.45, 0.98) * height
        lean = rng.uniform(-0.18, 0.18) * width
        thick = rng.uniform(4.4, 7.2)
        green = (rng.uniform(0.3, 0.55), rng.uniform(0.55, 0.8), rng.uniform(0.12, 0.25))
        steps = int(tall * 2)
        for s in range(steps):
            t = s / steps
            y = height - 1 - t * tall
            x = root + lean * t * t
            half = thick * (1.0 - t) * 0.5 + 0.35
            shade = 0.65 + 0.35 * t  # darker at the foot
            for px in range(int(math.floor(x - half)), int(math.ceil(x + half)) + 1):
                if 0 <= px < width and 0 <= int(y) < height and abs(px + 0.5 - x) <= half:
                    rgba[int(y)][px] = tuple(int(255 * min(1.0, c * shade)) for c in green) + (255,)
    pixels = bytearray()
    for row in rgba:
        for p in row:
            pixels += bytes(p)
    return encode_png(width, height, pixels, channels=4)


def _density_png(sx, sz):
    rows = vegetation.density_map(sx, sz, make_world.scenery_circles(sx, sz))
    size = len(rows)
    pixels = bytearray()
    for row in rows:
        for v in row:
            pixels += bytes((v, v, v))
    return encode_png(size, size, pixels, channels=3)


def generate(out):
    out.write_bytes(TUFT_TEXTURE, _tuft())
    for sx, sz in vegetation.MEADOWS:
        out.write_bytes("Data/Textures/" + vegetation.map_name(sx, sz), _density_png(sx, sz))
