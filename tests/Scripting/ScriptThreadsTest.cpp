#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <mutex>
#include <thread>

#include "Scripting/FakeGame.h"
#include "Scripting/ScriptEngine.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using kelvanor::test::CapturedStdout;
using kelvanor::test::FrameLoop;
using kelvanor::test::occurrences;
using kelvanor::test::ScriptThread;
using kelvanor::test::TestThread;
using kelvanor::test::timeBound;
using kelvanor::test::waitUntil;

// Compared with the printed text as a whole, line feed included, so it must match the hook's
// message exactly.
constexpr const char* StopLine = "LuaInstance::hook script will be stopped!\n";

using ScriptThreads = kelvanor::test::ScriptTest;

// A file that a script makes once it has got where the test needs it, at a place that no game
// access marks (its top level, a long C call).
std::filesystem::path freshMark(const char* name) {
  const std::filesystem::path mark = std::filesystem::absolute(name);
  std::filesystem::remove(mark);
  return mark;
}

bool markMade(const std::filesystem::path& mark) {
  return waitUntil([&] { return std::filesystem::exists(mark); });
}

// Runs a script to its end on a thread of its own; what it printed.
std::string outputOf(const std::string& text) {
  CapturedStdout out;
  {
    ScriptThread script(text);
    EXPECT_TRUE(script.join());
  }
  return out.take();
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
  const auto tick = timeBound(200ms);
  Scripting::setScriptTick(tick);
  struct Case {
    const char* name;
    const char* text;
    int messages = 1;
    bool sleeps = false;  // the stop comes once the script sleeps
  };
  // Each says 'ready' where the stop is to find it: inside the coroutine and the pcall.
  const Case cases[] = {
      {"endless loop", "function main(core) core:removeModel('ready') while true do end end"},
      {"long wait", "function main(core) core:removeModel('ready') core:wait(30) x = 1 end", 1, true},
      {"wait for a figure", "function main(core) core:removeModel('ready') core:waitFor(nil, Scripting.Waypoint(5, 5)) end", 1, true},
      {"loop in a coroutine",
       "function main(core) coroutine.wrap(function() core:removeModel('ready') while true do end end)() end"},
      // The pcall catches the first stop; the next line stops the script again.
      {"loop in a pcall", "function main(core) pcall(function() core:removeModel('ready') while true do end end) end", 2},
  };
  for (const Case& c : cases) {
    game().removed.clear();
    CapturedStdout out;
    ScriptThread script(c.text);
    ASSERT_TRUE(game().waitForModel("ready")) << c.name;
    if (c.sleeps) {
      ASSERT_TRUE(script.waitUntilAsleep()) << c.name;
    }
    const auto stop = Clock::now();
    Scripting::stopScripts();
    ASSERT_TRUE(script.join(5s)) << c.name;
    const auto took = Clock::now() - stop;
    const std::string printed = out.take();
    EXPECT_LT(took, tick) << c.name;
    EXPECT_EQ(occurrences(printed, StopLine), c.messages) << c.name << " printed: " << printed;
  }
}

TEST_F(ScriptThreads, AStopInTheTopLevelStopsMainAtItsFirstLineToo) {
  CapturedStdout out;
  // Stopped before it defined main, it would have no main to stop; stopped before it started,
  // it would start in the next generation and loop for ever.
  const std::filesystem::path mark = freshMark("in-the-top-level");
  ScriptThread script("function main(core) x = 1 end io.open('" + mark.string() + "', 'w'):close() while true do end");
  ASSERT_TRUE(markMade(mark)) << "the script did not get into its loop";
  Scripting::stopScripts();
  ASSERT_TRUE(script.join(2s)) << "the stop did not end the top-level loop";
  const std::string printed = out.take();
  EXPECT_EQ(printed.rfind(StopLine, 0), 0u) << printed;
  EXPECT_NE(printed.find("LUA_THREAD: error loading lua script: "), std::string::npos) << printed;
  EXPECT_EQ(occurrences(printed, StopLine), 2) << printed;
}

TEST_F(ScriptThreads, AScriptStartedAfterAStopDoesNotReviveTheStoppedOne) {
  Scripting::setScriptTick(200ms);
  CapturedStdout out;
  ScriptThread old("function main(core) core:removeModel('old') while true do core:wait(1) end end");
  ASSERT_TRUE(game().waitForModel("old"));
  {
    // The crossing frame: the stop, and the new centre's script starting right after it.
    std::lock_guard<Scripting::FrameLock> frame(Scripting::scriptMutex);
    Scripting::stopScripts();
  }
  ScriptThread fresh("function main(core) core:removeModel('fresh') core:wait(1) core:removeModel('fresh done') end");
  ASSERT_TRUE(game().waitForModel("fresh"));
  EXPECT_TRUE(Scripting::scriptsRunning) << "the new script runs";
  EXPECT_TRUE(old.join(1s)) << "the stopped script stays stopped";
  EXPECT_TRUE(fresh.join(3s));
  EXPECT_TRUE(game().sawModel("fresh done")) << "the new script is not stopped by the old stop";
  const std::string printed = out.take();
  EXPECT_EQ(occurrences(printed, StopLine), 1) << printed;
}

TEST_F(ScriptThreads, AChangeWaitingForTheLockDuringAStopDoesNothing) {
  Scripting::setScriptTick(100ms);
  game().thePlayer->Geld = 40;
  game().thePlayer->at = Ogre::Vector3(5, 5, 5);
  CapturedStdout out;
  ScriptThread script(
      "function main(core) local p = core:getPlayer() core:removeModel('ready') core:wait(0)"
      " p:addGeld(100) p:teleportToWaypoint(Scripting.Waypoint(200, 200)) end");
  ASSERT_TRUE(game().waitForModel("ready"));
  {
    // The crossing frame, while the script waits to change the gold.
    std::lock_guard<Scripting::FrameLock> frame(Scripting::scriptMutex);
    EXPECT_TRUE(waitUntil([] { return Scripting::scriptMutex.waiting() > 0; })) << "the script did not ask for the lock";
    Scripting::stopScripts();
  }
  EXPECT_TRUE(script.join());
  out.take();
  EXPECT_EQ(game().thePlayer->Geld, 40);
  EXPECT_EQ(game().thePlayer->at, Ogre::Vector3(5, 5, 5));
}

TEST_F(ScriptThreads, ScriptAccessesGetTheirTurnBetweenFramesOfABusyLoop) {
  FrameLoop loop(16ms);
  ASSERT_TRUE(waitUntil([&] { return loop.frames() > 0; })) << "the frame loop did not run";
  const int before = loop.frames();
  ScriptThread script("function main(core) for i = 1, 10 do core:getTimeMinute() end end");
  ASSERT_TRUE(script.join(5s));
  const int frames = loop.frames() - before;
  EXPECT_LE(frames, 13) << "10 accesses took " << frames << " frames";
}

TEST_F(ScriptThreads, OfTwoThreadsForOneTextOnlyOneRunsIt) {
  Scripting::queueScript("function main(core) core:removeModel('ran') end");
  game().removed.clear();
  auto body = [] {
    Scripting::LuaInstance instance;
    instance();
  };
  TestThread a(body, "the first script thread"), b(body, "the second script thread");
  ASSERT_TRUE(a.join());
  ASSERT_TRUE(b.join());
  EXPECT_EQ(game().removed, std::vector<std::string>{"ran"});
}

TEST_F(ScriptThreads, ShutdownEndsSleepingLoopingAndWaitingScriptsAtOnce) {
  Scripting::setScriptTick(200ms);
  auto engine = std::make_unique<Scripting::ScriptEngine>(&game());
  game().thePlayer->Geld = 40;
  for (const char* text :
       {"function main(core) core:removeModel('sleeping') core:wait(30) core:getPlayer():addGeld(1) end",
        "function main(core) core:removeModel('looping') while true do end end",
        "function main(core) core:removeModel('waiting') while true do core:getTimeMinute() end end",
        "function main(core) core:removeModel('walking') core:waitFor(nil, Scripting.Waypoint(9, 9)) core:getPlayer():addGeld(1) end"}) {
    Scripting::queueScript(text);
    engine->startNextScript();
  }
  for (const char* name : {"sleeping", "looping", "waiting", "walking"}) ASSERT_TRUE(game().waitForModel(name));
  CapturedStdout out;
  int accessesAtTheFlag = 0;
  {
    // The last frame: the flag, while a script waits for the lock.
    std::lock_guard<Scripting::FrameLock> frame(Scripting::scriptMutex);
    Scripting::stopScriptsForGood();
    accessesAtTheFlag = game().accesses;
  }
  const auto start = Clock::now();
  engine.reset();
  const auto took = Clock::now() - start;
  out.take();
  EXPECT_LT(took, timeBound(200ms));
  EXPECT_EQ(game().accesses, accessesAtTheFlag) << "no access after the flag";
  EXPECT_EQ(game().thePlayer->Geld, 40);
}

TEST_F(ScriptThreads, ShutdownDoesNotWaitForEverForAScriptInALongCCall) {
  auto engine = std::make_unique<Scripting::ScriptEngine>(&game());
  // Made inside the call: a stop before it would end the script at its next line.
  const std::filesystem::path mark = freshMark("in-the-long-call");
  Scripting::queueScript("function main(core) os.execute('touch \"" + mark.string() + "\" && sleep 3') end");
  engine->startNextScript();
  ASSERT_TRUE(markMade(mark)) << "the script did not reach its call";
  CapturedStdout out;
  const auto start = Clock::now();
  engine.reset();
  const auto took = Clock::now() - start;
  out.take();
  EXPECT_GE(took, Scripting::ScriptEngine::ShutdownWait - 50ms);
  EXPECT_LT(took, Scripting::ScriptEngine::ShutdownWait + timeBound(500ms));
}

}  // namespace
