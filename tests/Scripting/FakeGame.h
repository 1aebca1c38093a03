#pragma once
// A small game for the script tests: figures, a player, quests, a clock, models and a ground
// ray, reached by the real bindings through ScriptWorld. It counts every access, so a test can
// see that none came after the shutdown flag.
#include <gtest/gtest.h>
#include <lua.hpp>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "Base/ScriptShared.h"
#include "Creatures/Figur.h"
#include "Player/Player.h"
#include "Quests/Quest.h"
#include "Scripting/LuaInstance.h"
#include "Scripting/ScriptAccess.h"
#include "Scripting/ScriptHandles.h"
#include "Scripting/ScriptWorld.h"
#include "support/Waiting.h"

namespace kelvanor::test {

// The game's player from the game's file, standing where the test puts it.
class StandingPlayer : public Player {
 public:
  explicit StandingPlayer(Player_Init& start) : Player(start) {}
  Ogre::Vector3 getPosition() const override { return at; }
  void setPosition(const Ogre::Vector3& position) override {
    at = position;
    ++moves;
  }
  Ogre::Vector3 at = Ogre::Vector3::ZERO;
  int moves = 0;
};

std::unique_ptr<StandingPlayer> makePlayer();

class FakeGame : public Scripting::ScriptWorld {
 public:
  FakeGame();
  ~FakeGame() override;

  kelvanor::Figur* findFigur(const std::wstring& name) override;
  bool holdsFigur(const kelvanor::Figur* figur) override;
  kelvanor::Player* player() override;
  kelvanor::Quest* findQuest(int32_t id) override;
  bool holdsQuest(const kelvanor::Quest* quest) override;
  Scripting::GameClock clock() override;
  bool removeModel(const std::string& name) override;
  float groundBelow(const Ogre::Vector3& from, float length) override;

  // A figure of the game at that place (its home too).
  kelvanor::Figur* addFigur(const std::wstring& name, const Ogre::Vector3& at);
  // Takes the figure out of the game (and deletes it), as a corpse timeout does.
  void removeFigur(kelvanor::Figur* figur);
  kelvanor::Quest* addQuest(int32_t id, const std::wstring& name, int32_t status, int16_t progress);

  // Whether a script asked removeModel for the name; scripts use it to say where they are.
  bool sawModel(const std::string& name) const;
  // Waits (up to the timeout, stretched on slow builds) until a script asked removeModel for the name.
  bool waitForModel(const std::string& name, std::chrono::milliseconds timeout = std::chrono::seconds(10));

  std::vector<kelvanor::Figur*> figures;  // owned
  std::vector<kelvanor::Quest*> quests;   // owned
  std::unique_ptr<StandingPlayer> thePlayer;
  Scripting::GameClock time;
  std::set<std::string> models;      // removeModel finds these
  std::vector<std::string> removed;  // every name asked for
  // The ground: a flat plane at height 0 by default.
  std::function<float(const Ogre::Vector3&, float)> ground;
  std::atomic<int> accesses{0};

 private:
  mutable std::mutex seenMutex;
  std::condition_variable seen;
};

// Resets the scripts' shared state for each test and gives the bindings a fake game.
class ScriptTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  FakeGame& game() { return *game_; }
  std::unique_ptr<FakeGame> game_;
};

// A Lua state with the game's packages on the test's own thread, for snippets.
class LuaSnippets {
 public:
  LuaSnippets();
  ~LuaSnippets();
  // "" when the code ran, else Lua's error message.
  std::string run(const std::string& code);
  double number(const char* global);
  std::string text(const char* global);
  bool boolean(const char* global);
  lua_State* state() { return instance.state; }

 private:
  std::unique_ptr<Scripting::ScriptObjectArena> objects;
  Scripting::LuaInstance instance;
};

// Runs a script on a thread of its own (its whole life: the state, the text, main). One that
// does not end in time fails the test and is stopped for good (see TestThread).
class ScriptThread {
 public:
  explicit ScriptThread(std::string text);
  // Waits up to the timeout (stretched on slow builds) for the end; true when it ended.
  bool join(std::chrono::milliseconds timeout = TestThread::Bound) { return thread.join(timeout); }
  bool ended() const { return thread.ended(); }
  // Waits until the script sleeps (in a wait, say), up to the bound; false if it never did.
  bool waitUntilAsleep(std::chrono::milliseconds bound = TestThread::Bound);

 private:
  TestThread thread;
};

// The test thread as the main loop: holds the frame lock for each frame of `frame` length.
class FrameLoop {
 public:
  explicit FrameLoop(std::chrono::milliseconds frame);
  ~FrameLoop();
  int frames() const { return count; }

 private:
  std::atomic<bool> stop{false};
  std::atomic<int> count{0};
  TestThread thread;
};

// How many times `part` occurs in `text`.
int occurrences(const std::string& text, const std::string& part);

}  // namespace kelvanor::test
