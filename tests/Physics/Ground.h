#pragma once
// A square of ground for the physics tests, as a tree collision.
#include <memory>

#include "Physics/Shape.h"

namespace kelvanor::test {

// size × size, facing up at height y, centred on the y axis.
inline std::shared_ptr<const physics::Shape> groundSquare(float size, float y = 0.0f) {
  physics::TriangleMesh mesh;
  const float h = size / 2;
  mesh.vertices = {{-h, y, -h}, {-h, y, h}, {h, y, h}, {h, y, -h}};
  mesh.indices = {0, 1, 2, 0, 2, 3};  // counter-clockwise seen from above
  return physics::Shape::treeCollision(mesh);
}

}  // namespace kelvanor::test
