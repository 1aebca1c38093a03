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

  kelvanor::Quest* quest = nullptr;  // not owned

  SCRIPTING_ARENA_OBJECT
};

}  // namespace Scripting
