"""The player and the village people: humanoids 1.8 units tall (1 unit = 1 metre).

Spieler: origin 0.9 above the soles, where the mover holds the player's node above the ground.
Mensch, Mensch_Haendler, Mensch_Frau: origin at the soles (characters stand on the ground plus
their record's height); the three share Mensch.skeleton.
"""
from kvmedia import humanoid, shapes, vec
from kvmedia.humanoid import EXTRA, LEATHER, METAL, SLEEVE, WOOD, Body, Figure, Style
from kvmedia.modelout import save_mesh, save_skeleton

HEIGHT = 1.8
PLAYER_ORIGIN = 0.9
WEAPON = "Modelle/Waffe"  # the player's sword: the same texture as the body


def player():
    fig = Figure("Modelle/Spieler", Body(HEIGHT, sleeves=SLEEVE, forearms=SLEEVE, boot_top=0.55))
    c, s, y = fig.cell, fig.skel, fig.y
    # Cape from the shoulders, flaring backwards so that the legs stay in front of it.
    top, bottom = y["shoulder"] + 0.01, y["hip"] - 0.12
    fig.mesh.quad(fig.material, [(0.2, bottom, 0.3), (-0.2, bottom, 0.3), (-0.17, top, 0.125), (0.17, top, 0.125)],
                  c(EXTRA), bone=s["chest"], both_sides=True)
    # Leather shoulder guards
    for side, sign in (("L", -1), ("R", 1)):
        fig.part(shapes.sphere((0.075, 0.05, 0.075), 3, 8, c(LEATHER), 0, 90), "upperarm." + side,
                 vec.move(sign * fig.sx, y["shoulder"] + 0.005, 0))
    # Sword in the right fist, held low and forward: a part of its own (submesh "waffe", after its
    # material), which the game shows only while the player wears a weapon.
    hand = vec.add(s.at("hand.R"), (0, -0.06, -0.005))
    tip = vec.add(hand, vec.mul(vec.normalize((0, -0.8, -0.6)), 0.8))
    guard = vec.add(hand, vec.mul(vec.normalize((0, -0.8, -0.6)), 0.06))
    fig.part(shapes.limb(vec.add(hand, (0, 0.06, 0.045)), guard, 0.016, 0.016, 6, c(WOOD)), "hand.R",
             shapes.limb_xform(vec.add(hand, (0, 0.06, 0.045)), guard), material=WEAPON)
    fig.part(shapes.cbox((0, 0, 0), (0.16, 0.025, 0.035), c(METAL)), "hand.R", vec.move(*guard),
             material=WEAPON)
    blade = shapes.limb(guard, tip, 0.022, 0.006, 4, c(METAL))
    fig.part(blade, "hand.R", vec.Xform(guard, vec.rotation_between((0, 1, 0), vec.sub(tip, guard)),
                                         (1.0, 1.0, 0.3)), material=WEAPON)
    fig.move_origin(PLAYER_ORIGIN)
    # Dead, the sword lies flat beside the body instead of pointing at the sky.
    humanoid.animate(fig, Style(fallen={"hand.R": (-37, 0, 0)}))
    return fig


def villager(material, extra=None):
    fig = Figure(material, Body(HEIGHT, girth=1.08 if extra == "merchant" else 1.0))
    c, s, y = fig.cell, fig.skel, fig.y
    head_top = fig.head_centre[1] + fig.head_radii[1]
    if extra == "merchant":
        # Broad felt hat and a short apron that flares over the thighs.
        fig.part(shapes.cylinder(0.2, 0.19, 0.02, 12, c(LEATHER)), "head",
                 vec.move(0, head_top - 0.05, 0))
        fig.part(shapes.cylinder(0.1, 0.09, 0.09, 10, c(LEATHER)), "head", vec.move(0, head_top - 0.04, 0))
        z = -0.11 * HEIGHT * 1.08 * 0.55 - 0.005
        fig.mesh.quad(material, [(-0.16, 0.72, z - 0.13), (0.16, 0.72, z - 0.13), (0.15, 1.08, z), (-0.15, 1.08, z)],
                      c(EXTRA), bone=s["pelvis"], both_sides=True)
    elif extra == "woman":
        # A bell skirt over the legs and a plait down the back.
        fig.part(shapes.cylinder(0.35, 0.19, 0.72, 12, c(EXTRA), caps=False, y0=0.36), "pelvis")
        fig.part(shapes.cylinder(0.19, 0.0, 0.02, 12, c(EXTRA), caps=False, y0=1.08), "pelvis")
        hc = fig.head_centre
        fig.part(shapes.limb((0, hc[1], 0.09), (0, hc[1] - 0.35, 0.13), 0.035, 0.02, 6,
                             c(humanoid.HAIR)), "head",
                 shapes.limb_xform((0, hc[1], 0.09), (0, hc[1] - 0.35, 0.13)))
    else:
        # A green waistcoat over the shirt.
        d = 0.11 * HEIGHT * 0.62
        fig.part(shapes.box((-0.105, y["waist"] - 0.01, -d), (0.105, y["shoulder"] - 0.03, d), c(EXTRA), "xXzZ"),
                 "chest")
    return fig


def generate(out):
    fig = player()
    save_skeleton(out, "Spieler", fig.skel)
    save_mesh(out, "Spieler", fig.mesh, "Spieler.skeleton")

    base = villager("Modelle/Mensch")
    humanoid.animate(base, Style())
    save_skeleton(out, "Mensch", base.skel)
    save_mesh(out, "Mensch", base.mesh, "Mensch.skeleton")
    for name, material, extra in (("Mensch_Haendler", "Modelle/Mensch_Haendler", "merchant"),
                                  ("Mensch_Frau", "Modelle/Mensch_Frau", "woman")):
        save_mesh(out, name, villager(material, extra).mesh, "Mensch.skeleton")
