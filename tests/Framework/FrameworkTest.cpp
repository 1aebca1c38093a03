#include <gtest/gtest.h>

#include <Ogre.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "OgreFramework/OgreFramework.h"
#include "Sky/SkySystem.h"
#include "support/HeadlessEngine.h"
#include "support/TestMeshes.h"
#include "support/Waiting.h"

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

// With a window the engine's work queue starts threads that log as they start and stop, and this
// engine's log takes no lock of its own: the lines the tests read must not be torn by them.
TEST(EngineLog, TakesLinesFromSeveralThreadsAtOnce) {
  kelvanor::test::LogLines log;
  constexpr int Threads = 8, Lines = 4000;
  std::vector<std::unique_ptr<kelvanor::test::TestThread>> threads;
  for (int t = 0; t < Threads; ++t) {
    threads.push_back(std::make_unique<kelvanor::test::TestThread>([&log, t] {
      bool skip = false;
      for (int i = 0; i < Lines; ++i)
        log.messageLogged("WorkerFunc - thread " + std::to_string(t) + " starting.",
                          Ogre::LML_NORMAL, false, "Ogre.log", skip);
    }, "a logging thread"));
  }
  for (auto& thread : threads) ASSERT_TRUE(thread->join());
  EXPECT_EQ(log.lines.size(), static_cast<std::size_t>(Threads * Lines));
  EXPECT_EQ(log.count("WorkerFunc - thread 3 starting."), static_cast<std::size_t>(Lines));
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

// A sector's dome and the sky on one scene, as the game has them: the dome goes first, then every
// part of the sky (which blends over it), then the scenery.
TEST(OgreFramework, TheSkyIsDrawnOverTheSectorsDomeAndBehindTheScenery) {
  kelvanor::test::HeadlessEngine engine(kelvanor::test::EngineOptions().scene("DrawOrderTest").framework());
  OgreFramework& framework = *engine.framework;
  Ogre::SceneManager* scene = framework.sceneManager;
  Ogre::MaterialManager::getSingleton().create("TestSky", Ogre::RGN_DEFAULT);
  ASSERT_TRUE(framework.setSkyDome("TestSky", 1000, 10, 8));
  using kelvanor::sky::SkySystem;
  framework.sky = new SkySystem(engine.root.get(), scene,
                                SkySystem::SkyDome | SkySystem::Moon | SkySystem::Sun |
                                    SkySystem::PointStarfield | SkySystem::Clouds);
  framework.sky->update(0);

  ASSERT_NE(scene->getSkyDomeNode(), nullptr);
  ASSERT_GT(scene->getSkyDomeNode()->numAttachedObjects(), 0u);
  Ogre::uint8 dome = 0;
  for (Ogre::MovableObject* object : scene->getSkyDomeNode()->getAttachedObjects())
    dome = std::max(dome, object->getRenderQueueGroup());
  const Ogre::uint8 scenery =
      scene->createEntity(kelvanor::test::buildMesh("DrawOrderGround", {kelvanor::test::upQuad(10)}))
          ->getRenderQueueGroup();

  std::vector<std::string> parts;
  for (const auto& [name, object] : scene->getMovableObjects(Ogre::ManualObjectFactory::FACTORY_TYPE_NAME)) {
    const auto* manual = static_cast<Ogre::ManualObject*>(object);
    ASSERT_FALSE(manual->getSections().empty());
    const std::string material = manual->getSections()[0]->getMaterialName();
    parts.push_back(material);
    EXPECT_GT(object->getRenderQueueGroup(), dome) << material;
    EXPECT_LT(object->getRenderQueueGroup(), scenery) << material;
  }
  std::sort(parts.begin(), parts.end());
  EXPECT_EQ(parts, (std::vector<std::string>{"KelvanorSky/Clouds", "KelvanorSky/Dome", "KelvanorSky/MoonDisc",
                                             "KelvanorSky/Stars", "KelvanorSky/SunDisc"}));
}

}  // namespace
