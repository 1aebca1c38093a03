// The scatter and grass records in the sectors on an engine without a window: copies on the
// ground with their names and without bodies, grass layers with the record's values that stay
// hidden until the sector becomes the centre, and grass that stands on the new ground after a
// crossing.
#include <gtest/gtest.h>

#include <OgreEntity.h>
#include <OgreImage.h>
#include <OgreSceneNode.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Creatures/CreatureServices.h"
#include "Grass/GrassPages.h"
#include "TestWorld.h"
#include "World/Level.h"
#include "World/LevelScatter.h"
#include "World/Scatter.h"
#include "World/WorldManager.h"
#include "support/LogEntries.h"
#include "support/TestSupport.h"

using namespace kelvanor;
using kelvanor::test::engine;

namespace {

// A scene of the test ground lifted to `height`, with collision.
std::string raisedGround(const std::string& prefix, float height) {
  return "<scene formatVersion=\"1.0\">\n<nodes>\n  <node name=\"" + prefix + "Boden\"><position x=\"0\" y=\"" +
         std::to_string(height) + "\" z=\"0\"/><entity name=\"" + prefix +
         "Boden_col\" meshFile=\"TestGround\"/></node>\n</nodes>\n</scene>\n";
}

// A density map in the scenes folder: white but for a black column on the far left.
void writeDensityMap() {
  static bool written = false;
  if (written) return;
  written = true;
  Ogre::Image map(Ogre::PF_BYTE_RGB, 16, 16);
  for (uint32_t y = 0; y < 16; ++y)
    for (uint32_t x = 0; x < 16; ++x)
      map.setColourAt(x == 0 ? Ogre::ColourValue::Black : Ogre::ColourValue::White, x, y, 0);
  const std::filesystem::path file = std::filesystem::current_path() / "scenes" / "veg_dichte.png";
  map.save(file.string());
  test::writeSceneFile("veg_ground_3.scene", raisedGround("veg3_", 3));
}

std::string scatterRecord(int attempts, int seed, const std::string& circles = "0\n") {
  return "AGGREGATION3D\nTestBlock\n0\n0\n0\n" + std::to_string(attempts) + "\n" + std::to_string(seed) +
         "\n0.5 1.5\n-90 -90 90 90\n-90 -90 90 90\n-100 -100 100 100\n0.5\n" + circles;
}

// Page size 20, range 60, tufts 1 × 0.5 to 2 × 1, sway on, density 0.05, fading as given.
std::string grassRecord(const std::string& material = "Kelvanor/Gras", const std::string& map = "veg_dichte.png",
                        const std::string& fade = "1\n0\n", const std::string& pageSize = "20",
                        const std::string& density = "0.05") {
  return "AGGREGATION2D\n" + material + "\n" + map + "\n" + pageSize + "\n60\n1 0.5\n2 1\n1\n0.2\n1.5\n8\n" +
         density + "\n" + fade;
}

// The same turn (a quaternion and its negative are one).
bool sameTurn(const Ogre::Quaternion& a, const Ogre::Quaternion& b) { return std::fabs(a.Dot(b)) > 0.99999f; }

grass::GrassPages* pagesOf(const Level& level, std::size_t n = 0) {
  return level.grass.size() > n ? sectorGrassPages(level.grass[n].get()) : nullptr;
}

// Every blade's foot on the ground under it, and no top above that ground and the tallest tuft.
void expectOnTheGround(const grass::GrassPages& pages, float tallest) {
  const std::vector<grass::Blade> blades = pages.blades();
  ASSERT_FALSE(blades.empty());
  std::size_t wrong = 0;
  for (const grass::Blade& b : blades) {
    const float d = engine().groundBelow(b.x, b.z);
    ASSERT_GE(d, 0) << "a blade where there is no ground, at " << b.x << ", " << b.z;
    const float ground = 500.0f - d;
    if (std::fabs(b.y - ground) > 1e-3f || b.y + b.height > ground + tallest + 1e-3f) ++wrong;
  }
  EXPECT_EQ(wrong, 0u) << "of " << blades.size() << " blades";
}

class Vegetation : public ::testing::Test {
 protected:
  void SetUp() override {
    engine();
    writeDensityMap();
    log.reset();
    baseline = engine().counts();
    bodies = engine().world->bodyCount();
    services = engine().game.creatureServices();
  }
  void TearDown() override {
    for (auto& level : levels) level->unload();
    levels.clear();
    EXPECT_EQ(engine().counts(), baseline) << "a sector left something behind";
  }
  Level& load(const std::string& text, int i = 1, int j = 1, bool defer = false) {
    levels.push_back(std::make_unique<Level>());
    Level& level = *levels.back();
    level.deferBodies = defer;
    EXPECT_EQ(level.loadText(&services, text, "Level/L_veg.txt", 1000 + i - 1, 1000 + j - 1, i, j, counter), 0);
    return level;
  }
  std::vector<Ogre::Entity*> copies(const Level& level) const {
    std::vector<Ogre::Entity*> found;
    for (const auto& e : level.entities)
      if (e->getName().rfind("TestBlock_", 0) == 0) found.push_back(e.get());
    return found;
  }

  test::LogWatch log;
  test::SceneCounts baseline;
  std::size_t bodies = 0;
  CreatureServices services;
  int32_t counter = 0;
  std::vector<std::unique_ptr<Level>> levels;
};

}  // namespace

TEST_F(Vegetation, ScatteredCopiesStandOnTheGroundNamedByTheSharedCounterWithoutBodies) {
  const std::string text = "SZENE\nveg_ground_3.scene\n" + scatterRecord(25, 42);
  Level& first = load(text);
  const std::vector<Ogre::Entity*> made = copies(first);
  ASSERT_FALSE(made.empty());
  EXPECT_EQ(counter, static_cast<int32_t>(made.size()));
  EXPECT_EQ(engine().world->bodyCount(), bodies + 1) << "the ground's body alone";

  // Where the engine-free placement says, on the ground at 3, plus 0.5.
  sector::SectorFileContents record = sector::readSectorText(scatterRecord(25, 42));
  platform::RandomGenerator random(42);
  const std::vector<scatter::Copy> expected = scatter::place(
      std::get<sector::Aggregation3DRecord>(record.records.at(0).body), random, [](float, float) { return 497.0f; });
  ASSERT_EQ(made.size(), expected.size());
  for (std::size_t i = 0; i < made.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(made[i]->getName(), "TestBlock_" + std::to_string(i + 1));
    Ogre::SceneNode* node = made[i]->getParentSceneNode();
    EXPECT_NEAR(node->getPosition().x, expected[i].x, 1e-4f);
    EXPECT_NEAR(node->getPosition().y, 3.5f, 1e-4f);
    EXPECT_NEAR(node->getPosition().z, expected[i].z, 1e-4f);
    EXPECT_NEAR(node->getScale().y, expected[i].scale, 1e-5f);
    const Ogre::Quaternion turn(Ogre::Degree(expected[i].yaw), Ogre::Vector3::UNIT_Y);
    EXPECT_TRUE(sameTurn(node->getOrientation(), turn)) << expected[i].yaw;
  }

  // The same record in the sector east of it: the same copies, turns included, 200 further
  // east, the names running on.
  Level& second = load(scatterRecord(25, 42), 2, 1);
  const std::vector<Ogre::Entity*> again = copies(second);
  ASSERT_EQ(again.size(), made.size());
  for (std::size_t i = 0; i < again.size(); ++i) {
    EXPECT_EQ(again[i]->getName(), "TestBlock_" + std::to_string(made.size() + i + 1));
    const Ogre::SceneNode* a = made[i]->getParentSceneNode();
    const Ogre::SceneNode* b = again[i]->getParentSceneNode();
    EXPECT_NEAR(b->getPosition().x - 200, a->getPosition().x, 1e-3f);
    EXPECT_NEAR(b->getPosition().z, a->getPosition().z, 1e-4f);
    EXPECT_TRUE(sameTurn(b->getOrientation(), a->getOrientation()));
  }

  // No attempts: nothing, and the counter stays.
  const int32_t before = counter;
  EXPECT_TRUE(copies(load(scatterRecord(0, 42), 0, 1)).empty());
  EXPECT_EQ(counter, before);
  EXPECT_TRUE(log.entries().empty());
}

TEST_F(Vegetation, ScatterWaitsForTheGroundThatIsStillBeingBuilt) {
  Level& level = load("SZENE\nveg_ground_3.scene\n" + scatterRecord(10, 7), 1, 1, true);
  EXPECT_TRUE(copies(level).empty());
  scene::finishBodies(level);
  level.deferBodies = false;
  level.finishScatter(counter);
  const std::vector<Ogre::Entity*> made = copies(level);
  ASSERT_FALSE(made.empty());
  for (Ogre::Entity* e : made) EXPECT_NEAR(e->getParentSceneNode()->getPosition().y, 3.5f, 1e-4f);
  EXPECT_TRUE(level.pendingScatter.empty());
}

TEST_F(Vegetation, AMissingScatterMeshIsReportedOnceAndLeavesNothing) {
  Level& level = load("SZENE\nveg_ground_3.scene\n" +
                      scatterRecord(10, 7).replace(scatterRecord(10, 7).find("TestBlock"), 9, "Fehlt.mesh"));
  EXPECT_TRUE(copies(level).empty());
  const auto entries = log.entries();
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_NE(entries[0].message.find("Level/L_veg.txt, line 3"), std::string::npos) << entries[0].message;
}

TEST_F(Vegetation, AGrassRecordMakesAHiddenLayerWithItsValuesThatTheCentreShows) {
  Level& level = load("SZENE\nveg_ground_3.scene\n" + grassRecord());
  grass::GrassPages* pages = pagesOf(level);
  ASSERT_NE(pages, nullptr);
  EXPECT_FLOAT_EQ(pages->pageSize(), 20);
  EXPECT_FLOAT_EQ(pages->range(), 60);
  ASSERT_EQ(pages->layers().size(), 1u);
  const grass::LayerSettings& s = pages->layers()[0]->settings();
  EXPECT_EQ(s.material, "Kelvanor/Gras");
  EXPECT_EQ(s.densityMapFile, "veg_dichte.png");
  EXPECT_FLOAT_EQ(s.sizes.minWidth, 1);
  EXPECT_FLOAT_EQ(s.sizes.minHeight, 0.5f);
  EXPECT_FLOAT_EQ(s.sizes.maxWidth, 2);
  EXPECT_FLOAT_EQ(s.sizes.maxHeight, 1);
  EXPECT_TRUE(s.animated);
  EXPECT_FLOAT_EQ(s.swayLength, 0.2f);
  EXPECT_FLOAT_EQ(s.swaySpeed, 1.5f);
  EXPECT_FLOAT_EQ(s.swayDistribution, 8);
  EXPECT_FLOAT_EQ(s.density, 0.05f);
  EXPECT_EQ(s.fade, grass::FadeTechnique::Alpha);
  // The same square around the world's centre for every sector.
  EXPECT_EQ(s.mapBounds.minX, -130);
  EXPECT_EQ(s.mapBounds.minZ, -130);
  EXPECT_EQ(s.mapBounds.maxX, 130);
  EXPECT_EQ(s.mapBounds.maxZ, 130);
  EXPECT_EQ(pages->layers()[0]->densityMap().width(), 16);

  // Hidden after loading, and nothing is built while it stays so.
  EXPECT_FALSE(pages->isVisible());
  for (int frame = 0; frame < 3; ++frame) level.update();
  EXPECT_EQ(pages->buildCount(), 0);
  EXPECT_EQ(pages->pageCount(), 0u);

  level.activate();
  EXPECT_TRUE(pages->isVisible());
  EXPECT_EQ(pages->buildCount(), 1);
  // The test world's centre sector has ground at 3; its neighbours are not loaded, so the
  // strips around it grow nothing.
  expectOnTheGround(*pages, 1.0f);
  for (const grass::Blade& b : pages->blades()) {
    EXPECT_LE(std::fabs(b.x), 100.0f);
    EXPECT_GT(b.x, -114) << "the map's black column";
  }

  level.deactivate();
  EXPECT_FALSE(pages->isVisible());
  EXPECT_EQ(pages->pageCount(), 0u);
  EXPECT_TRUE(log.entries().empty());
}

// Tiny pages at a huge density ask for millions of blades and rays; the layer grows its bound's
// worth, quickly and in little memory, and the log book names the record's line.
TEST_F(Vegetation, AGrassRecordThatAsksForEndlessBladesIsThinnedToTheLayersBound) {
  Level& level = load("SZENE\nveg_ground_3.scene\n" + grassRecord("Kelvanor/Gras", "veg_dichte.png", "1\n0\n", "0.01", "1000"));
  const auto entries = log.entries();
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_NE(entries[0].message.find("line 3: the grass asks for"), std::string::npos) << entries[0].message;
  EXPECT_NE(entries[0].message.find("more than the 65536 of a layer"), std::string::npos) << entries[0].message;

  const std::size_t memoryBefore = test::residentBytes();
  const auto started = std::chrono::steady_clock::now();
  level.activate();
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  grass::GrassPages* pages = pagesOf(level);
  ASSERT_NE(pages, nullptr);
  const std::size_t blades = pages->blades().size();
  EXPECT_LE(blades, static_cast<std::size_t>(grass::MaxBladesPerLayer));
  // The centre sector's ground holds most of the area's grass.
  EXPECT_GT(blades, static_cast<std::size_t>(grass::MaxBladesPerLayer) / 3);
  EXPECT_LE(pages->pageCount(), 32u * 32u);
  expectOnTheGround(*pages, 1.0f);
  EXPECT_LT(test::residentBytes(), memoryBefore + (64u << 20));
  EXPECT_LT(seconds, 10.0);
  level.deactivate();
  EXPECT_EQ(pages->pageCount(), 0u);
}

TEST_F(Vegetation, TheFadeLinesChooseTheTechnique) {
  struct Case {
    const char* lines;
    grass::FadeTechnique fade;
  };
  for (const Case& c : {Case{"0\n0\n", grass::FadeTechnique::Default}, Case{"1\n0\n", grass::FadeTechnique::Alpha},
                        Case{"0\n1\n", grass::FadeTechnique::Grow}, Case{"1\n1\n", grass::FadeTechnique::AlphaGrow}}) {
    Level& level = load(grassRecord("Kelvanor/Gras", "veg_dichte.png", c.lines));
    ASSERT_NE(pagesOf(level), nullptr);
    EXPECT_EQ(pagesOf(level)->layers().at(0)->settings().fade, c.fade) << c.lines;
  }
}

TEST_F(Vegetation, AMissingDensityMapOrMaterialIsReportedAndGrowsNoGrass) {
  Level& noMap = load("SZENE\nveg_ground_3.scene\n" + grassRecord("Kelvanor/Gras", "fehlt.png"));
  Level& noMaterial = load(grassRecord("Kelvanor/KeinGras"), 0, 1);
  const auto entries = log.entries();
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_NE(entries[0].message.find("line 3: the density map 'fehlt.png'"), std::string::npos) << entries[0].message;
  EXPECT_NE(entries[1].message.find("line 1: the grass material 'Kelvanor/KeinGras'"), std::string::npos)
      << entries[1].message;
  for (Level* level : {&noMap, &noMaterial}) {
    ASSERT_EQ(level->grass.size(), 1u) << "the layer stays listed, without grass";
    level->activate();
    EXPECT_TRUE(pagesOf(*level)->blades().empty());
  }
}

namespace {

// The test world with meadows: the village and its eastern neighbour have grass, and the ground
// of the neighbour lies 5 higher, so that grass kept from before a crossing would float or sink.
class MeadowGrid : public ::testing::Test {
 protected:
  void SetUp() override {
    engine();
    writeDensityMap();
    test::writeSceneFile("veg_ground_5.scene", raisedGround("veg5_", 5));
    test::writeSectorFile(1000, 1000, test::testSectorText(1000, 1000) + grassRecord("Kelvanor/Gras", "veg_dichte.png", "0\n0\n"));
    test::writeSectorFile(1001, 1000, "SZENE\nveg_ground_5.scene\n" + grassRecord());
    baseline = engine().counts();
    world = std::make_unique<WorldManager>(engine().game.creatureServices());
    world->player = &mover;
  }
  void TearDown() override {
    world.reset();
    EXPECT_EQ(engine().counts(), baseline) << "the grid left something behind";
    test::writeSectorFile(1000, 1000, test::testSectorText(1000, 1000));
    test::writeSectorFile(1001, 1000, test::testSectorText(1001, 1000));
  }
  grass::GrassPages* centreGrass() const { return pagesOf(*world->level(1, 1)); }
  void cross(float x) {
    mover.position = Ogre::Vector3(x, 10, 0);
    world->update();
  }

  test::TestMover mover;
  test::SceneCounts baseline;
  std::unique_ptr<WorldManager> world;
};

}  // namespace

TEST_F(MeadowGrid, AfterEveryCrossingTheGrassStandsOnTheGroundOfTheNewCentre) {
  world->setCentre(1000, 1000);
  grass::GrassPages* village = centreGrass();
  ASSERT_NE(village, nullptr);
  ASSERT_TRUE(village->isVisible());
  expectOnTheGround(*village, 1.0f);
  const std::vector<grass::Blade> before = village->blades();
  // The strip over the border stands on the neighbour's higher ground.
  EXPECT_TRUE(std::any_of(before.begin(), before.end(), [](const grass::Blade& b) { return b.x > 100 && b.y == 5; }));
  EXPECT_FALSE(pagesOf(*world->level(2, 1))->isVisible()) << "the neighbour's grass stays hidden";
  EXPECT_EQ(pagesOf(*world->level(2, 1))->buildCount(), 0);

  // East: the neighbour is the centre, on its own ground at 5; the village's grass is hidden
  // and keeps no pages.
  cross(110.5f);
  ASSERT_EQ(world->getCentreX(), 1001);
  grass::GrassPages* meadow = centreGrass();
  ASSERT_NE(meadow, nullptr);
  ASSERT_TRUE(meadow->isVisible());
  expectOnTheGround(*meadow, 1.0f);
  const std::vector<grass::Blade> onMeadow = meadow->blades();
  EXPECT_TRUE(std::any_of(onMeadow.begin(), onMeadow.end(),
                          [](const grass::Blade& b) { return std::fabs(b.x) < 100 && b.y == 5; }));
  EXPECT_FALSE(village->isVisible());
  EXPECT_EQ(village->pageCount(), 0u);

  // And back: the village's grass again, as it was.
  cross(-110.5f);
  ASSERT_EQ(world->getCentreX(), 1000);
  ASSERT_EQ(centreGrass(), village);
  expectOnTheGround(*village, 1.0f);
  const std::vector<grass::Blade> after = village->blades();
  ASSERT_EQ(after.size(), before.size());
  for (std::size_t i = 0; i < after.size(); ++i) {
    ASSERT_EQ(after[i].x, before[i].x);
    ASSERT_EQ(after[i].y, before[i].y);
  }
}
