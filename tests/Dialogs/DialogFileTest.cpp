// Dialog files: the node map, the answers numbered by kind, ids, defaults and opener marks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Dialogs/Conversation.h"
#include "DialogFixture.h"

namespace kelvanor::test {
namespace {

// Loads a small dialog body into a Conversation and mostly examines the resulting node map without
// playing the dialog. The world is declared first because the conversation's initializer asks it
// for services, and the constructor body then writes the file and loads it. node() uses at(), so a
// missing id throws instead of quietly adding an empty node. Tests about order and defaults rely
// on answers being regrouped by kind, so an index into options is not the position in the file.
struct Loaded {
  DialogWorld world;
  Conversation conversation{world.services()};
  explicit Loaded(const std::string& body) { conversation.load(writeDialogFile("parse", body)); }
  const DialogNode& node(int32_t id) const { return conversation.nodes.at(id); }
};

// Keeps the map's own order, so comparing the result also checks that the walk is ascending.
std::vector<int32_t> ids(const Conversation& c) {
  std::vector<int32_t> found;
  for (const auto& entry : c.nodes) found.push_back(entry.first);
  return found;
}

TEST(DialogFile, ReadsEveryElementOfANode) {
  // The answers stand in the reverse of their final order, and meta, npc, condition and update are
  // doubled. The first of each pair counts, and the unknown element is passed over without
  // affecting the rest.
  Loaded d(R"(<meta name="Bauer Hans"/><meta name="Zweiter"/>
    <disput id="4"><npc text="Grüß dich!#Was willst du?"/><npc text="nicht dies"/>
      <condition questnr="2" status="3" schritt="1"/><condition questnr="9"/>
      <update questnr="1" status="4" schritt="2"/><update questnr="7"/>
      <heilung/><unbekannt dest="1"/>
      <option_script dest="5" text="Zeig mir den Weg." script="Scripts\weg.lua"/>
      <option_item dest_true="3" dest_false="4" text="Brot für 5 Gold." item="Geld" zahl="5"/>
      <option_lohn dest_true="6" dest_false="7" text="Danke." item="Items\Brot.txt"/>
      <option dest="2" text="Arbeit?"/></disput>)");
  EXPECT_EQ(d.conversation.speakerName, "Bauer Hans");
  const DialogNode& n = d.node(4);
  // The # is still there: line breaks are made when the page is built, not when the file is read.
  EXPECT_EQ(n.npcText, "Grüß dich!#Was willst du?");
  EXPECT_EQ(n.conditionQuest, 2);
  EXPECT_EQ(n.conditionStatus, 3);
  EXPECT_EQ(n.conditionStep, 1);
  EXPECT_EQ(n.updateQuest, 1);
  EXPECT_EQ(n.updateStatus, 4);
  EXPECT_EQ(n.updateStep, 2);
  EXPECT_TRUE(n.heals);
  ASSERT_EQ(n.options.size(), 4u);
  const DialogOption& plain = n.options[0];
  EXPECT_EQ(plain.text, "Arbeit?");
  EXPECT_EQ(plain.destination, 2);
  const DialogOption& reward = n.options[1];
  EXPECT_EQ(reward.rewardItem, "Items\\Brot.txt");
  EXPECT_EQ(reward.destination, 6);
  EXPECT_EQ(reward.failureDestination, 7);
  const DialogOption& cost = n.options[2];
  EXPECT_EQ(cost.costItem, "Geld");
  EXPECT_EQ(cost.amount, 5);
  EXPECT_EQ(cost.destination, 3);
  EXPECT_EQ(cost.failureDestination, 4);
  EXPECT_TRUE(cost.rewardItem.empty());
  const DialogOption& script = n.options[3];
  EXPECT_EQ(script.scriptPath, "Scripts\\weg.lua");
  EXPECT_EQ(script.destination, 5);
  EXPECT_TRUE(script.costItem.empty() && script.rewardItem.empty());
}

TEST(DialogFile, AnswersAreNumberedByKindNotByFileOrder) {
  Loaded d(R"(<disput id="1">
      <option_script dest="1" text="s" script="x.lua"/><option dest="1" text="o1"/>
      <option_item dest_true="1" text="i" item="Brot" zahl="1"/><option dest="1" text="o2"/>
      <option_lohn dest_true="1" text="l" item="Items/Brot.txt"/></disput>)");
  std::vector<std::string> order;
  for (const DialogOption& o : d.node(1).options) order.push_back(o.text);
  // Plain answers come first, then reward, cost and script answers, with file order kept inside a
  // kind. The script answer stands first in the file but is chosen with 5.
  EXPECT_EQ(order, (std::vector<std::string>{"o1", "o2", "l", "i", "s"}));
}

TEST(DialogFile, IdsKeysAndTheWalkInAscendingOrder) {
  struct Case {
    const char* what;
    const char* body;
    std::vector<int32_t> ids;
    // The node that current points to after loading, before any step. It is not compared when
    // there are no nodes.
    int32_t first;
  } cases[] = {
      {"ids 10, 3, 7 are walked from 3", R"(<disput id="10"/><disput id="3"/><disput id="7"/>)", {3, 7, 10}, 3},
      {"no id is node 0", R"(<disput><npc text="ohne"/></disput><disput id="2"/>)", {0, 2}, 0},
      {"a word as id is node 0", R"(<disput id="zwei"/>)", {0}, 0},
      {"a negative id", R"(<disput id="-4"/><disput id="1"/>)", {-4, 1}, -4},
      {"no disput at all", R"(<meta name="x"/>)", {}, 0},
  };
  for (const Case& c : cases) {
    Loaded d(c.body);
    EXPECT_EQ(ids(d.conversation), c.ids) << c.what;
    if (!c.ids.empty()) {
      ASSERT_NE(d.conversation.current, d.conversation.nodes.end()) << c.what;
      EXPECT_EQ(d.conversation.current->first, c.first) << c.what;
    } else {
      EXPECT_EQ(d.conversation.current, d.conversation.nodes.end()) << c.what;
    }
  }
}

TEST(DialogFile, ARepeatedIdIsReplacedByTheLaterNode) {
  Loaded d(R"(<disput id="5"><npc text="erste"/><option dest="1" text="a"/></disput>
              <disput id="5"><npc text="zweite"/></disput>)");
  EXPECT_EQ(d.conversation.nodes.size(), 1u);
  EXPECT_EQ(d.node(5).npcText, "zweite");
  // The later node replaces the earlier one whole; the first one's answer is not merged in.
  EXPECT_TRUE(d.node(5).options.empty());
}

TEST(DialogFile, NumbersAndTheirDefaults) {
  Loaded d(R"(<disput id="1">
      <option dest="-1" text="minus eins"/>
      <option text="ohne Ziel"/>
      <option dest="" text="leeres Ziel"/>
      <option dest="70000" text="über 16 Bit"/>
      <option_item text="ohne Zahl" item="Brot"/>
      <option_lohn dest_true="2" item="x"/></disput>
    <disput id="2"><option_item dest_true="8" dest_false="9" text="vorher" item="Geld" zahl="50"/>
      <option_item text="danach" item="Geld"/></disput>)");
  // Four plain answers fill 0 to 3. The reward answer is 4 and the cost answer 5, although the
  // cost answer comes earlier in the file.
  const std::vector<DialogOption>& o = d.node(1).options;
  EXPECT_EQ(o[0].destination, 65535) << "-1 in 16 bits";
  EXPECT_EQ(o[1].destination, NoNode) << "a missing target names no node";
  EXPECT_EQ(o[2].destination, NoNode);
  // Targets keep the low 16 bits: 70000 - 65536 = 4464, so this answer would lead to a node 4464
  // if there were one.
  EXPECT_EQ(o[3].destination, 70000 % 65536);
  EXPECT_EQ(o[4].text, "") << "the reward answer comes before the cost answer";
  EXPECT_EQ(o[4].destination, 2);
  EXPECT_EQ(o[4].failureDestination, NoNode);
  EXPECT_EQ(o[5].amount, 0) << "a missing amount";
  EXPECT_EQ(o[5].destination, NoNode);
  EXPECT_EQ(o[5].failureDestination, NoNode);
  // Not what the answer read before it.
  const std::vector<DialogOption>& after = d.node(2).options;
  // The answer before it set 50, 8 and 9. Reusing those values for attributes left out would
  // charge the player and lead to the wrong nodes.
  EXPECT_EQ(after[1].amount, 0);
  EXPECT_EQ(after[1].destination, NoNode);
  EXPECT_EQ(after[1].failureDestination, NoNode);
}

TEST(DialogFile, ConditionsMarkTheOpeners) {
  struct Case {
    const char* what;
    const char* condition;
    // 0 opens unconditionally and -1 never opens. A missing or empty quest number must therefore
    // become -1, not 0, or the node would turn into an opener.
    int32_t quest;
    uint16_t status, step;
  } cases[] = {
      {"quest number 0 without status opens unconditionally", R"(<condition questnr="0"/>)", 0, 0, 0},
      {"no quest number never opens", R"(<condition status="3" schritt="1"/>)", -1, 3, 1},
      {"an empty quest number neither", R"(<condition questnr="" status="2"/>)", -1, 2, 0},
      {"no condition at all", "", -1, 0, 0},
      {"a quest by id", R"(<condition questnr="12" status="3" schritt="2"/>)", 12, 3, 2},
  };
  for (const Case& c : cases) {
    Loaded d(std::string("<disput id=\"1\">") + c.condition + "</disput>");
    const DialogNode& n = d.node(1);
    EXPECT_EQ(n.conditionQuest, c.quest) << c.what;
    EXPECT_EQ(n.conditionStatus, c.status) << c.what;
    EXPECT_EQ(n.conditionStep, c.step) << c.what;
    EXPECT_EQ(n.updateQuest, -1) << c.what;
    EXPECT_FALSE(n.heals) << c.what;
  }
}

TEST(DialogFile, AFileThatCannotBeReadLeavesNoNode) {
  DialogWorld world;
  Conversation conversation{world.services()};
  testing::internal::CaptureStdout();
  // load() returns true even though the file is absent, so its result does not tell whether nodes
  // were read. The empty node map and the first advance() do.
  EXPECT_TRUE(conversation.load("Dialoge\\gibt_es_nicht.xml"));
  const std::string console = testing::internal::GetCapturedStdout();
  EXPECT_NE(console.find("ERROR: Error loading XML file: "), std::string::npos) << console;
  EXPECT_TRUE(conversation.nodes.empty());
  EXPECT_FALSE(conversation.advance()) << "the dialog closes at its first step";
}

}  // namespace
}  // namespace kelvanor::test
