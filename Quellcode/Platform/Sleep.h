/*
 * Declares a millisecond sleep that blocks only the calling thread.
 */
#pragma once
#include <cstdint>

namespace kelvanor::platform {

void sleepMs(uint32_t milliseconds);

}  // namespace kelvanor::platform
