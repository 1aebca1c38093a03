// The conversation's steps: the opening rule, costs, rewards, scripts remembered, healing and
// quest updates, and the page it builds.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Dialogs/Conversation.h"
#include "DialogFixture.h"
#include "support/GameDirectory.h"

namespace kelvanor::test {
namespace {

// A test writes a small XML dialog body to a file, loads it into a new Conversation bound to a
// DialogWorld, and drives it by setting an answer and calling advance(). Results are then read
// from the conversation's public fields and from the world's player, quests and sounds. start()
// has to run before shown() or answer(), because the conversation pointer is null until then. The
// first advance() after loading picks the opening node, and later calls act on the answer set just
// before them. Tables whose rows would disturb each other's gold or backpack build their own
// DialogWorld per row.
class Talk : public testing::Test {
 protected:
  // Replaces only the conversation. The world stays, so gold, backpack and quests carry over when
  // one test starts a second dialog.
  void start(const std::string& body) {
    conversation = std::make_unique<Conversation>(world.services());
    conversation->load(writeDialogFile("talk", body));
  }
  // The id of the node shown, or -100 when the dialog ended.
  int32_t shown() const {
    // The comparison with end() must come first, since the end iterator may not be dereferenced.
    // Ids are signed, so -100 is a usable mark only while no dialog here has a node with that id.
    return conversation->current == conversation->nodes.end() ? -100 : conversation->current->first;
  }
  // Answers count from 1, as on the page. The result is that of advance(): false means the dialog
  // is over.
  bool answer(int n) {
    conversation->answer = static_cast<int16_t>(n);
    return conversation->advance();
  }

  // Declared before the conversation, so it is destroyed after it: the conversation works through
  // services obtained from this world.
  DialogWorld world;
  std::unique_ptr<Conversation> conversation;
};

// Node 1 comes before node 7 in id order, so a plain walk that took the first opener would never
// reach 7. With quest 2 at (3,1) node 7 must still win; at (3,2) or (4,1) its condition fails and
// node 1 opens.
const char* const Openers = R"(
  <disput id="1"><npc text="Hallo."/><condition questnr="0"/><option dest="9999" text="Tschüss."/></disput>
  <disput id="7"><npc text="Und?"/><condition questnr="2" status="3" schritt="1"/><option dest="1" text="Noch nicht."/></disput>)";

TEST_F(Talk, OpensAtTheFirstNodeWhoseQuestConditionHoldsElseAtTheUnconditionalOne) {
  struct Case {
    const char* what;
    const char* body;
    QuestStatus status;
    int16_t step;
    bool opens;
    // Compared only when the dialog opens; the 0 in the last row is a filler.
    int32_t node;
  } cases[] = {
      {"quest 2 at (3,1)", Openers, 3, 1, true, 7},
      {"quest 2 at (3,2)", Openers, 3, 2, true, 1},
      {"quest 2 at (4,1)", Openers, 4, 1, true, 1},
      {"no unconditional node and no match",
       R"(<disput id="7"><condition questnr="2" status="3" schritt="1"/><option dest="1" text="a"/></disput>
          <disput id="8"><option dest="1" text="b"/></disput>)", 3, 2, false, 0},
  };
  for (const Case& c : cases) {
    world.quests.clear();
    // Position 1 is another quest: conditions find quests by id.
    world.addQuest(5, 3, 1);
    world.addQuest(2, c.status, c.step);
    start(c.body);
    EXPECT_EQ(conversation->advance(), c.opens) << c.what;
    if (c.opens) {
      EXPECT_EQ(shown(), c.node) << c.what;
    }
    // The list holds raw pointers, so the quests are deleted before it is emptied, and the next
    // row starts without dangling entries.
    for (Quest* q : world.quests) delete q;
    world.quests.clear();
  }
}

TEST_F(Talk, AnAnswerLeadsToItsTargetAndATargetWithoutNodeEndsTheDialog) {
  start(R"(<disput id="1"><npc text="Eins"/><condition questnr="0"/>
             <option dest="2" text="weiter"/><option dest="9999" text="Ende"/><option text="ohne Ziel"/></disput>
           <disput id="2"><npc text="Zwei"/><option dest="1" text="zurück"/></disput>)");
  ASSERT_TRUE(conversation->advance());
  EXPECT_TRUE(answer(1));
  EXPECT_EQ(shown(), 2);
  // advance() uses the answer up. A value left standing would choose again at the next step.
  EXPECT_EQ(conversation->answer, 0);
  EXPECT_TRUE(answer(1));
  EXPECT_EQ(shown(), 1);
  EXPECT_FALSE(answer(2)) << "9999 names no node";
  // An ended dialog does not fall back to its opener, although node 1 would still qualify.
  EXPECT_FALSE(conversation->advance()) << "and the dialog stays over";

  start(R"(<disput id="1"><condition questnr="0"/><option text="ohne Ziel"/></disput>)");
  ASSERT_TRUE(conversation->advance());
  EXPECT_FALSE(answer(1)) << "a missing target closes the dialog";
}

// A printf template: %s is the cost's name and %d its amount, so no other percent sign may appear
// in it. Paying leads to node 2, failing to pay leads to node 3.
const char* const Shop = R"(
  <disput id="1"><condition questnr="0"/><npc text="Was darf es sein?"/>
    <option_item dest_true="2" dest_false="3" text="kaufen" item="%s" zahl="%d"/></disput>
  <disput id="2"><npc text="Bitte."/><option dest="9999" text="Danke."/></disput>
  <disput id="3"><npc text="Das reicht nicht."/><option dest="9999" text="Schade."/></disput>)";

// snprintf cuts off anything past 1023 characters, which would leave broken XML, so the names put
// in have to stay short.
std::string shop(const std::string& item, int amount) {
  char text[1024];
  std::snprintf(text, sizeof text, Shop, item.c_str(), amount);
  return text;
}

TEST_F(Talk, CostsInGoldOrInItemsByName) {
  // Geld and GELD mean the purse, but geld is looked up among the carried items. With 100 gold and
  // only a Brot, a price of one geld leads to node 3; with an item of that name it leads to node
  // 2, takes the item and leaves the 100 gold alone. A price that cannot be met takes nothing, not
  // even part of it: two Brot against a price of three stay in the backpack.
  struct Case {
    const char* what;
    std::string item;
    int amount;
    int32_t gold;
    // Carried names are wide strings while the dialog file is UTF-8, so the Bärenfell row passes
    // only if the two encodings are brought together before comparing.
    std::vector<std::wstring> carried;
    int32_t node;
    int32_t goldAfter;
    std::vector<std::wstring> carriedAfter;
  } cases[] = {
      {"50 gold with 40", "Geld", 50, 40, {}, 3, 40, {}},
      {"50 gold with 60", "Geld", 50, 60, {}, 2, 10, {}},
      {"GELD is gold too", "GELD", 50, 50, {}, 2, 0, {}},
      {"geld is an item's name", "geld", 1, 100, {L"Brot"}, 3, 100, {L"Brot"}},
      {"geld counts items named so", "geld", 1, 100, {L"geld", L"Brot"}, 2, 100, {L"Brot"}},
      {"amount 0 always succeeds", "Bärenfell", 0, 0, {L"Brot"}, 2, 0, {L"Brot"}},
      {"amount 0 of gold", "Geld", 0, 0, {}, 2, 0, {}},
      {"an item by its name in UTF-8", "Bärenfell", 1, 0, {L"Brot", L"B\u00E4renfell"}, 2, 0, {L"Brot"}},
      {"too few items", "Brot", 3, 0, {L"Brot", L"Brot"}, 3, 0, {L"Brot", L"Brot"}},
      {"negative gold buys nothing", "Geld", 1, -5, {}, 3, -5, {}},
  };
  for (const Case& c : cases) {
    // A new world per row, because leftover gold, items or load would falsify the next row's sums.
    DialogWorld fresh;
    fresh.player.Geld = c.gold;
    for (const std::wstring& name : c.carried) fresh.carry(name, 1);
    Conversation talk(fresh.services());
    talk.load(writeDialogFile("shop", shop(c.item, c.amount)));
    ASSERT_TRUE(talk.advance()) << c.what;
    talk.answer = 1;
    // True even when the price is not met, since the failure target, node 3, exists.
    ASSERT_TRUE(talk.advance()) << c.what;
    EXPECT_EQ(talk.current->first, c.node) << c.what;
    EXPECT_EQ(fresh.player.Geld, c.goldAfter) << c.what;
    EXPECT_EQ(fresh.backpackNames(), c.carriedAfter) << c.what;
    // The items weigh 1 apiece, so the load must equal the number left. With geld and Brot carried
    // it falls from 2 to 1.
    EXPECT_FLOAT_EQ(fresh.player.Traglast, static_cast<float>(c.carriedAfter.size())) << c.what;
  }
}

TEST_F(Talk, PayingTwoOfThreeTakesTheFirstTwoAndTheirWeight) {
  // The weights all differ so that the remaining load tells which loaves went. The total is 2.3;
  // taking the first two loaves removes 0.5 + 0.7 and leaves 1.1.
  Item* apple = world.carry(L"Apfel", 0.2f);
  world.carry(L"Brot", 0.5f);
  world.carry(L"Brot", 0.7f);
  Item* third = world.carry(L"Brot", 0.9f);
  start(shop("Brot", 2));
  ASSERT_TRUE(conversation->advance());
  ASSERT_TRUE(answer(1));
  EXPECT_EQ(shown(), 2);
  ASSERT_EQ(world.player.backpack.size(), 2u);
  EXPECT_EQ(world.player.backpack[0], apple);
  // Compared by pointer, because the three loaves share one name and only identity shows that the
  // last was kept.
  EXPECT_EQ(world.player.backpack[1], third);
  // A tolerance is needed because adding and subtracting floats leaves rounding errors.
  EXPECT_NEAR(world.player.Traglast, 0.2f + 0.9f, 1e-5);
}

TEST_F(Talk, TakingKeepsTheLoadAtZeroOrAbove) {
  world.carry(L"Stein", 5);
  // Set below the stone's weight on purpose: 2 - 5 would be -3, and the load must stop at 0.
  world.player.Traglast = 2;
  // The dialog's content does not matter here; a conversation is only needed to call takeItem().
  start(Openers);
  // Indexes count from 0, so with one item 1 is already out of range. This call comes first, while
  // there is still an item it could wrongly take.
  EXPECT_FALSE(conversation->takeItem(1));
  EXPECT_TRUE(conversation->takeItem(0));
  EXPECT_TRUE(world.player.backpack.empty());
  EXPECT_EQ(world.player.Traglast, 0);
}

const char* const Reward = R"(
  <disput id="1"><condition questnr="0"/><option_lohn dest_true="2" dest_false="3" text="Danke." item="%s"/></disput>
  <disput id="2"><npc text="Gern."/><option dest="9999" text="Ende"/></disput>
  <disput id="3"><npc text="Oh."/><option dest="9999" text="Ende"/></disput>)";

TEST_F(Talk, ARewardItemGoesIntoTheBackpackWithItsWeight) {
  // Registers the item under the same path spelling that the dialog names, so the fixture can
  // supply it without a real file.
  world.itemFiles["Items\\Brot.txt"] = {L"Brot", 0.5f};
  char body[1024];
  std::snprintf(body, sizeof body, Reward, "Items\\Brot.txt");
  start(body);
  ASSERT_TRUE(conversation->advance());
  ASSERT_TRUE(answer(1));
  EXPECT_EQ(shown(), 2);
  EXPECT_EQ(world.backpackNames(), std::vector<std::wstring>{L"Brot"});
  EXPECT_FLOAT_EQ(world.player.Traglast, 0.5f);

  // Only files make items: a missing one gives nothing and takes the failure target.
  std::snprintf(body, sizeof body, Reward, "Items\\Fehlt.txt");
  start(body);
  ASSERT_TRUE(conversation->advance());
  ASSERT_TRUE(answer(1));
  EXPECT_EQ(shown(), 3);
  // The one item is the Brot from the first dialog, since start() kept the world.
  EXPECT_EQ(world.player.backpack.size(), 1u);
}

TEST_F(Talk, RewardItemsComeFromTheGamesItemFiles) {
  char body[1024];
  std::snprintf(body, sizeof body, Reward, "Items\\Brot.txt");
  // Made absolute before InGameDirectory takes effect; a relative path would afterwards be looked
  // up from the game's directory.
  const std::string file = std::filesystem::absolute(writeDialogFile("reward", body)).string();
  InGameDirectory inGame;
  DialogWorld real;
  ConversationServices services = real.services();
  services.loadItem = nullptr;  // the item files themselves
  Conversation talk(services);
  talk.load(file);
  ASSERT_TRUE(talk.advance());
  talk.answer = 1;
  ASSERT_TRUE(talk.advance());
  EXPECT_EQ(talk.current->first, 2);
  ASSERT_EQ(real.player.backpack.size(), 1u);
  EXPECT_EQ(real.player.backpack[0]->Name, L"Brot");
  // The exact weight belongs to the game's data, so the test asks only that some weight was added.
  EXPECT_GT(real.player.Traglast, 0);
}

TEST_F(Talk, OnlyTheLastScriptAnswerIsRemembered) {
  start(R"(<disput id="1"><condition questnr="0"/>
             <option_script dest="2" text="Weg" script="Scripts\weg.lua"/></disput>
           <disput id="2"><option_script dest="3" text="Lied" script="Scripts/lied.lua"/></disput>
           <disput id="3"><option dest="9999" text="Ende"/></disput>)");
  ASSERT_TRUE(conversation->advance());
  // Showing a node that offers a script answer records nothing; choosing the answer does.
  EXPECT_EQ(conversation->scriptPath, "");
  ASSERT_TRUE(answer(1));
  EXPECT_EQ(conversation->scriptPath, "Scripts\\weg.lua");
  ASSERT_TRUE(answer(1));
  EXPECT_EQ(conversation->scriptPath, "Scripts/lied.lua");
  EXPECT_FALSE(answer(1));
  // The last answer was a plain one. It ends the dialog without clearing the remembered path, so
  // the path can still be read once the dialog is over. Slashes stay as the file spells them.
  EXPECT_EQ(conversation->scriptPath, "Scripts/lied.lua");
}

TEST_F(Talk, AHealingNodeHealsSevenUpToTheMaximum) {
  struct Case {
    int16_t before, after;
  } cases[] = {{95, 100}, {50, 57}, {100, 100}, {93, 100}};
  for (const Case& c : cases) {
    // Healing happens as the node is shown, with no answer given, so the starting value must be in
    // place before advance(). 95 + 7 is capped at 100, 93 + 7 reaches it exactly, and 50 becomes
    // 57.
    world.player.Trefferpunkte = c.before;
    start(R"(<disput id="1"><condition questnr="0"/><heilung/><option dest="9999" text="Ende"/></disput>)");
    ASSERT_TRUE(conversation->advance());
    EXPECT_EQ(world.player.Trefferpunkte, c.after) << c.before;
  }
}

// A node that updates the quest at that position and leads back to itself.
std::string updating(int status, int step, int position = 2) {
  // Answer 1 returns to the same node, so a test can show it twice and see whether the update is
  // applied again. The position counts from 1 in the quest list and is not a quest id.
  return "<disput id=\"1\"><condition questnr=\"0\"/><update questnr=\"" + std::to_string(position) +
         "\" status=\"" + std::to_string(status) +
         "\" schritt=\"" + std::to_string(step) + "\"/><option dest=\"1\" text=\"nochmal\"/></disput>";
}

TEST_F(Talk, QuestUpdatesGoForwardByPositionAndFinishingPaysOnce) {
  // Status is compared before step, so (2,9) lies behind (3,0) despite its higher step. A finished
  // one-time quest is already at (4,0) on the second showing and pays nothing more. A repeatable
  // one returns to (3,0) after paying, so the second showing finishes it again.
  struct Case {
    const char* what;
    QuestStatus status;
    int16_t progress;
    bool repeatable;
    int update, step;
    QuestStatus statusAfter;
    int16_t progressAfter;
    int payments;  // over the first showing and one showing again
    int sounds;
  } cases[] = {
      {"(3,1) to (4,0) pays once", 3, 1, false, 4, 0, 4, 0, 1, 1},
      {"repeatable: pays each time", 3, 1, true, 4, 0, 3, 0, 2, 2},
      {"(3,2) on (3,2) is no step", 3, 2, false, 3, 2, 3, 2, 0, 0},
      {"(2,9) on (3,0) would go back", 3, 0, false, 2, 9, 3, 0, 0, 0},
      {"(3,5) on (3,2) goes on", 3, 2, false, 3, 5, 3, 5, 0, 0},
      {"(3,0) on (0,0) accepts the quest", 0, 0, false, 3, 0, 3, 0, 0, 0},
      {"status 5 is not a status", 3, 0, false, 5, 0, 3, 0, 0, 0},
      {"status 65535 neither", 0, 0, false, 65535, 0, 0, 0, 0, 0},
      {"(4,3) on a finished quest: the sound, no pay", 4, 0, false, 4, 3, 4, 3, 0, 1},
  };
  for (const Case& c : cases) {
    DialogWorld fresh;
    // A decoy at position 1 with large rewards. The target has id 7 but stands at position 2, so a
    // lookup by id would miss it and an index off by one would pay 999.
    fresh.addQuest(1, 0, 0, 999, 999);
    fresh.addQuest(7, c.status, c.progress, 12.5f, 40, c.repeatable);
    fresh.player.Geld = 5;
    Conversation talk(fresh.services());
    talk.load(writeDialogFile("quest", updating(c.update, c.step)));
    ASSERT_TRUE(talk.advance()) << c.what;
    talk.answer = 1;
    ASSERT_TRUE(talk.advance()) << c.what;
    const Quest& q = *fresh.quests[1];
    EXPECT_EQ(q.status, c.statusAfter) << c.what;
    EXPECT_EQ(q.progress, c.progressAfter) << c.what;
    // Paid once this gives 5 + 40 = 45 gold; the repeatable quest, paid twice, gives 85.
    EXPECT_EQ(fresh.player.Geld, 5 + 40 * c.payments) << c.what;
    EXPECT_FLOAT_EQ(fresh.player.EP, 12.5f * c.payments) << c.what;
    EXPECT_EQ(static_cast<int>(fresh.sounds.size()), c.sounds) << c.what;
    for (const auto& sound : fresh.sounds) {
      EXPECT_EQ(sound.first, "Data/SFX/Sound/Questbelohnung.mp3");
      EXPECT_EQ(sound.second, 1.0f);
    }
    const Quest& other = *fresh.quests[0];
    EXPECT_EQ(other.status, 0) << c.what << ": position 1 stays";
  }
}

TEST_F(Talk, AnUpdateOutsideTheQuestListChangesNothing) {
  world.addQuest(2, 3, 0, 10, 10);
  // The only quest has id 2 and stands at position 1. The entry "2" therefore also shows that an
  // id is not accepted as a position.
  for (const char* position : {"0", "-1", "2", "99"}) {
    start(std::string("<disput id=\"1\"><condition questnr=\"0\"/><update questnr=\"") + position +
          "\" status=\"4\"/><option dest=\"9999\" text=\"Ende\"/></disput>");
    ASSERT_TRUE(conversation->advance()) << position;
    EXPECT_EQ(world.quests[0]->status, 3) << position;
    EXPECT_TRUE(world.sounds.empty()) << position;
  }
}

TEST_F(Talk, RewardsPaidAgainAndAgainStopAtTheLargestAmountOfGold) {
  world.addQuest(1, 3, 0, 0, 2000000000, true);
  world.player.Geld = 2000000000;
  start(updating(4, 0, 1));
  ASSERT_TRUE(conversation->advance());
  // 2000000000 + 2000000000 does not fit 32 signed bits; the sum is held at the largest value
  // instead of wrapping to a negative one.
  EXPECT_EQ(world.player.Geld, 2147483647);
}

TEST_F(Talk, ThePage) {
  world.player.Name = L"J\u00F6rin";
  start(R"(<meta name="Bauer Hans"/><disput id="1"><condition questnr="0"/><npc text="Grüß dich!#Was willst du?"/>
             <option dest="9999" text="Arbeit?"/><option dest="9999" text="Nichts.#Wirklich nichts."/></disput>)");
  ASSERT_TRUE(conversation->advance());
  EXPECT_EQ(conversation->title, "Bauer Hans:\n");
  EXPECT_EQ(conversation->characterText, "Grüß dich!\nWas willst du?\n\n");
  // Counts the lines of text only; the blank line that closes characterText is not included.
  EXPECT_EQ(conversation->characterLines, 2);
  EXPECT_EQ(conversation->playerLabel, "Jörin:\n");
  // A # breaks the line inside an answer too, and the continuation is indented by six spaces so it
  // does not look like a new answer.
  EXPECT_EQ(conversation->answersText, "\n1.   Arbeit?\n\n2.   Nichts.\n      Wirklich nichts.\n");
}

TEST_F(Talk, ALongWordNeitherEmptiesThePageNorSkipsTheQuestUpdate) {
  world.addQuest(3, 0, 0);
  start("<disput id=\"1\"><condition questnr=\"0\"/><update questnr=\"1\" status=\"3\"/><npc text=\"" +
        std::string(100, 'x') + "\"/><option dest=\"9999\" text=\"Ende\"/></disput>");
  ASSERT_TRUE(conversation->advance());
  // A word without spaces is split hard at 80 characters: 100 becomes 80 + 20, which makes two
  // lines.
  EXPECT_EQ(conversation->characterText, std::string(80, 'x') + "\n" + std::string(20, 'x') + "\n\n");
  EXPECT_EQ(conversation->characterLines, 2);
  EXPECT_FALSE(conversation->answersText.empty());
  EXPECT_EQ(world.quests[0]->status, 3);
}

}  // namespace
}  // namespace kelvanor::test
