#pragma once
// The game's random numbers: every formula expects 0..32767 in the sequence of the classic
// linear congruential generator, so runs with the same seed play the same.
#include <cstdint>

namespace kelvanor::platform {

constexpr int RandomMax = 32767;

class RandomGenerator {
 public:
  explicit RandomGenerator(uint32_t seed = 1) : state_(seed) {}
  void seed(uint32_t seed) { state_ = seed; }
  int next() {
    state_ = state_ * 214013u + 2531011u;
    return static_cast<int>((state_ >> 16) & 0x7FFF);
  }

 private:
  uint32_t state_;
};

// The one generator of the game (main thread), seeded with 1 until someone seeds it.
void seedRandom(uint32_t seed);
int randomNumber();  // 0..RandomMax
// A real in [0, 1] from the same sequence, for the engine's random value provider.
float unitRandom();

}  // namespace kelvanor::platform
