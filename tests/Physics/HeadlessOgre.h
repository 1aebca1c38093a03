#pragma once
// The engine without a window for the physics tests: a root without render system, buffers in
// system memory, one scene manager, and meshes built from plain vertex and index lists.
#include <OgreMesh.h>
#include <OgreRenderOperation.h>
#include <OgreSceneManager.h>
#include <OgreVector.h>

#include <cstdint>
#include <string>
#include <vector>

namespace kelvanor::test {

Ogre::SceneManager& headlessScene();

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

// A new node under the root (or the parent) at the position, with an entity of each mesh.
Ogre::SceneNode* nodeWith(const std::vector<Ogre::MeshPtr>& meshes,
                          const Ogre::Vector3& position = Ogre::Vector3::ZERO,
                          Ogre::SceneNode* parent = nullptr);

// Unique names for meshes, entities and nodes across a test program.
std::string uniqueName(const std::string& prefix);

}  // namespace kelvanor::test
