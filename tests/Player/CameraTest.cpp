/*
 * Drives the camera through the global event channels against a FakeWorld and checks where it
 * stands, how far it is from its focus and what it reports. Each test gets a new scene, player
 * node and camera from the fixture; small helpers fire player, mouse and key events, and two
 * recording handlers fill the distance and rotation lists. The expected distances follow from a
 * ray cast backwards from the focus, so a test places its walls before it fires the movement that
 * should notice them.
 */
#include <gtest/gtest.h>

#include <Ogre.h>

#include <memory>
#include <string>
#include <vector>

#include "Player/Camera.h"
#include "Base/EventManager.h"
#include "FakeWorld.h"
#include "HeadlessOgre.h"

using kelvanor::test::FakeWorld;
using kelvanor::test::Surface;

namespace {

const Ogre::Vector3 kPlayer(10, 2, -4);
// The focus is (10, 2.7, −4). The same 0.7 goes to the camera's constructor in SetUp, so the two
// must change together.
const Ogre::Vector3 kFocus = kPlayer + Ogre::Vector3(0, 0.7f, 0);

// A wall `behind` units behind the focus point (the camera starts towards −Z), facing it.
Surface wallBehind(float behind) { return {2, kFocus.z - behind, +1}; }

class CameraTest : public ::testing::Test {
 protected:
  void SetUp() override {
    scene = kelvanor::test::createScene();
    engineCamera = scene->createCamera("Camera");
    playerNode = scene->getRootSceneNode()->createChildSceneNode("Player", kPlayer);
    // The camera sees the fixture's own world through a callback, and the capture flag is read at
    // each call, so a test can change walls or flag after the camera has been built.
    camera = std::make_unique<kelvanor::Camera>(engineCamera, playerNode, 0.7f, world.function(),
                                                [this] { return captured; });
    auto& manager = *events::eventManager;
    manager.onCameraDistance.addHandler(
        "TestDistance", [this](const float& d, const events::encapsulation::Vector3& p) {
          distances.push_back(d);
          distancePositions.push_back(Ogre::Vector3(p.x, p.y, p.z));
        });
    manager.onCameraRotated.addHandler(
        "TestRotated", [this](const events::encapsulation::Vector3& p,
                              const events::encapsulation::Quaternion& q) {
          rotations.push_back({Ogre::Vector3(p.x, p.y, p.z), Ogre::Quaternion(q.w, q.x, q.y, q.z)});
        });
  }
  // Both handlers capture this and sit in a global event manager, so they must be gone before the
  // fixture is. The names have to match those used in SetUp.
  void TearDown() override {
    events::eventManager->onCameraDistance.removeHandler("TestDistance");
    events::eventManager->onCameraRotated.removeHandler("TestRotated");
    // The camera was built on objects of the scene, so it goes first, while they still exist.
    camera.reset();
    kelvanor::test::destroyScene(scene);
  }

  // Only the event is fired; playerNode stays at kPlayer, so the camera has to take the new place
  // from the event.
  void playerMoved(const Ogre::Vector3& p) {
    events::eventManager->onPlayerMoved.fire({p.x, p.y, p.z});
  }
  // Takes relative movements. The angles expected below come to 0.3 degrees per unit: 100 is 30
  // degrees and 300 is 90.
  void mouse(int dx, int dy, int wheel) {
    OIS::MouseState state;
    state.X.rel = dx;
    state.Y.rel = dy;
    state.Z.rel = wheel;
    const OIS::MouseEvent event(nullptr, state);
    events::eventManager->onMouseMoved.fire(kelvanor::MouseEventCap(event), {}, {});
  }
  void key(bool pressed, OIS::KeyCode code) {
    auto& channel = pressed ? events::eventManager->onKeyPressed : events::eventManager->onKeyReleased;
    channel.fire(code, {}, {});
  }
  Ogre::Vector3 position() const { return camera->getCameraPosition(); }
  float pitchFrom(const Ogre::Vector3& pole) const {
    return camera->direction.angleBetween(pole).valueDegrees();
  }

  struct Rotation {
    Ogre::Vector3 position;
    Ogre::Quaternion orientation;
  };

  FakeWorld world;
  bool captured = false;
  Ogre::SceneManager* scene = nullptr;
  Ogre::Camera* engineCamera = nullptr;
  Ogre::SceneNode* playerNode = nullptr;
  std::unique_ptr<kelvanor::Camera> camera;
  std::vector<float> distances;
  // Grows together with distances, so equal indexes belong to the same report until a test clears
  // one of the lists alone.
  std::vector<Ogre::Vector3> distancePositions;
  std::vector<Rotation> rotations;
};

TEST_F(CameraTest, StartsFifteenBehindAndFollowsThePlayer) {
  EXPECT_TRUE(position().positionEquals(kFocus + Ogre::Vector3(0, 0, -15), 1e-4f));
  EXPECT_EQ(engineCamera->getParentSceneNode(), camera->getCameraNode());
  // Before any mouse turn the view goes to the player's own position, not to the focus 0.7 above
  // it. From 15 units away the two differ by about 2.7 degrees, far more than the tolerance.
  const Ogre::Vector3 view = camera->getCameraOrientation() * Ogre::Vector3::NEGATIVE_UNIT_Z;
  EXPECT_TRUE(view.directionEquals((kPlayer - position()).normalisedCopy(), Ogre::Degree(0.01f)));

  playerMoved(kPlayer + Ogre::Vector3(3, 1, 2));
  EXPECT_TRUE(camera->getFocus().positionEquals(kFocus + Ogre::Vector3(3, 1, 2), 1e-4f));
  EXPECT_FLOAT_EQ(camera->distance, 15);
  EXPECT_TRUE(distances.empty()) << "an open view reports nothing";
}

struct ZoomCase {
  const char* name;
  float wanted;
  int wheel;
  float expected;
  bool fires;
};

class CameraZoom : public CameraTest, public ::testing::WithParamInterface<ZoomCase> {};

TEST_P(CameraZoom, StepsWithinTheLimits) {
  const ZoomCase& c = GetParam();
  // Setting both values alike gives a camera already settled at the case's distance, so the follow
  // step on the next line has nothing to report and the list holds at most the zoom's own entry.
  camera->wantedDistance = camera->distance = c.wanted;
  playerMoved(kPlayer);
  mouse(0, 0, c.wheel);
  // Compared exactly, because at the limits the value must be the limit itself and not merely
  // close to it.
  EXPECT_EQ(camera->wantedDistance, c.expected);
  EXPECT_NEAR(camera->distance, c.expected, 1e-5f);
  if (c.fires) {
    EXPECT_EQ(distances, std::vector<float>{c.expected});
  } else {
    EXPECT_TRUE(distances.empty());
  }
}

// The cases fit a step of a fifth of the current distance, with only the wheel's sign counting: 15
// becomes 12 or 18. From 26 the step would give 31.2 and is cut to 30; from 0.11 it would give
// 0.088 and is raised to 0.1.
INSTANTIATE_TEST_SUITE_P(
    Camera, CameraZoom,
    ::testing::Values(ZoomCase{"InOneStepWhateverTheWheel", 15, 360, 12, true},
                      ZoomCase{"OutOneStep", 15, -1, 18, true},
                      ZoomCase{"InStopsExactlyAtTheNearLimit", 0.11f, 120, 0.1f, true},
                      ZoomCase{"InAtTheNearLimitDoesNothing", 0.1f, 120, 0.1f, false},
                      ZoomCase{"OutStopsExactlyAtTheFarLimit", 26, -120, 30, true},
                      ZoomCase{"OutAtTheFarLimitDoesNothing", 30, -120, 30, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CameraTest, ZoomMovesTheCameraAtOnceAroundTheSameFocus) {
  mouse(0, 0, 120);
  EXPECT_TRUE(camera->getFocus().positionEquals(kFocus, 1e-4f));
  EXPECT_TRUE(position().positionEquals(kFocus + Ogre::Vector3(0, 0, -12), 1e-4f));
  // The report has to carry the position after the zoom, 12 behind the focus, not the one it
  // started from.
  ASSERT_EQ(distancePositions.size(), 1u);
  EXPECT_TRUE(distancePositions[0].positionEquals(position(), 1e-4f));
}

TEST_F(CameraTest, ZoomBeforeAWallKeepsTheFocusAndTheWallDistance) {
  world.surfaces.push_back(wallBehind(4));
  playerMoved(kPlayer);
  // Following the player has already reported 3.5; clearing it leaves only what the zoom adds.
  distances.clear();
  // The wanted distance drops from 15 to 12, yet the wall at 4 still holds the camera at 3.5. The
  // zoom reports all the same, even though the actual distance has not changed.
  mouse(0, 0, 120);
  EXPECT_FLOAT_EQ(camera->wantedDistance, 12);
  EXPECT_NEAR(camera->distance, 3.5f, 1e-4f);
  EXPECT_TRUE(camera->getFocus().positionEquals(kFocus, 1e-4f));
  ASSERT_EQ(distances.size(), 1u);
  EXPECT_NEAR(distances[0], 3.5f, 1e-4f);
  EXPECT_NEAR(world.rays.back().origin.z, kFocus.z, 1e-4f) << "the ray starts at the focus";
}

TEST_F(CameraTest, ZoomNearTheLimitNeverPassesIt) {
  // Forty steps are more than enough each way: at a fifth per step, 15 reaches 0.1 after 23 steps
  // and 0.1 reaches 30 after 32. The rest press against the limit.
  for (int i = 0; i < 40; ++i) mouse(0, 0, 1);
  EXPECT_EQ(camera->wantedDistance, 0.1f);
  for (int i = 0; i < 40; ++i) mouse(0, 0, -1);
  EXPECT_EQ(camera->wantedDistance, 30.0f);
  EXPECT_TRUE(camera->getFocus().positionEquals(kFocus, 1e-3f));
}

struct WallCase {
  const char* name;
  float behind;  // < 0: no wall
  float expected;
  bool fires;
};

class CameraWall : public CameraTest, public ::testing::WithParamInterface<WallCase> {};

// The camera keeps half a unit in front of the wall: 4 gives 3.5 and 15.4 gives 14.9. At 0.3 the
// result would be negative, so the minimum of 0.1 applies. The wanted distance stays 15
// throughout, which lets the camera go back once the wall is gone.
TEST_P(CameraWall, KeepsTheCameraInFront) {
  const WallCase& c = GetParam();
  if (c.behind >= 0) world.surfaces.push_back(wallBehind(c.behind));
  playerMoved(kPlayer);
  EXPECT_NEAR(camera->distance, c.expected, 1e-4f);
  EXPECT_FLOAT_EQ(camera->wantedDistance, 15);
  EXPECT_TRUE(position().positionEquals(kFocus + Ogre::Vector3(0, 0, -c.expected), 1e-4f));
  if (c.fires) {
    ASSERT_EQ(distances.size(), 1u);
    EXPECT_NEAR(distances[0], c.expected, 1e-4f);
    EXPECT_TRUE(distancePositions[0].positionEquals(position(), 1e-4f));
  } else {
    EXPECT_TRUE(distances.empty());
  }
  ASSERT_FALSE(world.rays.empty());
  // The ray reaches half a unit past the wanted 15, so a wall at 15.4 is still found and one at
  // 15.6 is not.
  EXPECT_FLOAT_EQ(world.rays.back().length, 15.5f);
}

INSTANTIATE_TEST_SUITE_P(
    Camera, CameraWall,
    ::testing::Values(WallCase{"FourBehind", 4, 3.5f, true},
                      WallCase{"JustBehindTheFocusNeverCloserThanATenth", 0.3f, 0.1f, true},
                      WallCase{"AtTheWantedDistance", 15.4f, 14.9f, true},
                      WallCase{"BeyondTheRay", 15.6f, 15, false},
                      WallCase{"NoWall", -1, 15, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CameraTest, TellsThePlayerWhenItIsOutInTheOpenAgain) {
  // Pulled in to 0.1 the player's model hides; once the wall is gone it must show again.
  world.surfaces.push_back(wallBehind(0.3f));
  playerMoved(kPlayer);
  ASSERT_EQ(distances, std::vector<float>{0.1f});
  world.surfaces.clear();
  // The wall spans the whole x range, so it is the cleared list that opens the view, not the
  // sideways step. The second move must add no further report, as the distance is already back at
  // 15.
  playerMoved(kPlayer + Ogre::Vector3(1, 0, 0));
  playerMoved(kPlayer + Ogre::Vector3(2, 0, 0));
  EXPECT_EQ(distances, (std::vector<float>{0.1f, 15.0f}));
  EXPECT_FLOAT_EQ(camera->distance, 15);
}

TEST_F(CameraTest, PitchStopsFiveDegreesFromThePoles) {
  mouse(0, 1000, 0);  // 300 degrees asked for, towards straight up
  EXPECT_NEAR(pitchFrom(Ogre::Vector3::UNIT_Y), 5.0f, 0.01f);
  const Ogre::Vector3 atTop = camera->direction;
  mouse(0, 50, 0);
  EXPECT_TRUE(camera->direction.positionEquals(atTop, 1e-4f)) << "no further that way";

  // Only the horizontal parts are compared, because so near the pole a turn of 30 degrees about
  // the vertical changes the full direction by very little.
  const Ogre::Vector3 flatBefore(atTop.x, 0, atTop.z);
  mouse(100, 50, 0);  // only the horizontal part turns it: 30 degrees about the vertical
  EXPECT_NEAR(pitchFrom(Ogre::Vector3::UNIT_Y), 5.0f, 0.01f);
  const Ogre::Vector3 flatAfter(camera->direction.x, 0, camera->direction.z);
  EXPECT_NEAR(flatBefore.angleBetween(flatAfter).valueDegrees(), 30.0f, 0.05f);

  // Asks for 600 degrees downwards; the stop has to hold for more than a full turn, without coming
  // round to the other side.
  mouse(0, -2000, 0);
  EXPECT_NEAR(pitchFrom(Ogre::Vector3::NEGATIVE_UNIT_Y), 5.0f, 0.01f);
  mouse(0, -50, 0);
  EXPECT_NEAR(pitchFrom(Ogre::Vector3::NEGATIVE_UNIT_Y), 5.0f, 0.01f);

  // It still looks at the focus point, and with the yaw axis fixed it never rolls.
  EXPECT_TRUE(camera->getFocus().positionEquals(kFocus, 1e-3f));
  const Ogre::Quaternion q = camera->getCameraOrientation();
  EXPECT_TRUE((q * Ogre::Vector3::NEGATIVE_UNIT_Z).directionEquals(-camera->direction, Ogre::Degree(0.05f)));
  // A level right-hand axis means no roll.
  EXPECT_NEAR((q * Ogre::Vector3::UNIT_X).y, 0.0f, 1e-4f);
}

TEST_F(CameraTest, TurningReportsWhereItLooks) {
  // A positive x movement takes the direction from −Z to +X, and the position follows it around
  // the focus at the same distance of 15.
  mouse(300, 0, 0);  // 90 degrees: the camera swings round to the player's side
  EXPECT_TRUE(camera->direction.directionEquals(Ogre::Vector3::UNIT_X, Ogre::Degree(0.01f)))
      << camera->direction;
  EXPECT_TRUE(position().positionEquals(kFocus + Ogre::Vector3(15, 0, 0), 1e-3f));
  ASSERT_EQ(rotations.size(), 1u);
  EXPECT_TRUE(rotations[0].position.positionEquals(position(), 1e-4f));
  EXPECT_TRUE(rotations[0].orientation.equals(camera->getCameraOrientation(), Ogre::Degree(0.01f)));
}

TEST_F(CameraTest, FreeModeTurnsThePlayerOnlyOnRelease) {
  key(true, OIS::KC_LCONTROL);
  // While free mode is on, the camera may turn but must send no rotation; the single report comes
  // with the release and carries the final position and orientation.
  mouse(120, 30, 0);
  mouse(-40, 0, 0);
  EXPECT_TRUE(camera->freeMode);
  EXPECT_TRUE(rotations.empty());
  key(false, OIS::KC_RCONTROL);
  EXPECT_TRUE(camera->freeMode) << "only the left Ctrl key";
  key(false, OIS::KC_LCONTROL);
  EXPECT_FALSE(camera->freeMode);
  ASSERT_EQ(rotations.size(), 1u);
  EXPECT_TRUE(rotations[0].position.positionEquals(position(), 1e-4f));
  EXPECT_TRUE(rotations[0].orientation.equals(camera->getCameraOrientation(), Ogre::Degree(0.01f)));
}

TEST_F(CameraTest, ACapturedMouseNeitherTurnsNorZooms) {
  captured = true;
  const Ogre::Vector3 before = position();
  // Turn, pitch and zoom come in one event, then a zoom the other way, so none of them may slip
  // past the capture check.
  mouse(100, 40, 120);
  mouse(0, 0, -120);
  EXPECT_EQ(camera->direction, Ogre::Vector3(0, 0, -1));
  EXPECT_FLOAT_EQ(camera->wantedDistance, 15);
  EXPECT_EQ(position(), before);
  EXPECT_TRUE(rotations.empty());
  EXPECT_TRUE(distances.empty());
}

TEST_F(CameraTest, LeavesTheChannelsWhenDestroyed) {
  // Resetting here makes the reset in TearDown a harmless repeat on an empty pointer. The engine
  // camera belongs to the scene and can still be asked for its parent node.
  camera.reset();
  EXPECT_FALSE(events::eventManager->onPlayerMoved.hasHandler("CameraFollowing"));
  EXPECT_FALSE(events::eventManager->onMouseMoved.hasHandler("CameraRotation"));
  EXPECT_FALSE(events::eventManager->onKeyPressed.hasHandler("FreeCameraMode"));
  EXPECT_FALSE(events::eventManager->onKeyReleased.hasHandler("FreeCameraMode"));
  EXPECT_EQ(engineCamera->getParentSceneNode(), nullptr);
  // Fires the channels once more: a handler left behind would now run on a destroyed camera.
  playerMoved(kPlayer);
  mouse(10, 10, 1);
}

}  // namespace
