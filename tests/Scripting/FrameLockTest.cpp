#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

#include "Base/ScriptShared.h"
#include "support/Waiting.h"

using kelvanor::test::TestThread;
using kelvanor::test::waitUntil;
using Scripting::FrameLock;
using namespace std::chrono_literals;

namespace {

void waitForWaiters(const FrameLock& lock, uint64_t count) {
  waitUntil([&] { return lock.waiting() >= count; }, 5s);
  ASSERT_EQ(lock.waiting(), count);
}

// What another thread gets from try_lock, unlocking again if it got it.
bool otherThreadGets(FrameLock& lock) {
  bool got = false;
  TestThread other([&] {
    got = lock.try_lock();
    if (got) lock.unlock();
  }, "the thread that tries the lock");
  EXPECT_TRUE(other.join());
  return got;
}

TEST(FrameLock, ItsHolderMayLockAgainAndOthersWaitUntilTheLastUnlock) {
  FrameLock lock;
  lock.lock();
  lock.lock();
  EXPECT_TRUE(lock.heldByThisThread());
  EXPECT_FALSE(otherThreadGets(lock));
  lock.unlock();
  EXPECT_FALSE(otherThreadGets(lock)) << "one unlock of two must keep the lock";
  lock.unlock();
  EXPECT_FALSE(lock.heldByThisThread());
  EXPECT_TRUE(otherThreadGets(lock));
}

TEST(FrameLock, AWaitingThreadGetsItBetweenTwoFrames) {
  // The main loop releases the lock and takes it again at once; the waiting thread must come
  // first, or the loop's second lock would not return until the waiter had its turn.
  FrameLock lock;
  std::atomic<bool> workerHadIt{false};
  lock.lock();
  TestThread worker([&] {
    std::lock_guard<FrameLock> guard(lock);
    workerHadIt = true;
  }, "the waiting thread");
  waitForWaiters(lock, 1);
  lock.unlock();
  lock.lock();
  EXPECT_TRUE(workerHadIt);
  lock.unlock();
  EXPECT_TRUE(worker.join());
}

TEST(FrameLock, WaitersAreServedInTheOrderTheyCame) {
  FrameLock lock;
  std::vector<int> order;
  std::vector<std::unique_ptr<TestThread>> threads;
  lock.lock();
  for (int i = 0; i < 4; ++i) {
    threads.push_back(std::make_unique<TestThread>([&, i] {
      std::lock_guard<FrameLock> guard(lock);
      order.push_back(i);
    }, "waiter " + std::to_string(i)));
    waitForWaiters(lock, static_cast<uint64_t>(i + 1));
  }
  lock.unlock();
  for (auto& t : threads) EXPECT_TRUE(t->join());
  EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3}));
}

TEST(FrameLock, AScriptThreadGetsATurnInEveryFrameOfABusyLoopItAsksIn) {
  // The loop holds the lock for each frame and takes it again right away, as Game::run does.
  // A plain mutex would let the loop win that race nearly every time.
  FrameLock lock;
  std::atomic<bool> done{false};
  std::atomic<int> turns{0};
  TestThread script([&] {
    while (!done) {
      {
        std::lock_guard<FrameLock> guard(lock);
        ++turns;
      }
      std::this_thread::sleep_for(200us);
    }
  }, "the script thread");
  constexpr int Frames = 100;
  int asked = 0, served = 0;
  bool waitedAtTheEnd = false;
  int turnsAtTheEnd = 0;
  for (int frame = 0; frame < Frames; ++frame) {
    std::lock_guard<FrameLock> guard(lock);
    // A thread that waited when the last frame ended had its turn before this one began.
    if (waitedAtTheEnd && turns > turnsAtTheEnd) ++served;
    std::lock_guard<FrameLock> inner(lock);  // code inside the frame takes it again
    std::this_thread::sleep_for(2ms);
    waitedAtTheEnd = lock.waiting() > 0;
    turnsAtTheEnd = turns;
    if (waitedAtTheEnd && frame + 1 < Frames) ++asked;
  }
  done = true;
  EXPECT_TRUE(script.join());
  EXPECT_GT(asked, 0) << "the script thread never asked";
  EXPECT_EQ(served, asked) << "the script thread starved";
}

// The pass between two frames: the threads waiting then have their turns, and the holder has
// the lock again after them; a thread that asks again waits for the next pass.
TEST(PassTurn, EachWaitingThreadHasOneTurnPerPass) {
  FrameLock lock;
  std::atomic<bool> done{false};
  std::vector<std::atomic<int>> turns(3);
  std::vector<std::unique_ptr<TestThread>> threads;
  lock.lock();
  for (int i = 0; i < 3; ++i) {
    threads.push_back(std::make_unique<TestThread>([&, i] {
      while (!done) {
        std::lock_guard<FrameLock> access(lock);
        ++turns[static_cast<std::size_t>(i)];
      }
    }, "thread " + std::to_string(i)));
  }
  waitForWaiters(lock, 3);
  for (int pass = 1; pass <= 5; ++pass) {
    lock.passTurn();
    EXPECT_TRUE(lock.heldByThisThread());
    for (const auto& t : turns) EXPECT_EQ(t.load(), pass) << "one turn per pass, however fast it asks";
    waitForWaiters(lock, 3);
  }
  done = true;
  lock.unlock();
  for (auto& t : threads) EXPECT_TRUE(t->join());
}

TEST(PassTurn, WithoutWaitersOrLockedTwiceItKeepsTheLock) {
  FrameLock lock;
  lock.lock();
  lock.passTurn();
  EXPECT_TRUE(lock.heldByThisThread());
  std::atomic<bool> got{false};
  TestThread waiter([&] {
    std::lock_guard<FrameLock> access(lock);
    got = true;
  }, "the waiting thread");
  waitForWaiters(lock, 1);
  lock.lock();  // code inside the frame holds it again: no pass there
  lock.passTurn();
  EXPECT_FALSE(got);
  lock.unlock();
  lock.passTurn();
  EXPECT_TRUE(got);
  EXPECT_TRUE(lock.heldByThisThread());
  lock.unlock();
  EXPECT_TRUE(waiter.join());
}

TEST(ScriptShared, TheQueueAndFlagsStartEmptyAndCleared) {
  EXPECT_TRUE(Scripting::pendingScripts->empty());
  EXPECT_FALSE(Scripting::scriptsRunning);
  EXPECT_FALSE(Scripting::scriptsShuttingDown);
  std::lock_guard<FrameLock> guard(Scripting::scriptMutex);
  Scripting::pendingScripts->push_back("function main(core) end");
  EXPECT_EQ(Scripting::pendingScripts->front(), "function main(core) end");
  Scripting::pendingScripts->pop_front();
}

}  // namespace
