#include "Quests/Quest.h"

#include "Serializer/Exchanger.h"

namespace kelvanor {

void Quest::serialize(serialize::Exchanger<wchar_t>& e) {
  e.exchange(id, L"ID");
  e.exchange(name, L"Name");
  int32_t statusValue = status;
  e.exchange(statusValue, L"Status");
  status = statusValue;
  e.exchange(progress, L"Fortschritt");
  e.exchange(repeatable, L"Wiederholbar");
  e.exchange(experience, L"Erfahrungspunkte");
  e.exchange(gold, L"Geld");
}

bool Quest::moveOn(QuestStatus newStatus, int32_t step) {
  if (newStatus < status || (newStatus == status && step <= progress)) return false;
  status = newStatus;
  progress = static_cast<int16_t>(step);
  return true;
}

}  // namespace kelvanor
