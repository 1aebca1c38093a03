// The main loop moving the player: the keys through the input layer, the walking push on the
// ground, the input block after a crossing, and the end five seconds after a death.
#include <gtest/gtest.h>

#include <OIS/OISKeyboard.h>

#include <memory>

#include "PlayerWorld.h"
#include "Base/UserInputManager.h"

using kelvanor::Game;
using kelvanor::test::PlayerWorld;

namespace {

class PlayerInTheLoop : public PlayerWorld {
 protected:
  void SetUp() override {
    PlayerWorld::SetUp();
    game.player = makePlayer();
    player = game.player.get();
    game.inputManager = std::make_unique<kelvanor::UserInputManager>();
    hooks.milliseconds = [this] { return clock; };
    hooks.captureInput = [this] { ++captures; };
    // Each frame takes 16 ms, which makes the frame time.
    hooks.updateOgre = [this](double) { clock += 16; };
  }
  void TearDown() override {
    game.player.reset();  // before the engine it stands in
    game.inputManager.reset();
    PlayerWorld::TearDown();
  }

  void key(bool down, OIS::KeyCode code) {
    const OIS::KeyEvent event(nullptr, code, 0);
    if (down)
      game.inputManager->keyPressed(event);
    else
      game.inputManager->keyReleased(event);
  }
  // Runs n frames from where the player stands; the distance it went.
  float walk(int n) {
    const Ogre::Vector3 from = player->getPosition();
    for (int i = 0; i < n; ++i) EXPECT_FALSE(game.frame(state, hooks));
    return from.distance(player->getPosition());
  }

  // The game owns the player; this one, hiding PlayerWorld's (left empty), is the game's.
  kelvanor::Player* player = nullptr;
  Game::FrameHooks hooks;
  Game::LoopState state;
  unsigned long clock = 100;
  int captures = 0;
};

TEST_F(PlayerInTheLoop, WalksWhereItLooksAndRunsFurther) {
  walk(60);  // down onto the ground
  ASSERT_TRUE(player->onGround);
  EXPECT_NEAR(player->getPosition().y, 0.9f, 1e-3f);
  EXPECT_FLOAT_EQ(walk(10), 0) << "it stands still without a key";

  key(true, OIS::KC_W);
  const Ogre::Vector3 before = player->getPosition();
  const float walked = walk(120);
  const Ogre::Vector3 after = player->getPosition();
  // It looks along +Z (the camera behind it) and walks there, on the ground.
  EXPECT_GT(after.z - before.z, 5);
  EXPECT_NEAR(after.x, before.x, 1e-3f);
  EXPECT_NEAR(after.y, 0.9f, 1e-3f);

  key(true, OIS::KC_LSHIFT);
  walk(60);  // up to running speed
  const float ran = walk(120);
  EXPECT_GT(ran, walked * 1.3f) << "walked " << walked << ", ran " << ran;

  key(false, OIS::KC_W);
  key(false, OIS::KC_LSHIFT);
  walk(400);  // friction, then rest
  EXPECT_FLOAT_EQ(walk(10), 0);
}

TEST_F(PlayerInTheLoop, NoInputAndNoStepWhileTheInputIsBlocked) {
  walk(60);
  captures = 0;
  key(true, OIS::KC_W);
  player->inputBlock = 10;
  // The held key would fire every frame; the first ten frames read nothing.
  int held = 0;
  events::eventManager->onKeyHeld.addHandler("TestHeld",
                                             [&](const OIS::KeyCode&, const events::PressedKeys&,
                                                 const events::PressedButtons&) { ++held; });
  const float moved = walk(9);
  EXPECT_FLOAT_EQ(moved, 0);
  walk(1);
  EXPECT_EQ(player->inputBlock, 0);
  EXPECT_EQ(captures, 0);
  EXPECT_EQ(held, 0);
  walk(1);
  EXPECT_EQ(captures, 1);
  EXPECT_EQ(held, 1);
  events::eventManager->onKeyHeld.removeHandler("TestHeld");
}

TEST_F(PlayerInTheLoop, TheLoopEndsFiveSecondsAfterTheDeath) {
  hooks.updateOgre = nullptr;  // the clock is set by hand
  clock = 1000;
  player->state = kelvanor::life::Dead;
  EXPECT_FALSE(game.frame(state, hooks));
  EXPECT_TRUE(state.deathSeen);
  clock = 6000;
  EXPECT_FALSE(game.frame(state, hooks)) << "5000 later is not later";
  clock = 6001;
  EXPECT_TRUE(game.frame(state, hooks));
}

}  // namespace
