// The framework's physics: the world, rays and models with bodies.
#include <OgreEntity.h>

#include "OgreFramework/OgreFramework.h"

namespace kelvanor {

// Makes physicsWorld and its 120 Hz frame listener (comes with the physics layer).
void OgreFramework::initPhysics() {}

// Deletes the world after the root is gone; it must not touch engine objects.
void OgreFramework::shutdownPhysics() {}

float OgreFramework::castRay(const Ogre::Vector3& origin, const Ogre::Vector3& direction,
                             float length) {
  if (!physicsWorld) return -1;
  return -1;  // the world's ray cast comes with the physics layer
}

Ogre::Entity* OgreFramework::createModel(kelvanor::physics::Body*& body,
                                         const std::string& entityName,
                                         const std::string& meshName, float x, float y, float z,
                                         float scaleX, float scaleY, float scaleZ, float pitch,
                                         float yaw, float roll, bool collision, float boxX,
                                         float boxY, float boxZ, float mass) {
  if (!physicsWorld) return nullptr;
  return nullptr;  // entities with bodies come with the physics layer
}

}  // namespace kelvanor
