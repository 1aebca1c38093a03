/*
 * Runs real Lua scripts on their own threads and checks how they report errors, share the frame
 * lock with the game, and end on a stop or a shutdown. A script tells where it is by calling
 * removeModel with a name; the test waits for that name before it acts, so the script is known to
 * have come that far. Holding scriptMutex stands for being inside a frame, and stops are often
 * given there, as the game would. The printed text shows how often a script was stopped. Tick,
 * flags and queue are shared state that the fixture resets for each test.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <mutex>
#include <thread>

#include "Scripting/FakeGame.h"
#include "Scripting/ScriptEngine.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using kelvanor::test::FrameLoop;
using kelvanor::test::occurrences;
using kelvanor::test::ScriptThread;

// Compared with the printed text as a whole, line feed included, so it must match the hook's
// message exactly.
constexpr const char* StopLine = "LuaInstance::hook script will be stopped!\n";

using ScriptThreads = kelvanor::test::ScriptTest;

// Runs a script to its end on a thread of its own; what it printed.
std::string outputOf(const std::string& text) {
  testing::internal::CaptureStdout();
  {
    // The inner block ends the thread object before the captured text is fetched, so nothing is
    // printed after that.
    ScriptThread script(text);
    EXPECT_TRUE(script.join());
  }
  return testing::internal::GetCapturedStdout();
}

TEST_F(ScriptThreads, ErrorsOfTheTopLevelArePrintedThoseOfMainAreNot) {
  struct Case {
    const char* text;
    const char* printed;  // a prefix of what the script prints; "" for nothing
  };
  // Errors while the text loads or its top level runs are printed, whatever value was thrown. A
  // failing main, a missing one or one that is a number prints nothing. Prefixes are enough
  // because a table's address differs from run to run.
  const Case cases[] = {
      {"function main(core) x = = 1 end", "LUA_THREAD: error loading lua script: [string \"function main(core) x = = 1 end\"]:1:"},
      {"error('top')", "LUA_THREAD: error loading lua script: [string \"error('top')\"]:1: top"},
      {"error({})", "LUA_THREAD: error loading lua script: table: 0x"},
      {"error()", "LUA_THREAD: error loading lua script: nil"},
      {"function main(core) undefinedFunction() end", ""},
      {"x = 1", ""},
      {"main = 5", ""},
      {"setmetatable(_G, {__index = function() error('no') end})", ""},
  };
  for (const Case& c : cases) {
    const std::string printed = outputOf(c.text);
    // Silence needs its own comparison: an empty prefix matches any output, so the check below
    // would pass whatever was printed.
    if (*c.printed == '\0')
      EXPECT_EQ(printed, "") << c.text;
    else
      EXPECT_EQ(printed.rfind(c.printed, 0), 0u) << c.text << " printed: " << printed;
    EXPECT_EQ(printed.find('\n'), std::string::npos) << "the error line has no line feed: " << printed;
  }
}

TEST_F(ScriptThreads, MainGetsTheCoreAfterTheTopLevelRan) {
  // The order variable shows that the top level ran first, and the comparison with Scripting.Core
  // shows that main gets an object and not the class itself.
  const std::string printed = outputOf(
      "order = 'top' function main(core) order = order .. ' main' "
      "core:removeModel(order .. ' ' .. tostring(core == Scripting.Core and 'class' or 'object')) end");
  EXPECT_EQ(printed, "");
  EXPECT_TRUE(game().sawModel("top main object"));
}

TEST_F(ScriptThreads, AStopEndsEveryScriptWithinATickWithOneMessage) {
  // The tick is also the limit for each stop below, so a script may not sleep out its wait(30)
  // first.
  Scripting::setScriptTick(200ms);
  struct Case {
    const char* name;
    const char* text;
    int messages = 1;
  };
  // Each case is in a different place when the stop comes: running Lua code, sleeping, waiting for
  // a figure, inside a coroutine with its own Lua state, or under a pcall that swallows the error.
  const Case cases[] = {
      {"endless loop", "function main(core) core:removeModel('ready') while true do end end"},
      {"long wait", "function main(core) core:removeModel('ready') core:wait(30) x = 1 end"},
      {"wait for a figure", "function main(core) core:removeModel('ready') core:waitFor(nil, Scripting.Waypoint(5, 5)) end"},
      {"loop in a coroutine",
       "function main(core) core:removeModel('ready') coroutine.wrap(function() while true do end end)() end"},
      // The pcall catches the first stop; the next line stops the script again.
      {"loop in a pcall", "function main(core) core:removeModel('ready') pcall(function() while true do end end) end", 2},
  };
  for (const Case& c : cases) {
    // All cases use the name "ready"; without this, the wait below would be met by the previous
    // script's call.
    game().removed.clear();
    testing::internal::CaptureStdout();
    ScriptThread script(c.text);
    ASSERT_TRUE(game().waitForModel("ready")) << c.name;
    std::this_thread::sleep_for(30ms);  // into the loop or the sleep
    const auto stop = Clock::now();
    Scripting::stopScripts();
    ASSERT_TRUE(script.join(5s)) << c.name;
    const auto took = Clock::now() - stop;
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_LT(took, 200ms) << c.name;
    EXPECT_EQ(occurrences(printed, StopLine), c.messages) << c.name << " printed: " << printed;
  }
}

// Main is defined before the endless loop, so it exists when the top level is broken off and is
// still called. It is then stopped as well, which gives two stop lines with the loading error
// printed too.
TEST_F(ScriptThreads, AStopInTheTopLevelStopsMainAtItsFirstLineToo) {
  testing::internal::CaptureStdout();
  ScriptThread script("function main(core) x = 1 end while true do end");
  std::this_thread::sleep_for(50ms);
  Scripting::stopScripts();
  ASSERT_TRUE(script.join(2s));
  const std::string printed = testing::internal::GetCapturedStdout();
  EXPECT_EQ(printed.rfind(StopLine, 0), 0u) << printed;
  EXPECT_NE(printed.find("LUA_THREAD: error loading lua script: "), std::string::npos) << printed;
  EXPECT_EQ(occurrences(printed, StopLine), 2) << printed;
}

TEST_F(ScriptThreads, AScriptStartedAfterAStopDoesNotReviveTheStoppedOne) {
  Scripting::setScriptTick(200ms);
  testing::internal::CaptureStdout();
  ScriptThread old("function main(core) core:removeModel('old') while true do core:wait(1) end end");
  ASSERT_TRUE(game().waitForModel("old"));
  {
    // The crossing frame: the stop, and the new centre's script starting right after it.
    std::lock_guard<Scripting::FrameLock> frame(Scripting::scriptMutex);
    // The stop is meant for the scripts running at this moment. It must hold for the old one even
    // when a later script sets things running again.
    Scripting::stopScripts();
  }
  ScriptThread fresh("function main(core) core:removeModel('fresh') core:wait(1) core:removeModel('fresh done') end");
  ASSERT_TRUE(game().waitForModel("fresh"));
  EXPECT_TRUE(Scripting::scriptsRunning) << "the new script runs";
  EXPECT_TRUE(old.join(1s)) << "the stopped script stays stopped";
  EXPECT_TRUE(fresh.join(3s));
  EXPECT_TRUE(game().sawModel("fresh done")) << "the new script is not stopped by the old stop";
  const std::string printed = testing::internal::GetCapturedStdout();
  // One stop line, from the old script; the fresh one ran to its end.
  EXPECT_EQ(occurrences(printed, StopLine), 1) << printed;
}

TEST_F(ScriptThreads, AChangeWaitingForTheLockDuringAStopDoesNothing) {
  Scripting::setScriptTick(100ms);
  game().thePlayer->Geld = 40;
  game().thePlayer->at = Ogre::Vector3(5, 5, 5);
  testing::internal::CaptureStdout();
  // The wait(0) lets the test get the lock before the script asks to change the gold.
  ScriptThread script(
      "function main(core) local p = core:getPlayer() core:removeModel('ready') core:wait(0)"
      " p:addGeld(100) p:teleportToWaypoint(Scripting.Waypoint(200, 200)) end");
  ASSERT_TRUE(game().waitForModel("ready"));
  {
    // The crossing frame, while the script waits to change the gold.
    std::lock_guard<Scripting::FrameLock> frame(Scripting::scriptMutex);
    const auto deadline = Clock::now() + 2s;
    while (Scripting::scriptMutex.waiting() == 0 && Clock::now() < deadline) std::this_thread::sleep_for(1ms);
    // Given once a thread is queued at the lock, so the change was asked for before the stop but
    // gets the lock after it. The deadline above keeps the test from hanging if no thread comes.
    Scripting::stopScripts();
  }
  EXPECT_TRUE(script.join());
  testing::internal::GetCapturedStdout();
  // It would be 140 if the change had still gone through; the place below checks the same for the
  // teleport.
  EXPECT_EQ(game().thePlayer->Geld, 40);
  EXPECT_EQ(game().thePlayer->at, Ogre::Vector3(5, 5, 5));
}

TEST_F(ScriptThreads, ScriptAccessesGetTheirTurnBetweenFramesOfABusyLoop) {
  FrameLoop loop(16ms);
  std::this_thread::sleep_for(20ms);
  // Counted from here because the loop was already running before the script began.
  const int before = loop.frames();
  ScriptThread script("function main(core) for i = 1, 10 do core:getTimeMinute() end end");
  ASSERT_TRUE(script.join(5s));
  const int frames = loop.frames() - before;
  // About one access per frame makes 10, with 3 frames to spare for starting and ending the
  // thread.
  EXPECT_LE(frames, 13) << "10 accesses took " << frames << " frames";
}

// Two instances run at the same time with one text in the queue. Whichever comes second must find
// the queue empty and end without running anything; a text taken twice would record "ran" twice.
TEST_F(ScriptThreads, OfTwoThreadsForOneTextOnlyOneRunsIt) {
  Scripting::queueScript("function main(core) core:removeModel('ran') end");
  game().removed.clear();
  auto body = [] {
    Scripting::LuaInstance instance;
    instance();
  };
  std::thread a(body), b(body);
  a.join();
  b.join();
  EXPECT_EQ(game().removed, std::vector<std::string>{"ran"});
}

TEST_F(ScriptThreads, ShutdownEndsSleepingLoopingAndWaitingScriptsAtOnce) {
  Scripting::setScriptTick(200ms);
  auto engine = std::make_unique<Scripting::ScriptEngine>(&game());
  game().thePlayer->Geld = 40;
  // The sleeping and the walking script would add gold after their wait, so a wait that ended
  // early and let the script go on would show as 41 instead of 40.
  for (const char* text :
       {"function main(core) core:removeModel('sleeping') core:wait(30) core:getPlayer():addGeld(1) end",
        "function main(core) core:removeModel('looping') while true do end end",
        "function main(core) core:removeModel('waiting') while true do core:getTimeMinute() end end",
        "function main(core) core:removeModel('walking') core:waitFor(nil, Scripting.Waypoint(9, 9)) core:getPlayer():addGeld(1) end"}) {
    Scripting::queueScript(text);
    engine->startNextScript();
  }
  // All four must have reached their places before the flag is set, or a script could end without
  // having been tested in its state.
  for (const char* name : {"sleeping", "looping", "waiting", "walking"}) ASSERT_TRUE(game().waitForModel(name));
  testing::internal::CaptureStdout();
  int accessesAtTheFlag = 0;
  {
    // The last frame: the flag, while a script waits for the lock.
    std::lock_guard<Scripting::FrameLock> frame(Scripting::scriptMutex);
    Scripting::stopScriptsForGood();
    // Read under the same lock as the flag, so no access can slip in between the two and be
    // counted wrongly.
    accessesAtTheFlag = game().accesses;
  }
  const auto start = Clock::now();
  // Destroying the engine waits for its threads, so the time measured is how long the scripts took
  // to end.
  engine.reset();
  const auto took = Clock::now() - start;
  testing::internal::GetCapturedStdout();
  EXPECT_LT(took, 200ms);
  EXPECT_EQ(game().accesses, accessesAtTheFlag) << "no access after the flag";
  EXPECT_EQ(game().thePlayer->Geld, 40);
}

// While os.execute blocks, no Lua code runs and a hook has no chance to stop the script. The
// engine must give up after ShutdownWait instead of waiting out the 3 seconds.
TEST_F(ScriptThreads, ShutdownDoesNotWaitForEverForAScriptInALongCCall) {
  auto engine = std::make_unique<Scripting::ScriptEngine>(&game());
  Scripting::queueScript("function main(core) core:removeModel('ready') os.execute('sleep 3') end");
  engine->startNextScript();
  ASSERT_TRUE(game().waitForModel("ready"));
  testing::internal::CaptureStdout();
  const auto start = Clock::now();
  engine.reset();
  const auto took = Clock::now() - start;
  testing::internal::GetCapturedStdout();
  EXPECT_GE(took, Scripting::ScriptEngine::ShutdownWait - 50ms);
  // The test tells something as long as ShutdownWait plus these 500 ms stays below the script's 3
  // seconds.
  EXPECT_LT(took, Scripting::ScriptEngine::ShutdownWait + 500ms);
}

}  // namespace
