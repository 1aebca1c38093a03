// Bodies: mass and gravity, falling and resting, nodes kept in step, world bounds, and the
// lifetime of bodies against their world and their nodes.
#include <OgreSceneNode.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "Ground.h"
#include "HeadlessOgre.h"
#include "Physics/Body.h"
#include "Physics/PhysicsFrameListener.h"
#include "Physics/PhysicsWorld.h"
#include "Physics/Shape.h"

namespace kelvanor::physics {
namespace {

using test::groundSquare;

// A box body of the given mass as the game makes one: inertia at unit mass times the mass.
Body* box(World& world, const Ogre::Vector3& size, float mass, const Ogre::Vector3& at) {
  // The caller gets a plain pointer and owns the body: tests either wrap it in a unique_ptr
  // declared after the world, so that it goes before the world does, or delete it by hand.
  auto shape = Shape::box(size);
  Body* body = world.createBody(shape);
  body->setPositionOrientation(at, Ogre::Quaternion::IDENTITY);
  // Inertia grows in proportion to mass, so the shape's values for mass 1 are multiplied by the
  // wanted mass.
  body->setMassMatrix(mass, shape->inertiaAtUnitMass() * mass);
  body->setCentreOfMass(shape->centreOfMass());
  // Above 100000 a body keeps its mass but gets no gravity: 50 falls, 200000 hangs where it was
  // put.
  body->setGravity(mass <= 100000);
  return body;
}

// Turns seconds into fixed steps, 120 to the second, so 0.5 gives 60. Adding 0.5 before the cast
// rounds to the nearest count, so a product just below a whole number does not lose a step.
void run(World& world, float seconds) {
  for (int i = 0; i < static_cast<int>(seconds * 120 + 0.5f); ++i) world.step();
}

TEST(Body, ANewBodyIsStaticWithGravityOn) {
  World world;
  std::unique_ptr<Body> body(world.createBody(Shape::box({1, 1, 1})));
  EXPECT_TRUE(body->isStatic());
  EXPECT_EQ(body->mass(), 0.0f);
  EXPECT_TRUE(body->hasGravity());
  EXPECT_EQ(body->node(), nullptr);
  EXPECT_EQ(body->position(), Ogre::Vector3::ZERO);
  // Gravity is on, yet mass 0 makes the body static, so a second of stepping must leave it exactly
  // at the origin.
  run(world, 1.0f);
  EXPECT_EQ(body->position(), Ogre::Vector3::ZERO);
}

TEST(Body, MassMatrixAndCentreOfMassAreKeptAsSet) {
  World world;
  std::unique_ptr<Body> body(box(world, {1, 2, 3}, 50, {0, 10, 0}));
  EXPECT_FALSE(body->isStatic());
  EXPECT_EQ(body->mass(), 50.0f);
  // A solid box has inertia m/12 times (y²+z², x²+z², x²+y²). Sides 1, 2, 3 give (13, 10, 5), so
  // mass 50 gives about (54.2, 41.7, 20.8).
  EXPECT_TRUE(body->inertia().positionEquals(Ogre::Vector3(13, 10, 5) * 50 / 12, 1e-3f));
  // Position means the origin of the body's frame, not its centre of mass, so moving the centre
  // must shift neither the reported position nor the collision box.
  body->setCentreOfMass({0, 1, 0});
  EXPECT_EQ(body->centreOfMass(), Ogre::Vector3(0, 1, 0));
  EXPECT_TRUE(body->position().positionEquals({0, 10, 0}, 1e-5f)) << "the frame stays put";
  // The box is still where its frame says: its top at 11.
  EXPECT_NEAR(world.castRayNearest({0, 20, 0}, {0, 0, 0}), 0.45f, 1e-3);
  // Mass decides between static and moving at any time, not just at creation: setting it to zero
  // turns the moving box static again.
  body->setMassMatrix(0, Ogre::Vector3::ZERO);
  EXPECT_TRUE(body->isStatic());
}

TEST(Body, ATreeCollisionStaysStaticWhateverItsMass) {
  World world;
  std::unique_ptr<Body> floor(world.createBody(groundSquare(10)));
  // The mass is refused rather than stored: mass() still reads 0 afterwards and gravity does not
  // move the floor.
  floor->setMassMatrix(50, {1, 1, 1});
  EXPECT_TRUE(floor->isStatic());
  EXPECT_EQ(floor->mass(), 0.0f);
  run(world, 1.0f);
  EXPECT_EQ(floor->position(), Ogre::Vector3::ZERO);
}

TEST(Body, ABoxOfMass50FallsAndComesToRestOnTheGround) {
  World world;
  std::unique_ptr<Body> floor(world.createBody(groundSquare(40)));
  Ogre::SceneNode* node = test::nodeWith({}, {0, 5, 0});
  std::unique_ptr<Body> crate(box(world, {1, 1, 1}, 50, {0, 5, 0}));
  crate->attachNode(node);

  // Half a second of free fall covers about 1.2 units, which takes the crate from 5 to about 3.8,
  // still well above the ground.
  run(world, 0.5f);
  EXPECT_LT(crate->position().y, 4.0f) << "it falls";
  EXPECT_TRUE(node->getPosition().positionEquals(crate->position(), 1e-5f)) << "the node follows";
  // The remaining fall ends about one second after the start, so three seconds in total leave
  // about two for the contact to settle.
  run(world, 2.5f);
  const Ogre::Vector3 rested = crate->position();
  EXPECT_NEAR(rested.y, 0.5f, 0.05f) << "on the ground, half its height up";
  EXPECT_NEAR(rested.x, 0.0f, 0.01f);
  EXPECT_NEAR(rested.z, 0.0f, 0.01f);
  // One more second shows up slow sinking, sliding or jitter that a single reading would miss.
  run(world, 1.0f);
  EXPECT_TRUE(crate->position().positionEquals(rested, 1e-3f)) << "and stays there";
  EXPECT_TRUE(node->getPosition().positionEquals(crate->position(), 1e-5f));
  EXPECT_TRUE(crate->orientation().equals(Ogre::Quaternion::IDENTITY, Ogre::Degree(1)));
}

TEST(Body, FallingBoxesLandFlatAndDoNotPassThroughTheGround) {
  // The edge length of a cube and the height at which its centre starts, so size 1 from height 1
  // begins with a gap of 0.5 under it.
  struct Case {
    float size, height;
  };
  // The last two move further than their own size in one step before they land.
  const Case cases[] = {{1.0f, 1.0f}, {1.0f, 5.0f}, {2.0f, 30.0f}, {0.2f, 20.0f}, {0.2f, 100.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "box " << c.size << " from " << c.height);
    World world;
    std::unique_ptr<Body> floor(world.createBody(groundSquare(40)));
    std::unique_ptr<Body> crate(box(world, {c.size, c.size, c.size}, 50, {3, c.height, 1}));
    // The root is the free fall time over the whole height, slightly more than needed because the
    // centre stops at half the size. Two seconds are added for settling: from 5 that makes about 3
    // seconds.
    run(world, std::sqrt(2 * c.height / World::Gravity) + 2.0f);
    EXPECT_TRUE(crate->position().positionEquals({3, c.size / 2, 1}, 0.02f)) << crate->position();
    EXPECT_TRUE(crate->orientation().equals(Ogre::Quaternion::IDENTITY, Ogre::Degree(2)));
  }
}

TEST(Body, AHeavyBodyWithoutGravityHasMassButDoesNotFall) {
  World world;
  std::unique_ptr<Body> heavy(box(world, {1, 1, 1}, 200000, {0, 5, 0}));
  EXPECT_FALSE(heavy->isStatic());
  EXPECT_EQ(heavy->mass(), 200000.0f);
  EXPECT_FALSE(heavy->hasGravity());
  run(world, 1.0f);
  // Exact equality is intended: without gravity or contact, no step may change the position at
  // all.
  EXPECT_EQ(heavy->position(), Ogre::Vector3(0, 5, 0));
  // Gravity switched on again pulls it.
  heavy->setGravity(true);
  run(world, 0.5f);
  EXPECT_LT(heavy->position().y, 4.0f);
}

TEST(Body, ANodeUnderATurnedParentFollowsInWorldSpace) {
  World world;
  Ogre::SceneNode* parent = test::nodeWith({}, {100, 20, 0});
  parent->yaw(Ogre::Degree(90));
  parent->setScale(2, 2, 2);
  Ogre::SceneNode* node = test::nodeWith({}, {0, 0, 0}, parent);
  std::unique_ptr<Body> crate(box(world, {1, 1, 1}, 50, {0, 0, 0}));
  // The node is attached first because placeAtNode takes its position from it: the body jumps from
  // the origin to the node's world position, (100, 20, 0).
  crate->attachNode(node);
  crate->placeAtNode();
  EXPECT_TRUE(crate->position().positionEquals({100, 20, 0}, 1e-4f));
  run(world, 0.5f);
  // The body lives in world space but the node stores values relative to its parent, so the
  // parent's turn and scale must be undone when the node is written. With scale 2, a fall of 1.2
  // is a local change of 0.6.
  EXPECT_TRUE(node->_getDerivedPosition().positionEquals(crate->position(), 1e-3f))
      << node->_getDerivedPosition() << " vs " << crate->position();
  EXPECT_TRUE(node->_getDerivedOrientation().equals(crate->orientation(), Ogre::Degree(0.1f)));
}

TEST(Body, StaticBodiesLeaveTheirNodesAlone) {
  World world;
  Ogre::SceneNode* node = test::nodeWith({}, {1, 2, 3});
  std::unique_ptr<Body> wall(world.createBody(Shape::box({1, 1, 1})));
  wall->attachNode(node);
  // The body is moved away from its node on purpose: if stepping wrote static bodies to their
  // nodes, the node would end up at (7, 7, 7).
  wall->setPositionOrientation({7, 7, 7}, Ogre::Quaternion::IDENTITY);
  run(world, 0.1f);
  EXPECT_EQ(node->getPosition(), Ogre::Vector3(1, 2, 3));
}

TEST(Body, AMovingBodyThatLeavesTheWorldStops) {
  World world;
  world.setWorldSize({-10, -10, -10}, {10, 10, 10});
  EXPECT_EQ(world.worldMinimum(), Ogre::Vector3(-10, -10, -10));
  EXPECT_EQ(world.worldMaximum(), Ogre::Vector3(10, 10, 10));
  std::unique_ptr<Body> crate(box(world, {1, 1, 1}, 50, {0, 0, 0}));
  run(world, 3.0f);  // free fall would reach y = -44
  EXPECT_TRUE(crate->isFrozen());
  // After falling 10 units the crate moves at about 14 units per second, or 0.12 per step, so it
  // must stop within one unit beyond the lower bound.
  EXPECT_LT(crate->position().y, -10.0f);
  EXPECT_GT(crate->position().y, -11.0f);
  const Ogre::Vector3 stopped = crate->position();
  run(world, 1.0f);
  EXPECT_EQ(crate->position(), stopped);
  // Put back inside, it moves again.
  crate->setPositionOrientation({0, 5, 0}, Ogre::Quaternion::IDENTITY);
  // Setting the position lifts the freeze at once, before any step is run.
  EXPECT_FALSE(crate->isFrozen());
  run(world, 0.5f);
  EXPECT_LT(crate->position().y, 4.0f);
}

TEST(BodyLifetime, ADeletedBodyLeavesNoLinkToItsNode) {
  World world;
  std::unique_ptr<Body> floor(world.createBody(groundSquare(40)));
  Ogre::SceneNode* node = test::nodeWith({}, {0, 5, 0});
  Body* crate = box(world, {1, 1, 1}, 50, {0, 5, 0});
  crate->attachNode(node);
  run(world, 0.1f);
  ASSERT_EQ(world.bodyCount(), 2u);
  delete crate;
  EXPECT_EQ(world.bodyCount(), 1u);
  // Copied now because the node is destroyed on the next line; the last check uses it to prove
  // that the link had worked before the delete.
  const Ogre::Vector3 left = node->getPosition();
  test::headlessScene().destroySceneNode(node);
  run(world, 0.5f);  // a dangling link would write into the freed node (the sanitizer build sees it)
  // The result is the fraction of the ray covered: from 10 down to the ground at 0 is 10 of 20
  // units, so 0.5. A crate still in the world would be hit earlier and give less.
  EXPECT_NEAR(world.castRayNearest({0, 10, 0}, {0, -10, 0}), 0.5f, 1e-5) << "only the ground is left";
  EXPECT_LT(left.y, 5.0f);
}

TEST(BodyLifetime, TheWorldDeletesItsBodiesWithoutTouchingTheirNodes) {
  auto world = std::make_unique<World>();
  std::weak_ptr<const Shape> shape;
  {
    // The inner scope drops this local reference at its end, which leaves the bodies as the sole
    // owners of the shape.
    auto box = Shape::box({1, 1, 1});
    shape = box;
    for (int i = 0; i < 3; ++i) {
      Body* body = world->createBody(box);
      body->setMassMatrix(1, box->inertiaAtUnitMass());
      Ogre::SceneNode* node = test::nodeWith({});
      body->attachNode(node);
      // The engine goes first at shutdown: the nodes are gone before the world.
      test::headlessScene().destroySceneNode(node);
    }
  }
  EXPECT_FALSE(shape.expired()) << "the bodies keep their shape";
  // Deletes the three bodies while their attached nodes no longer exist, so a body's destruction
  // must not reach through its node pointer.
  world.reset();
  EXPECT_TRUE(shape.expired()) << "and release it with them";
}

TEST(BodyLifetime, SectorReloadsCreateAndDeleteManyBodiesWithoutLeaks) {
  World world;
  PhysicsFrameListener listener(world);
  Ogre::MeshPtr quad = test::buildMesh(test::uniqueName("mesh"), {test::upQuad(2.0f)});
  std::vector<std::weak_ptr<const Shape>> shapes;
  for (int reload = 0; reload < 40; ++reload) {
    std::vector<Body*> sector;
    std::vector<Ogre::SceneNode*> nodes;
    for (int i = 0; i < 25; ++i) {
      Ogre::SceneNode* node = test::nodeWith({quad}, {float(i * 3), 0, float(reload)});
      auto shape = Shape::treeCollision(*node);
      shapes.push_back(shape);
      Body* body = world.createBody(shape);
      body->attachNode(node);
      body->placeAtNode();
      sector.push_back(body);
      nodes.push_back(node);
      // The crate is 0.5 wide and 1.5 away in z, which keeps it clear of the ray cast below at the
      // quad's own z.
      Body* crate = box(world, {0.5f, 0.5f, 0.5f}, 5, {float(i * 3), 3, reload + 1.5f});
      sector.push_back(crate);
    }
    listener.advance(1.0 / 30);
    // 25 quads and 25 crates; a body left over from an earlier reload would push the count above
    // 50.
    ASSERT_EQ(world.bodyCount(), 50u);
    ASSERT_NEAR(world.castRayNearest({6, 10, float(reload)}, {6, -10, float(reload)}), 0.5f, 0.02f);
    // Unloading: bodies first, then the models with their nodes.
    for (Body* body : sector) delete body;
    for (Ogre::SceneNode* node : nodes) {
      // Fetched before the node is destroyed, since the node is the only way to the entity here
      // and destroying a node just detaches what hangs on it.
      Ogre::MovableObject* entity = node->getAttachedObject(0);
      test::headlessScene().destroySceneNode(node);
      test::headlessScene().destroyMovableObject(entity);
    }
  }
  EXPECT_EQ(world.bodyCount(), 0u);
  // With nothing left to hit, the ray reports -1 instead of a fraction.
  EXPECT_EQ(world.castRayNearest({6, 10, 0}, {6, -10, 0}), -1.0f);
  for (const auto& shape : shapes) ASSERT_TRUE(shape.expired());
}

}  // namespace
}  // namespace kelvanor::physics
