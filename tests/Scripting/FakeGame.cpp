#include "Scripting/FakeGame.h"

#include <algorithm>

#include "Scripting/Core.h"
#include "support/GameDirectory.h"

namespace kelvanor::test {

using namespace std::chrono_literals;

std::unique_ptr<StandingPlayer> makePlayer() {
  InGameDirectory inGame;
  Player_Init start;
  start.Groesse = 0.5f;
  start.backpackWidth = 8;
  start.backpackHeight = 8;
  return std::make_unique<StandingPlayer>(start);
}

FakeGame::FakeGame() : thePlayer(makePlayer()) {
  // Flat ground at height 0, seen only from at or above it and within the ray: height 2 with
  // length 3 gives 2, height 5 with length 3 gives -1, a miss.
  ground = [](const Ogre::Vector3& from, float length) {
    return from.y >= 0 && from.y <= length ? from.y : -1.0f;
  };
}

// Frees what is still listed. A figure given to removeFigur is already gone, and a quest a test
// took off the list is that test's to delete.
FakeGame::~FakeGame() {
  for (kelvanor::Figur* f : figures) delete f;
  for (kelvanor::Quest* q : quests) delete q;
}

kelvanor::Figur* FakeGame::findFigur(const std::wstring& name) {
  ++accesses;
  for (kelvanor::Figur* f : figures)
    if (f->Name == name) return f;
  return nullptr;
}

bool FakeGame::holdsFigur(const kelvanor::Figur* figur) {
  ++accesses;
  // Compares addresses only and never reads the figure, so it may be asked about one that has been
  // deleted.
  return std::find(figures.begin(), figures.end(), figur) != figures.end();
}

kelvanor::Player* FakeGame::player() {
  ++accesses;
  return thePlayer.get();
}

kelvanor::Quest* FakeGame::findQuest(int32_t id) {
  ++accesses;
  for (kelvanor::Quest* q : quests)
    if (q->id == id) return q;
  return nullptr;
}

bool FakeGame::holdsQuest(const kelvanor::Quest* quest) {
  ++accesses;
  return std::find(quests.begin(), quests.end(), quest) != quests.end();
}

Scripting::GameClock FakeGame::clock() {
  ++accesses;
  return time;
}

bool FakeGame::removeModel(const std::string& name) {
  ++accesses;
  {
    std::lock_guard<std::mutex> guard(seenMutex);
    removed.push_back(name);
  }
  seen.notify_all();
  return models.erase(name) > 0;
}

float FakeGame::groundBelow(const Ogre::Vector3& from, float length) {
  ++accesses;
  return ground(from, length);
}

// The figure starts at rest, with home and move target where it stands. The game owns it; the
// returned pointer is good until removeFigur.
kelvanor::Figur* FakeGame::addFigur(const std::wstring& name, const Ogre::Vector3& at) {
  auto* f = new kelvanor::Figur();
  f->Name = name;
  f->position = at;
  f->home = at;
  f->moveTarget = at;
  std::lock_guard<Scripting::FrameLock> lock(Scripting::scriptMutex);
  figures.push_back(f);
  return f;
}

void FakeGame::removeFigur(kelvanor::Figur* figur) {
  // Unlisting and deleting happen under one lock, so a script step holding it cannot find the
  // figure in the list and then lose it halfway.
  std::lock_guard<Scripting::FrameLock> lock(Scripting::scriptMutex);
  figures.erase(std::remove(figures.begin(), figures.end(), figur), figures.end());
  delete figur;
}

kelvanor::Quest* FakeGame::addQuest(int32_t id, const std::wstring& name, int32_t status,
                                    int16_t progress) {
  auto* q = new kelvanor::Quest();
  q->id = id;
  q->name = name;
  q->status = status;
  q->progress = progress;
  quests.push_back(q);
  return q;
}

bool FakeGame::sawModel(const std::string& name) const {
  std::lock_guard<std::mutex> guard(seenMutex);
  return std::find(removed.begin(), removed.end(), name) != removed.end();
}

bool FakeGame::waitForModel(const std::string& name, std::chrono::milliseconds timeout) {
  std::unique_lock<std::mutex> guard(seenMutex);
  return seen.wait_for(guard, timeBound(timeout), [&] {
    return std::find(removed.begin(), removed.end(), name) != removed.end();
  });
}

void ScriptTest::SetUp() {
  Scripting::scriptsShuttingDown = false;
  Scripting::scriptsRunning = false;
  Scripting::setScriptTick(10ms);
  game_ = std::make_unique<FakeGame>();
  std::lock_guard<Scripting::FrameLock> lock(Scripting::scriptMutex);
  Scripting::pendingScripts->clear();
  // The core is made once and kept from test to test; later tests only point it at their new game.
  if (Scripting::scriptCore)
    Scripting::scriptCore->world = game_.get();
  else
    Scripting::scriptCore = new Scripting::Core(game_.get());
}

void ScriptTest::TearDown() {
  {
    std::lock_guard<Scripting::FrameLock> lock(Scripting::scriptMutex);
    // Must come before game_.reset(), or the lasting core would keep a pointer to a freed game.
    if (Scripting::scriptCore) Scripting::scriptCore->world = nullptr;
    Scripting::pendingScripts->clear();
  }
  game_.reset();
  Scripting::scriptsShuttingDown = false;
  Scripting::setScriptTick(200ms);
}

// The arena has to exist before any chunk makes an object. The thread takes the current script
// generation because the chunks run right here, not in a script thread.
LuaSnippets::LuaSnippets() : objects(std::make_unique<Scripting::ScriptObjectArena>()) {
  Scripting::setScriptThreadGeneration(Scripting::scriptGeneration);
  EXPECT_TRUE(instance.initLua());
}

LuaSnippets::~LuaSnippets() {
  // Closing the state runs the collector's last round, which may still free objects of the arena,
  // so the arena goes after it.
  lua_close(instance.state);
  instance.state = nullptr;
  objects.reset();
}

// Returns "" only on success, which is why an error with an empty text is given a text of its own.
// Loading and running each leave one value on failure, so a single pop fits both.
std::string LuaSnippets::run(const std::string& code) {
  lua_State* L = instance.state;
  if (luaL_loadstring(L, code.c_str()) == 0 && lua_pcall(L, 0, 0, 0) == 0) return "";
  std::string message = lua_isstring(L, -1) ? lua_tostring(L, -1) : "(no text)";
  lua_pop(L, 1);
  return message.empty() ? "(empty error)" : message;
}

// A global that is nil or no number reads 0, so an expected 0 does not prove that the script set
// it.
double LuaSnippets::number(const char* global) {
  lua_getglobal(instance.state, global);
  const double value = lua_tonumber(instance.state, -1);
  lua_pop(instance.state, 1);
  return value;
}

std::string LuaSnippets::text(const char* global) {
  lua_getglobal(instance.state, global);
  const char* value = lua_tostring(instance.state, -1);
  // Copied before the pop, since Lua may collect the string once it is off the stack.
  std::string out = value ? value : "(nil)";
  lua_pop(instance.state, 1);
  return out;
}

bool LuaSnippets::boolean(const char* global) {
  lua_getglobal(instance.state, global);
  // By Lua's rules only nil and false are false; 0 and "" count as true.
  const bool value = lua_toboolean(instance.state, -1) != 0;
  lua_pop(instance.state, 1);
  return value;
}

ScriptThread::ScriptThread(std::string text)
    : thread(
          [text = std::move(text)] {
            Scripting::LuaInstance instance;
            instance.script = text;
            instance.runScript();
          },
          "the script thread",
          // A script that loops for ever still stops for good, and the next test starts clean.
          [] { Scripting::stopScriptsForGood(); }) {}

bool ScriptThread::waitUntilAsleep(std::chrono::milliseconds bound) {
  return waitUntil([this] { return thread.blocked() || thread.ended(); }, bound) && !thread.ended();
}

FrameLoop::FrameLoop(std::chrono::milliseconds frame)
    : thread(
          [this, frame] {
            while (!stop) {
              std::lock_guard<Scripting::FrameLock> lock(Scripting::scriptMutex);
              std::this_thread::sleep_for(frame);
              ++count;
            }
          },
          "the frame loop") {}

FrameLoop::~FrameLoop() { stop = true; }

// Overlapping matches count, as the search moves on by one character: "aa" is found twice in
// "aaa".
int occurrences(const std::string& text, const std::string& part) {
  int n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

}  // namespace kelvanor::test
