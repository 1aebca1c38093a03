#pragma once
// The physics world: static tree collisions and boxes, stepped at a fixed rate, and the ray
// cast through all of its bodies.
#include <OgreVector.h>

#include <memory>
#include <vector>

namespace kelvanor::physics {

class Body;
class Shape;

// Which faces of a triangle a ray can meet. Boxes are met from outside either way.
enum class RayFaces {
  Both,       // front and back faces
  FrontOnly,  // faces whose front (counter-clockwise side) looks towards the ray's start
};

struct RayHit {
  Body* body;
  float fraction;  // of the way from the ray's start to its end, 0 … 1: this body's nearest hit
};

class World {
 public:
  static constexpr float StepSeconds = 1.0f / 120.0f;
  static constexpr float Gravity = 9.81f;

  World();
  // Deletes the bodies still in it. Touches no scene node: it may run after the engine is gone.
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // A new static body of the shape at the origin, or null without a shape. The caller deletes
  // it to take it out; the bodies still here when the world goes are deleted with it.
  Body* createBody(std::shared_ptr<const Shape> shape);
  std::size_t bodyCount() const;

  // Bodies that move outside these bounds stop being simulated. Unbounded until set.
  void setWorldSize(const Ogre::Vector3& minimum, const Ogre::Vector3& maximum);
  Ogre::Vector3 worldMinimum() const;
  Ogre::Vector3 worldMaximum() const;

  // One step of the simulation; then every moving body puts its attached node where it is.
  void step(float seconds = StepSeconds);

  // Every body the ray from start to end meets, each once with its nearest hit, nearest first.
  std::vector<RayHit> castRay(const Ogre::Vector3& start, const Ogre::Vector3& end,
                              RayFaces faces = RayFaces::Both) const;
  // The fraction of the nearest hit of any body, or -1 when the ray meets nothing.
  float castRayNearest(const Ogre::Vector3& start, const Ogre::Vector3& end,
                       RayFaces faces = RayFaces::Both) const;

  struct Impl;  // defined inside the layer

 private:
  friend class Body;
  std::unique_ptr<Impl> impl_;
};

}  // namespace kelvanor::physics
