// The framework's physics: the world, rays and models with bodies.
#include <OgreEntity.h>

#include "OgreFramework/OgreFramework.h"

namespace kelvanor {

void OgreFramework::initPhysics() {}

void OgreFramework::shutdownPhysics() {}

float OgreFramework::castRay(const Ogre::Vector3& origin, const Ogre::Vector3& direction,
                             float length) {
  if (!physicsWorld) return -1;
  return -1;
}

Ogre::Entity* OgreFramework::createModel(kelvanor::physics::Body*& body,
                                         const std::string& entityName,
                                         const std::string& meshName, float x, float y, float z,
                                         float scaleX, float scaleY, float scaleZ, float pitch,
                                         float yaw, float roll, bool collision, float boxX,
                                         float boxY, float boxZ, float mass) {
  if (!physicsWorld) return nullptr;
  return nullptr;
}

}  // namespace kelvanor
