/*
 * Allocates binding objects and notes their addresses in a set per thread, so that the arena's
 * destructor can free what the script left behind.
 */
#include "Scripting/ScriptHandles.h"

#include <cstdlib>
#include <unordered_set>

namespace Scripting {
namespace {
thread_local std::unordered_set<void*>* arena = nullptr;
}

void* allocateScriptObject(std::size_t size) noexcept {
  void* object = std::malloc(size);
  if (!object) return nullptr;
  if (arena) {
    try {
      // The insert may throw when memory runs out; the object is given back and null returned, as
      // the function is noexcept.
      arena->insert(object);
    } catch (...) {
      std::free(object);
      return nullptr;
    }
  }
  return object;
}

void freeScriptObject(void* object) {
  if (!object) return;
  // Taken out first, or the arena's destructor would free the address again.
  if (arena) arena->erase(object);
  std::free(object);
}

ScriptObjectArena::ScriptObjectArena() { arena = new std::unordered_set<void*>(); }

ScriptObjectArena::~ScriptObjectArena() {
  for (void* object : *arena) std::free(object);
  delete arena;
  arena = nullptr;
}

std::size_t ScriptObjectArena::live() { return arena ? arena->size() : 0; }

}  // namespace Scripting
