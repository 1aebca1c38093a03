"""Writes a built mesh or skeleton as XML into the work folder and converts it into game/."""
import pathlib

from . import ogrexml

MODELS = "Data/Models/"


def _convert(out, name, text):
    xml = out.work("models/" + name + ".xml")
    target = pathlib.Path(out.path(MODELS + name))
    # An unchanged source keeps the binary as it is, so a rerun costs no conversion.
    if xml.exists() and target.exists() and xml.read_text() == text:
        return target
    xml.write_text(text)
    return out.convert_xml(xml, MODELS + name)


def save_mesh(out, name, builder, skeleton=None):
    """name without extension; skeleton: the .skeleton file the mesh links to, or None."""
    return _convert(out, name + ".mesh", ogrexml.mesh_xml(builder.result(), skeleton))


def save_skeleton(out, name, skeleton):
    return _convert(out, name + ".skeleton", ogrexml.skeleton_xml(skeleton.bones, skeleton.animations))
