// One frame of the player as the main loop runs it, without a window: the input (W held, the
// mouse turning the camera a little), the walking push, the mover with its rays, the camera
// following with its collision ray, and the animations; on the start sector's ground with the
// game's player file and model. The player walks in a wide circle in the village. Goal: under
// 50 µs a frame.
#include <benchmark/benchmark.h>

#include <Ogre.h>

#include <filesystem>
#include <memory>

#include "Base/EventManager.h"
#include "Shell/Game.h"
#include "OgreFramework/OgreFramework.h"
#include "Physics/Body.h"
#include "Player/Player.h"
#include "Base/UserInputManager.h"
#include "goals/Goals.h"
#include "support/GameEngine.h"
#include "support/PlayerForTheRoad.h"

namespace fs = std::filesystem;
using namespace kelvanor;

namespace {

struct Village {
  Village() {
    fs::current_path(KELVANOR_GAME_DIR);  // the player file
    OgreFramework* framework = engine->framework;
    framework->camera = framework->sceneManager->createCamera("Camera");
    framework->initPhysics();
    framework->createModel(ground, "1000_1000_Boden", "Boden_1000_1000.mesh", 0, 0, 0, 1, 1, 1,
                           0, 0, 0, true, 0, 0, 0, 0);

    game.player = test::playerFromTheGamesFile(&game.playerServices);
    player = game.player.get();
    game.inputManager = std::make_unique<UserInputManager>();
    input = game.inputManager.get();
    input->keyPressed(OIS::KeyEvent(nullptr, OIS::KC_W, 0));

    hooks.milliseconds = [this] { return clock; };
    hooks.captureInput = [this] {
      OIS::MouseState mouse;
      mouse.X.rel = 1;  // 0.3 degrees a frame: a circle of about 18 units
      input->mouseMoved(OIS::MouseEvent(nullptr, mouse));
    };
    hooks.updateOgre = [this](double) { clock += 16; };
  }
  ~Village() {
    game.inputManager.reset();
    game.player.reset();
    delete ground;
    engine.reset();
  }

  bool ready() const {
    return ground && player->startFault() == Player::StartFault::None && player->entity;
  }

  // The framework holds the root, as in the game.
  std::unique_ptr<test::GameEngine> engine = std::make_unique<test::GameEngine>(
      test::EngineOptions().gameData({"Models"}).scene("Scene").rootToFramework());
  Game& game = engine->game;
  physics::Body* ground = nullptr;
  // The game's.
  Player* player = nullptr;
  UserInputManager* input = nullptr;
  Game::FrameHooks hooks;
  Game::LoopState loop;
  unsigned long clock = 100;
};

const bool goals = kelvanor::bench::goals({{"PlayerFrame", "under 50 µs", nullptr, 50e-6}});

void PlayerFrame(benchmark::State& state) {
  Village village;
  if (kelvanor::bench::missingData(state, !village.ready(), "no ground or no player model")) return;
  for (int i = 0; i < 120; ++i) village.game.frame(village.loop, village.hooks);  // settle
  for (auto _ : state) village.game.frame(village.loop, village.hooks);
  const Ogre::Vector3 p = village.player->getPosition();
  state.counters["onGround"] = village.player->onGround ? 1 : 0;
  state.counters["distanceFromStart"] = p.distance(Ogre::Vector3(0, p.y, 4));
}
BENCHMARK(PlayerFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
