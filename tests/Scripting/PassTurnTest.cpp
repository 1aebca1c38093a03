// The frame lock's pass between two frames: the threads waiting then have their turns, in order,
// and the holder has the lock again after them; a thread that asks again waits for the next pass.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

#include "Platform/FrameLock.h"

namespace {

using namespace std::chrono_literals;
using platform::FrameLock;

void waitForWaiters(const FrameLock& lock, uint64_t count) {
  const auto deadline = std::chrono::steady_clock::now() + 5s;
  while (lock.waiting() < count && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(100us);
  ASSERT_EQ(lock.waiting(), count);
}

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

}  // namespace
