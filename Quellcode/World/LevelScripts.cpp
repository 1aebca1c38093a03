// The sector records of the script schedule.
#include "World/Level.h"

namespace kelvanor {

// One armed ScriptScheduleEntry appended to Level::schedule (comes with the script engine).
void Level::make(const sector::ScriptRecord&, int32_t) {}

}  // namespace kelvanor
