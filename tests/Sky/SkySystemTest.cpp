#include <gtest/gtest.h>

#include <memory>

#include "Sky/SkySystem.h"
#include "support/HeadlessEngine.h"

using kelvanor::sky::SkySystem;
using kelvanor::test::EngineOptions;

namespace {

// The engine without a render system or a window: enough for scene objects and lights.
class HeadlessEngine : public ::testing::Test {
 protected:
  void SetUp() override {
    engine = std::make_unique<kelvanor::test::HeadlessEngine>(EngineOptions().scene("SkyTest"));
    root = engine->root.get();
    scene = engine->scene;
  }
  void TearDown() override {
    sky.reset();
    engine.reset();
  }
  void makeSky(int year, int month, int day, int hour, int minute) {
    sky = std::make_unique<SkySystem>(root, scene,
                                      SkySystem::SkyDome | SkySystem::Sun | SkySystem::Moon |
                                          SkySystem::PointStarfield | SkySystem::Clouds);
    sky->setManageAmbientLight(true);
    sky->setManageSceneFog(true);
    sky->getSun().setAmbientMultiplier(Ogre::ColourValue(0.5f, 0.5f, 0.25f, 1));
    sky->getSun().setDiffuseMultiplier(Ogre::ColourValue(1, 1, 0.5f, 1));
    sky->getUniversalClock().setGregorianDateTime(year, month, day, hour, minute, 0);
    sky->update(0);
  }

  std::unique_ptr<kelvanor::test::HeadlessEngine> engine;
  Ogre::Root* root = nullptr;
  Ogre::SceneManager* scene = nullptr;
  std::unique_ptr<SkySystem> sky;
};

TEST_F(HeadlessEngine, TheSunLightsTheSceneByDayThroughTheGamesMultipliers) {
  makeSky(2000, 6, 20, 12, 0);
  Ogre::Light* sun = sky->getSun().getMainLight();
  ASSERT_NE(sun, nullptr);
  EXPECT_EQ(sun->getType(), Ogre::Light::LT_DIRECTIONAL);
  EXPECT_TRUE(sun->isVisible());
  // The light shines down from the sun.
  const Ogre::Vector3 toward = sun->getDerivedDirection();
  EXPECT_LT(toward.y, -0.9f);
  // Diffuse: the sunlight times (1, 1, 0.5); the blue half of the red.
  const Ogre::ColourValue diffuse = sun->getDiffuseColour();
  EXPECT_NEAR(diffuse.b, 0.5f * sky->getState().sunLight.b, 1e-5);
  EXPECT_NEAR(diffuse.r, sky->getState().sunLight.r, 1e-5);
  // Ambient: at least the sunlight times (0.5, 0.5, 0.25).
  const Ogre::ColourValue ambient = scene->getAmbientLight();
  EXPECT_GE(ambient.r, 0.5f * sky->getState().sunLight.r - 1e-5);
  EXPECT_GE(ambient.b, 0.25f * sky->getState().sunLight.b - 1e-5);
}

TEST_F(HeadlessEngine, AtNightTheMinimumAmbientLightHolds) {
  makeSky(2000, 6, 20, 0, 30);
  sky->setMinimumAmbientLight(Ogre::ColourValue(0.3f, 0.2f, 0.1f, 1));
  sky->update(0);
  EXPECT_FALSE(sky->getSun().getMainLight()->isVisible());
  const Ogre::ColourValue ambient = scene->getAmbientLight();
  EXPECT_GE(ambient.r, 0.3f);
  EXPECT_GE(ambient.g, 0.2f);
  EXPECT_GE(ambient.b, 0.1f);
  EXPECT_LT(ambient.r, 0.5f) << "the night is not lit like the day";
}

TEST_F(HeadlessEngine, FogFollowsTheDensityMultiplier) {
  makeSky(2000, 6, 20, 12, 0);
  sky->setGlobalFogDensityMultiplier(0.002f);
  sky->setGlobalFogColourMultiplier(Ogre::ColourValue(1, 0.5f, 0.5f, 1));
  sky->update(0);
  EXPECT_EQ(scene->getFogMode(), Ogre::FOG_EXP2);
  EXPECT_FLOAT_EQ(scene->getFogDensity(), 0.002f);
  EXPECT_NEAR(scene->getFogColour().g, 0.5f * sky->getState().horizon.g, 1e-5);
  sky->setGlobalFogDensityMultiplier(0);
  sky->update(0);
  EXPECT_EQ(scene->getFogMode(), Ogre::FOG_NONE);
}

TEST_F(HeadlessEngine, ItsFrameListenerAdvancesTheClockAndShutdownLeavesTheScene) {
  makeSky(2000, 6, 20, 6, 30);
  sky->getUniversalClock().setTimeScale(20);
  root->addFrameListener(sky.get());
  Ogre::FrameEvent event{};
  event.timeSinceLastFrame = 3;  // one game minute at scale 20
  sky->frameStarted(event);
  EXPECT_EQ(sky->getUniversalClock().getGregorianDateTime().minute, 31);
  sky->shutdown();
  EXPECT_FALSE(scene->hasLight("KelvanorSkySunLight"));
  EXPECT_EQ(scene->getRootSceneNode()->numChildren(), 0u);
  sky.reset();
}

}  // namespace
