#pragma once
// One SCRIPT record of a sector file: a script to start once, or within a window of game time.
// The sector owns its entries; the script engine checks the active sector's list.
#include <cstdint>
#include <string>
#include <utility>

namespace Scripting {

struct ScriptScheduleEntry {
  ScriptScheduleEntry(std::string name_, int32_t kind_, int32_t startHour_, int32_t startMinute_,
                      int32_t endHour_, int32_t endMinute_, int32_t extra1_, int32_t extra2_)
      : name(std::move(name_)), kind(kind_), startHour(startHour_), startMinute(startMinute_),
        endHour(endHour_), endMinute(endMinute_), extra1(extra1_), extra2(extra2_) {}

  std::string name;  // the script file
  int32_t kind;      // 1 once, 2 within the window, other values never
  int32_t startHour, startMinute, endHour, endMinute;  // hours as the clock shows them
  int32_t extra1, extra2;                              // read, not used
  bool armed = true;  // a kind-2 entry starts only while armed
};

}  // namespace Scripting
