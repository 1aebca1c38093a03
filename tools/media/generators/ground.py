"""Ground tiles of every demo sector ("Boden_<x>_<z>.mesh"), their grass texture, and the sky
dome's texture. Heights come from kvmedia.terrain, sampled at world coordinates."""
import math
import random

from kvmedia import terrain
from kvmedia.png import encode_png

MATERIAL = "Kelvanor/Boden"
GRASS_TEXTURE = "Data/Textures/boden_gras.png"
SKY_TEXTURE = "Data/Textures/himmel_wolken.png"
TEXTURE_TILE = 8.0  # metres per repeat of the ground texture


def mesh_name(sx, sz):
    return f"Boden_{sx}_{sz}.mesh"


def _tileable_noise(size, period, seed):
    """Smooth value noise on a size x size grid that wraps at its edges."""
    rng = random.Random(seed)
    lattice = [[rng.random() for _ in range(period)] for _ in range(period)]
    cell = size / period
    out = []
    for y in range(size):
        fy = y / cell
        y0 = int(fy) % period
        y1 = (y0 + 1) % period
        ty = fy - int(fy)
        ty = ty * ty * (3 - 2 * ty)
        row0, row1 = lattice[y0], lattice[y1]
        line = []
        for x in range(size):
            fx = x / cell
            x0 = int(fx) % period
            x1 = (x0 + 1) % period
            tx = fx - int(fx)
            tx = tx * tx * (3 - 2 * tx)
            a = row0[x0] + (row0[x1] - row0[x0]) * tx
            b = row1[x0] + (row1[x1] - row1[x0]) * tx
            line.append(a + (b - a) * ty)
        out.append(line)
    return out


def _octaves(size, periods, seed):
    layers = [_tileable_noise(size, p, seed + i) for i, p in enumerate(periods)]
    weights = [0.5 ** i for i in range(len(periods))]
    total = sum(weights)
    return [[sum(w * layer[y][x] for w, layer in zip(weights, layers)) / total
             for x in range(size)] for y in range(size)]


def _grass_texture(size=128):
    n = _octaves(size, (8, 16, 32), 11)
    pixels = bytearray()
    for y in range(size):
        for x in range(size):
            v = n[y][x]
            # Light, nearly neutral: the vertex colours give the ground its hue.
            pixels += bytes((int(150 + 90 * v), int(160 + 90 * v), int(130 + 80 * v)))
    return encode_png(size, size, pixels, channels=3)


def _sky_texture(size=256):
    n = _octaves(size, (4, 8, 16, 32), 23)
    pixels = bytearray()
    for y in range(size):
        for x in range(size):
            c = max(0.0, min(1.0, (n[y][x] - 0.45) * 3.0))  # cloud cover
            sky = (90, 140, 215)
            cloud = (245, 245, 250)
            pixels += bytes(int(s + (k - s) * c) for s, k in zip(sky, cloud))
    return encode_png(size, size, pixels, channels=3)


def _ground_colour(x, z, h, slope):
    # Meadow green varied over the land, pale limestone where the ground is steep (the ridge and
    # the cliffs where the land ends): light against the dark of the forests before it.
    v = 0.5 + 0.25 * math.sin(x / 23.0 + math.cos(z / 31.0)) + 0.25 * math.sin(z / 17.0 - x / 41.0)
    grass = (0.30 + 0.12 * v, 0.55 + 0.15 * v, 0.22 + 0.06 * v)
    rock = (0.80, 0.76, 0.70)
    t = max(0.0, min(1.0, (slope - 0.6) / 0.6))
    return tuple(g + (r - g) * t for g, r in zip(grass, rock))


def ground_mesh_xml(sx, sz):
    step = terrain.GRID_STEP
    half = terrain.SECTOR_SIZE // 2
    count = terrain.SECTOR_SIZE // step + 1
    cx, cz = terrain.sector_centre(sx, sz)
    # Heights on the grid and one ring around it, so that normals at the edges use the
    # neighbour's ground and match it.
    ring = count + 2
    heights = [[terrain.grid_height(cx - half + (i - 1) * step, cz - half + (j - 1) * step)
                for i in range(ring)] for j in range(ring)]
    vertices = []
    for j in range(count):
        for i in range(count):
            lx = -half + i * step
            lz = -half + j * step
            h = heights[j + 1][i + 1]
            gx = (heights[j + 1][i + 2] - heights[j + 1][i]) / (2 * step)
            gz = (heights[j + 2][i + 1] - heights[j][i + 1]) / (2 * step)
            length = math.sqrt(gx * gx + 1 + gz * gz)
            r, g, b = _ground_colour(cx + lx, cz + lz, h, math.hypot(gx, gz))
            vertices.append(
                f'<vertex><position x="{lx}" y="{h:.4f}" z="{lz}"/>'
                f'<normal x="{-gx / length:.5f}" y="{1 / length:.5f}" z="{-gz / length:.5f}"/>'
                f'<colour_diffuse value="{r:.3f} {g:.3f} {b:.3f} 1"/>'
                f'<texcoord u="{(lx + half) / TEXTURE_TILE:.4f}" v="{(lz + half) / TEXTURE_TILE:.4f}"/>'
                f'</vertex>')
    faces = []
    for j in range(count - 1):
        for i in range(count - 1):
            a = j * count + i
            b = a + 1          # x + 1
            c = a + count      # z + 1
            d = c + 1
            # Counter-clockwise seen from above: the faces look up.
            faces.append(f'<face v1="{a}" v2="{c}" v3="{b}"/>')
            faces.append(f'<face v1="{b}" v2="{c}" v3="{d}"/>')
    return (
        '<mesh><submeshes>'
        f'<submesh material="{MATERIAL}" usesharedvertices="false" use32bitindexes="false" '
        'operationtype="triangle_list">'
        f'<faces count="{len(faces)}">' + "".join(faces) + '</faces>'
        f'<geometry vertexcount="{len(vertices)}">'
        '<vertexbuffer positions="true" normals="true" colours_diffuse="true" texture_coords="1" '
        'texture_coord_dimensions_0="2">' + "".join(vertices) + '</vertexbuffer>'
        '</geometry></submesh></submeshes></mesh>')


def generate(out):
    out.write_bytes(GRASS_TEXTURE, _grass_texture())
    out.write_bytes(SKY_TEXTURE, _sky_texture())
    for sx, sz in terrain.demo_sectors():
        name = mesh_name(sx, sz)
        xml = ground_mesh_xml(sx, sz)
        source = out.work(f"ground/{name}.xml")
        # Only convert again when the tile changed.
        if source.exists() and source.read_text() == xml and out.path(f"Data/Models/{name}").exists():
            continue
        source.write_text(xml)
        out.convert_xml(source, f"Data/Models/{name}")
