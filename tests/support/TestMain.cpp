// The main of every unit-test program: the environment the game's layers expect in tests.
#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv) {
  // No sound card on test machines; SDL's dummy driver stands in.
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
