/*
 * Holds the stop generation per thread, so each script is checked against its own, and one tick
 * length for all threads. The world is read through scriptCore at each call, so a switch there
 * takes effect at once.
 */
#include "Scripting/ScriptAccess.h"

#include <atomic>

#include "Scripting/Core.h"

namespace Scripting {
namespace {
thread_local uint64_t threadGeneration = 0;
std::atomic<int64_t> tickMilliseconds{200};
}  // namespace

uint64_t scriptThreadGeneration() { return threadGeneration; }
void setScriptThreadGeneration(uint64_t generation) { threadGeneration = generation; }

ScriptWorld* scriptWorld() { return scriptCore ? scriptCore->world : nullptr; }

std::chrono::milliseconds scriptTick() { return std::chrono::milliseconds(tickMilliseconds.load()); }
void setScriptTick(std::chrono::milliseconds tick) { tickMilliseconds = tick.count(); }

}  // namespace Scripting
