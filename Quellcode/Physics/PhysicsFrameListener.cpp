#include "Physics/PhysicsFrameListener.h"

#include <cmath>

#include "Physics/PhysicsWorld.h"

namespace kelvanor::physics {

PhysicsFrameListener::PhysicsFrameListener(World& world, float updatesPerSecond)
    : world_(world), stepSeconds_(1.0 / (updatesPerSecond > 0.0f ? updatesPerSecond : 120.0f)) {}

bool PhysicsFrameListener::frameStarted(const Ogre::FrameEvent& event) {
  advance(event.timeSinceLastFrame);
  return true;
}

int PhysicsFrameListener::advance(double seconds) {
  if (!(seconds > 0.0) || !std::isfinite(seconds)) return 0;
  pending_ += std::min(seconds, double(MaxSecondsPerFrame));
  int steps = 0;
  // A little slack so that a frame of exactly n steps is not left one short by rounding.
  while (pending_ + 1e-9 >= stepSeconds_) {
    world_.step(static_cast<float>(stepSeconds_));
    pending_ -= stepSeconds_;
    ++steps;
  }
  if (pending_ < 0.0) pending_ = 0.0;
  return steps;
}

}  // namespace kelvanor::physics
