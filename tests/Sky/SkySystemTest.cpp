#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <utility>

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
    // The sky works with the root and scene of the engine, so it is destroyed while both still
    // exist.
    sky.reset();
    engine.reset();
  }
  // Builds a sky that may set ambient light and fog, and leaves the scene already lit for the
  // given moment. The multipliers go in before the closing update so that they count in that first
  // result; a test that changes them later must update again.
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
  // Borrowed from the engine, as is the scene below; neither may be used after the engine is
  // reset.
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
  // With the sun about 68 degrees up, the downward part of the direction is about −0.93.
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
  // makeSky has already updated once without this minimum, so a second update is needed before it
  // shows.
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
  // The multiplier arrives in the scene unchanged as the density. At 0 the fog mode itself is
  // switched off, as the end of the test checks.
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
  // 3 seconds times 20 are 60 seconds of sky time, from 6:30 to 6:31. The listener is called by
  // hand, so no frame has to be rendered.
  event.timeSinceLastFrame = 3;  // one game minute at scale 20
  sky->frameStarted(event);
  EXPECT_EQ(sky->getUniversalClock().getGregorianDateTime().minute, 31);
  sky->shutdown();
  EXPECT_FALSE(scene->hasLight("KelvanorSkySunLight"));
  EXPECT_EQ(scene->getRootSceneNode()->numChildren(), 0u);
  // Destroying the sky after an explicit shutdown has to work too, with its scene objects already
  // gone.
  sky.reset();
}

// The least and the most opacity of the sky's own dome among its vertices above 30 degrees.
std::pair<float, float> highDomeOpacity(Ogre::SceneManager* scene) {
  float least = 1, most = 0;
  for (const auto& [name, object] : scene->getMovableObjects(Ogre::ManualObjectFactory::FACTORY_TYPE_NAME)) {
    auto* manual = static_cast<Ogre::ManualObject*>(object);
    if (manual->getSections().empty() || manual->getSections()[0]->getMaterialName() != "KelvanorSky/Dome") continue;
    const Ogre::VertexData* data = manual->getSections()[0]->getRenderOperation()->vertexData;
    const Ogre::VertexElement* position = data->vertexDeclaration->findElementBySemantic(Ogre::VES_POSITION);
    const Ogre::VertexElement* colour = data->vertexDeclaration->findElementBySemantic(Ogre::VES_DIFFUSE);
    Ogre::HardwareVertexBufferSharedPtr buffer = data->vertexBufferBinding->getBuffer(position->getSource());
    EXPECT_EQ(colour->getSource(), position->getSource());
    const auto* bytes = static_cast<const unsigned char*>(buffer->lock(Ogre::HardwareBuffer::HBL_READ_ONLY));
    for (std::size_t i = 0; i < data->vertexCount; ++i) {
      const unsigned char* vertex = bytes + i * buffer->getVertexSize();
      float* p;
      position->baseVertexPointerToElement(const_cast<unsigned char*>(vertex), &p);
      if (p[1] < 0.5f) continue;
      float alpha;
      if (colour->getType() == Ogre::VET_FLOAT4) {
        float* c;
        colour->baseVertexPointerToElement(const_cast<unsigned char*>(vertex), &c);
        alpha = c[3];
      } else {
        Ogre::uint32* c;  // packed, alpha in the top byte either way
        colour->baseVertexPointerToElement(const_cast<unsigned char*>(vertex), &c);
        alpha = static_cast<float>(*c >> 24) / 255.0f;
      }
      least = std::min(least, alpha);
      most = std::max(most, alpha);
    }
    buffer->unlock();
  }
  return {least, most};
}

TEST_F(HeadlessEngine, TheDomeIsWholeAloneAndLetsASectorsDomeShowByDay) {
  makeSky(2000, 6, 20, 12, 30);
  EXPECT_EQ(highDomeOpacity(scene), std::make_pair(1.0f, 1.0f)) << "alone, the dome is the sky";
  // The material has to exist before the scene's dome is made with it.
  Ogre::MaterialManager::getSingleton().create("SectorSky", Ogre::RGN_DEFAULT);
  scene->setSkyDome(true, "SectorSky", 10, 8, 1000, true);
  // The sky notices the new dome during an update; until then its vertices keep the opaque
  // colours.
  sky->update(0);
  EXPECT_LT(highDomeOpacity(scene).second, 0.01f) << "the sector's sky shows at noon";
  sky->getUniversalClock().setGregorianDateTime(2000, 6, 20, 0, 30, 0);
  sky->update(0);
  EXPECT_GT(highDomeOpacity(scene).first, 0.99f) << "the night covers it";
  // With the sector's dome gone, the same half past twelve must give full opacity again, so
  // nothing of the see-through state may linger.
  scene->setSkyDome(false, "");
  sky->getUniversalClock().setGregorianDateTime(2000, 6, 20, 12, 30, 0);
  sky->update(0);
  EXPECT_EQ(highDomeOpacity(scene), std::make_pair(1.0f, 1.0f));
}

}  // namespace
