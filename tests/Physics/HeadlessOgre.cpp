#include "HeadlessOgre.h"

#include <gtest/gtest.h>

#include "support/HeadlessEngine.h"

namespace kelvanor::test {
namespace {

HeadlessEngine& engine() {
  static HeadlessEngine instance(EngineOptions().scene());
  return instance;
}

// The engine is up before the first test, so that meshes can be built before any scene is asked for.
struct EngineFirst : ::testing::Environment {
  void SetUp() override { engine(); }
};
::testing::Environment* const engineFirst = ::testing::AddGlobalTestEnvironment(new EngineFirst);

}  // namespace

Ogre::SceneManager& headlessScene() { return *engine().scene; }

std::string uniqueName(const std::string& prefix) {
  static int counter = 0;
  return prefix + "_" + std::to_string(++counter);
}

Ogre::SceneNode* nodeWith(const std::vector<Ogre::MeshPtr>& meshes, const Ogre::Vector3& position,
                          Ogre::SceneNode* parent) {
  Ogre::SceneManager& scene = headlessScene();
  if (!parent) parent = scene.getRootSceneNode();
  Ogre::SceneNode* node = parent->createChildSceneNode(uniqueName("node"), position);
  for (const Ogre::MeshPtr& mesh : meshes) node->attachObject(scene.createEntity(uniqueName("entity"), mesh));
  return node;
}

}  // namespace kelvanor::test
