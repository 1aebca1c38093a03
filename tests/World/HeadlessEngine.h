#pragma once
// The engine without a window for the world's tests and benchmarks: a root without render
// system, buffers in system memory, the demo world's models, materials and scenes in "General",
// a scene manager that can tell how many nodes it has, the game's framework on it with a physics
// world, and the engine log's lines. Header only, so that the benchmarks can use it too.
#include <Ogre.h>
#include <OgreDefaultHardwareBufferManager.h>
#include <OgreSceneManagerEnumerator.h>

#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "Shell/Game.h"
#include "OgreFramework/OgreFramework.h"
#include "Physics/PhysicsWorld.h"

namespace kelvanor::test {

// The default scene manager, able to count its nodes (named, unnamed and orphaned ones alike).
class CountingSceneManager : public Ogre::DefaultSceneManager {
 public:
  using Ogre::DefaultSceneManager::DefaultSceneManager;
  std::size_t nodeCount() const { return mSceneNodes.size(); }
};

class CountingSceneManagerFactory : public Ogre::SceneManagerFactory {
 public:
  static constexpr const char* TypeName = "CountingSceneManager";
  Ogre::SceneManager* createInstance(const Ogre::String& name) override {
    return new CountingSceneManager(name);
  }
  void destroyInstance(Ogre::SceneManager* instance) override { delete instance; }

 protected:
  void initMetaData() const override {
    mMetaData.typeName = TypeName;
    mMetaData.worldGeometrySupported = false;
  }
};

class LogLines : public Ogre::LogListener {
 public:
  void messageLogged(const Ogre::String& message, Ogre::LogMessageLevel, bool, const Ogre::String&,
                     bool&) override {
    lines.push_back(message);
  }
  std::size_t count(const std::string& line) const {
    std::size_t n = 0;
    for (const std::string& l : lines) n += l == line ? 1 : 0;
    return n;
  }
  std::vector<std::string> lines;
};

struct SceneCounts {
  std::size_t entities = 0, lights = 0, nodes = 0;
  bool operator==(const SceneCounts& o) const {
    return entities == o.entities && lights == o.lights && nodes == o.nodes;
  }
  friend std::ostream& operator<<(std::ostream& out, const SceneCounts& c) {
    return out << c.entities << " entities, " << c.lights << " lights, " << c.nodes << " nodes";
  }
};

class HeadlessEngine {
 public:
  // Extra folders of "General" (scene files of a test) come after the demo world's folders.
  explicit HeadlessEngine(const std::vector<std::filesystem::path>& extraFolders = {}) {
    logs = std::make_unique<Ogre::LogManager>();
    Ogre::Log* log = logs->createLog("world-engine.log", true, false, true);
    log->addListener(&logLines);
    root = std::make_unique<Ogre::Root>("", "", "");
    // Images (the grass's density maps) are read through the game's codec plug-in.
    root->loadPlugin(std::string(KELVANOR_OGRE_PLUGIN_DIR) + "/Codec_STBI");
    buffers = std::make_unique<Ogre::DefaultHardwareBufferManager>();
    // Textures that are never drawn, so that material scripts can name theirs.
    textures = std::make_unique<Ogre::DefaultTextureManager>();
    Ogre::MaterialManager::getSingleton().initialise();
    Ogre::ResourceGroupManager& groups = Ogre::ResourceGroupManager::getSingleton();
    const std::filesystem::path data = std::filesystem::path(KELVANOR_GAME_DIR) / "Data";
    for (const char* folder : {"Models", "Materials", "Textures", "Scenes"})
      if (std::filesystem::is_directory(data / folder))
        groups.addResourceLocation((data / folder).string(), "FileSystem", "General");
    for (const auto& folder : extraFolders)
      groups.addResourceLocation(folder.string(), "FileSystem", "General");
    groups.initialiseAllResourceGroups();
    root->addSceneManagerFactory(&factory);
    scene = static_cast<CountingSceneManager*>(
        root->createSceneManager(CountingSceneManagerFactory::TypeName, "SceneManager"));

    framework = new OgreFramework(&game);
    framework->sceneManager = scene;
    world = std::make_unique<physics::World>();
    framework->physicsWorld = world.get();
  }

  ~HeadlessEngine() {
    // The framework must not free what belongs to this engine.
    framework->physicsWorld = nullptr;
    framework->sceneManager = nullptr;
    delete framework;
    root->destroySceneManager(scene);
    root->removeSceneManagerFactory(&factory);
    world.reset();
    // The materials let their textures go before the texture manager goes, and that before
    // the root, with which it is registered.
    Ogre::MaterialManager::getSingleton().removeAll();
    textures->removeAll();
    textures.reset();
    root.reset();  // before the buffer manager its meshes use
    buffers.reset();
    logs.reset();
  }

  SceneCounts counts() const {
    return {scene->getMovableObjects("Entity").size(), scene->getMovableObjects("Light").size(),
            scene->nodeCount()};
  }

  // The distance straight down from high above (x, z) to the first body, or −1.
  float groundBelow(float x, float z, float from = 500.0f) const {
    const float fraction =
        world->castRayNearest(Ogre::Vector3(x, from, z), Ogre::Vector3(x, from - 1000.0f, z));
    return fraction < 0 ? -1.0f : fraction * 1000.0f;
  }

  Game game;
  LogLines logLines;
  std::unique_ptr<Ogre::LogManager> logs;
  std::unique_ptr<Ogre::Root> root;
  std::unique_ptr<Ogre::DefaultHardwareBufferManager> buffers;
  std::unique_ptr<Ogre::DefaultTextureManager> textures;
  CountingSceneManagerFactory factory;
  CountingSceneManager* scene = nullptr;
  std::unique_ptr<physics::World> world;
  OgreFramework* framework = nullptr;
};

}  // namespace kelvanor::test
