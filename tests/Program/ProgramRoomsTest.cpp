// The rooms as the program puts them together: each window key, Return and the player's death
// reach the window of the room that owns it, and the status bar opens and closes through them.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Base/EventManager.h"
#include "OgreFramework/WindowManager.h"
#include "Player/Player.h"
#include "Program/ProgramRooms.h"
#include "Shell/Game.h"
#include "support/QuietWindow.h"

namespace kelvanor::test {
namespace {

WindowManager& windows() { return WindowManager::getInstance(); }

void press(OIS::KeyCode key) { events::eventManager->onKeyPressed.fire(key, {}, {}); }

class ProgramRoomsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    game.rooms = &rooms;
    Player_Init start;  // no file, no engine: a player with no model
    start.Groesse = 0.5f;
    game.player = std::make_unique<Player>(start);
    player = game.player.get();
    player->registerInput();
    // As the game does once the player exists.
    player->windows = &rooms.playerWindows();
  }
  void TearDown() override {
    while (!windows().windows.empty()) windows().closeWindow(windows().windows.begin()->first);
  }

  Game game;
  ProgramRooms rooms{game};
  Player* player = nullptr;  // the game's
};

TEST_F(ProgramRoomsTest, EachWindowKeyOpensAndClosesItsOwnWindow) {
  const std::pair<OIS::KeyCode, const char*> keys[] = {
      {OIS::KC_I, "INVENTAR"},  {OIS::KC_C, "ATTRIBUTELEISTE"}, {OIS::KC_F1, "HELPSCREEN"},
      {OIS::KC_F12, "CREDITS"}, {OIS::KC_M, "WORLDMAP"},        {OIS::KC_Q, "QUESTLOG"}};
  testing::internal::CaptureStdout();  // the screens say whether they were open
  for (const auto& [key, name] : keys) {
    press(key);
    EXPECT_NE(windows().findWindow(name), nullptr) << name;
    EXPECT_EQ(windows().windows.size(), 1u) << name << ": that window alone";
    press(key);
    EXPECT_TRUE(windows().windows.empty()) << name << ": closed by its key";
  }
  testing::internal::GetCapturedStdout();
}

TEST_F(ProgramRoomsTest, ReturnWithoutAWorldOpensNothingAndTheDeathShowsTheGraveStone) {
  press(OIS::KC_RETURN);
  EXPECT_TRUE(windows().windows.empty());
  player->die();
  EXPECT_NE(windows().findWindow("PICTURE"), nullptr);
}

TEST_F(ProgramRoomsTest, TheStatusBarOpensAndClosesThroughTheRooms) {
  rooms.openStatusBar(game);
  EXPECT_NE(windows().findWindow("STATUSLEISTE"), nullptr);
  rooms.closeStatusBar();
  EXPECT_EQ(windows().findWindow("STATUSLEISTE"), nullptr);
}

TEST_F(ProgramRoomsTest, TheWorldsClosingTakesTheItemWindows) {
  for (const char* name : {"KISTE", "ITEMINFORMATION", "HELPSCREEN"})
    windows().addWindow(name, new QuietWindow(), std::string(name) == "KISTE");
  CreatureServices services = game.creatureServices();
  ASSERT_NE(services.itemWindows, nullptr);
  services.itemWindows->closeItemWindows();
  EXPECT_EQ(windows().findWindow("KISTE"), nullptr);
  EXPECT_EQ(windows().findWindow("ITEMINFORMATION"), nullptr);
  EXPECT_NE(windows().findWindow("HELPSCREEN"), nullptr);
}

}  // namespace
}  // namespace kelvanor::test
