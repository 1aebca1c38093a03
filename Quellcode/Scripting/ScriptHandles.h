#pragma once
// The binding objects (waypoints and handles) a script makes live in its thread's arena: what
// the script neither deletes nor leaves to the collector (the handles of getFigur, getQuest and
// getPlayer, a waypoint made with new) is freed when its Lua state closes, not lost.
#include <cstddef>

namespace Scripting {

// Null when memory runs out: no C++ exception may run through Lua's C frames.
void* allocateScriptObject(std::size_t size) noexcept;
void freeScriptObject(void* object);

// While it lives, the calling thread's binding objects go into its arena; at its end the ones
// left are freed. Objects made on a thread without one are plain heap objects.
class ScriptObjectArena {
 public:
  ScriptObjectArena();
  ~ScriptObjectArena();
  ScriptObjectArena(const ScriptObjectArena&) = delete;
  ScriptObjectArena& operator=(const ScriptObjectArena&) = delete;
  // How many objects of this arena live now.
  static std::size_t live();
};

// The class-level allocation of every binding class; they are trivially destructible, so the
// arena may free them without their destructor.
#define SCRIPTING_ARENA_OBJECT                                                          \
  static void* operator new(std::size_t size) noexcept { return allocateScriptObject(size); } \
  static void operator delete(void* object) { freeScriptObject(object); }

}  // namespace Scripting
