#pragma once
// What the main loop and the script threads share: the frame lock and the stop flags, and the
// queue of script texts waiting to start.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

namespace Scripting {

// A recursive lock that hands itself over in arrival order (a ticket lock). The main thread
// holds it for every frame and takes it again right after; a plain recursive mutex would let it
// win that race nearly every time and starve the script threads waiting between two frames.
// Its holder may lock it again; each lock needs its unlock. Usable with std::lock_guard and
// std::unique_lock. Constant-initialised, so it is ready before any static set-up runs.
class FrameLock {
 public:
  constexpr FrameLock() = default;
  FrameLock(const FrameLock&) = delete;
  FrameLock& operator=(const FrameLock&) = delete;
  ~FrameLock();

  void lock();
  void unlock();
  bool try_lock();

  // True when the calling thread holds the lock.
  bool heldByThisThread() const;
  // How many threads wait for the lock now (for tests and diagnostics).
  uint64_t waiting() const;

 private:
  struct State {
    std::mutex mutex;
    std::condition_variable turn;
    uint64_t nextTicket = 0;
    uint64_t nowServing = 0;
    std::thread::id owner;
    uint32_t depth = 0;
  };
  State& state() const;

  mutable std::once_flag made_;
  mutable State* state_ = nullptr;
};

// Guards pendingScripts, the writes of the two flags and every access of a script thread to the
// game; the main thread holds it for each whole frame.
extern FrameLock scriptMutex;

// True while scripts may run; cleared to stop the running ones at their next line.
extern std::atomic<bool> scriptsRunning;
// Set for good when the game shuts down; no script touches the game after it.
extern std::atomic<bool> scriptsShuttingDown;

// The texts of the scripts waiting to start, oldest first; only with scriptMutex held.
using ScriptQueue = std::deque<std::string>;
// Made on first use, so no static set-up order can reach it unmade.
struct PendingScriptsAccess {
  ScriptQueue* operator->() const;
  ScriptQueue& operator*() const;
};
inline constexpr PendingScriptsAccess pendingScripts{};

}  // namespace Scripting
