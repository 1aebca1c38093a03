/*
 * Blocks the calling thread for at least the given milliseconds.
 */
#include "Platform/Sleep.h"

#include <chrono>
#include <thread>

namespace kelvanor::platform {

void sleepMs(uint32_t milliseconds) {
  std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

}  // namespace kelvanor::platform
