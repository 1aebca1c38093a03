#!/usr/bin/env python3
"""Writes the demo world's land: a scene file per sector (game/Data/Scenes/) and the sector
files (game/Level/...), from the layout below and the ground's height function.

The output is committed. Run it again after changing the layout or the ground
(tools/media/kvmedia/terrain.py). A sector file keeps everything below its line
"# ---- von Hand ----": records added there by hand survive a new run.
"""
import math
import pathlib
import random
import sys

TOP = pathlib.Path(__file__).resolve().parents[2]
sys.path.insert(0, str(TOP / "tools" / "media"))

from kvmedia import terrain, vegetation  # noqa: E402

GAME = TOP / "game"
HAND_MARK = "# ---- von Hand ----"
SKY = ("Kelvanor/Himmel", 1000, 10, 8)  # material, distance, curvature, tiling


def sector_file(sx, sz):
    """The file name the game's table gives (kept in step with Quellcode/World/SectorFile.cpp)."""
    def within(v, lo, hi):
        return lo <= v <= hi
    if within(sx, 998, 1002) and within(sz, 998, 1002):
        return f"Level/Holzfaellerdorf/L_{sx}_{sz}.txt"
    if within(sx, 993, 997) and within(sz, 1008, 1012):
        return f"Level/Fichtenburg/L_{sx}_{sz}.txt"
    if (sx, sz) == (995, 993):
        return "Level/Generic_Wald/nord_wall_blk.txt"
    raise ValueError(f"no demo sector {sx},{sz}")


# What the models are: visual mesh, collision mesh (or None), footprint radius, sink into the
# ground (metres, so that a model on a slope has no gap under it).
KINDS = {
    "Haus1": ("Haus1.mesh", "Haus1_col.mesh", 6.0, 0.0),
    "Haus2": ("Haus2.mesh", "Haus2_col.mesh", 7.0, 0.0),
    "Haus3": ("Haus3.mesh", "Haus3_col.mesh", 8.0, 0.0),
    "Turm": ("Turm.mesh", "Turm_col.mesh", 4.0, 0.0),
    "Brunnen": ("Brunnen.mesh", "Brunnen_col.mesh", 2.5, 0.0),
    "Aufzug": ("Aufzug.mesh", "Aufzug_col.mesh", 1.5, 0.0),
    "Marktstand": ("Marktstand.mesh", "Marktstand_col.mesh", 3.0, 0.0),
    "Fass": ("Fass.mesh", "Fass_col.mesh", 0.6, 0.0),
    "Zaun": ("Zaun.mesh", "Zaun_col.mesh", 2.0, 0.1),
    "Fels1": ("Fels1.mesh", "Fels1_col.mesh", 2.0, 0.4),
    "Fels2": ("Fels2.mesh", "Fels2_col.mesh", 3.0, 0.5),
    "Tanne": ("Tanne.mesh", "Tanne_col.mesh", 2.0, 0.3),
    "Laubbaum": ("Laubbaum.mesh", "Laubbaum_col.mesh", 3.0, 0.3),
}

# The watch tower's platform height and where its lift stands (local to its sector).
TOWER_TOP = 14.0
# The tower's hoist and the lift cage below it stand on the side of the tower the tower's yaw
# turns +Z to; the cage's open front faces away from the tower, where people come from.
LIFT_AHEAD = 5.0

# The village on the start sector: (kind, x, z, yaw in degrees).
VILLAGE = [
    ("Brunnen", 0, -16, 0),
    ("Haus1", -30, -34, 90),
    ("Haus2", 28, -38, 0),
    ("Haus3", -36, 12, 90),
    ("Haus1", 34, 18, 270),
    ("Haus2", -8, 42, 180),
    ("Haus3", 14, -62, 0),
    # The lift on the village's side of the tower, west of it, open towards the village.
    ("Turm", 48, -10, 270),
    ("Aufzug", 48 - LIFT_AHEAD, -10, 90),
    ("Marktstand", 14, 24, 200),
    ("Fass", -24, -26, 0), ("Fass", -23, -27.5, 30), ("Fass", 22, -32, 0),
    ("Fass", 8, 27, 0), ("Fass", 19, 21, 60),
    ("Zaun", -50, -10, 90), ("Zaun", -50, -6, 90), ("Zaun", -50, -2, 90), ("Zaun", -50, 2, 90),
    ("Laubbaum", -18, 0, 0), ("Laubbaum", 22, 0, 140), ("Tanne", -58, 30, 0),
    ("Tanne", 60, 40, 0), ("Tanne", -60, -50, 0), ("Fels1", 40, 50, 20), ("Fels2", -45, 55, 75),
]
VILLAGE_LIGHTS = [(-4, -12), (-24, -30), (30, 12), (10, 20), (44, -6)]
# Barrels that are sector records rather than scenery (the second cannot be pushed: too heavy).
# A box body is centred on the model's place, so a model with one stands half the box's height
# above the ground (on a mesh whose origin is there) and clear of it: a heavy body that starts in
# the ground is pushed out and, without gravity, drifts off into the sky.
VILLAGE_MODELS = [
    ("Fass_stapel", "Fass.mesh", (-25.5, -24.5), (0, 0, 0), 0),
    ("Fass_schwer", "Fass_Mitte.mesh", (24, -33), (0.66, 1.6, 0.66), 200000),
]
BOX_CLEARANCE = 0.02

# The castle town at the second teleport target: centre sector of Fichtenburg.
CASTLE = [
    # The lift on the town's side of the tower, open towards the town.
    ("Turm", 0, -30, 0),
    ("Aufzug", 0, -30 + LIFT_AHEAD, 180),
    ("Haus3", -28, -8, 90),
    ("Haus2", 26, -10, 270),
    ("Haus1", -20, 26, 180),
    ("Haus1", 22, 28, 180),
    # The square in front of the start place stays open: F5 keeps the player's place in the
    # sector, and a new player tries it near where the game began.
    ("Brunnen", 0, 20, 0),
    ("Fass", 30, 2, 0), ("Fass", 31, 3.5, 0),
] + [("Zaun", x, -48, 0) for x in range(-36, 40, 4)]
CASTLE_LIGHTS = [(-6, 4), (6, 4), (0, -22)]


# The living: characters (FIGUR), creatures of the seven kinds and chests, per sector, in local
# coordinates. Characters: (name, mesh, x, z, yaw, attributes, size/width/weight, walk/run,
# view/hit, training/damage/armour, hostile, dialog file). Creatures: (keyword, x, z, wander
# rectangle x1 z1 x2 z2, extra items or None to keep the creature file's loot, [] for none).
# Chests: (x, z, yaw, money, items); money other than 0 makes a merchant's stock.
HUNTER = (-5, 13)
# The bear of the hunter's quest, in the forest south-east of the village (sector 1001,1001).
BEAR = (-65, -65)

PEOPLE = {
    (1000, 1000): [
        ("Haendler_Bruno", "Mensch_Haendler.mesh", 14, 19, 20, (9, 10, 10, 12, 11, 14),
         (1.8, 0.5, 78), (1.2, 3), (0, 1.6), (3, 1, 2), 0, "Dialoge\\Haendler_Bruno.xml"),
        ("Holzfaeller_Jost", "Mensch.mesh", -20, -8, 120, (14, 9, 13, 8, 8, 9),
         (1.8, 0.55, 90), (1.2, 3), (0, 1.8), (5, 2, 3), 0, "Dialoge\\Holzfaeller_Jost.xml"),
        # The hunter stands in view of the start place, facing it: the first person a new
        # player meets, with the bear quest.
        ("Jaeger_Harm", "Mensch.mesh", HUNTER[0], HUNTER[1], 330, (12, 13, 12, 11, 10, 11),
         (1.8, 0.55, 85), (1.2, 3), (0, 1.8), (6, 2, 3), 0, "Dialoge\\Jaeger_Harm.xml"),
        ("Magd_Lene", "Mensch_Frau.mesh", 5, -12, 300, (8, 11, 9, 12, 12, 15),
         (1.7, 0.45, 60), (1.2, 3), (0, 1.5), (1, 1, 1), 0, "Dialoge\\Magd_Lene.xml"),
        # The guard stands up to creatures that come near the tower.
        ("Waechter_Arne", "Mensch.mesh", 44, 0, 270, (13, 12, 13, 10, 9, 10),
         (1.85, 0.55, 95), (1.5, 4), (15, 1.8), (12, 3, 8), 0, "Dialoge\\Waechter_Arne.xml"),
    ],
    (999, 1001): [
        ("Raeuber_Grimm", "Mensch.mesh", 30, -30, 45, (11, 10, 11, 8, 7, 6),
         (1.8, 0.5, 70), (1.5, 4), (14, 1.8), (8, 2, 4), 1, "Dialoge\\Raeuber_Grimm.xml"),
    ],
    (995, 1010): [
        ("Burgwache_Kai", "Mensch.mesh", 4, -20, 180, (14, 12, 14, 10, 10, 10),
         (1.85, 0.55, 100), (1.5, 4), (16, 1.8), (14, 3, 10), 0, "Dialoge\\Burgwache_Kai.xml"),
        ("Schmied_Oswin", "Mensch_Haendler.mesh", -20, 2, 90, (16, 9, 15, 9, 10, 9),
         (1.8, 0.6, 100), (1.2, 3), (0, 1.8), (6, 3, 4), 0, "Dialoge\\Schmied_Oswin.xml"),
        ("Haushaelterin_Mara", "Mensch_Frau.mesh", 16, 18, 200, (8, 10, 9, 13, 14, 13),
         (1.7, 0.45, 58), (1.2, 3), (0, 1.5), (1, 1, 1), 0, "Dialoge\\Haushaelterin_Mara.xml"),
    ],
}
CREATURES = {
    (1000, 1000): [("SPINNE", 80, 80, (66, 66, 94, 94), None),
                   ("SPINNE", 86, 72, (66, 66, 94, 94), None)],
    (1001, 1000): [("GOBLIN", 40, -20, (25, -40, 70, 10), ["Items\\Kupferring.txt"]),
                   ("GOBLIN", 48, -10, (25, -40, 70, 10), None),
                   ("ZOMBIE", 60, 60, (45, 45, 80, 80), None)],
    (999, 1000): [("AMEISE", -30, 10, (-50, -10, -10, 30), None),
                  ("AMEISE", -26, 16, (-50, -10, -10, 30), None),
                  ("AMEISE", -34, 4, (-50, -10, -10, 30), None),
                  ("BAER", -60, -60, (-85, -85, -35, -35), None)],
    (1000, 1001): [("WESPE", 20, 30, (0, 10, 40, 50), None),
                   ("WESPE", 26, 36, (0, 10, 40, 50), None),
                   ("TANNEBLAU", -40, 50, (-48, 42, -28, 62), None),
                   ("TANNEBLAU", -30, 60, (-48, 42, -28, 62), None)],
    # One zombie carries nothing, so it leaves no corpse.
    (1000, 999): [("ZOMBIE", 10, -40, (-10, -60, 30, -20), []),
                  ("SPINNE", -50, -50, (-70, -70, -30, -30), None),
                  ("BAER", 60, -60, (40, -80, 80, -40), ["Items\\Goblinohr.txt", "Items\\Heiltrank.txt"])],
    # The hunter's bear: it keeps to a small patch, so that his directions hold.
    (1001, 1001): [("BAER", BEAR[0], BEAR[1], (BEAR[0] - 5, BEAR[1] - 5, BEAR[0] + 5, BEAR[1] + 5), None)],
    (994, 1009): [("GOBLIN", 20, -20, (0, -40, 40, 0), None),
                  ("GOBLIN", 26, -14, (0, -40, 40, 0), None),
                  ("WESPE", -30, 30, (-50, 10, -10, 50), None)],
    (996, 1011): [("TANNEBLAU", 30, 40, (20, 30, 40, 50), None)],
}
CHESTS = {
    (1000, 1000): [(-22, -37, 90, 0, ["Items\\Heiltrank.txt", "Items\\Brot.txt", "Items\\Apfel.txt",
                                      "Items\\Kupferring.txt", "Items\\AlterSchluessel.txt"]),
                   # The merchant's stock behind the market stall.
                   (17, 27, 200, 500, ["Items\\Kurzschwert.txt", "Items\\Lederruestung.txt",
                                       "Items\\Holzschild.txt", "Items\\Lederkappe.txt",
                                       "Items\\Heiltrank.txt", "Items\\Heiltrank.txt",
                                       "Items\\Lederstiefel.txt", "Items\\Wollumhang.txt",
                                       "Items\\Silberring.txt", "Items\\Brot.txt"])],
    (995, 1010): [(-18, 6, 90, 800, ["Items\\Langschwert.txt", "Items\\Streitaxt.txt",
                                      "Items\\Kettenhemd.txt", "Items\\Eisenschild.txt",
                                      "Items\\Eisenhelm.txt", "Items\\Kettenhandschuhe.txt",
                                      "Items\\Bronzearmschienen.txt"]),
                  (3, -24, 0, 0, ["Items\\Goldbarren.txt", "Items\\Rubinring.txt",
                                  "Items\\Heiltrank.txt"])],
}


def life_records(sx, sz):
    """The FIGUR, creature and KISTE records of a sector; creatures start half a metre above
    the ground, which their ground ray finds."""
    blocks = []
    for (name, mesh, x, z, yaw, attributes, body, speeds, ranges, fight, hostile,
         dialog) in PEOPLE.get((sx, sz), []):
        blocks.append(["FIGUR", mesh, name, " ".join(map(str, attributes)),
                       f"{fmt(x)} {fmt(ground_y(sx, sz, x, z) + 0.5)} {fmt(z)}", "0", f"{yaw} 0",
                       "1 1 1", " ".join(map(fmt, body)), " ".join(map(fmt, speeds)),
                       " ".join(map(fmt, ranges)), "0 0 0 0 0", " ".join(map(str, fight)),
                       str(hostile), dialog])
    counts = {}
    for keyword, x, z, (x1, z1, x2, z2), items in CREATURES.get((sx, sz), []):
        counts[keyword] = counts.get(keyword, 0) + 1
        name = f"{sx}_{sz}_{keyword.capitalize()}_{counts[keyword]}"
        lines = [keyword, name, f"{fmt(x)} {fmt(ground_y(sx, sz, x, z) + 0.5)} {fmt(z)}",
                 f"{fmt(x1)} {fmt(z1)} {fmt(x2)} {fmt(z2)}"]
        if items is None:
            lines.append("0")
        elif not items:
            lines.append("-1")
        else:
            lines += [str(len(items))] + items
        blocks.append(lines)
    for x, z, yaw, money, items in CHESTS.get((sx, sz), []):
        blocks.append(["KISTE", "Kiste.mesh", f"{fmt(x)} {fmt(ground_y(sx, sz, x, z))} {fmt(z)}",
                       "1 1 1", f"0 {yaw} 0", f"{len(items)} {money}"] + items)
    return blocks


def ground_y(sx, sz, x, z):
    cx, cz = terrain.sector_centre(sx, sz)
    return terrain.surface(cx + x, cz + z)


def scatter(sx, sz):
    """Trees and rocks of a sector outside the settlements: stable for its coordinates."""
    rng = random.Random(sx * 7919 + sz)
    cx, cz = terrain.sector_centre(sx, sz)
    placed = []
    wanted = rng.randint(10, 16)
    for _ in range(wanted * 8):
        if len(placed) >= wanted:
            break
        kind = rng.choice(["Tanne", "Tanne", "Tanne", "Laubbaum", "Laubbaum", "Fels1", "Fels2"])
        x = rng.uniform(-92, 92)
        z = rng.uniform(-92, 92)
        wx, wz = cx + x, cz + z
        radius = KINDS[kind][2]
        if terrain.slope(wx, wz) > 0.5:
            continue  # not on the ridge or the wall
        if any(math.hypot(wx - fx, wz - fz) < inner + 5 for fx, fz, inner, _, _ in
               (terrain.VILLAGE_FLAT, terrain.CASTLE_FLAT)):
            continue
        if any(math.hypot(x - px, z - pz) < radius + KINDS[k][2] + 1 for k, px, pz, _ in placed):
            continue
        placed.append((kind, round(x, 1), round(z, 1), rng.randrange(0, 360, 15)))
    return placed


def fmt(v):
    text = f"{v:.4f}".rstrip("0").rstrip(".")
    return "0" if text in ("-0", "") else text


def node_xml(name, x, y, z, yaw, entity=None, light=None):
    lines = [f'    <node name="{name}">',
             f'      <position x="{fmt(x)}" y="{fmt(y)}" z="{fmt(z)}"/>']
    if yaw:
        lines.append(f'      <rotation axisX="0" axisY="1" axisZ="0" angle="{fmt(yaw)}"/>')
    if entity:
        ename, mesh, shadows = entity
        shadow = '' if shadows else ' castShadows="false"'
        lines.append(f'      <entity name="{ename}" meshFile="{mesh}" static="true"{shadow}/>')
    if light:
        r, g, b, rng = light
        lines += [f'      <light name="{name}_L" type="point" castShadows="false">',
                  f'        <colourDiffuse r="{r}" g="{g}" b="{b}"/>',
                  '        <colourSpecular r="0.3" g="0.3" b="0.3"/>',
                  f'        <lightAttenuation range="{rng}" constant="1" linear="0.05" quadratic="0.01"/>',
                  '      </light>']
    lines.append('    </node>')
    return lines


def scene_xml(sx, sz, objects, lights):
    prefix = f"{sx}_{sz}_"
    lines = ['<?xml version="1.0" encoding="UTF-8"?>',
             f'<!-- Sector {sx},{sz}: made by tools/world/make_world.py -->',
             '<scene formatVersion="1.0" author="Kelvanor">',
             '  <nodes>']
    lines += node_xml(prefix + "Boden", 0, 0, 0, 0,
                      (prefix + "Boden_col", f"Boden_{sx}_{sz}.mesh", False))
    counts = {}
    for kind, x, z, yaw in objects:
        visual, collision, _, sink = KINDS[kind]
        counts[kind] = counts.get(kind, 0) + 1
        name = f"{prefix}{kind}_{counts[kind]}"
        y = ground_y(sx, sz, x, z) - sink
        if collision == visual:
            lines += node_xml(name, x, y, z, yaw, (name + "_col", visual, True))
            continue
        lines += node_xml(name, x, y, z, yaw, (name, visual, True))
        if collision:
            lines += node_xml(name + "_col", x, y, z, yaw, (name + "_col", collision, False))
    for n, (x, z) in enumerate(lights, 1):
        lines += node_xml(f"{prefix}Laterne_{n}", x, ground_y(sx, sz, x, z) + 3.0, z, 0,
                          light=("1", "0.8", "0.5", "25"))
    lines += ['  </nodes>', '</scene>', '']
    return "\n".join(lines)


def atmosphere(far, ambient, fog_density, fog_colour):
    return ["ATMOSPHAERE", fmt(far), "0", " ".join(map(fmt, ambient)), "1", "0", fmt(fog_density),
            " ".join(map(fmt, fog_colour))]


def sector_text(sx, sz, scene_name, extra):
    region = sector_file(sx, sz).split("/")[1]
    lines = [f"# Sector {sx},{sz} ({region}): made by tools/world/make_world.py;",
             f"# records below the line \"{HAND_MARK}\" are kept when it runs again.", ""]
    if region == "Generic_Wald":
        lines += atmosphere(1200, (0.25, 0.25, 0.3), 0.003, (0.45, 0.5, 0.55))
        music = ("Data\\SFX\\Musik\\Wald.mp3", "0.5")
    elif region == "Fichtenburg":
        lines += atmosphere(2000, (0.35, 0.33, 0.33), 0.0015, (0.65, 0.65, 0.7))
        music = ("Data/SFX/Musik/Fichtenburg.ogg", "0.6")
    elif max(abs(sx - 1000), abs(sz - 1000)) <= 1:
        lines += atmosphere(2000, (0.35, 0.35, 0.4), 0.0012, (0.7, 0.75, 0.8))
        music = ("Data/SFX/Musik/Holzfaellerdorf.ogg", "0.6")
    else:
        lines += atmosphere(2000, (0.3, 0.32, 0.35), 0.0018, (0.6, 0.68, 0.7))
        music = ("Data\\SFX\\Musik\\Wald.mp3", "0.5")
    material, distance, curvature, tiling = SKY
    lines += ["", "SKYDOME", material, str(distance), str(curvature), str(tiling)]
    lines += ["", "MUSIK", music[0], music[1], "1"]
    lines += ["", "SZENE", scene_name]
    for block in extra:
        lines += [""] + block
    return "\n".join(lines) + "\n"


def village_records(sx, sz):
    blocks = []
    for name, mesh, (x, z), box, mass in VILLAGE_MODELS:
        lift = box[1] / 2 + BOX_CLEARANCE if max(box) > 0 else 0
        blocks.append(["MODELL", f"{sx}_{sz}_{name}", mesh,
                       f"{fmt(x)} {fmt(ground_y(sx, sz, x, z) + lift)} {fmt(z)}", "1 1 1", "0 0 0", "0", "1",
                       " ".join(map(fmt, box)), fmt(mass)])
    # The guard keeps his evening watch on the platform's lift side (Scripts/Wachwechsel.lua), so
    # the lift's upper end lies on the other side, out of his reach, and is smaller.
    blocks.append(elevator(sx, sz, VILLAGE, "Turm", top_away=1.0, top_half=0.8))
    return blocks


def elevator(sx, sz, layout, tower_kind, top_away=0.0, top_half=1.5):
    """From the lift cage at the tower's foot up to its platform, and back: each end a cube of
    the half size given around the place where the ride puts the player. The upper end lies
    top_away from the platform's middle, away from the lift."""
    lift = next((x, z) for kind, x, z, _ in layout if kind == "Aufzug")
    tower = next((x, z) for kind, x, z, _ in layout if kind == tower_kind)
    low = ground_y(sx, sz, *lift)
    high = ground_y(sx, sz, *tower) + TOWER_TOP
    away = (tower[0] - lift[0], tower[1] - lift[1])
    length = math.hypot(*away)
    top = (tower[0] + away[0] / length * top_away, tower[1] + away[1] / length * top_away)
    return ["ELEVATOR",
            f"{fmt(lift[0])} {fmt(low + 1)} {fmt(lift[1])} 1.5",
            f"{fmt(top[0])} {fmt(high + 1)} {fmt(top[1])} {fmt(top_half)}"]


def scenery_of(sx, sz):
    """The scenery a sector's scene file places: (kind, x, z, yaw), local to the sector."""
    if (sx, sz) == terrain.START:
        return VILLAGE
    if (sx, sz) == terrain.CASTLE:
        return CASTLE
    return scatter(sx, sz)


def scenery_circles(sx, sz):
    """Where the scenery of the sector and its eight neighbours stands, as circles (x, z, radius)
    in world coordinates: the grass keeps clear of them."""
    circles = []
    for nx in range(sx - 1, sx + 2):
        for nz in range(sz - 1, sz + 2):
            if (nx, nz) not in terrain.demo_sectors():
                continue
            cx, cz = terrain.sector_centre(nx, nz)
            circles += [(cx + x, cz + z, KINDS[k][2] + 1.0) for k, x, z, _ in scenery_of(nx, nz)]
    return circles


def vegetation_records(sx, sz, objects):
    """Grass on the meadows; on the forests scattered trees and rocks that keep clear of the
    scenery already standing there."""
    if vegetation.is_meadow(sx, sz):
        return [vegetation.grass_record(sx, sz)]
    if vegetation.is_forest(sx, sz):
        return vegetation.scatter_records(sx, sz, [(x, z, KINDS[k][2] + 1.5) for k, x, z, _ in objects])
    return []


def write(path, text):
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_bytes(text.encode("ascii"))


def keep_hand_part(path, text):
    if path.exists():
        old = path.read_text(encoding="latin-1")
        if HAND_MARK + "\n" in old:
            return text + HAND_MARK + "\n" + old.split(HAND_MARK + "\n", 1)[1]
    return text + HAND_MARK + "\n"


def main():
    for sx, sz in terrain.demo_sectors():
        scene_name = f"sektor_{sx}_{sz}.scene"
        extra = []
        objects, lights = scenery_of(sx, sz), []
        if (sx, sz) == terrain.START:
            lights = VILLAGE_LIGHTS
            extra = village_records(sx, sz)
        elif (sx, sz) == terrain.CASTLE:
            lights = CASTLE_LIGHTS
            extra = [elevator(sx, sz, CASTLE, "Turm")]
        extra += life_records(sx, sz)
        extra += vegetation_records(sx, sz, objects)
        write(GAME / "Data" / "Scenes" / scene_name, scene_xml(sx, sz, objects, lights))
        target = GAME / sector_file(sx, sz)
        write(target, keep_hand_part(target, sector_text(sx, sz, scene_name, extra)))
    print(f"make_world: {len(terrain.demo_sectors())} sectors")


if __name__ == "__main__":
    main()
