// Triangles read back from the models of a scene node, tree collisions and boxes.
#include <OgreEntity.h>
#include <OgreSceneNode.h>
#include <gtest/gtest.h>

#include "HeadlessOgre.h"
#include "Physics/Body.h"
#include "Physics/PhysicsWorld.h"
#include "Physics/Shape.h"

namespace kelvanor::physics {
namespace {

using test::MeshPart;
using Ogre::RenderOperation;

// A unit square at height 0 as a strip, a fan and a list without indices.
MeshPart squareAs(RenderOperation::OperationType operation) {
  MeshPart part;
  part.operation = operation;
  switch (operation) {
    case RenderOperation::OT_TRIANGLE_STRIP:
      // Every second triangle of a strip has its winding reversed. Corners 0, 1, 2 face up, but 1,
      // 2, 3 taken as they stand face down, so the reader has to swap two of them.
      part.vertices = {{-0.5f, 0, -0.5f}, {-0.5f, 0, 0.5f}, {0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}};
      break;
    case RenderOperation::OT_TRIANGLE_FAN:
      // The triangles of a fan share its first corner: 0, 1, 2 and 0, 2, 3.
      part.vertices = {{-0.5f, 0, -0.5f}, {-0.5f, 0, 0.5f}, {0.5f, 0, 0.5f}, {0.5f, 0, -0.5f}};
      break;
    default:
      // Without indices each three vertices in a row are a triangle, so the two corners on the
      // diagonal are listed twice.
      part.vertices = {{-0.5f, 0, -0.5f}, {-0.5f, 0, 0.5f}, {0.5f, 0, 0.5f},
                       {-0.5f, 0, -0.5f}, {0.5f, 0, 0.5f},  {0.5f, 0, -0.5f}};
      break;
  }
  return part;
}

// The parts of one mesh and the number of triangles that should be left of them once the unusable
// ones are dropped.
struct LayoutCase {
  const char* name;
  std::vector<MeshPart> parts;
  std::size_t triangles;
};

TEST(NodeTriangles, ReadsEveryLayoutOfVertexAndIndexData) {
  MeshPart shared16 = test::upQuad(1.0f);
  shared16.sharedVertices = true;
  MeshPart index32 = test::upQuad(1.0f);
  index32.index32 = true;
  MeshPart interleaved = test::upQuad(1.0f);
  interleaved.normalBeforePosition = true;
  MeshPart lines = test::upQuad(1.0f);
  lines.operation = RenderOperation::OT_LINE_LIST;
  MeshPart badIndex = test::upQuad(1.0f);
  // Only the second triangle names the missing vertex 9; the first must survive.
  badIndex.indices = {0, 1, 2, 0, 2, 9};

  const std::vector<LayoutCase> cases = {
      {"list, 16-bit indices, own vertices", {test::upQuad(1.0f)}, 2},
      {"list, 32-bit indices", {index32}, 2},
      {"shared vertices in two submeshes", {shared16, shared16}, 4},
      {"shared and own vertices mixed", {shared16, test::upQuad(1.0f)}, 4},
      {"position after a normal", {interleaved}, 2},
      {"strip", {squareAs(RenderOperation::OT_TRIANGLE_STRIP)}, 2},
      {"fan", {squareAs(RenderOperation::OT_TRIANGLE_FAN)}, 2},
      {"list without indices", {squareAs(RenderOperation::OT_TRIANGLE_LIST)}, 2},
      {"lines are no triangles", {lines}, 0},
      {"an index out of range drops its triangle", {badIndex}, 1},
  };
  for (const LayoutCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The scene and the mesh manager live for the whole program and Ogre refuses a name used
    // twice, so each mesh needs a fresh one.
    Ogre::SceneNode* node = test::nodeWith({test::buildMesh(test::uniqueName("mesh"), c.parts)});
    const TriangleMesh mesh = nodeTriangles(*node);
    ASSERT_EQ(mesh.triangleCount(), c.triangles);
    // The parts of a mesh end up in one vertex list, so the indices of later parts have to be
    // shifted to where their vertices begin.
    for (std::uint32_t index : mesh.indices) ASSERT_LT(index, mesh.vertices.size());
    // Every layout gives the same upward-facing unit square.
    for (std::size_t t = 0; t < mesh.triangleCount(); ++t) {
      const Ogre::Vector3& a = mesh.vertices[mesh.indices[3 * t]];
      const Ogre::Vector3& b = mesh.vertices[mesh.indices[3 * t + 1]];
      const Ogre::Vector3& d = mesh.vertices[mesh.indices[3 * t + 2]];
      // An upward cross product means counter-clockwise seen from above. A strip read without
      // swapping its second triangle fails here, although its count is right.
      EXPECT_GT((b - a).crossProduct(d - a).y, 0.0f) << "triangle " << t;
      for (const Ogre::Vector3* v : {&a, &b, &d}) EXPECT_LE(std::abs(v->x), 0.5f);
    }
  }
}

TEST(NodeTriangles, TakesEveryEntityOfTheNodeButNotItsChildren) {
  Ogre::MeshPtr low = test::buildMesh(test::uniqueName("mesh"), {test::upQuad(2.0f, 0.0f)});
  Ogre::MeshPtr high = test::buildMesh(test::uniqueName("mesh"), {test::upQuad(2.0f, 3.0f)});
  Ogre::SceneNode* node = test::nodeWith({low, high}, {50, 0, 0});
  // This child sits 10 units higher. If its model were taken as well, the count would be 6 instead
  // of 4.
  test::nodeWith({low}, {0, 10, 0}, node);
  // A light or other object on the node adds nothing.
  node->attachObject(test::headlessScene().createLight(test::uniqueName("light")));

  const TriangleMesh mesh = nodeTriangles(*node);
  ASSERT_EQ(mesh.triangleCount(), 4u);
  // Both start beyond any height in the meshes, so the first vertex replaces them.
  float top = -1e9f, bottom = 1e9f;
  for (const Ogre::Vector3& v : mesh.vertices) {
    top = std::max(top, v.y);
    bottom = std::min(bottom, v.y);
    EXPECT_LE(std::abs(v.x), 1.0f) << "in the node's own frame, not moved by its position";
  }
  EXPECT_FLOAT_EQ(bottom, 0.0f);
  EXPECT_FLOAT_EQ(top, 3.0f);
}

TEST(NodeTriangles, AppliesTheWorldScaleOfTheNode) {
  Ogre::MeshPtr quad = test::buildMesh(test::uniqueName("mesh"), {test::upQuad(2.0f, 1.0f)});
  Ogre::SceneNode* parent = test::nodeWith({}, {0, 0, 0});
  parent->setScale(2, 1, 1);
  Ogre::SceneNode* node = test::nodeWith({quad}, {0, 0, 0}, parent);
  // The scales of parent and node multiply on each axis: 2 · 1, 1 · 3 and 1 · 0.5. The quad's
  // corners at x = ±1, y = 1, z = ±1 therefore come out at ±2, 3 and ±0.5.
  node->setScale(1, 3, 0.5f);

  const TriangleMesh mesh = nodeTriangles(*node);
  ASSERT_EQ(mesh.triangleCount(), 2u);
  for (const Ogre::Vector3& v : mesh.vertices) {
    EXPECT_FLOAT_EQ(std::abs(v.x), 2.0f);
    EXPECT_FLOAT_EQ(v.y, 3.0f);
    EXPECT_FLOAT_EQ(std::abs(v.z), 0.5f);
  }
}

TEST(TreeCollision, NoTrianglesMakeNoShapeAndNoBody) {
  World world;
  MeshPart lines = test::upQuad(1.0f);
  lines.operation = RenderOperation::OT_LINE_LIST;
  TriangleMesh degenerate;
  // The first three lie on one line, and the fourth repeats the place of the first, so no choice
  // of them spans an area.
  degenerate.vertices = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {0, 0, 0}};
  degenerate.indices = {0, 1, 2, 0, 0, 3, 0, 1};  // a line, a point, and a dangling pair
  TriangleMesh notFinite;
  notFinite.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 0, NAN}};
  notFinite.indices = {0, 1, 2};

  EXPECT_EQ(Shape::treeCollision(*test::nodeWith({})), nullptr) << "a node without models";
  EXPECT_EQ(Shape::treeCollision(*test::nodeWith({test::buildMesh(test::uniqueName("mesh"), {lines})})),
            nullptr);
  EXPECT_EQ(Shape::treeCollision(TriangleMesh{}), nullptr);
  EXPECT_EQ(Shape::treeCollision(degenerate), nullptr);
  EXPECT_EQ(Shape::treeCollision(notFinite), nullptr);
  // A missing shape gives a missing body and leaves the world unchanged, so the result of
  // treeCollision can be passed straight on and only the body checked for null.
  EXPECT_EQ(world.createBody(nullptr), nullptr);
  EXPECT_EQ(world.bodyCount(), 0u);
}

TEST(TreeCollision, KeepsTheGoodTrianglesOfAMixedList) {
  TriangleMesh mesh;
  mesh.vertices = {{0, 0, 0}, {0, 0, 1}, {1, 0, 0}, {2, 0, 0}};
  // The first triangle is good, the second has its corners on the x axis and no area, and the
  // third names vertex 7 of four.
  mesh.indices = {0, 1, 2, 0, 2, 3, 0, 1, 7};
  auto shape = Shape::treeCollision(mesh);
  ASSERT_NE(shape, nullptr);
  EXPECT_EQ(shape->kind(), Shape::Kind::TreeCollision);
  EXPECT_EQ(shape->triangleCount(), 1u);
  // A tree collision reports no moments of inertia, unlike a box, so they cannot be used to give a
  // body its mass matrix.
  EXPECT_EQ(shape->inertiaAtUnitMass(), Ogre::Vector3::ZERO);
}

TEST(TreeCollision, TheKeptTrianglesLieWhereTheMeshPutsThemAmongDroppedOnes) {
  // Two unit squares side by side on y = 0, their corners shared, listed out of order and
  // mixed with a corner that is not finite; the triangles before, between and after them that
  // must go (not finite, out of range, no area) leave the kept ones where they are.
  TriangleMesh mesh;
  mesh.vertices = {{0, 0, NAN}, {3, 0, 1}, {1, 0, 0}, {2, 0, 0}, {1, 0, 1}, {2, 0, 1}, {3, 0, 0}};
  // Kept are 2 4 5 and 2 5 3, the square from x = 1 to 2, and 3 5 1 and 3 1 6, the one from x = 2
  // to 3. Of the others, 0 2 4 uses the corner that is not finite, 4 5 9 an index out of range,
  // and 2 3 6 lies on the line z = 0.
  mesh.indices = {0, 2, 4,  2, 4, 5,  2, 5, 3,  4, 5, 9,  3, 5, 1,  3, 1, 6,  2, 3, 6};
  World world;
  std::unique_ptr<Body> body(world.createBody(Shape::treeCollision(mesh)));
  ASSERT_NE(body, nullptr);
  struct Case {
    float x, z;
    bool hit;
  };
  // The hits fall in both squares. The misses lie just left and right of them and past their edge
  // at z = 1, where a triangle would show up if its corners were mixed up with those of a dropped
  // one.
  const Case cases[] = {{1.2f, 0.3f, true}, {1.8f, 0.9f, true}, {2.5f, 0.5f, true}, {2.9f, 0.1f, true},
                        {0.5f, 0.5f, false}, {3.5f, 0.5f, false}, {1.5f, 1.5f, false}};
  for (const Case& c : cases) {
    const float fraction = world.castRayNearest({c.x, 1, c.z}, {c.x, -1, c.z});
    if (c.hit) EXPECT_NEAR(fraction, 0.5f, 1e-5) << c.x << ", " << c.z;
    else EXPECT_EQ(fraction, -1.0f) << c.x << ", " << c.z;
  }
  EXPECT_EQ(body->shape().triangleCount(), 4u);
}

TEST(BoxShape, InertiaAtUnitMassAndCentreOfMass) {
  struct Case {
    Ogre::Vector3 size;
    Ogre::Vector3 moments;  // (y² + z², x² + z², x² + y²) / 12
  };
  // The sizes are full edge lengths, not halves. For 1 × 2 × 3 the sums are 4 + 9 = 13, 1 + 9 = 10
  // and 1 + 4 = 5, each over 12. Three different edges show up any mix-up of the axes.
  const Case cases[] = {
      {{1, 1, 1}, {2.0f / 12, 2.0f / 12, 2.0f / 12}},
      {{1, 2, 3}, {13.0f / 12, 10.0f / 12, 5.0f / 12}},
      {{4, 0.5f, 2}, {4.25f / 12, 20.0f / 12, 16.25f / 12}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "box " << c.size);
    auto box = Shape::box(c.size);
    EXPECT_EQ(box->kind(), Shape::Kind::Box);
    const Ogre::Vector3 moments = box->inertiaAtUnitMass();
    EXPECT_NEAR(moments.x, c.moments.x, 1e-5);
    EXPECT_NEAR(moments.y, c.moments.y, 1e-5);
    EXPECT_NEAR(moments.z, c.moments.z, 1e-5);
    EXPECT_EQ(box->centreOfMass(), Ogre::Vector3::ZERO);
  }
}

TEST(BoxShape, AFlatOrNegativeSizeStillGivesASolidBox) {
  World world;
  for (const Ogre::Vector3& size : {Ogre::Vector3(2, 0, 2), Ogre::Vector3(-2, 1, 2)}) {
    SCOPED_TRACE(::testing::Message() << "box " << size);
    Body* body = world.createBody(Shape::box(size));
    const float fraction = world.castRayNearest({0, 10, 0}, {0, -10, 0});
    // The box of height 1 has its top at y = 0.5, which the ray meets after 9.5 of 20 units, at
    // 0.475. The flat one must still be hit, close to 0.5. The range takes in both and shuts out
    // the -1 of a miss.
    EXPECT_GT(fraction, 0.45f);
    EXPECT_LT(fraction, 0.5f + 1e-3f);
    // The body has to leave the world before the next size is tried, or the next ray could hit
    // this box instead.
    delete body;
  }
}

}  // namespace
}  // namespace kelvanor::physics
