// The scatter's draws without the engine: their order pinned on flat ground, the same seed, no
// attempts, a missed ray and the free circles.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "World/Scatter.h"

using namespace kelvanor;
using kelvanor::platform::RandomGenerator;
using kelvanor::scatter::Copy;

namespace {

// Seed 2, six attempts, scale 0.5 … 1.5, x and z in −90 … −10 and 10 … 90, lowest ground
// 0 … 4, highest 1 … 3, 0.25 added.
sector::Aggregation3DRecord goldenRecord() {
  sector::Aggregation3DRecord r;
  r.mesh = "Tanne.mesh";
  r.attempts = 6;
  r.seed = 2;
  r.minScale = 0.5f;
  r.maxScale = 1.5f;
  const float ranges[4] = {-90, -10, 10, 90};
  std::copy(ranges, ranges + 4, r.xRanges);
  std::copy(ranges, ranges + 4, r.zRanges);
  const float limits[4] = {0, 4, 1, 3};
  std::copy(limits, limits + 4, r.heightLimits);
  r.heightAdded = 0.25f;
  return r;
}

// Ground at height 2 everywhere: the ray from 500 meets it after 498.
float flatAtTwo(float, float) { return 498.0f; }

std::vector<Copy> placed(const sector::Aggregation3DRecord& r, RandomGenerator& random,
                         const scatter::GroundRay& ground = flatAtTwo) {
  return scatter::place(r, random, ground);
}

}  // namespace

TEST(Scatter, TheDrawsComeInTheirOrder) {
  // Worked out by hand from the generator's sequence for seed 2: per attempt yaw, scale, xa, xb,
  // x, za, zb, z, the lower limit and, when that passed, the upper one. Attempts 2 and 4 stop at
  // their lower limit (3.63 and 2.08 above the ground at 2), attempt 5 at its upper (1.75).
  RandomGenerator random(2);
  const std::vector<Copy> copies = placed(goldenRecord(), random);
  struct Expected {
    float x, z, scale, yaw;
  };
  const Expected expected[] = {
      {57.48851013f, 36.24559784f, 1.3916015625f, 0.49439985f},
      {38.45988083f, 48.34436035f, 1.360260009765625f, 61.05288696f},
      {-12.45065022f, 42.07298660f, 0.7578125f, 82.53181458f},
  };
  ASSERT_EQ(copies.size(), 3u);
  for (std::size_t i = 0; i < copies.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_FLOAT_EQ(copies[i].x, expected[i].x);
    EXPECT_FLOAT_EQ(copies[i].z, expected[i].z);
    EXPECT_FLOAT_EQ(copies[i].scale, expected[i].scale);
    EXPECT_FLOAT_EQ(copies[i].yaw, expected[i].yaw);
    EXPECT_FLOAT_EQ(copies[i].ground, 2.0f);
    EXPECT_FLOAT_EQ(copies[i].y, 2.25f);
  }
  // 6 × 9 draws and four upper limits: the next draw is the 59th of the sequence.
  EXPECT_EQ(random.next(), 19959);
}

TEST(Scatter, TheSameSeedGivesTheSameCopies) {
  sector::Aggregation3DRecord r = goldenRecord();
  r.attempts = 300;
  r.seed = 4711;
  RandomGenerator first(4711), second(4711);
  // Whatever else drew before does not matter: the caller seeds.
  second.next();
  second.seed(4711);
  const std::vector<Copy> a = placed(r, first), b = placed(r, second);
  ASSERT_GT(a.size(), 10u);
  ASSERT_EQ(a.size(), b.size());
  for (std::size_t i = 0; i < a.size(); ++i) {
    EXPECT_EQ(a[i].x, b[i].x);
    EXPECT_EQ(a[i].z, b[i].z);
    EXPECT_EQ(a[i].scale, b[i].scale);
    EXPECT_EQ(a[i].yaw, b[i].yaw);
  }
  for (const Copy& c : a) {
    EXPECT_TRUE(c.yaw >= 0 && c.yaw <= 360) << c.yaw;
    EXPECT_TRUE(c.scale >= 0.5f && c.scale < 1.5f) << c.scale;
    EXPECT_TRUE(c.x >= -90 && c.x < 90 && c.z >= -90 && c.z < 90);
  }
}

TEST(Scatter, NoAttemptsDrawNothing) {
  sector::Aggregation3DRecord r = goldenRecord();
  r.attempts = 0;
  RandomGenerator random(2), fresh(2);
  EXPECT_TRUE(placed(r, random).empty());
  EXPECT_EQ(random.next(), fresh.next());
}

TEST(Scatter, WhereTheRayMeetsNothingTheGroundIsZero) {
  sector::Aggregation3DRecord r = goldenRecord();
  r.attempts = 50;
  // Lowest ground −1 … 0, highest 0 … 1: only ground at 0 passes.
  const float limits[4] = {-1, 0, 0, 1};
  std::copy(limits, limits + 4, r.heightLimits);
  RandomGenerator random(9);
  const std::vector<Copy> copies = placed(r, random, [](float, float) { return -1.0f; });
  ASSERT_FALSE(copies.empty());
  for (const Copy& c : copies) {
    EXPECT_EQ(c.ground, 0.0f);
    EXPECT_EQ(c.y, 0.25f);
  }
  RandomGenerator again(9);
  EXPECT_EQ(placed(r, again, scatter::GroundRay()).size(), copies.size()) << "no ray at all: a miss";
}

TEST(Scatter, CirclesKeepTheirInnerRadiusFree) {
  sector::Aggregation3DRecord r = goldenRecord();
  r.attempts = 400;
  const float always[4] = {-10, -10, 10, 10};
  std::copy(always, always + 4, r.heightLimits);
  RandomGenerator plain(5);
  const std::size_t all = placed(r, plain).size();
  ASSERT_EQ(all, 400u);

  // r = m keeps nothing free.
  r.circles = {{20, 20, 10, 10}};
  RandomGenerator same(5);
  EXPECT_EQ(placed(r, same).size(), all);

  // r − m = 30 around (40, 40): nothing nearer than 30, and some further out remain.
  r.circles = {{-200, -200, 5, 1}, {40, 40, 45, 15}};
  RandomGenerator kept(5);
  const std::vector<Copy> copies = placed(r, kept);
  EXPECT_LT(copies.size(), all);
  for (const Copy& c : copies) EXPECT_GE(std::hypot(c.x - 40, c.z - 40), 30.0f);
}
