// The world's ray cast: fractions, the nearest hit, misses, back faces, moved bodies.
#include <OgreSceneNode.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "Ground.h"
#include "HeadlessOgre.h"
#include "Physics/Body.h"
#include "Physics/PhysicsWorld.h"
#include "Physics/Shape.h"

namespace kelvanor::physics {
namespace {

using test::groundSquare;

// Each test gets a World of its own. The tests hold their bodies as locals, so these are destroyed
// before the fixture and its world.
class RayCast : public ::testing::Test {
 protected:
  World world;
};

TEST_F(RayCast, FractionsAndMissesAgainstAGroundSquare) {
  std::unique_ptr<Body> floor(world.createBody(groundSquare(20.0f)));
  struct Case {
    const char* name;
    Ogre::Vector3 start, end;
    RayFaces faces;
    float fraction;  // -1: no hit
  };
  // A fraction is the part of the way from start to end. From y = 1 to y = -3 the ray meets the
  // ground after 1 of 4 units, so 0.25; from y = -2 up to y = 6 it does so after 2 of 8, again
  // 0.25.
  const Case cases[] = {
      {"straight down through the middle", {0, 10, 0}, {0, -10, 0}, RayFaces::Both, 0.5f},
      {"down, a quarter of the way", {3, 1, -4}, {3, -3, -4}, RayFaces::Both, 0.25f},
      {"slanted", {-5, 4, 0}, {3, -4, 0}, RayFaces::Both, 0.5f},
      {"beside the square", {11, 10, 0}, {11, -10, 0}, RayFaces::Both, -1.0f},
      {"ends above the surface", {0, 10, 0}, {0, 0.5f, 0}, RayFaces::Both, -1.0f},
      {"starts below and points down", {0, -1, 0}, {0, -10, 0}, RayFaces::Both, -1.0f},
      {"parallel to the surface", {-15, 1, 0}, {15, 1, 0}, RayFaces::Both, -1.0f},
      {"up from below meets the back face", {0, -2, 0}, {0, 6, 0}, RayFaces::Both, 0.25f},
      {"up from below, front faces only", {0, -2, 0}, {0, 6, 0}, RayFaces::FrontOnly, -1.0f},
      {"down, front faces only", {0, 10, 0}, {0, -10, 0}, RayFaces::FrontOnly, 0.5f},
      {"no length", {0, 0, 0}, {0, 0, 0}, RayFaces::Both, -1.0f},
      {"not a number", {0, NAN, 0}, {0, -10, 0}, RayFaces::Both, -1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const float nearest = world.castRayNearest(c.start, c.end, c.faces);
    const std::vector<RayHit> hits = world.castRay(c.start, c.end, c.faces);
    // A miss is the fixed value -1 from one call and an empty list from the other, so it is
    // compared exactly; real fractions get a tolerance.
    if (c.fraction < 0) {
      EXPECT_EQ(nearest, -1.0f);
      EXPECT_TRUE(hits.empty());
    } else {
      EXPECT_NEAR(nearest, c.fraction, 1e-5);
      // The rays through x = z = 0 meet the diagonal that both triangles of the square share, and
      // still the body may be listed only once. The assertion also guards the hits[0] below.
      ASSERT_EQ(hits.size(), 1u);
      EXPECT_EQ(hits[0].body, floor.get());
      EXPECT_NEAR(hits[0].fraction, c.fraction, 1e-5);
    }
  }
}

TEST_F(RayCast, ReportsEveryBodyOnceNearestFirst) {
  std::unique_ptr<Body> floor(world.createBody(groundSquare(20.0f, 0.0f)));
  std::unique_ptr<Body> roof(world.createBody(groundSquare(20.0f, 8.0f)));
  std::unique_ptr<Body> crate(world.createBody(Shape::box({2, 2, 2})));
  crate->setPositionOrientation({0, 4, 0}, Ogre::Quaternion::IDENTITY);
  // A closed cube of triangles: the ray enters and leaves it, yet it is one body.
  TriangleMesh cube;
  cube.vertices = {{-1, -1, -1}, {1, -1, -1}, {1, 1, -1}, {-1, 1, -1},
                   {-1, -1, 1},  {1, -1, 1},  {1, 1, 1},  {-1, 1, 1}};
  // Two triangles for each of the six faces, wound counter-clockwise seen from outside.
  cube.indices = {0, 2, 1, 0, 3, 2, 4, 5, 6, 4, 6, 7, 0, 1, 5, 0, 5, 4,
                  3, 6, 2, 3, 7, 6, 0, 4, 7, 0, 7, 3, 1, 2, 6, 1, 6, 5};
  std::unique_ptr<Body> hollow(world.createBody(Shape::treeCollision(cube)));
  hollow->setPositionOrientation({0, -4, 0}, Ogre::Quaternion::IDENTITY);

  // The ray is 20 units long, so a unit counts 0.05: the roof at y = 8 lies 2 units down (0.1),
  // the hollow cube's top at y = -3 lies 13 down (0.65). The bodies were created in another order
  // than they are hit, so the result has to be sorted by distance.
  const std::vector<RayHit> hits = world.castRay({0, 10, 0}, {0, -10, 0});
  ASSERT_EQ(hits.size(), 4u);
  EXPECT_EQ(hits[0].body, roof.get());
  EXPECT_NEAR(hits[0].fraction, 0.1f, 1e-5);  // y = 8
  EXPECT_EQ(hits[1].body, crate.get());
  EXPECT_NEAR(hits[1].fraction, 0.25f, 1e-4);  // the box's top at y = 5
  EXPECT_EQ(hits[2].body, floor.get());
  EXPECT_NEAR(hits[2].fraction, 0.5f, 1e-5);
  EXPECT_EQ(hits[3].body, hollow.get());
  EXPECT_NEAR(hits[3].fraction, 0.65f, 1e-5);  // entering at y = -3, not leaving at -5
  EXPECT_NEAR(world.castRayNearest({0, 10, 0}, {0, -10, 0}), 0.1f, 1e-5);

  // Starting between the roof and the box: the roof is behind the ray.
  EXPECT_NEAR(world.castRayNearest({0, 7, 0}, {0, -13, 0}), 0.1f, 1e-5);
  // Destroying a body takes it out of the world, so the same ray now gets through to the floor.
  roof.reset();
  crate.reset();
  EXPECT_NEAR(world.castRayNearest({0, 10, 0}, {0, -10, 0}), 0.5f, 1e-5);
}

TEST_F(RayCast, AMovedStaticBodyIsHitAtOnceAtItsNewPlace) {
  std::unique_ptr<Body> floor(world.createBody(groundSquare(20.0f)));
  // This ray finds the floor at its old place first, so anything the world kept from it would show
  // up as a wrong hit after the move.
  ASSERT_NEAR(world.castRayNearest({0, 10, 0}, {0, -10, 0}), 0.5f, 1e-5);
  // A sector crossing shifts the scenery by 200 units; no step runs before the next ray.
  floor->setPositionOrientation(floor->position() + Ogre::Vector3(-200, 0, 0), floor->orientation());
  EXPECT_EQ(world.castRayNearest({0, 10, 0}, {0, -10, 0}), -1.0f);
  EXPECT_NEAR(world.castRayNearest({-200, 10, 0}, {-200, -10, 0}), 0.5f, 1e-5);
  // Nine units from the new centre on both axes, just inside the half size of 10: the whole square
  // has moved, not only its middle.
  EXPECT_NEAR(world.castRayNearest({-191, 10, 9}, {-191, -10, 9}), 0.5f, 1e-5);
}

TEST_F(RayCast, TheMatrixTurnsAndPlacesTheShape) {
  // A long thin strip along x, 10 by 1.
  TriangleMesh strip;
  strip.vertices = {{-5, 0, -0.5f}, {-5, 0, 0.5f}, {5, 0, 0.5f}, {5, 0, -0.5f}};
  strip.indices = {0, 1, 2, 0, 2, 3};
  std::unique_ptr<Body> body(world.createBody(Shape::treeCollision(strip)));
  // Turned 90° about y: its x axis becomes -z. Rows: x axis, y axis, z axis, position.
  const float matrix[16] = {0, 0, -1, 0,  //
                            0, 1, 0,  0,  //
                            1, 0, 0,  0,  //
                            30, 2, 40, 1};
  body->setMatrix(matrix);
  // The strip's local point x = -4 lands at z = 40 + 4. The ray drops from y = 12 to y = -8 and
  // meets the strip's height of 2 halfway.
  EXPECT_NEAR(world.castRayNearest({30, 12, 44}, {30, -8, 44}), 0.5f, 1e-5) << "along the turned strip";
  EXPECT_EQ(world.castRayNearest({34, 12, 40}, {34, -8, 40}), -1.0f) << "where the unturned strip lay";

  float back[16];
  body->getMatrix(back);
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(back[i], matrix[i], 1e-5) << "entry " << i;
  // The same turn must come out as a quaternion, which pins down its direction: a matrix read with
  // rows and columns swapped would give -90°.
  EXPECT_TRUE(body->orientation().equals(Ogre::Quaternion(Ogre::Degree(90), Ogre::Vector3::UNIT_Y),
                                         Ogre::Degree(0.1f)));
  EXPECT_EQ(body->position(), Ogre::Vector3(30, 2, 40));
}

TEST_F(RayCast, ABodyFromANestedNodeSitsWhereItsModelIsDrawn) {
  Ogre::MeshPtr quad = test::buildMesh(test::uniqueName("mesh"), {test::upQuad(2.0f)});
  Ogre::SceneNode* parent = test::nodeWith({quad}, {100, 0, 0});
  // The yaw turns the child's offset as well: its local z of 10 becomes world x, so 100 + 10 =
  // 110.
  parent->yaw(Ogre::Degree(90));
  Ogre::SceneNode* child = test::nodeWith({quad}, {0, 5, 10}, parent);  // world (110, 5, 0)
  child->setScale(3, 1, 1);                                               // 6 long along world -z

  // The node's scale goes into the shape's triangles, while the body is given the place and the
  // turn. placeAtNode takes no argument, so attachNode has to name the node first.
  std::unique_ptr<Body> body(world.createBody(Shape::treeCollision(*child)));
  body->attachNode(child);
  body->placeAtNode();
  const Ogre::Vector3 drawn = child->_getDerivedPosition();
  EXPECT_TRUE(drawn.positionEquals({110, 5, 0}, 1e-4f)) << drawn;
  EXPECT_TRUE(body->position().positionEquals(drawn, 1e-4f));

  // Drops from y = 15 to y = -5, so a hit at the child's height of 5 is at 0.5. The scaled quad
  // reaches 3 units along z but only 1 along x, which is why z = -2.9 hits and x = 112.9 misses.
  auto down = [&](float x, float z) { return world.castRayNearest({x, 15, z}, {x, -5, z}); };
  EXPECT_NEAR(down(110, 0), 0.5f, 1e-5);
  EXPECT_NEAR(down(110, -2.9f), 0.5f, 1e-5) << "the scale turned with the parent";
  EXPECT_EQ(down(112.9f, 0), -1.0f);
  EXPECT_EQ(down(10, 5), -1.0f) << "the child's own position alone";
  EXPECT_EQ(down(120, 0), -1.0f) << "the parent's offset taken twice";
}

}  // namespace
}  // namespace kelvanor::physics
