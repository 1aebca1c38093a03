#pragma once
// A script's handle on one quest of the quest list.
#include <string>

#include "Scripting/ScriptHandles.h"

namespace kelvanor {
class Quest;
}

namespace Scripting {

class Quest {
 public:
  Quest() = default;
  explicit Quest(kelvanor::Quest* quest_) : quest(quest_) {}

  // The name as UTF-8; "" without a quest.
  std::string getName();
  // −1 without a quest.
  int getStatus();
  int getFortschritt();
  // Moves the quest on to the status (0 … 4) and step as a dialog's update does, never back, and
  // pays no reward; true when it moved. The status is saved with the quest, so a script can
  // remember with it what it did once per game.
  bool advance(double status, double schritt);

  kelvanor::Quest* quest = nullptr;  // not owned

  SCRIPTING_ARENA_OBJECT
};

}  // namespace Scripting
