#pragma once
// The player's kinematic mover: rays find the ground below and obstacles ahead; no physics body.
#include <OgreVector.h>

#include "Base/FrameTime.h"
#include "Physics/RayCast.h"

namespace kelvanor {

class PhysicObject {
 public:
  PhysicObject(RayCast castRay, FrameTime frameTime);
  virtual ~PhysicObject();
  PhysicObject(const PhysicObject&) = delete;
  PhysicObject& operator=(const PhysicObject&) = delete;

  virtual Ogre::Vector3 getPosition() const = 0;
  virtual void setPosition(const Ogre::Vector3& position) = 0;

  // One step; the main loop adds the walking push to `velocity` first.
  void update();

  Ogre::Vector3 velocity = Ogre::Vector3::ZERO;  // this frame's push; 0 after every step
  Ogre::Vector3 impulse = Ogre::Vector3::ZERO;   // speed in units per second
  bool onGround = false;
  int restCounter = 0;  // 300 while pushed, counts down when not
  int inputBlock = 0;   // frames the object stands still after a sector crossing

 protected:
  RayCast castRay;
  FrameTime frameTime;
};

}  // namespace kelvanor
