// The scene loader on an engine without a window: what it makes of a scene file, where it puts
// it, which entities get bodies, and what a sector gives back when it unloads.
#include <gtest/gtest.h>

#include <OgreEntity.h>
#include <OgreLight.h>
#include <OgreSceneNode.h>

#include <string>

#include "World/Level.h"
#include "OgreFramework/DotSceneLoader.h"
#include "Physics/Body.h"
#include "TestWorld.h"

using namespace kelvanor;
using kelvanor::test::engine;

namespace {

// Feeds dotScene XML to the scene loader with a level as the receiver, and checks what arrives in
// the level's lists, the shared scene and the physics world. Most tests go through load, which
// sets the level's origin from a grid cell, runs a new loader over the text and copies out its
// lists of static and dynamic names. The tests about files and their log lines call loadScene by
// name instead. SetUp counts the scene and TearDown expects the same counts after unloading, so
// whatever the loader makes must be something the level can give back.
class SceneLoader : public ::testing::Test {
 protected:
  void SetUp() override {
    engine();
    baseline = engine().counts();
    // The log lines belong to the shared engine; without this, those of earlier tests would be
    // counted too.
    engine().logLines.lines.clear();
  }
  void TearDown() override {
    level.unload();
    EXPECT_EQ(engine().counts(), baseline) << "the sector left something behind";
  }
  // The origin must be set before the loader runs, because loadSceneText is given no place of its
  // own. Cell (2, 0) gives x = (2 - 1) * 200 = 200 and z = (0 - 1) * 200 = -200.
  void load(const std::string& text, int i = 1, int j = 1) {
    level.originX = static_cast<float>(i - 1) * 200;
    level.originZ = static_cast<float>(j - 1) * 200;
    scene::KelvanorDotSceneLoader loader(level);
    loader.loadSceneText(text, "General", engine().scene, "");
    // Copied, because the loader and its lists end with this function.
    staticObjects = loader.staticObjects;
    dynamicObjects = loader.dynamicObjects;
  }
  // The text lands directly inside the nodes element, so a test can also put a position or
  // rotation there that applies to the whole scene.
  static std::string scene(const std::string& nodes) {
    return "<scene formatVersion=\"1.0\"><nodes>" + nodes + "</nodes></scene>";
  }

  test::SceneCounts baseline;
  Level level;
  std::vector<std::string> staticObjects, dynamicObjects;
};

TEST_F(SceneLoader, BadFilesAreLoggedAndAddNothing) {
  struct Case {
    const char* name;
    std::string file;  // a scene file of "General", or text to write under the name "bad.scene"
    bool write;
    const char* line;
  } cases[] = {
      {"missing file", "nowhere.scene", false, scene::ErrorCreatingDocument},
      {"malformed XML", "<scene><nodes><node name='a'></nodes></scene>", true, scene::DocumentError},
      {"root of another case", "<Scene><nodes><node name='B'><entity name='B' meshFile='TestBlock'/></node></nodes></Scene>",
       true, scene::MissingSceneElement},
      {"declaration only", "<?xml version=\"1.0\"?>", true, scene::MissingSceneElement},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine().logLines.lines.clear();
    std::string name = c.file;
    if (c.write) {
      // The case's index makes the name, so each written case has a file of its own, bad_1.scene
      // to bad_3.scene, and cannot read another's text.
      name = std::string("bad_") + std::to_string(&c - cases) + ".scene";
      test::writeSceneFile(name, c.file);
    }
    scene::KelvanorDotSceneLoader loader(level);
    loader.loadScene(name, "General", engine().scene, "");
    // Exactly one line: the failure is reported, and no second message follows from it.
    EXPECT_EQ(engine().logLines.count(c.line), 1u);
    EXPECT_TRUE(level.entities.empty() && level.lights.empty() && level.bodies.empty() &&
                level.nodes.empty());
    // Compared without unloading first, so this also catches objects that were made in the scene
    // but never listed in the level.
    EXPECT_EQ(engine().counts(), baseline);
  }
}

TEST_F(SceneLoader, LogsTheVersionLineOfAFileFromItsGroup) {
  test::writeSceneFile("version.scene", "<scene formatVersion=\"1.1\" author=\"demo\"/>");
  scene::KelvanorDotSceneLoader loader(level);
  loader.loadScene("version.scene", "General", engine().scene, "");
  // The whole line is compared, so both attributes must have been read from the file and not only
  // the version.
  EXPECT_EQ(engine().logLines.count("[DotSceneLoader] Parsing dotScene file with version 1.1, author demo"), 1u);
}

TEST_F(SceneLoader, PlacesEveryNodeIntoTheSectorOnce) {
  // A node with two entities and a light, a child under it with an entity of its own, and a
  // lone light; in grid cell (2, 0) everything lies 200 further along x and 200 less along z.
  load(scene("<node name='Pair'><position x='5' y='1' z='0'/>"
             "  <node name='Child'><position x='1' y='0' z='0'/><entity name='ChildBlock' meshFile='TestBlock'/></node>"
             "  <entity name='PairA' meshFile='TestBlock'/><entity name='PairB' meshFile='TestBlock'/>"
             "  <light name='PairLight'/></node>"
             "<node name='Lamp'><position x='0' y='3' z='7'/><light name='LampLight'/></node>"),
       2, 0);
  ASSERT_EQ(level.entities.size(), 3u);
  ASSERT_EQ(level.lights.size(), 2u);
  // The sector's origin is added to the node's own place: 5 + 200 = 205 and 0 - 200 = -200.
  EXPECT_EQ(test::entityPlace("PairA"), Ogre::Vector3(205, 1, -200));
  EXPECT_EQ(test::entityPlace("PairB"), Ogre::Vector3(205, 1, -200));
  // The child gets the origin through its parent and not a second time: 5 + 1 + 200 = 206.
  EXPECT_EQ(test::entityPlace("ChildBlock"), Ogre::Vector3(206, 1, -200));
  // 7 - 200 = -193; a light's node is moved just as an entity's is.
  EXPECT_EQ(engine().scene->getLight("LampLight")->getParentSceneNode()->_getDerivedPosition(),
            Ogre::Vector3(200, 3, -193));
  // Their own positions stay as the file has them.
  EXPECT_EQ(engine().scene->getSceneNode("Pair")->getPosition(), Ogre::Vector3(5, 1, 0));
}

TEST_F(SceneLoader, InTheCentreNothingMoves) {
  load(scene("<node name='Mid'><position x='5' y='0' z='-3'/><entity name='MidBlock' meshFile='TestBlock'/></node>"));
  // The default cell (1, 1) has its origin at zero, so places in the file are places in the world.
  EXPECT_EQ(test::entityPlace("MidBlock"), Ogre::Vector3(5, 0, -3));
}

TEST_F(SceneLoader, EntitiesNamedColGetABodyWhereTheyAreDrawn) {
  struct Case {
    const char* name;
    bool body;
  } cases[] = {{"Wall_COL", true}, {"wall_col", true}, {"Wall_Col", true},
               {"col_wall", false}, {"wall_colx", false}};
  std::string nodes;
  // The blocks stand 40 apart, so that a ray down onto one cannot meet its neighbour. The second
  // loop has to walk the same places in the same order.
  float x = -80;
  for (const Case& c : cases) {
    nodes += "<node name='N" + std::string(c.name) + "'><position x='" + std::to_string(x) +
             "' y='0' z='0'/><entity name='" + c.name + "' meshFile='TestBlock'/></node>";
    x += 40;
  }
  load(scene(nodes), 0, 1);  // 200 to the west
  x = -80;
  std::size_t bodies = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The block's top lies at y = 1: from 10 above, 9 down; nothing below the others.
    const float below = engine().groundBelow(x - 200, 0, 10);
    if (c.body) {
      EXPECT_NEAR(below, 9.0f, 1e-3);
      ++bodies;
    } else {
      EXPECT_EQ(below, -1.0f);
    }
    x += 40;
  }
  // Three of the five names end in "_col" in some mixture of cases. With "col" in front or a
  // letter after it, a name does not count.
  EXPECT_EQ(level.bodies.size(), bodies);
}

TEST_F(SceneLoader, AChildNodesBodyTakesItsPlaceInTheWorld) {
  load(scene("<node name='Parent'><position x='10' y='0' z='0'/><rotation axisX='0' axisY='1' axisZ='0' angle='90'/>"
             "  <node name='Kid'><position x='0' y='2' z='-5'/><entity name='Kid_col' meshFile='TestBlock'/></node>"
             "</node>"));
  ASSERT_EQ(level.bodies.size(), 1u);
  // (0, 2, −5) turned by 90° about y is (−5, 2, 0); with the parent at x = 10: (5, 2, 0).
  const Ogre::Vector3 drawn = test::entityPlace("Kid_col");
  EXPECT_NEAR(drawn.x, 5, 1e-4);
  EXPECT_NEAR(drawn.z, 0, 1e-4);
  // The body has to stand at the derived place; the node's own position, (0, 2, -5), would put it
  // beside the model.
  EXPECT_TRUE(level.bodies[0]->position().positionEquals(drawn, 1e-4f));
  EXPECT_NEAR(engine().groundBelow(5, 0, 10), 7.0f, 1e-3);  // the block's top at 2 + 1
}

TEST_F(SceneLoader, StaticMeansExactlyTrue) {
  load(scene("<node name='S1'><entity name='Exact' meshFile='TestBlock' static='true'/></node>"
             "<node name='S2'><entity name='Upper' meshFile='TestBlock' static='TRUE'/></node>"
             "<node name='S3'><entity name='Absent' meshFile='TestBlock'/></node>"));
  // The value is compared letter by letter: "TRUE" lands among the dynamic names, just like an
  // entity without the attribute.
  EXPECT_EQ(staticObjects, std::vector<std::string>({"Exact"}));
  EXPECT_EQ(dynamicObjects, std::vector<std::string>({"Upper", "Absent"}));
}

TEST_F(SceneLoader, RotationForms) {
  const Ogre::Quaternion quarterY(Ogre::Degree(90), Ogre::Vector3::UNIT_Y);
  struct Case {
    const char* name;
    const char* rotation;
    // Ogre's quaternion takes w first, so (0, 0, 1, 0) is y = 1, a half turn. The tiny and huge
    // cases exist because squaring leaves the range of float: 1e-30 squared becomes 0 and 3e38
    // squared becomes infinite, so a plain division by the length would fail. The form with
    // angleX, angleY and angleZ leaves the node unturned.
    Ogre::Quaternion expected;
  } cases[] = {
      {"quaternion", "qx='0' qy='0.7071068' qz='0' qw='0.7071068'", quarterY},
      {"axis and angle", "axisX='0' axisY='1' axisZ='0' angle='90'", quarterY},
      {"angles", "angleX='30' angleY='90' angleZ='0'", Ogre::Quaternion::IDENTITY},
      // Lengths the engine cannot normalise in float: none at all is no rotation, the others
      // keep their direction.
      {"no length", "qx='0'", Ogre::Quaternion::IDENTITY},
      {"tiny", "qx='0' qy='1e-30' qz='0' qw='0'", Ogre::Quaternion(0, 0, 1, 0)},
      {"huge", "qx='0' qy='0' qz='0' qw='3e38'", Ogre::Quaternion::IDENTITY},
  };
  std::string nodes;
  for (const Case& c : cases)
    nodes += std::string("<node name='R ") + c.name + "'><rotation " + c.rotation + "/><entity name='E " +
             c.name + "' meshFile='TestBlock'/></node>";
  load(scene(nodes));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Ogre::Quaternion q = engine().scene->getSceneNode(std::string("R ") + c.name)->getOrientation();
    // The small tolerance allows for 0.7071068 being a rounded value.
    EXPECT_TRUE(q.equals(c.expected, Ogre::Radian(1e-4f))) << q;
  }
}

TEST_F(SceneLoader, ARotationOfZerosTurnsNothing) {
  // A "qx" without the other parts: all four read as 0. The scene still loads, with the body
  // of the turned node and its child's model where they are drawn.
  load(scene("<node name='Zero'><position x='3' y='0' z='0'/><rotation qx='0'/>"
             "  <node name='ZeroKid'><position x='1' y='0' z='4'/><entity name='ZeroKid' meshFile='TestBlock'/></node>"
             "  <entity name='Zero_col' meshFile='TestBlock'/></node>"),
       2, 1);
  ASSERT_EQ(level.bodies.size(), 1u);
  // With no turn from the parent the places simply add up: 1 + 3 + 200 = 204, and z stays 4.
  EXPECT_EQ(test::entityPlace("ZeroKid"), Ogre::Vector3(204, 0, 4));
  EXPECT_TRUE(level.bodies[0]->position().positionEquals(Ogre::Vector3(203, 0, 0), 1e-4f));
  EXPECT_NEAR(engine().groundBelow(203, 0, 10), 9.0f, 1e-3);
  // Moving the loaded sector takes its bodies along: 203 - 200 = 3, where the next ray must find
  // the block's top again.
  level.shift(Ogre::Vector3(-200, 0, 0));
  EXPECT_NEAR(engine().groundBelow(3, 0, 10), 9.0f, 1e-3);
}

TEST_F(SceneLoader, AMissingMeshIsLoggedAndTheRestLoads) {
  load(scene("<node name='Gone'><entity name='Gone_col' meshFile='NoSuchMesh.mesh'/></node>"
             "<node name='Here'><position x='3' y='0' z='0'/><entity name='Here_col' meshFile='TestBlock'/></node>"
             "<node name='Plain'><position x='-3' y='0' z='0'/>"
             "<entity name='Plain_col' meshFile='TestBlock' materialFile='NoSuchMaterial'/></node>"));
  EXPECT_EQ(engine().logLines.count(scene::ErrorLoadingEntity), 1u);
  std::vector<std::string> names;
  for (const auto& e : level.entities) names.push_back(e->getName());
  // A missing material is no failed entity: it is drawn with the engine's default.
  EXPECT_EQ(names, std::vector<std::string>({"Here_col", "Plain_col"}));
  // The failed "_col" entity got no body (its node carries no triangles).
  ASSERT_EQ(level.bodies.size(), 2u);
  EXPECT_EQ(level.bodies[0]->node()->getName(), "Here");
  EXPECT_NEAR(engine().groundBelow(-3, 0, 10), 9.0f, 1e-3);
  EXPECT_FALSE(engine().scene->hasEntity("Gone_col"));
}

TEST_F(SceneLoader, ATakenNameLeavesOnlyThatNodeOut) {
  load(scene("<node name='Twice'><entity name='First' meshFile='TestBlock'/></node>"
             "<node name='Twice'><entity name='Second' meshFile='TestBlock'/></node>"
             "<node name='After'><entity name='First'/><entity name='Third' meshFile='TestBlock'/>"
             "<light name='L1'/><light name='L1'/></node>"));
  std::vector<std::string> names;
  for (const auto& e : level.entities) names.push_back(e->getName());
  EXPECT_EQ(names, std::vector<std::string>({"First", "Third"}));
  EXPECT_EQ(level.lights.size(), 1u);
}

TEST_F(SceneLoader, ATransformOfNodesTurnsOnlyThisScene) {
  // Position and rotation stand beside the node, directly under nodes, and so apply to all the
  // nodes of this scene.
  load(scene("<position x='0' y='10' z='0'/><rotation axisX='0' axisY='1' axisZ='0' angle='180'/>"
             "<node name='Moved'><position x='4' y='0' z='0'/><entity name='MovedBlock' meshFile='TestBlock'/></node>"));
  // Half a turn about y takes x = 4 to -4, and the position then lifts it to y = 10.
  EXPECT_TRUE(test::entityPlace("MovedBlock").positionEquals(Ogre::Vector3(-4, 10, 0), 1e-4f));
  Ogre::SceneNode* root = engine().scene->getRootSceneNode();
  // The engine's root node carries other sectors as well, so the scene's transform must sit on a
  // node below it.
  EXPECT_EQ(root->getPosition(), Ogre::Vector3::ZERO);
  EXPECT_EQ(root->getOrientation(), Ogre::Quaternion::IDENTITY);
}

TEST_F(SceneLoader, ASceneLightWithoutNodeGoesWithTheScene) {
  // Written out without the scene helper, because the light has to stand outside the nodes
  // element.
  load("<scene><light name='Sun' type='directional'><position x='1' y='2' z='3'/></light></scene>", 1, 2);
  ASSERT_EQ(level.lights.size(), 1u);
  EXPECT_EQ(level.lights[0]->getType(), Ogre::Light::LT_DIRECTIONAL);
  // The light still follows its sector: cell (1, 2) has its origin at z = 200, and 3 + 200 = 203.
  EXPECT_EQ(level.lights[0]->getDerivedPosition(), Ogre::Vector3(1, 2, 203));
}

// A light's own place and direction count within its node's place and turn.
TEST_F(SceneLoader, ALightsPlaceAndDirectionAreTakenWithinItsNode) {
  load(scene("<node name='Post'><position x='0' y='3' z='7'/><rotation axisX='0' axisY='1' axisZ='0' angle='90'/>"
             "<light name='PostLight' type='spot'><position x='1' y='0' z='0'/>"
             "<normal x='0' y='-1' z='1'/></light></node>"));
  ASSERT_EQ(level.lights.size(), 1u);
  Ogre::Light* light = level.lights[0].get();
  Ogre::SceneNode* post = engine().scene->getSceneNode("Post");
  const Ogre::Quaternion turn = post->_getDerivedOrientation();
  EXPECT_TRUE((light->getDerivedPosition() - post->_getDerivedPosition()).positionEquals(turn * Ogre::Vector3(1, 0, 0), 1e-4f))
      << light->getDerivedPosition();
  EXPECT_TRUE(light->getDerivedDirection().positionEquals(turn * Ogre::Vector3(0, -1, 1).normalisedCopy(), 1e-4f))
      << light->getDerivedDirection();
}

TEST_F(SceneLoader, UnloadGivesBackGroupNodesAndTheSameSceneLoadsAgain) {
  const std::string text =
      scene("<node name='Group'><node name='Inner'><node name='Leaf'>"
            "<entity name='Leaf_col' meshFile='TestBlock'/><entity name='Leaf2' meshFile='TestBlock'/>"
            "<light name='LeafLight'/></node></node></node><node/>");
  // Group and Inner carry no entity or light themselves, and the last node has not even a name;
  // unload has to give these back as well, or the counts differ.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    load(text);
    EXPECT_EQ(level.entities.size(), 2u);
    EXPECT_EQ(level.lights.size(), 1u);
    EXPECT_EQ(level.bodies.size(), 1u);
    // A name left over from the first round would make the second fail here.
    EXPECT_EQ(engine().logLines.count(scene::ErrorLoadingEntity), 0u);
    level.unload();
    EXPECT_EQ(engine().counts(), baseline);
    EXPECT_EQ(engine().world->bodyCount(), 0u);
  }
}

}  // namespace
