/*
 * Passes a recursive lock from thread to thread by ticket: lock() draws nextTicket, and the lock
 * belongs to the ticket equal to nowServing. Waiting threads link an entry of their own into a
 * list, and release() raises nowServing and wakes the entry with that number. The mutex in State
 * guards these fields for short moments only; it is not held while the frame lock is.
 */
#include "Platform/FrameLock.h"

namespace platform {

FrameLock::~FrameLock() { delete state_; }

FrameLock::State& FrameLock::state() const {
  std::call_once(made_, [this] { state_ = new State(); });
  return *state_;
}

void FrameLock::lock() {
  State& s = state();
  const std::thread::id me = std::this_thread::get_id();
  std::unique_lock<std::mutex> guard(s.mutex);
  if (s.depth > 0 && s.owner == me) {
    ++s.depth;
    return;
  }
  waitForTurn(s, guard, s.nextTicket++);
}

void FrameLock::passTurn() {
  State& s = state();
  std::unique_lock<std::mutex> guard(s.mutex);
  if (s.depth != 1 || s.owner != std::this_thread::get_id()) return;  // not ours alone: keep it
  // With nowServing 4 and nextTicket 5, the only ticket out is the holder's own.
  if (s.nextTicket == s.nowServing + 1) return;                       // nobody waits
  // Drawn under the same mutex hold as the release: holder 4 with waiters 5 and 6 gets ticket 7
  // and runs after both.
  const uint64_t ticket = s.nextTicket++;
  release(s);
  waitForTurn(s, guard, ticket);
}

void FrameLock::waitForTurn(State& s, std::unique_lock<std::mutex>& guard, uint64_t ticket) {
  const std::thread::id me = std::this_thread::get_id();
  if (s.nowServing != ticket) {
    // This entry lives on the waiting thread's stack, so it must be unlinked below before the
    // function returns.
    Waiter self{ticket, {}, s.waiters};
    s.waiters = &self;
    self.turn.wait(guard, [&] { return s.nowServing == ticket; });
    Waiter** link = &s.waiters;
    while (*link != &self) link = &(*link)->next;
    *link = self.next;
  }
  s.owner = me;
  s.depth = 1;
}

bool FrameLock::try_lock() {
  State& s = state();
  const std::thread::id me = std::this_thread::get_id();
  std::lock_guard<std::mutex> guard(s.mutex);
  if (s.depth > 0) {
    if (s.owner != me) return false;
    ++s.depth;
    return true;
  }
  // Free, but someone may already hold the next ticket: do not jump the queue.
  if (s.nextTicket != s.nowServing) return false;
  // A ticket is drawn here too, because release() will raise nowServing by one for this hold.
  ++s.nextTicket;
  s.owner = me;
  s.depth = 1;
  return true;
}

void FrameLock::unlock() {
  State& s = state();
  std::lock_guard<std::mutex> guard(s.mutex);
  if (s.depth == 0 || s.owner != std::this_thread::get_id()) return;  // not ours: ignore
  if (--s.depth > 0) return;
  release(s);
}

void FrameLock::release(State& s) {
  s.owner = std::thread::id();
  s.depth = 0;
  ++s.nowServing;
  // Under the mutex: once it sees its turn, the waiter leaves and its entry is gone.
  for (Waiter* w = s.waiters; w; w = w->next) {
    if (w->ticket == s.nowServing) {
      w->turn.notify_one();
      break;
    }
  }
}

bool FrameLock::heldByThisThread() const {
  State& s = state();
  std::lock_guard<std::mutex> guard(s.mutex);
  return s.depth > 0 && s.owner == std::this_thread::get_id();
}

uint64_t FrameLock::waiting() const {
  State& s = state();
  std::lock_guard<std::mutex> guard(s.mutex);
  const uint64_t queued = s.nextTicket - s.nowServing;
  // The holder's ticket counts as queued until its release: nowServing 4 and nextTicket 7 make
  // three, of which two wait.
  return s.depth > 0 ? queued - 1 : queued;
}

}  // namespace platform
