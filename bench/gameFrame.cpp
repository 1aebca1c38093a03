// The game's own work in a frame, in the village, as the main loop does it on an engine without
// a window: the input (W held, the mouse turning the view a little), the player's walk, mover
// and camera, the frame's handlers (animations), the nine sectors of the demo world around the
// start with their people, creatures, grass pages and scattered trees, the physics step, the
// once-a-second rebuilds of the status bar and of the open quest log, the sky, the game clock and
// MyGUI's frame. Only the engine's rendering is left out. The player walks a wide circle over
// the village's meadow. Goal: under 2 ms a frame on average and under 8 ms in the worst frame,
// so that 60 frames a second stay the graphics card's affair.
#include <benchmark/benchmark.h>

#include <Ogre.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <vector>

#include "Base/EventManager.h"
#include "Base/UserInputManager.h"
#include "OgreFramework/OgreFramework.h"
#include "OgreFramework/WindowManager.h"
#include "Player/Player.h"
#include "Screens/ScreenToggles.h"
#include "Screens/StatusLeiste.h"
#include "Shell/Game.h"
#include "Sky/SkySystem.h"
#include "World/Level.h"
#include "World/WorldManager.h"
#include "goals/Goals.h"
#include "support/GameEngine.h"
#include "support/PlayerForTheRoad.h"
#include "support/HeadlessGui.h"

namespace fs = std::filesystem;
using namespace kelvanor;

namespace {

constexpr double FrameMilliseconds = 1000.0 / 60.0;

struct Village {
  Village() {
    fs::current_path(KELVANOR_GAME_DIR);  // the player file, sector files, items, quests
    OgreFramework* framework = engine->framework;
    framework->camera = framework->sceneManager->createCamera("Camera");
    framework->initPhysics();
    // The sky as the framework starts it.
    framework->sky = new sky::SkySystem(Ogre::Root::getSingletonPtr(), framework->sceneManager,
                                        sky::SkySystem::SkyDome | sky::SkySystem::Moon | sky::SkySystem::Sun |
                                            sky::SkySystem::PointStarfield | sky::SkySystem::Clouds);
    framework->sky->getUniversalClock().setTimeScale(20);
    framework->sky->getUniversalClock().setGregorianDateTime(2000, 6, 20, 10, 0, 0);

    game.worldManager = std::make_unique<WorldManager>(game.creatureServices());
    world = game.worldManager.get();
    game.playerServices.world = world;
    game.player = test::playerFromTheGamesFile(&game.playerServices);
    player = game.player.get();
    game.inputManager = std::make_unique<UserInputManager>();
    input = game.inputManager.get();
    world->player = player;
    world->services().player = player;
    world->setCentre(1000, 1000);
    game.loadQuests();

    auto* bar = new StatusLeiste(&game);
    WindowManager::getInstance().addWindow("STATUSLEISTE", bar, false);
    bar->init();
    bar->create();
    togglePanel(Panel::QuestLog, &game);

    input->keyPressed(OIS::KeyEvent(nullptr, OIS::KC_W, 0));
    hooks.milliseconds = [this] { return clock; };
    hooks.captureInput = [this] {
      OIS::MouseState mouse;
      mouse.X.rel = 1;  // 0.3 degrees a frame: a circle of about 25 units at walking pace
      input->mouseMoved(OIS::MouseEvent(nullptr, mouse));
    };
    // The engine's frame without its drawing: the sky, the clock and every frame listener
    // (the physics step, the sky's), and MyGUI's frame.
    hooks.updateOgre = [this, framework](double ms) {
      framework->sky->notifyCameraChanged(framework->camera);
      advanceGameClock(framework->hour, framework->minute, framework->timeScale, ms);
      Ogre::Root& root = Ogre::Root::getSingleton();
      root._fireFrameStarted();
      root._fireFrameRenderingQueued();
      root._fireFrameEnded();
      gui.frame(static_cast<float>(FrameMilliseconds / 1000));
      clock += FrameMilliseconds;
    };
  }
  ~Village() {
    WindowManager::getInstance().closeWindow("QUESTLOG");
    WindowManager::getInstance().closeWindow("STATUSLEISTE");
    game.worldManager.reset();
    game.player.reset();
    game.inputManager.reset();
  }

  bool ready() const {
    return player->startFault() == Player::StartFault::None && player->entity && world->level(1, 1) &&
           WindowManager::getInstance().findWindow("QUESTLOG");
  }

  std::unique_ptr<test::GameEngine> engine = std::make_unique<test::GameEngine>(
      test::EngineOptions().textures().images().gameData({"Models", "Materials", "Textures", "Scenes"})
          .scene("SceneManager").rootToFramework());
  // The GUI goes before the engine, whose framework would otherwise shut it down first.
  test::HeadlessGui gui{1280, 1024, {fs::path(KELVANOR_GAME_DIR) / "Data" / "GUI"}, "core.xml",
                        (fs::temp_directory_path() / "kelvanor-bench-gameFrame-MyGUI.log").string()};
  Game& game = engine->game;
  // The game's.
  WorldManager* world = nullptr;
  Player* player = nullptr;
  UserInputManager* input = nullptr;
  Game::FrameHooks hooks;
  Game::LoopState loop;
  double clock = 100;
};

// The village once for both benchmarks (an engine is made once a program), after two seconds
// of the game: the creatures about their business, the grass around the player built.
Village* village() {
  static Village instance;
  static const bool warm = [] {
    if (!instance.ready()) return false;
    for (int i = 0; i < 120; ++i) instance.game.frame(instance.loop, instance.hooks);
    return true;
  }();
  return warm ? &instance : nullptr;
}

double frameMilliseconds(Village& v) {
  const auto began = std::chrono::steady_clock::now();
  v.game.frame(v.loop, v.hooks);
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - began).count();
}

const bool goals = kelvanor::bench::goals({
    {"GameFrameInTheVillage", "under 2 ms on average", nullptr, 2e-3},
    {"GameFrameWorstInTheVillage", "under 8 ms in the worst frame", nullptr, 8e-3},
});

// Each iteration is one frame; the counters give the mean and the worst of them in
// milliseconds, and both against the 16.7 ms of a frame at 60 Hz.
void GameFrameInTheVillage(benchmark::State& state) {
  Village* v = village();
  if (kelvanor::bench::missingData(state, !v, "the village: no player, world or quest log")) return;
  auto grassBuilds = [v] {
    std::size_t n = 0;
    for (const std::string& line : v->engine->logLines.lines) n += line.rfind("Grass: ", 0) == 0 ? 1 : 0;
    return n;
  };
  const std::size_t grassBefore = grassBuilds();
  std::vector<double> frames;
  frames.reserve(static_cast<std::size_t>(state.max_iterations));
  for (auto _ : state) frames.push_back(frameMilliseconds(*v));
  double sum = 0;
  for (double f : frames) sum += f;
  const double worst = *std::max_element(frames.begin(), frames.end());
  std::vector<double> sorted = frames;
  std::sort(sorted.begin(), sorted.end());
  state.counters["p99_ms"] = sorted[sorted.size() * 99 / 100];
  state.counters["mean_ms"] = sum / static_cast<double>(frames.size());
  state.counters["worst_ms"] = worst;
  state.counters["mean_of_frame"] = sum / static_cast<double>(frames.size()) / FrameMilliseconds;
  state.counters["worst_of_frame"] = worst / FrameMilliseconds;
  std::size_t creatures = 0;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) creatures += v->world->level(i, j)->figures.size();
  state.counters["creatures"] = static_cast<double>(creatures);
  state.counters["grassBuilds"] = static_cast<double>(grassBuilds() - grassBefore);
  const Ogre::Vector3 p = v->player->getPosition();
  state.counters["distanceFromStart"] = p.distance(Ogre::Vector3(0, p.y, 4));
}
// 1800 frames: half a minute of the game, thirty rebuilds of the status bar and the quest log.
BENCHMARK(GameFrameInTheVillage)->Unit(benchmark::kMillisecond)->Iterations(1800);

// The same half minute walked on as one iteration whose time is that of its worst frame, so
// that the table holds the worst beside the mean.
void GameFrameWorstInTheVillage(benchmark::State& state) {
  Village* v = village();
  if (kelvanor::bench::missingData(state, !v, "the village: no player, world or quest log")) return;
  for (auto _ : state) {
    double worst = 0;
    for (int i = 0; i < 1800; ++i) worst = std::max(worst, frameMilliseconds(*v));
    state.SetIterationTime(worst / 1000);
  }
}
BENCHMARK(GameFrameWorstInTheVillage)->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();

}  // namespace
