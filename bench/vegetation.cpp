// The demo world's grass on an engine without a window: building one sector's grass layer over
// −130 … 130, and the per-frame update of nine grass layers. Both run on the main thread inside
// a frame of 16.7 ms (the crossing with its scatter and grass: worldCrossing.cpp).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "Grass/GrassPages.h"
#include "support/GameEngine.h"
#include "World/Level.h"
#include "World/LevelScatter.h"
#include "World/WorldManager.h"
#include "goals/Goals.h"

namespace {

using kelvanor::WorldManager;

kelvanor::test::GameEngine& engine() {
  static kelvanor::test::GameEngine instance;
  return instance;
}

struct InGame {
  InGame() {
    std::filesystem::current_path(KELVANOR_GAME_DIR);
    engine();
    // The grass is shown within range of the camera: one standing in the middle.
    if (!engine().framework->camera) {
      engine().framework->camera = engine().scene->createCamera("Camera");
      engine().scene->getRootSceneNode()->createChildSceneNode(Ogre::Vector3(0, 2, 0))->attachObject(
          engine().framework->camera);
    }
  }
};

const bool goals = kelvanor::bench::goals({
    {"BM_OneSectorsGrass", "under 4 ms", nullptr, 4e-3},
    {"BM_OneSectorsGrassWithoutRays", "none (the pages without their rays)", "BM_OneSectorsGrass"},
    {"BM_NineLayersUpdate/0", "under 0.1 ms", nullptr, 0.1e-3},
    {"BM_NineLayersUpdate/1", "none (all nine shown: more than the game ever has)"},
});

// The meadow east of the village as the centre, with its grass built; null (and the benchmark
// stopped) without the density map or the ground under it.
kelvanor::grass::GrassPages* meadow(benchmark::State& state, WorldManager& world) {
  world.setCentre(1001, 1000);
  const kelvanor::Level* centre = world.level(1, 1);
  auto* pages = centre && !centre->grass.empty() ? kelvanor::sectorGrassPages(centre->grass[0].get()) : nullptr;
  const bool grown = pages && !pages->layers().empty() && !pages->blades().empty();
  if (kelvanor::bench::missingData(state, !grown, "the meadow's grass: its material, density map or ground"))
    return nullptr;
  return pages;
}

// All pages of the meadow east of the village, as its activation builds them.
void BM_OneSectorsGrass(benchmark::State& state) {
  static InGame inGame;
  WorldManager world(engine().game.creatureServices());
  if (!meadow(state, world)) return;
  kelvanor::SectorGrass* grass = world.level(1, 1)->grass.at(0).get();
  for (auto _ : state) grass->preload(-130, -130, 130, 130);
  auto* pages = kelvanor::sectorGrassPages(grass);
  state.counters["pages"] = static_cast<double>(pages->pageCount());
  state.counters["blades"] = static_cast<double>(pages->blades().size());
}
BENCHMARK(BM_OneSectorsGrass)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same without the ground rays (the height is 0 everywhere): what the pages cost by
// themselves.
void BM_OneSectorsGrassWithoutRays(benchmark::State& state) {
  static InGame inGame;
  WorldManager world(engine().game.creatureServices());
  kelvanor::grass::GrassPages* pages = meadow(state, world);
  if (!pages) return;
  pages->setHeightFunction([](float, float) { return std::optional<float>(0.0f); });
  pages->setVisible(true);
  for (auto _ : state) pages->preloadGeometry({-130, -130, 130, 130});
  state.counters["blades"] = static_cast<double>(pages->blades().size());
}
BENCHMARK(BM_OneSectorsGrassWithoutRays)->Unit(benchmark::kMillisecond)->UseRealTime();

// Nine layers as the world grid drives them each frame: all nine shown and built (more than the
// game ever has: only the centre's is shown), and as in the game, the centre's alone.
void BM_NineLayersUpdate(benchmark::State& state) {
  static InGame inGame;
  const bool allShown = state.range(0) == 1;
  WorldManager world(engine().game.creatureServices());
  kelvanor::grass::GrassPages* centre = meadow(state, world);
  if (!centre) return;
  std::vector<std::unique_ptr<kelvanor::grass::GrassPages>> own;
  for (int n = 0; n < 9; ++n) {
    own.push_back(std::make_unique<kelvanor::grass::GrassPages>(engine().scene, engine().framework->camera,
                                                                centre->pageSize(), 1 + n));
    kelvanor::grass::GrassPages& pages = *own.back();
    pages.setRange(centre->range());
    pages.setHeightFunction([](float, float) { return std::optional<float>(0.0f); });
    kelvanor::grass::GrassLayer* layer = pages.addLayer("Kelvanor/Gras");
    layer->setMinimumSize(0.9f, 0.45f);
    layer->setMaximumSize(1.6f, 0.85f);
    layer->setDensity(0.05f);
    layer->setAnimationEnabled(true);
    layer->setMapBounds({-130, -130, 130, 130});
    pages.setVisible(allShown || n == 4);
    pages.preloadGeometry({-130, -130, 130, 130});
  }
  for (auto _ : state)
    for (auto& pages : own) pages->update();
  state.counters["pages"] = static_cast<double>(own[4]->pageCount());
}
BENCHMARK(BM_NineLayersUpdate)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
