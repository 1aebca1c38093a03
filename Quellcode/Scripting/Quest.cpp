#include "Scripting/Quest.h"

#include <cstdint>

#include "Platform/TextCodec.h"
#include "Quests/Quest.h"
#include "Scripting/ScriptAccess.h"

namespace Scripting {

std::string Quest::getName() {
  return accessGame(std::string(), [&](ScriptWorld& game) {
    return quest && game.holdsQuest(quest) ? kelvanor::platform::wideToUtf8(quest->name)
                                           : std::string();
  });
}

int Quest::getStatus() {
  return accessGame(-1, [&](ScriptWorld& game) {
    return quest && game.holdsQuest(quest) ? static_cast<int>(quest->status) : -1;
  });
}

int Quest::getFortschritt() {
  return accessGame(-1, [&](ScriptWorld& game) {
    return quest && game.holdsQuest(quest) ? static_cast<int>(quest->progress) : -1;
  });
}

bool Quest::advance(double status, double schritt) {
  const int32_t to = scriptInteger(status), step = scriptInteger(schritt);
  if (to < 0 || to > 4 || step < 0 || step > INT16_MAX) return false;
  return accessGame(false, [&](ScriptWorld& game) {
    return quest && game.holdsQuest(quest) && quest->moveOn(to, step);
  });
}

}  // namespace Scripting
