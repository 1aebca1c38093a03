// The demo world's scripts: every SCRIPT record of its sector files names a script that exists,
// has its main, and compiles; and those a dialog or a sector may start later stay so as well.
// Run in a small game of the demo's characters and quests, whatever they give they give once.
#include <gtest/gtest.h>
#include <lua.hpp>

#include <chrono>
#include <filesystem>
#include <optional>
#include <set>
#include <thread>
#include <variant>

#include "Base/ScriptFiles.h"
#include "Dialogs/DialogFile.h"
#include "Dialogs/DialogScript.h"
#include "Platform/TextCodec.h"
#include "Quests/QuestVektor.h"
#include "Scripting/FakeGame.h"
#include "Serializer/Serializer.h"
#include "World/SectorFile.h"
#include "support/GameDirectory.h"
#include "support/TestSupport.h"

namespace {

namespace fs = std::filesystem;

// "" when the text compiles as a Lua chunk, else Lua's message.
std::string compileError(const std::string& text) {
  lua_State* state = luaL_newstate();
  std::string error;
  if (luaL_loadbuffer(state, text.data(), text.size(), "script") != 0) error = lua_tostring(state, -1);
  lua_close(state);
  return error;
}

TEST(DemoScripts, EverySectorsScriptsExistHaveTheirMainAndCompile) {
  kelvanor::test::InGameDirectory inGame;
  std::set<std::string> named;
  for (const auto& entry : fs::recursive_directory_iterator("Level")) {
    if (entry.path().extension() != ".txt") continue;
    const auto contents = kelvanor::sector::readSectorFile(entry.path().string());
    for (const auto& record : contents.records)
      if (const auto* script = std::get_if<kelvanor::sector::ScriptRecord>(&record.body))
        named.insert(script->path);
  }
  EXPECT_GE(named.size(), 4u) << "the village's three and Fichtenburg's one";
  for (const auto& entry : fs::recursive_directory_iterator("Scripts"))
    if (entry.path().extension() == ".lua") named.insert(entry.path().string());
  for (const std::string& path : named) {
    const std::string text = Scripting::readScriptFile(path);
    ASSERT_NE(text, "ERROR") << path;
    EXPECT_NE(Scripting::insertIntoMain(text, ""), "ERROR") << path << " has no main";
    EXPECT_EQ(compileError(text), "") << path;
  }
}

}  // namespace

namespace {

using namespace std::chrono_literals;
using kelvanor::test::FakeGame;
using kelvanor::test::ScriptThread;

// A demo script with the caller prelude its dialog gives it (none for a sector's).
struct DemoScript {
  std::string path, caller;
};

// Every script the demo starts: the sectors' schedules and the dialogs' script answers, each
// dialog's with the character who names it.
std::vector<DemoScript> demoScripts() {
  std::vector<DemoScript> scripts;
  for (const auto& entry : fs::recursive_directory_iterator("Level")) {
    if (entry.path().extension() != ".txt") continue;
    for (const auto& record : kelvanor::sector::readSectorFile(entry.path().string()).records) {
      if (const auto* script = std::get_if<kelvanor::sector::ScriptRecord>(&record.body))
        scripts.push_back({script->path, ""});
      if (const auto* figur = std::get_if<kelvanor::sector::FigurRecord>(&record.body)) {
        std::string speaker;
        kelvanor::DialogNodes nodes;
        kelvanor::loadDialog(figur->dialogFile, speaker, nodes);
        std::set<std::string> named;
        for (const auto& [id, node] : nodes)
          for (const kelvanor::DialogOption& o : node.options)
            if (!o.scriptPath.empty() && named.insert(o.scriptPath).second) scripts.push_back({o.scriptPath, figur->name});
      }
    }
  }
  return scripts;
}

// The demo's game for its scripts: its characters where their records put them, who walk at
// once to wherever a script sends them, its quest list and a new player.
class DemoScriptRuns : public kelvanor::test::ScriptTest {
 protected:
  void SetUp() override {
    ScriptTest::SetUp();
    Scripting::setScriptTick(1ms);
    saves = kelvanor::test::scratchFolder("demo_scripts_save");  // in the test's folder, not the game's
    inGame.emplace();
    for (const auto& entry : fs::recursive_directory_iterator("Level")) {
      if (entry.path().extension() != ".txt") continue;
      for (const auto& record : kelvanor::sector::readSectorFile(entry.path().string()).records)
        if (const auto* figur = std::get_if<kelvanor::sector::FigurRecord>(&record.body))
          game().addFigur(kelvanor::platform::cp1252ToWide(figur->name),
                          Ogre::Vector3(figur->position.x, figur->position.y, figur->position.z));
    }
    kelvanor::loadQuestList(game().quests);
    ASSERT_FALSE(game().quests.empty());
  }
  void TearDown() override {
    inGame.reset();
    ScriptTest::TearDown();
  }

  // Runs the script to its end, the frames meanwhile taking every character to its target.
  void run(const DemoScript& script) {
    std::string text = Scripting::readScriptFile(script.path);
    ASSERT_NE(text, "ERROR") << script.path;
    if (!script.caller.empty()) text = Scripting::insertIntoMain(text, kelvanor::callerPrelude(script.caller));
    testing::internal::CaptureStdout();
    {
      ScriptThread thread(text);
      const auto deadline = std::chrono::steady_clock::now() + 60s;
      while (!thread.ended() && std::chrono::steady_clock::now() < deadline) {
        {
          std::lock_guard<Scripting::FrameLock> lock(Scripting::scriptMutex);
          for (kelvanor::Figur* f : game().figures) {
            f->position.x = f->moveTarget.x;
            f->position.z = f->moveTarget.z;
          }
        }
        std::this_thread::sleep_for(1ms);
      }
      EXPECT_TRUE(thread.join(1s)) << script.path << " did not end";
    }
    said += testing::internal::GetCapturedStdout();
  }

  // What the player has that a script could have given.
  struct Holdings {
    int32_t gold;
    std::size_t items;
    int moves;
    bool operator==(const Holdings& o) const { return gold == o.gold && items == o.items && moves == o.moves; }
  };
  Holdings holdings() { return {game().thePlayer->Geld, game().thePlayer->backpack.size(), game().thePlayer->moves}; }

  fs::path saves;
  std::optional<kelvanor::test::InGameDirectory> inGame;
  std::string said;
};

std::ostream& operator<<(std::ostream& out, const std::vector<DemoScript>& scripts) {
  for (const DemoScript& s : scripts) out << s.path << " ";
  return out;
}

// Whatever a script gives (gold, items; and the arrival scene that comes with the welcome) it
// gives once per game: not again when it runs again, as a sector's once-script does whenever the
// sector is read (every trip there, every load), nor after the quests went through a save and a
// new start.
TEST_F(DemoScriptRuns, EveryScriptThatGivesGoldOrItemsGivesThemOncePerGame) {
  const std::vector<DemoScript> scripts = demoScripts();
  ASSERT_GE(scripts.size(), 6u) << scripts;
  std::vector<std::string> givers;
  for (const DemoScript& script : scripts) {
    SCOPED_TRACE(script.path);
    const Holdings before = holdings();
    run(script);
    const Holdings after = holdings();
    if (after == before) continue;
    givers.push_back(script.path);
    run(script);
    EXPECT_EQ(holdings(), after) << "it gave again";
  }
  ASSERT_EQ(givers, std::vector<std::string>{"Scripts\\Fichtenburg_Ankunft.lua"}) << said;
  EXPECT_EQ(game().thePlayer->Geld, 7) << "the welcome, once";

  // Saved, the game ended and started anew (the quest list from its file), and loaded.
  const fs::path& folder = saves;
  {
    kelvanor::QuestVektor saved(&game().quests);
    kelvanor::Serializer save(folder.wstring() + L"/");
    save.add(&saved, L"Quests");
    ASSERT_TRUE(save.saveAll());
  }
  std::vector<kelvanor::Quest*> fresh;
  kelvanor::loadQuestList(fresh);
  for (kelvanor::Quest* q : game().quests) delete q;
  game().quests = fresh;
  kelvanor::QuestVektor loaded(&game().quests);
  kelvanor::Serializer load(folder.wstring() + L"/");
  load.add(&loaded, L"Quests");
  ASSERT_TRUE(load.loadAll());
  const Holdings kept = holdings();
  for (const DemoScript& script : scripts) {
    run(script);
    EXPECT_EQ(holdings(), kept) << script.path << " gave again after the save was loaded";
  }
  // A new game has not been welcomed yet.
  std::vector<kelvanor::Quest*> newGame;
  kelvanor::loadQuestList(newGame);
  std::swap(game().quests, newGame);
  run({"Scripts\\Fichtenburg_Ankunft.lua", ""});
  EXPECT_EQ(game().thePlayer->Geld, kept.gold + 7);
  std::swap(game().quests, newGame);
  for (kelvanor::Quest* q : newGame) delete q;
}

}  // namespace
