#pragma once
// One node of a conversation (a "disput" of a dialog file) and the player's answers on it.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace kelvanor {

// A target that names no node: answering it ends the dialog. Also what a missing target reads as.
inline constexpr uint16_t NoNode = 65535;

struct DialogOption {
  uint16_t destination = NoNode;         // "dest", or "dest_true" of a reward or cost answer
  std::string text;                      // UTF-8
  uint16_t failureDestination = NoNode;  // "dest_false"
  uint16_t amount = 0;                   // "zahl"
  std::string costItem;                  // "Geld"/"GELD" for gold, else an item's display name
  std::string rewardItem;                // an item file
  std::string scriptPath;                // a Lua file, queued when the dialog closes
};

struct DialogNode {
  std::string npcText;  // UTF-8; '#' breaks the line
  std::vector<DialogOption> options;  // numbered by kind: option, option_lohn, option_item, option_script
  int32_t conditionQuest = -1;  // 0: opens unconditionally; above 0: a quest id; −1: never opens
  uint16_t conditionStatus = 0;
  uint16_t conditionStep = 0;
  int32_t updateQuest = -1;     // a 1-based position in the quest list; 0 or less: no update
  uint16_t updateStatus = 0;
  uint16_t updateStep = 0;
  bool heals = false;
};

using DialogNodes = std::map<int32_t, DialogNode>;

}  // namespace kelvanor
