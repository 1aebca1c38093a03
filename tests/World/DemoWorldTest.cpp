// The demo world's sector and scene files stay sound: every file reads whole, and the names
// and files they refer to are there.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "OgreFramework/DotSceneReader.h"
#include "Platform/Paths.h"
#include "SectorFile.h"
#include "support/TestSupport.h"

using namespace kelvanor;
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

}  // namespace
