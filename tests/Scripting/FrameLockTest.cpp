#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

#include "Base/ScriptShared.h"

using Scripting::FrameLock;
using namespace std::chrono_literals;

namespace {

void waitForWaiters(const FrameLock& lock, uint64_t count) {
  const auto deadline = std::chrono::steady_clock::now() + 5s;
  while (lock.waiting() < count && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(100us);
  ASSERT_EQ(lock.waiting(), count);
}

TEST(FrameLock, ItsHolderMayLockAgainAndOthersWaitUntilTheLastUnlock) {
  FrameLock lock;
  lock.lock();
  lock.lock();
  EXPECT_TRUE(lock.heldByThisThread());
  bool otherGotIt = true;
  std::thread([&] { otherGotIt = lock.try_lock(); }).join();
  EXPECT_FALSE(otherGotIt);
  lock.unlock();
  std::thread([&] { otherGotIt = lock.try_lock(); }).join();
  EXPECT_FALSE(otherGotIt) << "one unlock of two must keep the lock";
  lock.unlock();
  EXPECT_FALSE(lock.heldByThisThread());
  std::thread([&] {
    otherGotIt = lock.try_lock();
    if (otherGotIt) lock.unlock();
  }).join();
  EXPECT_TRUE(otherGotIt);
}

TEST(FrameLock, AWaitingThreadGetsItBetweenTwoFrames) {
  // The main loop releases the lock and takes it again at once; the waiting thread must come
  // first, or the loop's second lock would not return until the waiter had its turn.
  FrameLock lock;
  std::atomic<bool> workerHadIt{false};
  lock.lock();
  std::thread worker([&] {
    std::lock_guard<FrameLock> guard(lock);
    workerHadIt = true;
  });
  waitForWaiters(lock, 1);
  lock.unlock();
  lock.lock();
  EXPECT_TRUE(workerHadIt);
  lock.unlock();
  worker.join();
}

TEST(FrameLock, WaitersAreServedInTheOrderTheyCame) {
  FrameLock lock;
  std::vector<int> order;
  std::vector<std::thread> threads;
  lock.lock();
  for (int i = 0; i < 4; ++i) {
    threads.emplace_back([&, i] {
      std::lock_guard<FrameLock> guard(lock);
      order.push_back(i);
    });
    waitForWaiters(lock, static_cast<uint64_t>(i + 1));
  }
  lock.unlock();
  for (auto& t : threads) t.join();
  EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3}));
}

TEST(FrameLock, AScriptThreadGetsATurnInNearlyEveryFrameOfABusyLoop) {
  // The loop holds the lock for each frame and takes it again right away, as Game::run does.
  // A plain mutex would let the loop win that race nearly every time.
  FrameLock lock;
  std::atomic<bool> done{false};
  std::atomic<int> turns{0};
  std::thread script([&] {
    while (!done) {
      {
        std::lock_guard<FrameLock> guard(lock);
        ++turns;
      }
      std::this_thread::sleep_for(200us);
    }
  });
  constexpr int Frames = 100;
  for (int frame = 0; frame < Frames; ++frame) {
    std::lock_guard<FrameLock> guard(lock);
    std::lock_guard<FrameLock> inner(lock);  // code inside the frame takes it again
    std::this_thread::sleep_for(2ms);
  }
  done = true;
  script.join();
  EXPECT_GE(turns.load(), Frames / 2) << "the script thread starved";
}

// The pass between two frames: the threads waiting then have their turns, and the holder has
// the lock again after them; a thread that asks again waits for the next pass.
TEST(PassTurn, EachWaitingThreadHasOneTurnPerPass) {
  FrameLock lock;
  std::atomic<bool> done{false};
  std::vector<std::atomic<int>> turns(3);
  std::vector<std::thread> threads;
  lock.lock();
  for (int i = 0; i < 3; ++i) {
    threads.emplace_back([&, i] {
      while (!done) {
        std::lock_guard<FrameLock> access(lock);
        ++turns[static_cast<std::size_t>(i)];
      }
    });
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
  for (auto& t : threads) t.join();
}

TEST(PassTurn, WithoutWaitersOrLockedTwiceItKeepsTheLock) {
  FrameLock lock;
  lock.lock();
  lock.passTurn();
  EXPECT_TRUE(lock.heldByThisThread());
  std::atomic<bool> got{false};
  std::thread waiter([&] {
    std::lock_guard<FrameLock> access(lock);
    got = true;
  });
  waitForWaiters(lock, 1);
  lock.lock();  // code inside the frame holds it again: no pass there
  lock.passTurn();
  EXPECT_FALSE(got);
  lock.unlock();
  lock.passTurn();
  EXPECT_TRUE(got);
  EXPECT_TRUE(lock.heldByThisThread());
  lock.unlock();
  waiter.join();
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
