#pragma once
// Whole numbers from reals that come from files: a cast of NaN or of a value beyond the range
// is undefined, so such values give 0 or the nearest end.
#include <algorithm>
#include <cstdint>

namespace kelvanor::platform {

inline int32_t truncateToInt32(double value) {
  if (!(value == value)) return 0;
  if (value >= 2147483647.0) return INT32_MAX;
  if (value <= -2147483648.0) return INT32_MIN;
  return static_cast<int32_t>(value);
}

// A number beyond 16 bits keeps to the nearest end instead of wrapping, so that a value read
// from a file stays outside the ranges it is checked against (65546 would be 10).
inline int16_t saturateToInt16(int32_t value) {
  return static_cast<int16_t>(std::clamp<int32_t>(value, INT16_MIN, INT16_MAX));
}

}  // namespace kelvanor::platform
