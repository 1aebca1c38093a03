// The sector records of characters, creatures and chests: what they make, what they leave out,
// and where the log book says a record could not be made.
#include <gtest/gtest.h>

#include <OgreEntity.h>
#include <OgreSceneNode.h>

#include <filesystem>
#include <string>
#include <variant>
#include <vector>

#include "CreatureWorld.h"
#include "Items/Item.h"
#include "World/SectorFile.h"
#include "support/LogEntries.h"
#include "support/TestSupport.h"

namespace kelvanor {
namespace {

using test::CreatureWorld;

// Puts each value on its own line and ends the last one too, so records can be joined with + and
// their line numbers follow from counting values.
std::string lines(const std::vector<std::string>& values) {
  std::string text;
  for (const std::string& v : values) text += v + "\n";
  return text;
}

// A character's record of 15 lines. The parameters are the ones the tests vary; body starts with
// the size and the width, and the width also sets how near a talk begins. The defaults make a
// valid character at (4, 0.5, -6).
std::vector<std::string> figurRecord(const std::string& name, const std::string& attributes = "10 10 10 10 10 10",
                                     const std::string& body = "1.8 2 80",
                                     const std::string& dialog = "Dialoge\\Test.xml") {
  return {"FIGUR", "Mensch.mesh", name, attributes, "4 0.5 -6", "0", "90 0", "1 1 1", body, "1.5 4",
          "12 1.8", "0 0 0 0 0", "5 3 2", "0", dialog};
}

// A creature's record: keyword, model name, position, wander rectangle, then the items. The first
// entry of items is a number: -1 for an empty backpack, 0 for the loot of the creature file alone,
// n for that loot and the n paths that follow. With no paths the record is five lines long.
std::vector<std::string> creatureRecord(const std::string& keyword, const std::string& name,
                                        std::vector<std::string> items) {
  std::vector<std::string> r = {keyword, name, "10 0.5 10", "0 0 40 40"};
  r.insert(r.end(), items.begin(), items.end());
  return r;
}

// Names in backpack order, so that a comparison checks the order as well as the contents.
std::vector<std::wstring> backpackOf(const Figur& f) {
  std::vector<std::wstring> names;
  for (const Item* item : f.backpack) names.push_back(item->definitionName);
  return names;
}

class SectorRecords : public CreatureWorld {};

TEST_F(SectorRecords, ACharacterWithItsDialogPartner) {
  loadCentre(lines(figurRecord("Bauer_Hans")));
  ASSERT_EQ(centre().figures.size(), 1u);
  const Figur& f = *centre().figures[0];
  EXPECT_EQ(f.Name, L"Bauer_Hans");
  EXPECT_EQ(f.entity->getName(), "Bauer_Hans");
  // home keeps the 0.5 of the record, while position has been lowered to the ground.
  EXPECT_EQ(f.home, Ogre::Vector3(4, 0.5f, -6)) << "as written";
  EXPECT_NEAR(f.position.x, 4, 1e-4) << "the centre sector's origin is 0";
  EXPECT_NEAR(f.position.y, 0, 1e-4);
  EXPECT_FALSE(f.hostile);
  EXPECT_TRUE(f.soundPath.empty());
  // Comes from the middle value of the record's "5 3 2" line.
  EXPECT_EQ(f.Waffenschaden, 3);
  ASSERT_EQ(centre().dialogPartners.size(), 1u);
  const DialogPartner& partner = *centre().dialogPartners[0];
  EXPECT_FLOAT_EQ(partner.talkRadius, 6) << "3 x width 2";
  EXPECT_EQ(partner.figur, &f);
  EXPECT_EQ(partner.dialogFile, "Dialoge\\Test.xml");
}

// There are two grades of failure. A figure that cannot be made takes its dialog partner with it,
// but a dialog path that is too long costs only the partner, and the character still stands in the
// world. 199 characters are the most allowed.
TEST_F(SectorRecords, CharactersThatCannotBeMadeAreLeftOut) {
  struct Case {
    const char* what;
    std::vector<std::string> record;
    bool figur, partner;
    std::string logged;
  } cases[] = {
      {"an attribute the sector file allows but the creature base does not",
       figurRecord("Zu_Stark", "21 10 10 10 10 10"), false, false, "the character 'Zu_Stark' could not be made"},
      {"a size below the creature base's least", figurRecord("Zu_Klein", "10 10 10 10 10 10", "0.001 1 80"),
       false, false, "the character 'Zu_Klein' could not be made"},
      {"a dialog path of 200 characters", figurRecord("Redselig", "10 10 10 10 10 10", "1.8 2 80", std::string(200, 'd')),
       true, false, "the dialog file of 'Redselig' has more than 199 characters"},
      {"a dialog path of 199 characters", figurRecord("Knapp", "10 10 10 10 10 10", "1.8 2 80", std::string(199, 'd')),
       true, true, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::LogWatch log;
    loadCentre(lines({"# line 1", "# line 2"}) + lines(c.record) + lines({"SZENE", "fehlt.scene"}));
    EXPECT_EQ(centre().figures.size(), c.figur ? 1u : 0u);
    EXPECT_EQ(centre().dialogPartners.size(), c.partner ? 1u : 0u);
    // Starts out true for the row that expects no message.
    bool found = c.logged.empty();
    for (const test::LogEntry& e : log.entries()) {
      if (e.message.find(c.logged) == std::string::npos) continue;
      found = true;
      EXPECT_NE(e.message.find("line 3:"), std::string::npos) << e.message << ": the record's keyword line";
    }
    EXPECT_TRUE(found) << c.logged;
  }
}

TEST_F(SectorRecords, CreatureItems) {
  const std::string text =
      lines(creatureRecord("SPINNE", "Spinne_keine", {"-1"})) +
      lines(creatureRecord("SPINNE", "Spinne_eigene", {"0"})) +
      lines(creatureRecord("SPINNE", "Spinne_mehr", {"3", "Items\\Goblinohr.txt", "Items\\Fehlt.txt",
                                                     "Items\\Heiltrank.txt"}));
  std::string console;
  console = consoleOf([&] { loadCentre(text); });
  ASSERT_EQ(centre().figures.size(), 3u);
  const Figur* none = centre().figures[0].get();
  const Figur* own = centre().figures[1].get();
  const Figur* more = centre().figures[2].get();
  EXPECT_EQ(none->entity->getName(), "Spinne_keine");
  EXPECT_TRUE(backpackOf(*none).empty());
  EXPECT_EQ(backpackOf(*own), std::vector<std::wstring>{L"Items\\Spinnenbein.txt"});
  EXPECT_EQ(backpackOf(*more), (std::vector<std::wstring>{L"Items\\Spinnenbein.txt", L"Items\\Goblinohr.txt",
                                                          L"Items\\Heiltrank.txt"}))
      << "after the file's loot; an item that cannot be made is left out";
  for (const auto& f : centre().figures) {
    EXPECT_TRUE(f->hostile);
    EXPECT_EQ(f->getKind(), "Waldspinne");
    EXPECT_FLOAT_EQ(f->wanderArea[0], 0);
    EXPECT_FLOAT_EQ(f->wanderArea[3], 40);
    EXPECT_GT(f->targetDistance, 0) << "a first wander target";
  }
  EXPECT_NE(console.find("Create figur SPINNE\nCreate figur SPINNE\nCreate figur SPINNE\n"
                         "  Item 0 = Items\\Goblinohr.txt\n  Item 1 = Items\\Fehlt.txt\n"
                         "  Item 2 = Items\\Heiltrank.txt\n"),
            std::string::npos)
      << console;
}

// Goes through the table of kinds itself, so a kind added there is tested without a change here.
// It needs a creature file, a mesh with the animations, a name in the list and loot.
TEST_F(SectorRecords, EveryKindOfTheDemoWorld) {
  std::string text;
  for (const auto& kind : sector::creatureKinds())
    text += lines(creatureRecord(kind.keyword, std::string("Art_") + kind.keyword, {"0"}));
  loadCentre(text);
  // Must hold before the loop, which pairs figures and kinds by index; one creature left out would
  // shift those behind it.
  ASSERT_EQ(centre().figures.size(), sector::creatureKinds().size());
  for (std::size_t i = 0; i < sector::creatureKinds().size(); ++i) {
    const Figur& f = *centre().figures[i];
    EXPECT_EQ(f.getKind(), sector::creatureKinds()[i].kindKey);
    // "Monster" is what a creature is called when the name list lacks it, so any other name shows
    // that the list has an entry.
    EXPECT_NE(f.Name, L"Monster") << f.getKind();
    EXPECT_FALSE(f.backpack.empty()) << f.getKind();
    EXPECT_TRUE(f.animation->isPlaying(AnimationName::Idle)) << f.getKind();
    for (AnimationName name : {AnimationName::Walk, AnimationName::Fight, AnimationName::Hit, AnimationName::Die})
      EXPECT_TRUE(f.animation->hasAnimation(name)) << f.getKind() << " " << animationNameToString(name);
  }
}

// Two creatures fail for different reasons, a missing mesh and a strength of 0, and the third must
// still be made. The broken files are written to the working directory, not to the game's own
// folder.
TEST_F(SectorRecords, ACreatureItsFileCannotMakeIsLeftOutAndLoadingGoesOn) {
  // The test's copy of the goblin file names a mesh that does not exist.
  test::writeFileBytes(std::filesystem::current_path() / "XML" / "Figuren" / "Goblin.xml",
                       "<F><Goblin Name=\"Goblin\" PathM=\"Fehlt.mesh\" Str=\"5\" Dex=\"5\" Con=\"5\" Ctr=\"5\""
                       " Wis=\"5\" Cha=\"5\" Size=\"1\" Width=\"1\" Weight=\"40\" Scale=\"1\"/></F>");
  test::writeFileBytes(std::filesystem::current_path() / "XML" / "Figuren" / "Zombie.xml",
                       "<F><Zombie Name=\"Zombie\" PathM=\"Zombie.mesh\" Str=\"0\" Scale=\"1\"/></F>");
  test::LogWatch log;
  const std::string text = lines({"#"}) + lines(creatureRecord("GOBLIN", "Goblin_x", {"1", "Items\\Goblinohr.txt"})) +
                           lines(creatureRecord("ZOMBIE", "Zombie_x", {"0"})) +
                           lines(creatureRecord("WESPE", "Wespe_x", {"0"}));
  loadCentre(text);
  ASSERT_EQ(centre().figures.size(), 1u);
  EXPECT_EQ(centre().figures[0]->getKind(), "Riesenwespe");
  std::vector<std::string> messages;
  for (const test::LogEntry& e : log.entries())
    if (e.message.find("could not be made") != std::string::npos) messages.push_back(e.message);
  // Stops here on a wrong count, since the checks below read both messages by index.
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_NE(messages[0].find("line 2: the creature 'Goblin_x' (GOBLIN)"), std::string::npos) << messages[0];
  EXPECT_NE(messages[1].find("line 8: the creature 'Zombie_x' (ZOMBIE)"), std::string::npos) << messages[1];
  // The demo world's files again, for the tests after this one.
  for (const char* file : {"Goblin.xml", "Zombie.xml"})
    std::filesystem::copy_file(test::gameDir() / "XML" / "Figuren" / file,
                               std::filesystem::current_path() / "XML" / "Figuren" / file,
                               std::filesystem::copy_options::overwrite_existing);
}

// The sixth line of a chest's record gives the number of items and the money, and as many item
// paths follow. A money value of 1 makes the chest a merchant, 0 an ordinary chest.
TEST_F(SectorRecords, ChestsAndMerchants) {
  const std::string text =
      lines({"KISTE", "Kiste.mesh", "12.5 0 -3.25", "1 1 1", "0 90 0", "3 0", "Items\\Heiltrank.txt",
             "Items\\Fehlt.txt", "Items\\Goblinohr.txt"}) +
      lines({"KISTE", "Kiste.mesh", "-30 0 4", "1 1 1", "0 0 0", "0 1"}) +
      lines({"KISTE", "Fehlt.mesh", "0 0 0", "1 1 1", "0 0 0", "0 0"});
  test::LogWatch log;
  loadCentre(text);
  ASSERT_EQ(centre().chests.size(), 2u);
  const Kiste& chest = *centre().chests[0];
  EXPECT_FALSE(chest.merchant);
  EXPECT_EQ(chest.money, 0);
  EXPECT_EQ(chest.position, Ogre::Vector3(12.5f, 0, -3.25f));
  ASSERT_EQ(chest.items.size(), 2u) << "an item that cannot be made is left out";
  EXPECT_EQ(chest.items[0]->definitionName, L"Items\\Heiltrank.txt");
  // The name is built from the sector's coordinates, here 5 and 5, and the position, which tells
  // the chests of a sector apart.
  EXPECT_EQ(chest.entity->getName(), "Kiste_level_5_5_at_12.50_0.00_-3.25");
  const Kiste& merchant = *centre().chests[1];
  EXPECT_TRUE(merchant.merchant);
  EXPECT_EQ(merchant.money, 1);
  EXPECT_TRUE(merchant.items.empty());
  bool reported = false;
  for (const test::LogEntry& e : log.entries())
    reported |= e.message.find("line 16: the chest 'Kiste_level_5_5_at_0.00_0.00_0.00' (Fehlt.mesh)") != std::string::npos;
  EXPECT_TRUE(reported) << "a chest without its model is left out";
}

TEST_F(SectorRecords, TheDemoWorldsPeopleCreaturesAndChestsAreAllMade) {
  std::size_t people = 0, creatures = 0, chests = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(test::gameDir() / "Level")) {
    if (entry.path().extension() != ".txt") continue;
    SCOPED_TRACE(entry.path().string());
    const std::string text = test::readFileBytes(entry.path());
    const sector::SectorFileContents contents = sector::readSectorText(text);
    std::size_t figurRecords = 0, chestRecords = 0;
    for (const sector::SectorRecord& r : contents.records) {
      figurRecords += std::holds_alternative<sector::FigurRecord>(r.body) ||
                      std::holds_alternative<sector::CreatureRecord>(r.body);
      people += std::holds_alternative<sector::FigurRecord>(r.body);
      chestRecords += std::holds_alternative<sector::KisteRecord>(r.body);
    }
    test::LogWatch log;
    Level level;
    int32_t counter = 0;
    ::testing::internal::CaptureStdout();
    const int32_t result = level.loadText(services(), text, entry.path().filename().string(), 1000, 1000, 0, 1, counter);
    ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(result, 0);
    EXPECT_EQ(level.figures.size(), figurRecords);
    EXPECT_EQ(level.chests.size(), chestRecords);
    for (const auto& f : level.figures) {
      creatures += f->hostile && !f->getKind().empty();
      EXPECT_EQ(f->aiState, AiIdle);
    }
    chests += level.chests.size();
    for (const test::LogEntry& e : log.entries()) ADD_FAILURE() << e;
  }
  EXPECT_GE(people, 7u);
  EXPECT_GE(creatures, 20u);
  EXPECT_GE(chests, 4u);
}

// Two decimals, rounded: -187.126 becomes -187.13 and 3.456 becomes 3.46. A tiny negative value
// keeps its sign, so -0.001 is written as -0.00, and large values get no separators.
TEST(ChestName, Format) {
  struct Case {
    int32_t x, z;
    Ogre::Vector3 at;
    const char* name;
  } cases[] = {
      {1000, 1000, {12.5f, 0, -3.25f}, "Kiste_level_1000_1000_at_12.50_0.00_-3.25"},
      {999, 1001, {-187.126f, 3.456f, 200}, "Kiste_level_999_1001_at_-187.13_3.46_200.00"},
      {-5, 7, {-0.001f, 1234.5f, 0.5f}, "Kiste_level_-5_7_at_-0.00_1234.50_0.50"},
  };
  for (const Case& c : cases) EXPECT_EQ(chestEntityName(c.x, c.z, c.at), c.name);
}

}  // namespace
}  // namespace kelvanor
