// One sector on an engine without a window: what its records make, its corpse timers, what it
// does when it becomes the centre, removing a model, and unloading.
#include <gtest/gtest.h>

#include <OgreEntity.h>
#include <OgreSceneNode.h>

#include <memory>
#include <string>

#include "Creatures/Figur.h"
#include "World/Level.h"
#include "OgreFramework/WindowManager.h"
#include "support/QuietWindow.h"
#include "OgreFramework/DotSceneLoader.h"
#include "Physics/Body.h"
#include "World/ScriptScheduleEntry.h"
#include "Sound/SoundManager.h"
#include "TestWorld.h"
#include "support/LogEntries.h"
#include "support/TestSupport.h"

using namespace kelvanor;
using kelvanor::test::engine;

namespace {

class LevelFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    engine();
    log.reset();
    baseline = engine().counts();
    device = std::make_shared<test::NamesDevice>();
    engine().game.soundManager = std::make_unique<SoundManager>(device);
    services = engine().game.creatureServices();
    services.itemWindows = &itemWindows;
    level.services = &services;
  }
  void TearDown() override {
    level.unload();
    EXPECT_EQ(engine().counts(), baseline) << "the sector left something behind";
    engine().game.soundManager.reset();
  }
  int32_t load(const std::string& text, int i = 1, int j = 1) {
    return level.loadText(&services, text, "Level/L_test.txt", 1000 + i - 1, 1000 + j - 1, i, j,
                          counter);
  }

  // A corpse of the creature (made and listed in the sector when none is given), dead for so long.
  Figur* corpseOf(float elapsed, Figur* figur = nullptr) {
    if (!figur) {
      figur = new Figur();
      level.figures.emplace_back(figur);
    }
    auto* corpse = new Corpse();
    corpse->figur = figur;
    corpse->elapsed = elapsed;
    level.corpses.emplace_back(corpse);
    return figur;
  }

  test::LogWatch log;
  test::SceneCounts baseline;
  std::shared_ptr<test::NamesDevice> device;
  test::ItemWindowsByName itemWindows;
  CreatureServices services;
  int32_t counter = 0;
  // Declared last and so destroyed first, while the services it points to still exist.
  Level level;
};

// Eight lines long; the line numbers expected in AFaultyLineKeepsWhatCameBefore count on that.
const char* const Atmosphere = "ATMOSPHAERE\n1500\n0\n0.35 0.3 0.4\n1\n0\n0.0015\n0.7 0.75 0.8\n";

TEST_F(LevelFixture, RecordsSetTheSectorsValues) {
  ASSERT_EQ(load(std::string(Atmosphere) +
                 "MUSIK\nfirst.ogg\n0.2\n0\n"
                 "SKYDOME\nNoSuchSky\n1000\n10\n8\n"
                 "MUSIK\nData\\SFX\\Musik\\Wald.mp3\n0.6\n1\n"
                 "INVENTAR\n2\nItems\\a.txt\nItems\\b.txt\n"),
            0);
  EXPECT_EQ(level.farClipDistance, 1500);
  EXPECT_TRUE(level.fogEnabled);
  EXPECT_FLOAT_EQ(level.ambientColour.g, 0.3f);
  EXPECT_FLOAT_EQ(level.fogDensity, 0.0015f);
  EXPECT_FLOAT_EQ(level.fogColour.b, 0.8f);
  // The second MUSIK replaces the first.
  EXPECT_EQ(level.musicFile, "Data\\SFX\\Musik\\Wald.mp3");
  EXPECT_FLOAT_EQ(level.musicVolume, 0.6f);
  EXPECT_TRUE(level.musicLoop);
  // The name is kept even though no such material exists, and the load still returns 0.
  EXPECT_EQ(level.skyDomeMaterial, "NoSuchSky");
  EXPECT_EQ(level.skyDomeTiling, 8);
}

TEST_F(LevelFixture, AFaultyLineKeepsWhatCameBefore) {
  // The second MODELL turns by −90 on its line 5: keyword at line 19, fault at 24.
  const std::string text = std::string(Atmosphere) +
                           "MODELL\nKept\nTestBlock\n1 0 1\n1 1 1\n0 0 0\n0\n0\n0 0 0\n0\n"
                           "MODELL\nLost\nTestBlock\n1 0 1\n1 1 1\n0 -90 0\n0\n0\n0 0 0\n0\n"
                           "ELEVATOR\n1 1 1 1\n2 2 2 1\n";
  EXPECT_EQ(load(text), 24);
  EXPECT_EQ(level.farClipDistance, 1500);
  ASSERT_EQ(level.entities.size(), 1u);
  EXPECT_EQ(level.entities[0]->getName(), "Kept");
  // Reading ends at the fault: this ELEVATOR record has the form that makes an elevator elsewhere,
  // but it is never reached.
  EXPECT_TRUE(level.elevators.empty());
}

TEST_F(LevelFixture, TheSkyDomeIsSetOnlyByTheCentreSector) {
  Ogre::MaterialManager::getSingleton().create("TestSky", "General");
  const std::string text = "SKYDOME\nTestSky\n1000\n10\n8\n";
  // The dome's own entities stay in the scene once made.
  engine().scene->setSkyDome(true, "TestSky");
  engine().scene->setSkyDome(false, "");
  // Counted again because the dome entities made just above remain, and TearDown would take them
  // for something the sector left behind.
  baseline = engine().counts();
  // Cell (0, 1) is the western neighbour, so its SKYDOME record must not touch the scene's dome.
  ASSERT_EQ(load(text, 0, 1), 0);
  EXPECT_FALSE(engine().scene->isSkyDomeEnabled());
  level.unload();
  Level centre;
  ASSERT_EQ(centre.loadText(&services, text, "centre", 1000, 1000, 1, 1, counter), 0);
  EXPECT_TRUE(engine().scene->isSkyDomeEnabled());
  // The scene outlives this test, so the dome is switched off again for those that follow.
  engine().scene->setSkyDome(false, "");
}

TEST_F(LevelFixture, AMissingSkyMaterialIsReportedAndTheRestLoads) {
  // The scene is shared between tests; with the dome off beforehand, the check below speaks only
  // about this load.
  engine().scene->setSkyDome(false, "");
  ASSERT_EQ(load("SKYDOME\nNoSuchSky\n1000\n10\n8\nELEVATOR\n1 1 1 1\n2 2 2 1\n"), 0);
  EXPECT_FALSE(engine().scene->isSkyDomeEnabled());
  EXPECT_EQ(level.elevators.size(), 1u);
}

TEST_F(LevelFixture, AMissingSceneFileIsLoggedAndTheRestLoads) {
  // The engine's log lines outlive a test, so older ones are dropped before counting.
  engine().logLines.lines.clear();
  ASSERT_EQ(load("SZENE\nnowhere.scene\nSZENE\ntest_1000_1000.scene\n"
                 "MODELL\nAfterScene\nTestBlock\n0 0 0\n1 1 1\n0 0 0\n0\n0\n0 0 0\n0\n"),
            0);
  EXPECT_EQ(engine().logLines.count(scene::ErrorCreatingDocument), 1u);
  EXPECT_EQ(level.entities.size(), 4u);  // the second scene's three and the model
  EXPECT_TRUE(engine().scene->hasEntity("AfterScene"));
}

TEST_F(LevelFixture, ModelsArePlacedIntoTheSectorWithTheirBodies) {
  const std::string text =
      "MODELL\nTreeBody\nTestBlock\n5 0 -5\n1 1 1\n0 0 0\n0\n1\n0 0 0\n0\n"
      "MODELL\nNoBody\nTestBlock\n-5 0 5\n1 1 1\n0 0 0\n0\n0\n0 0 0\n0\n"
      "MODELL\nMissing\nNoSuchMesh.mesh\n0 0 0\n1 1 1\n0 0 0\n0\n1\n0 0 0\n0\n"
      "MODELL\nTreeBody\nTestBlock\n0 0 0\n1 1 1\n0 0 0\n0\n1\n0 0 0\n0\n";
  ASSERT_EQ(load(text, 2, 1), 0);  // 200 to the east
  // The missing mesh and the taken name made nothing: no null entity, no empty body slot.
  ASSERT_EQ(level.entities.size(), 2u);
  ASSERT_EQ(level.bodies.size(), 1u);
  for (const auto& e : level.entities) EXPECT_NE(e, nullptr);
  EXPECT_NE(level.bodies[0], nullptr);
  EXPECT_EQ(test::entityPlace("TreeBody"), Ogre::Vector3(205, 0, -5));
  EXPECT_EQ(test::entityPlace("NoBody"), Ogre::Vector3(195, 0, 5));
  EXPECT_NEAR(engine().groundBelow(205, -5, 10), 9.0f, 1e-3);
  EXPECT_EQ(engine().groundBelow(195, 5, 10), -1.0f);
  std::vector<std::string> reports;
  for (const test::LogEntry& e : log.entries()) reports.push_back(e.message);
  EXPECT_EQ(reports, std::vector<std::string>(
                         {"Level/L_test.txt, line 21: the model 'Missing' (NoSuchMesh.mesh) could not be made",
                          "Level/L_test.txt, line 31: the model 'TreeBody' (TestBlock) could not be made"}));
}

TEST_F(LevelFixture, ElevatorsLieInTheirSector) {
  ASSERT_EQ(load("ELEVATOR\n30 1 -5 1.5\n30 15 -10 2\n", 0, 2), 0);
  ASSERT_EQ(level.elevators.size(), 1u);
  const Elevator& e = *level.elevators[0];
  // Cell (0, 2) has its origin at x = -200, z = 200: 30 - 200 = -170 and -5 + 200 = 195. Height
  // and half size are taken as written.
  EXPECT_EQ(e.firstCentre, Ogre::Vector3(-170, 1, 195));
  EXPECT_EQ(e.secondCentre, Ogre::Vector3(-170, 15, 190));
  EXPECT_EQ(e.firstHalfSize, 1.5f);
  EXPECT_EQ(e.secondHalfSize, 2.0f);
}

TEST_F(LevelFixture, CorpsesGoAfterThreeHundredSeconds) {
  struct Case {
    const char* name;
    float elapsed;
    bool gone;
  } cases[] = {{"below", 299.0f, false}, {"exactly 300", 299.5f, false}, {"above", 299.75f, true}};
  // The frame time is added before the limit is tested, and the limit itself still stays: 299.5 +
  // 0.5 = 300 is kept, 299.75 + 0.5 = 300.25 goes.
  engine().game.frameTime = 0.5f;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    corpseOf(c.elapsed);
    level.update();
    EXPECT_EQ(level.corpses.empty(), c.gone);
    EXPECT_EQ(level.figures.empty(), c.gone);
    // Where the corpse stayed, it and its figure would otherwise still be listed in the next case.
    level.unload();
  }
}

TEST_F(LevelFixture, TwoCorpsesDueTogetherGoInTwoFrames) {
  engine().game.frameTime = 1.0f;
  Figur* figures[2] = {corpseOf(300.0f), corpseOf(300.0f)};
  level.update();
  ASSERT_EQ(level.corpses.size(), 1u);
  EXPECT_EQ(level.corpses[0]->figur, figures[1]);
  ASSERT_EQ(level.figures.size(), 1u);
  EXPECT_EQ(level.figures[0].get(), figures[1]);
  level.update();
  EXPECT_TRUE(level.corpses.empty());
  EXPECT_TRUE(level.figures.empty());
}

TEST_F(LevelFixture, ACorpseWhoseCreatureIsGoneStays) {
  engine().game.frameTime = 1.0f;
  Figur stranger;
  // At 401 seconds the corpse is overdue, but its creature is not in level.figures, and without
  // finding it there the sector leaves the corpse alone.
  corpseOf(400.0f, &stranger);
  level.update();
  EXPECT_EQ(level.corpses.size(), 1u);
}

TEST_F(LevelFixture, ACharacterThatIsClearedAwayTakesItsTalkRecordWithIt) {
  engine().game.frameTime = 1.0f;
  auto* partner = new DialogPartner();
  partner->figur = corpseOf(300.0f);
  level.dialogPartners.emplace_back(partner);
  level.update();
  EXPECT_TRUE(level.figures.empty());
  EXPECT_TRUE(level.dialogPartners.empty());
}

TEST_F(LevelFixture, ActivationPlaysTheMusicShowsTheGrassAndArmsTheSchedule) {
  std::vector<std::string> notes;
  level.grass.emplace_back(new test::NotingGrass(notes));
  Scripting::ScriptScheduleEntry* entry =
      level.schedule.add(std::make_unique<Scripting::ScriptScheduleEntry>("Scripts/x.lua", 2, 6, 0, 7, 30, 0, 0));
  entry->armed = false;
  ASSERT_EQ(load("# no music, no atmosphere\n"), 0);

  // Without a camera the atmosphere is left alone; without MUSIK the music's name is empty.
  level.activate();
  EXPECT_EQ(device->music, std::vector<std::string>({""}));
  EXPECT_EQ(notes, std::vector<std::string>({"preload -130 -130 130 130", "show"}));
  EXPECT_TRUE(entry->armed);

  notes.clear();
  entry->armed = false;
  level.deactivate();
  level.update();
  level.activate();
  EXPECT_EQ(notes, std::vector<std::string>({"hide", "update", "preload -130 -130 130 130", "show"}));
  EXPECT_TRUE(entry->armed);
  level.unload();
  EXPECT_EQ(notes.back(), "deleted");
  EXPECT_TRUE(level.schedule.empty());
}

TEST_F(LevelFixture, TheMusicPathBecomesAFilePath) {
  ASSERT_EQ(load("MUSIK\nData\\SFX\\Musik\\Wald.mp3\n0.5\n1\n"), 0);
  level.activate();
  // Only the name handed to the device has its backslashes turned; level.musicFile keeps them as
  // the record wrote them.
  EXPECT_EQ(device->music, std::vector<std::string>({"Data/SFX/Musik/Wald.mp3"}));
}

TEST_F(LevelFixture, RemoveModel) {
  ASSERT_EQ(load("MODELL\nStone\nTestBlock\n0 0 0\n1 1 1\n0 0 0\n0\n1\n0 0 0\n0\n"
                 "SZENE\ntest_1000_1000.scene\n"),
            0);
  ASSERT_EQ(level.bodies.size(), 2u);  // the stone's and the scene's ground
  // A name only a body's node bears: the body goes, the answer is false.
  EXPECT_FALSE(level.removeModel("1000_1000_Boden"));
  EXPECT_EQ(level.bodies.size(), 1u);
  // Measured at (50, 50), away from the stone at the origin, so that only the scene's ground could
  // have answered.
  EXPECT_EQ(engine().groundBelow(50, 50), -1.0f);
  // An entity's name: its body goes, its model sinks by 30 each time.
  EXPECT_TRUE(level.removeModel("Stone"));
  EXPECT_TRUE(level.bodies.empty());
  // The second call finds no body any more but still succeeds, and the model sinks again: 0 - 30 -
  // 30 = -60.
  EXPECT_TRUE(level.removeModel("Stone"));
  EXPECT_EQ(test::entityPlace("Stone"), Ogre::Vector3(0, -60, 0));
  EXPECT_FALSE(level.removeModel("Nothing"));
}

TEST_F(LevelFixture, UnloadGivesEverythingBackAndTheSectorLoadsAgain) {
  test::writeSceneFile("busy.scene",
                       "<scene><nodes><node name='Busy'><node name='BusyChild'>"
                       "<entity name='BusyChild_col' meshFile='TestBlock'/></node>"
                       "<entity name='BusyA' meshFile='TestBlock'/><entity name='BusyB' meshFile='TestBlock'/>"
                       "<light name='BusyLight'/></node><node name='Empty'/></nodes>"
                       "<light name='BusySun'/></scene>");
  const std::string text =
      "SZENE\nbusy.scene\nMODELL\nBusyBox\nTestBlock\n0 0 0\n1 1 1\n0 0 0\n0\n1\n1 1 1\n10\n";
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    ASSERT_NO_THROW(ASSERT_EQ(load(text), 0));
    EXPECT_EQ(level.entities.size(), 4u);
    EXPECT_EQ(level.lights.size(), 2u);
    EXPECT_EQ(level.bodies.size(), 2u);
    auto* chest = new Kiste();
    physics::Body* unused = nullptr;
    chest->entity.reset(OgreFramework::getSingleton().createModel(unused, "BusyChest", "TestBlock", 0, 0, 0,
                                                                  1, 1, 1, 0, 0, 0, false, 0, 0, 0, 0));
    level.chests.emplace_back(chest);
    auto* figur = new Figur();
    figur->entity.reset(OgreFramework::getSingleton().createModel(unused, "BusyFigur", "TestBlock", 0, 0, 0,
                                                                  1, 1, 1, 0, 0, 0, false, 0, 0, 0, 0));
    level.figures.emplace_back(figur);
    level.unload();
    EXPECT_EQ(engine().counts(), baseline);
    EXPECT_EQ(engine().world->bodyCount(), 0u);
  }
}

}  // namespace

namespace {

// A window that frees its corpse when it closes, as the corpse window does.
struct CorpseWindow : kelvanor::test::QuietWindow {
  explicit CorpseWindow(Corpse* shown) : corpse(shown) { corpse->shown = true; }
  // Closing the window writes to the corpse, which is why the corpse must still exist at that
  // moment.
  ~CorpseWindow() override { corpse->shown = false; }
  Corpse* corpse;
};

TEST_F(LevelFixture, ACorpseOnShowOutlastsItsWindowNeverTheOtherWayRound) {
  engine().game.frameTime = 1.0f;
  WindowManager& windows = WindowManager::getInstance();
  corpseOf(100.0f);
  windows.addWindow("LEICHE", new CorpseWindow(level.corpses[0].get()), true);
  level.update();
  EXPECT_NE(windows.findWindow("LEICHE"), nullptr) << "not due: the window stays";
  level.corpses[0]->elapsed = 299.5f;
  level.update();
  EXPECT_EQ(windows.findWindow("LEICHE"), nullptr) << "closed before its corpse went";
  EXPECT_FALSE(windows.modalOpen);
  EXPECT_TRUE(level.corpses.empty());
  EXPECT_TRUE(level.figures.empty());
}

}  // namespace
