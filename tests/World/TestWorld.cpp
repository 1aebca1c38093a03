#include "TestWorld.h"

#include <OgreEntity.h>
#include <OgreSceneNode.h>

#include <filesystem>

#include "OgreFramework/WindowManager.h"
#include "World/SectorFile.h"
#include "support/TestMeshes.h"
#include "support/TestSupport.h"
#include "support/ImageCodecSanitizer.h"

namespace kelvanor::test {
namespace fs = std::filesystem;

namespace {

fs::path scenesFolder() { return fs::current_path() / "scenes"; }

std::string prefix(int x, int z) { return std::to_string(x) + "_" + std::to_string(z) + "_"; }

}  // namespace

std::string testSceneText(int x, int z) {
  const std::string p = prefix(x, z);
  return "<scene formatVersion=\"1.0\">\n<nodes>\n"
         "  <node name=\"" + p + "Boden\"><entity name=\"" + p + "Boden_col\" meshFile=\"TestGround\"/></node>\n"
         "  <node name=\"" + p + "Mark\"><position x=\"5\" y=\"0\" z=\"5\"/>\n"
         "    <node name=\"" + p + "Kind\"><position x=\"1\" y=\"0\" z=\"0\"/>\n"
         "      <entity name=\"" + p + "Kind\" meshFile=\"TestBlock\"/></node>\n"
         "    <entity name=\"" + p + "Mark\" meshFile=\"TestBlock\"/></node>\n"
         "  <node name=\"" + p + "Lamp\"><position x=\"0\" y=\"3\" z=\"0\"/>\n"
         "    <light name=\"" + p + "Lamp_L\" type=\"point\"/></node>\n"
         "</nodes>\n</scene>\n";
}

// Every sector: its scene (ground with collision, a marker with a child, a lamp), a block with a body from
// its mesh at (-20, 0, -20), and an elevator from (10, 1, 10) up to (10, 21, 10).
std::string testSectorText(int x, int z) {
  const std::string p = prefix(x, z);
  return "# test sector\n"
         "SZENE\n"
         "test_" + std::to_string(x) + "_" + std::to_string(z) + ".scene\n"
         "MODELL\n" + p + "Block\nTestBlock\n-20 0 -20\n1 1 1\n0 0 0\n0\n1\n0 0 0\n0\n"
         "ELEVATOR\n10 1 10 1.5\n10 21 10 1.5\n";
}

void writeSectorFile(int x, int z, const std::string& text) {
  const fs::path path = fs::current_path() / sector::sectorFileName(x, z);
  fs::create_directories(path.parent_path());
  writeFileBytes(path, text);
}

void writeSceneFile(const std::string& name, const std::string& text) {
  engine();
  writeFileBytes(scenesFolder() / name, text);
  // The engine lists a folder's files when the folder is added.
  Ogre::ResourceGroupManager& groups = Ogre::ResourceGroupManager::getSingleton();
  groups.removeResourceLocation(scenesFolder().string(), "General");
  groups.addResourceLocation(scenesFolder().string(), "FileSystem", "General");
}

void buildTestMeshes() {
  if (Ogre::MeshManager::getSingleton().resourceExists("TestGround", "General")) return;
  buildMesh("TestGround", {upQuad(200.0f)});
  buildMesh("TestBlock", {upQuad(2.0f, 1.0f)});
}

namespace {

// The files come first: the engine lists the scene folder when it starts.
// Written anew by every test program's start (the tests of one program take turns).
struct TestWorldFiles {
  TestWorldFiles() {
    fs::remove_all(scenesFolder());
    fs::remove_all(fs::current_path() / "Level");
    fs::create_directories(scenesFolder());
    for (int x = 998; x <= 1002; ++x)
      for (int z = 998; z <= 1002; ++z) {
        writeSectorFile(x, z, testSectorText(x, z));
        writeFileBytes(scenesFolder() / ("test_" + std::to_string(x) + "_" + std::to_string(z) + ".scene"),
                       testSceneText(x, z));
      }
  }
};

struct TestEngine : TestWorldFiles {
  TestEngine() { buildTestMeshes(); }
  WorldEngine engine{{scenesFolder()}};
};

}  // namespace

WorldEngine& engine() {
  static TestEngine instance;
  return instance.engine;
}

Ogre::Vector3 entityPlace(const std::string& entityName) {
  Ogre::Entity* entity = engine().scene->getEntity(entityName);
  return entity->getParentSceneNode()->_getDerivedPosition();
}

void ItemWindowsByName::closeItemWindows() {
  for (const char* name : {"ITEMINFORMATION", "LEICHE", "KISTE", "INVENTAR"})
    WindowManager::getInstance().closeWindow(name);
}

}  // namespace kelvanor::test
