// The player's bindings, driven through the event channels as the input layer fires them, with
// the player's own clock and pauses.
#include <gtest/gtest.h>

#include <Ogre.h>

#include <string>
#include <vector>

#include "Player/Camera.h"
#include "OgreFramework/WindowManager.h"
#include "support/QuietWindow.h"
#include "PlayerWorld.h"

using kelvanor::AnimationName;
using kelvanor::test::PlayerWorld;
using Names = std::vector<AnimationName>;

namespace {

class PlayerControls : public PlayerWorld {
 protected:
  void SetUp() override {
    PlayerWorld::SetUp();
    player = makePlayer();
    auto& m = *events::eventManager;
    m.onPlayerStartWalking.addHandler("TestStart", [this] { ++starts; });
    m.onPlayerStopWalking.addHandler("TestStop", [this] { ++stops; });
    m.onPlayerAttack.addHandler("TestAttack", [this] { ++swings; });
  }
  void TearDown() override {
    auto& m = *events::eventManager;
    m.onPlayerStartWalking.removeHandler("TestStart");
    m.onPlayerStopWalking.removeHandler("TestStop");
    m.onPlayerAttack.removeHandler("TestAttack");
    PlayerWorld::TearDown();
  }
  const Names& playing() const { return player->animation->getPlaying(); }
  void cameraTurned(const Ogre::Quaternion& q) {
    events::eventManager->onCameraRotated.fire({0, 0, 0}, {q.w, q.x, q.y, q.z});
  }

  int starts = 0, stops = 0, swings = 0;
};

TEST_F(PlayerControls, WalkingStartsWithTheFirstKeyAndStopsWithTheLast) {
  press(OIS::KC_W);
  press(OIS::KC_A);
  EXPECT_EQ(player->directionBits, 1 | 8);
  EXPECT_EQ(starts, 1);
  release(OIS::KC_W);
  EXPECT_EQ(stops, 0);
  EXPECT_EQ(player->directionBits, 8);
  release(OIS::KC_A);
  EXPECT_EQ(stops, 1);
  EXPECT_EQ(player->directionBits, 0);

  // Each key its bit: D right, S back.
  press(OIS::KC_D);
  press(OIS::KC_S);
  EXPECT_EQ(player->directionBits, 4 | 2);
  EXPECT_EQ(starts, 2);
  release(OIS::KC_D);
  release(OIS::KC_S);

  // A release without its press (a key held since before the start) changes no bit.
  press(OIS::KC_W);
  release(OIS::KC_A);
  EXPECT_EQ(player->directionBits, 1);
}

TEST_F(PlayerControls, ShiftRuns) {
  press(OIS::KC_LSHIFT);
  EXPECT_TRUE(player->running);
  release(OIS::KC_LSHIFT);
  EXPECT_FALSE(player->running);
}

TEST_F(PlayerControls, WalkIdleAndFightAnimationsFollowTheKeys) {
  press(OIS::KC_W);
  EXPECT_EQ(playing(), Names{AnimationName::Walk});
  release(OIS::KC_W);
  EXPECT_EQ(playing(), Names{AnimationName::Idle});

  now = 5000;
  click();
  EXPECT_EQ(playing(), Names{AnimationName::Fight});
  game.frameTime = 0.1f;
  frames(6);  // 0.5 s of fight
  EXPECT_EQ(playing(), Names{AnimationName::Idle}) << "idle again once the swing is over";

  // Walking while swinging keeps the walk; the end of the swing adds idle to it.
  press(OIS::KC_W);
  now = 7000;
  click();
  EXPECT_EQ(playing(), (Names{AnimationName::Walk, AnimationName::Fight}));
  frames(6);
  EXPECT_EQ(playing(), (Names{AnimationName::Walk, AnimationName::Idle}));
}

struct SwingCase {
  const char* name;
  std::vector<uint32_t> clicks;  // times in ms
  int swings;
};

TEST_F(PlayerControls, ASwingAtMostOncePerSecond) {
  const SwingCase cases[] = {
      {"600 ms apart: one", {5000, 5600}, 1},
      {"1100 ms apart: two", {5000, 6100}, 2},
      {"exactly 1000 later is not later", {5000, 6000, 6001}, 2},
      {"the clock must first pass one second", {1000, 1001}, 1},
  };
  for (const SwingCase& c : cases) {
    player->lastAttackTime = 0;
    player->attackFlag = false;
    swings = 0;
    for (uint32_t t : c.clicks) {
      now = t;
      click();
    }
    EXPECT_EQ(swings, c.swings) << c.name;
    EXPECT_TRUE(player->attackFlag) << c.name;
  }
}

struct PauseCase {
  OIS::KeyCode key;
  std::vector<uint32_t> pauses;
};

TEST_F(PlayerControls, HeldWindowKeysAndReturnPauseTheGame) {
  const PauseCase cases[] = {{OIS::KC_I, {100, 200}}, {OIS::KC_C, {200}},  {OIS::KC_F1, {200}},
                             {OIS::KC_F12, {200}},    {OIS::KC_M, {200}},  {OIS::KC_Q, {100}},
                             {OIS::KC_RETURN, {200}}, {OIS::KC_X, {}}};
  for (const PauseCase& c : cases) {
    pauses.clear();
    hold(c.key);
    EXPECT_EQ(pauses, c.pauses) << "key " << c.key;
  }
}

// Camera yaw ψ turns the player to the heading 360 − ψ, whatever the camera's pitch; the model
// then looks where the camera looks.
TEST_F(PlayerControls, TheHeadingFollowsTheCamera) {
  for (float pitch : {0.0f, -25.0f, 30.0f}) {
    for (int yaw = 0; yaw < 360; yaw += 45) {
      const Ogre::Quaternion q =
          Ogre::Quaternion(Ogre::Degree(static_cast<float>(yaw)), Ogre::Vector3::UNIT_Y) *
          Ogre::Quaternion(Ogre::Degree(pitch), Ogre::Vector3::UNIT_X);
      cameraTurned(q);
      const float expected = yaw == 0 ? 360.0f : 360.0f - static_cast<float>(yaw);
      EXPECT_NEAR(player->Kurs, expected, 1e-3f) << "yaw " << yaw << " pitch " << pitch;
      Ogre::Vector3 view = q * Ogre::Vector3::NEGATIVE_UNIT_Z;
      view.y = 0;
      const Ogre::Vector3 front = player->node->getOrientation() * Ogre::Vector3::NEGATIVE_UNIT_Z;
      EXPECT_TRUE(front.positionEquals(view.normalisedCopy(), 1e-5f))
          << "yaw " << yaw << " pitch " << pitch << ": " << front;
      EXPECT_NEAR(front.y, 0, 1e-6f) << "the player never tilts";
    }
  }
}

TEST_F(PlayerControls, TheModelHidesWhenTheCameraComesClose) {
  struct Step {
    float distance;
    bool visible;
  };
  const Step steps[] = {{0.6f, false}, {0.3f, false}, {0.61f, true}, {15, true}};
  for (const Step& s : steps) {
    events::eventManager->onCameraDistance.fire(s.distance, {0, 0, 0});
    EXPECT_EQ(player->modelVisible, s.visible) << s.distance;
    EXPECT_EQ(player->entity->isVisible(), s.visible) << s.distance;
  }
}

TEST_F(PlayerControls, TheCameraTurnsThePlayerThroughTheMouse) {
  OIS::MouseState state;
  state.X.rel = 300;  // 90 degrees to the right
  const OIS::MouseEvent event(nullptr, state);
  // The camera starts behind the player, which looks along +Z: heading 180.
  events::eventManager->onMouseMoved.fire(kelvanor::MouseEventCap(event), {}, {});
  EXPECT_NEAR(player->Kurs, 270, 0.01f);

  // While an item popup holds the mouse, the camera does not move and so neither does the player.
  game.popupOpen = true;
  events::eventManager->onMouseMoved.fire(kelvanor::MouseEventCap(event), {}, {});
  EXPECT_NEAR(player->Kurs, 270, 0.01f);
  game.popupOpen = false;
}

// Built facing +Z, away from the camera behind it: the heading says so before the mouse moves,
// and the first small turn goes on from there.
TEST_F(PlayerControls, TheHeadingAtTheStartIsTheWayThePlayerFaces) {
  EXPECT_NEAR(player->Kurs, 180, 1e-3f);
  EXPECT_NEAR(player->heading(), 180, 1e-3f);
  OIS::MouseState state;
  state.X.rel = 1;
  events::eventManager->onMouseMoved.fire(kelvanor::MouseEventCap(OIS::MouseEvent(nullptr, state)), {}, {});
  EXPECT_NEAR(player->Kurs, 180.3f, 0.01f);
}

TEST_F(PlayerControls, AModalWindowKeepsTheSwordDownAndThePlayerStill) {
  auto& windows = kelvanor::WindowManager::getInstance();
  windows.addWindow("INVENTAR", new kelvanor::test::QuietWindow(), true);
  const float heading = player->Kurs;
  now = 5000;
  click();
  cameraTurned(Ogre::Quaternion(Ogre::Degree(90), Ogre::Vector3::UNIT_Y));
  EXPECT_EQ(swings, 0);
  EXPECT_FALSE(player->attackFlag);
  EXPECT_EQ(player->Kurs, heading);
  windows.closeWindow("INVENTAR");

  click();
  cameraTurned(Ogre::Quaternion(Ogre::Degree(90), Ogre::Vector3::UNIT_Y));
  EXPECT_EQ(swings, 1);
  EXPECT_NEAR(player->Kurs, 270, 1e-3f);
}

}  // namespace
