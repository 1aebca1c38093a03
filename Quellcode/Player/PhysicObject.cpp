/*
 * Moves a point through the world by casting rays: one down for the ground, one up if that misses,
 * one along the motion for obstacles. An update that is not blocked turns the push in velocity,
 * with friction or gravity added, into impulse, and impulse into a new position. The caller has to
 * set velocity before every step, because the step ends by clearing it, while impulse carries
 * over.
 */
#include "Player/PhysicObject.h"

#include <utility>

namespace kelvanor {

namespace {
constexpr float RayLength = 1000.0f;
constexpr float StandingHeight = 0.9f;
constexpr float GroundSnap = 0.8f;
constexpr float GroundRange = 1.4f;
constexpr float Gravity = 9.81f;
constexpr float Friction = 7.0f;
constexpr float PushThreshold = 0.01f;
constexpr int RestCount = 300;
constexpr float ObstacleRayHeight = 0.5f;
constexpr float ObstacleClearance = 0.7f;
constexpr float MoveThreshold = 0.001f;
constexpr float UnderGroundPush = 20.0f;
}  // namespace

PhysicObject::PhysicObject(RayCast castRay_, FrameTime frameTime_)
    : castRay(std::move(castRay_)), frameTime(std::move(frameTime_)) {}

PhysicObject::~PhysicObject() = default;

void PhysicObject::update() {
  if (inputBlock > 0) {
    velocity = Ogre::Vector3::ZERO;
    impulse = Ogre::Vector3::ZERO;
    return;
  }
  const float t = frameSeconds(frameTime);
  Ogre::Vector3 p = getPosition();
  // The height changes are summed before they touch p, so that outside the world the lowering
  // and the ground snap cancel exactly.
  float lift = 0.0f;

  float down = castOrMiss(castRay, p, Ogre::Vector3::NEGATIVE_UNIT_Y, RayLength, RayFaces::Both);
  if (down < 0) {
    const float up = castOrMiss(castRay, p, Ogre::Vector3::UNIT_Y, RayLength, RayFaces::Both);
    // Ground above but none below means the point sank through: it is pushed up, and the assumed
    // 0.9 makes the snap zero.
    if (up >= 0) {
      velocity.y = UnderGroundPush;
      down = StandingHeight;
    } else {
      velocity.y = 0;
      impulse.y = 0;
      lift -= (StandingHeight - down) * GroundSnap;
    }
  }

  const float speed = velocity.length();
  if (speed > PushThreshold) {
    restCounter = RestCount;
  } else if (restCounter > 0) {
    --restCounter;
  }

  if (down <= GroundRange) {
    if (impulse.y < 0) impulse.y = 0;
    if (velocity.y < 0) velocity.y = 0;
    // Closes 80 % of the gap to 0.9: a distance of 0.4 lifts by 0.4, one of 1.4 lowers by 0.4.
    lift += (StandingHeight - down) * GroundSnap;
    if (speed < PushThreshold && restCounter == 0) {
      impulse = Ogre::Vector3::ZERO;
    } else {
      // A steady push settles at a seventh of its size: 35 gives 5 units per second.
      velocity.x -= Friction * impulse.x;
      velocity.z -= Friction * impulse.z;
    }
    onGround = true;
  } else {
    onGround = false;
    velocity.y -= Gravity;
  }
  p.y += lift;

  impulse += velocity * t;

  const float len = impulse.length();
  if (len > MoveThreshold) {
    const Ogre::Vector3 dir = impulse / len;
    // Front faces only: see RayFaces.
    const float h = castOrMiss(castRay, Ogre::Vector3(p.x, p.y + ObstacleRayHeight, p.z), dir,
                               len * t + ObstacleClearance, RayFaces::FrontOnly);
    if (h < 0) {
      p += impulse * t;
    } else {
      impulse = Ogre::Vector3::ZERO;
      // Ends 0.7 short of the hit: h = 1.0 advances by 0.3, h = 0.5 backs off by 0.2.
      if (h != ObstacleClearance) p += dir * (h - ObstacleClearance);
    }
  }

  setPosition(p);
  velocity = Ogre::Vector3::ZERO;
}

}  // namespace kelvanor
