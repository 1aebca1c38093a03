#pragma once
// The player's kinematic mover: rays find the ground below and obstacles ahead; no physics body.
#include <OgreVector.h>

#include "Base/FrameTime.h"
#include "Physics/RayCast.h"
#include "World/GridTraveller.h"

namespace kelvanor {

class PhysicObject : public GridTraveller {
 public:
  PhysicObject(RayCast castRay, FrameTime frameTime);
  ~PhysicObject() override;
  PhysicObject(const PhysicObject&) = delete;
  PhysicObject& operator=(const PhysicObject&) = delete;

  // One step; the main loop adds the walking push to `velocity` first.
  void update();

  Ogre::Vector3 velocity = Ogre::Vector3::ZERO;  // this frame's push; 0 after every step
  Ogre::Vector3 impulse = Ogre::Vector3::ZERO;   // speed in units per second
  bool onGround = false;
  int restCounter = 0;  // 300 while pushed, counts down when not

 protected:
  RayCast castRay;
  FrameTime frameTime;
};

}  // namespace kelvanor
