#pragma once
// Steps a physics world at a fixed rate from the engine's frames: each frame runs as many whole
// steps as the time passed allows and keeps the rest for the next frame.
#include <OgreFrameListener.h>

namespace kelvanor::physics {

class World;

class PhysicsFrameListener : public Ogre::FrameListener {
 public:
  // A frame longer than this runs only this much simulated time: the game slows down rather
  // than spending ever longer frames catching up.
  static constexpr float MaxSecondsPerFrame = 0.25f;

  explicit PhysicsFrameListener(World& world, float updatesPerSecond = 120.0f);

  bool frameStarted(const Ogre::FrameEvent& event) override;
  // The steps of the given frame time; what frameStarted does.
  int advance(double seconds);

 private:
  World& world_;
  double stepSeconds_;
  double pending_ = 0.0;
};

}  // namespace kelvanor::physics
