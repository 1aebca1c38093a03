// Saving and loading a whole game as F2 and F3 do, without their 200 ms pause: a player with
// 64 backpack items and all 17 slots worn (every item made again from its file, as the player
// does) and 100 quests. Goal: under 2 ms each. A save is set against writing the same bytes
// into temporary files and renaming them over the save, a load against reading the files.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "Quests/QuestVektor.h"
#include "Serializer/Serializer.h"
#include "goals/Goals.h"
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

const bool goals = kelvanor::bench::goals({
    {"SaveGame", "under 2 ms", "WriteAndRename", 2e-3},
    {"LoadGame", "under 2 ms", "ReadFiles", 2e-3},
});

// The save's files, as the last save wrote them.
std::vector<std::pair<std::string, std::string>> savedFiles(Game& g) {
  std::vector<std::pair<std::string, std::string>> files;
  for (const char* id : {"Spieler", "Quests"}) {
    const std::string path = g.directory + "/" + id + ".XML";
    std::ifstream in(path, std::ios::binary);
    files.emplace_back(path, std::string(std::istreambuf_iterator<char>(in), {}));
  }
  return files;
}

// Each reference is repeated with its own, the repetitions interleaved (see goals/Goals.cpp).
void WriteAndRename(benchmark::State& state) {
  Game& g = game();
  if (!g.serializer->saveAll()) state.SkipWithError("save failed");
  const auto files = savedFiles(g);
  for (auto _ : state) {
    for (const auto& [path, bytes] : files) {
      const std::string temporary = path + ".tmp";
      std::ofstream(temporary, std::ios::binary | std::ios::trunc)
          .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
      std::filesystem::rename(temporary, path);
    }
  }
  std::size_t bytes = 0;
  for (const auto& file : files) bytes += file.second.size();
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(WriteAndRename)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void SaveGame(benchmark::State& state) {
  Game& g = game();
  for (auto _ : state) {
    if (!g.serializer->saveAll()) state.SkipWithError("save failed");
  }
}
BENCHMARK(SaveGame)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void ReadFiles(benchmark::State& state) {
  Game& g = game();
  if (!g.serializer->saveAll()) state.SkipWithError("save failed");
  const auto files = savedFiles(g);
  std::string bytes;
  char chunk[8192];
  for (auto _ : state) {
    for (const auto& file : files) {
      bytes.clear();
      if (std::FILE* in = std::fopen(file.first.c_str(), "rb")) {
        for (std::size_t got; (got = std::fread(chunk, 1, sizeof chunk, in)) > 0;) bytes.append(chunk, got);
        std::fclose(in);
      }
      benchmark::DoNotOptimize(bytes.data());
    }
  }
}
BENCHMARK(ReadFiles)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void LoadGame(benchmark::State& state) {
  Game& g = game();
  if (!g.serializer->saveAll()) state.SkipWithError("save failed");
  for (auto _ : state) {
    if (!g.serializer->loadAll()) state.SkipWithError("load failed");
  }
  state.counters["items"] = static_cast<double>(g.player->backpack.size() + 17);
  state.counters["quests"] = static_cast<double>(g.quests.size());
}
BENCHMARK(LoadGame)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
