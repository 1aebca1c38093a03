#pragma once
// The Bullet side of the physics layer. Only the layer's own sources include this header.
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <btBulletDynamicsCommon.h>

#include <OgreQuaternion.h>
#include <OgreVector.h>

#include <memory>
#include <vector>

#include "Physics/Body.h"
#include "Physics/PhysicsWorld.h"
#include "Physics/Shape.h"

namespace kelvanor::physics {

inline btVector3 toBullet(const Ogre::Vector3& v) { return btVector3(v.x, v.y, v.z); }
inline Ogre::Vector3 toOgre(const btVector3& v) { return Ogre::Vector3(v.x(), v.y(), v.z()); }
inline btQuaternion toBullet(const Ogre::Quaternion& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline Ogre::Quaternion toOgre(const btQuaternion& q) {
  return Ogre::Quaternion(q.w(), q.x(), q.y(), q.z());
}

struct Shape::Impl {
  Kind kind = Kind::Box;
  Ogre::Vector3 size = Ogre::Vector3::ZERO;  // of a box
  // A tree collision's triangles; Bullet reads them in place.
  std::vector<btScalar> vertices;
  std::vector<int> indices;
  std::unique_ptr<btTriangleIndexVertexArray> meshInterface;
  std::unique_ptr<btCollisionShape> shape;
};

struct World::Impl {
  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher{&configuration};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
  std::vector<Body*> bodies;  // every body, oldest first
  bool bounded = false;
  btVector3 minimum{0, 0, 0};
  btVector3 maximum{0, 0, 0};

  bool inside(const btVector3& p) const {
    return !bounded || (p.x() >= minimum.x() && p.y() >= minimum.y() && p.z() >= minimum.z() &&
                        p.x() <= maximum.x() && p.y() <= maximum.y() && p.z() <= maximum.z());
  }
};

struct Body::Impl {
  World* world = nullptr;
  std::shared_ptr<const Shape> shape;
  // With a centre of mass off the origin the shape hangs in a compound, shifted against it,
  // because Bullet puts a rigid body's origin at its centre of mass.
  std::unique_ptr<btCompoundShape> shifted;
  std::unique_ptr<btRigidBody> rigid;
  Ogre::SceneNode* node = nullptr;
  float mass = 0.0f;
  btVector3 inertia{0, 0, 0};
  btVector3 centreOfMass{0, 0, 0};
  bool gravity = true;
  bool frozen = false;

  btTransform frameToBullet(const btTransform& frame) const {
    return frame * btTransform(btQuaternion::getIdentity(), centreOfMass);
  }
  btTransform bulletToFrame(const btTransform& t) const {
    return t * btTransform(btQuaternion::getIdentity(), -centreOfMass);
  }
  btTransform frame() const { return bulletToFrame(rigid->getWorldTransform()); }
  // Writes the body's place into its node (only moving bodies do this, after a step).
  void moveNode() const;
};

}  // namespace kelvanor::physics
