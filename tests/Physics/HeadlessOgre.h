#pragma once
// The engine without a window for the physics tests (support/HeadlessEngine.h with one scene
// manager), for the whole program; meshes come from support/TestMeshes.h.
#include <OgreSceneManager.h>
#include <OgreVector.h>

#include <string>
#include <vector>

#include "support/TestMeshes.h"

namespace kelvanor::test {

Ogre::SceneManager& headlessScene();

// A new node under the root (or the parent) at the position, with an entity of each mesh.
Ogre::SceneNode* nodeWith(const std::vector<Ogre::MeshPtr>& meshes,
                          const Ogre::Vector3& position = Ogre::Vector3::ZERO,
                          Ogre::SceneNode* parent = nullptr);

// Unique names for meshes, entities and nodes across a test program.
std::string uniqueName(const std::string& prefix);

}  // namespace kelvanor::test
