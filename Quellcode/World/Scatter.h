#pragma once
// Where the copies of an AGGREGATION3D record stand, without the engine: the seeded draws of
// each attempt in their fixed order, the ground under each, the height limits and the circles
// kept free. The same seed on the same ground gives the same copies, turns included.
#include <functional>
#include <vector>

#include "Platform/Random.h"
#include "World/SectorFile.h"

namespace kelvanor::scatter {

// Highest point of the downward ray and its length: it starts at y = 500 and reaches 1000 down.
constexpr float RayTop = 500.0f;
constexpr float RayLength = 1000.0f;

// The distance from (x, 500, z) straight down to the ground, x and z local to the sector;
// −1 when the ray meets nothing.
using GroundRay = std::function<float(float x, float z)>;

struct Copy {
  float x = 0, z = 0;  // local to the sector
  float ground = 0;    // ground height under it (0 where the ray met nothing)
  float y = 0;         // ground plus the record's height
  float scale = 1;
  float yaw = 0;  // degrees, 0 … 360
};

// low + (high − low) × r / 32768 for the next draw r, in double, kept as a 32-bit real.
float drawBetween(platform::RandomGenerator& random, float low, float high);
// The turn as the engine's uniform random gives it from the same draw: 360 × r / 32767.
float drawYaw(platform::RandomGenerator& random);

// Every attempt of the record in order, drawing from `random` (already seeded by the caller):
// yaw, scale, two x values and x, two z values and z, the ground ray, the lower limit (above the
// ground: nothing more is drawn), the upper limit (below it: no copy), the free circles.
std::vector<Copy> place(const sector::Aggregation3DRecord& record,
                        platform::RandomGenerator& random, const GroundRay& ground);

}  // namespace kelvanor::scatter
