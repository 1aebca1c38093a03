"""A segmented humanoid: skeleton, rigid body parts on its bones, and its animations.

One texture atlas of 4 x 4 cells per look; the cell meanings are the names below (SKIN ...), so
every look (player, villagers, goblin, zombie) maps its colours onto the same parts. The figure
faces -Z with its right side at +X; its soles stand at y = 0 until move_origin. Animations:
idle, walk, run, fight, hit, die, walkstart and walkstop.
"""
from . import shapes, vec
from .rig import Rig
from .skeleton import cycle, keyed, wave

SKIN, HAIR, SHIRT, TROUSERS, BOOTS, LEATHER, DARK, EXTRA, METAL, WOOD, SLEEVE, LIPS = range(12)


class Body:
    """Proportions and dress of one humanoid. Lengths in world units (metres)."""

    def __init__(self, height=1.8, head=1.0, shoulders=1.0, girth=1.0, arms=1.0, sleeves=SHIRT,
                 forearms=SKIN, shins=TROUSERS, boot_top=0.2):
        self.height = height
        self.head = head            # head size relative to a human head at this height
        self.shoulders = shoulders  # shoulder width factor
        self.girth = girth          # torso thickness factor (a belly, a slim goblin)
        self.arms = arms            # arm length factor
        self.sleeves = sleeves
        self.forearms = forearms
        self.shins = shins
        self.boot_top = boot_top    # boot height as a share of the leg below the knee


class Figure(Rig):
    """The body on its skeleton; fig.y holds the joint heights, fig.head_centre and fig.head_radii
    the head, for the parts a look adds (hats, weapons, ears)."""

    def __init__(self, material, body):
        super().__init__(material)
        self.body = body
        self._make_skeleton()
        self._make_body()

    def _make_skeleton(self):
        b = self.body
        h = b.height
        s = self.skel
        sx = 0.105 * h * b.shoulders
        hx = 0.05 * h
        self.y = {
            "ankle": 0.045 * h, "knee": 0.28 * h, "hip": 0.5 * h, "pelvis": 0.52 * h,
            "waist": 0.6 * h, "chest": 0.7 * h, "shoulder": 0.815 * h, "neck": 0.84 * h,
            "head": 0.87 * h,
        }
        y = self.y
        arm = (y["shoulder"] - 0.47 * h) * b.arms
        self.y["elbow"] = y["shoulder"] - arm * 0.5
        self.y["wrist"] = y["shoulder"] - arm
        self.sx, self.hx = sx, hx
        s.bone("root", None, (0, 0, 0))
        s.bone("pelvis", "root", (0, y["pelvis"], 0))
        s.bone("spine", "pelvis", (0, y["waist"], 0))
        s.bone("chest", "spine", (0, y["chest"], 0))
        s.bone("neck", "chest", (0, y["neck"], 0))
        s.bone("head", "neck", (0, y["head"], 0))
        for side, sign in (("L", -1), ("R", 1)):
            s.bone("upperarm." + side, "chest", (sign * sx, y["shoulder"], 0))
            s.bone("forearm." + side, "upperarm." + side, (sign * sx, y["elbow"], 0))
            s.bone("hand." + side, "forearm." + side, (sign * sx, y["wrist"], 0))
            s.bone("thigh." + side, "pelvis", (sign * hx, y["hip"], 0))
            s.bone("shin." + side, "thigh." + side, (sign * hx, y["knee"], 0))
            s.bone("foot." + side, "shin." + side, (sign * hx, y["ankle"], 0))

    def _make_body(self):
        b, y, h = self.body, self.y, self.body.height
        g = b.girth
        c = self.cell
        depth = 0.11 * h * g
        # Hips and belly
        self.part(shapes.box((-0.1 * h, y["hip"] - 0.04 * h, -depth * 0.5),
                             (0.1 * h, y["waist"], depth * 0.5), c(TROUSERS)), "pelvis")
        self.part(shapes.box((-0.102 * h, y["waist"] - 0.035 * h, -depth * 0.52),
                             (0.102 * h, y["waist"] - 0.005 * h, depth * 0.52), c(LEATHER)), "pelvis")
        self.part(shapes.box((-0.095 * h, y["waist"], -depth * 0.55),
                             (0.095 * h, y["chest"], depth * 0.55), c(SHIRT)), "spine")
        # Chest: wider at the shoulders
        top = y["shoulder"] + 0.015 * h
        w0, w1 = 0.097 * h, 0.118 * h * b.shoulders
        self.part(shapes.extrude([(-w0, y["chest"]), (w0, y["chest"]), (w1, top - 0.03 * h),
                                  (w1 * 0.8, top), (-w1 * 0.8, top), (-w1, top - 0.03 * h)],
                                 -depth * 0.6, depth * 0.6, c(SHIRT)), "chest")
        # Neck and head
        self.part(shapes.cylinder(0.028 * h, 0.026 * h, y["head"] - y["neck"] + 0.03 * h, 6, c(SKIN),
                                  y0=y["neck"] - 0.02 * h), "neck")
        hs = b.head
        r = (0.056 * h * hs, 0.066 * h * hs, 0.062 * h * hs)
        centre = (0.0, y["head"] + r[1] * 0.85, 0.0)   # the hair's crown ends at the full height
        self.head_centre, self.head_radii = centre, r
        self.part(shapes.sphere(r, 6, 10, c(SKIN)), "head", vec.move(*centre))
        self.part(shapes.sphere((r[0] * 1.07, r[1] * 1.06, r[2] * 1.08), 4, 10, c(HAIR), 0, 95),
                  "head", vec.move(centre[0], centre[1] + 0.004 * h, centre[2] + 0.006 * h))
        front = centre[2] - r[2]
        # Nose, eyes, mouth on the front (-Z)
        self.part(shapes.cbox((0, centre[1] - 0.004 * h, front - 0.008 * h * hs),
                              (0.016 * h * hs, 0.028 * h * hs, 0.022 * h * hs), c(SKIN)), "head")
        for sx in (-1, 1):
            self.part(shapes.cbox((sx * 0.02 * h * hs, centre[1] + 0.012 * h * hs, front + 0.006 * h * hs),
                                  (0.014 * h * hs, 0.01 * h * hs, 0.01 * h * hs), c(DARK)), "head")
        self.part(shapes.cbox((0, centre[1] - 0.026 * h * hs, front + 0.008 * h * hs),
                              (0.026 * h * hs, 0.006 * h * hs, 0.01 * h * hs), c(LIPS)), "head")
        # Arms
        for side, sign in (("L", -1), ("R", 1)):
            x = sign * self.sx
            ys, ye, yw = y["shoulder"], y["elbow"], y["wrist"]
            self.part(shapes.sphere(0.036 * h, 4, 8, c(b.sleeves)), "upperarm." + side,
                      vec.move(x, ys - 0.01 * h, 0))
            self.limb((x, ys, 0), (x, ye, 0), 0.031 * h, 0.026 * h, "upperarm." + side, b.sleeves)
            self.limb((x, ye + 0.01 * h, 0), (x, yw, 0), 0.025 * h, 0.02 * h, "forearm." + side, b.forearms)
            self.part(shapes.box((x - 0.018 * h, yw - 0.075 * h, -0.025 * h),
                                 (x + 0.018 * h, yw, 0.022 * h), c(SKIN)), "hand." + side)
        # Legs
        for side, sign in (("L", -1), ("R", 1)):
            x = sign * self.hx
            self.limb((x, y["hip"] + 0.02 * h, 0), (x, y["knee"], 0), 0.047 * h, 0.034 * h, "thigh." + side,
                      TROUSERS)
            boot = y["ankle"] + (y["knee"] - y["ankle"]) * b.boot_top
            self.limb((x, y["knee"] + 0.01 * h, 0), (x, boot, 0), 0.034 * h, 0.027 * h, "shin." + side, b.shins)
            self.limb((x, boot + 0.01 * h, 0), (x, y["ankle"], 0), 0.031 * h, 0.03 * h, "shin." + side, BOOTS)
            self.part(shapes.box((x - 0.03 * h, 0.0, -0.115 * h), (x + 0.03 * h, y["ankle"] + 0.01 * h, 0.035 * h),
                                 c(BOOTS)), "foot." + side)

    def move_origin(self, height):
        """Puts the model's origin `height` above the soles (the skeleton follows)."""
        self.mesh.translate((0, -height, 0))
        self.skel.translate((0, -height, 0))
        self.origin = height


class Style:
    """How a humanoid moves: the base stance added to every pose, and the gait."""

    def __init__(self, stance=None, walk=0.8, run=0.6, stride=28.0, arm_swing=20.0, lean=0.0, shamble=False,
                 fallen=None):
        self.stance = stance or {}
        self.fallen = fallen or {}  # added to the last dying pose (a weapon laid flat)
        self.walk = walk
        self.run = run
        self.stride = stride
        self.arm_swing = arm_swing
        self.lean = lean
        self.shamble = shamble


def _add(pose, extra):
    out = dict(pose)
    for bone, value in extra.items():
        a = tuple(out.get(bone, ())) + (0.0,) * 6
        b = tuple(value) + (0.0,) * 6
        out[bone] = tuple(a[k] + b[k] for k in range(6))
    return out


def _gait(phase, stride, arms, bob, lean, knee, forearm, shamble=False):
    pose = {}
    for side, shift in (("L", 0.0), ("R", 0.5)):
        p = phase + shift
        thigh = wave(p, stride)
        swing = max(0.0, wave(p, 1.0, 0.25))   # the leg swings forward: bend the knee
        drag = 0.35 if shamble and side == "R" else 1.0
        pose["thigh." + side] = (thigh * drag + (5.0 if shamble else 0.0), 0, 0)
        pose["shin." + side] = (-4.0 - knee * swing * drag, 0, 0)
        pose["foot." + side] = (-0.4 * thigh * drag + 0.3 * knee * swing * drag, 0, 0)
        if arms:
            pose["upperarm." + side] = (-wave(p, arms), 0, 0)
            pose["forearm." + side] = (forearm + max(0.0, -wave(p, arms * 0.5)), 0, 0)
    # Hips and shoulders turn against each other with the stride.
    pose["pelvis"] = (0, -wave(phase, 5.0), 0, 0, -bob * (1 - abs(wave(phase, 1.0, 0.25))), 0)
    pose["chest"] = (-lean, wave(phase, 6.0), 0)
    pose["head"] = (lean * 0.5, wave(phase, 3.0), 0)
    return pose


def animate(fig, style):
    """Adds the humanoid animations to fig.skel."""
    s = fig.skel
    base = style.stance

    def with_base(fn):
        return lambda t: _add(base, fn(t))

    def idle(p):
        return {
            "chest": (wave(p, 1.5), 0, 0),
            "spine": (wave(p, 0.8, 0.1), 0, 0),
            "head": (wave(p, 2.0, 0.3), wave(p, 8.0, 0.0), 0),
            "upperarm.L": (wave(p, 2.0, 0.2), 0, -4.0 + wave(p, 1.5)),
            "upperarm.R": (wave(p, 2.0, 0.7), 0, 4.0 - wave(p, 1.5)),
            "forearm.L": (8.0, 0, 0),
            "forearm.R": (8.0, 0, 0),
            "pelvis": (0, 0, 0, 0, wave(p, 0.006, 0.0, 2), 0),
        }

    arm = 0.0 if style.shamble else style.arm_swing

    def walk(p):
        return _gait(p, style.stride, arm, 0.03 * fig.body.height / 1.8, style.lean, 40.0, 12.0, style.shamble)

    def run(p):
        return _gait(p, style.stride * 1.6, arm * 1.8, 0.06 * fig.body.height / 1.8, style.lean + 10.0, 75.0,
                     65.0, style.shamble)

    s.animate("idle", 3.0, with_base(cycle(3.0, idle)))
    s.animate("walk", style.walk, with_base(cycle(style.walk, walk)), fps=20)
    s.animate("run", style.run, with_base(cycle(style.run, run)), fps=25)
    rest = idle(0.0)

    def key_poses(*keys):
        return keyed([(t, _add(base, pose)) for t, pose in keys])

    s.animate("walkstart", 0.3, key_poses((0.0, rest), (0.3, walk(0.0))), fps=20)
    s.animate("walkstop", 0.3, key_poses((0.0, walk(0.0)), (0.3, rest)), fps=20)

    wind = {"upperarm.R": (150, 0, 25), "forearm.R": (45, 0, 0), "chest": (5, -25, 0), "spine": (0, -10, 0),
            "upperarm.L": (30, 0, -20), "head": (0, 15, 0)}
    strike = {"upperarm.R": (45, 0, -15), "forearm.R": (10, 0, 0), "chest": (-12, 25, 0), "spine": (-5, 10, 0),
              "upperarm.L": (-20, 0, -25), "thigh.L": (25, 0, 0), "shin.L": (-25, 0, 0), "thigh.R": (-10, 0, 0),
              "head": (5, -15, 0), "pelvis": (0, 0, 0, 0, -0.04, 0)}
    s.animate("fight", 0.9, key_poses((0.0, rest), (0.3, wind), (0.5, strike), (0.9, rest)))

    flinch = {"chest": (18, 0, 6), "spine": (6, 0, 0), "head": (22, 0, -8), "upperarm.L": (25, 0, -30),
              "upperarm.R": (25, 0, 30), "forearm.L": (40, 0, 0), "forearm.R": (40, 0, 0),
              "pelvis": (0, 0, 0, 0, 0, 0.06), "thigh.R": (-12, 0, 0), "shin.R": (-10, 0, 0)}
    s.animate("hit", 0.5, key_poses((0.0, rest), (0.12, flinch), (0.5, rest)))

    lie = 0.055 * fig.body.height * fig.body.girth * 1.2
    slump = {"thigh.L": (35, 0, 0), "thigh.R": (30, 0, 0), "shin.L": (-70, 0, 0), "shin.R": (-60, 0, 0),
             "chest": (-20, 0, 0), "head": (-25, 0, 0), "upperarm.L": (15, 0, -20), "upperarm.R": (10, 0, 25),
             "pelvis": (0, 0, 0, 0, -0.18 * fig.body.height / 1.8, 0)}
    # The root bone stands at the soles wherever the origin is, so the body falls about its heels.
    fallen = {"root": (90, 0, 0, 0, lie, 0), "thigh.L": (8, 0, 0), "thigh.R": (-4, 0, 0),
              "shin.L": (-15, 0, 0), "shin.R": (-5, 0, 0), "head": (10, 25, 0), "upperarm.L": (0, 0, -70),
              "upperarm.R": (0, 0, 85), "forearm.L": (0, 0, -15), "forearm.R": (0, 0, 10)}
    fallen = _add(fallen, style.fallen)
    # The stance (a goblin's hunch, a zombie's arms) fades out while it falls.
    s.animate("die", 1.4, keyed([(0.0, _add(base, rest)), (0.4, _add(base, slump)), (1.1, fallen), (1.4, fallen)]))
