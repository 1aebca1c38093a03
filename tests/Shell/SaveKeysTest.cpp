// The key commands F2 and F3 with the save registry, the quest list of the start, and what
// shutdown frees of them.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "Base/EventManager.h"
#include "Shell/Game.h"
#include "OgreFramework/WindowManager.h"
#include "support/QuietWindow.h"
#include "Serializer/Serializer.h"
#include "Base/UserInputManager.h"
#include "support/LogEntries.h"
#include "support/TestSupport.h"

namespace fs = std::filesystem;
using kelvanor::Game;
using kelvanor::Quest;
using kelvanor::Serializer;

namespace {

class SaveKeys : public ::testing::Test {
 protected:
  void SetUp() override {
    // What init does in its steps 9 and 10, on a save folder of the test's own.
    game.loadQuests();
    save = kelvanor::test::scratchFolder("savekeys") / "Save";
    game.serializer = std::make_unique<Serializer>(save.wstring() + L"/");
    game.questVektor.setQuests(&game.quests);
    game.serializer->add(&game.questVektor, L"Quests");
    game.inputManager = std::make_unique<kelvanor::UserInputManager>();
    game.registerKeyCommands();
  }
  void TearDown() override {
    for (const char* name : {"displayInfo", "forwardTime", "exit", "SaveGame", "LoadGame",
                             "BeamStartpoint", "BeamFichtenburg"}) {
      events::eventManager->onKeyPressed.removeHandler(name);
    }
    game.inputManager.reset();
  }
  // The console output of pressing the key, and how long it took.
  std::string press(OIS::KeyCode key, double* seconds = nullptr) {
    testing::internal::CaptureStdout();
    const auto start = std::chrono::steady_clock::now();
    game.inputManager->keyPressed(OIS::KeyEvent(nullptr, key, 0));
    game.inputManager->keyReleased(OIS::KeyEvent(nullptr, key, 0));
    if (seconds) {
      *seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    return testing::internal::GetCapturedStdout();
  }

  Game game;
  fs::path save;
};

TEST_F(SaveKeys, F2SavesTheQuestsAndF3BringsThemBack) {
  // The working directory of the tests has no quest list: the start runs without quests.
  EXPECT_TRUE(game.quests.empty());
  game.quests.push_back(new Quest());
  game.quests[0]->name = L"Holz f\u00FCr den K\u00F6hler";
  game.quests[0]->status = 3;
  game.loadQuests();  // a list that holds a quest is not read again
  ASSERT_EQ(game.quests.size(), 1u);

  fs::create_directories(save);
  double took = 0;
  EXPECT_EQ(press(OIS::KC_F2, &took), "Spielstand wurde gespeichert!\n");
  EXPECT_LT(took, 0.2) << "the key waits on the main thread";
  EXPECT_TRUE(fs::exists(save / "Quests.XML"));

  game.quests[0]->status = 4;
  EXPECT_EQ(press(OIS::KC_F3, &took), "Spielstand wurde geladen!\n");
  EXPECT_LT(took, 0.2) << "the key waits on the main thread";
  ASSERT_EQ(game.quests.size(), 1u);
  EXPECT_EQ(game.quests[0]->status, 3);
  EXPECT_EQ(game.quests[0]->name, L"Holz f\u00FCr den K\u00F6hler");

  game.shutdown();
  EXPECT_EQ(game.serializer, nullptr);
  ASSERT_EQ(game.quests.size(), 1u);  // the vector keeps its length
  EXPECT_EQ(game.quests[0], nullptr);
}

TEST_F(SaveKeys, AFailedSaveIsNotReportedAsSaved) {
  // No save folder: nothing can be written.
  kelvanor::test::LogWatch log;
  EXPECT_EQ(press(OIS::KC_F2), "Spielstand konnte nicht gespeichert werden!\n");
  EXPECT_EQ(press(OIS::KC_F3), "Spielstand konnte nicht geladen werden!\n");
  ASSERT_EQ(log.entries().size(), 2u);
  EXPECT_EQ(log.entries()[0].line, 190);
  EXPECT_EQ(log.entries()[1].line, 111);
  game.shutdown();
}

// Saving and loading make the player's items anew; a window holding items must not keep the old.
TEST_F(SaveKeys, NeitherWhileAnItemWindowIsOpen) {
  fs::create_directories(save);
  game.quests.push_back(new Quest());
  game.quests[0]->status = 3;
  ASSERT_EQ(press(OIS::KC_F2), "Spielstand wurde gespeichert!\n");
  const std::string saved = kelvanor::test::readFileBytes(save / "Quests.XML");
  game.quests[0]->status = 4;

  auto& windows = kelvanor::WindowManager::getInstance();
  struct Case {
    const char* name;
    bool modal, popup;
  };
  for (const Case& c : {Case{"a modal window", true, false}, Case{"an item popup", false, true}}) {
    if (c.modal) windows.addWindow("INVENTAR", new kelvanor::test::QuietWindow(), true);
    game.popupOpen = c.popup;
    EXPECT_EQ(press(OIS::KC_F2),
              "Spielstand kann nicht gespeichert werden, solange ein Fenster offen ist!\n")
        << c.name;
    EXPECT_EQ(press(OIS::KC_F3),
              "Spielstand kann nicht geladen werden, solange ein Fenster offen ist!\n")
        << c.name;
    EXPECT_EQ(kelvanor::test::readFileBytes(save / "Quests.XML"), saved) << c.name;
    EXPECT_EQ(game.quests[0]->status, 4) << c.name;
    windows.closeWindow("INVENTAR");
    game.popupOpen = false;
  }
  EXPECT_EQ(press(OIS::KC_F3), "Spielstand wurde geladen!\n");
  EXPECT_EQ(game.quests[0]->status, 3);
  game.shutdown();
}

TEST(SaveKeysWithoutRegistry, DoNothingBeforeInit) {
  Game game;
  testing::internal::CaptureStdout();
  game.saveGame();
  game.loadGame();
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

}  // namespace
