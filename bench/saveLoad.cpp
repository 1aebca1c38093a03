// Saving and loading a whole game as F2 and F3 do, without their 200 ms pause: a player with
// 64 backpack items and all 17 slots worn (every item made again from its file, as the player
// does) and 100 quests. Goal: under 2 ms each.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Quests/QuestVektor.h"
#include "Serializer/Serializer.h"
#include "support/PlayerForTheRoad.h"

namespace fs = std::filesystem;
using namespace kelvanor;

namespace {

struct Game {
  Game() {
    fs::current_path(KELVANOR_GAME_DIR);  // item paths are relative to the game directory
    char folder[] = "/tmp/kelvanor-bench-XXXXXX";
    directory = mkdtemp(folder);
    player = kelvanor::test::playerFromTheGamesFile();
    kelvanor::test::equipForTheRoad(*player);
    for (int i = 1; i <= 100; ++i) {
      auto* q = new Quest();
      q->id = i;
      q->name = L"Aufgabe " + std::to_wstring(i) + L": Holz f\u00FCr den K\u00F6hler";
      q->status = i % 5;
      q->experience = 12.5f * i;
      q->gold = i;
      quests.push_back(q);
    }
    serializer = std::make_unique<Serializer>(fs::path(directory).wstring() + L"/");
    serializer->add(player.get(), L"Spieler");
    serializer->add(&vektor, L"Quests");
  }
  ~Game() {
    for (Quest* q : quests) delete q;
    fs::remove_all(directory);
  }
  std::string directory;
  std::unique_ptr<Player> player;  // from the game's player file, once we are in the game dir
  std::vector<Quest*> quests;
  QuestVektor vektor{&quests};
  std::unique_ptr<Serializer> serializer;
};

Game& game() {
  static Game g;
  return g;
}

void SaveGame(benchmark::State& state) {
  Game& g = game();
  for (auto _ : state) {
    if (!g.serializer->saveAll()) state.SkipWithError("save failed");
  }
}
BENCHMARK(SaveGame)->Unit(benchmark::kMillisecond);

void LoadGame(benchmark::State& state) {
  Game& g = game();
  if (!g.serializer->saveAll()) state.SkipWithError("save failed");
  for (auto _ : state) {
    if (!g.serializer->loadAll()) state.SkipWithError("load failed");
  }
  state.counters["items"] = static_cast<double>(g.player->backpack.size() + 17);
  state.counters["quests"] = static_cast<double>(g.quests.size());
}
BENCHMARK(LoadGame)->Unit(benchmark::kMillisecond);

}  // namespace
