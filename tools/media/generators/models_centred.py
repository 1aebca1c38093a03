"""Scenery whose origin is the middle of a box body, for the sector files' MODELL records: such a
record centres its box on the model's place, so the model stands on the ground when that place
lies half the box's height above it (a box that starts in the ground is pushed out of it).

Fass_Mitte: the barrel, 0.8 above its foot (the middle of a box 1.6 high, which stops the player).
"""
from generators.models_scenery import barrel
from kvmedia.modelout import save_mesh

BARREL_BODY_HEIGHT = 1.6


def generate(out):
    look = barrel().look
    look.translate((0, -BARREL_BODY_HEIGHT / 2, 0))
    save_mesh(out, "Fass_Mitte", look)
