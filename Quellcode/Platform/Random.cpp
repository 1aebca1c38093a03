/*
 * Keeps one generator in a function-local static, so that seeding, whole numbers and reals share a
 * single sequence.
 */
#include "Platform/Random.h"

namespace kelvanor::platform {
namespace {
RandomGenerator& generator() {
  static RandomGenerator g(1);
  return g;
}
}  // namespace

void seedRandom(uint32_t seed) { generator().seed(seed); }
int randomNumber() { return generator().next(); }
float unitRandom() { return static_cast<float>(randomNumber()) / static_cast<float>(RandomMax); }

}  // namespace kelvanor::platform
