"""Skeletons and their animations for the model generators.

Bones are unrotated in the binding pose, so a bone's rotation in an animation turns about the
model's own axes at the bone's joint. Angles are degrees. Seen from the model (which faces -Z):
+X is its right, +Y up; a positive turn about X swings a hanging limb forwards and leans an
upright one backwards.

A pose is {bone name: value}, relative to the binding pose; a value is (rx, ry, rz) or
(rx, ry, rz, tx, ty, tz): Euler angles (about X, then Y, then Z) and a shift of the joint, or a
Turn for rotations about any axis.
"""
import math

from . import vec


class Bone:
    def __init__(self, name, parent, at, offset):
        self.name = name
        self.parent = parent
        self.at = at          # joint position in model space
        self.offset = offset  # joint position in the parent's frame


class Animation:
    def __init__(self, name, length, tracks):
        self.name = name
        self.length = length
        self.tracks = tracks


class Turn:
    """A rotation made of (axis, degrees) steps, the first applied first, and a shift."""

    def __init__(self, *steps, move=(0.0, 0.0, 0.0)):
        q = vec.IDENTITY
        for axis, degrees in steps:
            q = vec.qmul(vec.quat(axis, degrees), q)
        self.rotation = q
        self.move = tuple(move)


def _resolve(value):
    """(rotation quaternion, shift) of a pose value."""
    if isinstance(value, Turn):
        return value.rotation, value.move
    value = tuple(value) + (0.0,) * (6 - len(value))
    return vec.euler(*value[:3]), value[3:]


def blend(a, b, f):
    (qa, ma), (qb, mb) = _resolve(a), _resolve(b)
    if sum(x * y for x, y in zip(qa, qb)) < 0:
        qb = tuple(-c for c in qb)
    q = tuple(x + (y - x) * f for x, y in zip(qa, qb))
    n = sum(c * c for c in q) ** 0.5
    out = Turn(move=tuple(x + (y - x) * f for x, y in zip(ma, mb)))
    out.rotation = tuple(c / n for c in q)
    return out


def smooth(f):
    return f * f * (3.0 - 2.0 * f)


def keyed(keys):
    """A pose function over time from key poses [(time, pose)], eased between keys; bones that a
    key does not name stand in the binding pose there."""
    keys = sorted(keys, key=lambda k: k[0])

    def pose(t):
        if t <= keys[0][0]:
            return dict(keys[0][1])
        for (t0, p0), (t1, p1) in zip(keys, keys[1:]):
            if t <= t1:
                f = smooth((t - t0) / (t1 - t0)) if t1 > t0 else 1.0
                return {name: blend(p0.get(name, ()), p1.get(name, ()), f) for name in set(p0) | set(p1)}
        return dict(keys[-1][1])
    return pose


def cycle(length, fn):
    """A looping pose function: fn(phase) with phase 0..1 over the animation's length."""
    return lambda t: fn((t / length) % 1.0 if t < length else 1.0)


def wave(phase, amplitude, shift=0.0, harmonic=1):
    return amplitude * math.sin(2.0 * math.pi * (harmonic * phase + shift))


class Skeleton:
    def __init__(self):
        self.bones = []
        self.by_name = {}
        self.animations = []

    def bone(self, name, parent, at):
        """Adds a bone whose joint is at `at` (model space); returns its index."""
        at = tuple(float(c) for c in at)
        if parent is None:
            offset = at
        else:
            offset = vec.sub(at, self.bones[self.by_name[parent]].at)
        self.by_name[name] = len(self.bones)
        self.bones.append(Bone(name, parent, at, offset))
        return self.by_name[name]

    def __getitem__(self, name):
        return self.by_name[name]

    def at(self, name):
        return self.bones[self.by_name[name]].at

    def translate(self, offset):
        """Moves the whole skeleton (with the mesh's builder.translate) to a new origin."""
        for bone in self.bones:
            bone.at = vec.add(bone.at, offset)
            if bone.parent is None:
                bone.offset = vec.add(bone.offset, offset)

    def animate(self, name, length, pose, fps=15):
        """Samples the pose function pose(t) over 0..length into key frames."""
        steps = max(2, int(round(length * fps)))
        tracks = {}
        samples = [(length * k / steps, pose(length * k / steps)) for k in range(steps + 1)]
        names = sorted({b for _, p in samples for b in p}, key=lambda b: self.by_name[b])
        for bone in names:
            keys = []
            for t, p in samples:
                rotation, shift = _resolve(p.get(bone, ()))
                keys.append((t, shift, rotation))
            tracks[bone] = keys
        self.animations.append(Animation(name, length, tracks))
        return self
