/*
 * Runs a record's attempts one by one: draws turn, size and position, asks the callback for the
 * ground, then applies height limits and circles. A rejected attempt is dropped and not repeated,
 * so fewer copies than attempts may come back. All draws share the caller's generator, so changing
 * their number or order moves the later copies too.
 */
#include "World/Scatter.h"

#include <cmath>

namespace kelvanor::scatter {

float drawBetween(platform::RandomGenerator& random, float low, float high) {
  const double r = random.next();
  return static_cast<float>(low + (static_cast<double>(high) - low) * r / 32768.0);
}

float drawYaw(platform::RandomGenerator& random) {
  // As Math::RangeRandom(0, 360) computes it from the game's random value provider.
  const float unit = static_cast<float>(random.next()) / static_cast<float>(platform::RandomMax);
  return 360.0f * unit;
}

std::vector<Copy> place(const sector::Aggregation3DRecord& r, platform::RandomGenerator& random,
                        const GroundRay& ground) {
  std::vector<Copy> copies;
  for (int attempt = 0; attempt < r.attempts; ++attempt) {
    Copy c;
    c.yaw = drawYaw(random);
    c.scale = drawBetween(random, r.minScale, r.maxScale);
    const float xa = drawBetween(random, r.xRanges[2], r.xRanges[3]);
    const float xb = drawBetween(random, r.xRanges[0], r.xRanges[1]);
    c.x = drawBetween(random, xb, xa);
    const float za = drawBetween(random, r.zRanges[2], r.zRanges[3]);
    const float zb = drawBetween(random, r.zRanges[0], r.zRanges[1]);
    c.z = drawBetween(random, zb, za);

    const float d = ground ? ground(c.x, c.z) : -1.0f;
    c.ground = d < 0 ? 0.0f : RayTop - d;

    const float lower = drawBetween(random, r.heightLimits[0], r.heightLimits[1]);
    // Stopping here has used 9 draws, going on uses 10, so the ground under one attempt also
    // shifts the draws of the next.
    if (lower > c.ground) continue;
    const float upper = drawBetween(random, r.heightLimits[2], r.heightLimits[3]);
    if (upper < c.ground) continue;
    bool free = true;
    for (const sector::FreeCircle& circle : r.circles) {
      // With r = 10 and m = 2, a copy closer than 8 is refused and one at exactly 8 stays.
      if (std::hypot(c.x - circle.cx, c.z - circle.cz) < circle.r - circle.m) {
        free = false;
        break;
      }
    }
    if (!free) continue;
    c.y = c.ground + r.heightAdded;
    copies.push_back(c);
  }
  return copies;
}

}  // namespace kelvanor::scatter
