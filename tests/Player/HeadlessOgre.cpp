#include "HeadlessOgre.h"

#include <Ogre.h>
#include <OgreDefaultHardwareBufferManager.h>
#include <gtest/gtest.h>

namespace kelvanor::test {

namespace {

class HeadlessOgre : public ::testing::Environment {
 public:
  void SetUp() override {
    logs = new Ogre::LogManager();
    logs->createLog("ogre-test.log", true, false, true);  // no file, no console
    root = new Ogre::Root("", "", "");
    buffers = new Ogre::DefaultHardwareBufferManager();
    Ogre::MaterialManager::getSingleton().initialise();
  }
  void TearDown() override {
    delete root;  // before the buffers: it frees the meshes that use them
    delete buffers;
    delete logs;
    root = nullptr;
  }
  Ogre::Root* root = nullptr;

 private:
  Ogre::LogManager* logs = nullptr;
  Ogre::DefaultHardwareBufferManager* buffers = nullptr;
};

HeadlessOgre* const environment =
    static_cast<HeadlessOgre*>(::testing::AddGlobalTestEnvironment(new HeadlessOgre));

}  // namespace

Ogre::SceneManager* createScene() { return environment->root->createSceneManager(); }

void destroyScene(Ogre::SceneManager* scene) { environment->root->destroySceneManager(scene); }

}  // namespace kelvanor::test
