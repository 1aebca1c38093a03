// The fixed-rate stepping from the engine's frames.
#include <gtest/gtest.h>

#include <memory>

#include "Physics/Body.h"
#include "Physics/PhysicsFrameListener.h"
#include "Physics/PhysicsWorld.h"
#include "Physics/Shape.h"

namespace kelvanor::physics {
namespace {

TEST(PhysicsFrameListener, RunsWholeStepsAndKeepsTheRest) {
  World world;
  PhysicsFrameListener listener(world);
  struct Frame {
    double seconds;
    int steps;
  };
  // 120 steps per second; a step's worth left over waits for the next frame.
  const Frame frames[] = {
      {1.0 / 60, 2}, {1.0 / 240, 0}, {1.0 / 240, 1}, {0.05, 6}, {0.0, 0},
      {-1.0, 0},     {NAN, 0},       {1.0 / 120, 1}, {10.0, 30},  // a long frame runs a quarter second
  };
  for (const Frame& f : frames) {
    SCOPED_TRACE(::testing::Message() << f.seconds << " s");
    EXPECT_EQ(listener.advance(f.seconds), f.steps);
  }
}

TEST(PhysicsFrameListener, SteppingMovesBodiesLikeSingleSteps) {
  World stepped, framed;
  PhysicsFrameListener listener(framed);
  auto shape = Shape::box({1, 1, 1});
  std::unique_ptr<Body> a(stepped.createBody(shape)), b(framed.createBody(shape));
  a->setMassMatrix(1, shape->inertiaAtUnitMass());
  b->setMassMatrix(1, shape->inertiaAtUnitMass());
  for (int i = 0; i < 60; ++i) stepped.step();
  Ogre::FrameEvent event{};
  event.timeSinceLastFrame = 0.1f;
  for (int i = 0; i < 5; ++i) EXPECT_TRUE(listener.frameStarted(event));
  EXPECT_EQ(a->position(), b->position());
  // Half a second of free fall: about g t² / 2 (a fixed step runs a little ahead).
  EXPECT_NEAR(a->position().y, -0.5f * World::Gravity * 0.25f, 0.05f);
}

}  // namespace
}  // namespace kelvanor::physics
