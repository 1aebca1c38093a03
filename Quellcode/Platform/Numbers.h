#pragma once
// Whole numbers from reals that come from files: a cast of NaN or of a value beyond the range
// is undefined, so such values give 0 or the nearest end.
#include <cstdint>

namespace kelvanor::platform {

inline int32_t truncateToInt32(double value) {
  if (!(value == value)) return 0;
  if (value >= 2147483647.0) return INT32_MAX;
  if (value <= -2147483648.0) return INT32_MIN;
  return static_cast<int32_t>(value);
}

}  // namespace kelvanor::platform
