// The demo world on an engine without a window: one border crossing of the world grid
// (deactivate, shift, unload three sectors, load three, activate), and loading the nine start
// sectors. A crossing must fit into one frame at 60 Hz (16 ms) so that walking never stutters.
// The crossing is the densest the demo world has: from the village east onto the meadow the
// forest column 1002 loads with its scattered trees and rocks and the meadow's grass is built,
// and back west the same with the forest column 998 and the village's meadow.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "Physics/ShapeCache.h"
#include "Player/PhysicObject.h"
#include "World/Level.h"
#include "support/GameEngine.h"
#include "World/WorldManager.h"
#include "goals/Goals.h"

namespace {

using kelvanor::WorldManager;

class Walker : public kelvanor::PhysicObject {
 public:
  Walker() : PhysicObject(kelvanor::RayCast(), kelvanor::FrameTime()) {}
  Ogre::Vector3 getPosition() const override { return position; }
  void setPosition(const Ogre::Vector3& p) override { position = p; }
  Ogre::Vector3 position = Ogre::Vector3::ZERO;
};

kelvanor::test::GameEngine& engine() {
  static kelvanor::test::GameEngine instance;
  return instance;
}

struct InGame {
  InGame() { std::filesystem::current_path(KELVANOR_GAME_DIR); }
};

// Every sector of the grid stands on ground of its own: without the meshes a crossing would
// load empty sectors.
bool everySectorHasGround(const WorldManager& world) {
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      if (!world.level(i, j) || world.level(i, j)->bodies.empty()) return false;
  return true;
}

// Both against one frame: a crossing must fit into one; the start's loading shows how many
// frames it takes.
const bool goals = kelvanor::bench::goals({
    {"BM_BorderCrossing/0", "within one frame", nullptr, 0, 1.0},
    {"BM_BorderCrossing/1", "within one frame", nullptr, 0, 1.0},
    {"BM_LoadStartSectors", "none (at the start, and F4, F5, F3)"},
});

// With argument 1 the collision shapes kept from earlier loads are dropped before each
// crossing, as on a walk into land not seen before; with 0 they are kept, as when walking back
// and forth.
void BM_BorderCrossing(benchmark::State& state) {
  static InGame inGame;
  const bool newLand = state.range(0) == 1;
  engine();
  Walker walker;
  WorldManager world(engine().game.creatureServices());
  world.player = &walker;
  world.setCentre(1000, 1000);
  if (kelvanor::bench::missingData(state, !everySectorHasGround(world), "the demo world's meshes: a start sector has no ground"))
    return;
  bool east = true;
  for (auto _ : state) {
    if (newLand) {
      state.PauseTiming();
      kelvanor::physics::sceneShapes().clear();
      state.ResumeTiming();
    }
    // Back and forth between the village and its eastern neighbour: one crossing each.
    walker.position = Ogre::Vector3(east ? 110.5f : -110.5f, 0, 0);
    world.update();
    east = !east;
  }
  state.counters["centreX"] = world.getCentreX();
  std::size_t entities = 0;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) entities += world.level(i, j)->entities.size();
  state.counters["entities"] = static_cast<double>(entities);
}
BENCHMARK(BM_BorderCrossing)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(40)->UseRealTime();

void BM_LoadStartSectors(benchmark::State& state) {
  static InGame inGame;
  engine();
  {
    WorldManager world(engine().game.creatureServices());
    world.setCentre(1000, 1000);
    if (kelvanor::bench::missingData(state, !everySectorHasGround(world), "the demo world's meshes: a start sector has no ground"))
      return;
  }
  for (auto _ : state) {
    state.PauseTiming();
    auto world = std::make_unique<WorldManager>(engine().game.creatureServices());
    state.ResumeTiming();
    // Nothing to unload first: this is the nine loads (their collision shapes side by side)
    // and the centre's activation.
    world->setCentre(1000, 1000);
    state.PauseTiming();
    world.reset();
    state.ResumeTiming();
  }
}
// The shapes are built on threads of their own: the time that counts is the wall clock's.
BENCHMARK(BM_LoadStartSectors)->Unit(benchmark::kMillisecond)->Iterations(20)->UseRealTime();

}  // namespace
