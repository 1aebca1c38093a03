"""Mesh building: boxes, cylinders and cones, spheres, extruded outlines, limbs and quads with
normals and texture coordinates, gathered into one submesh per material.

Every shape is made in its own frame and placed with an optional vec.Xform; a bone (index) binds
all its vertices rigidly to that bone of the skeleton. Faces are counter-clockwise from outside.
"""
import math
import random

from . import vec


class Tile:
    """Texture coordinates from metres: one repeat of the texture per `size` metres; `across`
    turns the texture by a quarter (boards lying instead of standing)."""

    def __init__(self, size=1.0, size_v=None, offset=(0.0, 0.0), across=False):
        self.su = size
        self.sv = size if size_v is None else size_v
        self.offset = offset
        self.across = across

    def map(self, s, t, w, h):
        if self.across:
            s, t = t, -s
        return (self.offset[0] + s / self.su, self.offset[1] - t / self.sv)


class Rect:
    """The whole face stretched over one rectangle of the texture (an atlas cell)."""

    def __init__(self, u0, v0, u1, v1):
        self.u0, self.v0, self.u1, self.v1 = u0, v0, u1, v1

    def map(self, s, t, w, h):
        fs = s / w if w else 0.0
        ft = t / h if h else 0.0
        return (self.u0 + fs * (self.u1 - self.u0), self.v1 - ft * (self.v1 - self.v0))


def atlas(cell, cells=4, inset=0.02):
    """Rect of cell number `cell` in a square atlas of cells x cells, counted by rows."""
    size = 1.0 / cells
    u = (cell % cells) * size
    v = (cell // cells) * size
    pad = size * inset * cells / 4.0
    return Rect(u + pad, v + pad, u + size - pad, v + size - pad)


class Geometry:
    def __init__(self):
        self.verts = []   # (position, normal, uv)
        self.tris = []

    def vertex(self, p, n, uv):
        self.verts.append((p, n, uv))
        return len(self.verts) - 1

    def quad(self, a, b, c, d):
        self.tris.append((a, b, c))
        self.tris.append((a, c, d))


def _face(geo, corner, s_axis, t_axis, w, h, uv):
    normal = vec.normalize(vec.cross(s_axis, t_axis))
    idx = []
    for s, t in ((0, 0), (w, 0), (w, h), (0, h)):
        p = vec.add(corner, vec.add(vec.mul(s_axis, s), vec.mul(t_axis, t)))
        idx.append(geo.vertex(p, normal, uv.map(s, t, w, h)))
    geo.quad(*idx)


def box(lo, hi, uv=None, faces="xXyYzZ"):
    """An axis-aligned box between the corners lo and hi; `faces` picks the sides to make
    (x -X, X +X, y -Y, Y +Y, z -Z, Z +Z)."""
    uv = uv or Tile()
    x0, y0, z0 = lo
    x1, y1, z1 = hi
    w, h, d = x1 - x0, y1 - y0, z1 - z0
    geo = Geometry()
    table = {
        "X": ((x1, y0, z1), (0, 0, -1), (0, 1, 0), d, h),
        "x": ((x0, y0, z0), (0, 0, 1), (0, 1, 0), d, h),
        "Z": ((x0, y0, z1), (1, 0, 0), (0, 1, 0), w, h),
        "z": ((x1, y0, z0), (-1, 0, 0), (0, 1, 0), w, h),
        "Y": ((x0, y1, z1), (1, 0, 0), (0, 0, -1), w, d),
        "y": ((x0, y0, z0), (1, 0, 0), (0, 0, 1), w, d),
    }
    for key in faces:
        corner, s_axis, t_axis, fw, fh = table[key]
        _face(geo, corner, s_axis, t_axis, fw, fh, uv)
    return geo


def cbox(centre, size, uv=None, faces="xXyYzZ"):
    half = vec.mul(size, 0.5)
    return box(vec.sub(centre, half), vec.add(centre, half), uv, faces)


def cylinder(r0, r1, height, sides=8, uv=None, caps=True, y0=0.0, smooth=True):
    """Along +Y from y0 to y0 + height, radius r0 at the bottom and r1 at the top (0: a cone)."""
    uv = uv or Tile()
    geo = Geometry()
    y1 = y0 + height
    slope = (r0 - r1) / height if height else 0.0
    circumference = math.pi * (r0 + r1)
    ring0, ring1 = [], []
    for i in range(sides + 1):
        a = 2.0 * math.pi * i / sides
        sa, ca = math.sin(a), math.cos(a)
        if smooth:
            normal = vec.normalize((sa, slope, ca))
        else:
            mid = 2.0 * math.pi * (i + 0.5) / sides
            normal = vec.normalize((math.sin(mid), slope, math.cos(mid)))
        s = circumference * i / sides
        ring0.append(((r0 * sa, y0, r0 * ca), normal, uv.map(s, 0, circumference, height)))
        ring1.append(((r1 * sa, y1, r1 * ca), normal, uv.map(s, height, circumference, height)))
    if smooth:
        for i in range(sides):
            a = geo.vertex(*ring0[i])
            b = geo.vertex(*ring0[i + 1])
            c = geo.vertex(*ring1[i + 1])
            d = geo.vertex(*ring1[i])
            geo.quad(a, b, c, d)
    else:
        for i in range(sides):
            n = ring0[i][1]
            a = geo.vertex(ring0[i][0], n, ring0[i][2])
            b = geo.vertex(ring0[i + 1][0], n, ring0[i + 1][2])
            c = geo.vertex(ring1[i + 1][0], n, ring1[i + 1][2])
            d = geo.vertex(ring1[i][0], n, ring1[i][2])
            geo.quad(a, b, c, d)
    if caps:
        for y, r, up in ((y1, r1, True), (y0, r0, False)):
            if r <= 0:
                continue
            normal = (0.0, 1.0 if up else -1.0, 0.0)
            centre = geo.vertex((0.0, y, 0.0), normal, uv.map(r, r, 2 * r, 2 * r))
            rim = []
            for i in range(sides):
                a = 2.0 * math.pi * i / sides
                x, z = r * math.sin(a), r * math.cos(a)
                rim.append(geo.vertex((x, y, z), normal, uv.map(x + r, (r - z) if up else (z + r), 2 * r, 2 * r)))
            for i in range(sides):
                j = (i + 1) % sides
                geo.tris.append((centre, rim[i], rim[j]) if up else (centre, rim[j], rim[i]))
    return geo


def sphere(radii, rings=6, segments=8, uv=None, top=0.0, bottom=180.0):
    """An ellipsoid with the half axes `radii` around the origin; `top` and `bottom` (degrees from
    the north pole) cut it, e.g. bottom=90 for a dome. Open where cut."""
    uv = uv or Rect(0, 0, 1, 1)
    rx, ry, rz = radii if not isinstance(radii, (int, float)) else (radii,) * 3
    geo = Geometry()
    grid = []
    for j in range(rings + 1):
        theta = math.radians(top + (bottom - top) * j / rings)
        row = []
        for i in range(segments + 1):
            phi = 2.0 * math.pi * i / segments
            d = (math.sin(theta) * math.sin(phi), math.cos(theta), math.sin(theta) * math.cos(phi))
            p = (rx * d[0], ry * d[1], rz * d[2])
            n = vec.normalize((d[0] / rx, d[1] / ry, d[2] / rz))
            row.append(geo.vertex(p, n, uv.map(i / segments, 1.0 - j / rings, 1.0, 1.0)))
        grid.append(row)
    for j in range(rings):
        for i in range(segments):
            geo.quad(grid[j + 1][i], grid[j + 1][i + 1], grid[j][i + 1], grid[j][i])
    return geo


def extrude(outline, z0, z1, uv=None, caps=True):
    """A convex outline [(x, y)], extruded along Z from z0 to z1."""
    uv = uv or Tile()
    geo = Geometry()
    area = sum(a[0] * b[1] - b[0] * a[1] for a, b in zip(outline, outline[1:] + outline[:1]))
    if area < 0:
        outline = outline[::-1]
    n = len(outline)
    xs = [p[0] for p in outline]
    ys = [p[1] for p in outline]
    minx, miny = min(xs), min(ys)
    w, h = max(xs) - minx, max(ys) - miny
    if caps:
        for z, front in ((z1, True), (z0, False)):
            normal = (0.0, 0.0, 1.0 if front else -1.0)
            idx = [geo.vertex((x, y, z), normal,
                              uv.map((x - minx) if front else (w - (x - minx)), y - miny, w, h))
                   for x, y in outline]
            for i in range(1, n - 1):
                geo.tris.append((idx[0], idx[i], idx[i + 1]) if front else (idx[0], idx[i + 1], idx[i]))
    for i in range(n):
        a = outline[i]
        b = outline[(i + 1) % n]
        edge = vec.length((b[0] - a[0], b[1] - a[1], 0.0))
        if edge < 1e-9:
            continue
        _face(geo, (a[0], a[1], z0), vec.normalize((b[0] - a[0], b[1] - a[1], 0.0)), (0, 0, 1),
              edge, z1 - z0, uv)
    return geo


def tube(r_out, r_in, height, sides=16, uv=None):
    """A round wall (a ring) from y = 0 to height, open in the middle."""
    uv = uv or Tile()
    outer = cylinder(r_out, r_out, height, sides, uv, caps=False)
    inner = cylinder(r_in, r_in, height, sides, uv, caps=False)
    geo = Geometry()
    geo.verts = list(outer.verts)
    geo.tris = list(outer.tris)
    base = len(geo.verts)
    geo.verts += [(p, (-n[0], -n[1], -n[2]), t) for p, n, t in inner.verts]
    geo.tris += [(base + a, base + c, base + b) for a, b, c in inner.tris]
    up = (0.0, 1.0, 0.0)
    for i in range(sides):
        a0 = 2.0 * math.pi * i / sides
        a1 = 2.0 * math.pi * (i + 1) / sides
        ring = [(r_out, a0), (r_out, a1), (r_in, a1), (r_in, a0)]
        idx = []
        for r, a in ring:
            x, z = r * math.sin(a), r * math.cos(a)
            idx.append(geo.vertex((x, height, z), up, uv.map(x + r_out, r_out - z, 2 * r_out, 2 * r_out)))
        geo.quad(*idx)
    return geo


def facet(geo, uv=None):
    """The same surface flat-shaded: every triangle gets its own face normal, and texture
    coordinates projected along the axis it faces most (for rocks)."""
    uv = uv or Tile()
    out = Geometry()
    for tri in geo.tris:
        pts = [geo.verts[k][0] for k in tri]
        n = vec.normalize(vec.cross(vec.sub(pts[1], pts[0]), vec.sub(pts[2], pts[0])))
        axis = max(range(3), key=lambda k: abs(n[k]))
        idx = []
        for p in pts:
            s, t = [p[k] for k in range(3) if k != axis]
            idx.append(out.vertex(p, n, uv.map(s, t, 1.0, 1.0)))
        out.tris.append(tuple(idx))
    return out


def displace(geo, amount, seed):
    """Moves every vertex in or out along its direction from the origin by a repeatable random
    share of `amount` (equal positions move alike, so the surface stays closed)."""
    rng = random.Random(seed)
    moved = {}
    verts = []
    for p, n, t in geo.verts:
        key = tuple(round(c, 5) for c in p)
        if key not in moved:
            moved[key] = 1.0 + amount * (2.0 * rng.random() - 1.0)
        f = moved[key]
        verts.append(((p[0] * f, p[1] * f, p[2] * f), n, t))
    geo.verts = verts
    return geo


def quad(corners, uv=None):
    """One flat four-cornered face, counter-clockwise from its front."""
    uv = uv or Rect(0, 0, 1, 1)
    a, b, c, d = corners
    geo = Geometry()
    normal = vec.normalize(vec.cross(vec.sub(b, a), vec.sub(d, a)))
    w = vec.length(vec.sub(b, a))
    h = vec.length(vec.sub(d, a))
    idx = [geo.vertex(p, normal, uv.map(s, t, w, h))
           for p, (s, t) in zip(corners, ((0, 0), (w, 0), (w, h), (0, h)))]
    geo.quad(*idx)
    return geo


def limb_xform(a, b):
    """The transform that takes +Y from the origin (length 1 up) onto the segment a -> b."""
    d = vec.sub(b, a)
    return vec.Xform(a, vec.rotation_between((0, 1, 0), d))


def limb(a, b, r0, r1, sides=6, uv=None, caps=True):
    """A tapered cylinder from point a (radius r0) to point b (radius r1); give it limb_xform."""
    return cylinder(r0, r1, vec.length(vec.sub(b, a)), sides, uv, caps)


class Submesh:
    def __init__(self, name, material):
        self.name = name
        self.material = material
        self.vertices = []
        self.triangles = []
        self.bones = []


class MeshBuilder:
    """Gathers shapes into one submesh per material."""

    def __init__(self):
        self.submeshes = {}

    def add(self, material, geo, xform=None, bone=None):
        sub = self.submeshes.get(material)
        if sub is None:
            sub = self.submeshes[material] = Submesh(material.split("/")[-1].lower(), material)
        base = len(sub.vertices)
        for p, n, (u, v) in geo.verts:
            if xform is not None:
                p, n = xform.point(p), xform.normal(n)
            sub.vertices.append((p[0], p[1], p[2], n[0], n[1], n[2], u, v))
            sub.bones.append(bone)
        flip = xform is not None and xform.mirrors()
        for a, b, c in geo.tris:
            pa, pb, pc = (sub.vertices[base + k][:3] for k in (a, b, c))
            if vec.length(vec.cross(vec.sub(pb, pa), vec.sub(pc, pa))) < 1e-10:
                continue
            sub.triangles.append((base + a, base + c, base + b) if flip else (base + a, base + b, base + c))
        return self

    # Shorthands: shape + placement in one call.
    def box(self, material, lo, hi, uv=None, xform=None, bone=None, faces="xXyYzZ"):
        return self.add(material, box(lo, hi, uv, faces), xform, bone)

    def cbox(self, material, centre, size, uv=None, xform=None, bone=None, faces="xXyYzZ"):
        return self.add(material, cbox(centre, size, uv, faces), xform, bone)

    def cylinder(self, material, r0, r1, height, sides=8, uv=None, xform=None, bone=None, caps=True,
                 smooth=True):
        return self.add(material, cylinder(r0, r1, height, sides, uv, caps, smooth=smooth), xform, bone)

    def sphere(self, material, radii, xform=None, bone=None, rings=6, segments=8, uv=None, top=0.0,
               bottom=180.0):
        return self.add(material, sphere(radii, rings, segments, uv, top, bottom), xform, bone)

    def limb(self, material, a, b, r0, r1, sides=6, uv=None, bone=None, caps=True):
        return self.add(material, limb(a, b, r0, r1, sides, uv, caps), limb_xform(a, b), bone)

    def extrude(self, material, outline, z0, z1, uv=None, xform=None, bone=None, caps=True):
        return self.add(material, extrude(outline, z0, z1, uv, caps), xform, bone)

    def quad(self, material, corners, uv=None, xform=None, bone=None, both_sides=False):
        self.add(material, quad(corners, uv), xform, bone)
        if both_sides:
            a, b, c, d = corners
            self.add(material, quad((b, a, d, c), uv), xform, bone)
        return self

    def translate(self, offset):
        """Moves everything made so far (e.g. to put the origin where the game wants it)."""
        for sub in self.submeshes.values():
            sub.vertices = [(p[0] + offset[0], p[1] + offset[1], p[2] + offset[2]) + tuple(p[3:])
                            for p in sub.vertices]

    def bounds(self):
        pts = [v[:3] for sub in self.submeshes.values() for v in sub.vertices]
        return (tuple(min(p[i] for p in pts) for i in range(3)),
                tuple(max(p[i] for p in pts) for i in range(3)))

    def result(self):
        return list(self.submeshes.values())
