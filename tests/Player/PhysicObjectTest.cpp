/*
 * Steps a minimal PhysicObject frame by frame through a FakeWorld and checks where it comes to
 * rest, how it falls, how walls stop it and how input blocking holds it. Mover supplies the
 * position and a fixed frame time; the base class reads and writes that position, casts its rays
 * into the world and keeps impulse, velocity and the ground flag from one frame to the next.
 * Because the frame time never varies, the expected impulses can be worked out by hand.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "FakeWorld.h"
#include "Player/PhysicObject.h"

using kelvanor::PhysicObject;
using kelvanor::RayFaces;
using kelvanor::test::FakeWorld;
using kelvanor::test::ground;
using kelvanor::test::Surface;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

class Mover : public PhysicObject {
 public:
  // A null world gives an empty ray cast, which is not the same as a world without surfaces, where
  // the cast exists and answers −1. The cast points back into the world, so the world must outlive
  // the mover.
  Mover(FakeWorld* world, Ogre::Vector3 start)
      : PhysicObject(world ? world->function() : kelvanor::RayCast(), [] { return kFrame; }),
        position(start) {}
  Ogre::Vector3 getPosition() const override { return position; }
  void setPosition(const Ogre::Vector3& p) override {
    position = p;
    ++placed;
  }

  // One frame as the main loop runs it: the walking push when on the ground, then the step.
  void frame(const Ogre::Vector3& walk = Ogre::Vector3::ZERO) {
    // The push needs the ground flag left by the previous step, so a mover in the air gets none
    // and only carries on with the impulse it has.
    if (walk != Ogre::Vector3::ZERO && onGround) velocity += walk * 40.0f;
    update();
  }

  Ogre::Vector3 position;
  int placed = 0;
};

// Where the mover comes to rest, and that no frame casts more than three rays.
struct RestCase {
  std::string name;
  std::vector<Surface> surfaces;  // empty: no world at all
  Ogre::Vector3 start;
  int frames;
  float expectedY;
  float tolerance;
};

// GoogleTest finds this by its name and prints the case's name instead of the raw bytes of the
// struct.
void PrintTo(const RestCase& c, std::ostream* os) { *os << c.name; }

class MoverComesToRest : public ::testing::TestWithParam<RestCase> {};

TEST_P(MoverComesToRest, AtItsStandingHeight) {
  const RestCase& c = GetParam();
  FakeWorld world{c.surfaces, {}};
  Mover mover(&world, c.start);
  for (int i = 0; i < c.frames; ++i) {
    // Cleared before each step, so the limit of three rays holds for a single frame and not for
    // the run.
    world.rays.clear();
    mover.frame();
    ASSERT_LE(world.rays.size(), 3u) << "frame " << i;
  }
  EXPECT_NEAR(mover.position.y, c.expectedY, c.tolerance);
  EXPECT_EQ(mover.position.x, c.start.x);
  EXPECT_EQ(mover.position.z, c.start.z);
  EXPECT_TRUE(mover.onGround);
  EXPECT_EQ(mover.impulse, Ogre::Vector3::ZERO);
  EXPECT_EQ(mover.velocity, Ogre::Vector3::ZERO);
}

// Standing height is 0.9 above the surface, so ground at −5 gives −4.1. A tolerance of 0 asks for
// the exact value: a mover at rest may not drift even by rounding in 400 frames.
INSTANTIATE_TEST_SUITE_P(
    Mover, MoverComesToRest,
    ::testing::Values(
        RestCase{"StandingOnFlatGroundStaysPut", {ground(0)}, {2, 0.9f, -3}, 1, 0.9f, 0},
        RestCase{"StandingOnFlatGroundStaysPutLong", {ground(0)}, {2, 0.9f, -3}, 400, 0.9f, 0},
        RestCase{"TooHighWithinReachSnapsDown", {ground(0)}, {0, 1.3f, 0}, 60, 0.9f, 1e-5f},
        // Outside the world the lowering and the ground snap cancel: no fall, no rise.
        RestCase{"OutsideTheWorldKeepsItsHeight", {}, {3, 37.3f, -2}, 500, 37.3f, 0},
        RestCase{"FallsOntoGroundFarBelow", {ground(-5)}, {0, 15, 0}, 400, -4.1f, 1e-4f},
        // Up through the surface it sees only from behind, then down onto it.
        RestCase{"RisesOutOfTheGround", {ground(0)}, {0, -10, 0}, 900, 0.9f, 1e-4f}),
    [](const auto& info) { return info.param.name; });

TEST(Mover, OneFrameTooHighSnapsEightyPercent) {
  FakeWorld world{{ground(0)}, {}};
  Mover mover(&world, {0, 1.3f, 0});
  mover.frame();
  // The mover is 0.4 too high, and one frame takes away 80 percent of that, 0.32, which leaves 1.3
  // − 0.32 = 0.98.
  EXPECT_NEAR(mover.position.y, 0.98f, 1e-6f);
  EXPECT_TRUE(mover.onGround);
}

TEST(Mover, UnderTheGroundIsPushedUpAndEscapes) {
  FakeWorld world{{ground(0)}, {}};
  Mover mover(&world, {0, -10, 0});

  mover.frame();
  EXPECT_NEAR(mover.impulse.y, 20 * kFrame, 1e-6f);
  mover.frame();
  EXPECT_NEAR(mover.impulse.y, 40 * kFrame, 1e-6f) << "a push of 20 every frame";
  // The ground and ceiling rays see both faces, the obstacle ray only front faces.
  ASSERT_EQ(world.rays.size(), 6u);
  // The rays are not cleared here, so 3 to 5 are those of the second frame, in the order ground,
  // ceiling, obstacle.
  EXPECT_EQ(world.rays[3].faces, RayFaces::Both);
  EXPECT_EQ(world.rays[4].faces, RayFaces::Both);
  EXPECT_GT(world.rays[4].answer, 0) << "the ceiling ray finds the surface from below";
  EXPECT_EQ(world.rays[5].faces, RayFaces::FrontOnly);

  // The peak is tracked because the mover falls back after rising, so its last position alone
  // would not show how far it came.
  float highest = mover.position.y;
  for (int i = 0; i < 200; ++i) {
    mover.frame();
    highest = std::max(highest, mover.position.y);
  }
  EXPECT_GT(highest, 0.9f) << "it must not stay stuck below the surface";
}

TEST(Mover, WalksOffALedgeAndFallsWithGravity) {
  Surface upper = ground(0);
  // The upper ground ends at x = 1; past that edge the ground ray can only meet the lower one, ten
  // units down.
  upper.max.x = 1;
  Surface lower = ground(-10);
  FakeWorld world{{upper, lower}, {}};
  Mover mover(&world, {0, 0.9f, 0});

  int airborne = 0;
  for (int i = 0; i < 400; ++i) {
    const float before = mover.impulse.y;
    mover.frame(Ogre::Vector3::UNIT_X);
    // In the air every frame adds −9.81 to the push (unless the fall ends on the ground ray).
    if (!mover.onGround && mover.impulse != Ogre::Vector3::ZERO) {
      EXPECT_NEAR(mover.impulse.y - before, -9.81f * kFrame, 1e-5f) << "frame " << i;
      ++airborne;
    }
  }
  // Keeps the check inside the loop from passing unnoticed because no frame was ever in the air.
  EXPECT_GT(airborne, 10);
  EXPECT_GT(mover.position.x, 1);
  EXPECT_TRUE(mover.onGround);
  EXPECT_NEAR(mover.position.y, -9.1f, 1e-3f);
}

TEST(Mover, StopsSevenTenthsBeforeAWall) {
  // A wall across the way at z = −3, its front towards the walker.
  const Surface wall{2, -3, +1};
  for (float startZ : {0.0f, -2.5f}) {  // from afar, and already too close (steps back)
    SCOPED_TRACE(startZ);
    FakeWorld world{{ground(0), wall}, {}};
    Mover mover(&world, {0, 0.9f, startZ});
    for (int i = 0; i < 120; ++i) {
      mover.frame(Ogre::Vector3::NEGATIVE_UNIT_Z);
      // The lower bound depends on the start: −2.3 when coming from afar, but −2.5 when starting
      // there, since that mover may only move back from the wall and never closer.
      ASSERT_GE(mover.position.z, std::min(startZ, -2.3f) - 1e-4f) << "frame " << i;
    }
    EXPECT_NEAR(mover.position.z, -2.3f, 1e-4f);
    // The walking push goes on in every frame, and still nothing of it may build up against the
    // wall.
    EXPECT_EQ(mover.impulse, Ogre::Vector3::ZERO);
    EXPECT_NEAR(mover.position.y, 0.9f, 1e-5f);
  }
}

TEST(Mover, WallSeenFromBehindDoesNotStopIt) {
  // Facing −Z, the wall shows its back to a walker coming from z = 0, and the obstacle ray skips
  // back faces.
  const Surface wallFacingAway{2, -3, -1};
  FakeWorld world{{ground(0), wallFacingAway}, {}};
  Mover mover(&world, {0, 0.9f, 0});
  for (int i = 0; i < 120; ++i) mover.frame(Ogre::Vector3::NEGATIVE_UNIT_Z);
  EXPECT_LT(mover.position.z, -3.0f);
}

TEST(Mover, ComesToRestThreeHundredFramesAfterThePush) {
  FakeWorld world{{ground(0)}, {}};
  Mover mover(&world, {0, 0.9f, 0});
  for (int i = 0; i < 30; ++i) mover.frame(Ogre::Vector3::UNIT_X);
  const float walking = mover.impulse.length();
  // 40 / 7, about 5.71, is where a push of 40 balances a loss of seven times the impulse per
  // second; thirty frames bring it within 0.5 of that.
  EXPECT_NEAR(walking, 40.0f / 7.0f, 0.5f);

  for (int i = 0; i < 299; ++i) mover.frame();
  EXPECT_GT(mover.impulse.length(), 0) << "friction alone only decays it";
  EXPECT_LT(mover.impulse.length(), walking * 1e-6f);
  // The counter still reads 1 after 299 idle frames; the 300th brings it to 0 and clears the tiny
  // impulse that is left.
  EXPECT_EQ(mover.restCounter, 1);
  mover.frame();
  EXPECT_EQ(mover.impulse, Ogre::Vector3::ZERO);
  EXPECT_EQ(mover.restCounter, 0);
}

TEST(Mover, InputBlockHoldsItStillEvenInTheAir) {
  FakeWorld world{{ground(-50)}, {}};
  Mover mover(&world, {1, 2, 3});
  mover.impulse = {1, -5, 2};
  mover.velocity = {4, 5, 6};
  mover.inputBlock = 3;
  mover.update();
  EXPECT_EQ(mover.impulse, Ogre::Vector3::ZERO);
  EXPECT_EQ(mover.velocity, Ogre::Vector3::ZERO);
  // Blocked means no ray and no call to setPosition, not just a move by zero.
  EXPECT_EQ(mover.placed, 0);
  EXPECT_TRUE(world.rays.empty());
  EXPECT_EQ(mover.inputBlock, 3) << "the main loop counts it down, not the step";
}

TEST(Mover, AfterACrossingStandsStillNineFramesOfTen) {
  FakeWorld world{{ground(-50)}, {}};
  Mover mover(&world, {1, 2, 3});
  mover.inputBlock = 10;
  for (int frame = 1; frame <= 10; ++frame) {
    // Counting down before the step makes a block of 10 last nine steps: frames 1 to 9 see 9 down
    // to 1, and the tenth sees 0.
    if (mover.inputBlock > 0) --mover.inputBlock;  // the main loop, before the step
    mover.update();
    if (frame < 10) {
      EXPECT_EQ(mover.position, Ogre::Vector3(1, 2, 3)) << "frame " << frame;
    } else {
      EXPECT_LT(mover.position.y, 2.0f) << "the tenth frame falls";
    }
  }
}

TEST(Mover, WithoutAWorldWalksLevel) {
  Mover mover(nullptr, {0, 5, 0});
  for (int i = 0; i < 60; ++i) mover.frame(Ogre::Vector3::UNIT_Z);
  // Without a ray cast the height must stay exactly the same, and the ground flag must be set or
  // the walking push would never apply.
  EXPECT_EQ(mover.position.y, 5.0f);
  EXPECT_GT(mover.position.z, 1.0f);
  EXPECT_TRUE(mover.onGround);
}

}  // namespace
