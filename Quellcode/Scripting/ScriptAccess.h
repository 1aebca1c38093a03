#pragma once
// How a binding reaches the game from a script thread: holding scriptMutex for that one access,
// not at all once the script is stopped or the game shuts down, and never letting a C++
// exception run into Lua's C frames.
#include <chrono>
#include <cmath>
#include <cstdint>
#include <exception>
#include <limits>
#include <mutex>

#include "Base/ScriptShared.h"
#include "Platform/Numbers.h"
#include "Scripting/ScriptWorld.h"

namespace Scripting {

// The stop generation the script of the calling thread started in (see scriptGeneration).
uint64_t scriptThreadGeneration();
void setScriptThreadGeneration(uint64_t generation);
// Whether the script of the calling thread has to stop.
inline bool thisScriptStopped() { return scriptStopped(scriptThreadGeneration()); }

// The game the bindings reach (the Core's); null while no script engine exists.
ScriptWorld* scriptWorld();

// The pause of getFigur and getPlayer and the step of wait and waitFor: 200 ms; tests shorten it.
std::chrono::milliseconds scriptTick();
void setScriptTick(std::chrono::milliseconds tick);

// Runs body(world) under scriptMutex; `without` when the script is stopped, the game shuts
// down or has no world, or the body throws.
template <typename Result, typename Body>
Result accessGame(Result without, Body&& body) {
  std::lock_guard<FrameLock> lock(scriptMutex);
  ScriptWorld* world = scriptWorld();
  if (!world || thisScriptStopped()) return without;
  try {
    return body(*world);
  } catch (const std::exception&) {
    return without;
  } catch (...) {
    return without;
  }
}

// A number from a script as a whole number: truncated toward zero, NaN 0, beyond the range its
// nearest end.
inline int32_t scriptInteger(double value) { return kelvanor::platform::truncateToInt32(value); }

// A coordinate from a script as a 32-bit real. One that is no number, infinite or beyond a
// 32-bit real gives `own`, the mover's own value in that axis: the engine aborts on a node at NaN.
inline float scriptCoordinate(double value, float own) {
  return std::isfinite(value) && std::fabs(value) <= std::numeric_limits<float>::max()
             ? static_cast<float>(value)
             : own;
}

}  // namespace Scripting
