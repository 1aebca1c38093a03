// The world grid on the test world of 5 × 5 sectors: crossings in every direction, leaving a
// sector and coming back, re-centring, the console lines, and the questions it answers.
#include <gtest/gtest.h>

#include <OgreEntity.h>
#include <OgreLight.h>
#include <OgreSceneNode.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "Creatures/Figur.h"
#include "Items/Item.h"
#include "World/Level.h"
#include "Base/ScriptShared.h"
#include "World/SectorFile.h"
#include "TestWorld.h"
#include "World/WorldManager.h"
#include "OgreFramework/WindowManager.h"
#include "support/QuietWindow.h"

using namespace kelvanor;
using kelvanor::test::engine;

namespace {

// getline drops the line ends, so a text gives the same lines with or without a final one, and an
// empty text gives no lines.
std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Keeps the order of the lines. rfind with start 0 can match only at the very beginning, so it is
// a prefix test: a line that merely contains the words further on is not taken.
std::vector<std::string> loadLines(const std::vector<std::string>& lines) {
  std::vector<std::string> found;
  for (const std::string& l : lines)
    if (l.rfind("Lade Level ", 0) == 0) found.push_back(l);
  return found;
}

// Scene names carry the sector's world index, not its cell in the grid: name(999, 1000, "Mark")
// gives "999_1000_Mark". The same sector therefore keeps its names whichever cell it lies in.
std::string name(int x, int z, const char* what) {
  return std::to_string(x) + "_" + std::to_string(z) + "_" + what;
}

class WorldGrid : public ::testing::Test {
 protected:
  void SetUp() override {
    engine();
    baseline = engine().counts();
    CreatureServices services = engine().game.creatureServices();
    services.itemWindows = &itemWindows;
    world = std::make_unique<WorldManager>(services);
    world->player = &mover;
  }
  void TearDown() override {
    world.reset();
    EXPECT_EQ(engine().counts(), baseline) << "the grid left something behind";
    EXPECT_EQ(engine().world->bodyCount(), 0u);
  }
  // The console lines of one call.
  template <typename Call>
  std::vector<std::string> console(Call call) {
    ::testing::internal::CaptureStdout();
    call();
    return linesOf(::testing::internal::GetCapturedStdout());
  }

  // Everything a test sector placed is where its sector lies now, for all nine sectors.
  void expectNineSectorsInPlace() {
    const int cx = world->getCentreX(), cz = world->getCentreZ();
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) {
        // Cell (1, 1) is the centre; i runs along x and j along z. With the centre at 1000, 1000
        // cell (2, 0) holds sector 1001, 999.
        const int x = cx + i - 1, z = cz + j - 1;
        SCOPED_TRACE(std::to_string(x) + ", " + std::to_string(z));
        const Level* level = world->level(i, j);
        // A failed ASSERT leaves only this helper; the test that called it goes on.
        ASSERT_NE(level, nullptr);
        EXPECT_EQ(level->sectorX, x);
        EXPECT_EQ(level->sectorZ, z);
        // The centre sector lies at the origin and a sector is 200 units wide, so cell (0, 2) has
        // its origin at -200, 200.
        const float ox = (i - 1) * 200.0f, oz = (j - 1) * 200.0f;
        EXPECT_TRUE(test::entityPlace(name(x, z, "Mark")).positionEquals(Ogre::Vector3(ox + 5, 0, oz + 5), 1e-3f));
        EXPECT_TRUE(test::entityPlace(name(x, z, "Kind")).positionEquals(Ogre::Vector3(ox + 6, 0, oz + 5), 1e-3f));
        EXPECT_TRUE(engine().scene->getLight(name(x, z, "Lamp_L"))->getDerivedPosition().positionEquals(
            Ogre::Vector3(ox, 3, oz), 1e-3f));
        // The block's body and the ground's, where they are drawn.
        EXPECT_NEAR(engine().groundBelow(ox - 20, oz - 20, 10), 9.0f, 1e-3);
        // Over the block the answer is one unit smaller than over bare ground, so the two probes
        // tell the two bodies apart.
        EXPECT_NEAR(engine().groundBelow(ox + 50, oz + 50, 10), 10.0f, 1e-3);
        const auto up = world->findElevator(ox + 10, 1.5f, oz + 10);
        ASSERT_TRUE(up.has_value());
        EXPECT_TRUE(up->positionEquals(Ogre::Vector3(ox + 10, 21, oz + 10), 1e-3f));
      }
    // Nine sectors of four entities, one light, a body each for ground and block, and the
    // scene's own node with four nodes and the block's node: no more.
    EXPECT_EQ(engine().counts().entities, baseline.entities + 36);
    EXPECT_EQ(engine().counts().lights, baseline.lights + 9);
    // Per sector 1 + 4 + 1 = 6 nodes, and nine times that is 54.
    EXPECT_EQ(engine().counts().nodes, baseline.nodes + 54);
    // An absolute number, not one against the baseline: TearDown demands zero bodies, so every
    // test starts without any.
    EXPECT_EQ(engine().world->bodyCount(), 18u);
  }

  test::SceneCounts baseline;
  test::TestMover mover;
  test::ItemWindowsByName itemWindows;
  // Holds a plain pointer to mover. It is declared after it and so destroyed before it, even if
  // TearDown did not reset it.
  std::unique_ptr<WorldManager> world;
};

// The order of the lines is part of the check: i is the outer loop and j the inner one. The first
// pair in a line is the cell, the second the world index of the centre.
TEST_F(WorldGrid, SetCentreLoadsTheNineSectorsAroundIt) {
  mover.position = Ogre::Vector3(1, 2, 3);
  const auto lines = console([&] { EXPECT_TRUE(world->setCentre(1000, 1000)); });
  EXPECT_EQ(loadLines(lines),
            std::vector<std::string>({"Lade Level 0, 0 mit Zentralindex 1000, 1000",
                                      "Lade Level 0, 1 mit Zentralindex 1000, 1000",
                                      "Lade Level 0, 2 mit Zentralindex 1000, 1000",
                                      "Lade Level 1, 0 mit Zentralindex 1000, 1000",
                                      "Lade Level 1, 1 mit Zentralindex 1000, 1000",
                                      "Lade Level 1, 2 mit Zentralindex 1000, 1000",
                                      "Lade Level 2, 0 mit Zentralindex 1000, 1000",
                                      "Lade Level 2, 1 mit Zentralindex 1000, 1000",
                                      "Lade Level 2, 2 mit Zentralindex 1000, 1000"}));
  EXPECT_EQ(mover.position, Ogre::Vector3(1, 7, 3));  // lifted by 5
  // A teleport lifts the player but does not hold the input back, unlike a crossing, which sets 10
  // frames.
  EXPECT_EQ(mover.inputBlock, 0);
  expectNineSectorsInPlace();
}

TEST_F(WorldGrid, ConstructionSaysSoWithoutALineEnd) {
  ::testing::internal::CaptureStdout();
  // Captured directly and not through console(), because splitting into lines would hide whether a
  // line end was written.
  WorldManager other(engine().game.creatureServices());
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), " in constructor");
}

// The border lies at 110, ten units beyond the sector's edge at 100, and 110 itself does not
// cross. The overlap stops a player from flipping to and fro: crossing east at 110.01 puts him at
// -89.99, well short of the western border at -110. A diagonal crossing is one step of the centre
// and loads five cells, as row and column share a corner.
TEST_F(WorldGrid, Crossings) {
  struct Case {
    const char* name;
    Ogre::Vector3 at;
    int dx, dz;
    std::vector<std::string> loaded;  // "i, j" of the cells loaded anew
  } cases[] = {
      {"stays at 110", {110, 2, -110}, 0, 0, {}},
      {"east", {110.01f, 2, 30}, 1, 0, {"2, 0", "2, 1", "2, 2"}},
      {"west", {-111, 2, 0}, -1, 0, {"0, 0", "0, 1", "0, 2"}},
      {"north", {0, 2, -120}, 0, -1, {"0, 0", "1, 0", "2, 0"}},
      {"south", {-40, 2, 110.5f}, 0, 1, {"0, 2", "1, 2", "2, 2"}},
      {"diagonal", {111, 2, -111}, 1, -1, {"0, 0", "1, 0", "2, 0", "2, 1", "2, 2"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Brings every case back to the same grid. The position is set afterwards because setCentre
    // lifts the player by 5, and inputBlock is cleared because the crossing before left it at 10.
    world->setCentre(1000, 1000);
    mover.position = c.at;
    mover.inputBlock = 0;
    const auto lines = console([&] { world->update(); });

    const int cx = 1000 + c.dx, cz = 1000 + c.dz;
    EXPECT_EQ(world->getCentreX(), cx);
    EXPECT_EQ(world->getCentreZ(), cz);
    std::vector<std::string> expected;
    for (const std::string& cell : c.loaded)
      expected.push_back("Lade Level " + cell + " mit Zentralindex " + std::to_string(cx) + ", " + std::to_string(cz));
    EXPECT_EQ(loadLines(lines), expected);
    const bool crossed = c.dx != 0 || c.dz != 0;
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "WorldManager: all thread have been called to stop!!!"),
              crossed ? 1 : 0);
    // The player: 200 back against the crossing and half a unit up; input held for 10 frames.
    const Ogre::Vector3 moved = crossed ? c.at + Ogre::Vector3(-200.0f * c.dx, 0.5f, -200.0f * c.dz) : c.at;
    // East, for example: (110.01, 2, 30) becomes (-89.99, 2.5, 30).
    EXPECT_TRUE(mover.position.positionEquals(moved, 1e-3f)) << mover.position;
    EXPECT_EQ(mover.inputBlock, crossed ? 10 : 0);
    // The sectors left behind are gone from the scene.
    for (int x = 999; x <= 1001; ++x)
      for (int z = 999; z <= 1001; ++z) {
        // A sector stays if the new grid still covers it. Going east from 1000, the sectors with x
        // = 999 go and six of the nine stay; on the diagonal four stay.
        const bool kept = std::abs(x - cx) <= 1 && std::abs(z - cz) <= 1;
        EXPECT_EQ(engine().scene->hasEntity(name(x, z, "Mark")), kept) << x << ", " << z;
      }
    expectNineSectorsInPlace();
  }
}

// 500 is far beyond the border of 110, so only the lack of a centre keeps update() from crossing.
// It must not touch the empty cells either.
TEST_F(WorldGrid, BeforeTheFirstCentreNothingCrosses) {
  mover.position = Ogre::Vector3(500, 0, 0);
  const auto lines = console([&] { world->update(); });
  EXPECT_TRUE(lines.empty());
  EXPECT_EQ(mover.position, Ogre::Vector3(500, 0, 0));
  EXPECT_EQ(world->level(1, 1), nullptr);
}

TEST_F(WorldGrid, ASectorLeftAndEnteredAgainLoadsAsBefore) {
  world->setCentre(1000, 1000);
  const test::SceneCounts loaded = engine().counts();
  // 115 crosses east: the centre becomes 1001 and the column at 999 is unloaded. The step to -115
  // below crosses back and loads that column again.
  mover.position = Ogre::Vector3(115, 0, 0);
  world->update();
  EXPECT_FALSE(engine().scene->hasEntity("999_1000_Mark"));
  mover.position = Ogre::Vector3(-115, 0, 0);
  // Ogre throws when a name is created twice in a scene, so a node or entity left over from the
  // first visit would show here.
  ASSERT_NO_THROW(world->update());
  EXPECT_EQ(world->getCentreX(), 1000);
  EXPECT_EQ(engine().counts(), loaded);
  expectNineSectorsInPlace();
  // And once more through a teleport.
  ASSERT_NO_THROW(world->setCentre(1000, 1000));
  EXPECT_EQ(engine().counts(), loaded);
}

TEST_F(WorldGrid, ItemWindowsCloseBeforeATeleportAndBeforeACrossing) {
  // The window manager is a singleton that outlives the test, so HELPSCREEN, which the world
  // leaves open, has to be closed by hand after each half.
  WindowManager& windows = WindowManager::getInstance();
  auto openItemWindows = [&] {
    windows.addWindow("KISTE", new test::QuietWindow(), true);
    windows.addWindow("ITEMINFORMATION", new test::QuietWindow(), false);
    windows.addWindow("HELPSCREEN", new test::QuietWindow(), false);
  };
  openItemWindows();
  world->setCentre(1000, 1000);
  EXPECT_EQ(windows.findWindow("KISTE"), nullptr);
  EXPECT_EQ(windows.findWindow("ITEMINFORMATION"), nullptr);
  // KISTE was the window that set this flag; closing it has to clear the flag too, not just remove
  // the window.
  EXPECT_FALSE(windows.modalOpen);
  EXPECT_NE(windows.findWindow("HELPSCREEN"), nullptr) << "other windows stay";
  windows.closeWindow("HELPSCREEN");

  openItemWindows();
  mover.position = Ogre::Vector3(0, 0, 50);
  world->update();
  EXPECT_NE(windows.findWindow("KISTE"), nullptr) << "no crossing, no closing";
  mover.position = Ogre::Vector3(0, 0, 115);
  world->update();
  EXPECT_EQ(windows.findWindow("KISTE"), nullptr);
  EXPECT_EQ(windows.findWindow("ITEMINFORMATION"), nullptr);
  windows.closeWindow("HELPSCREEN");
}

TEST_F(WorldGrid, CorpsesChestsAndCreaturesMoveWithTheirSector) {
  world->setCentre(1000, 1000);
  Level& east = *world->level(2, 1);
  auto* figur = new Figur();
  figur->position = Ogre::Vector3(210, 0, 5);
  figur->moveTarget = Ogre::Vector3(220, 0, 6);
  figur->wanderArea[0] = 150, figur->wanderArea[1] = -50, figur->wanderArea[2] = 250, figur->wanderArea[3] = 50;
  east.figures.emplace_back(figur);
  world->addCorpse(figur);
  auto* chest = new Kiste();
  chest->position = Ogre::Vector3(230, 0, 0);
  east.chests.emplace_back(chest);

  mover.position = Ogre::Vector3(111, 0, 0);
  world->update();
  ASSERT_EQ(world->level(1, 1), &east);
  EXPECT_EQ(figur->position, Ogre::Vector3(10, 0, 5));
  EXPECT_EQ(figur->moveTarget, Ogre::Vector3(20, 0, 6));
  EXPECT_EQ(figur->wanderArea[0], -50);
  EXPECT_EQ(figur->wanderArea[2], 50);
  EXPECT_EQ(figur->wanderArea[1], -50);
  EXPECT_EQ(world->findCorpse(10, 5), east.corpses[0].get());
  EXPECT_EQ(world->findChest(30, 0), chest);
}

TEST_F(WorldGrid, SetCentreStopsTheScriptsBeforeAnythingIsUnloaded) {
  struct Witness : Figur {
    explicit Witness(int& seen_) : seen(seen_) {}
    ~Witness() override { seen = Scripting::scriptsRunning ? 1 : 0; }
    int& seen;
  };
  world->setCentre(1000, 1000);
  int seen = -1;
  world->level(0, 0)->figures.emplace_back(new Witness(seen));
  Scripting::scriptsRunning = true;
  world->setCentre(995, 1010);
  EXPECT_EQ(seen, 0);
  EXPECT_FALSE(Scripting::scriptsRunning);
}

TEST_F(WorldGrid, MissingAndFaultySectorFilesAreReportedAndTheGameGoesOn) {
  std::filesystem::remove(sector::sectorFileName(999, 1000));
  test::writeSectorFile(1001, 1000, "ELEVATOR\n1 1 1 1\n2 2 2 1\nMUSIK\nm.ogg\n2\n1\n");
  const auto lines = console([&] { world->setCentre(1000, 1000); });
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "INIT FAULT: Kann Leveldatei 999, 1000 nicht oeffnen!"), 1);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "Level FAULT: Fehler in Leveldatei 1001, 1000, Zeile 6!"), 1);
  // A missing file still gives a level, only an empty one, so the grid has no hole at that cell.
  ASSERT_NE(world->level(0, 1), nullptr);
  EXPECT_TRUE(world->level(0, 1)->entities.empty());
  EXPECT_EQ(world->level(2, 1)->elevators.size(), 1u);
  EXPECT_TRUE(world->level(2, 1)->musicFile.empty());
  EXPECT_FALSE(loadLines(lines).empty());
  // A crossing into the faulty sector loads on; the new sectors stay inactive.
  mover.position = Ogre::Vector3(120, 0, 0);
  world->update();
  EXPECT_EQ(world->getCentreX(), 1001);
}

// Only a damaged save centres the world at the end of the coordinates: the neighbours beyond it
// wrap round to the other end (sectors without files), and a crossing goes on from there.
TEST_F(WorldGrid, AtTheEndOfTheCoordinatesTheNeighboursWrapRound) {
  constexpr int32_t Max = std::numeric_limits<int32_t>::max();
  constexpr int32_t Min = std::numeric_limits<int32_t>::min();
  auto says = [](const std::vector<std::string>& lines, const std::string& line) {
    return std::count(lines.begin(), lines.end(), line) == 1;
  };
  // Cell (2, 0) is one past both ends: x goes from Max to Min and z from Min to Max. The opposite
  // corner, cell (0, 2), lies at Max - 1, Min + 1 and does not wrap.
  auto lines = console([&] { world->setCentre(Max, Min); });
  EXPECT_TRUE(says(lines, "INIT FAULT: Kann Leveldatei -2147483648, 2147483647 nicht oeffnen!"));
  EXPECT_TRUE(says(lines, "INIT FAULT: Kann Leveldatei 2147483646, -2147483647 nicht oeffnen!"));
  EXPECT_EQ(world->level(2, 0)->sectorX, Min);
  EXPECT_EQ(world->level(2, 0)->sectorZ, Max);

  // Crosses east and north at once, both over the end. The new corner cell (2, 0) is then Min + 1,
  // Max - 1.
  mover.position = Ogre::Vector3(120, 0, -120);
  lines = console([&] { world->update(); });
  EXPECT_EQ(world->getCentreX(), Min);
  EXPECT_EQ(world->getCentreZ(), Max);
  EXPECT_TRUE(says(lines, "INIT FAULT: Kann Leveldatei -2147483647, 2147483646 nicht oeffnen!"));
}

// The questions: a small world of records in the grid's sectors.
class WorldQuestions : public WorldGrid {
 protected:
  void SetUp() override {
    WorldGrid::SetUp();
    world->setCentre(1000, 1000);
  }
  Figur* addFigur(int i, int j, Ogre::Vector3 at) {
    auto* f = new Figur();
    f->position = at;
    world->level(i, j)->figures.emplace_back(f);
    return f;
  }
  Kiste* addChest(int i, int j, Ogre::Vector3 at) {
    auto* k = new Kiste();
    k->position = at;
    world->level(i, j)->chests.emplace_back(k);
    return k;
  }
};

TEST_F(WorldQuestions, ChestsWithinTwoUnitsInGridOrder) {
  Kiste* later = addChest(1, 1, {0, 0, 0});
  Kiste* sameCellLater = addChest(1, 1, {0.5f, 0, 0});
  Kiste* lowerCell = addChest(0, 2, {1, 50, 1});
  struct Case {
    float x, z;
    Kiste* found;
  } cases[] = {
      {1.99f, -0.5f, lowerCell},  // two within reach: the lower cell first; y does not count
      {-1.99f, 0, later},
      {-2.0f, 0, nullptr},
      {0, -2.0f, nullptr},
      {0.4f, -1.5f, later},  // two in one sector: the earlier one
      {2.4f, -1, sameCellLater},
      {0.5f, 2.9f, lowerCell},
  };
  for (const Case& c : cases) EXPECT_EQ(world->findChest(c.x, c.z), c.found) << c.x << ", " << c.z;
}

TEST_F(WorldQuestions, CorpsesAndTheirPurge) {
  Figur* looted[3];
  for (Figur*& f : looted) {
    f = addFigur(1, 1, {0, 0, 0});
    world->addCorpse(f);
  }
  Figur* carrying = addFigur(1, 1, {5, 0, 5});
  carrying->backpack.push_back(new Item());  // something to loot
  world->addCorpse(carrying);
  Figur stranger;
  world->addCorpse(&stranger);  // in no sector: no corpse
  ASSERT_EQ(world->level(1, 1)->corpses.size(), 4u);
  // Three corpses lie on the same spot, and the one added first is found.
  EXPECT_EQ(world->findCorpse(1.99f, 0)->figur, looted[0]);
  EXPECT_EQ(world->findCorpse(2.0f, 0), nullptr);
  // The purge drops the corpses with nothing to loot but keeps their creatures: one corpse
  // remains, while all four creatures stay in the sector.
  world->purgeCorpses();
  ASSERT_EQ(world->level(1, 1)->corpses.size(), 1u);
  EXPECT_EQ(world->level(1, 1)->corpses[0]->figur, carrying);
  EXPECT_EQ(world->level(1, 1)->figures.size(), 4u);
}

TEST_F(WorldQuestions, TalkPartnersInACube) {
  Figur* character = addFigur(1, 1, {10, 0, 10});
  auto* partner = new DialogPartner();
  partner->figur = character;
  partner->talkRadius = 2;
  world->level(1, 1)->dialogPartners.emplace_back(partner);
  EXPECT_EQ(world->findTalkPartner(11.9f, 1.9f, 8.1f), partner);  // a corner: cube, not sphere
  EXPECT_EQ(world->findTalkPartner(12.0f, 0, 10), nullptr);
  EXPECT_EQ(world->findTalkPartner(10, -2.0f, 10), nullptr);
}

TEST_F(WorldQuestions, ElevatorsBothWaysAndTheFirstCubeFirst) {
  auto* e = new Elevator();
  e->firstCentre = {0, 0, 0};
  e->firstHalfSize = 3;
  e->secondCentre = {0, 2, 0};
  e->secondHalfSize = 3;
  world->level(1, 1)->elevators.emplace(world->level(1, 1)->elevators.begin(), e);
  EXPECT_EQ(world->findElevator(0, 1, 0), Ogre::Vector3(0, 2, 0));  // in both: the second end
  EXPECT_EQ(world->findElevator(0, 4, 0), Ogre::Vector3(0, 0, 0));
  EXPECT_FALSE(world->findElevator(0, 5, 0).has_value());
}

TEST_F(WorldQuestions, CreaturesByNameAndEnemies) {
  Figur* a = addFigur(0, 0, {});
  a->Name = L"Bäcker";
  Figur* b = addFigur(2, 2, {});
  b->Name = L"Goblin";
  EXPECT_EQ(world->findFigur(L"Goblin"), b);
  EXPECT_EQ(world->findFigur(L"Bäcker"), a);
  EXPECT_EQ(world->findFigur(L"goblin"), nullptr);

  // All three must hold: hostile, after the player, and state 1. The rows switch them off in turn.
  // The creature stands in the last cell, so the search has to go through the whole grid.
  struct Case {
    bool hostile, targetsPlayer;
    int32_t state;
    bool near;
  } cases[] = {{true, true, 1, true},   {true, true, 2, false},  {true, false, 1, false},
               {false, true, 1, false}, {false, false, 1, false}};
  for (const Case& c : cases) {
    b->hostile = c.hostile;
    b->targetsPlayer = c.targetsPlayer;
    b->state = c.state;
    EXPECT_EQ(world->isEnemyNear(), c.near) << c.hostile << c.targetsPlayer << c.state;
  }
}

}  // namespace
