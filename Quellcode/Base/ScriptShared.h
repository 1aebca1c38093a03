#pragma once
// What the main loop and the script threads share: the frame lock and the stop flags, and the
// queue of script texts waiting to start.
#include <atomic>
#include <cstdint>
#include <deque>
#include <string>

#include "Platform/FrameLock.h"

namespace Scripting {

using platform::FrameLock;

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
