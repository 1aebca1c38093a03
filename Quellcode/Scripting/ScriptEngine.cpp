#include "Scripting/ScriptEngine.h"

#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <exception>
#include <mutex>

#include "Base/EventManager.h"
#include "Base/Logbuch.h"
#include "Platform/Console.h"
#include "Platform/TextCodec.h"
#include "Scripting/Core.h"
#include "Scripting/LuaInstance.h"
#include "Scripting/ScriptAccess.h"
#include "World/ScriptScheduleEntry.h"

namespace Scripting {
namespace {
constexpr const char* ScheduleHandler = "CheckScriptSchedule";
constexpr int32_t MinutesPerDay = 1440;
}  // namespace

// Set as the thread body's last step; shutdown waits on it with a bound.
struct ScriptEngine::Finished {
  std::mutex mutex;
  std::condition_variable done;
  bool finished = false;
};

ScriptEngine::ScriptEngine(ScriptWorld* world_) : world(world_) {
  // The Core outlives the engine, whose destructor only clears the world in it, so a later engine
  // reuses it.
  if (scriptCore)
    scriptCore->world = world;
  else
    scriptCore = new Core(world);
  registerScheduleCheck();
}

ScriptEngine::ScriptEngine(std::unique_ptr<ScriptWorld> world_) : ScriptEngine(world_.get()) {
  ownedWorld = std::move(world_);
}

void ScriptEngine::registerScheduleCheck() {
  events::eventManager->onGameMinute.addHandler(ScheduleHandler, [this] { checkScriptSchedule(); });
}

ScriptEngine::~ScriptEngine() {
  // The handler captures this, so it has to go before anything else is taken down.
  events::eventManager->onGameMinute.removeHandler(ScheduleHandler);
  stopScriptsForGood();
  // One deadline serves all threads: three scripts that hang cost 1000 ms together, not 3000.
  const auto deadline = std::chrono::steady_clock::now() + ShutdownWait;
  std::size_t leftRunning = 0;
  for (ScriptThread& t : threads) {
    bool ended;
    {
      std::unique_lock<std::mutex> guard(t.finished->mutex);
      ended = t.finished->done.wait_until(guard, deadline, [&] { return t.finished->finished; });
    }
    if (ended) {
      t.thread.join();
    } else {
      t.thread.detach();  // it ends at its next line, or with the program
      ++leftRunning;
    }
  }
  threads.clear();
  if (leftRunning > 0)
    LOGBUCH_ERROR(std::to_string(leftRunning) +
                  " script thread(s) did not end at shutdown and were left running");
  // Another engine may have pointed the Core at its own world by now; that one stays. The lock
  // keeps the pointer from changing in the middle of a binding's access, and ownedWorld is freed
  // only after this body.
  if (scriptCore && scriptCore->world == world) {
    std::lock_guard<FrameLock> lock(scriptMutex);
    scriptCore->world = nullptr;
  }
}

void ScriptEngine::joinEnded() {
  for (auto t = threads.begin(); t != threads.end();) {
    bool ended;
    {
      std::lock_guard<std::mutex> guard(t->finished->mutex);
      ended = t->finished->finished;
    }
    if (ended) {
      t->thread.join();
      t = threads.erase(t);
    } else {
      ++t;
    }
  }
}

std::size_t ScriptEngine::endedThreadCount() const {
  std::size_t ended = 0;
  for (const ScriptThread& t : threads) {
    std::lock_guard<std::mutex> guard(t.finished->mutex);
    if (t.finished->finished) ++ended;
  }
  return ended;
}

bool ScriptEngine::startNextScript() {
  std::lock_guard<FrameLock> lock(scriptMutex);
  // An empty queue returns before joinEnded, so ended threads still count in threadCount until the
  // next start.
  if (pendingScripts->empty()) return true;
  joinEnded();
  auto finished = std::make_shared<Finished>();
  std::thread thread([finished] {
    try {
      // The instance dies with the try block, before the flag is set, so its clean-up is over when
      // the engine joins. The thread captures the shared record and not the engine, which it may
      // outlive once detached.
      LuaInstance instance;
      instance();
    } catch (const std::exception& e) {
      kelvanor::platform::consoleLine(std::string("LUA_THREAD: ") + e.what());
    }
    std::lock_guard<std::mutex> guard(finished->mutex);
    finished->finished = true;
    finished->done.notify_all();
  });
  threads.push_back({std::move(thread), std::move(finished)});
  return true;
}

void ScriptEngine::rearmSchedule() {
  if (!schedule) return;
  for (const auto& entry : *schedule) entry->armed = true;
}

// Checks at once, so a script whose time span covers the present minute need not wait for the next
// one.
void ScriptEngine::activateSchedule(Schedule* list) {
  schedule = list;
  rearmSchedule();
  checkScriptSchedule();
}

void ScriptEngine::forgetSchedule(const Schedule* list) {
  if (schedule == list) schedule = nullptr;
}

void ScriptEngine::checkScriptSchedule() {
  if (!schedule || !world) return;
  const GameClock clock = world->clock();
  const int32_t m = scriptInteger((clock.hour - 1.0) * 60.0 + clock.minute);
  // The clock never stands on 1440 itself: a new day shows as a minute below the last one.
  if (m == MinutesPerDay || (previousMinute >= 0 && m < previousMinute)) rearmSchedule();
  previousMinute = m;

  for (std::size_t i = 0; i < schedule->size();) {
    ScriptScheduleEntry* entry = (*schedule)[i];
    if (!entry->armed) {
      ++i;
      continue;
    }
    const std::string shown = kelvanor::platform::cp1252ToUtf8(entry->name);
    if (entry->kind == 1) {
      loadScript(entry->name);
      kelvanor::platform::consoleText(shown + " started\n");
      // The sector's list lets it go; the next entry moves to this place.
      schedule->started(i);
      continue;
    }
    if (entry->kind == 2) {
      const int64_t from = int64_t{entry->startHour} * 60 + entry->startMinute;
      const int64_t to = int64_t{entry->endHour} * 60 + entry->endMinute;
      if (from <= m && m <= to) {
        loadScript(entry->name);
        // The hour and minute the window was checked with: rounded, 8:59.6 would read 8:60,
        // and 9:30.6, inside a window up to 9:30, 9:31.
        char at[64];
        std::snprintf(at, sizeof at, "%2.0f:%2.0f", std::floor(clock.hour - 1.0), std::floor(clock.minute));
        kelvanor::platform::consoleText(shown + " started at " + at + "\n");
        entry->armed = false;
      }
    }
    ++i;
  }
}

}  // namespace Scripting
