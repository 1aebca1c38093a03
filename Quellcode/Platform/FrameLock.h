#pragma once
// The frame lock: the main thread holds it for each whole frame, script threads take it between
// frames for each access to the game.
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

namespace platform {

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
  // Between two frames: the holder (locked once) lets the threads that wait now have their
  // turns and has the lock again after them. Its place in the line is taken before it lets go,
  // so a thread that asks again after its turn waits for the next frame.
  void passTurn();

  // True when the calling thread holds the lock.
  bool heldByThisThread() const;
  // How many threads wait for the lock now (for tests and diagnostics).
  uint64_t waiting() const;

 private:
  // A thread waiting for its turn; each unlock wakes only the next one, not all of them.
  struct Waiter {
    uint64_t ticket;
    std::condition_variable turn;
    Waiter* next;
  };
  struct State {
    std::mutex mutex;
    Waiter* waiters = nullptr;
    uint64_t nextTicket = 0;
    uint64_t nowServing = 0;
    std::thread::id owner;
    uint32_t depth = 0;
  };
  State& state() const;
  // With the state's mutex held.
  static void waitForTurn(State& s, std::unique_lock<std::mutex>& guard, uint64_t ticket);
  static void release(State& s);

  mutable std::once_flag made_;
  mutable State* state_ = nullptr;
};

}  // namespace platform
