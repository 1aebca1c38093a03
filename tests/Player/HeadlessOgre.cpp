#include "HeadlessOgre.h"

#include <gtest/gtest.h>

#include <memory>

#include "support/HeadlessEngine.h"

namespace kelvanor::test {

namespace {

// One engine for the whole program, from its first test to its last.
class HeadlessOgre : public ::testing::Environment {
 public:
  void SetUp() override { engine = std::make_unique<HeadlessEngine>(EngineOptions()); }
  void TearDown() override { engine.reset(); }
  std::unique_ptr<HeadlessEngine> engine;
};

HeadlessOgre* const environment =
    static_cast<HeadlessOgre*>(::testing::AddGlobalTestEnvironment(new HeadlessOgre));

}  // namespace

Ogre::SceneManager* createScene() { return environment->engine->root->createSceneManager(); }

void destroyScene(Ogre::SceneManager* scene) { environment->engine->root->destroySceneManager(scene); }

}  // namespace kelvanor::test
