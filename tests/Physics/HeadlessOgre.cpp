#include "HeadlessOgre.h"

#include <Ogre.h>
#include <OgreDefaultHardwareBufferManager.h>
#include <gtest/gtest.h>

#include <memory>

namespace kelvanor::test {
namespace {

struct Engine {
  std::unique_ptr<Ogre::LogManager> logs;
  std::unique_ptr<Ogre::Root> root;
  std::unique_ptr<Ogre::DefaultHardwareBufferManager> buffers;
  Ogre::SceneManager* scene = nullptr;

  Engine() {
    logs = std::make_unique<Ogre::LogManager>();
    logs->createLog("physics-tests.log", true, false, true);
    root = std::make_unique<Ogre::Root>("", "", "");
    buffers = std::make_unique<Ogre::DefaultHardwareBufferManager>();
    Ogre::MaterialManager::getSingleton().initialise();
    scene = root->createSceneManager();
  }
  ~Engine() {
    root.reset();  // before the buffer manager its meshes use
    buffers.reset();
    logs.reset();
  }
};

Engine& engine() {
  static Engine instance;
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
