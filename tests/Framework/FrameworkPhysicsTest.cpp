// The framework's physics on an engine without a window: the world and its frame listener on
// the root, castRay's scaling and faces, the bodies createModel makes, and what it does with
// meshes that are missing, unreadable or without triangles.
#include <gtest/gtest.h>

#include <Ogre.h>
#include <OgreMeshSerializer.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "OgreFramework/OgreFramework.h"
#include "Physics/Body.h"
#include "Physics/PhysicsWorld.h"
#include "Physics/Shape.h"
#include "support/HeadlessEngine.h"
#include "support/TestMeshes.h"
#include "support/TestSupport.h"

namespace kelvanor {
namespace {

using physics::Body;
using physics::Shape;

// A framework as the game sets it up, but without window, input, trays and sky: its own root
// (which it deletes), buffers in system memory, the scene manager and the physics world.
class FrameworkPhysics : public ::testing::Test {
 protected:
  // The engine has to exist first, because initPhysics is called on the framework it provides.
  void SetUp() override {
    startEngine();
    framework->initPhysics();
  }

  // Kept apart from SetUp so that FrameworkWithoutWorld can have the same engine, scene and mesh
  // but skip initPhysics.
  void startEngine() {
    engine = std::make_unique<test::HeadlessEngine>(
        test::EngineOptions().scene("SceneManager").rootToFramework());
    framework = engine->framework;
    ground = test::buildMesh("Ground", {test::upQuad(4.0f)});
  }

  // The mesh pointer is let go before the engine, since an Ogre resource must not outlive the root
  // and its managers.
  void TearDown() override {
    ground.reset();
    engine.reset();  // the framework: the root, then the world with the bodies still in it
  }

  Ogre::SceneManager& scene() { return *framework->sceneManager; }

  // The frames as the root fires them, each starting the physics listener.
  void runFrames(float seconds, float frameSeconds = 1.0f / 60.0f) {
    // Adding 0.5 rounds to the nearest whole frame: 0.5 s at 1/60 s is 30 frames, even if the
    // float quotient comes out just under 30 and would be cut to 29.
    for (int i = 0; i < static_cast<int>(seconds / frameSeconds + 0.5f); ++i) {
      Ogre::FrameEvent event{};
      // The frame time is set by hand, so the simulated time does not depend on how fast the test
      // runs.
      event.timeSinceLastFrame = frameSeconds;
      // A failed ASSERT leaves this helper only; the calling test goes on with its next line.
      ASSERT_TRUE(framework->root->_fireFrameStarted(event));
    }
  }

  // A model at the position with collision; the other arguments as given.
  Ogre::Entity* model(Body*& body, const std::string& name, const std::string& mesh,
                      const Ogre::Vector3& at, const Ogre::Vector3& box, float mass,
                      const Ogre::Vector3& scale = Ogre::Vector3::UNIT_SCALE,
                      const Ogre::Vector3& pitchYawRoll = Ogre::Vector3::ZERO) {
    // Collision is fixed to true here; tests of models without it call createModel directly.
    return framework->createModel(body, name, mesh, at.x, at.y, at.z, scale.x, scale.y, scale.z,
                                  pitchYawRoll.x, pitchYawRoll.y, pitchYawRoll.z, true, box.x,
                                  box.y, box.z, mass);
  }

  std::size_t entityCount() { return scene().getMovableObjects("Entity").size(); }

  std::unique_ptr<test::HeadlessEngine> engine;
  // A plain pointer to the framework that goes away with the engine, so it must not be used after
  // engine.reset() or closeFramework().
  OgreFramework* framework = nullptr;
  Ogre::MeshPtr ground;  // 4 × 4 in the xz plane, facing up
};

// A quaternion and its negative describe the same rotation, so the dot product may be near 1 or
// near −1; hence the absolute value.
bool sameTurn(const Ogre::Quaternion& a, const Ogre::Quaternion& b) {
  return std::abs(a.Dot(b)) > 1 - 1e-6f;
}

// A marker that is never dereferenced. It differs from nullptr, so a test can tell a body pointer
// that createModel left alone from one it set to null.
Body* const Untouched = reinterpret_cast<Body*>(0x1234);

TEST_F(FrameworkPhysics, TheWorldIsSteppedAt120HzByAListenerOnTheRoot) {
  ASSERT_NE(framework->physicsWorld, nullptr);
  Body* crate = Untouched;
  model(crate, "Crate", "Ground", {0, 5, 0}, {1, 1, 1}, 50);
  ASSERT_NE(crate, nullptr);
  // No floor body is made here, so nothing stops the fall.
  runFrames(0.5f);
  // Free fall for half a second: 5 − g/2 · 0.25.
  EXPECT_NEAR(crate->position().y, 5 - 0.5f * physics::World::Gravity * 0.25f, 0.05f);
}

// The result counts in lengths of the direction vector, not in world units. From y = 10 with
// direction (0, −2, 0) and length 10 the ray ends at y = −10, meets the ground at fraction 0.5 and
// returns 0.5 · 10 = 5. A miss gives −1.
TEST_F(FrameworkPhysics, CastRayScalesTheNearestFractionByTheLength) {
  Body* floor = nullptr;
  model(floor, "Floor", "Ground", {0, 0, 0}, {0, 0, 0}, 0);
  ASSERT_NE(floor, nullptr);
  struct Case {
    const char* what;
    Ogre::Vector3 direction;
    float length;
    float expected;
  } cases[] = {
      {"unit direction: the distance", {0, -1, 0}, 20, 10},
      {"direction of length 2: half the distance", {0, -2, 0}, 10, 5},
      {"direction of length 10: a tenth", {0, -10, 0}, 2, 1},
      {"ray ends short of the ground", {0, -2, 0}, 4, -1},
      {"ray ends just past the ground", {0, -1, 0}, 10.5f, 10},
      {"ray points away", {0, 1, 0}, 20, -1},
      {"no direction", {0, 0, 0}, 20, -1},
  };
  // The rays start 10 above the floor. With direction (0, −2, 0) and length 4 the end is at y = 2,
  // still above it, so that case is a miss.
  for (const Case& c : cases)
    EXPECT_NEAR(framework->castRay({0, 10, 0}, c.direction, c.length), c.expected, 1e-3f) << c.what;
}

// A box with no edge above 0 asks for a collision tree from the mesh, which stays static whatever
// mass is passed. One positive edge is enough for a box body. A box of mass 100000 still falls
// while one of 200000 has its mass but no gravity, so the limit lies between these two values.
TEST_F(FrameworkPhysics, BodyKindsFollowTheBoxAndTheMass) {
  struct Case {
    const char* what;
    Ogre::Vector3 box;
    float mass;
    Shape::Kind kind;
    bool moving;   // has a mass
    bool gravity;  // falls
  } cases[] = {
      {"box 0,0,0 without mass", {0, 0, 0}, 0, Shape::Kind::TreeCollision, false, false},
      {"box 0,0,0 with mass 50", {0, 0, 0}, 50, Shape::Kind::TreeCollision, false, false},
      {"box 0,0,0 with mass 200000", {0, 0, 0}, 200000, Shape::Kind::TreeCollision, false, false},
      {"box below 0 on every axis", {-1, 0, -2}, 50, Shape::Kind::TreeCollision, false, false},
      {"one edge above 0", {0, 1, 0}, 50, Shape::Kind::Box, true, true},
      {"box 1,1,1 with mass 100000", {1, 1, 1}, 100000, Shape::Kind::Box, true, true},
      {"box 1,1,1 with mass 200000", {1, 1, 1}, 200000, Shape::Kind::Box, true, false},
  };
  std::vector<Body*> bodies;
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    Body* body = Untouched;
    // Each model needs its own name, since a name already taken makes createModel fail. Standing
    // 10 apart, the 4 wide meshes and the small boxes do not touch each other.
    Ogre::Entity* entity = model(body, "Model" + std::to_string(i), "Ground",
                                 {10.0f * static_cast<float>(i), 5, 0}, c.box, c.mass);
    ASSERT_NE(entity, nullptr) << c.what;
    ASSERT_NE(body, nullptr) << c.what;
    EXPECT_EQ(body->shape().kind(), c.kind) << c.what;
    EXPECT_EQ(body->isStatic(), !c.moving) << c.what;
    EXPECT_EQ(body->node(), entity->getParentSceneNode()) << c.what;
    // The tree cases with mass 50 and 200000 are static, so the mass passed in is not compared for
    // them.
    if (c.moving) {
      EXPECT_EQ(body->mass(), c.mass) << c.what;
      // Inertia grows in proportion to mass, so the value at unit mass times the mass is expected.
      EXPECT_TRUE(body->inertia().positionEquals(body->shape().inertiaAtUnitMass() * c.mass, 1e-2f))
          << c.what;
      EXPECT_EQ(body->hasGravity(), c.gravity) << c.what;
    }
    bodies.push_back(body);
  }
  runFrames(1.0f);
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const float y = bodies[i]->position().y;
    // The box of 200000 is the telling case: it is not static, yet without gravity it must stay
    // exactly at its height.
    if (cases[i].gravity) EXPECT_LT(y, 1.0f) << cases[i].what << ": falls";
    else EXPECT_FLOAT_EQ(y, 5.0f) << cases[i].what << ": stays";
  }
}

TEST_F(FrameworkPhysics, ABoxOfMass50FallsAndComesToRestOnTheGround) {
  Body* floor = nullptr;
  // Scaled by 10 in x and z, the 4 × 4 quad becomes a floor of 40 × 40, which leaves the crate
  // room to slide without falling off.
  model(floor, "Floor", "Ground", {0, 0, 0}, {0, 0, 0}, 0, {10, 1, 10});
  Body* crate = nullptr;
  Ogre::Entity* entity = model(crate, "Crate", "Ground", {0, 5, 0}, {1, 1, 1}, 50);
  ASSERT_NE(crate, nullptr);
  runFrames(3.0f);
  const Ogre::Vector3 landed = crate->position();
  // The position is the centre of the box, so with an edge of 1 it rests half an edge above the
  // floor at y = 0.
  EXPECT_NEAR(landed.y, 0.5f, 0.05f) << "resting on its bottom face";
  EXPECT_NEAR(landed.x, 0.0f, 0.05f);
  EXPECT_NEAR(landed.z, 0.0f, 0.05f);
  EXPECT_TRUE(entity->getParentSceneNode()->getPosition().positionEquals(landed, 1e-4f))
      << "the model is drawn where its body is";
  // A second run shows that the crate has really settled and was not caught in the middle of a
  // bounce or a slow drift.
  runFrames(1.0f);
  EXPECT_TRUE(crate->position().positionEquals(landed, 1e-3f)) << "at rest";
}

TEST_F(FrameworkPhysics, TheModelIsPlacedScaledAndTurnedPitchThenYawThenRoll) {
  Body* body = nullptr;
  // Scale and angles differ on each axis, so a mix-up of axes or of the turning order changes the
  // result. The angles are in degrees.
  Ogre::Entity* entity =
      model(body, "Turned", "Ground", {3, 2, 1}, {1, 1, 1}, 200000, {2, 3, 4}, {30, 60, 90});
  ASSERT_NE(entity, nullptr);
  Ogre::SceneNode* node = entity->getParentSceneNode();
  EXPECT_EQ(node->getName(), "Turned");
  EXPECT_EQ(node->getParentSceneNode(), scene().getRootSceneNode());
  EXPECT_EQ(node->getScale(), Ogre::Vector3(2, 3, 4));
  EXPECT_EQ(node->getPosition(), Ogre::Vector3(3, 2, 1));
  // About the node's own axes: each turn multiplies on the right.
  const Ogre::Quaternion expected = Ogre::Quaternion(Ogre::Degree(30), Ogre::Vector3::UNIT_X) *
                                    Ogre::Quaternion(Ogre::Degree(60), Ogre::Vector3::UNIT_Y) *
                                    Ogre::Quaternion(Ogre::Degree(90), Ogre::Vector3::UNIT_Z);
  EXPECT_TRUE(sameTurn(node->getOrientation(), expected)) << node->getOrientation();
  // The body must start with the same turn as the node, or the collision shape would not lie where
  // the model is drawn.
  EXPECT_TRUE(sameTurn(body->orientation(), expected)) << body->orientation();
  EXPECT_TRUE(body->position().positionEquals({3, 2, 1}, 1e-5f));
}

TEST_F(FrameworkPhysics, ATreeCollisionLiesWhereTheModelIsDrawnAndRaysChooseTheirFaces) {
  Body* wide = nullptr;
  // Half the quad's width is 2, doubled by the scale to 4 around x = 10. The ray at x = 13.5
  // therefore hits only if the scale reaches the collision tree, as the unscaled quad would end at
  // 12. The distance is 10 − 2 = 8.
  model(wide, "Wide", "Ground", {10, 2, 0}, {0, 0, 0}, 0, {2, 1, 2});  // x 6 … 14
  EXPECT_NEAR(framework->castRay({13.5f, 10, 0}, {0, -1, 0}, 20), 8, 1e-3f);
  EXPECT_EQ(framework->castRay({15, 10, 0}, {0, -1, 0}, 20), -1);

  Body* flipped = nullptr;
  model(flipped, "Flipped", "Ground", {0, 3, 30}, {0, 0, 0}, 0, Ogre::Vector3::UNIT_SCALE,
        {180, 0, 0});  // facing down
  const Ogre::Vector3 above(0, 10, 30), below(0, 0, 30);
  // With the quad facing down at y = 3, a ray from above meets its back. The default call hits it
  // after 7 just as Both does, while FrontOnly passes through; from below the front is met after
  // 3.
  EXPECT_NEAR(framework->castRay(above, {0, -1, 0}, 20), 7, 1e-3f);
  EXPECT_NEAR(framework->castRay(above, {0, -1, 0}, 20, RayFaces::Both), 7, 1e-3f);
  EXPECT_EQ(framework->castRay(above, {0, -1, 0}, 20, RayFaces::FrontOnly), -1);
  EXPECT_NEAR(framework->castRay(below, {0, 1, 0}, 20, RayFaces::FrontOnly), 3, 1e-3f);
}

TEST_F(FrameworkPhysics, WithoutCollisionTheCallersBodyIsUntouched) {
  Body* body = Untouched;
  // Called directly because the model helper always asks for collision.
  Ogre::Entity* entity = framework->createModel(body, "Plain", "Ground", 1, 2, 3, 1, 1, 1, 0, 0,
                                                0, false, 0, 0, 0, 50);
  ASSERT_NE(entity, nullptr);
  EXPECT_EQ(body, Untouched);
  // The marker alone would not show a body that was made but not handed back, so the world's count
  // is checked too.
  EXPECT_EQ(framework->physicsWorld->bodyCount(), 0u);
  EXPECT_EQ(entity->getParentSceneNode()->getPosition(), Ogre::Vector3(1, 2, 3));
  EXPECT_EQ(framework->castRay({1, 10, 3}, {0, -1, 0}, 20), -1) << "nothing to hit";
}

// The four vertices are drawn as two lines, so there are no triangles to build a collision tree
// from. The entity is still made, and the caller's pointer is set to null instead of keeping its
// old value.
TEST_F(FrameworkPhysics, AMeshWithoutTrianglesGetsNoBody) {
  test::MeshPart lines;
  lines.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {1, 0, 1}};
  lines.operation = Ogre::RenderOperation::OT_LINE_LIST;
  test::buildMesh("Lines", {lines});
  Body* body = Untouched;
  EXPECT_NE(model(body, "Fence", "Lines", {0, 0, 0}, {0, 0, 0}, 0), nullptr);
  EXPECT_EQ(body, nullptr);
  EXPECT_EQ(framework->physicsWorld->bodyCount(), 0u);
}

TEST_F(FrameworkPhysics, AFailedModelLeavesNothingBehindAndIsLogged) {
  Body* first = nullptr;
  // This model occupies the name Twice for an entity and a node. Its body is the one that
  // bodyCount must still report after each failure.
  ASSERT_NE(model(first, "Twice", "Ground", {0, 0, 0}, {1, 1, 1}, 200000), nullptr);
  // Here a node has the name but no entity does, so the entity name is free and the failure comes
  // from the node. An entity made before that must be removed again.
  scene().getRootSceneNode()->createChildSceneNode("Taken");
  struct Case {
    const char* what;
    const char* name;
    const char* mesh;
    bool collision;
    Ogre::Vector3 box;
    // With collision requested, a failure sets the pointer to null; without it the pointer is not
    // written at all.
    Body* bodyAfter;
  } cases[] = {
      {"missing mesh, tree collision", "Missing1", "NoSuchMesh.mesh", true, {0, 0, 0}, nullptr},
      {"missing mesh, box", "Missing2", "NoSuchMesh.mesh", true, {1, 1, 1}, nullptr},
      {"missing mesh, no collision", "Missing3", "NoSuchMesh.mesh", false, {0, 0, 0}, Untouched},
      {"entity name taken", "Twice", "Ground", true, {0, 0, 0}, nullptr},
      {"node name taken", "Taken", "Ground", true, {1, 1, 1}, nullptr},
  };
  for (const Case& c : cases) {
    // Counted anew for each case, so the comparison covers just the one call that follows.
    const std::size_t entities = entityCount();
    const std::size_t nodes = scene().getRootSceneNode()->numChildren();
    // Emptied so that a line logged by an earlier call cannot satisfy the check below.
    engine->logLines.lines.clear();
    Body* body = Untouched;
    EXPECT_EQ(framework->createModel(body, c.name, c.mesh, 0, 0, 0, 1, 1, 1, 0, 0, 0, c.collision,
                                     c.box.x, c.box.y, c.box.z, 50),
              nullptr)
        << c.what;
    EXPECT_EQ(body, c.bodyAfter) << c.what;
    EXPECT_EQ(entityCount(), entities) << c.what;
    EXPECT_EQ(scene().getRootSceneNode()->numChildren(), nodes) << c.what;
    EXPECT_EQ(framework->physicsWorld->bodyCount(), 1u) << c.what;
    EXPECT_TRUE(engine->logLines.mentions(std::string("Model '") + c.name + "'")) << c.what;
  }
  // The failed attempt to reuse the name must not have removed the first model while cleaning up.
  EXPECT_EQ(scene().getEntity("Twice")->getParentSceneNode()->getName(), "Twice");
}

TEST_F(FrameworkPhysics, AMeshFromAFileIsReadWithASystemMemoryCopy) {
  const std::filesystem::path folder = test::scratchFolder("meshes");
  // Two files with the same content give two separate mesh resources, so the first load can be for
  // collision with one and for drawing with the other.
  for (const char* file : {"Tile.mesh", "Fresh.mesh"})
    Ogre::MeshSerializer().exportMesh(ground.get(), (folder / file).string());
  // The folder has to be registered before createModel can find the files by their bare names.
  Ogre::ResourceGroupManager::getSingleton().addResourceLocation(folder.string(), "FileSystem",
                                                                 "General");
  // Loaded first for a tree collision.
  Body* fresh = nullptr;
  Ogre::Entity* first = model(fresh, "Fresh", "Fresh.mesh", {0, 0, -20}, {0, 0, 0}, 0);
  ASSERT_NE(first, nullptr);
  // The system memory copy is what allows the vertices and indices to be read back to build the
  // collision tree.
  EXPECT_TRUE(first->getMesh()->isVertexBufferShadowed());
  EXPECT_TRUE(first->getMesh()->isIndexBufferShadowed());
  EXPECT_NEAR(framework->castRay({0, 10, -20}, {0, -1, 0}, 20), 10, 1e-3f);

  // Loaded once for drawing only, then again for a tree collision.
  Body* none = nullptr;
  // With collision off the mesh is loaded the engine's usual way, without that copy. This sets up
  // the harder case: the resource is already loaded when a tree is wanted.
  Ogre::Entity* drawn = framework->createModel(none, "Drawn", "Tile.mesh", 0, 0, 0, 1, 1, 1, 0, 0,
                                               0, false, 0, 0, 0, 0);
  ASSERT_NE(drawn, nullptr);
  EXPECT_FALSE(drawn->getMesh()->isVertexBufferShadowed()) << "the engine's default";

  Body* body = nullptr;
  Ogre::Entity* solid = model(body, "Solid", "Tile.mesh", {0, 0, 20}, {0, 0, 0}, 0);
  ASSERT_NE(solid, nullptr);
  ASSERT_NE(body, nullptr);
  EXPECT_TRUE(solid->getMesh()->isVertexBufferShadowed());
  EXPECT_TRUE(solid->getMesh()->isIndexBufferShadowed());
  // The quad consists of two triangles.
  EXPECT_EQ(body->shape().triangleCount(), 2u);
  EXPECT_NEAR(framework->castRay({0, 10, 20}, {0, -1, 0}, 20), 10, 1e-3f);
  // The model drawn before is still whole.
  EXPECT_EQ(drawn->getMesh(), solid->getMesh());
  // Both entities share one mesh resource, which was reloaded under the first of them. Its sub
  // entity and bounds show that it survived the reload.
  EXPECT_EQ(drawn->getNumSubEntities(), 1u);
  EXPECT_FALSE(drawn->getBoundingBox().isNull());
}

TEST_F(FrameworkPhysics, ShutdownDeletesTheWorldAfterTheRootWithBodiesStillOnTheirNodes) {
  Body* floor = nullptr;
  model(floor, "Floor", "Ground", {0, 0, 0}, {0, 0, 0}, 0, {10, 1, 10});
  Body* crate = nullptr;
  model(crate, "Crate", "Ground", {0, 5, 0}, {1, 1, 1}, 50);
  // A few frames first, so that the world has stepped and moved nodes before everything is closed.
  runFrames(0.2f);
  // The root takes the nodes with it; the world that goes after it must not touch them.
  ground.reset();
  // The mesh pointer was released just before for the same reason as in TearDown.
  engine->closeFramework();
  framework = nullptr;
  EXPECT_EQ(OgreFramework::getSingletonPtr(), nullptr);
}

// Leaves out initPhysics, so castRay and createModel meet a framework with engine and scene but no
// physics world.
class FrameworkWithoutWorld : public FrameworkPhysics {
 protected:
  void SetUp() override { startEngine(); }
};

TEST_F(FrameworkWithoutWorld, RaysMissAndModelsAreNotMade) {
  EXPECT_EQ(framework->castRay({0, 10, 0}, {0, -1, 0}, 20), -1);
  // Even a model for drawing only is refused without a world, so both values of the flag give the
  // same result.
  for (bool collision : {false, true}) {
    Body* body = Untouched;
    EXPECT_EQ(framework->createModel(body, "Nowhere", "Ground", 0, 0, 0, 1, 1, 1, 0, 0, 0,
                                     collision, 0, 0, 0, 0),
              nullptr);
    // Unlike the failures with a world, this one leaves the pointer alone even when collision was
    // requested.
    EXPECT_EQ(body, Untouched);
    // Neither half of the model may stay behind, or its name would be blocked for a later attempt.
    EXPECT_FALSE(scene().hasEntity("Nowhere"));
    EXPECT_FALSE(scene().hasSceneNode("Nowhere"));
  }
}

}  // namespace
}  // namespace kelvanor
