"""Textures of the models: tiling surfaces for scenery and trees, and one 4 x 4 colour atlas per
figure (cells as kvmedia.humanoid names them for the humanoids). Materials in
game/Data/Materials/models.material name these files."""
from kvmedia import texture as tx

TEXTURES = "Data/Textures/"
SIZE = 128

# Humanoid atlases: skin, hair, shirt, trousers, boots, leather, dark, extra, metal, wood, sleeve, lips
HUMANS = {
    "Modell_Spieler.png": [
        ((0.86, 0.67, 0.53), 0.15, "noise"), ((0.30, 0.19, 0.11), 0.6, "streak"),
        ((0.47, 0.31, 0.18), 0.35, "noise"), ((0.28, 0.27, 0.25), 0.3, "weave"),
        ((0.22, 0.14, 0.09), 0.3, "noise"), ((0.36, 0.22, 0.12), 0.3, "noise"),
        ((0.06, 0.05, 0.05), 0.1, "noise"), ((0.55, 0.09, 0.08), 0.35, "weave"),
        ((0.74, 0.76, 0.80), 0.25, "noise"), ((0.42, 0.27, 0.14), 0.5, "streak"),
        ((0.20, 0.33, 0.20), 0.3, "weave"), ((0.62, 0.36, 0.33), 0.1, "noise"),
    ],
    "Modell_Mensch.png": [
        ((0.84, 0.65, 0.50), 0.15, "noise"), ((0.62, 0.47, 0.24), 0.6, "streak"),
        ((0.82, 0.78, 0.66), 0.3, "weave"), ((0.45, 0.34, 0.22), 0.3, "weave"),
        ((0.30, 0.20, 0.12), 0.3, "noise"), ((0.33, 0.21, 0.12), 0.3, "noise"),
        ((0.06, 0.05, 0.05), 0.1, "noise"), ((0.24, 0.38, 0.20), 0.3, "weave"),
        ((0.55, 0.55, 0.55), 0.25, "noise"), ((0.45, 0.30, 0.16), 0.5, "streak"),
        ((0.82, 0.78, 0.66), 0.3, "weave"), ((0.62, 0.36, 0.33), 0.1, "noise"),
    ],
    "Modell_Haendler.png": [
        ((0.80, 0.60, 0.46), 0.15, "noise"), ((0.18, 0.14, 0.12), 0.6, "streak"),
        ((0.18, 0.28, 0.58), 0.3, "weave"), ((0.24, 0.21, 0.19), 0.3, "weave"),
        ((0.16, 0.10, 0.07), 0.3, "noise"), ((0.38, 0.22, 0.10), 0.3, "noise"),
        ((0.06, 0.05, 0.05), 0.1, "noise"), ((0.86, 0.82, 0.72), 0.25, "weave"),
        ((0.80, 0.66, 0.25), 0.3, "noise"), ((0.45, 0.30, 0.16), 0.5, "streak"),
        ((0.18, 0.28, 0.58), 0.3, "weave"), ((0.60, 0.34, 0.31), 0.1, "noise"),
    ],
    "Modell_Frau.png": [
        ((0.88, 0.70, 0.57), 0.12, "noise"), ((0.45, 0.25, 0.12), 0.6, "streak"),
        ((0.88, 0.85, 0.76), 0.25, "weave"), ((0.80, 0.64, 0.52), 0.15, "noise"),
        ((0.28, 0.18, 0.11), 0.3, "noise"), ((0.35, 0.20, 0.12), 0.3, "noise"),
        ((0.06, 0.05, 0.05), 0.1, "noise"), ((0.55, 0.14, 0.16), 0.35, "weave"),
        ((0.55, 0.55, 0.55), 0.25, "noise"), ((0.45, 0.30, 0.16), 0.5, "streak"),
        ((0.88, 0.85, 0.76), 0.25, "weave"), ((0.70, 0.35, 0.35), 0.1, "noise"),
    ],
    "Modell_Goblin.png": [
        ((0.38, 0.56, 0.24), 0.35, "noise"), ((0.26, 0.40, 0.16), 0.4, "noise"),
        ((0.40, 0.28, 0.16), 0.5, "noise"), ((0.35, 0.26, 0.15), 0.5, "streak"),
        ((0.30, 0.45, 0.18), 0.35, "noise"), ((0.28, 0.18, 0.10), 0.3, "noise"),
        ((0.95, 0.80, 0.10), 0.1, "noise"), ((0.36, 0.54, 0.23), 0.35, "noise"),
        ((0.50, 0.48, 0.45), 0.35, "noise"), ((0.36, 0.24, 0.13), 0.6, "streak"),
        ((0.38, 0.56, 0.24), 0.35, "noise"), ((0.20, 0.12, 0.10), 0.1, "noise"),
    ],
    "Modell_Zombie.png": [
        ((0.52, 0.60, 0.46), 0.6, "noise"), ((0.22, 0.22, 0.20), 0.7, "streak"),
        ((0.36, 0.39, 0.43), 0.7, "weave"), ((0.28, 0.22, 0.17), 0.6, "weave"),
        ((0.13, 0.11, 0.10), 0.4, "noise"), ((0.22, 0.15, 0.10), 0.4, "noise"),
        ((0.75, 0.06, 0.04), 0.2, "noise"), ((0.30, 0.26, 0.22), 0.7, "weave"),
        ((0.40, 0.40, 0.40), 0.3, "noise"), ((0.33, 0.24, 0.16), 0.5, "streak"),
        ((0.52, 0.60, 0.46), 0.6, "noise"), ((0.25, 0.12, 0.12), 0.2, "noise"),
    ],
}

# Creature atlases; the cell numbers are the creature generators' (see models_creatures.py).
CREATURES = {
    # chitin, hairy body, abdomen mark, leg band, eye, fang
    "Modell_Spinne.png": [
        ((0.20, 0.13, 0.08), 0.7, "streak"), ((0.26, 0.17, 0.10), 0.8, "streak"),
        ((0.78, 0.42, 0.10), 0.5, "noise"), ((0.24, 0.16, 0.10), 0.5, "stripes"),
        ((0.05, 0.04, 0.04), 0.2, "noise"), ((0.10, 0.07, 0.05), 0.3, "noise"),
    ],
    # body, head, leg, eye, mandible, antenna
    "Modell_Ameise.png": [
        ((0.10, 0.08, 0.08), 0.5, "noise"), ((0.16, 0.08, 0.06), 0.5, "noise"),
        ((0.09, 0.08, 0.07), 0.4, "noise"), ((0.03, 0.03, 0.03), 0.2, "noise"),
        ((0.25, 0.12, 0.06), 0.4, "noise"), ((0.12, 0.10, 0.08), 0.4, "noise"),
    ],
    # fur, dark fur, snout, nose, eye, claw, mouth
    "Modell_Baer.png": [
        ((0.40, 0.26, 0.14), 0.8, "streak"), ((0.26, 0.16, 0.09), 0.8, "streak"),
        ((0.62, 0.48, 0.32), 0.5, "streak"), ((0.05, 0.04, 0.04), 0.2, "noise"),
        ((0.04, 0.03, 0.03), 0.1, "noise"), ((0.85, 0.80, 0.68), 0.2, "noise"),
        ((0.55, 0.15, 0.15), 0.3, "noise"),
    ],
    # striped body, black, head, eye, leg, sting
    "Modell_Wespe.png": [
        ((0.95, 0.78, 0.10), 0.3, "stripes"), ((0.07, 0.06, 0.05), 0.4, "noise"),
        ((0.85, 0.68, 0.12), 0.4, "noise"), ((0.35, 0.10, 0.05), 0.3, "noise"),
        ((0.12, 0.10, 0.06), 0.4, "noise"), ((0.55, 0.45, 0.30), 0.3, "noise"),
    ],
    # the small things of the props and faces
    "Modell_Farben.png": [
        ((0.92, 0.92, 0.90), 0.1, "noise"), ((0.05, 0.05, 0.05), 0.1, "noise"),
        ((0.75, 0.10, 0.08), 0.3, "noise"), ((0.35, 0.60, 0.20), 0.4, "noise"),
        ((0.90, 0.75, 0.25), 0.3, "noise"), ((0.20, 0.30, 0.62), 0.3, "weave"),
        ((0.68, 0.55, 0.35), 0.6, "streak"), ((0.20, 0.20, 0.22), 0.4, "noise"),
        ((0.78, 0.62, 0.22), 0.3, "noise"), ((0.90, 0.45, 0.10), 0.3, "noise"),
        ((0.60, 0.38, 0.18), 0.4, "noise"), ((0.42, 0.20, 0.45), 0.3, "weave"),
        ((0.50, 0.50, 0.48), 0.5, "noise"), ((0.70, 0.52, 0.32), 0.5, "streak"),
        ((0.30, 0.19, 0.11), 0.5, "streak"), ((0.12, 0.25, 0.40), 0.3, "noise"),
    ],
}


def surfaces():
    s = SIZE
    out = {}
    out["Modell_Bretter.png"] = tx.planks(s, 6, (0.55, 0.38, 0.22), 11)
    out["Modell_Balken.png"] = tx.streaks(s, (0.36, 0.24, 0.14), 12, count=20, contrast=0.9)
    plaster = tx.Canvas(s, (0.86, 0.82, 0.72))
    plaster.shade(tx.fbm(s, 6, 6, 4, 13), 0.25)
    out["Modell_Putz.png"] = plaster
    out["Modell_Stein.png"] = tx.bricks(s, 5, 3, (0.55, 0.53, 0.50), (0.35, 0.33, 0.30), 14)
    thatch = tx.streaks(s, (0.72, 0.60, 0.34), 15, count=32, contrast=1.0)
    for y in range(s):
        if y % 32 < 3:
            for x in range(s):
                p = thatch.px[y * s + x]
                p[0] *= 0.55
                p[1] *= 0.55
                p[2] *= 0.55
    out["Modell_Stroh.png"] = thatch
    out["Modell_Schindeln.png"] = tx.bricks(s, 8, 4, (0.45, 0.30, 0.22), (0.16, 0.10, 0.08), 16, 0.2, 0.5)
    window = tx.Canvas(s, (0.14, 0.18, 0.24))
    window.shade(tx.fbm(s, 4, 4, 2, 17), 0.5)
    for y in range(s):
        for x in range(s):
            if x < 10 or x >= s - 10 or y < 10 or y >= s - 10 or abs(x - s // 2) < 5 or abs(y - s // 2) < 5:
                window.px[y * s + x][:3] = [0.42, 0.28, 0.15]
    out["Modell_Fenster.png"] = window
    bark = tx.streaks(s, (0.33, 0.25, 0.18), 18, count=16, contrast=1.0)
    bark.shade(tx.fbm(s, 8, 32, 2, 19), 0.6)
    out["Modell_Rinde.png"] = bark
    for name, colour, seed in (("Modell_Nadeln.png", (0.16, 0.34, 0.16), 20),
                               ("Modell_NadelnBlau.png", (0.22, 0.36, 0.52), 21)):
        needles = tx.Canvas(s, colour)
        needles.shade(tx.fbm(s, 8, 8, 2, seed), 0.6)
        needles.shade(tx.fbm(s, 64, 16, 1, seed + 1), 0.9)
        out[name] = needles
    leaves = tx.Canvas(s, (0.22, 0.42, 0.15))
    leaves.shade(tx.fbm(s, 16, 16, 3, 22), 1.1)
    leaves.mix((0.40, 0.55, 0.18), [max(0.0, v - 0.6) * 2 for v in tx.noise(s, 32, 32, 23)])
    out["Modell_Laub.png"] = leaves
    rock = tx.Canvas(s, (0.50, 0.49, 0.46))
    rock.shade(tx.fbm(s, 4, 4, 5, 24), 0.9)
    rock.mix((0.33, 0.40, 0.24), [max(0.0, v - 0.65) * 2.5 for v in tx.fbm(s, 6, 6, 2, 25)])
    out["Modell_Fels.png"] = rock
    metal = tx.Canvas(s, (0.32, 0.32, 0.34))
    metal.shade(tx.fbm(s, 8, 8, 3, 26), 0.5)
    metal.shade(tx.fbm(s, 64, 2, 1, 27), 0.2)
    out["Modell_Metall.png"] = metal
    out["Modell_Markise.png"] = tx.stripes(s, 4, (0.78, 0.14, 0.12), (0.90, 0.86, 0.76), 28)
    water = tx.Canvas(s, (0.12, 0.24, 0.32))
    water.shade(tx.fbm(s, 8, 8, 3, 29), 0.6)
    out["Modell_Wasser.png"] = water
    wing = tx.Canvas(s, (0.62, 0.68, 0.74), alpha=True)
    veins = tx.fbm(s, 12, 3, 2, 30)
    for y in range(s):
        for x in range(s):
            p = wing.px[y * s + x]
            vein = abs(veins[y * s + x] - 0.5) < 0.03 or x % 32 < 2
            p[3] = 0.95 if vein else 0.55
            if vein:
                p[:3] = [0.25, 0.22, 0.18]
    out["Modell_Fluegel.png"] = wing
    return out


def generate(out):
    images = surfaces()
    for name, recipes in list(HUMANS.items()) + list(CREATURES.items()):
        images[name] = tx.atlas(SIZE, 4, recipes, len(name))
    for name, canvas in images.items():
        out.write_bytes(TEXTURES + name, canvas.png())
