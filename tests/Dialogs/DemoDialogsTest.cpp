// The demo world's dialogs stay sound: every dialog a character names is there and reads
// cleanly, uses only the elements the game knows, leads only to its own nodes or to the end,
// names quests, items and scripts that exist, and every page fits the window.
#include <gtest/gtest.h>

#include <lua.hpp>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "Dialogs/Conversation.h"
#include "Creatures/CreatureFile.h"
#include "Creatures/Lebewesen.h"
#include "Dialogs/Dialog.h"
#include "Dialogs/DialogFile.h"
#include "Dialogs/DialogScript.h"
#include "Items/Item.h"
#include "Platform/Paths.h"
#include "Platform/TextCodec.h"
#include "Quests/QuestVektor.h"
#include "World/SectorFile.h"
#include "Xml/XmlDocument.h"
#include "support/GameDirectory.h"
#include "support/LogEntries.h"
#include "support/TestSupport.h"

namespace kelvanor::test {
namespace {

namespace fs = std::filesystem;

// The demo's mark for "the dialog ends here": a target that names no node.
constexpr uint16_t EndMark = 9999;

// The path is kept as the sector file spells it, backslashes included. Later comparisons with
// directory entries depend on that spelling.
struct Named {
  std::string character, dialogFile;
};

// Every character of every sector file with the dialog it names.
std::vector<Named> charactersWithDialogs() {
  // Walks the level folder with its subfolders and keeps only the character records of each sector
  // file. Nothing is filtered out by name, so characters sharing a dialog yield several entries
  // with the same path.
  std::vector<Named> found;
  for (const auto& entry : fs::recursive_directory_iterator(gameDir() / "Level")) {
    if (entry.path().extension() != ".txt") continue;
    const sector::SectorFileContents contents = sector::readSectorFile(entry.path().string());
    for (const sector::SectorRecord& record : contents.records)
      if (const auto* figur = std::get_if<sector::FigurRecord>(&record.body))
        found.push_back({figur->name, figur->dialogFile});
  }
  return found;
}

const std::set<std::string> RootElements = {"meta", "disput"};
const std::set<std::string> NodeElements = {"npc",         "condition",   "update",      "heilung", "option",
                                            "option_lohn", "option_item", "option_script"};

void checkElementNames(const XmlElement* root, const std::string& file) {
  for (const XmlElement& e : root->children) {
    EXPECT_TRUE(RootElements.count(e.name)) << file << ": <" << e.name << "> is not read";
    if (e.name != "disput") continue;
    EXPECT_NE(e.attribute("id"), nullptr) << file << ": a node without id";
    for (const XmlElement& c : e.children)
      EXPECT_TRUE(NodeElements.count(c.name)) << file << ": <" << c.name << "> is not read";
  }
}

class DemoDialogs : public testing::Test {
 protected:
  // Fills both lookups the tests use: the quest list in its file order, because updates address
  // positions, and the item names in UTF-8, because costs are written that way in the dialogs. A
  // fatal failure here keeps the test body from running.
  void SetUp() override {
    loadQuestList(quests);
    ASSERT_FALSE(quests.empty());
    for (const auto& entry : fs::directory_iterator("Items")) {
      if (entry.path().extension() != ".txt") continue;
      Item* item = loadItem("Items/" + entry.path().filename().string());
      ASSERT_NE(item, nullptr) << entry.path();
      itemNames.insert(platform::wideToUtf8(item->Name));
      // loadItem() hands over ownership, and only the name is needed.
      delete item;
    }
  }
  void TearDown() override {
    for (Quest* q : quests) delete q;
  }

  // What the characters' dialogs hand out (item name in UTF-8 -> its file) and ask for by name
  // (where, answer); gold is not an item.
  struct DialogItems {
    std::map<std::string, std::string> handedOut;
    std::vector<std::pair<std::string, DialogOption>> asks;
  };
  static DialogItems dialogItems() {
    DialogItems found;
    for (const Named& c : charactersWithDialogs()) {
      std::string speaker;
      DialogNodes nodes;
      loadDialog(c.dialogFile, speaker, nodes);
      for (const auto& [id, node] : nodes)
        for (const DialogOption& o : node.options) {
          if (!o.rewardItem.empty()) {
            Item* item = loadItem(o.rewardItem);
            if (item) found.handedOut[platform::wideToUtf8(item->Name)] = o.rewardItem;
            delete item;
          } else if (!o.costItem.empty() && o.costItem != "Geld" && o.costItem != "GELD") {
            found.asks.emplace_back(c.dialogFile + " node " + std::to_string(id), o);
          }
        }
    }
    return found;
  }

  // For conditions, which name quests by id. Updates go by position and are checked against the
  // list's size instead.
  bool questWithId(int32_t id) const {
    return std::any_of(quests.begin(), quests.end(), [&](const Quest* q) { return q->id == id; });
  }

  // Builds the script as for a speaking character and compiles it without running it, so syntax
  // errors are found but runtime errors are not. A failed ASSERT leaves only this helper; the
  // calling test goes on.
  void checkScript(const std::string& path, const std::string& where) {
    const std::string text = readScriptFile(path);
    ASSERT_NE(text, "ERROR") << where << ": " << path;
    const std::string script = insertIntoMain(text, callerPrelude("Holzfaeller_Jost"));
    ASSERT_NE(script, "ERROR") << where << ": " << path << " has no function main(core)";
    lua_State* L = luaL_newstate();
    // The message is evaluated only on failure, when Lua has left its error text on top of the
    // stack. EXPECT is used so that lua_close() is still reached.
    EXPECT_EQ(luaL_loadstring(L, script.c_str()), 0) << where << ": " << path << ": " << lua_tostring(L, -1);
    lua_close(L);
  }

  // Every target of the answer names a node of the file or is the end mark.
  void checkTarget(const DialogNodes& nodes, uint16_t target, const std::string& where) {
    EXPECT_TRUE(target == EndMark || nodes.count(target)) << where << ": target " << target << " names no node";
  }

  LogWatch log;
  // Built before SetUp() runs, which is why relative paths such as Items and Dialoge reach the
  // game's data there.
  InGameDirectory inGame;
  std::vector<Quest*> quests;
  std::set<std::string> itemNames;
};

TEST_F(DemoDialogs, EveryCharacterNamesADialogThatReadsCleanly) {
  const std::vector<Named> characters = charactersWithDialogs();
  ASSERT_GE(characters.size(), 8u);
  std::set<std::string> files;
  for (const Named& c : characters) {
    SCOPED_TRACE(c.character + " " + c.dialogFile);
    EXPECT_TRUE(fs::exists(platform::toPath(c.dialogFile)));
    files.insert(c.dialogFile);

    testing::internal::CaptureStdout();
    const XmlDocument document = loadXmlDocument(c.dialogFile);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    ASSERT_NE(document.root, nullptr);
    checkElementNames(document.root.get(), c.dialogFile);
  }
  // Every dialog file of the demo belongs to a character.
  for (const auto& entry : fs::directory_iterator("Dialoge"))
    EXPECT_TRUE(files.count("Dialoge\\" + entry.path().filename().string())) << entry.path();
  EXPECT_TRUE(log.entries().empty()) << log.entries().front();
}

TEST_F(DemoDialogs, EveryNodeAnswerQuestItemAndScriptIsSound) {
  // Collects the dialog features met across all characters; the comparison at the end requires the
  // demo to show each of them at least once. A new kind of feature needs an insert here and an
  // entry in that set.
  std::set<std::string> used;  // what the dialogs use between them
  for (const Named& c : charactersWithDialogs()) {
    SCOPED_TRACE(c.dialogFile);
    std::string speaker;
    DialogNodes nodes;
    loadDialog(c.dialogFile, speaker, nodes);
    EXPECT_FALSE(speaker.empty()) << "no <meta name>";
    ASSERT_FALSE(nodes.empty());
    // 0 marks an unconditional opener. A node without a condition holds -1 and never opens a
    // dialog, so it does not count.
    EXPECT_TRUE(std::any_of(nodes.begin(), nodes.end(), [](const auto& n) { return n.second.conditionQuest == 0; }))
        << "no unconditional opener";
    for (const auto& [id, node] : nodes) {
      const std::string where = c.dialogFile + " node " + std::to_string(id);
      EXPECT_FALSE(node.npcText.empty()) << where;
      // The dialog has no close key: a page without answers would stay open for good.
      EXPECT_GE(node.options.size(), 1u) << where << " has no answer";
      EXPECT_LE(node.options.size(), 9u) << where << ": only the keys 1 to 9 answer";
      if (node.conditionQuest > 0) {
        used.insert("condition");
        EXPECT_TRUE(questWithId(node.conditionQuest)) << where << ": no quest with id " << node.conditionQuest;
        EXPECT_LE(node.conditionStatus, 4) << where;
      }
      if (node.updateQuest > 0) {
        used.insert("update");
        // Positions count from 1, so one equal to the list's size is still valid.
        EXPECT_LE(static_cast<std::size_t>(node.updateQuest), quests.size()) << where;
        EXPECT_LE(node.updateStatus, 4) << where;
        if (node.updateStatus == 4) used.insert("reward");
      }
      if (node.heals) used.insert("heal");
      for (const DialogOption& o : node.options) {
        EXPECT_FALSE(o.text.empty()) << where;
        checkTarget(nodes, o.destination, where);
        if (o.destination == EndMark) used.insert("end");
        // Only reward and cost answers can fail, so only they need a valid second target. Plain
        // and script answers have just the one.
        if (!o.rewardItem.empty()) {
          used.insert("reward item");
          checkTarget(nodes, o.failureDestination, where);
          Item* item = loadItem(o.rewardItem);
          EXPECT_NE(item, nullptr) << where << ": " << o.rewardItem;
          delete item;
        } else if (!o.costItem.empty()) {
          checkTarget(nodes, o.failureDestination, where);
          // An amount of 0 always succeeds, so a forgotten zahl would give the goods away.
          EXPECT_GT(o.amount, 0) << where;
          if (o.costItem == "Geld" || o.costItem == "GELD") {
            used.insert("gold");
          } else {
            used.insert("item by name");
            EXPECT_TRUE(itemNames.count(o.costItem)) << where << ": no item is named " << o.costItem;
          }
        } else if (!o.scriptPath.empty()) {
          used.insert("script");
          checkScript(o.scriptPath, where);
        }
      }
    }
  }
  // Exact equality: a feature that no dialog uses any more fails the test, as does one missing
  // from this list.
  EXPECT_EQ(used, (std::set<std::string>{"condition", "update", "reward", "heal", "end", "reward item", "gold",
                                         "item by name", "script"}));
  EXPECT_TRUE(log.entries().empty()) << log.entries().front();
}

// What a dialog asks for by name can be had: enough of it lies in the world (a creature's loot,
// which its record gives or else its creature file, or a chest), or another dialog hands it out.
TEST_F(DemoDialogs, EveryItemAskedForCanBeFoundInTheWorld) {
  std::map<std::string, int> inTheWorld;  // item name (UTF-8) -> copies
  auto count = [&](const std::string& file) {
    Item* item = loadItem(file);
    ASSERT_NE(item, nullptr) << file;
    ++inTheWorld[platform::wideToUtf8(item->Name)];
    delete item;
  };
  for (const auto& entry : fs::recursive_directory_iterator(gameDir() / "Level")) {
    if (entry.path().extension() != ".txt") continue;
    for (const sector::SectorRecord& record : sector::readSectorFile(entry.path().string()).records) {
      if (const auto* creature = std::get_if<sector::CreatureRecord>(&record.body)) {
        if (creature->itemCount > 0) {
          for (const std::string& file : creature->items) count(file);
        } else if (creature->itemCount == 0) {
          const sector::CreatureKind& kind = sector::creatureKinds()[creature->kind];
          for (const std::string& file : readCreatureFile(kind.creatureFile, kind.kindKey).lootItems)
            if (!file.empty()) count(file);
        }
      } else if (const auto* chest = std::get_if<sector::KisteRecord>(&record.body)) {
        for (const std::string& file : chest->items) count(file);
      }
    }
  }
  const DialogItems dialogs = dialogItems();
  ASSERT_FALSE(dialogs.asks.empty());
  for (const auto& [where, o] : dialogs.asks)
    EXPECT_TRUE(dialogs.handedOut.count(o.costItem) || inTheWorld[o.costItem] >= o.amount)
        << where << " asks for " << o.amount << " " << o.costItem << "; the world holds " << inTheWorld[o.costItem];
}

// A quest item (one a dialog hands out and another asks for by name) cannot be had twice from
// the dialogs: every conversation of every character, from every state of the quests the
// dialogs reach, and with the item lost on the way (left in a chest), gives it only to a player
// who has none. So Jost writes a lost letter anew only when it is really lost.
TEST_F(DemoDialogs, NoAnswerGivesAQuestItemToAPlayerWhoHasOne) {
  std::vector<std::string> files;
  for (const Named& c : charactersWithDialogs()) files.push_back(c.dialogFile);
  const DialogItems dialogs = dialogItems();
  std::map<std::string, std::string> given = dialogs.handedOut;
  std::set<std::string> asked;
  for (const auto& [where, o] : dialogs.asks) asked.insert(o.costItem);
  std::vector<std::string> questItems;
  for (const auto& [name, file] : given)
    if (asked.count(name)) questItems.push_back(name);
  ASSERT_FALSE(questItems.empty()) << "the letter to Lene";

  // What the dialogs change and read: each quest's status and step, and how many of each quest
  // item the player carries.
  struct State {
    std::vector<std::pair<QuestStatus, int16_t>> quests;
    std::vector<int> carried;
    bool operator<(const State& o) const { return std::tie(quests, carried) < std::tie(o.quests, o.carried); }
  };
  State start;
  for (const Quest* q : quests) start.quests.emplace_back(q->status, q->progress);
  start.carried.assign(questItems.size(), 0);

  // Talks to the character of the file from the state, answering as the path says; gives the
  // state after every page, or stops early when the dialog ends or the path has no such answer.
  auto talk = [&](const State& from, const std::string& file, const std::vector<int16_t>& path,
                  std::vector<State>& after, bool& open) {
    std::vector<Quest*> list;
    for (std::size_t i = 0; i < quests.size(); ++i) {
      list.push_back(new Quest(*quests[i]));
      list.back()->status = from.quests[i].first;
      list.back()->progress = from.quests[i].second;
    }
    Lebewesen player;
    player.Name = L"Jorin";
    player.Geld = 100000;
    for (std::size_t i = 0; i < questItems.size(); ++i)
      for (int n = 0; n < from.carried[i]; ++n) player.backpack.push_back(loadItem(given[questItems[i]]));
    ConversationServices services;
    services.player = &player;
    services.quests = &list;
    Conversation conversation(services);
    conversation.load(file);
    auto snapshot = [&] {
      State s;
      for (const Quest* q : list) s.quests.emplace_back(q->status, q->progress);
      for (const std::string& name : questItems)
        s.carried.push_back(static_cast<int>(std::count_if(player.backpack.begin(), player.backpack.end(),
            [&](const Item* item) { return platform::wideToUtf8(item->Name) == name; })));
      after.push_back(s);
    };
    open = conversation.advance();
    if (open) snapshot();
    for (std::size_t k = 0; open && k < path.size(); ++k) {
      if (static_cast<std::size_t>(path[k]) > conversation.answerCount()) {
        open = false;
        break;
      }
      conversation.answer = path[k];
      open = conversation.advance();
      snapshot();
    }
    for (Quest* q : list) delete q;
  };

  std::set<State> seen{start};
  std::vector<State> queue{start};
  std::size_t conversations = 0;
  while (!queue.empty()) {
    const State state = queue.back();
    queue.pop_back();
    std::vector<State> next;
    for (std::size_t i = 0; i < questItems.size(); ++i)
      if (state.carried[i] > 0) {
        State lost = state;
        lost.carried[i] = 0;
        next.push_back(lost);
      }
    for (const std::string& file : files) {
      // Every answer path of up to five answers.
      std::vector<std::vector<int16_t>> paths{{}};
      for (std::size_t at = 0; at < paths.size(); ++at) {
        std::vector<State> after;
        bool open = false;
        talk(state, file, paths[at], after, open);
        ++conversations;
        for (const State& s : after) {
          for (std::size_t i = 0; i < questItems.size(); ++i)
            EXPECT_LE(s.carried[i], 1) << file << ": a second " << questItems[i] << " after answering "
                                       << ::testing::PrintToString(paths[at]);
          next.push_back(s);
        }
        if (open && paths[at].size() < 5)
          for (int16_t a = 1; a <= 9; ++a) {
            std::vector<int16_t> longer = paths[at];
            longer.push_back(a);
            paths.push_back(longer);
          }
      }
    }
    for (const State& s : next)
      if (seen.insert(s).second) queue.push_back(s);
    if (::testing::Test::HasFailure()) break;
  }
  // The letter is had, lost and written anew on the way.
  EXPECT_GT(seen.size(), 3u);
  EXPECT_GT(conversations, 100u);
}

// Walks every node as the game shows it: the page must fit the 800 × 600 window.
TEST_F(DemoDialogs, EveryPageFitsTheWindow) {
  std::size_t longest = 0;
  for (const Named& c : charactersWithDialogs()) {
    DialogNodes all;
    std::string speaker;
    loadDialog(c.dialogFile, speaker, all);
    for (const auto& entry : all) {
      Lebewesen player;
      player.Name = L"Jorin";
      DialogServices services;
      services.conversation.player = &player;
      services.queueScript = [](const std::string&) { return true; };
      Dialog dialog(services);
      dialog.load(c.dialogFile);
      dialog.conversation.current = dialog.conversation.nodes.find(entry.first);
      // Shown through an answer that leads to it.
      DialogNode via;
      DialogOption to;
      to.destination = static_cast<uint16_t>(entry.first);
      via.options.push_back(to);
      dialog.conversation.nodes[-1000] = via;
      dialog.conversation.current = dialog.conversation.nodes.find(-1000);
      dialog.conversation.answer = 1;
      ASSERT_TRUE(dialog.advance()) << c.dialogFile << " node " << entry.first;
      const std::vector<Dialog::Text> texts = dialog.pageTexts();
      ASSERT_EQ(texts.size(), 4u);
      const std::string& answers = texts[3].caption;
      const int answerLines = static_cast<int>(std::count(answers.begin(), answers.end(), '\n'));
      EXPECT_LE(answerLines * 20, texts[3].height) << c.dialogFile << " node " << entry.first;
      longest = std::max(longest, texts[1].caption.size() + answers.size());
    }
  }
  EXPECT_GT(longest, 0u);
}

}  // namespace
}  // namespace kelvanor::test
