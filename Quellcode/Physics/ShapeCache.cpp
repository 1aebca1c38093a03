#include "Physics/ShapeCache.h"

#include <cstring>

namespace kelvanor::physics {
namespace {

// The triangles of the demo world's every sector at once, and some to spare.
constexpr std::size_t SceneTriangleBudget = 300000;

std::uint64_t mix(std::uint64_t h, std::uint32_t v) {
  h ^= v;
  return h * 0x100000001B3ull;  // FNV-1a, a word at a time
}

std::uint64_t keyOf(const TriangleMesh& mesh) {
  std::uint64_t h = 0xCBF29CE484222325ull;
  h = mix(h, static_cast<std::uint32_t>(mesh.vertices.size()));
  h = mix(h, static_cast<std::uint32_t>(mesh.indices.size()));
  for (const Ogre::Vector3& v : mesh.vertices)
    for (float f : {v.x, v.y, v.z}) {
      std::uint32_t bits;
      std::memcpy(&bits, &f, sizeof bits);
      h = mix(h, bits);
    }
  for (std::uint32_t i : mesh.indices) h = mix(h, i);
  return h;
}

bool sameTriangles(const TriangleMesh& a, const TriangleMesh& b) {
  return a.indices == b.indices && a.vertices.size() == b.vertices.size() &&
         std::memcmp(a.vertices.data(), b.vertices.data(), a.vertices.size() * sizeof(Ogre::Vector3)) == 0;
}

}  // namespace

ShapeCache::ShapeCache(std::size_t triangleBudget) : budget_(triangleBudget) {}

std::shared_ptr<const Shape> ShapeCache::treeCollision(const TriangleMesh& mesh) {
  const std::uint64_t key = keyOf(mesh);
  {
    std::lock_guard<std::mutex> lock(mutex_);
    auto [first, last] = byKey_.equal_range(key);
    for (auto at = first; at != last; ++at) {
      if (!sameTriangles(at->second->mesh, mesh)) continue;
      entries_.splice(entries_.begin(), entries_, at->second);
      ++hits_;
      return at->second->shape;
    }
    ++misses_;
  }
  // Built outside the lock: other threads go on meanwhile (two may build the same mesh once).
  std::shared_ptr<const Shape> shape = Shape::treeCollision(mesh);
  if (!shape || shape->triangleCount() > budget_) return shape;

  std::lock_guard<std::mutex> lock(mutex_);
  // Another thread may have kept the same meanwhile: one shape for one mesh.
  auto [first, last] = byKey_.equal_range(key);
  for (auto at = first; at != last; ++at)
    if (sameTriangles(at->second->mesh, mesh)) return at->second->shape;
  entries_.push_front(Entry{key, mesh, shape});
  byKey_.emplace(key, entries_.begin());
  kept_ += shape->triangleCount();
  while (kept_ > budget_ && !entries_.empty()) {
    auto oldest = std::prev(entries_.end());
    auto [from, to] = byKey_.equal_range(oldest->key);
    for (auto at = from; at != to; ++at)
      if (at->second == oldest) {
        byKey_.erase(at);
        break;
      }
    kept_ -= oldest->shape->triangleCount();
    entries_.erase(oldest);  // bodies still on it keep it alive
  }
  return shape;
}

void ShapeCache::clear() {
  std::lock_guard<std::mutex> lock(mutex_);
  entries_.clear();
  byKey_.clear();
  kept_ = 0;
}

std::size_t ShapeCache::keptTriangles() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return kept_;
}

std::size_t ShapeCache::hits() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return hits_;
}

std::size_t ShapeCache::misses() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return misses_;
}

ShapeCache& sceneShapes() {
  static ShapeCache cache(SceneTriangleBudget);
  return cache;
}

}  // namespace kelvanor::physics
