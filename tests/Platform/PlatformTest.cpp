/*
 * Checks the platform helpers: random numbers from a seed, path separators, deleting files by
 * prefix, and sleeping. seedRandom sets a state shared by the free random functions, so the test
 * that reads them seeds it first, while a RandomGenerator carries its own.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "Platform/Files.h"
#include "Platform/Paths.h"
#include "Platform/Random.h"
#include "Platform/Sleep.h"
#include "support/TestSupport.h"

using namespace kelvanor::platform;

namespace {

TEST(Random, GoldenValuesOfSeedOne) {
  seedRandom(1);
  const int expected[] = {41, 18467, 6334, 26500, 19169};
  for (int want : expected) EXPECT_EQ(randomNumber(), want);
  RandomGenerator own(1);
  EXPECT_EQ(own.next(), 41);
  // Five numbers have been drawn from the shared state, so it is seeded again; unitRandom then
  // turns the first number, 41, into a fraction of 32767.
  seedRandom(1);
  EXPECT_NEAR(unitRandom(), 41.0f / 32767.0f, 1e-7);
}

TEST(Random, StaysInRangeAndRepeatsWithTheSeed) {
  RandomGenerator a(12345), b(12345);
  for (int i = 0; i < 100000; ++i) {
    const int v = a.next();
    ASSERT_GE(v, 0);
    ASSERT_LE(v, RandomMax);
    ASSERT_EQ(v, b.next());
  }
}

TEST(Paths, BackslashesBecomeSlashes) {
  EXPECT_EQ(toPath("XML\\Figuren\\Spieler.xml"), "XML/Figuren/Spieler.xml");
  EXPECT_EQ(toPath("Level/L_1_2.txt"), "Level/L_1_2.txt");
  EXPECT_EQ(toPath("Data\\SFX/Musik\\Main_Theme.MP3"), "Data/SFX/Musik/Main_Theme.MP3");
  EXPECT_EQ(toPath(""), "");
}

TEST(Files, DeletesOnlyRegularFilesWithThePrefix) {
  const auto dir = kelvanor::test::scratchFolder("prefix");
  for (const char* name : {"Impostor1.png", "Impostor_x", "impostor2.png", "MyImpostor", "keep.txt"}) {
    kelvanor::test::writeFileBytes(dir / name, "x");
  }
  std::filesystem::create_directories(dir / "ImpostorFolder");
  // Impostor1.png and Impostor_x go. The folder matches the prefix too but is neither deleted nor
  // counted.
  EXPECT_EQ(deleteFilesByPrefix(dir.string(), "Impostor"), 2u);
  EXPECT_FALSE(std::filesystem::exists(dir / "Impostor1.png"));
  EXPECT_TRUE(std::filesystem::exists(dir / "impostor2.png"));  // case counts
  EXPECT_TRUE(std::filesystem::exists(dir / "MyImpostor"));
  EXPECT_TRUE(std::filesystem::exists(dir / "ImpostorFolder"));
  // A missing folder counts as nothing deleted and is no error.
  EXPECT_EQ(deleteFilesByPrefix((dir / "missing").string(), "Impostor"), 0u);
}

TEST(Sleep, WaitsAtLeastTheTime) {
  const auto start = std::chrono::steady_clock::now();
  sleepMs(20);
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(20));
}

}  // namespace
