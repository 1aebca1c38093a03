#pragma once
// Meshes built in memory from plain vertex and index lists, for tests on an engine without a
// window (a root without render system and a default hardware buffer manager must exist).
#include <OgreMesh.h>
#include <OgreRenderOperation.h>
#include <OgreVector.h>

#include <cstdint>
#include <string>
#include <vector>

namespace kelvanor::test {

struct MeshPart {
  std::vector<Ogre::Vector3> vertices;
  std::vector<std::uint32_t> indices;  // none: the vertices in order
  Ogre::RenderOperation::OperationType operation = Ogre::RenderOperation::OT_TRIANGLE_LIST;
  bool sharedVertices = false;  // the mesh's shared vertex data (one list for all shared parts)
  bool index32 = false;
  bool normalBeforePosition = false;  // interleaved layout with the position second
};

// A mesh of the given parts, loaded in group "General"; the name must be new.
Ogre::MeshPtr buildMesh(const std::string& name, const std::vector<MeshPart>& parts);

// Corners and indices of a square in the xz plane centred on the origin at height y, facing up.
MeshPart upQuad(float size, float y = 0.0f);

}  // namespace kelvanor::test
