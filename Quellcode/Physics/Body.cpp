/*
 * Keeps two views of one place in step: the frame that callers read and set, and Bullet's
 * transform, whose origin is the centre of mass. Placing a body goes through
 * setPositionOrientation, which also decides whether a moving body is frozen. Changes of mass,
 * gravity or centre of mass go through reinsert, because Bullet settles their effects when a body
 * is added. A body stays in its world's list until its destructor takes it out.
 */
#include "Physics/Body.h"

#include <OgreSceneNode.h>

#include <algorithm>

#include "Physics/PhysicsInternal.h"

namespace kelvanor::physics {

void Body::Impl::moveNode() const {
  if (!node) return;
  const btTransform t = frame();
  const Ogre::Vector3 position = toOgre(t.getOrigin());
  const Ogre::Quaternion orientation = toOgre(t.getRotation());
  Ogre::SceneNode* parent = node->getParentSceneNode();
  if (parent) {
    node->setPosition(parent->convertWorldToLocalPosition(position));
    node->setOrientation(parent->convertWorldToLocalOrientation(orientation));
  } else {
    node->setPosition(position);
    node->setOrientation(orientation);
  }
}

Body::Body(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

Body::~Body() {
  // World's destructor deletes the last entry until the list is empty, so it relies on this erase.
  // The rigid body leaves Bullet here, before impl_ frees it.
  if (impl_->world) {
    World::Impl& w = *impl_->world->impl_;
    w.world.removeRigidBody(impl_->rigid.get());
    w.bodies.erase(std::find(w.bodies.begin(), w.bodies.end(), this));
  }
}

World& Body::world() const { return *impl_->world; }
const Shape& Body::shape() const { return *impl_->shape; }

void Body::attachNode(Ogre::SceneNode* node) { impl_->node = node; }
Ogre::SceneNode* Body::node() const { return impl_->node; }

namespace {

// Changing what Bullet decided at insertion (static or moving, world gravity, the shape)
// needs the body taken out and put back.
template <typename Change>
void reinsert(Body::Impl& b, btDiscreteDynamicsWorld& world, Change change) {
  world.removeRigidBody(b.rigid.get());
  change();
  btRigidBody& r = *b.rigid;
  if (b.gravity) r.setFlags(r.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
  else r.setFlags(r.getFlags() | BT_DISABLE_WORLD_GRAVITY);
  // Sets or clears Bullet's static flag from the mass; addRigidBody reads that flag to sort the
  // body, so this must come first.
  r.setMassProps(b.mass, b.inertia);
  r.updateInertiaTensor();
  // A small fast body would pass through a thin tree collision between two steps.
  btVector3 centre;
  btScalar radius = 0;
  r.getCollisionShape()->getBoundingSphere(centre, radius);
  // With a bounding radius of 1 the sweep starts above 0.25 units a step, that is 30 units a
  // second at 120 steps; 0 turns it off for static bodies.
  r.setCcdMotionThreshold(b.mass > 0 ? radius * 0.25f : 0.0f);
  r.setCcdSweptSphereRadius(radius * 0.2f);
  // addRigidBody leaves the gravity of a flagged body alone, so the old pull would stay without
  // this.
  if (!b.gravity) r.setGravity(btVector3(0, 0, 0));
  world.addRigidBody(&r);
  // Bullet puts static bodies to sleep on insertion; one that has just gained mass must be woken,
  // while a frozen one stays out.
  if (!r.isStaticObject() && !b.frozen) r.forceActivationState(ACTIVE_TAG);
  r.setDeactivationTime(0);
}

}  // namespace

void Body::setMatrix(const float matrix[16]) {
  btTransform t;
  t.setFromOpenGLMatrix(matrix);
  btQuaternion rotation = t.getRotation();
  if (rotation.length2() <= 0 || !std::isfinite(rotation.length2())) rotation = btQuaternion::getIdentity();
  setPositionOrientation(toOgre(t.getOrigin()), toOgre(rotation.normalized()));
}

void Body::getMatrix(float matrix[16]) const {
  impl_->frame().getOpenGLMatrix(matrix);
}

void Body::setPositionOrientation(const Ogre::Vector3& position, const Ogre::Quaternion& orientation) {
  Ogre::Quaternion q = orientation;
  q.normalise();
  const btTransform t = impl_->frameToBullet(btTransform(toBullet(q), toBullet(position)));
  btRigidBody& r = *impl_->rigid;
  r.setWorldTransform(t);
  r.setInterpolationWorldTransform(t);
  World::Impl& w = *impl_->world->impl_;
  if (!r.isStaticObject()) {
    // The test uses the centre of mass, as World::step does; placing a frozen body back inside the
    // bounds lets it move again.
    impl_->frozen = !w.inside(t.getOrigin());
    r.forceActivationState(impl_->frozen ? DISABLE_SIMULATION : ACTIVE_TAG);
    r.setDeactivationTime(0);
  }
  // Rays test the broadphase bounds: a moved body needs them now, not at the next step.
  w.world.updateSingleAabb(&r);
}

Ogre::Vector3 Body::position() const { return toOgre(impl_->frame().getOrigin()); }

Ogre::Quaternion Body::orientation() const { return toOgre(impl_->frame().getRotation()); }

void Body::placeAtNode() {
  if (!impl_->node) return;
  setPositionOrientation(impl_->node->_getDerivedPosition(), impl_->node->_getDerivedOrientation());
}

void Body::setMassMatrix(float mass, const Ogre::Vector3& inertia) {
  if (impl_->shape->kind() == Shape::Kind::TreeCollision) return;
  if (!(mass > 0.0f) || !std::isfinite(mass)) mass = 0.0f;
  reinsert(*impl_, impl_->world->impl_->world, [&] {
    impl_->mass = mass;
    impl_->inertia = mass > 0 ? toBullet(inertia) : btVector3(0, 0, 0);
    if (mass == 0.0f) {
      impl_->rigid->setLinearVelocity(btVector3(0, 0, 0));
      impl_->rigid->setAngularVelocity(btVector3(0, 0, 0));
    }
  });
}

float Body::mass() const { return impl_->mass; }
Ogre::Vector3 Body::inertia() const { return toOgre(impl_->inertia); }
bool Body::isStatic() const { return impl_->rigid->isStaticObject(); }

void Body::setCentreOfMass(const Ogre::Vector3& centre) {
  Impl& b = *impl_;
  // Taken before the change, because frame() subtracts the current centre of mass.
  const btTransform frame = b.frame();
  reinsert(b, b.world->impl_->world, [&] {
    b.centreOfMass = toBullet(centre);
    btCollisionShape* own = b.shape->impl_->shape.get();
    if (b.centreOfMass.fuzzyZero()) {
      b.centreOfMass.setZero();
      b.rigid->setCollisionShape(own);
      b.shifted.reset();
    } else {
      auto compound = std::make_unique<btCompoundShape>(false, 1);
      // A centre of (0, 1, 0) hangs the shape at (0, -1, 0); with an unrotated frame at y = 5,
      // Bullet's origin goes to y = 6 and the shape stays at 5.
      compound->addChildShape(btTransform(btQuaternion::getIdentity(), -b.centreOfMass), own);
      b.rigid->setCollisionShape(compound.get());
      // Frees the previous compound only after the rigid body points to the new one.
      b.shifted = std::move(compound);
    }
    const btTransform t = b.frameToBullet(frame);
    b.rigid->setWorldTransform(t);
    b.rigid->setInterpolationWorldTransform(t);
  });
}

Ogre::Vector3 Body::centreOfMass() const { return toOgre(impl_->centreOfMass); }

void Body::setGravity(bool on) {
  if (impl_->gravity == on) return;
  reinsert(*impl_, impl_->world->impl_->world, [&] { impl_->gravity = on; });
}

bool Body::hasGravity() const { return impl_->gravity; }
bool Body::isFrozen() const { return impl_->frozen; }

}  // namespace kelvanor::physics
