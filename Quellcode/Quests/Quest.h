#pragma once
// One quest of the game's fixed quest list, and its save exchange.
#include <cstdint>
#include <string>

#include "Serializer/Serializable.h"

namespace kelvanor {

// 3: listed by the quest log; 4: finished. Dialogs may write any value, so it is a plain
// 32-bit number.
using QuestStatus = int32_t;

class Quest : public serialize::Serializable<wchar_t> {
 public:
  ~Quest() override = default;
  // "ID", "Name", "Status", "Fortschritt", "Wiederholbar", "Erfahrungspunkte", "Geld".
  void serialize(serialize::Exchanger<wchar_t>& exchanger) override;

  // Moves the quest on to (status, step) when that lies ahead of where it stands: a higher
  // status, or the same one at a higher step (kept in 16 bits). Never back; true when it moved.
  bool moveOn(QuestStatus newStatus, int32_t step);

  int32_t id = 0;
  std::wstring name;
  QuestStatus status = 0;
  int16_t progress = 0;     // "Fortschritt": the step within the status
  bool repeatable = false;  // "Wiederholbar"
  float experience = 0.0f;  // "Erfahrungspunkte", paid when finished
  int32_t gold = 0;         // "Geld", paid when finished
};

}  // namespace kelvanor
