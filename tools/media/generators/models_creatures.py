"""Goblin and zombie (humanoids of their own build and gait), the forest bear (Baer) and the
walking blue fir (TanneBlau). All face -Z with their origin on the ground.

The game itself topples a fir that dies with loot: it turns the fir's node by the quaternion
(1, 1.5, 0, 0), made unit length: TOPPLE degrees about X, about the origin at the trunk's foot.
The fir's last dying pose leans it forwards by what that turn has beyond 90 degrees and moves it
ahead by FALL_SHIFT, so that once turned it lies flat on the ground instead of half in it.
"""
import math

from kvmedia import humanoid, shapes, vec
from kvmedia.humanoid import SHIRT, SKIN, WOOD, Body, Figure, Style
from kvmedia.modelout import save_mesh, save_skeleton
from kvmedia.rig import Rig
from kvmedia.skeleton import cycle, keyed, wave

TOPPLE = math.degrees(2.0 * math.atan(1.5))   # 112.6
FALL_SHIFT = 1.15                            # ahead, so that the turn lifts the crown's edge onto the ground


def goblin():
    fig = Figure("Modelle/Goblin", Body(1.2, head=1.45, shoulders=0.95, girth=0.9, arms=1.15, sleeves=SKIN,
                                        forearms=SKIN, shins=SKIN, boot_top=0.15))
    c, s = fig.cell, fig.skel
    cx, cy, cz = fig.head_centre
    rx, ry, rz = fig.head_radii
    for x in (-1, 1):   # long pointed ears
        a = (x * rx * 0.9, cy + 0.01, 0.01)
        fig.part(shapes.limb(a, (x * (rx + 0.16), cy + 0.09, 0.05), 0.035, 0.0, 6, c(SKIN)), "head",
                 shapes.limb_xform(a, (x * (rx + 0.16), cy + 0.09, 0.05)))
    nose = (0, cy - 0.01, cz - rz * 0.8)
    fig.part(shapes.limb(nose, (0, cy - 0.035, cz - rz - 0.07), 0.028, 0.0, 6, c(SKIN)), "head",
             shapes.limb_xform(nose, (0, cy - 0.035, cz - rz - 0.07)))
    # A knobbly club in the right fist, pointing forwards and down.
    grip = vec.add(s.at("hand.R"), (0, -0.05, 0))
    end = vec.add(grip, vec.mul(vec.normalize((0, -0.45, -0.9)), 0.5))
    fig.limb(vec.add(grip, (0, 0.06, 0.03)), end, 0.022, 0.045, "hand.R", WOOD)
    fig.part(shapes.sphere(0.065, 4, 8, c(WOOD)), "hand.R", vec.move(*end))
    crouch = {"spine": (-14, 0, 0), "chest": (-6, 0, 0), "head": (14, 0, 0), "thigh.L": (12, 0, 0),
              "thigh.R": (12, 0, 0), "shin.L": (-22, 0, 0), "shin.R": (-22, 0, 0), "foot.L": (10, 0, 0),
              "foot.R": (10, 0, 0), "pelvis": (0, 0, 0, 0, -0.03, 0), "upperarm.L": (10, 0, -8),
              "upperarm.R": (10, 0, 8)}
    humanoid.animate(fig, Style(crouch, walk=0.6, run=0.45, stride=32.0, arm_swing=25.0, lean=4.0,
                                fallen={"hand.R": (-63, 0, 0)}))
    return fig


def zombie():
    fig = Figure("Modelle/Zombie", Body(1.8, sleeves=SHIRT, forearms=SKIN, shins=SKIN, boot_top=0.25))
    c = fig.cell
    # A torn flap of shirt hanging at the back.
    fig.mesh.quad(fig.material, [(0.12, 0.92, 0.1), (-0.02, 0.88, 0.1), (-0.06, 1.12, 0.1), (0.14, 1.12, 0.1)],
                  c(humanoid.SHIRT), bone=fig.skel["spine"], both_sides=True)
    reach = {"upperarm.L": (78, 0, -6), "upperarm.R": (70, 0, 10), "forearm.L": (12, 0, 0), "forearm.R": (20, 0, 0),
             "head": (-12, 0, 16), "spine": (-8, 0, 4), "chest": (-4, 0, 0)}
    humanoid.animate(fig, Style(reach, walk=1.3, run=0.9, stride=20.0, arm_swing=0.0, lean=4.0, shamble=True))
    return fig


def bear():
    rig = Rig("Modelle/Baer")
    FUR, DARK, SNOUT, NOSE, EYE, CLAW, MOUTH = range(7)
    s = rig.skel
    s.bone("root", None, (0, 0, 0))
    s.bone("hips", "root", (0, 0.92, 0.45))
    s.bone("chest", "hips", (0, 0.95, -0.3))
    s.bone("neck", "chest", (0, 1.05, -0.72))
    s.bone("head", "neck", (0, 1.06, -0.95))
    s.bone("jaw", "head", (0, 0.95, -1.05))
    s.bone("tail", "hips", (0, 1.0, 0.85))
    rig.blob((0, 0.93, 0.3), (0.4, 0.42, 0.52), "hips", FUR)
    rig.blob((0, 0.98, -0.3), (0.43, 0.47, 0.56), "chest", FUR)
    rig.blob((0, 1.2, -0.4), (0.3, 0.26, 0.36), "chest", DARK)
    rig.blob((0, 1.03, -0.78), (0.26, 0.28, 0.3), "neck", FUR)
    rig.blob((0, 1.07, -1.02), (0.24, 0.22, 0.25), "head", FUR)
    rig.blob((0, 0.99, -1.24), (0.12, 0.1, 0.16), "head", SNOUT)
    rig.blob((0, 1.02, -1.39), (0.05, 0.04, 0.035), "head", NOSE, 4, 6)
    rig.blob((0, 0.92, -1.18), (0.09, 0.035, 0.12), "jaw", MOUTH, 4, 8)
    for x in (-1, 1):
        rig.blob((x * 0.15, 1.26, -0.98), (0.07, 0.07, 0.04), "head", DARK, 4, 6)
        rig.blob((x * 0.095, 1.12, -1.2), (0.03, 0.03, 0.03), "head", EYE, 4, 6)
    rig.blob((0, 1.02, 0.83), (0.08, 0.08, 0.08), "tail", DARK, 4, 6)
    for end, parent, z in (("front", "chest", -0.5), ("hind", "hips", 0.55)):
        for side, x in (("L", -0.25), ("R", 0.25)):
            upper = f"{end}leg.{side}"
            lower = upper + ".lower"
            top, knee, paw = (x, 0.95, z), (x, 0.44, z + 0.03), (x, 0.09, z)
            s.bone(upper, parent, top)
            s.bone(lower, upper, knee)
            rig.limb(top, knee, 0.16, 0.115, upper, FUR, 8)
            rig.limb(knee, paw, 0.115, 0.1, lower, DARK, 8)
            rig.part(shapes.box((x - 0.1, 0.0, z - 0.17), (x + 0.1, 0.11, z + 0.09), rig.cell(DARK)), lower)
            for k in (-1, 0, 1):
                a = (x + k * 0.06, 0.04, z - 0.16)
                rig.limb(a, (x + k * 0.065, 0.01, z - 0.25), 0.02, 0.0, lower, CLAW, 4)
    pairs = {"frontleg.L": 0.0, "hindleg.R": 0.0, "frontleg.R": 0.5, "hindleg.L": 0.5}

    def walk(p):
        pose = {}
        for leg, shift in pairs.items():
            q = p + shift
            pose[leg] = (wave(q, 20.0), 0, 0)
            pose[leg + ".lower"] = (-35.0 * max(0.0, wave(q, 1.0, 0.25)), 0, 0)
        pose["hips"] = (0, wave(p, 3.0), wave(p, 2.0), 0, wave(p, 0.03, 0.25, 2), 0)
        pose["chest"] = (0, -wave(p, 4.0), -wave(p, 3.0))
        pose["neck"] = (wave(p, 4.0, 0, 2), 0, 0)
        pose["head"] = (-wave(p, 3.0, 0.1, 2), wave(p, 4.0), 0)
        return pose

    def idle(p):
        return {"chest": (wave(p, 1.5), 0, 0, 0, wave(p, 0.01), 0), "neck": (wave(p, 6.0, 0, 2), 0, 0),
                "head": (wave(p, 5.0, 0.3, 3), wave(p, 15.0), 0), "jaw": (-abs(wave(p, 6.0, 0, 3)), 0, 0),
                "tail": (0, wave(p, 15.0, 0, 2), 0)}

    rear = {"hips": (40, 0, 0), "hindleg.L": (-40, 0, 0), "hindleg.R": (-40, 0, 0), "frontleg.L": (70, 0, -10),
            "frontleg.R": (75, 0, 10), "frontleg.L.lower": (25, 0, 0), "frontleg.R.lower": (25, 0, 0),
            "neck": (-15, 0, 0), "head": (-20, 0, 0), "jaw": (-30, 0, 0)}
    swipe = {"hips": (8, 0, 0), "hindleg.L": (-8, 0, 0), "hindleg.R": (-8, 0, 0), "frontleg.L": (25, 0, 0),
             "frontleg.R": (-5, 0, 0), "frontleg.R.lower": (-20, 0, 0), "neck": (10, 0, 0), "head": (15, 0, 0),
             "jaw": (-25, 0, 0), "chest": (0, 0, 0, 0, 0, -0.15)}
    flinch = {"head": (20, 18, 0), "neck": (10, 0, 0), "chest": (0, 0, 8), "hips": (0, 0, 0, 0, 0.03, 0.1),
              "jaw": (-20, 0, 0)}
    stagger = {"chest": (0, 0, 12), "frontleg.L.lower": (-30, 0, 0), "frontleg.R.lower": (-25, 0, 0),
               "hips": (0, 0, 0, 0, -0.12, 0), "head": (25, 0, 0)}
    fallen = {"root": (0, 0, 90, 0.95, 0.44, 0), "frontleg.L": (15, 0, 0), "frontleg.R": (-10, 0, 0),
              "hindleg.L": (-15, 0, 0), "hindleg.R": (10, 0, 0), "head": (0, 0, 15), "neck": (0, 0, 8),
              "jaw": (-15, 0, 0)}
    s.animate("idle", 3.0, cycle(3.0, idle))
    s.animate("walk", 1.0, cycle(1.0, walk), fps=20)
    s.animate("fight", 1.3, keyed([(0, {}), (0.5, rear), (0.75, swipe), (1.3, {})]))
    s.animate("hit", 0.5, keyed([(0, {}), (0.12, flinch), (0.5, {})]))
    s.animate("die", 1.5, keyed([(0, {}), (0.4, stagger), (1.2, fallen), (1.5, fallen)]))
    return rig


def blue_fir():
    rig = Rig("Modelle/Rinde")
    NEEDLES, FACE = "Modelle/TanneBlau", "Modelle/Farben"
    WHITE, BLACK = 0, 1
    s = rig.skel
    bark = shapes.Tile(0.8)
    needles = shapes.Tile(1.0)
    s.bone("root", None, (0, 0, 0))
    s.bone("trunk", "root", (0, 0.4, 0))
    s.bone("crown", "trunk", (0, 1.5, 0))
    s.bone("nose", "crown", (0, 1.72, -0.66))
    rig.part(shapes.cylinder(0.28, 0.2, 1.4, 10, bark, y0=0.3), "trunk")
    for y0, height, radius in ((1.4, 1.2, 1.05), (2.15, 1.05, 0.8), (2.85, 0.95, 0.52)):
        rig.part(shapes.cylinder(radius, 0.0, height, 10, needles, y0=y0), "crown", material=NEEDLES)
    # The face looks out of the lowest tier of needles, where a camera from above still sees it.
    rig.limb((0, 1.72, -0.64), (0.03, 1.64, -1.0), 0.05, 0.015, "nose", None, 6, uv=bark)
    for x in (-1, 1):
        rig.blob((x * 0.16, 1.92, -0.58), (0.1, 0.11, 0.07), "crown", WHITE, 4, 8, FACE)
        rig.blob((x * 0.15, 1.9, -0.645), (0.045, 0.05, 0.02), "crown", BLACK, 4, 6, FACE)
    rig.part(shapes.cbox((0, 1.55, -0.93), (0.26, 0.05, 0.06), rig.cell(BLACK)), "crown", material=FACE)
    for side, x in (("L", -1), ("R", 1)):
        arm = "arm." + side
        shoulder, hand = (x * 0.35, 1.55, 0), (x * 1.35, 1.3, -0.15)
        s.bone(arm, "trunk", shoulder)
        rig.limb(shoulder, hand, 0.08, 0.045, arm, None, 6, uv=bark)
        rig.part(shapes.cylinder(0.28, 0.0, 0.55, 8, needles, y0=-0.2), arm, vec.move(*hand), NEEDLES)
        leg = "leg." + side
        hip, foot = (x * 0.13, 0.45, 0), (x * 0.3, 0.08, 0)
        s.bone(leg, "root", hip)
        rig.limb(hip, foot, 0.13, 0.1, leg, None, 8, uv=bark)
        for toe in ((x * 0.45, 0.02, -0.02), (x * 0.34, 0.02, -0.2), (x * 0.16, 0.02, -0.16)):   # roots
            rig.limb(foot, toe, 0.07, 0.025, leg, None, 5, uv=bark)

    def idle(p):
        return {"crown": (0, 0, wave(p, 2.5)), "trunk": (wave(p, 1.0, 0.2), 0, 0),
                "arm.L": (wave(p, 4.0), 0, wave(p, 3.0, 0.3)), "arm.R": (wave(p, 4.0, 0.5), 0, -wave(p, 3.0, 0.6)),
                "nose": (0, wave(p, 4.0, 0, 2), 0)}

    def walk(p):
        return {"leg.L": (wave(p, 24.0), 0, 0), "leg.R": (-wave(p, 24.0), 0, 0),
                "trunk": (0, wave(p, 5.0), wave(p, 6.0), 0, wave(p, 0.05, 0.25, 2), 0),
                "crown": (0, 0, -wave(p, 4.0, 0.1)),
                "arm.L": (-wave(p, 18.0), 0, 0), "arm.R": (wave(p, 18.0), 0, 0)}

    raised = {"arm.L": (20, 0, -55), "arm.R": (20, 0, 55), "trunk": (8, 0, 0), "crown": (6, 0, 0)}
    slam = {"arm.L": (70, 0, -10), "arm.R": (70, 0, 10), "trunk": (-18, 0, 0), "crown": (-8, 0, 0)}
    shake = {"crown": (10, 0, 9), "trunk": (10, 0, -4), "arm.L": (0, 0, 20), "arm.R": (0, 0, -20)}
    droop = {"arm.L": (10, 0, 40), "arm.R": (15, 0, -40), "crown": (-6, 0, 10, 0, -0.15, 0), "trunk": (-8, 0, 4),
             "leg.L": (10, 0, -6), "leg.R": (-5, 0, 6), "nose": (25, 0, 0),
             "root": (90.0 - TOPPLE, 0, 0, 0, 0, -FALL_SHIFT)}
    s.animate("idle", 3.0, cycle(3.0, idle))
    s.animate("walk", 1.0, cycle(1.0, walk), fps=20)
    s.animate("fight", 1.0, keyed([(0, {}), (0.4, raised), (0.6, slam), (1.0, {})]))
    s.animate("hit", 0.5, keyed([(0, {}), (0.1, shake), (0.25, {"crown": (-6, 0, -7)}), (0.5, {})]))
    s.animate("die", 1.2, keyed([(0, {}), (0.2, shake), (1.0, droop), (1.2, droop)]))
    return rig


def generate(out):
    for name, make in (("Goblin", goblin), ("Zombie", zombie), ("Baer", bear), ("TanneBlau", blue_fir)):
        rig = make()
        save_skeleton(out, name, rig.skel)
        save_mesh(out, name, rig.mesh, name + ".skeleton")
