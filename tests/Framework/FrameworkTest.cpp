#include <gtest/gtest.h>

#include <Ogre.h>

#include "OgreFramework/OgreFramework.h"
#include "support/HeadlessEngine.h"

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
  kelvanor::test::HeadlessEngine engine(
      kelvanor::test::EngineOptions().scene("SkyDomeTest").framework());
  OgreFramework& framework = *engine.framework;
  EXPECT_FALSE(framework.setSkyDome("NoSuchMaterial", 5000, 10, 8));
  EXPECT_FALSE(framework.sceneManager->isSkyDomeEnabled());
  Ogre::MaterialManager::getSingleton().create("TestSky", Ogre::RGN_DEFAULT);
  EXPECT_TRUE(framework.setSkyDome("TestSky", 5000, 10, 8));
  EXPECT_TRUE(framework.sceneManager->isSkyDomeEnabled());
}

}  // namespace
