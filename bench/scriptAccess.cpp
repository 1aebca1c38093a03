// Scripts against the main loop: a simulated 60 Hz loop holds the frame lock for each 16 ms
// frame while 20 script threads call a binding in a loop. Figures: how long a script's access
// waits (p99 goal under 17 ms: within one frame), how long the loop's own lock takes per frame
// (goal under 0.1 ms more than without scripts), and what starting a script costs on its thread
// (state, libraries, the five packages, loading the chunk; goal under 2 ms).
#include <benchmark/benchmark.h>
#include <lua.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "Base/ScriptShared.h"
#include "Scripting/Core.h"
#include "Scripting/LuaInstance.h"
#include "Scripting/ScriptAccess.h"
#include "Scripting/ScriptHandles.h"
#include "Scripting/ScriptWorld.h"
#include "goals/Goals.h"

namespace {

using Clock = std::chrono::steady_clock;

// Only the clock is asked; every access notes when it came, per script thread.
class TimedWorld : public Scripting::ScriptWorld {
 public:
  kelvanor::Figur* findFigur(const std::wstring&) override { return nullptr; }
  bool holdsFigur(const kelvanor::Figur*) override { return false; }
  kelvanor::Player* player() override { return nullptr; }
  kelvanor::Quest* findQuest(int32_t) override { return nullptr; }
  bool holdsQuest(const kelvanor::Quest*) override { return false; }
  Scripting::GameClock clock() override {
    if (times) times->push_back(Clock::now());
    return {};
  }
  bool removeModel(const std::string&) override { return false; }
  float groundBelow(const Ogre::Vector3&, float) override { return -1; }
  static thread_local std::vector<Clock::time_point>* times;
};
thread_local std::vector<Clock::time_point>* TimedWorld::times = nullptr;

constexpr int Frames = 120;

const bool goals = kelvanor::bench::goals({
    {"BM_ScriptsAgainstTheFrameLoop/20", "p99 under 17 ms: within one frame", nullptr, 17e-3, 0, "access_p99_ms"},
    {"BM_ScriptsAgainstTheFrameLoop/20", "under 0.1 ms more per frame than without scripts",
     "BM_ScriptsAgainstTheFrameLoop/0", 0, 0, "loop_lock_mean_ms", 0.1e-3},
    {"BM_ScriptStart", "under 2 ms", nullptr, 2e-3},
});

double percentile(std::vector<double> values, double p) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  return values[static_cast<std::size_t>(p * static_cast<double>(values.size() - 1))];
}

// The loop as Game::runLoop runs it: frames of 16 ms under the lock, the waiting scripts' turns
// between them; how long each pass of the turn takes.
std::vector<double> runFrames(int frames) {
  std::vector<double> lockMs;
  std::lock_guard<Scripting::FrameLock> loop(Scripting::scriptMutex);
  for (int f = 0; f < frames; ++f) {
    std::this_thread::sleep_for(std::chrono::milliseconds(16));
    const auto asked = Clock::now();
    Scripting::scriptMutex.passTurn();
    lockMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - asked).count());
  }
  return lockMs;
}

void BM_ScriptsAgainstTheFrameLoop(benchmark::State& state) {
  const int scripts = static_cast<int>(state.range(0));
  TimedWorld world;
  Scripting::scriptsShuttingDown = false;
  if (!Scripting::scriptCore) Scripting::scriptCore = new Scripting::Core(&world);
  Scripting::scriptCore->world = &world;
  for (auto _ : state) {
    std::vector<std::vector<Clock::time_point>> times(static_cast<std::size_t>(scripts));
    std::vector<std::thread> threads;
    for (int i = 0; i < scripts; ++i) {
      threads.emplace_back([&times, i] {
        TimedWorld::times = &times[static_cast<std::size_t>(i)];
        Scripting::LuaInstance instance;
        instance.script = "function main(core) while true do core:getTimeMinute() end end";
        instance.runScript();
      });
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));  // all of them looping
    const auto loopStart = Clock::now();
    const std::vector<double> lockMs = runFrames(Frames);
    const auto loopEnd = Clock::now();
    Scripting::stopScripts();
    for (std::thread& t : threads) t.join();

    // Only the accesses while the loop ran: before it, the lock was free.
    std::vector<double> gaps;
    for (const auto& own : times)
      for (std::size_t k = 1; k < own.size(); ++k)
        if (own[k - 1] >= loopStart && own[k] <= loopEnd)
          gaps.push_back(std::chrono::duration<double, std::milli>(own[k] - own[k - 1]).count());
    state.counters["access_p50_ms"] = percentile(gaps, 0.5);
    state.counters["access_p99_ms"] = percentile(gaps, 0.99);
    state.counters["access_max_ms"] = percentile(gaps, 1.0);
    state.counters["accesses_per_frame"] = static_cast<double>(gaps.size()) / Frames;
    double sum = 0;
    for (double ms : lockMs) sum += ms;
    state.counters["loop_lock_mean_ms"] = sum / static_cast<double>(lockMs.size());
    state.counters["loop_lock_p99_ms"] = percentile(lockMs, 0.99);
  }
  Scripting::scriptCore->world = nullptr;
}
BENCHMARK(BM_ScriptsAgainstTheFrameLoop)->Arg(0)->Arg(20)->Iterations(1)->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// A script's start on its thread: the state with its libraries and packages, and the chunk.
void BM_ScriptStart(benchmark::State& state) {
  const std::string text =
      "-- a demo script's size\nfunction main(core)\n  local lene = core:getFigur('Magd_Lene')\n"
      "  local well = Scripting.Waypoint(3.2, -15)\n  lene:gotoWaypoint(well)\n"
      "  if core:waitFor(lene, well) then print(lene:getPosX()) end\n  core:wait(120)\nend\n";
  for (auto _ : state) {
    Scripting::ScriptObjectArena objects;
    Scripting::LuaInstance instance;
    instance.initLua();
    luaL_loadbuffer(instance.state, text.data(), text.size(), "start");
    lua_pcall(instance.state, 0, 0, 0);
    lua_close(instance.state);
  }
}
BENCHMARK(BM_ScriptStart)->Unit(benchmark::kMicrosecond);

}  // namespace
