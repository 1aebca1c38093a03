#pragma once
// One body of the physics world: a shape with a place, a mass (0: static) and, optionally, the
// scene node it carries. Made by World::createBody; deleting it takes it out of its world.
#include <OgreQuaternion.h>
#include <OgreVector.h>

#include <memory>

namespace Ogre {
class SceneNode;
}

namespace kelvanor::physics {

class Shape;
class World;

class Body {
 public:
  // Leaves the world; the attached scene node is not touched.
  ~Body();
  Body(const Body&) = delete;
  Body& operator=(const Body&) = delete;

  World& world() const;
  const Shape& shape() const;

  // A moving body puts the node where it is after every step of the world. The node must
  // outlive the link: detach or delete the body before the node goes.
  void attachNode(Ogre::SceneNode* node);
  void detachNode() { attachNode(nullptr); }
  Ogre::SceneNode* node() const;

  // The body's matrix as sixteen reals row by row: rows 1 to 3 are the rotated x, y and z
  // axes, each followed by 0; row 4 is the position followed by 1.
  void setMatrix(const float matrix[16]);
  void getMatrix(float matrix[16]) const;
  void setPositionOrientation(const Ogre::Vector3& position, const Ogre::Quaternion& orientation);
  Ogre::Vector3 position() const;
  Ogre::Quaternion orientation() const;
  // Puts the body at the attached node's world position and orientation (nothing without one).
  void placeAtNode();

  // Mass and principal moments of inertia. A mass of 0 (or less) makes the body static. A tree
  // collision always stays static.
  void setMassMatrix(float mass, const Ogre::Vector3& inertia);
  float mass() const;
  Ogre::Vector3 inertia() const;
  bool isStatic() const;
  // The centre of mass in the body's frame; the body's matrix stays that of its frame.
  void setCentreOfMass(const Ogre::Vector3& centre);
  Ogre::Vector3 centreOfMass() const;
  // Whether the world's gravity pulls the body (on for a new body).
  void setGravity(bool on);
  bool hasGravity() const;
  // A moving body that left the world's bounds stops being simulated.
  bool isFrozen() const;

  struct Impl;  // defined inside the layer

 private:
  friend class World;
  explicit Body(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace kelvanor::physics
