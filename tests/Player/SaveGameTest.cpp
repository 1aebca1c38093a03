// A whole save game, as F2 and F3 handle it: a player with a full backpack and every slot worn,
// and the quest list, saved and loaded again.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "Quests/QuestVektor.h"
#include "Serializer/Serializer.h"
#include "support/GameDirectory.h"
#include "support/LogEntries.h"
#include "support/PlayerForTheRoad.h"
#include "support/TestSupport.h"

namespace fs = std::filesystem;
using namespace kelvanor;
using kelvanor::test::LogWatch;
using kelvanor::test::playerFromTheGamesFile;
using kelvanor::test::readFileBytes;

namespace {

// The value of Traglast="…" in a saved player, and the file with that value left out.
double savedLoad(const std::string& file) {
  const std::size_t at = file.find("Traglast=\"") + 10;
  return std::stod(file.substr(at, file.find('"', at) - at));
}
std::string withoutLoad(std::string file) {
  const std::size_t at = file.find("Traglast=\"") + 10;
  return file.erase(at, file.find('"', at) - at);
}

class SaveGame : public ::testing::Test {
 protected:
  SaveGame() { fs::create_directories(save_); }
  ~SaveGame() override {
    for (Quest* q : quests_) delete q;
  }
  std::vector<Quest*> quests_;
  const fs::path save_ = kelvanor::test::scratchFolder("savegame") / "Save";
  LogWatch log_;
  kelvanor::test::InGameDirectory inGame_;  // where the item paths lead
};

TEST_F(SaveGame, SavedAndLoadedGameIsTheSameByteForByte) {
  auto player = playerFromTheGamesFile();
  kelvanor::test::equipForTheRoad(*player);
  player->Name = L"Hilde \"die K\u00FChne\" vom See";
  player->Geld = -1;  // all 32 bits
  player->EP = 350;
  for (int i = 1; i <= 100; ++i) {
    auto* q = new Quest();
    q->id = i;
    q->name = L"Aufgabe Nr. " + std::to_wstring(i) + L" f\u00FCr den K\u00F6hler";
    q->status = i % 5;
    quests_.push_back(q);
  }
  QuestVektor vektor(&quests_);
  Serializer serializer(save_.wstring() + L"/");
  serializer.add(player.get(), L"Spieler");
  serializer.add(&vektor, L"Quests");
  ASSERT_TRUE(serializer.saveAll());
  const std::string playerFile = readFileBytes(save_ / "Spieler.XML");
  const std::string questFile = readFileBytes(save_ / "Quests.XML");
  EXPECT_EQ(player->backpack.size(), 64u);  // saving makes every item again from its file

  // Another game loads the save.
  auto other = playerFromTheGamesFile();
  other->Name = L"Niemand";
  std::vector<Quest*> otherQuests;
  QuestVektor otherVektor(&otherQuests);
  Serializer second(save_.wstring() + L"/");
  second.add(other.get(), L"Spieler");
  second.add(&otherVektor, L"Quests");
  ASSERT_TRUE(second.loadAll());
  EXPECT_TRUE(log_.entries().empty());
  EXPECT_EQ(other->Name, player->Name);
  EXPECT_EQ(other->Geld, player->Geld);
  EXPECT_EQ(other->EP, 350);
  EXPECT_EQ(other->Kraft, player->Kraft);
  EXPECT_FLOAT_EQ(other->Traglast, player->Traglast);
  ASSERT_EQ(other->backpack.size(), 64u);
  for (std::size_t i = 0; i < 64; ++i) {
    EXPECT_EQ(other->backpack[i]->definitionName, player->backpack[i]->definitionName);
  }
  const auto slots = player->slots();
  const auto otherSlots = other->slots();
  for (std::size_t i = 0; i < 17; ++i) {
    ASSERT_NE(*otherSlots[i], nullptr);
    EXPECT_EQ((*otherSlots[i])->definitionName, (*slots[i])->definitionName);
  }
  ASSERT_EQ(otherQuests.size(), 100u);
  EXPECT_EQ(otherQuests[99]->name, quests_[99]->name);

  // Saved again, both files come out exactly as before, but for the last digits of the load:
  // the player takes the item weights off and puts them on again in single precision.
  ASSERT_TRUE(second.saveAll());
  const std::string again = readFileBytes(save_ / "Spieler.XML");
  EXPECT_EQ(withoutLoad(again), withoutLoad(playerFile));
  EXPECT_NEAR(savedLoad(again), savedLoad(playerFile), 1e-3);
  EXPECT_EQ(readFileBytes(save_ / "Quests.XML"), questFile);
  for (Quest* q : otherQuests) delete q;
}

TEST_F(SaveGame, AnItemFileThatIsGoneLeavesOnlyThatItemOut) {
  auto player = playerFromTheGamesFile();
  player->backpack.push_back(loadItem("Items/Apfel.txt"));
  player->backpack.push_back(loadItem("Items/Brot.txt"));
  Serializer serializer(save_.wstring() + L"/");
  serializer.add(player.get(), L"Spieler");
  ASSERT_TRUE(serializer.saveAll());
  std::string text = readFileBytes(save_ / "Spieler.XML");
  text.replace(text.find("Items/Apfel.txt"), 15, "Items/Birne.txt");
  kelvanor::test::writeFileBytes(save_ / "Spieler.XML", text);
  ASSERT_TRUE(serializer.loadAll());
  ASSERT_EQ(player->backpack.size(), 1u);
  EXPECT_EQ(player->backpack[0]->definitionName, L"Items/Brot.txt");
}

}  // namespace
