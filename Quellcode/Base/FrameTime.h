#pragma once
#include <functional>

namespace kelvanor {

// The game's average frame time in seconds (the mean of the last three frames).
using FrameTime = std::function<float()>;

inline float frameSeconds(const FrameTime& frameTime) { return frameTime ? frameTime() : 0.0f; }

}  // namespace kelvanor
