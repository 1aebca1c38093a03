// The sector records of the script schedule.
#include <memory>

#include "World/Level.h"
#include "World/ScriptScheduleEntry.h"

namespace kelvanor {
namespace {
constexpr std::size_t MaxScriptName = 299;
}

void Level::make(const sector::ScriptRecord& record, int32_t) {
  std::string name = record.path;
  if (name.size() > MaxScriptName) name.resize(MaxScriptName);
  schedule.add(std::make_unique<Scripting::ScriptScheduleEntry>(name, record.kind, record.startHour,
                                                                 record.startMinute, record.endHour,
                                                                 record.endMinute, record.extra1,
                                                                 record.extra2));
}

}  // namespace kelvanor
