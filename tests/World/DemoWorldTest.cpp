// The demo world's sector and scene files stay sound: every file reads whole, the names and
// files they refer to are there, and every sector loads on an engine without a window with
// ground to stand on (the only entity errors are meshes the media tool has not made); the
// ground tiles meet without steps, and a ridge east of the village stops the walker.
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

#include "World/Level.h"
#include "OgreFramework/DotSceneLoader.h"
#include "OgreFramework/DotSceneReader.h"
#include "Player/PhysicObject.h"
#include "Physics/Shape.h"
#include "Platform/Paths.h"
#include "World/SectorFile.h"
#include "TestWorld.h"
#include "World/WorldManager.h"
#include "support/GameDirectory.h"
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
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
      if (onGround) velocity += direction * 40.0f;
      update();
    }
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

}  // namespace
