#pragma once
// Waiting in the tests: for a state, never for a guessed time; with bounds that a slow build
// stretches; and for threads, whose join fails the test with a message instead of hanging it.
#include <gtest/gtest.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

namespace kelvanor::test {

// How many times slower this build runs than a plain optimised one: KELVANOR_TEST_TIME_FACTOR
// (./test.sh sets it for the sanitizer builds), 1 when unset or below 1.
inline double timeFactor() {
  static const double factor = [] {
    const char* text = std::getenv("KELVANOR_TEST_TIME_FACTOR");
    const double value = text ? std::atof(text) : 1.0;
    return value > 1.0 ? value : 1.0;
  }();
  return factor;
}

// A wall-clock bound of a test, stretched by the time factor.
template <class Rep, class Period>
std::chrono::milliseconds timeBound(std::chrono::duration<Rep, Period> bound) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
      std::chrono::duration<double, std::milli>(bound) * timeFactor());
}

// Looks until the condition holds, up to the bound (stretched); whether it holds.
template <class Condition>
bool waitUntil(Condition&& holds, std::chrono::milliseconds bound = std::chrono::seconds(10)) {
  const auto deadline = std::chrono::steady_clock::now() + timeBound(bound);
  while (!holds()) {
    if (std::chrono::steady_clock::now() >= deadline) return holds();
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  return true;
}

// A thread of a test. Its join waits with a bound: one that does not end in time fails the test
// with a message; then `unstick` (when given) is asked to end it, and if it still runs the
// program ends with the message and its output flushed, not as a silent ctest time-out.
class TestThread {
 public:
  static constexpr std::chrono::milliseconds Bound{10000};

  explicit TestThread(std::function<void()> body, std::string what = "a thread of the test",
                      std::function<void()> unstick = {})
      : shared(std::make_shared<Shared>()), what(std::move(what)), unstick(std::move(unstick)) {
    thread = std::thread([shared = shared, body = std::move(body)] {
      shared->id = static_cast<long>(::syscall(SYS_gettid));
      body();
      std::lock_guard<std::mutex> guard(shared->mutex);
      shared->done = true;
      shared->ended.notify_all();
    });
  }
  TestThread(const TestThread&) = delete;
  TestThread& operator=(const TestThread&) = delete;

  ~TestThread() {
    // After a join that timed out (and so failed the test) a short grace only.
    const auto grace = timedOut ? std::chrono::milliseconds(1000) : Bound;
    if (join(grace)) return;
    fail("did not end within " + std::to_string(timeBound(grace).count()) + " ms");
    if (unstick) {
      unstick();
      if (join()) return;
    }
    std::fprintf(stderr, "%s still runs: the test program ends here\n", what.c_str());
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(1);
  }

  // Waits up to the bound (stretched by the time factor); true when the thread ended and is
  // joined. A false is the caller's to report.
  bool join(std::chrono::milliseconds bound = Bound) {
    if (!thread.joinable()) return true;
    {
      std::unique_lock<std::mutex> guard(shared->mutex);
      if (!shared->ended.wait_for(guard, timeBound(bound), [&] { return shared->done; })) {
        timedOut = true;
        return false;
      }
    }
    thread.join();
    return true;
  }

  bool ended() const {
    std::lock_guard<std::mutex> guard(shared->mutex);
    return shared->done;
  }

  // Whether the kernel shows the thread blocked (sleeping, or waiting for a lock or a
  // condition) rather than running.
  bool blocked() const {
    const long id = shared->id;
    if (id == 0) return false;
    std::ifstream stat("/proc/self/task/" + std::to_string(id) + "/stat");
    std::string line;
    std::getline(stat, line);
    const std::size_t end = line.rfind(')');  // the name may hold blanks and brackets
    return end != std::string::npos && end + 2 < line.size() && line[end + 2] == 'S';
  }

 private:
  struct Shared {
    std::mutex mutex;
    std::condition_variable ended;
    bool done = false;
    std::atomic<long> id{0};
  };
  // Said on stderr as well: stdout may be captured by the test just then.
  void fail(const std::string& message) {
    std::fprintf(stderr, "%s %s\n", what.c_str(), message.c_str());
    std::fflush(stderr);
    ADD_FAILURE() << what << " " << message;
  }

  std::shared_ptr<Shared> shared;  // the thread's too: it sets done as its last step
  std::string what;
  std::function<void()> unstick;
  bool timedOut = false;
  std::thread thread;
};

// Stdout captured for the test to look at. What the test did not take (an assertion returned
// early) is printed again at the end, so a failure keeps its output.
class CapturedStdout {
 public:
  CapturedStdout() { testing::internal::CaptureStdout(); }
  ~CapturedStdout() {
    if (taken) return;
    const std::string left = take();
    std::fputs(left.c_str(), stdout);
    std::fflush(stdout);
  }
  CapturedStdout(const CapturedStdout&) = delete;
  CapturedStdout& operator=(const CapturedStdout&) = delete;
  std::string take() {
    taken = true;
    return testing::internal::GetCapturedStdout();
  }

 private:
  bool taken = false;
};

}  // namespace kelvanor::test
