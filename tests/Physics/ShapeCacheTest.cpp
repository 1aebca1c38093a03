// Tree collisions kept by their triangles: taken again for the same triangles, made anew for
// others, the oldest let go over the budget, and one cache shared by building threads.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "Physics/ShapeCache.h"
#include "support/Waiting.h"

namespace kelvanor::physics {
namespace {

// Squares of two triangles, side by side along x.
TriangleMesh square(float x, float scale = 1.0f) {
  TriangleMesh mesh;
  mesh.vertices = {{x, 0, 0}, {x + scale, 0, 0}, {x + scale, 0, scale}, {x, 0, scale}};
  mesh.indices = {0, 1, 2, 0, 2, 3};
  return mesh;
}

TEST(ShapeCache, TheSameTrianglesGetTheSameShapeAndOthersTheirOwn) {
  ShapeCache cache(100);
  const auto first = cache.treeCollision(square(0));
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(cache.treeCollision(square(0)), first);
  EXPECT_NE(cache.treeCollision(square(0, 2.0f)), first) << "another scale";
  EXPECT_NE(cache.treeCollision(square(1)), first) << "another place";
  TriangleMesh flipped = square(0);
  std::swap(flipped.indices[1], flipped.indices[2]);
  EXPECT_NE(cache.treeCollision(flipped), first) << "the same corners in another order";
  EXPECT_EQ(cache.hits(), 1u);
  EXPECT_EQ(cache.misses(), 4u);
  EXPECT_EQ(cache.keptTriangles(), 8u);
  // Nothing to make nothing of.
  EXPECT_EQ(cache.treeCollision(TriangleMesh()), nullptr);
}

TEST(ShapeCache, OverTheBudgetTheShapeUsedLongestAgoGoes) {
  ShapeCache cache(4);  // two squares
  const auto a = cache.treeCollision(square(0));
  const auto b = cache.treeCollision(square(1));
  EXPECT_EQ(cache.treeCollision(square(0)), a);  // a is now the newer
  const auto c = cache.treeCollision(square(2));
  EXPECT_EQ(cache.keptTriangles(), 4u);
  EXPECT_EQ(cache.treeCollision(square(0)), a);
  EXPECT_EQ(cache.treeCollision(square(2)), c);
  // b went; its holder keeps it whole, and asking again makes a new one.
  EXPECT_EQ(b->triangleCount(), 2u);
  EXPECT_NE(cache.treeCollision(square(1)), b);
  // A shape larger than the whole budget is made but not kept.
  ShapeCache tiny(1);
  const auto big = tiny.treeCollision(square(0));
  ASSERT_NE(big, nullptr);
  EXPECT_EQ(tiny.keptTriangles(), 0u);
}

TEST(ShapeCache, ThreadsThatBuildSideBySideShareOneCache) {
  ShapeCache cache(1000);
  std::vector<std::shared_ptr<const Shape>> got(16);
  std::vector<std::unique_ptr<kelvanor::test::TestThread>> threads;
  for (std::size_t t = 0; t < got.size(); ++t)
    threads.push_back(std::make_unique<kelvanor::test::TestThread>(
        [&, t] { got[t] = cache.treeCollision(square(static_cast<float>(t % 4))); }, "a building thread"));
  for (auto& t : threads) ASSERT_TRUE(t->join());
  for (const auto& shape : got) ASSERT_NE(shape, nullptr);
  EXPECT_EQ(cache.hits() + cache.misses(), 16u);
  // Afterwards each square is one kept shape.
  for (int x = 0; x < 4; ++x) EXPECT_EQ(cache.treeCollision(square(static_cast<float>(x))), cache.treeCollision(square(static_cast<float>(x))));
  EXPECT_EQ(cache.keptTriangles(), 4u * 2);
}

}  // namespace
}  // namespace kelvanor::physics
