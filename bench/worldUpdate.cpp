// One frame of the world grid with its creatures, on an engine without a window: nine loaded
// sectors of the demo ground, each with its creatures (three hostile ones of the seven kinds
// for every peaceful character), wandering, noticing the player or the other camp, chasing
// and fighting, each with its ground rays; the player stands in the middle of the centre
// sector. The frame is WorldManager::update and the animations' step. Goal: below 1 ms for
// 20 creatures in each sector.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "Base/EventManager.h"
#include "Creatures/Figur.h"
#include "World/Level.h"
#include "Platform/Random.h"
#include "Player/Player.h"
#include "World/SectorFile.h"
#include "support/GameEngine.h"
#include "World/WorldManager.h"
#include "goals/Goals.h"

namespace {

namespace fs = std::filesystem;
using kelvanor::Figur;
using kelvanor::WorldManager;

kelvanor::test::GameEngine& engine() {
  static kelvanor::test::GameEngine instance;
  return instance;
}

void write(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

// The sector's ground with its body, and `perSector` creatures spread over it; in the centre
// sector a few wander around the player.
std::string sectorText(int sx, int sz, int perSector) {
  const std::string prefix = std::to_string(sx) + "_" + std::to_string(sz) + "_";
  std::string text = "MODELL\n" + prefix + "Boden\nBoden_" + std::to_string(sx) + "_" + std::to_string(sz) +
                     ".mesh\n0 0 0\n1 1 1\n0 0 0\n0\n1\n0 0 0\n0\n";
  kelvanor::platform::RandomGenerator place(static_cast<uint32_t>(sx * 31 + sz));
  auto coordinate = [&place](float low, float high) {
    return low + (high - low) * static_cast<float>(place.next()) / 32767.0f;
  };
  const bool centre = sx == 1000 && sz == 1000;
  for (int i = 0; i < perSector; ++i) {
    const bool nearPlayer = centre && i < perSector / 4;
    const float x = nearPlayer ? coordinate(-12, 12) : coordinate(-80, 80);
    const float z = nearPlayer ? coordinate(-12, 12) : coordinate(-80, 80);
    const std::string at = std::to_string(x) + " 60 " + std::to_string(z);
    if (i % 4 == 3) {
      // A peaceful character that stands up to the creatures near it and hardly dies.
      text += "FIGUR\nMensch.mesh\n" + prefix + "Mensch_" + std::to_string(i) + "\n10 10 10 10 10 10\n" + at +
              "\n0\n0 0\n1 1 1\n1.8 0.5 100000\n1.5 4\n15 1.8\n0 0 0 0 0\n10 0 20\n0\nDialoge\\x.xml\n";
      continue;
    }
    const auto& kind = kelvanor::sector::creatureKinds()[static_cast<std::size_t>(i) % 7];
    text += std::string(kind.keyword) + "\n" + prefix + kind.keyword + "_" + std::to_string(i) + "\n" + at + "\n" +
            std::to_string(x - 20) + " " + std::to_string(z - 20) + " " + std::to_string(x + 20) + " " +
            std::to_string(z + 20) + "\n0\n";
  }
  return text;
}

// A folder of its own with the demo world's creature files, items and player, and the test
// sectors under the names of the start sector and its neighbours.
fs::path workFolder(int perSector) {
  const fs::path work = fs::temp_directory_path() / "kelvanor-bench-worldUpdate";
  fs::remove_all(work);
  fs::create_directories(work);
  const fs::path game = KELVANOR_GAME_DIR;
  fs::copy(game / "XML", work / "XML", fs::copy_options::recursive);
  fs::copy(game / "Items", work / "Items", fs::copy_options::recursive);
  for (int x = 999; x <= 1001; ++x)
    for (int z = 999; z <= 1001; ++z) write(work / kelvanor::sector::sectorFileName(x, z), sectorText(x, z, perSector));
  return work;
}

const bool goals = kelvanor::bench::goals({
    {"BM_WorldUpdate/5", "none (see 20)"},
    {"BM_WorldUpdate/20", "under 1 ms", nullptr, 1e-3},
    {"BM_WorldUpdate/80", "none (see 20)"},
});

void BM_WorldUpdate(benchmark::State& state) {
  const int perSector = static_cast<int>(state.range(0));
  kelvanor::Game& game = engine().game;
  fs::current_path(workFolder(perSector));
  kelvanor::platform::seedRandom(1);
  game.frameTime = 1.0f / 60.0f;

  kelvanor::Player_Init start;
  start.services = &game.playerServices;
  start.Groesse = 0.5f;
  start.backpackWidth = start.backpackHeight = 8;
  game.player = std::make_unique<kelvanor::Player>(start);
  kelvanor::Player* player = game.player.get();
  game.worldManager = std::make_unique<WorldManager>(game.creatureServices());
  WorldManager* world = game.worldManager.get();
  world->setCentre(1000, 1000);
  const float drop = engine().groundBelow(0, 0, 60);  // < 0: no ground
  const float ground = 60 - drop;
  player->setPosition(Ogre::Vector3(0, ground + 0.9f, 0));

  std::size_t creatures = 0;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) creatures += world->level(i, j)->figures.size();
  const bool made = creatures == static_cast<std::size_t>(9 * perSector) && drop >= 0;
  if (kelvanor::bench::missingData(state, !made,
                                   std::to_string(creatures) + " of " + std::to_string(9 * perSector) +
                                       " creatures made, or no ground: the demo world's meshes")) {
    game.worldManager.reset();
    game.player.reset();
    fs::current_path(KELVANOR_GAME_DIR);
    return;
  }
  // A second of frames first, so that the creatures are about their business.
  for (int i = 0; i < 60; ++i) {
    events::eventManager->onFrame.fire();
    world->update();
  }
  for (auto _ : state) {
    player->Trefferpunkte = 30000;  // the player stays alive, so the creatures go on fighting
    events::eventManager->onFrame.fire();  // the animations advance
    world->update();
  }

  int alert = 0, walking = 0, fighting = 0, alive = 0;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      for (const auto& f : world->level(i, j)->figures) {
        alive += f->state != 2 && f->aiState != kelvanor::AiDying;
        alert += f->alert;
        walking += f->aiState == kelvanor::AiWalking;
        fighting += f->aiState == kelvanor::AiFighting;
      }
  state.counters["creatures"] = static_cast<double>(creatures);
  state.counters["alive"] = alive;
  state.counters["alert"] = alert;
  state.counters["walking"] = walking;
  state.counters["fighting"] = fighting;

  game.worldManager.reset();
  game.player.reset();
  fs::current_path(KELVANOR_GAME_DIR);
}
// 5, 20 and 80 creatures in each of the nine sectors: 45, 180 and 720.
BENCHMARK(BM_WorldUpdate)->Arg(5)->Arg(20)->Arg(80)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

}  // namespace
