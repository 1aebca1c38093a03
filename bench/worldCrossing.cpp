// The demo world on an engine without a window: one border crossing of the world grid
// (deactivate, shift, unload three sectors, load three, activate), and loading the nine start
// sectors. A crossing must fit into one frame at 60 Hz (16 ms) so that walking never stutters.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "Player/PhysicObject.h"
#include "support/HeadlessEngine.h"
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

kelvanor::test::HeadlessEngine& engine() {
  static kelvanor::test::HeadlessEngine instance;
  return instance;
}

struct InGame {
  InGame() { std::filesystem::current_path(KELVANOR_GAME_DIR); }
};

// Both against one frame: a crossing must fit into one; the start's loading shows how many
// frames it takes.
const bool goals = kelvanor::bench::goals({
    {"BM_BorderCrossing", "within one frame", nullptr, 0, 1.0},
    {"BM_LoadStartSectors", "none (at the start, and F4, F5, F3)"},
});

void BM_BorderCrossing(benchmark::State& state) {
  static InGame inGame;
  engine();
  Walker walker;
  WorldManager world(engine().game.creatureServices());
  world.player = &walker;
  world.setCentre(1000, 1000);
  bool east = true;
  for (auto _ : state) {
    // Back and forth between the village and its eastern neighbour: one crossing each.
    walker.position = Ogre::Vector3(east ? 110.5f : -110.5f, 0, 0);
    world.update();
    east = !east;
  }
  state.counters["centreX"] = world.getCentreX();
}
BENCHMARK(BM_BorderCrossing)->Unit(benchmark::kMillisecond)->Iterations(40)->UseRealTime();

void BM_LoadStartSectors(benchmark::State& state) {
  static InGame inGame;
  engine();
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
