#pragma once
// What the dialog window shows and does, without the window: the node graph, the opening rule,
// the answers with their costs, rewards and scripts, healing, quest updates and the wrapped page.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "Dialogs/DialogNode.h"

namespace kelvanor {

class Item;
class Lebewesen;
class Quest;
struct XmlElement;

inline constexpr const char* QuestRewardSound = "Data/SFX/Sound/Questbelohnung.mp3";

// What a conversation changes and asks for; the game's own, or a test's fakes.
struct ConversationServices {
  Lebewesen* player = nullptr;                 // gold, experience, hit points, backpack, load
  std::vector<Quest*>* quests = nullptr;       // the game's quest list
  std::function<void(const std::string& file, float volume)> playSound;  // may be empty
  std::function<Item*(const std::string& file)> loadItem;                // empty: the item files
};

class Conversation {
 public:
  explicit Conversation(ConversationServices services);
  Conversation(const Conversation&) = delete;
  Conversation& operator=(const Conversation&) = delete;

  // Reads the dialog file; always true: an unreadable file leaves no node, and the first
  // advance then ends the dialog.
  bool load(const std::string& file);
  // The speaker and the nodes from the root; the current node is the lowest id, the answer 0.
  void parse(const XmlElement* root);

  // One step: with answer 0 the opening node, else the target of the current node's answer.
  // False when the dialog is over (no node to show).
  bool advance();

  // The reward item of that file into the backpack, its weight onto the load.
  bool giveItem(const std::string& file);
  // Takes the backpack entry out, lowers the load (not below 0) and deletes the item.
  bool takeItem(std::size_t index);

  // Answers of the node shown; 0 when there is none.
  std::size_t answerCount() const;

  ConversationServices services;
  std::string speakerName;  // UTF-8
  DialogNodes nodes;
  DialogNodes::const_iterator current;  // nodes.end() when none
  int16_t answer = 0;       // 0: choose the opening node; 1 to 9: the answer chosen
  std::string scriptPath;   // of the last script answer chosen

  // The page: title, the character's wrapped text, its line count, the player's label and the
  // numbered answers (UTF-8).
  std::string title;
  std::string characterText;
  int32_t characterLines = 0;
  std::string playerLabel;
  std::string answersText;

 private:
  bool open();
  uint16_t answerTarget(const DialogOption& option);
  int32_t owned(const std::string& costItem) const;
  void pay(const std::string& costItem, uint16_t amount);
  void show(const DialogNode& node);
  void updateQuest(const DialogNode& node);
};

}  // namespace kelvanor
