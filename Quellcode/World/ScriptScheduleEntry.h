#pragma once
// One SCRIPT record of a sector file: a script to start once, or within a window of game time.
// The sector owns its entries; the script engine checks the active sector's list.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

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

// A sector's entries in file order, which it owns. The script engine reads and arms them, and
// hands back a once-only entry it has started, which then leaves the list.
class ScriptSchedule {
 public:
  ScriptScheduleEntry* add(std::unique_ptr<ScriptScheduleEntry> entry) {
    entries_.push_back(std::move(entry));
    return entries_.back().get();
  }
  std::size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  ScriptScheduleEntry* operator[](std::size_t index) const { return entries_[index].get(); }
  auto begin() const { return entries_.begin(); }
  auto end() const { return entries_.end(); }
  // The once-only entry at that place has started: it is gone, and the later ones move up.
  void started(std::size_t index) { entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(index)); }
  // Frees every entry, with the list's storage.
  void clear() {
    entries_.clear();
    entries_.shrink_to_fit();
  }

 private:
  std::vector<std::unique_ptr<ScriptScheduleEntry>> entries_;
};

}  // namespace Scripting
