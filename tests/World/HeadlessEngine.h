#pragma once
// The world's engine: the shared test engine (support/HeadlessEngine.h) beside the game as the
// sectors meet it; its default is the demo world's set-up.
#include <filesystem>
#include <memory>
#include <vector>

#include "Creatures/CreatureServices.h"
#include "OgreFramework/OgreFramework.h"
#include "Physics/PhysicsWorld.h"
#include "Sound/SoundManager.h"
#include "support/HeadlessEngine.h"

namespace kelvanor::test {

// What the sectors and their creatures take from the game, as a game gives it before the
// player, the scripts and the windows exist: its frame time, its sound manager (none unless a
// test gives one) and the rays into the engine's physics world.
struct WorldsGame {
  CreatureServices creatureServices() {
    CreatureServices services;
    services.frameTime = [this] { return frameTime; };
    services.sound = soundManager.get();
    services.ray = castWorldRay;
    return services;
  }
  float frameTime = 0.01f;
  std::unique_ptr<SoundManager> soundManager;
};

struct WorldsGameFirst {
  WorldsGame game;
};

// The game is made before the engine and goes after it.
class WorldEngine : public WorldsGameFirst, public HeadlessEngine {
 public:
  explicit WorldEngine(const std::vector<std::filesystem::path>& extraFolders = {})
      : HeadlessEngine(extraFolders) {}
};

}  // namespace kelvanor::test
