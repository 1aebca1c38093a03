// The demo world's sector and scene files stay sound: every file reads whole, the names and
// files they refer to are there, and every sector loads on an engine without a window with
// ground to stand on (the only entity errors are meshes the media tool has not made); the
// ground tiles meet without steps, and a ridge east of the village stops the walker; the player
// arrives free wherever the game puts it, and models with a body of their own stay put.
#include <gtest/gtest.h>

#include <OgreEntity.h>
#include <OgreSceneNode.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "Grass/GrassPages.h"
#include "World/Level.h"
#include "World/LevelScatter.h"
#include "OgreFramework/DotSceneLoader.h"
#include "OgreFramework/DotSceneReader.h"
#include "Player/PhysicObject.h"
#include "Player/Player.h"
#include "Physics/Body.h"
#include "Physics/PhysicsWorld.h"
#include "Physics/Shape.h"
#include "Platform/Paths.h"
#include "World/SectorFile.h"
#include "../World/TestWorld.h"
#include "World/WorldManager.h"
#include "support/GameDirectory.h"
#include "support/LogEntries.h"
#include "support/TestSupport.h"

using namespace kelvanor;
using kelvanor::test::engine;
namespace fs = std::filesystem;

namespace {

struct Sector {
  int32_t x, z;
};

std::vector<Sector> demoSectors() {
  std::vector<Sector> sectors;
  for (int32_t x = 998; x <= 1002; ++x)
    for (int32_t z = 998; z <= 1002; ++z) sectors.push_back({x, z});
  for (int32_t x = 994; x <= 996; ++x)
    for (int32_t z = 1009; z <= 1011; ++z) sectors.push_back({x, z});
  sectors.push_back({995, 993});
  return sectors;
}

std::string prefixOf(const Sector& s) { return std::to_string(s.x) + "_" + std::to_string(s.z) + "_"; }

bool startsWith(const std::string& text, const std::string& prefix) {
  return text.compare(0, prefix.size(), prefix) == 0;
}

void collectNames(const std::vector<scene::NodeRecord>& nodes, std::vector<std::string>& nodeNames,
                  std::vector<std::string>& objectNames, bool nested) {
  for (const scene::NodeRecord& node : nodes) {
    nodeNames.push_back(node.name);
    EXPECT_FALSE(nested) << node.name << ": demo scenes have no nested nodes";
    EXPECT_EQ(node.entities.size() + node.lights.size(), 1u) << node.name << ": one object per node";
    for (const auto& e : node.entities) objectNames.push_back(e.name);
    for (const auto& l : node.lights) objectNames.push_back(l.name);
    collectNames(node.children, nodeNames, objectNames, true);
  }
}

std::string fileText(const fs::path& path) { return test::readFileBytes(path); }

TEST(DemoWorld, EverySectorFileReadsWhole) {
  const fs::path game = test::gameDir();
  std::set<std::string> nodeNames, objectNames, scenes;
  std::string materials;
  for (const auto& entry : fs::directory_iterator(game / "Data" / "Materials")) materials += fileText(entry.path());

  for (const Sector& s : demoSectors()) {
    const std::string file = sector::sectorFileName(s.x, s.z);
    SCOPED_TRACE(file);
    const sector::SectorFileContents contents = sector::readSectorFile((game / file).string());
    ASSERT_EQ(contents.result, 0);

    bool ground = false;
    for (const sector::SectorRecord& record : contents.records) {
      if (const auto* szene = std::get_if<sector::SzeneRecord>(&record.body)) {
        EXPECT_TRUE(scenes.insert(szene->sceneFile).second) << szene->sceneFile << " used twice";
        const fs::path scenePath = game / "Data" / "Scenes" / szene->sceneFile;
        ASSERT_TRUE(fs::exists(scenePath)) << scenePath;
        const scene::SceneDocument doc = scene::readDotScene(fileText(scenePath));
        ASSERT_EQ(doc.status, scene::SceneStatus::Ok);
        EXPECT_FALSE(doc.nodesTransform.position || doc.nodesTransform.rotation || doc.nodesTransform.scale);
        std::vector<std::string> nodes, objects;
        collectNames(doc.nodes, nodes, objects, false);
        for (const std::string& n : nodes) {
          EXPECT_TRUE(startsWith(n, prefixOf(s))) << n;
          EXPECT_TRUE(nodeNames.insert(n).second) << n << " twice";
        }
        for (const std::string& n : objects) {
          EXPECT_TRUE(startsWith(n, prefixOf(s))) << n;
          EXPECT_TRUE(objectNames.insert(n).second) << n << " twice";
        }
        for (const auto& node : doc.nodes) {
          for (const auto& e : node.entities) {
            if (e.name == prefixOf(s) + "Boden_col") {
              ground = true;
              EXPECT_TRUE(fs::exists(game / "Data" / "Models" / e.meshFile)) << e.meshFile;
            }
          }
        }
      } else if (const auto* m = std::get_if<sector::ModellRecord>(&record.body)) {
        EXPECT_TRUE(startsWith(m->name, prefixOf(s))) << m->name;
        EXPECT_TRUE(objectNames.insert(m->name).second) << m->name << " twice";
        EXPECT_TRUE(nodeNames.insert(m->name).second) << m->name << " twice";
      } else if (const auto* music = std::get_if<sector::MusikRecord>(&record.body)) {
        EXPECT_TRUE(fs::exists(game / platform::toPath(music->file))) << music->file;
      } else if (const auto* sky = std::get_if<sector::SkyDomeRecord>(&record.body)) {
        EXPECT_NE(materials.find("material " + sky->material + "\n"), std::string::npos) << sky->material;
      }
    }
    EXPECT_TRUE(ground) << "every sector has ground to stand on";
  }
}

TEST(DemoWorld, MusicFilesHoldWhatTheirNamesSay) {
  const fs::path music = test::gameDir() / "Data" / "SFX" / "Musik";
  struct Case {
    const char* file;
    std::string magic;
  } cases[] = {{"Holzfaellerdorf.ogg", "OggS"}, {"Fichtenburg.ogg", "OggS"}, {"Wald.mp3", ""}};
  for (const Case& c : cases) {
    const std::string bytes = fileText(music / c.file);
    ASSERT_GT(bytes.size(), 1000u) << c.file;
    if (!c.magic.empty()) {
      EXPECT_EQ(bytes.substr(0, 4), c.magic) << c.file;
    } else {
      // An MPEG audio frame sync, or an ID3 tag before it.
      const bool frame = static_cast<unsigned char>(bytes[0]) == 0xFF && (static_cast<unsigned char>(bytes[1]) & 0xE0) == 0xE0;
      EXPECT_TRUE(frame || bytes.substr(0, 3) == "ID3") << c.file;
    }
  }
}

// How many entities of the sector's scenes name a mesh that is not there.
std::size_t missingMeshes(const Sector& s) {
  const fs::path game = test::gameDir();
  std::size_t missing = 0;
  for (const sector::SectorRecord& record : sector::readSectorFile(sector::sectorFileName(s.x, s.z)).records) {
    const auto* szene = std::get_if<sector::SzeneRecord>(&record.body);
    if (!szene) continue;
    const scene::SceneDocument doc =
        scene::readDotScene(test::readFileBytes(game / "Data" / "Scenes" / szene->sceneFile));
    for (const scene::NodeRecord& node : doc.nodes)
      for (const scene::EntityRecord& e : node.entities)
        missing += fs::exists(game / "Data" / "Models" / e.meshFile) ? 0 : 1;
  }
  return missing;
}

class DemoSectors : public ::testing::Test {
 protected:
  void SetUp() override {
    engine();  // before the change of directory: it writes the test world where the test runs
    inGame.emplace();
    baseline = engine().counts();
  }
  test::LogWatch log;  // made before the change of directory: the log book stays where it was
  std::optional<test::InGameDirectory> inGame;
  test::SceneCounts baseline;
};

TEST_F(DemoSectors, EverySectorLoadsWhole) {
  for (const Sector& s : demoSectors()) {
    SCOPED_TRACE(sector::sectorFileName(s.x, s.z));
    engine().logLines.lines.clear();
    {
      Level level;
      int32_t counter = 0;
      const CreatureServices services = engine().game.creatureServices();
      // Beside the centre, so that the sky dome stays as it is.
      ASSERT_EQ(level.load(&services, s.x, s.z, 0, 1, counter), 0);
      EXPECT_EQ(engine().logLines.count(scene::ErrorLoadingEntity), missingMeshes(s));
      EXPECT_FALSE(level.bodies.empty());
      // Ground under the middle of the sector and near its corners.
      for (const Ogre::Vector2& at : {Ogre::Vector2(0, 0), Ogre::Vector2(95, 95), Ogre::Vector2(-95, -95)})
        EXPECT_GT(engine().groundBelow(at.x - 200, at.y, 300), 0.0f) << at;
      EXPECT_FALSE(level.musicFile.empty());
      EXPECT_TRUE(fs::exists(platform::toPath(level.musicFile)));
    }
    EXPECT_EQ(engine().counts(), baseline);
  }
}

// The meadows grow grass from their maps, the forests stand scattered trees and rocks, and
// nothing about them goes to the log book.
TEST_F(DemoSectors, MeadowsAndForestsLoadTheirGrassAndScatter) {
  std::size_t meadows = 0, forests = 0;
  for (const Sector& s : demoSectors()) {
    SCOPED_TRACE(sector::sectorFileName(s.x, s.z));
    log.reset();
    Level level;
    int32_t counter = 0;
    const CreatureServices services = engine().game.creatureServices();
    ASSERT_EQ(level.load(&services, s.x, s.z, 0, 1, counter), 0);
    for (const test::LogEntry& entry : log.entries()) ADD_FAILURE() << entry;
    for (const auto& g : level.grass) {
      grass::GrassPages* pages = sectorGrassPages(g.get());
      ASSERT_NE(pages, nullptr);
      ASSERT_EQ(pages->layers().size(), 1u) << "the grass material is missing";
      EXPECT_FALSE(pages->layers()[0]->densityMap().empty());
      ++meadows;
    }
    if (counter > 0) ++forests;
  }
  EXPECT_GE(meadows, 3u);
  EXPECT_GE(forests, 10u);
}

// The grass of each meadow as it stands when the meadow is the centre: pages and blades as an
// unbounded layer grows them on this ground (the edges' cliffs take a few from the outer
// meadows), so the bound takes nothing from the demo.
TEST_F(DemoSectors, EachMeadowGrowsTheGrassItAlwaysHad) {
  struct Meadow {
    Sector sector;
    std::size_t pages, blades;
  };
  const Meadow meadows[] = {
      {{1000, 1000}, 149, 2123}, {{1001, 1000}, 169, 2418}, {{999, 1000}, 169, 2631},
      {{1000, 999}, 169, 2493},  {{1000, 1001}, 169, 2547},
  };
  WorldManager world(engine().game.creatureServices());
  for (const Meadow& m : meadows) {
    SCOPED_TRACE(sector::sectorFileName(m.sector.x, m.sector.z));
    ::testing::internal::CaptureStdout();
    world.setCentre(m.sector.x, m.sector.z);
    ::testing::internal::GetCapturedStdout();
    ASSERT_EQ(world.level(1, 1)->grass.size(), 1u);
    const grass::GrassPages* pages = sectorGrassPages(world.level(1, 1)->grass[0].get());
    ASSERT_NE(pages, nullptr);
    ASSERT_TRUE(pages->isVisible());
    EXPECT_EQ(pages->pageCount(), m.pages);
    EXPECT_EQ(pages->blades().size(), m.blades);
  }
}

TEST_F(DemoSectors, BothTeleportTargetsLoadWithoutFaults) {
  WorldManager world(engine().game.creatureServices());
  for (const Sector& centre : {Sector{1000, 1000}, Sector{995, 1010}}) {
    SCOPED_TRACE(std::to_string(centre.x) + ", " + std::to_string(centre.z));
    ::testing::internal::CaptureStdout();
    world.setCentre(centre.x, centre.z);
    const std::string console = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(console.find("FAULT"), std::string::npos) << console;
    EXPECT_TRUE(engine().scene->isSkyDomeEnabled());
  }
}

// The ground of the nine sectors around the start, in world units: each tile's triangles where
// the tile is drawn.
std::vector<physics::TriangleMesh> startGround(WorldManager& world) {
  ::testing::internal::CaptureStdout();
  world.setCentre(1000, 1000);
  ::testing::internal::GetCapturedStdout();
  std::vector<physics::TriangleMesh> tiles;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      const Sector s{1000 + i - 1, 1000 + j - 1};
      Ogre::SceneNode* node = engine().scene->getEntity(prefixOf(s) + "Boden_col")->getParentSceneNode();
      physics::TriangleMesh tile = physics::nodeTriangles(*node);
      for (Ogre::Vector3& v : tile.vertices) v = node->_getDerivedOrientation() * v + node->_getDerivedPosition();
      tiles.push_back(std::move(tile));
    }
  return tiles;
}

TEST_F(DemoSectors, GroundTilesMeetWithoutAStepAtTheirBorders) {
  WorldManager world(engine().game.creatureServices());
  const std::vector<physics::TriangleMesh> tiles = startGround(world);
  // Heights of the vertices on tile borders, by their place (to a centimetre) and tile.
  std::map<std::pair<long, long>, std::vector<float>> border;
  for (const physics::TriangleMesh& tile : tiles)
    for (const Ogre::Vector3& v : tile.vertices) {
      const float fx = std::fmod(std::abs(v.x) + 100.0f, 200.0f), fz = std::fmod(std::abs(v.z) + 100.0f, 200.0f);
      auto onBorder = [](float f) { return f < 1e-3f || f > 200.0f - 1e-3f; };
      if (onBorder(fx) || onBorder(fz))
        border[{std::lround(v.x * 100), std::lround(v.z * 100)}].push_back(v.y);
    }
  std::size_t shared = 0;
  for (const auto& [place, heights] : border) {
    const auto [low, high] = std::minmax_element(heights.begin(), heights.end());
    // A tile lists a vertex once per triangle: two tiles meet where a place has heights of both.
    if (heights.size() < 2) continue;
    EXPECT_NEAR(*low, *high, 1e-3f) << place.first / 100.0 << ", " << place.second / 100.0;
    ++shared;
  }
  // Twelve borders inside the 3 x 3, a vertex every few metres along each.
  EXPECT_GT(shared, 12u * 40u);
}

// The player's mover on the demo ground, walking one way for a few seconds.
class Walker : public PhysicObject {
 public:
  explicit Walker(Ogre::Vector3 start)
      : PhysicObject(
            [](const Ogre::Vector3& origin, const Ogre::Vector3& direction, float length, RayFaces faces) {
              return engine().framework->castRay(origin, direction, length, faces);
            },
            [] { return 1.0f / 60.0f; }),
        position(start) {}
  Ogre::Vector3 getPosition() const override { return position; }
  void setPosition(const Ogre::Vector3& p) override { position = p; }
  void walk(const Ogre::Vector3& direction, float seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) step(direction * 40.0f);
  }
  // One frame of the loop's push: 40 a frame walking, 60 running.
  void step(const Ogre::Vector3& push) {
    if (onGround) velocity += push;
    update();
  }
  Ogre::Vector3 position;
};

TEST_F(DemoSectors, TheRidgeEastOfTheVillageCannotBeWalkedUp) {
  WorldManager world(engine().game.creatureServices());
  startGround(world);
  // East from the meadow before it: the walk ends at the foot of the wall, well below its top.
  // The wall's line crosses z = 0 at x = 177; at walking pace 20 s would carry the walker 100 on.
  const float drop = engine().groundBelow(125, 0, 300);
  ASSERT_GT(drop, 0.0f);
  const Ogre::Vector3 start(125, 300 - drop + 0.9f, 0);
  Walker east(start);
  east.walk(Ogre::Vector3::UNIT_X, 20);
  EXPECT_GT(east.position.x, 150.0f) << "the walker did not get going";
  EXPECT_LT(east.position.x, 175.0f) << "over the ridge";
  EXPECT_LT(east.position.y, start.y + 12.0f) << "up the ridge";
  // Half as long the other way crosses the meadow freely.
  Walker west(start);
  west.walk(-Ogre::Vector3::UNIT_X, 10);
  EXPECT_LT(west.position.x, 80.0f);
}

// Where the land ends (a sector whose neighbour has no file), whoever walks or runs at the edge
// is stopped inside the land, anywhere along it and also when coming at it aslant: beyond it
// there is nothing to stand on.
TEST_F(DemoSectors, EveryEdgeTowardsASectorWithoutAFileStopsAWalkerOrRunner) {
  const fs::path game = test::gameDir();
  auto hasFile = [&](int32_t x, int32_t z) { return fs::exists(game / sector::sectorFileName(x, z)); };
  struct Side {
    int dx, dz;
    const char* name;
  } const sides[] = {{1, 0, "+x"}, {-1, 0, "-x"}, {0, 1, "south (+z)"}, {0, -1, "north (-z)"}};
  WorldManager world(engine().game.creatureServices());
  std::size_t edges = 0;
  for (const Sector& s : demoSectors()) {
    ASSERT_TRUE(hasFile(s.x, s.z));
    std::vector<const Side*> open;
    for (const Side& side : sides)
      if (!hasFile(s.x + side.dx, s.z + side.dz)) open.push_back(&side);
    if (open.empty()) continue;
    ::testing::internal::CaptureStdout();
    world.setCentre(s.x, s.z);
    ::testing::internal::GetCapturedStdout();
    // How far a place (world units, the sector as centre) lies from the nearest edge towards a
    // sector without a file; negative in such a sector.
    auto inside = [&](const Ogre::Vector3& p) {
      const int32_t x = s.x + static_cast<int32_t>(std::floor((p.x + 100) / 200));
      const int32_t z = s.z + static_cast<int32_t>(std::floor((p.z + 100) / 200));
      if (!hasFile(x, z)) return -1.0f;
      const float lx = p.x - (x - s.x) * 200.0f, lz = p.z - (z - s.z) * 200.0f;
      float d = 1000;
      for (const Side& side : sides)
        if (!hasFile(x + side.dx, z + side.dz)) d = std::min(d, 100 - (side.dx * lx + side.dz * lz));
      return d;
    };
    for (const Side* side : open) {
      ++edges;
      const Ogre::Vector2 out(static_cast<float>(side->dx), static_cast<float>(side->dz));
      const Ogre::Vector2 along(-out.y, out.x);
      float farthest = 0;  // some runs meet a tree or a rock, but not all of them
      for (float t : {-70.0f, -35.0f, 0.0f, 35.0f, 70.0f}) {
        for (float slant : {0.0f, 45.0f, -45.0f}) {
          // 70 inside the edge.
          const Ogre::Vector2 at = out * 30.0f + along * t;
          const float drop = engine().groundBelow(at.x, at.y, 300);
          ASSERT_GT(drop, 0.0f) << s.x << "," << s.z << " at " << at;
          const float a = Ogre::Math::DegreesToRadians(slant);
          const Ogre::Vector2 heading = out * std::cos(a) + along * std::sin(a);
          for (float push : {40.0f, 60.0f}) {
            Walker walker(Ogre::Vector3(at.x, 300 - drop + 0.9f, at.y));
            for (int frame = 0; frame < 12 * 60; ++frame) walker.step(Ogre::Vector3(heading.x, 0, heading.y) * push);
            const Ogre::Vector2 end(walker.position.x, walker.position.z);
            const std::string where = std::to_string(s.x) + "," + std::to_string(s.z) + " towards " + side->name +
                                      " from " + std::to_string(at.x) + ", " + std::to_string(at.y) +
                                      (push > 40 ? " running" : " walking") + " at " + std::to_string(slant) +
                                      " degrees, ends at " + std::to_string(end.x) + ", " + std::to_string(end.y);
            farthest = std::max(farthest, end.dotProduct(out));
            EXPECT_GT(inside(walker.position), 5.0f) << where << ": by or beyond the edge of the land";
            EXPECT_GT(engine().groundBelow(walker.position.x, walker.position.z, 300), 0.0f) << where;
          }
        }
      }
      EXPECT_GT(farthest, 50.0f) << s.x << "," << s.z << " towards " << side->name << ": nobody got near the edge";
    }
  }
  // The village's 5 x 5 and Fichtenburg's 3 x 3 have 20 and 12 edges; the far sector 4.
  EXPECT_EQ(edges, 36u);
}

// The hunter by the start sends the player to a bear in the forest south-east of the village:
// the way a player takes there (south past the long house, east of the rock at the border,
// along the forest's edge) and back is free to walk, in world coordinates.
TEST_F(DemoSectors, TheWayToTheHuntersBearCanBeWalkedThereAndBack) {
  WorldManager world(engine().game.creatureServices());
  startGround(world);
  const std::vector<Ogre::Vector2> there = {{-4.6f, 12.0f}, {6, 60}, {20, 100}, {40, 125}, {125, 134}};
  std::vector<Ogre::Vector2> way = there;
  way.insert(way.end(), there.rbegin() + 1, there.rend());
  const float drop = engine().groundBelow(way[0].x, way[0].y, 300);
  ASSERT_GT(drop, 0.0f);
  Walker walker(Ogre::Vector3(way[0].x, 300 - drop + 0.9f, way[0].y));
  for (std::size_t i = 1; i < way.size(); ++i) {
    // Running towards the point, as W with Left Shift does; twice the time it takes on the flat.
    const Ogre::Vector2 from(walker.position.x, walker.position.z);
    const int frames = static_cast<int>(2 * 60 * from.distance(way[i]) / 8.0f) + 60;
    for (int f = 0; f < frames; ++f) {
      const Ogre::Vector2 left = way[i] - Ogre::Vector2(walker.position.x, walker.position.z);
      if (left.length() < 1.0f) break;
      const Ogre::Vector2 d = left.normalisedCopy();
      walker.step(Ogre::Vector3(d.x, 0, d.y) * 60.0f);
    }
    EXPECT_LT(Ogre::Vector2(walker.position.x, walker.position.z).distance(way[i]), 1.0f)
        << "stuck at " << walker.position << " on the way from " << from << " to " << way[i];
  }
}

// Where the player may be put: the start place, the teleport keys' arrivals (the player keeps
// its place in the sector, lifted by 5, and falls) and both ends of every elevator.
struct Arrival {
  std::string what;
  Ogre::Vector3 at;  // the player's origin, 0.9 above its soles
  bool falls;        // from 5 above: the first thing below must be the ground
  bool elevator;     // carries the player onto a tower or into a lift, whose hulls it must clear
};

bool isGround(const physics::Body* body) {
  const Ogre::SceneNode* node = body->node();
  const std::string name = node ? node->getName() : "";
  return name.size() > 6 && name.compare(name.size() - 6, 6, "_Boden") == 0;
}

std::string bodyName(const physics::Body* body) {
  return body->node() ? body->node()->getName() : std::string("a body without a node");
}

// The reasons why the player could not stand at the arrival, none when it stands free.
std::vector<std::string> whatBlocks(const Arrival& arrival, float radius) {
  const physics::World& world = *engine().world;
  std::vector<std::string> found;
  auto note = [&](const std::string& why) {
    if (std::find(found.begin(), found.end(), why) == found.end()) found.push_back(why);
  };
  Ogre::Vector3 soles = arrival.at - Ogre::Vector3(0, 0.9f, 0);
  if (arrival.falls) {
    // It falls onto the first body below the place it appears at.
    const Ogre::Vector3 from = arrival.at + Ogre::Vector3(0, 5, 0);
    const std::vector<physics::RayHit> below = world.castRay(from, from - Ogre::Vector3(0, 100, 0));
    if (below.empty()) return {"no ground below"};
    if (!isGround(below.front().body)) note("lands on " + bodyName(below.front().body));
    soles = from - Ogre::Vector3(0, 100 * below.front().fraction, 0);
  }
  const float low = soles.y + 0.15f, high = soles.y + 1.8f;
  auto segment = [&](const Ogre::Vector3& a, const Ogre::Vector3& b) {
    for (const physics::RayHit& hit : world.castRay(a, b))
      if (!isGround(hit.body)) note("meets " + bodyName(hit.body));
  };
  // Through the player's room: upright lines on its axis and rim, lines across at three heights.
  for (int k = 0; k < 8; ++k) {
    const float angle = Ogre::Math::TWO_PI * k / 8;
    const Ogre::Vector3 rim(radius * std::cos(angle), 0, radius * std::sin(angle));
    segment(Ogre::Vector3(soles.x, low, soles.z) + rim, Ogre::Vector3(soles.x, high, soles.z) + rim);
    for (float y : {low, (low + high) / 2, high})
      segment(Ogre::Vector3(soles.x, y, soles.z) - rim, Ogre::Vector3(soles.x, y, soles.z) + rim);
  }
  segment(Ogre::Vector3(soles.x, low, soles.z), Ogre::Vector3(soles.x, high, soles.z));
  // Inside a closed hull (or under the ground), a ray up meets the back of a face first.
  const Ogre::Vector3 middle(soles.x, (low + high) / 2, soles.z), up = middle + Ogre::Vector3(0, 200, 0);
  const std::vector<physics::RayHit> fronts = world.castRay(middle, up, physics::RayFaces::FrontOnly);
  for (const physics::RayHit& hit : world.castRay(middle, up)) {
    const auto front = std::find_if(fronts.begin(), fronts.end(),
                                    [&](const physics::RayHit& f) { return f.body == hit.body; });
    if (front == fronts.end() || front->fraction > hit.fraction + 1e-4f) note("inside " + bodyName(hit.body));
  }
  // The models' bounds; an elevator's own tower and lift are met by their hulls above.
  engine().scene->getRootSceneNode()->_update(true, false);
  const Ogre::AxisAlignedBox room(soles.x - radius, low, soles.z - radius, soles.x + radius, high,
                                  soles.z + radius);
  for (const auto& [name, object] : engine().scene->getMovableObjects("Entity")) {
    if (name.size() > 10 && name.compare(name.size() - 10, 10, "_Boden_col") == 0) continue;
    if (arrival.elevator && (name.find("_Turm_") != std::string::npos || name.find("_Aufzug_") != std::string::npos))
      continue;
    if (object->getWorldBoundingBox(true).intersects(room)) note("within the bounds of " + name);
  }
  return found;
}

// The teleport keys keep the player's place in the sector, so both targets keep the ground
// around the start place open, as far as a new player goes before trying them.
constexpr float OpenAroundTheStart = 10.0f;

TEST_F(DemoSectors, EveryArrivalStandsFree) {
  Player_Init start;
  ASSERT_TRUE(start.load());
  ASSERT_EQ(start.startSectorX, 1000);
  ASSERT_EQ(start.startSectorZ, 1000);
  const float radius = std::max(start.Breite / 2, 0.4f);
  WorldManager world(engine().game.creatureServices());
  struct Centre {
    Sector sector;
    std::string name, key;
  } centres[] = {{{1000, 1000}, "the village", "F4"}, {{995, 1010}, "Fichtenburg", "F5"}};
  for (const Centre& c : centres) {
    ::testing::internal::CaptureStdout();
    world.setCentre(c.sector.x, c.sector.z);
    ::testing::internal::GetCapturedStdout();
    std::vector<Arrival> arrivals;
    if (c.sector.x == start.startSectorX && c.sector.z == start.startSectorZ)
      arrivals.push_back({"the start place", start.startPosition, false, false});
    for (float dx = -OpenAroundTheStart; dx <= OpenAroundTheStart; dx += 1)
      for (float dz = -OpenAroundTheStart; dz <= OpenAroundTheStart; dz += 1)
        if (dx * dx + dz * dz <= OpenAroundTheStart * OpenAroundTheStart)
          arrivals.push_back({c.key + " to " + c.name + " from the start place and around it",
                              start.startPosition + Ogre::Vector3(dx, 0, dz), true, false});
    std::size_t elevatorEnds = 0;
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j)
        for (const auto& e : world.level(i, j)->elevators)
          for (const Ogre::Vector3& end : {e->firstCentre, e->secondCentre}) {
            arrivals.push_back({"an end of an elevator near " + c.name, end, false, true});
            ++elevatorEnds;
          }
    EXPECT_GE(elevatorEnds, 2u) << "the watch tower's elevator near " << c.name;
    for (const Arrival& arrival : arrivals) {
      std::string blocks;
      for (const std::string& why : whatBlocks(arrival, radius)) blocks += "\n  " + why;
      EXPECT_EQ(blocks, "") << arrival.what << ", at " << arrival.at;
    }
  }
}

// A model with a body of its own stays where the sector put it: a heavy one (no gravity) that
// started inside the ground or another body would be pushed out and drift off for ever.
TEST_F(DemoSectors, ModelsWithAMassStayWhereTheyStand) {
  WorldManager world(engine().game.creatureServices());
  for (const Sector& centre : {Sector{1000, 1000}, Sector{995, 1010}}) {
    ::testing::internal::CaptureStdout();
    world.setCentre(centre.x, centre.z);
    ::testing::internal::GetCapturedStdout();
    std::vector<std::pair<const physics::Body*, Ogre::Vector3>> moving;
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j)
        for (const auto& body : world.level(i, j)->bodies)
          if (body && !body->isStatic()) moving.emplace_back(body.get(), body->position());
    if (centre.x == 1000) {
      EXPECT_FALSE(moving.empty()) << "the heavy barrel in the village";
    }
    for (int step = 0; step < 10 * 120; ++step) engine().world->step();
    for (const auto& [body, was] : moving)
      EXPECT_LT(body->position().distance(was), 0.05f) << bodyName(body) << " moved from " << was << " to "
                                                        << body->position();
  }
}

}  // namespace
