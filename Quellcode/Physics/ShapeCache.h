#pragma once
// Tree collisions kept by their triangles: the same mesh at the same scale gives the same
// triangles, and then the same shape, also after the sectors that used it are gone, so that a
// sector loaded again or a model used many times builds its collision tree once. The shapes
// used longest ago go first when the kept triangles exceed the budget. Safe to use from the
// threads that build the shapes.
#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "Physics/Shape.h"

namespace kelvanor::physics {

class ShapeCache {
 public:
  explicit ShapeCache(std::size_t triangleBudget);

  // Shape::treeCollision of the mesh, made only when no kept shape has exactly its triangles.
  std::shared_ptr<const Shape> treeCollision(const TriangleMesh& mesh);
  void clear();

  std::size_t keptTriangles() const;
  std::size_t hits() const;
  std::size_t misses() const;

 private:
  struct Entry {
    std::uint64_t key;
    TriangleMesh mesh;  // to tell meshes of the same key apart
    std::shared_ptr<const Shape> shape;
  };
  using Entries = std::list<Entry>;  // most recently used first

  mutable std::mutex mutex_;
  std::size_t budget_;
  std::size_t kept_ = 0;
  std::size_t hits_ = 0, misses_ = 0;
  Entries entries_;
  std::unordered_multimap<std::uint64_t, Entries::iterator> byKey_;
};

// The game's one cache, for the collision of scene files.
ShapeCache& sceneShapes();

}  // namespace kelvanor::physics
