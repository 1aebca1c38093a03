#pragma once
// The world's ray cast as the mover and the camera see it, so that both run against a fake world
// in tests and against the physics world in the game.
#include <OgreVector.h>

#include <functional>

namespace kelvanor {

// Whether a ray also stops at the back of a surface. The mover's ground rays must (from under
// the ground the ceiling ray finds the surface from behind); its obstacle ray must not, or the
// push back up would stop at that same surface and hold the player under the ground.
enum class RayFaces { Both, FrontOnly };

// Distance from the origin to the nearest hit along direction × length, with the direction taken
// as given (not made unit length); −1 when nothing is hit. An empty function is a world without
// bodies: every ray misses.
using RayCast = std::function<float(const Ogre::Vector3& origin, const Ogre::Vector3& direction,
                                    float length, RayFaces faces)>;

inline float castOrMiss(const RayCast& ray, const Ogre::Vector3& origin,
                        const Ogre::Vector3& direction, float length, RayFaces faces) {
  return ray ? ray(origin, direction, length, faces) : -1.0f;
}

}  // namespace kelvanor
