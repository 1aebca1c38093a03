"""Static scenery as triangle lists, each with its collision hull <Name>_col.mesh where a scene
gives it a body (material Modelle/Kollision, which draws nothing).

Origins sit on the ground at the middle of the footprint; fronts (doors, the chest's lock, the
stall's counter) face -Z. Hulls that should stop the player reach at least HULL_HEIGHT: the
mover looks for obstacles 1.4 above the ground and would lift the player onto anything lower.
"""
import math

from kvmedia import shapes, vec
from kvmedia.modelout import save_mesh
from kvmedia.shapes import Rect, Tile

COL = "Modelle/Kollision"
HULL_HEIGHT = 1.6
SUNK = 0.15   # how far rocks reach into the ground
ALONG_X = vec.quat((0, 1, 0), -90)   # extrusions along Z turned to run along X

BRETTER, BALKEN, PUTZ, STEIN = "Modelle/Bretter", "Modelle/Balken", "Modelle/Putz", "Modelle/Stein"
STROH, SCHINDELN, FENSTER, TUER = "Modelle/Stroh", "Modelle/Schindeln", "Modelle/Fenster", "Modelle/Tuer"
METALL, FARBEN, RINDE, NADELN = "Modelle/Metall", "Modelle/Farben", "Modelle/Rinde", "Modelle/Nadeln"
LAUB, FELS, WASSER, MARKISE = "Modelle/Laub", "Modelle/Fels", "Modelle/Wasser", "Modelle/Markise"

# Cells of the small colour atlas (Modell_Farben.png)
WHITE, BLACK, RED, GREEN, YELLOW, BLUE, ROPE, IRON, BRASS, ORANGE, BROWN, PURPLE = range(12)


class Scene:
    """The visible mesh and its collision hull, built side by side."""

    def __init__(self):
        self.look = shapes.MeshBuilder()
        self.hull = shapes.MeshBuilder()

    def add(self, material, geo, xform=None, col=True):
        self.look.add(material, geo, xform)
        if col:
            self.hull.add(COL, geo, xform)

    def solid(self, geo, xform=None):
        self.hull.add(COL, geo, xform)

    def box(self, material, lo, hi, uv=None, col=True, faces="xXyYzZ"):
        self.add(material, shapes.box(lo, hi, uv or Tile(), faces), None, col)

    def along_x(self, material, outline_zy, x0, x1, uv=None, col=True):
        """An outline in the (z, y) plane extruded along X from x0 to x1."""
        self.add(material, shapes.extrude(outline_zy, -x1, -x0, uv or Tile()), vec.Xform(rotation=ALONG_X), col)

    def along_z(self, material, outline_xy, z0, z1, uv=None, col=True):
        self.add(material, shapes.extrude(outline_xy, z0, z1, uv or Tile()), None, col)

    def save(self, out, name):
        save_mesh(out, name, self.look)
        if self.hull.submeshes:
            save_mesh(out, name + "_col", self.hull)


def roof(sc, material, axis, lo, hi, half, eave, ridge, overhang=0.45, thick=0.18, uv=None):
    """A gable roof whose ridge runs along `axis` ('x' or 'z') from lo to hi over walls `half`
    away from the ridge, eaves at height `eave`, ridge at `ridge`."""
    uv = uv or Tile(1.5, across=True)
    slope = (ridge - eave) / half
    for side in (-1, 1):
        e = (side * (half + overhang), eave - overhang * slope)
        r = (0.0, ridge)
        n = vec.normalize((side * (ridge - e[1]), half + overhang, 0.0))
        outline = [e, r, (r[0] - thick * n[0], r[1] - thick * n[1]), (e[0] - thick * n[0], e[1] - thick * n[1])]
        if axis == "x":
            sc.along_x(material, outline, lo, hi, uv)
        else:
            sc.along_z(material, [(-p[0], p[1]) for p in outline], lo, hi, uv)


def barge_boards(sc, material, axis, end, half, eave, ridge, overhang, thick, past=0.0):
    """Boards over the cut edges of a roof() at both of its ends (at -end and end along `axis`),
    where the rows of its shingles would show as steps. With `past`, each board reaches that far
    beyond the ridge, and the two of an end cross there."""
    slope = (ridge - eave) / half
    band = thick * math.sqrt(1 + slope * slope)
    low = half + overhang
    for at, out in ((end, 1), (-end, -1)):
        for k, side in enumerate((-1, 1)):
            outline = [(side * low, ridge - low * slope - band - 0.03), (side * low, ridge - low * slope + 0.05),
                       (-side * past, ridge + past * slope + 0.05), (-side * past, ridge + past * slope - band - 0.03)]
            # Crossing boards lie one before the other.
            start = at + out * (0.005 + (0.055 * k if past else 0.0))
            lo, hi = sorted((start, start + out * 0.05))
            if axis == "x":
                sc.along_x(material, outline, lo, hi, Tile(1.0), col=False)
            else:
                sc.along_z(material, [(-p[0], p[1]) for p in outline], lo, hi, Tile(1.0), col=False)


def under_roof(half, eave, ridge, thick):
    """Height, at a distance from the ridge, halfway into the thickness of a roof() over walls
    `half` away: what ends there neither shows above the roof nor meets its underside along a
    line that the depth buffer draws saw-toothed."""
    slope = (ridge - eave) / half
    sink = thick * math.sqrt(1 + slope * slope) / 2
    return lambda d: ridge - abs(d) * slope - sink


def gable(half, eave, ridge, roof_thick):
    """The five-cornered outline of an end wall under a roof of that thickness, its top edges
    halfway into the roof."""
    top = under_roof(half, eave, ridge, roof_thick)
    return [(-half, 0.0), (half, 0.0), (half, top(half)), (0.0, top(0)), (-half, top(half))]


def window(sc, centre, facing, width=0.9, height=0.9, shutters=True):
    """A window on a wall surface: panes with their frame, and two open shutters. facing: the
    outward direction's angle about Y in degrees (0: -Z, 90: -X, 180: +Z, 270: +X)."""
    turn = vec.Xform(centre, vec.quat((0, 1, 0), facing))
    sc.add(FENSTER, shapes.box((-width / 2, -height / 2, -0.04), (width / 2, height / 2, 0.02), Rect(0, 0, 1, 1),
                               "xXyYz"), turn, col=False)
    if shutters:
        for x in (-1, 1):
            lo = (x * width / 2 + (0.0 if x > 0 else -width / 2), -height / 2, -0.06)
            hi = (lo[0] + width / 2, height / 2, -0.02)
            sc.add(BRETTER, shapes.box(lo, hi, Tile(1.0)), turn, col=False)


def door(sc, hinge_x, z, width=1.2, height=2.15, opened=70.0, floor=0.0):
    """A plank door leaf hinged at (hinge_x, z), swung inwards (+Z) by `opened` degrees."""
    leaf = shapes.box((0.0, floor + 0.02, -0.03), (width - 0.04, floor + height, 0.03), Tile(1.0))
    sc.add(TUER, leaf, vec.Xform((hinge_x, 0, z), vec.quat((0, 1, 0), -opened)))


def frame(sc, x0, x1, y1, z0, z1, post=0.14, floor=0.0):
    """Beams around a door opening from x0 to x1 and up to y1, in the wall from z0 to z1."""
    sc.box(BALKEN, (x0 - post, floor, z0 - 0.03), (x0, y1 + post, z1 + 0.03), Tile(1.0), col=False)
    sc.box(BALKEN, (x1, floor, z0 - 0.03), (x1 + post, y1 + post, z1 + 0.03), Tile(1.0), col=False)
    sc.box(BALKEN, (x0, y1, z0 - 0.03), (x1, y1 + post, z1 + 0.03), Tile(1.0, across=True), col=False)


def cottage():
    """Haus1: a plastered, timber-framed cottage with a thatched roof and a chimney."""
    sc = Scene()
    hx, hz, t, eave, ridge = 3.0, 2.5, 0.3, 2.8, 4.7
    wall = Tile(2.0)
    # Front wall with the door opening (x -0.6..0.6, up to 2.2)
    sc.box(PUTZ, (-hx, 0, -hz), (-0.6, eave, -hz + t), wall)
    sc.box(PUTZ, (0.6, 0, -hz), (hx, eave, -hz + t), wall)
    sc.box(PUTZ, (-0.6, 2.2, -hz), (0.6, eave, -hz + t), wall)
    sc.box(PUTZ, (-hx, 0, hz - t), (hx, eave, hz), wall)
    for x0, x1 in ((-hx, -hx + t), (hx - t, hx)):
        sc.along_x(PUTZ, gable(hz, eave, ridge, 0.22), x0, x1, wall)
    sc.box(BRETTER, (-hx + t, 0, -hz + t), (hx - t, 0.12, hz - t), Tile(1.5, across=True))
    roof(sc, STROH, "x", -hx - 0.35, hx + 0.35, hz, eave, ridge, 0.45, 0.22)
    # Stone plinth, timber corners and wall plates
    for lo, hi in (((-hx - 0.04, 0, -hz - 0.04), (-0.6, 0.45, -hz + 0.1)),
                   ((0.6, 0, -hz - 0.04), (hx + 0.04, 0.45, -hz + 0.1)),
                   ((-hx - 0.04, 0, hz - 0.1), (hx + 0.04, 0.45, hz + 0.04)),
                   ((-hx - 0.04, 0, -hz), (-hx + 0.1, 0.45, hz)), ((hx - 0.1, 0, -hz), (hx + 0.04, 0.45, hz))):
        sc.box(STEIN, lo, hi, Tile(1.2), col=False)
    for x in (-hx, hx):
        for z in (-hz, hz):
            sc.box(BALKEN, (x - 0.17, 0.45, z - 0.17), (x + 0.17, eave, z + 0.17), Tile(1.0), col=False)
    for z0, z1 in ((-hz - 0.05, -hz + 0.12), (hz - 0.12, hz + 0.05)):
        sc.box(BALKEN, (-hx, eave - 0.25, z0), (hx, eave - 0.02, z1), Tile(1.0, across=True), col=False)
    frame(sc, -0.6, 0.6, 2.2, -hz, -hz + t)
    door(sc, -0.58, -hz + 0.15)
    for x in (-1.9, 1.9):
        window(sc, (x, 1.45, -hz), 0)
        window(sc, (x, 1.45, hz), 180)
    for x in (-hx, hx):
        window(sc, (x, 1.45, 0.0), 90 if x < 0 else 270)
    # Chimney through the back slope
    sc.box(STEIN, (1.5, 2.6, 0.6), (2.1, 5.3, 1.2), Tile(1.2))
    sc.box(STEIN, (1.45, 5.3, 0.55), (2.15, 5.42, 1.25), Tile(1.2), col=False)
    return sc


def longhouse():
    """Haus2: a long log house under a shingle roof, with two doors on its long front."""
    sc = Scene()
    hx, hz, t, eave, ridge = 5.5, 3.0, 0.3, 2.4, 5.2
    roof_thick, overhang, roof_end = 0.16, 0.6, hx + 0.45
    slope = (ridge - eave) / hz
    in_roof = under_roof(hz, eave, ridge, roof_thick)
    # The logs end inside the roof's thickness, not at its top surface.
    top = eave - 0.05
    logs = Tile(1.6, across=True)
    doors = (-2.75, 2.75)
    edges = [-hx]
    for d in doors:
        edges += [d - 0.65, d + 0.65]
    edges.append(hx)
    for x0, x1 in zip(edges[0::2], edges[1::2]):
        sc.box(BALKEN, (x0, 0, -hz), (x1, top, -hz + t), logs)
    for d in doors:
        sc.box(BALKEN, (d - 0.65, 2.2, -hz), (d + 0.65, top, -hz + t), logs)
        frame(sc, d - 0.65, d + 0.65, 2.2, -hz, -hz + t)
        door(sc, d - 0.63, -hz + 0.15, 1.3, opened=65.0 if d < 0 else 85.0)
    sc.box(BALKEN, (-hx, 0, hz - t), (hx, top, hz), logs)
    for x0, x1 in ((-hx, -hx + t), (hx - t, hx)):
        sc.along_x(BALKEN, [(-hz, 0.0), (hz, 0.0), (hz, top), (-hz, top)], x0, x1, logs)
        sc.along_x(BRETTER, gable(hz, eave, ridge, roof_thick)[2:] + [(-hz, eave - 0.15), (hz, eave - 0.15)],
                   x0, x1, Tile(1.4))
    sc.box(BRETTER, (-hx + t, 0, -hz + t), (hx - t, 0.12, hz - t), Tile(1.5, across=True))
    roof(sc, SCHINDELN, "x", -roof_end, roof_end, hz, eave, ridge, overhang, roof_thick, Tile(1.2))
    # Log ends crossing at the corners, their tops cut along the roof inside its thickness
    for x in (-hx, hx):
        for z in (-hz, hz):
            z0, z1 = z - 0.25, z + 0.25
            sc.along_x(BALKEN, [(z0, 0.0), (z1, 0.0), (z1, in_roof(z1)), (z0, in_roof(z0))], x - 0.25, x + 0.25,
                       Tile(1.0), col=False)
    # Boards over the roof's ends that reach past the ridge and cross there
    barge_boards(sc, BALKEN, "x", roof_end, hz, eave, ridge, overhang, roof_thick, past=0.55)
    for x in (-4.6, -1.0, 1.0, 4.6):
        window(sc, (x, 1.35, -hz), 0, 0.8, 0.8)
    for x in (-4.0, 0.0, 4.0):
        window(sc, (x, 1.35, hz), 180, 0.8, 0.8)
    return sc


def porch_house():
    """Haus3: a stone house with its gable to the front and a covered wooden porch."""
    sc = Scene()
    hx, hz, t, eave, ridge, floor = 3.5, 3.0, 0.35, 3.0, 5.4, 0.3
    stone = Tile(1.5)
    front = -hz
    sc.box(STEIN, (-hx, 0, front), (-0.6, eave, front + t), stone)
    sc.box(STEIN, (0.6, 0, front), (hx, eave, front + t), stone)
    sc.box(STEIN, (-0.6, floor + 2.2, front), (0.6, eave, front + t), stone)
    sc.along_z(STEIN, [(-hx, eave - 0.05), (hx, eave - 0.05), (0.0, ridge - 0.25)], front, front + t, stone)
    sc.along_z(STEIN, gable(hx, eave, ridge, 0.16), hz - t, hz, stone)
    for x0, x1 in ((-hx, -hx + t), (hx - t, hx)):
        sc.box(STEIN, (x0, 0, -hz), (x1, eave, hz), stone)
    sc.box(BRETTER, (-hx + t, 0, -hz + t), (hx - t, floor, hz - t), Tile(1.5, across=True))
    roof(sc, SCHINDELN, "z", -hz - 0.4, hz + 0.4, hx, eave, ridge, 0.5, 0.16, Tile(1.2))
    barge_boards(sc, BALKEN, "z", hz + 0.4, hx, eave, ridge, 0.5, 0.16)
    frame(sc, -0.6, 0.6, floor + 2.2, front, front + t, floor=floor)
    door(sc, -0.58, front + 0.17, floor=floor)
    for x in (-2.1, 2.1):
        window(sc, (x, 1.7, front), 0)
    for z in (-1.2, 1.5):
        window(sc, (-hx, 1.7, z), 90)
        window(sc, (hx, 1.7, z), 270)
    # The porch: deck, step, posts, a beam and a lean-to roof against the front wall
    deck = -5.4
    sc.box(BRETTER, (-hx - 0.1, 0, deck), (hx + 0.1, floor, front), Tile(1.5, across=True))
    sc.box(BRETTER, (-0.8, 0, deck - 0.4), (0.8, 0.15, deck), Tile(1.5, across=True))
    for x in (-hx + 0.1, hx - 0.1):
        sc.box(BALKEN, (x - 0.1, floor, deck + 0.1), (x + 0.1, 2.72, deck + 0.3), Tile(1.0))
    sc.box(BALKEN, (-hx - 0.1, 2.58, deck + 0.08), (hx + 0.1, 2.74, deck + 0.32), Tile(1.0, across=True), col=False)
    sc.along_x(SCHINDELN, [(front, 3.08), (deck - 0.3, 2.66), (deck - 0.3, 2.54), (front, 2.96)], -hx - 0.3,
               hx + 0.3, Tile(1.2))
    # A bench by the door
    sc.box(BRETTER, (1.2, floor + 0.42, front - 0.55), (2.8, floor + 0.48, front - 0.15), Tile(1.0, across=True),
           col=False)
    for x in (1.3, 2.6):
        sc.box(BALKEN, (x, floor, front - 0.5), (x + 0.1, floor + 0.42, front - 0.2), Tile(1.0), col=False)
    return sc


PLATFORM = 14.0    # the tower's platform floor; the world's elevators arrive 1 above it
LIFT_AHEAD = 5.0   # the lift cage stands this far from the tower's middle, towards +Z
PULLEY = PLATFORM + 1.45   # the hoist's pulley over the cage, above the ground of both
PARAPET = 1.1      # the platform's parapet, low enough to look over from behind the player


def tower():
    """Turm: a timber watch tower 18.6 high; its platform floor is at PLATFORM inside a parapet
    PARAPET high (its hull walls the platform in up to the roof), a hoist arm reaches out over the lift cage (Aufzug) standing LIFT_AHEAD towards +Z,
    and a ladder runs up the -X side."""
    sc = Scene()
    post, top, floor = 1.8, PLATFORM + 2.8, PLATFORM
    wood = Tile(1.0)
    for x in (-post, post):
        for z in (-post, post):
            sc.box(BALKEN, (x - 0.18, 0, z - 0.18), (x + 0.18, top, z + 0.18), wood)
    # Cross braces in two storeys on every side, from above head height
    for y0, y1 in ((2.6, 8.2), (8.2, floor - 0.4)):
        for side in range(4):
            q = vec.quat((0, 1, 0), 90 * side)
            turn = vec.Xform(rotation=q)
            for a, b in (((-post, y0, -post), (post, y1, -post)), ((post, y0, -post), (-post, y1, -post))):
                a, b = vec.qrotate(q, a), vec.qrotate(q, b)
                sc.add(BALKEN, shapes.limb(a, b, 0.09, 0.09, 4, wood), shapes.limb_xform(a, b), col=False)
            sc.add(BALKEN, shapes.box((-post, y0 - 0.12, -post - 0.1), (post, y0 + 0.12, -post + 0.1),
                                      Tile(1.0, across=True)), turn, col=False)
    half = 2.2
    sc.box(BRETTER, (-half, floor - 0.3, -half), (half, floor, half), Tile(1.5, across=True))
    for side in range(4):
        turn = vec.Xform(rotation=vec.quat((0, 1, 0), 90 * side))
        sc.add(BRETTER, shapes.box((-half, floor, -half), (half, floor + PARAPET, -half + 0.1), Tile(1.2)), turn)
        sc.add(BALKEN, shapes.box((-half - 0.04, floor + PARAPET, -half - 0.04),
                                  (half + 0.04, floor + PARAPET + 0.12, -half + 0.14), Tile(1.0, across=True)),
               turn, col=False)
        # Hull only, up to under the roof: the camera that follows the player up here stays
        # inside the parapet, where it sees the player and the land over it, and not the boards
        # from outside.
        sc.solid(shapes.box((-half, floor + PARAPET, -half), (half, top - 0.1, -half + 0.1), Tile()), turn)
    sc.add(SCHINDELN, shapes.cylinder(3.0 * math.sqrt(2), 0.0, 1.8, 4, Tile(1.2)),
           vec.Xform((0, top, 0), vec.quat((0, 1, 0), 45)))
    # The hoist: an arm over the parapet out to the pulley above the cage, held by a strut
    arm_y = PULLEY + 0.3
    # (from the parapet out: inside, it would run through the head of whoever stands there)
    sc.box(BALKEN, (-0.12, arm_y - 0.12, half - 0.1), (0.12, arm_y + 0.12, LIFT_AHEAD + 0.3), Tile(1.0, across=True),
           col=False)
    a, b = (0, floor - 2.2, post), (0, arm_y - 0.1, LIFT_AHEAD - 0.6)
    sc.add(BALKEN, shapes.limb(a, b, 0.08, 0.08, 4, wood), shapes.limb_xform(a, b), col=False)
    sc.add(METALL, shapes.cylinder(0.2, 0.2, 0.08, 10, Tile(0.5)),
           vec.Xform((-0.04, PULLEY, LIFT_AHEAD), vec.quat((0, 0, 1), -90)), col=False)
    # The ladder
    lx = -post - 0.3
    for z in (-0.3, 0.3):
        sc.box(BALKEN, (lx - 0.04, 0, z - 0.04), (lx + 0.04, floor + 1.0, z + 0.04), wood, col=False)
    for k in range(1, int(floor / 0.33) + 1):
        a, b = (lx, k * 0.33, -0.3), (lx, k * 0.33, 0.3)
        sc.add(BALKEN, shapes.limb(a, b, 0.025, 0.025, 4, wood), shapes.limb_xform(a, b), col=False)
    return sc


def lift():
    """Aufzug: a lift cage, 2 x 2 with its floor 0.15 high, open to the front, walls 1.5 high on
    three sides; its rope runs up to the tower's pulley at PULLEY."""
    sc = Scene()
    h = 1.0
    sc.box(BRETTER, (-h, 0, -h), (h, 0.15, h), Tile(1.0, across=True))
    for x in (-h, h):
        for z in (-h, h):
            sc.box(BALKEN, (x - 0.07, 0.15, z - 0.07), (x + 0.07, 2.4, z + 0.07), Tile(1.0))
    for side in (1, 2, 3):
        turn = vec.Xform(rotation=vec.quat((0, 1, 0), 90 * side))
        sc.add(BRETTER, shapes.box((-h + 0.07, 0.15, -h - 0.03), (h - 0.07, 1.65, -h + 0.03), Tile(1.0)), turn)
    for side in range(4):
        turn = vec.Xform(rotation=vec.quat((0, 1, 0), 90 * side))
        sc.add(BALKEN, shapes.box((-h, 2.3, -h - 0.06), (h, 2.42, -h + 0.06), Tile(1.0, across=True)), turn, col=False)
    for a, b in (((-h, 2.42, 0), (0, 2.7, 0)), ((h, 2.42, 0), (0, 2.7, 0))):
        sc.add(BALKEN, shapes.limb(a, b, 0.04, 0.04, 4, Tile(1.0)), shapes.limb_xform(a, b), col=False)
    sc.add(FARBEN, shapes.cylinder(0.03, 0.03, PULLEY - 2.9, 6, shapes.atlas(ROPE), y0=2.7), col=False)
    sc.add(METALL, shapes.sphere(0.07, 4, 6, Tile(0.5)), vec.move(0, 2.72, 0), col=False)
    return sc


def well():
    """Brunnen: a round stone well under a small roof, with windlass, rope and bucket."""
    sc = Scene()
    sc.add(STEIN, shapes.tube(1.0, 0.72, 0.8, 16, Tile(1.2)), col=False)
    sc.add(WASSER, shapes.cylinder(0.72, 0.72, 0.02, 16, Tile(1.0), caps=True, y0=0.3), col=False)
    for x in (-0.88, 0.88):
        sc.box(BALKEN, (x - 0.08, 0.6, -0.08), (x + 0.08, 2.35, 0.08), Tile(1.0), col=False)
    axle = vec.Xform((-0.95, 1.95, 0), vec.quat((0, 0, 1), -90))
    sc.add(BALKEN, shapes.cylinder(0.07, 0.07, 1.9, 8, Tile(1.0)), axle, col=False)
    for a, b in (((0.95, 1.95, 0), (1.12, 1.95, 0)), ((1.12, 1.95, 0), (1.12, 1.7, 0))):
        sc.add(METALL, shapes.limb(a, b, 0.025, 0.025, 5, Tile(0.5)), shapes.limb_xform(a, b), col=False)
    sc.add(FARBEN, shapes.cylinder(0.015, 0.015, 0.65, 5, shapes.atlas(ROPE), y0=1.3), col=False)
    sc.add(BRETTER, shapes.cylinder(0.14, 0.17, 0.22, 10, Tile(0.6), y0=1.08), col=False)
    sc.add(METALL, shapes.cylinder(0.175, 0.175, 0.03, 10, Tile(0.5), caps=False, y0=1.25), col=False)
    roof(sc, SCHINDELN, "x", -1.15, 1.15, 0.5, 2.35, 2.85, 0.35, 0.1, Tile(1.0))
    # The hull: the ring wall with everything under the roof
    sc.solid(shapes.cylinder(1.0, 1.0, 2.4, 10, Tile(1.0)))
    return sc


def barrel():
    """Fass: a bellied barrel of staves and iron hoops, 0.9 high."""
    sc = Scene()
    staves = Tile(0.6)
    for y0, h, r0, r1 in ((0.0, 0.3, 0.27, 0.32), (0.3, 0.3, 0.32, 0.32), (0.6, 0.3, 0.32, 0.27)):
        sc.add(BRETTER, shapes.cylinder(r0, r1, h, 14, staves, caps=False, y0=y0), col=False)
    for y, r in ((0.0, 0.27), (0.9, 0.27)):
        sc.add(BRETTER, shapes.cylinder(r, r, 0.001, 14, Tile(0.6), y0=y - 0.0005), col=False)
    for y, r in ((0.08, 0.29), (0.36, 0.325), (0.5, 0.325), (0.78, 0.29)):
        sc.add(METALL, shapes.cylinder(r + 0.008, r + 0.008, 0.05, 14, Tile(0.5), caps=False, y0=y), col=False)
    sc.solid(shapes.cylinder(0.32, 0.32, HULL_HEIGHT, 10, Tile(1.0)))
    return sc


def rock(blobs, seed, roughness=0.18):
    """Fels: lumps of faceted stone sunk a little into the ground, their hull the same shape."""
    sc = Scene()
    for k, (centre, radii) in enumerate(blobs):
        geo = shapes.displace(shapes.sphere(radii, 5, 9), roughness, seed + k)
        floor = -centre[1] - SUNK   # a flat underside a little below the ground
        geo.verts = [((p[0], max(p[1], floor), p[2]), n, t) for p, n, t in geo.verts]
        sc.add(FELS, shapes.facet(geo, Tile(1.5)), vec.move(*centre))
    return sc


def fir():
    """Tanne: a fir 6.3 high; its hull is the trunk."""
    sc = Scene()
    sc.add(RINDE, shapes.cylinder(0.22, 0.12, 2.2, 8, Tile(0.8), y0=-0.1), col=False)
    for y0, r, h in ((0.9, 2.0, 2.2), (2.2, 1.6, 2.0), (3.4, 1.15, 1.8), (4.5, 0.75, 1.8)):
        sc.add(NADELN, shapes.cylinder(r, 0.0, h, 10, Tile(1.0), y0=y0), col=False)
    sc.solid(shapes.cylinder(0.3, 0.3, 3.0, 8, Tile(1.0)))
    return sc


def broadleaf():
    """Laubbaum: a broad-leaved tree about 7 high, crown of leafy lumps; its hull is the trunk."""
    sc = Scene()
    bark = Tile(0.8)
    sc.add(RINDE, shapes.cylinder(0.32, 0.2, 3.4, 9, bark, y0=-0.1), col=False)
    for a, b in (((0, 2.6, 0), (1.3, 4.0, 0.4)), ((0, 2.8, 0), (-1.2, 4.3, -0.5)), ((0, 3.0, 0), (0.3, 4.8, -1.1))):
        sc.add(RINDE, shapes.limb(a, b, 0.13, 0.07, 6, bark), shapes.limb_xform(a, b), col=False)
    for (x, y, z), r, k in (((0.0, 5.0, 0.0), 2.0, 1), ((1.5, 4.3, 0.5), 1.4, 2), ((-1.4, 4.5, -0.6), 1.5, 3),
                            ((0.3, 4.6, -1.4), 1.3, 4), ((0.2, 6.0, 0.3), 1.3, 5)):
        geo = shapes.displace(shapes.sphere((r, r * 0.8, r), 5, 9), 0.12, k)
        sc.add(LAUB, shapes.facet(geo, Tile(1.2)), vec.move(x, y, z), col=False)
    sc.solid(shapes.cylinder(0.35, 0.35, 3.4, 8, Tile(1.0)))
    return sc


def fence():
    """Zaun: a rail fence 4 long along X (tiles at a 4 pitch), 1.25 high; the hull is a panel."""
    sc = Scene()
    for x in (-1.9, 0.0, 1.9):
        sc.box(BALKEN, (x - 0.07, 0, -0.07), (x + 0.07, 1.15, 0.07), Tile(1.0), col=False)
        sc.add(BALKEN, shapes.cylinder(0.1, 0.0, 0.12, 4, Tile(1.0), y0=1.15),
               vec.Xform((x, 0, 0), vec.quat((0, 1, 0), 45)), col=False)
    for y in (0.45, 0.95):
        sc.box(BRETTER, (-2.0, y - 0.05, -0.11), (2.0, y + 0.05, -0.07), Tile(1.2, across=True), col=False)
    sc.solid(shapes.box((-2.0, 0, -0.1), (2.0, HULL_HEIGHT, 0.08), Tile(1.0)))
    return sc


def chest():
    """Kiste: a banded wooden chest, 1.0 wide, lock to the front; no hull (chests get none)."""
    sc = Scene()
    profile = [(-0.3, 0.0), (0.3, 0.0), (0.3, 0.5), (0.2, 0.6), (-0.2, 0.6), (-0.3, 0.5)]
    sc.along_x(BRETTER, profile, -0.5, 0.5, Tile(0.8, across=True), col=False)
    band = [(z * 1.03, y + (0.0 if y == 0 else 0.012)) for z, y in profile]
    for x in (-0.38, 0.32):
        sc.along_x(METALL, band, x, x + 0.06, Tile(0.4), col=False)
    sc.box(METALL, (-0.09, 0.3, -0.33), (0.09, 0.5, -0.3), Tile(0.4), col=False)
    sc.add(FARBEN, shapes.cbox((0, 0.36, -0.335), (0.04, 0.06, 0.01), shapes.atlas(BLACK)), col=False)
    for x in (-0.52, 0.52):
        sc.add(METALL, shapes.limb((x, 0.3, -0.12), (x, 0.3, 0.12), 0.02, 0.02, 5, Tile(0.4)),
               shapes.limb_xform((x, 0.3, -0.12), (x, 0.3, 0.12)), col=False)
    return sc


def stall():
    """Marktstand: a merchant's stall 3 wide, its counter to the front (-Z) with goods on it,
    a striped awning; the trader stands behind it (+Z)."""
    sc = Scene()
    wood = Tile(1.0)
    sc.box(BRETTER, (-1.5, 0, -1.0), (1.5, 0.95, -0.5), Tile(1.2))
    sc.box(BALKEN, (-1.55, 0.95, -1.05), (1.55, 1.02, -0.45), Tile(1.0, across=True))
    for x in (-1.45, 1.45):
        for z, h in ((-0.95, 2.45), (0.95, 2.15)):
            sc.box(BALKEN, (x - 0.06, 0, z - 0.06), (x + 0.06, h, z + 0.06), wood)
    sc.along_x(MARKISE, [(-1.35, 2.5), (1.1, 2.15), (1.1, 2.1), (-1.35, 2.45)], -1.65, 1.65, Tile(1.5, across=True))
    sc.box(MARKISE, (-1.65, 2.2, -1.37), (1.65, 2.46, -1.33), Tile(1.5, across=True), col=False)
    # Goods: crates of apples and cabbages, bolts of cloth, a cheese and loaves
    for x0, cell in ((-1.35, RED), (-0.75, GREEN)):
        sc.box(BRETTER, (x0, 1.02, -0.95), (x0 + 0.5, 1.18, -0.55), Tile(0.6), col=False)
        for i in range(4):
            for j in range(3):
                r = 0.06 if cell == RED else 0.075
                sc.add(FARBEN, shapes.sphere(r, 3, 6, shapes.atlas(cell)),
                       vec.move(x0 + 0.08 + i * 0.115, 1.2, -0.88 + j * 0.13), col=False)
    for k, cell in enumerate((BLUE, PURPLE, YELLOW)):
        geo = shapes.cylinder(0.07, 0.07, 0.5, 8, shapes.atlas(cell))
        sc.add(FARBEN, geo, vec.Xform((0.0 + k * 0.16, 1.09, -0.98), vec.quat((1, 0, 0), 90)), col=False)
    sc.add(FARBEN, shapes.cylinder(0.17, 0.17, 0.1, 12, shapes.atlas(YELLOW), y0=1.02), vec.move(0.85, 0, -0.75),
           col=False)
    for x in (1.15, 1.32):
        sc.add(FARBEN, shapes.sphere((0.08, 0.06, 0.14), 3, 8, shapes.atlas(BROWN)), vec.move(x, 1.07, -0.7),
               col=False)
    sc.solid(shapes.box((-1.5, 0, -1.0), (1.5, HULL_HEIGHT, -0.5)))
    return sc


MODELS = {
    "Haus1": cottage,
    "Haus2": longhouse,
    "Haus3": porch_house,
    "Turm": tower,
    "Aufzug": lift,
    "Brunnen": well,
    "Fass": barrel,
    "Fels1": lambda: rock([((0, 0.7, 0), (1.0, 1.0, 0.85))], 7),
    "Fels2": lambda: rock([((0, 1.1, 0), (1.2, 1.5, 1.0)), ((1.2, 0.5, 0.6), (0.9, 0.75, 0.8)),
                           ((-0.9, 0.35, -0.7), (0.7, 0.5, 0.6))], 11),
    "Tanne": fir,
    "Laubbaum": broadleaf,
    "Zaun": fence,
    "Kiste": chest,
    "Marktstand": stall,
}


def generate(out):
    for name, make in MODELS.items():
        make().save(out, name)
