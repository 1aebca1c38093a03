#pragma once
// What the main loop and the script threads share: the frame lock and the stop flags, and the
// queue of script texts waiting to start.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "Platform/FrameLock.h"

namespace Scripting {

class ScriptSchedule;

using platform::FrameLock;

// Guards pendingScripts, the writes of the two flags and every access of a script thread to the
// game; the main thread holds it for each whole frame. Never destroyed: a script thread that
// did not end at shutdown may still reach it while the program exits.
extern FrameLock& scriptMutex;

// True while scripts may run; cleared to stop the running ones at their next line.
extern std::atomic<bool> scriptsRunning;
// Set for good when the game shuts down; no script touches the game after it.
extern std::atomic<bool> scriptsShuttingDown;

// Every stop starts a new generation. A script keeps the generation it started in and counts
// as stopped once that is over, so a script that starts after a stop (and sets scriptsRunning
// again) does not revive the scripts the stop ended.
extern std::atomic<uint64_t> scriptGeneration;

// Stops the running scripts (a sector crossing, a teleport, a new centre), and wakes those
// that sleep. Takes scriptMutex.
void stopScripts();
// The same for good, when the game shuts down.
void stopScriptsForGood();
// Whether a script of that generation has to stop.
bool scriptStopped(uint64_t generation);
// Sleeps for the given time unless a script of that generation is stopped, or is stopped
// while it sleeps; false then. Never with scriptMutex held.
bool sleepUnlessStopped(std::chrono::milliseconds duration, uint64_t generation);

// The script engine as the game and its sectors see it: it lies above them, so the program
// hands it to them (Game::scriptEngine). Its calls run on the main thread.
class ScriptScheduler {
 public:
  using Schedule = ScriptSchedule;
  virtual ~ScriptScheduler() = default;
  // Level::activate: its schedule (re-armed) becomes the one checked, and is checked at once.
  virtual void activateSchedule(Schedule* schedule) = 0;
  // A sector that unloads: its schedule is checked no more.
  virtual void forgetSchedule(const Schedule* schedule) = 0;
  // Every 500 ms of the main loop: at most one queued script starts.
  virtual bool startNextScript() = 0;
  // Game::advanceHour into the next day: every entry of the schedule is armed again.
  virtual void rearmSchedule() = 0;
};

// The texts of the scripts waiting to start, oldest first; only with scriptMutex held.
using ScriptQueue = std::deque<std::string>;
// Made on first use, so no static set-up order can reach it unmade.
struct PendingScriptsAccess {
  ScriptQueue* operator->() const;
  ScriptQueue& operator*() const;
};
inline constexpr PendingScriptsAccess pendingScripts{};

}  // namespace Scripting
