"""A model under construction: a mesh whose parts are bound rigidly to the bones of a skeleton."""
from . import shapes, vec
from .skeleton import Skeleton


class Rig:
    def __init__(self, material):
        self.material = material   # the material of parts that name none
        self.mesh = shapes.MeshBuilder()
        self.skel = Skeleton()

    def cell(self, k):
        return shapes.atlas(k)

    def part(self, geo, bone, xform=None, material=None):
        self.mesh.add(material or self.material, geo, xform, self.skel[bone])

    def limb(self, a, b, r0, r1, bone, cell, sides=7, material=None, uv=None):
        """A tapered cylinder from a to b in atlas cell `cell` (or with the texture mapping uv)."""
        geo = shapes.limb(a, b, r0, r1, sides, uv or self.cell(cell))
        self.part(geo, bone, shapes.limb_xform(a, b), material)

    def blob(self, centre, radii, bone, cell, rings=6, segments=10, material=None, uv=None, turn=None):
        """An ellipsoid; turn: a quaternion that turns it about its centre first."""
        geo = shapes.sphere(radii, rings, segments, uv or self.cell(cell))
        self.part(geo, bone, vec.Xform(centre, turn or vec.IDENTITY), material)
