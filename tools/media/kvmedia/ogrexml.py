"""Writes Ogre's .mesh.xml and .skeleton.xml formats (as OgreXMLConverter 1.12 reads them).

Plain data in, text out; the builders in shapes.py and skeleton.py make the data.
"""
from xml.sax.saxutils import quoteattr

from . import vec


def num(value):
    text = f"{value:.5f}".rstrip("0").rstrip(".")
    return "0" if text in ("-0", "") else text


def _xyz(tag, v):
    return f'<{tag} x="{num(v[0])}" y="{num(v[1])}" z="{num(v[2])}"/>'


def mesh_xml(submeshes, skeleton=None):
    """submeshes: objects with .name, .material, .vertices [(px, py, pz, nx, ny, nz, u, v)],
    .triangles [(a, b, c)] counter-clockwise from the front, .bones [bone index per vertex or None]."""
    out = ["<mesh>", " <submeshes>"]
    for sub in submeshes:
        if len(sub.vertices) > 65535:
            raise ValueError(f"submesh {sub.name}: too many vertices for 16-bit indices")
        out.append(f'  <submesh material={quoteattr(sub.material)} usesharedvertices="false" '
                   'use32bitindexes="false" operationtype="triangle_list">')
        out.append(f'   <faces count="{len(sub.triangles)}">')
        out.extend(f'    <face v1="{a}" v2="{b}" v3="{c}"/>' for a, b, c in sub.triangles)
        out.append("   </faces>")
        out.append(f'   <geometry vertexcount="{len(sub.vertices)}">')
        uv_tag = 'texture_coords="1" texture_coord_dimensions_0="float2"'
        if skeleton is None:
            out.append(f'    <vertexbuffer positions="true" normals="true" {uv_tag}>')
            for px, py, pz, nx, ny, nz, u, v in sub.vertices:
                out.append(f'     <vertex>{_xyz("position", (px, py, pz))}{_xyz("normal", (nx, ny, nz))}'
                           f'<texcoord u="{num(u)}" v="{num(v)}"/></vertex>')
            out.append("    </vertexbuffer>")
        else:
            # Skinning rewrites positions and normals in a copy of their buffer; texture
            # coordinates sharing that buffer would be lost in the copy.
            out.append('    <vertexbuffer positions="true" normals="true">')
            for px, py, pz, nx, ny, nz, u, v in sub.vertices:
                out.append(f'     <vertex>{_xyz("position", (px, py, pz))}{_xyz("normal", (nx, ny, nz))}</vertex>')
            out.append("    </vertexbuffer>")
            out.append(f"    <vertexbuffer {uv_tag}>")
            for *_, u, v in sub.vertices:
                out.append(f'     <vertex><texcoord u="{num(u)}" v="{num(v)}"/></vertex>')
            out.append("    </vertexbuffer>")
        out.append("   </geometry>")
        if skeleton is not None:
            out.append("   <boneassignments>")
            for index, bone in enumerate(sub.bones):
                if bone is None:
                    raise ValueError(f"submesh {sub.name}: vertex {index} is bound to no bone")
                out.append(f'    <vertexboneassignment vertexindex="{index}" boneindex="{bone}" weight="1"/>')
            out.append("   </boneassignments>")
        out.append("  </submesh>")
    out.append(" </submeshes>")
    if skeleton is not None:
        out.append(f" <skeletonlink name={quoteattr(skeleton)}/>")
    out.append(" <submeshnames>")
    for index, sub in enumerate(submeshes):
        out.append(f'  <submeshname name={quoteattr(sub.name)} index="{index}"/>')
    out.append(" </submeshnames>")
    out.append("</mesh>")
    return "\n".join(out) + "\n"


def _rotation(tag, q):
    angle, axis = vec.to_axis_angle(q)
    return f'<{tag} angle="{num(angle)}">{_xyz("axis", axis)}</{tag}>'


def skeleton_xml(bones, animations):
    """bones: objects with .name, .parent (name or None), .offset (position in the parent's frame);
    every bone is unrotated in the binding pose. animations: objects with .name, .length and
    .tracks {bone name: [(time, translate, rotation quaternion)]}, relative to the binding pose."""
    out = ["<skeleton>", " <bones>"]
    for index, bone in enumerate(bones):
        out.append(f'  <bone id="{index}" name={quoteattr(bone.name)}>{_xyz("position", bone.offset)}'
                   f'{_rotation("rotation", vec.IDENTITY)}</bone>')
    out.append(" </bones>")
    out.append(" <bonehierarchy>")
    for bone in bones:
        if bone.parent is not None:
            out.append(f"  <boneparent bone={quoteattr(bone.name)} parent={quoteattr(bone.parent)}/>")
    out.append(" </bonehierarchy>")
    out.append(" <animations>")
    for anim in animations:
        out.append(f'  <animation name={quoteattr(anim.name)} length="{num(anim.length)}">')
        out.append("   <tracks>")
        for bone_name, keys in anim.tracks.items():
            out.append(f"    <track bone={quoteattr(bone_name)}>")
            out.append("     <keyframes>")
            for time, translate, rotation in keys:
                out.append(f'      <keyframe time="{num(time)}">{_xyz("translate", translate)}'
                           f'{_rotation("rotate", rotation)}</keyframe>')
            out.append("     </keyframes>")
            out.append("    </track>")
        out.append("   </tracks>")
        out.append("  </animation>")
    out.append(" </animations>")
    out.append("</skeleton>")
    return "\n".join(out) + "\n"
