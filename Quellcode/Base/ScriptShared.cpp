#include "Base/ScriptShared.h"

#include <condition_variable>
#include <mutex>

namespace Scripting {
namespace {

// Constant-initialised and never destroyed (see scriptMutex).
union ImmortalLock {
  constexpr ImmortalLock() : lock() {}
  ~ImmortalLock() {}
  FrameLock lock;
};
ImmortalLock immortalLock;

// What sleeping scripts wait on; every stop wakes them. Made once, never destroyed.
struct Sleepers {
  std::mutex mutex;
  std::condition_variable wake;
};
Sleepers& sleepers() {
  static Sleepers* s = new Sleepers();
  return *s;
}

void wakeSleepers() {
  Sleepers& s = sleepers();
  // Taking the mutex orders the wake after a sleeper's last look at the flags.
  { std::lock_guard<std::mutex> guard(s.mutex); }
  s.wake.notify_all();
}

}  // namespace

FrameLock& scriptMutex = immortalLock.lock;
std::atomic<bool> scriptsRunning{false};
std::atomic<bool> scriptsShuttingDown{false};
std::atomic<uint64_t> scriptGeneration{0};

void stopScripts() {
  {
    std::lock_guard<FrameLock> lock(scriptMutex);
    scriptsRunning = false;
    ++scriptGeneration;
  }
  wakeSleepers();
}

void stopScriptsForGood() {
  {
    std::lock_guard<FrameLock> lock(scriptMutex);
    scriptsRunning = false;
    scriptsShuttingDown = true;
    ++scriptGeneration;
  }
  wakeSleepers();
}

bool scriptStopped(uint64_t generation) {
  return scriptsShuttingDown || scriptGeneration != generation;
}

bool sleepUnlessStopped(std::chrono::milliseconds duration, uint64_t generation) {
  Sleepers& s = sleepers();
  std::unique_lock<std::mutex> guard(s.mutex);
  s.wake.wait_for(guard, duration, [&] { return scriptStopped(generation); });
  return !scriptStopped(generation);
}

ScriptQueue* PendingScriptsAccess::operator->() const { return &**this; }

ScriptQueue& PendingScriptsAccess::operator*() const {
  static ScriptQueue queue;
  return queue;
}

}  // namespace Scripting
