// The player's bindings, driven through the event channels as the input layer fires them, with
// the player's own clock.
#include <gtest/gtest.h>

#include <Ogre.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "Creatures/Combat.h"
#include "Creatures/Figur.h"
#include "Player/Camera.h"
#include "OgreFramework/WindowManager.h"
#include "support/PlayerWindowsFake.h"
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

// Each window key and Return act once per press: at the press, however many frames the key is
// then held, and also for a press that is let go before the next frame.
TEST_F(PlayerControls, WindowKeysAndReturnActOncePerPress) {
  std::map<std::string, int> calls;
  auto count = [&calls](const char* what) { return [&calls, what](kelvanor::Player&) { ++calls[what]; }; };
  kelvanor::test::PlayerWindowsFake windows;
  player->windows = &windows;
  kelvanor::test::PlayerWindowsFake::Actions& t = windows.on;
  t.toggleInventar = count("I");
  t.toggleAttributeLeiste = count("C");
  t.toggleHelpScreen = count("F1");
  t.toggleCredits = count("F12");
  t.toggleWorldMap = count("M");
  t.toggleQuestLog = count("Q");
  t.openDialog = count("Return");
  const std::pair<OIS::KeyCode, const char*> keys[] = {
      {OIS::KC_I, "I"},   {OIS::KC_C, "C"}, {OIS::KC_F1, "F1"},        {OIS::KC_F12, "F12"},
      {OIS::KC_M, "M"},   {OIS::KC_Q, "Q"}, {OIS::KC_RETURN, "Return"}};
  for (const auto& [key, what] : keys) {
    for (int heldFrames : {0, 1, 60}) {
      calls.clear();
      press(key);
      for (int frame = 0; frame < heldFrames; ++frame) hold(key);
      release(key);
      EXPECT_EQ(calls, (std::map<std::string, int>{{what, 1}})) << what << " held " << heldFrames << " frames";
    }
    calls.clear();
    hold(key);  // a key down since before the game: no press of its own
    release(key);
    EXPECT_TRUE(calls.empty()) << what;
  }
}

// How far apart two headings are, in degrees (0 and 360 are one).
float apart(float a, float b) {
  const float d = std::fmod(std::abs(a - b), 360.0f);
  return std::min(d, 360 - d);
}

constexpr float Degree = 0.0174533f;

// The heading of the way W walks the player.
float walkingHeading(kelvanor::Player& player) {
  player.directionBits = 1;
  Ogre::Vector3 walk;
  EXPECT_TRUE(player.getMoveDirection(walk));
  player.directionBits = 0;
  walk = -walk;  // the main loop pushes against it
  return std::atan2(walk.x, -walk.z) / Degree;
}

// The camera at every heading and every pitch it allows turns the player to face where it looks:
// the heading is that way, W walks that way, and a creature coming at the player from there
// passes the combat's facing test, one walking away does not. At each pitch the mouse turns the
// camera once round in steps of a degree; each orientation is also given to the player with
// the other sign, which is the same turn.
TEST_F(PlayerControls, TheHeadingIsTheWayThePlayerFacesAtEveryYawAndPitch) {
  constexpr float FacingWidth = 0.7853985f;
  constexpr float CountsPerDegree = 1 / 0.3f;
  kelvanor::CreatureServices creatures;
  creatures.player = player.get();
  kelvanor::Camera& camera = *player->camera;
  for (float pitch : {-85.0f, -60.0f, -30.0f, -5.0f, 0.0f, 5.0f, 30.0f, 60.0f, 85.0f}) {
    // Looking towards heading 180 at that pitch; the camera stands the other way from its focus.
    camera.direction = Ogre::Vector3(0, -std::sin(pitch * Degree), -std::cos(pitch * Degree));
    camera.rotate(0, 0);
    for (int step = 0; step <= 360; ++step) {
      if (step > 0) camera.rotate(CountsPerDegree, 0);
      const Ogre::Vector3 look = -camera.direction;
      const float h = std::atan2(look.x, -look.z) / Degree;
      for (float sign : {1.0f, -1.0f}) {
        if (sign < 0) cameraTurned(-camera.getCameraOrientation());
        const std::string at = "heading " + std::to_string(h) + " pitch " + std::to_string(pitch) +
                               (sign < 0 ? " (negated)" : "");
        EXPECT_LE(apart(player->Kurs, h), 0.5f) << at << ": Kurs " << player->Kurs;
        EXPECT_GE(player->Kurs, 0.0f) << at;
        EXPECT_LT(player->Kurs, 360.0f) << at;
        const float walked = walkingHeading(*player);
        EXPECT_LE(apart(walked, h), 0.5f) << at << ": W walks to " << walked;

        const Ogre::Vector3 me = player->getPosition();
        const Ogre::Vector3 ahead(std::sin(walked * Degree), 0, -std::cos(walked * Degree));
        for (bool comes : {true, false}) {
          kelvanor::Figur creature;
          creature.services = &creatures;
          creature.position = me + ahead * 3;
          const Ogre::Vector3 goal = comes ? me : me + ahead * 6;
          creature.setMoveTarget(goal.x, goal.z);
          creature.move();
          EXPECT_EQ(kelvanor::isInFacingCone(player->heading() * Degree, creature.heading * Degree, FacingWidth),
                    comes)
              << at << (comes ? ": a creature coming at the player" : ": a creature walking away")
              << ", its heading " << creature.heading;
        }
      }
    }
  }
}

// Turned away with the mouse and back: the way the player faces at the start, and the heading
// says so (it read 0 here, half a turn off).
TEST_F(PlayerControls, TurnedAwayAndBackTheHeadingIsTheStartOne) {
  // The status bar cuts it to whole degrees: a model turned by 180 reads 180, not 179.99998.
  EXPECT_EQ(static_cast<int>(player->Kurs), 180) << player->Kurs;
  for (int dx : {300, -300}) player->camera->rotate(static_cast<float>(dx), 0);
  EXPECT_LE(apart(player->Kurs, 180), 0.01f) << player->Kurs;
  EXPECT_LE(apart(walkingHeading(*player), 180), 0.01f);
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
