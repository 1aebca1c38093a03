#include "Physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include "Physics/PhysicsInternal.h"

namespace kelvanor::physics {
namespace {

bool finite(const Ogre::Vector3& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

unsigned int rayFlags(RayFaces faces) {
  return faces == RayFaces::FrontOnly ? btTriangleRaycastCallback::kF_FilterBackfaces : 0u;
}

// The nearest hit over all bodies: each hit narrows the rest of the search.
struct NearestHit : btCollisionWorld::RayResultCallback {
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool) override {
    m_collisionObject = result.m_collisionObject;
    m_closestHitFraction = result.m_hitFraction;
    return result.m_hitFraction;
  }
};

// Every body with its nearest hit. The search limit stays at the full ray, so every body on it is
// tested; within one body each hit narrows the search of its remaining triangles.
struct EveryBody : btCollisionWorld::RayResultCallback {
  std::vector<RayHit>& hits;
  explicit EveryBody(std::vector<RayHit>& out) : hits(out) {}

  btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool) override {
    m_collisionObject = result.m_collisionObject;
    auto* body = static_cast<Body*>(result.m_collisionObject->getUserPointer());
    const float fraction = result.m_hitFraction;
    auto known = std::find_if(hits.begin(), hits.end(), [&](const RayHit& h) { return h.body == body; });
    if (known == hits.end()) hits.push_back({body, fraction});
    else known->fraction = std::min(known->fraction, fraction);
    return result.m_hitFraction;
  }
};

}  // namespace

World::World() : impl_(std::make_unique<Impl>()) {
  impl_->world.setGravity(btVector3(0, -Gravity, 0));
  // Boxes meet triangles with whole faces at once: they land flat instead of tipping over a
  // corner that touched first.
  impl_->world.getDispatchInfo().m_enableSatConvex = true;
}

World::~World() {
  // Oldest last, so that each deletion takes the last entry.
  while (!impl_->bodies.empty()) delete impl_->bodies.back();
}

Body* World::createBody(std::shared_ptr<const Shape> shape) {
  if (!shape) return nullptr;
  auto b = std::make_unique<Body::Impl>();
  b->world = this;
  b->shape = std::move(shape);
  btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, b->shape->impl_->shape.get());
  b->rigid = std::make_unique<btRigidBody>(info);
  Body* body = new Body(std::move(b));
  body->impl_->rigid->setUserPointer(body);
  impl_->world.addRigidBody(body->impl_->rigid.get());
  impl_->bodies.push_back(body);
  return body;
}

std::size_t World::bodyCount() const { return impl_->bodies.size(); }

void World::setWorldSize(const Ogre::Vector3& minimum, const Ogre::Vector3& maximum) {
  impl_->bounded = true;
  impl_->minimum = toBullet(minimum);
  impl_->maximum = toBullet(maximum);
}

Ogre::Vector3 World::worldMinimum() const {
  return impl_->bounded ? toOgre(impl_->minimum) : Ogre::Vector3(-INFINITY, -INFINITY, -INFINITY);
}

Ogre::Vector3 World::worldMaximum() const {
  return impl_->bounded ? toOgre(impl_->maximum) : Ogre::Vector3(INFINITY, INFINITY, INFINITY);
}

void World::step(float seconds) {
  if (!(seconds > 0.0f)) return;
  // No sub-steps: exactly one step of the given length.
  impl_->world.stepSimulation(seconds, 0, seconds);
  for (Body* body : impl_->bodies) {
    Body::Impl& b = *body->impl_;
    if (b.rigid->isStaticObject() || b.frozen) continue;
    if (!impl_->inside(b.rigid->getWorldTransform().getOrigin())) {
      b.frozen = true;
      b.rigid->setLinearVelocity(btVector3(0, 0, 0));
      b.rigid->setAngularVelocity(btVector3(0, 0, 0));
      b.rigid->forceActivationState(DISABLE_SIMULATION);
    }
    b.moveNode();
  }
}

std::vector<RayHit> World::castRay(const Ogre::Vector3& start, const Ogre::Vector3& end,
                                   RayFaces faces) const {
  std::vector<RayHit> hits;
  if (!finite(start) || !finite(end) || start == end) return hits;
  EveryBody callback(hits);
  callback.m_flags = rayFlags(faces);
  impl_->world.rayTest(toBullet(start), toBullet(end), callback);
  std::stable_sort(hits.begin(), hits.end(),
                   [](const RayHit& a, const RayHit& b) { return a.fraction < b.fraction; });
  return hits;
}

float World::castRayNearest(const Ogre::Vector3& start, const Ogre::Vector3& end,
                            RayFaces faces) const {
  if (!finite(start) || !finite(end) || start == end) return -1.0f;
  NearestHit callback;
  callback.m_flags = rayFlags(faces);
  impl_->world.rayTest(toBullet(start), toBullet(end), callback);
  return callback.hasHit() ? callback.m_closestHitFraction : -1.0f;
}

}  // namespace kelvanor::physics
