// Return beside a character and a chest, with the dialog window's room and the chest window's
// room put together as the program does: the talk comes first, and no chest opens beside it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "../ItemWindows/ItemWindowFixture.h"
#include "Creatures/Figur.h"
#include "Dialogs/Dialog.h"
#include "Dialogs/DialogOpener.h"
#include "ItemWindows/ItemWindowToggles.h"
#include "Platform/TextCodec.h"
#include "World/Level.h"
#include "support/PlayerWindowsFake.h"
#include "support/TestSupport.h"

namespace kelvanor::test {
namespace {

WindowManager& windows() { return WindowManager::getInstance(); }

class ChestWindow : public ItemWindowTest {
 protected:
  Kiste record;
};

TEST_F(ChestWindow, ReturnNearACharacterAndAChestOpensTheDialogOnly) {
  Figur talker;
  talker.Name = L"Bauer Hans";
  DialogPartner partner;
  partner.figur = &talker;
  // Written beside the test, not into the game directory these tests run in.
  const std::filesystem::path file = testDirectory / "beside-a-chest.xml";
  writeFileBytes(file, platform::wideToUtf16le(
                           L"<dialog><meta name=\"Bauer Hans\"/><disput id=\"1\"><condition questnr=\"0\"/>"
                           L"<npc text=\"Hallo.\"/><option dest=\"9999\" text=\"Tsch\u00FCss.\"/></disput></dialog>",
                           true));
  partner.dialogFile = file.string();
  std::vector<Quest*> quests;
  PlayerWindowsFake windowsOfThePlayer;
  player->windows = &windowsOfThePlayer;
  windowsOfThePlayer.on.openDialog = [&](Player& p) {
    DialogServices s;
    s.conversation.player = &p;
    s.conversation.quests = &quests;
    s.queueScript = [](const std::string&) { return true; };
    openDialogWith(&partner, std::move(s));
  };
  ItemWindowWorld world;
  world.chestNearby = [this] { return &record; };
  windowsOfThePlayer.on.toggleKiste = [&](Player&) { toggleKiste(services(), world); };

  player->interact();
  EXPECT_NE(windows().findWindow("DIALOG"), nullptr);
  EXPECT_EQ(windows().findWindow("KISTE"), nullptr);
  player->interact();  // Return still held: the dialog stays, and no chest opens beside it
  EXPECT_NE(windows().findWindow("DIALOG"), nullptr);
  EXPECT_EQ(windows().findWindow("KISTE"), nullptr);
  windows().closeWindow("DIALOG");
  EXPECT_FALSE(windows().modalOpen);
}

}  // namespace
}  // namespace kelvanor::test
