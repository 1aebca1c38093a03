#include <gtest/gtest.h>

#include <Ogre.h>
#include <OgreDefaultHardwareBufferManager.h>

#include <memory>

#include "OgreFramework/OgreFramework.h"

using kelvanor::OgreFramework;

namespace {

TEST(OgreFramework, IsTheSingletonFromConstructionToDestruction) {
  EXPECT_EQ(OgreFramework::getSingletonPtr(), nullptr);
  {
    OgreFramework framework(nullptr);
    EXPECT_EQ(OgreFramework::getSingletonPtr(), &framework);
    // Before the set-up the clock stands at zero and nothing is asked to stop.
    EXPECT_EQ(framework.timeScale, 0);
    EXPECT_EQ(framework.hour, 0);
    EXPECT_FALSE(framework.shutdownRequested);
  }
  EXPECT_EQ(OgreFramework::getSingletonPtr(), nullptr);
}

TEST(OgreFramework, TheSkyHelpersRefuseWithoutTheirEngineObjects) {
  OgreFramework framework(nullptr);
  EXPECT_FALSE(framework.setAtmosphere(1000, true, 0.01f, 1, 1, 1, 0.2f, 0.2f, 0.2f));
  EXPECT_FALSE(framework.setSkyDome("Sky/Clouds", 5000, 10, 8));
}

TEST(OgreFramework, SetSkyDomeReportsAMissingMaterial) {
  auto logs = std::make_unique<Ogre::LogManager>();
  logs->createLog("engine.log", true, false, true);
  auto root = std::make_unique<Ogre::Root>("", "", "");
  auto buffers = std::make_unique<Ogre::DefaultHardwareBufferManager>();
  Ogre::MaterialManager::getSingleton().initialise();
  {
    OgreFramework framework(nullptr);
    framework.sceneManager = root->createSceneManager("DefaultSceneManager", "SkyDomeTest");
    EXPECT_FALSE(framework.setSkyDome("NoSuchMaterial", 5000, 10, 8));
    EXPECT_FALSE(framework.sceneManager->isSkyDomeEnabled());
    Ogre::MaterialManager::getSingleton().create("TestSky", Ogre::RGN_DEFAULT);
    EXPECT_TRUE(framework.setSkyDome("TestSky", 5000, 10, 8));
    EXPECT_TRUE(framework.sceneManager->isSkyDomeEnabled());
    root->destroySceneManager(framework.sceneManager);
    framework.sceneManager = nullptr;
  }
  root.reset();  // its meshes go back to the buffer manager
  buffers.reset();
}

}  // namespace
