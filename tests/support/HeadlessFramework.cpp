// The framework's part of the test engine (support/HeadlessEngine.h): the game's framework and
// a physics world on the engine's scene, and the demo world's set-up. Only the test programs of
// the framework's room and above link it.
#include <cassert>

#include "OgreFramework/OgreFramework.h"
#include "Physics/PhysicsWorld.h"
#include "support/HeadlessEngine.h"

namespace kelvanor::test {

struct FrameworkExtension {
  static void start(HeadlessEngine& engine, const EngineOptions& options) {
    // The framework frees the physics world it was given only when it holds the root.
    assert(!(options.rootToFramework_ && options.physics_));
    if (options.physics_) engine.world = std::make_shared<physics::World>();
    if (!options.framework_) return;
    engine.framework = new OgreFramework(options.game_);
    engine.framework->sceneManager = engine.scene;
    engine.framework->physicsWorld = engine.world.get();
    if (options.rootToFramework_) {
      engine.framework->root = engine.root.release();
      engine.rootToFramework_ = true;
    }
  }

  static void close(HeadlessEngine& engine) {
    OgreFramework*& framework = engine.framework;
    if (engine.rootToFramework_) {
      // The root goes with the framework: what needs the root goes first.
      engine.releaseTextures();
      engine.scene = nullptr;
    } else {
      // The framework must not free what belongs to this engine.
      framework->physicsWorld = nullptr;
      framework->sceneManager = nullptr;
    }
    delete framework;
    framework = nullptr;
  }

  static constexpr EngineOptions::Extension extension{start, close};

  static EngineOptions& use(EngineOptions& options) {
    options.extension_ = &extension;
    return options;
  }
};

EngineOptions& EngineOptions::framework() {
  framework_ = true;
  return FrameworkExtension::use(*this);
}

EngineOptions& EngineOptions::rootToFramework() {
  framework_ = true;
  rootToFramework_ = true;
  return FrameworkExtension::use(*this);
}

EngineOptions& EngineOptions::physics() {
  physics_ = true;
  return FrameworkExtension::use(*this);
}

EngineOptions EngineOptions::demoWorld(const std::vector<std::filesystem::path>& extraFolders) {
  EngineOptions options;
  // Images for the grass's density maps.
  options.textures().images().gameData({"Models", "Materials", "Textures", "Scenes"});
  for (const auto& folder : extraFolders) options.folder(folder);
  options.scene("SceneManager").framework().physics();
  return options;
}

HeadlessEngine::HeadlessEngine(const std::vector<std::filesystem::path>& extraFolders)
    : HeadlessEngine(EngineOptions::demoWorld(extraFolders)) {}

float HeadlessEngine::groundBelow(float x, float z, float from) const {
  const float fraction =
      world->castRayNearest(Ogre::Vector3(x, from, z), Ogre::Vector3(x, from - 1000.0f, z));
  return fraction < 0 ? -1.0f : fraction * 1000.0f;
}

}  // namespace kelvanor::test
