#include "Base/ScriptShared.h"

namespace Scripting {

FrameLock scriptMutex;
std::atomic<bool> scriptsRunning{false};
std::atomic<bool> scriptsShuttingDown{false};

ScriptQueue* PendingScriptsAccess::operator->() const { return &**this; }

ScriptQueue& PendingScriptsAccess::operator*() const {
  static ScriptQueue queue;
  return queue;
}

}  // namespace Scripting
