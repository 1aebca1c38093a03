#pragma once
// The engine for tests and benchmarks, made one way for all of them: a root without render
// system and buffers in system memory (or, when asked, OpenGL in a window of the process's X
// display), the engine log's lines, and on request the folders of "General", a texture manager,
// a scene manager that can count its nodes, the game's framework on it and a physics world.
// Build it with EngineOptions; the default is the engine the game's world runs on.
// Its library needs Ogre alone. What is marked "the framework's" (the framework, the physics
// world, the demo world's set-up) lives in HeadlessFramework.cpp, a library on the framework's
// room: a test program of a room below the framework does not link it, so asking for it there
// fails to link.
#include <Ogre.h>
#include <OgreDefaultHardwareBufferManager.h>
#include <OgreSceneManagerEnumerator.h>

#include <filesystem>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <ostream>
#include <string>
#include <vector>

namespace kelvanor {
class Game;
class OgreFramework;
namespace physics {
class World;
}
}  // namespace kelvanor

namespace kelvanor::test {

class HeadlessEngine;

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

// What the engine log was told. The engine's own threads (resource loading, the render
// system's) log too, so each line is added under a lock.
class LogLines : public Ogre::LogListener {
 public:
  void messageLogged(const Ogre::String& message, Ogre::LogMessageLevel, bool, const Ogre::String&,
                     bool&) override {
    std::lock_guard<std::mutex> lock(mutex_);
    lines.push_back(message);
  }
  // How many lines are exactly this one.
  std::size_t count(const std::string& line) const;
  // Whether a line holds the text.
  bool mentions(const std::string& text) const;
  std::vector<std::string> lines;

 private:
  mutable std::mutex mutex_;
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

// What an engine is made with. Nothing but the root, the buffers and the log unless asked for.
class EngineOptions {
 public:
  EngineOptions() {}

  // The engine the game's world runs on: the demo world's models, materials, textures and
  // scenes, a texture manager, the scene manager "SceneManager", the framework and a physics
  // world. Extra folders of "General" (scene files of a test) come after the demo world's.
  // (The framework's.)
  static EngineOptions demoWorld(const std::vector<std::filesystem::path>& extraFolders = {});

  // The log goes to this file too (by default it stays in memory).
  EngineOptions& logFile(std::string file) {
    logFile_ = std::move(file);
    return *this;
  }
  // One more listener on the log, beside the engine's own LogLines.
  EngineOptions& logListener(Ogre::LogListener* listener) {
    logListener_ = listener;
    return *this;
  }
  // OpenGL (Mesa in the process's X display) with a window of this size, a camera on a node and
  // a viewport, in place of the buffers in system memory.
  EngineOptions& window(int width, int height, std::string title) {
    windowWidth_ = width;
    windowHeight_ = height;
    windowTitle_ = std::move(title);
    return *this;
  }
  // Textures that are never drawn, so that material scripts can name theirs.
  EngineOptions& textures() {
    textures_ = true;
    return *this;
  }
  // Images read and written through the game's codec plug-in (a window has it anyway).
  EngineOptions& images() {
    images_ = true;
    return *this;
  }
  // Folders of the game's Data/ in "General" (those that exist); then other folders.
  EngineOptions& gameData(std::initializer_list<const char*> folders);
  EngineOptions& folder(const std::filesystem::path& folder) {
    folders_.push_back(folder);
    return *this;
  }
  // A counting scene manager of this name ("" lets the engine name it).
  EngineOptions& scene(std::string name = "") {
    scene_ = true;
    sceneName_ = std::move(name);
    return *this;
  }
  // The game's framework on the engine's scene manager (and physics world), for the options'
  // game (none unless given). The engine keeps the root, unless it is handed over as the game
  // does: the framework then deletes the root itself, and its own physics world once the test
  // starts one. (The framework's.)
  EngineOptions& framework();
  EngineOptions& rootToFramework();
  // A physics world of the engine's, not stepped by any listener. (The framework's.)
  EngineOptions& physics();
  // The game the framework is made for.
  EngineOptions& game(Game* game) {
    game_ = game;
    return *this;
  }

 private:
  friend class HeadlessEngine;
  friend struct FrameworkExtension;
  // What the framework's part adds to an engine once its scene is there, and takes away before
  // the scene goes; set by the options that ask for it.
  struct Extension {
    void (*start)(HeadlessEngine& engine, const EngineOptions& options);
    void (*close)(HeadlessEngine& engine);
  };
  std::string logFile_;
  Ogre::LogListener* logListener_ = nullptr;
  int windowWidth_ = 0, windowHeight_ = 0;
  std::string windowTitle_;
  bool textures_ = false;
  bool images_ = false;
  std::vector<std::filesystem::path> folders_;
  bool scene_ = false;
  std::string sceneName_;
  bool framework_ = false;
  bool rootToFramework_ = false;
  bool physics_ = false;
  Game* game_ = nullptr;
  const Extension* extension_ = nullptr;
};

class HeadlessEngine {
 public:
  explicit HeadlessEngine(const EngineOptions& options);
  // The demo world's engine (EngineOptions::demoWorld; the framework's).
  explicit HeadlessEngine(const std::vector<std::filesystem::path>& extraFolders = {});
  ~HeadlessEngine();
  HeadlessEngine(const HeadlessEngine&) = delete;
  HeadlessEngine& operator=(const HeadlessEngine&) = delete;

  // Deletes the framework now; when it holds the root, the root and its scenes go with it.
  void closeFramework();

  SceneCounts counts() const;

  // The distance straight down from high above (x, z) to the first body, or −1. (The
  // framework's.)
  float groundBelow(float x, float z, float from = 500.0f) const;

  LogLines logLines;
  std::unique_ptr<Ogre::LogManager> logs;
  std::unique_ptr<Ogre::Root> root;  // null once handed to the framework
  std::unique_ptr<Ogre::DefaultHardwareBufferManager> buffers;
  std::unique_ptr<Ogre::DefaultTextureManager> textures;
  CountingSceneManagerFactory factory;
  CountingSceneManager* scene = nullptr;
  // Shared, so that the code that made it (the framework's) frees it.
  std::shared_ptr<physics::World> world;
  OgreFramework* framework = nullptr;
  // With a window only.
  Ogre::RenderWindow* window = nullptr;
  Ogre::Camera* camera = nullptr;
  std::string problem;  // why the window is missing

 private:
  friend struct FrameworkExtension;
  void startWindow(const EngineOptions& options);
  void releaseTextures();
  bool rootToFramework_ = false;
  const EngineOptions::Extension* extension_ = nullptr;
};

}  // namespace kelvanor::test
