#pragma once
// The player as the game builds it, without a window: a framework over a headless scene with
// the camera "Camera", a physics world with flat ground at y = 0, and a model "Spieler.mesh"
// made in memory with the animations the player plays. The player is built from the game's own
// player file (the tests run in the game directory, where the item files are too).
#include <gtest/gtest.h>

#include <OgreMesh.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "Base/EventManager.h"
#include "Shell/Game.h"
#include "OgreFramework/OgreFramework.h"
#include "Player/Player.h"
#include "support/GameDirectory.h"
#include "support/TestSupport.h"

namespace kelvanor::physics {
class Body;
}

namespace kelvanor::test {

// The player's model: idle 2 s, walk 1 s, fight 0.5 s, and hit, die, run.
Ogre::MeshPtr playerMesh();

class PlayerWorld : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The player as Game::init builds it: this game, size 0.5, a backpack of 8 × 8.
  std::unique_ptr<Player> makePlayer();
  Player_Init start;

  // Keys, buttons and the mouse as the input layer fires them.
  void press(OIS::KeyCode key);
  void release(OIS::KeyCode key);
  void hold(OIS::KeyCode key);
  void click();
  void frames(int n);  // onFrame n times: the animations advance by the frame time

  // Made in the test's own folder, before the tests move into the game directory.
  const std::filesystem::path scratch = scratchFolder("player");
  InGameDirectory inGame;
  Game game;
  OgreFramework* framework = nullptr;
  Ogre::SceneManager* scene = nullptr;
  physics::Body* ground = nullptr;
  std::unique_ptr<Player> player;
  uint32_t now = 0;  // the player's clock
};

}  // namespace kelvanor::test
