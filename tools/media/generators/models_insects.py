"""The many-legged creatures: forest spider (Spinne), black ant (Ameise) and giant wasp (Wespe).

Each faces -Z with its origin on the ground under its body; the wasp hovers in its model, about
1.3 above its origin, and falls to the ground when it dies.
"""
import math

from kvmedia import shapes, vec
from kvmedia.modelout import save_mesh, save_skeleton
from kvmedia.rig import Rig
from kvmedia.skeleton import Turn, cycle, keyed, wave

UP = (0.0, 1.0, 0.0)


def legs(rig, parent, prefix, anchors, reach, knee_height, radii, cell):
    """Two-segment legs: for each (side, index, attachment point, angle) a bone at the hip and one
    at the knee; the angle turns the leg from straight out sideways (0) forwards (< 0).
    Returns {leg name: (outward direction, swing axis)}."""
    made = {}
    for side, index, at, angle in anchors:
        s = 1 if side == "R" else -1
        a = math.radians(angle)
        out = (s * math.cos(a), 0.0, math.sin(a))
        knee = vec.add(vec.add(at, vec.mul(out, reach * 0.45)), (0, knee_height - at[1], 0))
        foot = vec.add(at, vec.mul(out, reach))
        foot = (foot[0], 0.0, foot[2])
        name = f"{prefix}{index}.{side}"
        rig.skel.bone(name, parent, at)
        rig.skel.bone(name + ".lower", name, knee)
        rig.limb(at, knee, radii[0], radii[1], name, cell, 6)
        rig.limb(knee, foot, radii[1], radii[2], name + ".lower", cell, 6)
        # Lifting turns the leg about the horizontal axis across it: up for either side.
        made[name] = (out, vec.normalize(vec.cross(out, UP)))
    return made


def gait(made, groups, phase, swing, lift, bend=10.0):
    """Alternating leg groups: each leg swings forward with its foot raised, then pushes back."""
    pose = {}
    for name, (out, across) in made.items():
        p = phase + 0.5 * groups[name]
        forward = wave(p, 1.0)
        raised = max(0.0, wave(p, 1.0, 0.25))
        side = 1 if out[0] > 0 else -1
        pose[name] = Turn((across, lift * raised), (UP, side * swing * forward))
        pose[name + ".lower"] = Turn((across, bend * raised))
    return pose


def curl(made, upper, lower):
    """Legs folded in under the body (a dead insect): the upper segment turned up by `upper`, the
    lower one folded inwards by `lower` degrees."""
    pose = {}
    for name, (out, across) in made.items():
        pose[name] = Turn((across, upper))
        pose[name + ".lower"] = Turn((across, -lower))
    return pose


def spider():
    rig = Rig("Modelle/Spinne")
    CHITIN, HAIR, MARK, BAND, EYE, FANG = range(6)
    s = rig.skel
    s.bone("root", None, (0, 0, 0))
    s.bone("body", "root", (0, 0.42, -0.12))
    s.bone("abdomen", "body", (0, 0.46, 0.08))
    s.bone("head", "body", (0, 0.38, -0.36))
    rig.blob((0, 0.42, -0.16), (0.19, 0.13, 0.23), "body", HAIR)
    rig.blob((0, 0.52, 0.36), (0.27, 0.23, 0.34), "abdomen", HAIR)
    rig.blob((0, 0.70, 0.38), (0.13, 0.07, 0.2), "abdomen", MARK)
    for x in (-0.05, 0.05):
        rig.blob((x, 0.5, -0.37), (0.032, 0.032, 0.032), "body", EYE, 4, 6)
        rig.blob((x * 2.2, 0.48, -0.33), (0.022, 0.022, 0.022), "body", EYE, 4, 6)
        rig.limb((x * 1.2, 0.4, -0.36), (x * 0.6, 0.26, -0.46), 0.035, 0.008, "head", FANG, 5)
    anchors = []
    for side in ("L", "R"):
        for index, (z, angle) in enumerate(((-0.3, -50), (-0.22, -18), (-0.12, 18), (-0.04, 50))):
            anchors.append((side, index, ((0.15 if side == "R" else -0.15), 0.4, z), angle))
    made = legs(rig, "body", "leg", anchors, 0.95, 0.72, (0.04, 0.032, 0.012), BAND)
    groups = {f"leg{i}.{side}": (i + (0 if side == "L" else 1)) % 2 for i in range(4) for side in "LR"}

    def idle(p):
        pose = {"body": (wave(p, 1.5), 0, 0, 0, wave(p, 0.012), 0), "abdomen": (wave(p, 4.0, 0.2), 0, 0),
                "head": (wave(p, 12.0, 0, 3), 0, 0)}
        return pose

    def walk(p):
        pose = gait(made, groups, p, 16.0, 22.0, 18.0)
        pose["body"] = (0, 0, wave(p, 2.0, 0, 2), 0, wave(p, 0.02, 0.25, 2), 0)
        pose["abdomen"] = (wave(p, 3.0, 0, 2), 0, 0)
        return pose

    front = [n for n in made if n.startswith(("leg0", "leg1"))]
    rear = {n: Turn((made[n][1], 45.0)) for n in front}
    rear.update({"body": (28, 0, 0, 0, 0.08, 0.05), "head": (-10, 0, 0)})
    bite = {n: Turn((made[n][1], -10.0)) for n in front}
    bite.update({"body": (-12, 0, 0, 0, -0.06, -0.18), "head": (35, 0, 0)})
    jolt = {"body": (12, 0, 8, 0, 0.05, 0.12), "abdomen": (-10, 0, 0), "head": (-20, 0, 0)}
    dead = curl(made, -20.0, 100.0)
    dead.update({"body": (0, 0, 0, 0, -0.28, 0), "abdomen": (8, 0, 0), "head": (20, 0, 0)})
    s.animate("idle", 2.0, cycle(2.0, idle))
    s.animate("walk", 0.6, cycle(0.6, walk), fps=25)
    s.animate("fight", 0.8, keyed([(0, {}), (0.35, rear), (0.5, bite), (0.8, {})]))
    s.animate("hit", 0.4, keyed([(0, {}), (0.1, jolt), (0.4, {})]))
    s.animate("die", 1.2, keyed([(0, {}), (0.3, jolt), (1.0, dead), (1.2, dead)]))
    return rig


def ant():
    rig = Rig("Modelle/Ameise")
    BODY, HEAD, LEG, EYE, JAW, FEELER = range(6)
    s = rig.skel
    s.bone("root", None, (0, 0, 0))
    s.bone("thorax", "root", (0, 0.42, -0.22))
    s.bone("head", "thorax", (0, 0.44, -0.42))
    s.bone("gaster", "thorax", (0, 0.44, -0.02))
    rig.blob((0, 0.42, -0.24), (0.1, 0.1, 0.19), "thorax", BODY)
    rig.blob((0, 0.42, -0.02), (0.06, 0.06, 0.06), "gaster", BODY, 4, 8)
    rig.blob((0, 0.5, 0.3), (0.2, 0.18, 0.3), "gaster", BODY)
    rig.blob((0, 0.46, -0.56), (0.15, 0.13, 0.15), "head", HEAD)
    for side, x in (("L", -1), ("R", 1)):
        rig.blob((x * 0.11, 0.5, -0.6), (0.045, 0.055, 0.06), "head", EYE, 4, 6)
        s.bone("jaw." + side, "head", (x * 0.07, 0.4, -0.66))
        rig.limb((x * 0.07, 0.4, -0.66), (x * 0.1, 0.38, -0.78), 0.03, 0.022, "jaw." + side, JAW, 5)
        rig.limb((x * 0.1, 0.38, -0.78), (x * 0.02, 0.37, -0.86), 0.022, 0.006, "jaw." + side, JAW, 5)
        s.bone("feeler." + side, "head", (x * 0.05, 0.57, -0.64))
        rig.limb((x * 0.05, 0.57, -0.64), (x * 0.14, 0.78, -0.72), 0.015, 0.012, "feeler." + side, FEELER, 5)
        rig.limb((x * 0.14, 0.78, -0.72), (x * 0.2, 0.7, -0.98), 0.012, 0.008, "feeler." + side, FEELER, 5)
    anchors = [(side, index, ((0.07 if side == "R" else -0.07), 0.38, z), angle)
               for side in "LR" for index, (z, angle) in enumerate(((-0.34, -45), (-0.24, 0), (-0.14, 45)))]
    made = legs(rig, "thorax", "leg", anchors, 0.8, 0.6, (0.035, 0.028, 0.014), LEG)
    tripod = {"leg0.L": 0, "leg1.R": 0, "leg2.L": 0, "leg0.R": 1, "leg1.L": 1, "leg2.R": 1}

    def feelers(p, amount):
        return {"feeler.L": (wave(p, amount), wave(p, amount * 0.6, 0.3), 0),
                "feeler.R": (wave(p, amount, 0.4), wave(p, amount * 0.6, 0.1), 0)}

    def idle(p):
        pose = feelers(p, 10.0)
        pose.update({"thorax": (0, 0, 0, 0, wave(p, 0.01), 0), "gaster": (wave(p, 3.0), 0, 0),
                     "jaw.L": (0, wave(p, 8.0, 0, 2), 0), "jaw.R": (0, -wave(p, 8.0, 0, 2), 0)})
        return pose

    def walk(p):
        pose = gait(made, tripod, p, 18.0, 20.0, 15.0)
        pose.update(feelers(p, 15.0))
        pose["thorax"] = (0, wave(p, 3.0), 0, 0, wave(p, 0.015, 0.25, 2), 0)
        pose["gaster"] = (0, -wave(p, 5.0), 0)
        return pose

    open_jaws = {"jaw.L": (0, 30, 0), "jaw.R": (0, -30, 0), "head": (-15, 0, 0), "thorax": (12, 0, 0, 0, 0.05, 0.05),
                 "gaster": (35, 0, 0)}
    snap = {"jaw.L": (0, -20, 0), "jaw.R": (0, 20, 0), "head": (20, 0, 0), "thorax": (-8, 0, 0, 0, -0.04, -0.15),
            "gaster": (50, 0, 0)}
    jolt = {"thorax": (10, 0, -10, 0, 0.04, 0.1), "head": (-20, 15, 0), "gaster": (-15, 0, 0)}
    dead = curl(made, -10.0, 90.0)
    dead.update({"root": (0, 0, 168, 0, 0.85, 0), "head": (25, 0, 0), "gaster": (10, 0, 0),
                 "feeler.L": (40, 0, 0), "feeler.R": (35, 0, 0)})
    s.animate("idle", 2.0, cycle(2.0, idle))
    s.animate("walk", 0.5, cycle(0.5, walk), fps=25)
    s.animate("fight", 0.7, keyed([(0, {}), (0.3, open_jaws), (0.45, snap), (0.7, {})]))
    s.animate("hit", 0.4, keyed([(0, {}), (0.1, jolt), (0.4, {})]))
    s.animate("die", 1.2, keyed([(0, {}), (0.25, jolt), (0.9, dead), (1.2, dead)]))
    return rig


def wasp():
    rig = Rig("Modelle/Wespe")
    STRIPES, BLACK, HEAD, EYE, LEG, STING = range(6)
    s = rig.skel
    hover = 1.3
    s.bone("root", None, (0, 0, 0))
    s.bone("body", "root", (0, hover, -0.2))
    s.bone("head", "body", (0, hover + 0.02, -0.36))
    s.bone("abdomen", "body", (0, hover - 0.02, -0.06))
    along_z = vec.quat((1, 0, 0), 90)
    rig.blob((0, hover, -0.21), (0.12, 0.16, 0.12), "body", BLACK, turn=along_z)
    rig.blob((0, hover + 0.02, -0.47), (0.12, 0.11, 0.1), "head", HEAD)
    for x in (-1, 1):
        rig.blob((x * 0.085, hover + 0.04, -0.49), (0.05, 0.075, 0.06), "head", EYE, 4, 6)
        rig.limb((x * 0.03, hover + 0.1, -0.55), (x * 0.12, hover + 0.25, -0.7), 0.012, 0.008, "head", BLACK, 4)
        rig.limb((x * 0.03, hover - 0.06, -0.55), (x * 0.01, hover - 0.1, -0.58), 0.02, 0.005, "head", STING, 4)
    rig.blob((0, hover - 0.02, -0.04), (0.045, 0.045, 0.045), "abdomen", BLACK, 4, 6)
    rig.blob((0, hover - 0.06, 0.24), (0.14, 0.3, 0.14), "abdomen", STRIPES, 8, 10, turn=along_z)
    tip = (0, hover - 0.09, 0.53)
    rig.limb(tip, (0, hover - 0.12, 0.68), 0.03, 0.0, "abdomen", STING, 5)
    for side, x in (("L", -1), ("R", 1)):
        for k, z in enumerate((-0.3, -0.22, -0.14)):
            name = f"leg{k}.{side}"
            hip = (x * 0.06, hover - 0.1, z)
            knee = (x * 0.22, hover - 0.22, z + (k - 1) * 0.08)
            s.bone(name, "body", hip)
            rig.limb(hip, knee, 0.022, 0.016, name, LEG, 5)
            rig.limb(knee, (x * 0.24, hover - 0.45, z + (k - 1) * 0.12 + 0.06), 0.016, 0.008, name, LEG, 5)
        for wing, (z, span, width, back) in (("wing", (-0.26, 0.62, 0.17, 0.14)),
                                             ("hindwing", (-0.16, 0.42, 0.12, 0.2))):
            root = (x * 0.06, hover + 0.1, z)
            name = f"{wing}.{side}"
            s.bone(name, "body", root)
            outer = (x * span, hover + 0.14, z + back)
            # Counter-clockwise from above on either side, so that the wing is lit from above.
            inner = vec.add(root, (0, 0, width * 0.5))
            tip = vec.add(outer, (0, 0, width))
            corners = [root, outer, tip, inner] if x < 0 else [root, inner, tip, outer]
            rig.part(shapes.quad(corners, shapes.Rect(0, 0, 1, 1)), name, material="Modelle/Fluegel")

    def flap(t, beat=8.0, amount=35.0):
        a = amount * math.sin(2 * math.pi * beat * t)
        return {"wing.L": (0, 0, -a), "wing.R": (0, 0, a),
                "hindwing.L": (0, 0, -a * 0.8), "hindwing.R": (0, 0, a * 0.8)}

    def flying(t, length, pitch, bob):
        p = t / length
        pose = flap(t)
        pose["body"] = (pitch + wave(p, 3.0), 0, wave(p, 2.0, 0.3), 0, wave(p, bob), 0)
        pose["abdomen"] = (wave(p, 6.0, 0.2, 2), 0, 0)
        for k in range(3):
            for side, sx in (("L", -1), ("R", 1)):
                pose[f"leg{k}.{side}"] = (wave(p, 6.0, 0.1 * k), 0, sx * wave(p, 4.0, 0.2 * k))
        return pose

    def strike(t):
        pose = flap(t, 10.0)
        f = keyed([(0, {}), (0.3, {"abdomen": (80, 0, 0), "body": (15, 0, 0, 0, 0.05, 0.15)}),
                   (0.45, {"abdomen": (95, 0, 0), "body": (-10, 0, 0, 0, -0.2, -0.35)}), (0.8, {})])(t)
        pose.update(f)
        return pose

    def hit(t):
        pose = flap(t)
        pose.update(keyed([(0, {}), (0.1, {"body": (-20, 0, 25, 0, 0.1, 0.2), "abdomen": (-25, 0, 0)}),
                           (0.4, {})])(t))
        return pose

    fallen = {"body": (0, 0, 160, 0, -0.95, 0), "abdomen": (15, 0, 0), "head": (15, 0, 0),
              "wing.L": (0, 0, -20), "wing.R": (0, 0, 20), "hindwing.L": (0, 0, -15), "hindwing.R": (0, 0, 15)}
    for k in range(3):
        fallen[f"leg{k}.L"] = (30, 0, -30)
        fallen[f"leg{k}.R"] = (30, 0, 30)
    s.animate("idle", 1.5, lambda t: flying(t, 1.5, 0.0, 0.06), fps=40)
    s.animate("walk", 1.0, lambda t: flying(t, 1.0, -12.0, 0.04), fps=40)
    s.animate("fight", 0.8, strike, fps=40)
    s.animate("hit", 0.4, hit, fps=40)
    s.animate("die", 1.0, keyed([(0, flap(0)), (0.15, {"body": (-20, 0, 40, 0, 0.05, 0)}), (0.8, fallen),
                                 (1.0, fallen)]), fps=25)
    return rig


def generate(out):
    for name, make in (("Spinne", spider), ("Ameise", ant), ("Wespe", wasp)):
        rig = make()
        save_skeleton(out, name, rig.skel)
        save_mesh(out, name, rig.mesh, name + ".skeleton")
