#pragma once
// Collision shapes of the physics layer: static triangle meshes ("tree collision") built from the
// models of a scene node, and boxes. A shape is shared: the bodies made on it keep it alive.
#include <OgreVector.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace Ogre {
class SceneNode;
}

namespace kelvanor::physics {

// Triangles as corner points and three indices per triangle.
struct TriangleMesh {
  std::vector<Ogre::Vector3> vertices;
  std::vector<std::uint32_t> indices;

  std::size_t triangleCount() const { return indices.size() / 3; }
};

// The triangles of every entity attached to the node (not those of its child nodes), in the
// node's own frame with the node's world scale applied: a body placed at the node's world
// position and orientation then lies where the models are drawn. Submeshes that are not
// triangles or whose positions cannot be read back are left out.
TriangleMesh nodeTriangles(const Ogre::SceneNode& node);

class Shape {
 public:
  enum class Kind { TreeCollision, Box };

  // A static triangle mesh. Triangles with an index out of range, a corner that is not finite
  // or no area are dropped; with none left there is no shape (null).
  static std::shared_ptr<const Shape> treeCollision(const TriangleMesh& mesh);
  // The tree collision of the node's models (nodeTriangles), or null when they have no triangle.
  static std::shared_ptr<const Shape> treeCollision(const Ogre::SceneNode& node);
  // A box of the given edge lengths, centred on the body's origin and not rotated.
  static std::shared_ptr<const Shape> box(const Ogre::Vector3& size);

  ~Shape();
  Shape(const Shape&) = delete;
  Shape& operator=(const Shape&) = delete;

  Kind kind() const;
  std::size_t triangleCount() const;  // 0 for a box
  // The principal moments of inertia at unit mass and the centre of mass, in the shape's frame.
  Ogre::Vector3 inertiaAtUnitMass() const;
  Ogre::Vector3 centreOfMass() const;

  struct Impl;  // defined inside the layer

 private:
  friend class Body;
  friend class World;
  explicit Shape(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace kelvanor::physics
