// A whole save game, as F2 and F3 handle it: a player with a full backpack and every slot worn,
// and the quest list, saved and loaded again.
#include <gtest/gtest.h>

#include <filesystem>

#include "QuestVektor.h"
#include "Serializer/Serializer.h"
#include "support/GameDirectory.h"
#include "support/LogEntries.h"
#include "support/SaveGameStandIn.h"
#include "support/TestSupport.h"

namespace fs = std::filesystem;
using namespace kelvanor;
using kelvanor::test::LogWatch;
using kelvanor::test::PlayerStandIn;
using kelvanor::test::readFileBytes;

namespace {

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
  PlayerStandIn player;
  kelvanor::test::equipForTheRoad(player);
  player.Name = L"Hilde \"die K\u00FChne\" vom See";
  for (int i = 1; i <= 100; ++i) {
    auto* q = new Quest();
    q->id = i;
    q->name = L"Aufgabe Nr. " + std::to_wstring(i) + L" f\u00FCr den K\u00F6hler";
    q->status = i % 5;
    quests_.push_back(q);
  }
  QuestVektor vektor(&quests_);
  Serializer serializer(save_.wstring() + L"/");
  serializer.add(&player, L"Spieler");
  serializer.add(&vektor, L"Quests");
  ASSERT_TRUE(serializer.saveAll());
  const std::string playerFile = readFileBytes(save_ / "Spieler.XML");
  const std::string questFile = readFileBytes(save_ / "Quests.XML");
  EXPECT_EQ(player.backpack.size(), 64u);  // saving makes every item again from its file

  // Another game loads the save.
  PlayerStandIn other;
  other.Name = L"Niemand";
  std::vector<Quest*> otherQuests;
  QuestVektor otherVektor(&otherQuests);
  Serializer second(save_.wstring() + L"/");
  second.add(&other, L"Spieler");
  second.add(&otherVektor, L"Quests");
  ASSERT_TRUE(second.loadAll());
  EXPECT_TRUE(log_.entries().empty());
  EXPECT_EQ(other.Name, player.Name);
  ASSERT_EQ(other.backpack.size(), 64u);
  for (std::size_t i = 0; i < 64; ++i) {
    EXPECT_EQ(other.backpack[i]->definitionName, player.backpack[i]->definitionName);
  }
  for (std::size_t i = 0; i < 17; ++i) {
    ASSERT_NE(other.slots[i], nullptr);
    EXPECT_EQ(other.slots[i]->definitionName, player.slots[i]->definitionName);
  }
  ASSERT_EQ(otherQuests.size(), 100u);
  EXPECT_EQ(otherQuests[99]->name, quests_[99]->name);

  // Saved again, both files come out exactly as before.
  ASSERT_TRUE(second.saveAll());
  EXPECT_EQ(readFileBytes(save_ / "Spieler.XML"), playerFile);
  EXPECT_EQ(readFileBytes(save_ / "Quests.XML"), questFile);
  for (Quest* q : otherQuests) delete q;
}

TEST_F(SaveGame, AnItemFileThatIsGoneLeavesOnlyThatItemOut) {
  PlayerStandIn player;
  player.backpack.push_back(loadItem("Items/Apfel.txt"));
  player.backpack.push_back(loadItem("Items/Brot.txt"));
  Serializer serializer(save_.wstring() + L"/");
  serializer.add(&player, L"Spieler");
  ASSERT_TRUE(serializer.saveAll());
  std::string text = readFileBytes(save_ / "Spieler.XML");
  text.replace(text.find("Items/Apfel.txt"), 15, "Items/Birne.txt");
  kelvanor::test::writeFileBytes(save_ / "Spieler.XML", text);
  ASSERT_TRUE(serializer.loadAll());
  ASSERT_EQ(player.backpack.size(), 1u);
  EXPECT_EQ(player.backpack[0]->definitionName, L"Items/Brot.txt");
}

}  // namespace
