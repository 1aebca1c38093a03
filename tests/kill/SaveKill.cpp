// Saves killed in the middle: a child process saves the game's player (64 backpack items, all
// 17 slots worn) and its 100 quests through the game's Serializer, again and again, each save a
// new version; the parent kills it with SIGKILL at a random moment within a save. After each
// kill every save file must be whole, byte for byte the old version or the new one, and the
// game's loader must read it back.
//
//   save_kill [kills] [seed]      (in a scratch folder: it writes LOGBUCH.log and Save/ there)
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "Quests/QuestVektor.h"
#include "Serializer/OutputWriter.h"
#include "Serializer/SerialNode.h"
#include "Serializer/Serializer.h"
#include "support/PlayerForTheRoad.h"

namespace fs = std::filesystem;
using namespace kelvanor;
using Clock = std::chrono::steady_clock;

namespace {

const wchar_t* const kIds[] = {L"Spieler", L"Quests"};

std::string readBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// The game's objects, each save a version of them: the version is in the player's gold and in
// every quest, and the texts grow and shrink with it, so that no torn file reads as whole.
struct SaveGame {
  explicit SaveGame(const fs::path& folder) : serializer(folder.wstring() + L"/") {
    player = test::playerFromTheGamesFile();
    test::equipForTheRoad(*player);
    for (int i = 1; i <= 100; ++i) {
      auto* q = new Quest();
      q->id = i;
      q->status = i % 5;
      quests.push_back(q);
    }
    serializer.add(player.get(), kIds[0]);
    serializer.add(&vektor, kIds[1]);
  }
  ~SaveGame() {
    for (Quest* q : quests) delete q;
  }

  void setVersion(int32_t version) {
    const std::wstring tail(static_cast<std::size_t>(version % 37), L'x');
    player->Geld = version;
    // Each save takes the items' weights off and puts the remade ones on again, which moves
    // the float a little; from the same start the save writes the same value.
    player->Traglast = 25.0f;
    player->Name = L"Kill " + std::to_wstring(version) + tail;
    for (Quest* q : quests) {
      q->gold = version;
      q->name = L"Aufgabe " + std::to_wstring(q->id) + L" f\u00FCr Version " +
                std::to_wstring(version) + tail;
    }
  }

  // The bytes a save of this version writes for each id, as the Serializer makes them.
  const std::vector<std::string>& expected(int32_t version) {
    auto found = texts.find(version);
    if (found != texts.end()) return found->second;
    setVersion(version);
    std::vector<std::string> files;
    serialize::Serializable<wchar_t>* objects[] = {player.get(), &vektor};
    for (int i = 0; i < 2; ++i) {
      serialize::SerialNode root(kIds[i]);
      serialize::OutputWriter<wchar_t> writer(&root);
      objects[i]->serialize(writer);
      std::string text;
      root.write(text);
      files.push_back(text);
    }
    return texts[version] = files;
  }

  std::unique_ptr<Player> player;
  std::vector<Quest*> quests;
  QuestVektor vektor{&quests};
  Serializer serializer;
  std::map<int32_t, std::vector<std::string>> texts;
};

// The version whose bytes a file holds, or -1 when it is none of the candidates.
int32_t versionOf(SaveGame& game, int id, const std::string& bytes, std::vector<int32_t> candidates) {
  for (int32_t v : candidates)
    if (game.expected(v)[static_cast<std::size_t>(id)] == bytes) return v;
  return -1;
}

// F3's way: the game's loader reads both files into a fresh player and quest list.
std::string loadFails(const fs::path& folder, int32_t playerVersion, int32_t questVersion) {
  auto player = test::playerFromTheGamesFile();
  std::vector<Quest*> quests;
  QuestVektor vektor(&quests);
  Serializer loader(folder.wstring() + L"/");
  loader.add(player.get(), kIds[0]);
  loader.add(&vektor, kIds[1]);
  std::string fault;
  if (!loader.loadAll()) fault = "the loader failed";
  else if (player->Geld != playerVersion) fault = "the loaded player is not the saved one";
  else if (quests.size() != 100) fault = "the loaded quest list has " + std::to_string(quests.size()) + " quests";
  else if (std::any_of(quests.begin(), quests.end(), [&](Quest* q) { return q->gold != questVersion; }))
    fault = "a loaded quest is not the saved one";
  for (Quest* q : quests) delete q;
  return fault;
}

// Saves version after version until killed; tells the parent each version before it starts.
[[noreturn]] void saveForever(SaveGame& game, int32_t version, int pipe) {
  for (;; ++version) {
    game.setVersion(version);
    if (::write(pipe, &version, sizeof version) != sizeof version) ::_exit(2);
    if (!game.serializer.saveAll()) ::_exit(3);
  }
}

}  // namespace

int main(int argc, char** argv) {
  const int kills = argc > 1 ? std::atoi(argv[1]) : 100;
  const unsigned seed = argc > 2 ? static_cast<unsigned>(std::atoi(argv[2])) : std::random_device()();
  const fs::path folder = fs::absolute("Save");
  fs::remove_all(folder);
  fs::create_directories(folder);
  fs::current_path(KELVANOR_GAME_DIR);  // the item files of the player
  std::printf("save_kill: %d kills, seed %u\n", kills, seed);

  SaveGame game(folder);
  // The first version, and how long a save takes.
  std::vector<double> durations;
  for (int i = 0; i < 10; ++i) {
    game.setVersion(0);
    const auto start = Clock::now();
    if (!game.serializer.saveAll()) {
      std::printf("FAILED: the first save failed\n");
      return 1;
    }
    durations.push_back(std::chrono::duration<double>(Clock::now() - start).count());
  }
  std::sort(durations.begin(), durations.end());
  const double saveSeconds = durations[durations.size() / 2];
  for (int id = 0; id < 2; ++id) {
    if (readBytes(folder / (std::wstring(kIds[id]) + L".XML")) != game.expected(0)[id]) {
      std::printf("FAILED: a save of version 0 is not what the Serializer makes of it\n");
      return 1;
    }
  }

  std::mt19937 random(seed);
  // Mostly within the save, some just after it.
  std::uniform_real_distribution<double> moment(0.0, 1.2 * saveSeconds);
  int32_t next = 1;
  int failures = 0, unchanged = 0, between = 0, tempLeft = 0;
  for (int round = 1; round <= kills; ++round) {
    int pipes[2];
    if (::pipe(pipes) != 0) return 1;
    const pid_t child = ::fork();
    if (child == 0) {
      ::close(pipes[0]);
      saveForever(game, next, pipes[1]);
    }
    ::close(pipes[1]);
    // The kill falls within the child's second save: its first one is slower, as the child's
    // pages are copied on their first write.
    std::vector<int32_t> versions(2, -1);
    for (int32_t& v : versions) {
      if (::read(pipes[0], &v, sizeof v) != sizeof v) {
        std::printf("FAILED: the saving process did not start\n");
        return 1;
      }
    }
    std::this_thread::sleep_for(std::chrono::duration<double>(moment(random)));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    for (int32_t v; ::read(pipes[0], &v, sizeof v) == sizeof v;) versions.push_back(v);
    ::close(pipes[0]);
    if (!WIFSIGNALED(status)) {
      std::printf("FAILED: round %d: the saving process ended by itself (status %d)\n", round, status);
      return 1;
    }
    const int32_t last = versions.back();
    next = last + 1;

    // Each file holds the version the kill interrupted, or the one before it.
    int32_t found[2];
    for (int id = 0; id < 2; ++id) {
      const fs::path file = folder / (std::wstring(kIds[id]) + L".XML");
      const int32_t previous = last - 1;
      found[id] = versionOf(game, id, readBytes(file), {last, previous});
      if (found[id] < 0) {
        std::printf("FAILED: round %d: %s is neither version %d nor %d (%zu bytes)\n", round,
                    file.filename().c_str(), previous, last, static_cast<std::size_t>(fs::file_size(file)));
        ++failures;
      }
    }
    if (found[0] < 0 || found[1] < 0) continue;
    const std::string fault = loadFails(folder, found[0], found[1]);
    if (!fault.empty()) {
      std::printf("FAILED: round %d: %s\n", round, fault.c_str());
      ++failures;
    }
    // The player's file is put in place first.
    unchanged += found[0] != last && found[1] != last;
    between += found[0] == last && found[1] != last;
    for (const auto& entry : fs::directory_iterator(folder))
      if (entry.path().extension() == ".tmp") {
        ++tempLeft;
        break;
      }
  }

  std::printf("save_kill: a save takes %.2f ms; %d saves started in all; of %d kills, %d left a "
              "temporary file, %d left both files of the save before, %d fell between the two "
              "files' renames, %d came after a whole save\n",
              saveSeconds * 1000, next - 1, kills, tempLeft, unchanged, between,
              kills - failures - unchanged - between);
  // Kills that never met a save in progress would prove nothing.
  if (failures == 0 && tempLeft < kills / 4) {
    std::printf("FAILED: too few kills fell within a save\n");
    return 1;
  }
  if (failures) return 1;
  std::printf("save_kill: every file whole and loaded after every kill\n");
  return 0;
}
