#pragma once
// The demo world's engine with a game of its own, whose services the sectors, their creatures
// and the player take, for the tests of the rooms from the shell up (the game's support). The
// game is made before the engine and its framework, and goes after them.
#include <filesystem>
#include <vector>

#include "OgreFramework/OgreFramework.h"
#include "Physics/PhysicsWorld.h"
#include "Shell/Game.h"
#include "support/HeadlessEngine.h"

namespace kelvanor::test {

struct EnginesGame {
  Game game;
};

class GameEngine : public EnginesGame, public HeadlessEngine {
 public:
  // The demo world's engine (EngineOptions::demoWorld) for this game.
  explicit GameEngine(const std::vector<std::filesystem::path>& extraFolders = {})
      : GameEngine(EngineOptions::demoWorld(extraFolders)) {}
  explicit GameEngine(EngineOptions options) : HeadlessEngine(options.game(&game)) {}
};

}  // namespace kelvanor::test
