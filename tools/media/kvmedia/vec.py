"""Small vector, quaternion and transform maths for the model generators (tuples, degrees)."""
import math


def add(a, b):
    return (a[0] + b[0], a[1] + b[1], a[2] + b[2])


def sub(a, b):
    return (a[0] - b[0], a[1] - b[1], a[2] - b[2])


def mul(a, s):
    return (a[0] * s, a[1] * s, a[2] * s)


def dot(a, b):
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]


def cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def length(a):
    return math.sqrt(dot(a, a))


def normalize(a):
    n = length(a)
    if n < 1e-12:
        return (0.0, 1.0, 0.0)
    return (a[0] / n, a[1] / n, a[2] / n)


def lerp(a, b, t):
    return a + (b - a) * t


# Quaternions are (w, x, y, z).
IDENTITY = (1.0, 0.0, 0.0, 0.0)


def quat(axis, degrees):
    ax = normalize(axis)
    half = math.radians(degrees) / 2.0
    s = math.sin(half)
    return (math.cos(half), ax[0] * s, ax[1] * s, ax[2] * s)


def qmul(a, b):
    aw, ax, ay, az = a
    bw, bx, by, bz = b
    return (aw * bw - ax * bx - ay * by - az * bz,
            aw * bx + ax * bw + ay * bz - az * by,
            aw * by - ax * bz + ay * bw + az * bx,
            aw * bz + ax * by - ay * bx + az * bw)


def euler(x=0.0, y=0.0, z=0.0):
    """Rotation about x, then y, then z (degrees, each about the parent's axes)."""
    return qmul(quat((0, 0, 1), z), qmul(quat((0, 1, 0), y), quat((1, 0, 0), x)))


def qrotate(q, v):
    w, x, y, z = q
    # v' = v + 2w (u x v) + 2 u x (u x v), u = (x, y, z)
    u = (x, y, z)
    t = mul(cross(u, v), 2.0)
    return add(add(v, mul(t, w)), cross(u, t))


def to_axis_angle(q):
    """(angle in radians, unit axis) with the angle in 0..2pi."""
    w, x, y, z = q
    n = math.sqrt(w * w + x * x + y * y + z * z)
    w, x, y, z = w / n, x / n, y / n, z / n
    s = math.sqrt(max(0.0, 1.0 - w * w))
    if s < 1e-9:
        return 0.0, (1.0, 0.0, 0.0)
    return 2.0 * math.acos(max(-1.0, min(1.0, w))), (x / s, y / s, z / s)


def rotation_between(a, b):
    """The shortest rotation that turns direction a into direction b."""
    a, b = normalize(a), normalize(b)
    d = dot(a, b)
    if d > 0.999999:
        return IDENTITY
    if d < -0.999999:
        axis = cross((1, 0, 0), a)
        if length(axis) < 1e-6:
            axis = cross((0, 0, 1), a)
        return quat(axis, 180.0)
    axis = cross(a, b)
    return quat(axis, math.degrees(math.acos(d)))


class Xform:
    """p' = rotation * (scale * p) + offset; normals follow with the inverse scale."""

    def __init__(self, offset=(0.0, 0.0, 0.0), rotation=IDENTITY, scale=(1.0, 1.0, 1.0)):
        self.offset = tuple(offset)
        self.rotation = rotation
        self.scale = tuple(scale) if not isinstance(scale, (int, float)) else (scale,) * 3

    def point(self, p):
        s = self.scale
        return add(qrotate(self.rotation, (p[0] * s[0], p[1] * s[1], p[2] * s[2])), self.offset)

    def normal(self, n):
        s = self.scale
        return normalize(qrotate(self.rotation, (n[0] / s[0], n[1] / s[1], n[2] / s[2])))

    def mirrors(self):
        return self.scale[0] * self.scale[1] * self.scale[2] < 0


def move(x=0.0, y=0.0, z=0.0):
    return Xform((x, y, z))


def turn(offset=(0.0, 0.0, 0.0), x=0.0, y=0.0, z=0.0, scale=(1.0, 1.0, 1.0)):
    return Xform(offset, euler(x, y, z), scale)
