#pragma once
// Lua's delete for the binding classes, in place of the generated one, which frees the object
// but leaves the userdata pointing at it: a later call used freed memory and the collector
// freed it a second time. This one forgets the object in tolua's tables, empties the userdata
// and then frees it, so later calls fail with "invalid 'self'" and nothing is freed twice.
#include <tolua++.h>

#include "Scripting/Figur.h"
#include "Scripting/Player.h"
#include "Scripting/Quest.h"
#include "Scripting/Waypoint.h"

namespace Scripting {

// Takes the object out of tolua's collector table and out of its userdata boxes.
void forgetScriptingObject(lua_State* state, void* object);

// The generated check of a waypoint (ScriptingTypes.lua): tolua_isusertype's, and a deleted
// waypoint passed as an argument fails it too (as self it passes, to fail as invalid 'self').
int isWaypoint(lua_State* state, int index, const char* type, int def, tolua_Error* error);

template <typename Class>
int deleteScriptingObject(lua_State* state, const char* type) {
  tolua_Error error;
  if (!tolua_isusertype(state, 1, type, 0, &error) || !tolua_isnoobj(state, 2, &error)) {
    tolua_error(state, "#ferror in function 'delete'.", &error);
    return 0;
  }
  auto* self = static_cast<Class*>(tolua_tousertype(state, 1, 0));
  if (!self) tolua_error(state, "invalid 'self' in function 'delete'", nullptr);
  forgetScriptingObject(state, self);
  *static_cast<void**>(lua_touserdata(state, 1)) = nullptr;
  delete self;
  return 0;
}

}  // namespace Scripting

#define TOLUA_DISABLE_tolua_Waypoint_Scripting_Waypoint_delete00
#define TOLUA_DISABLE_tolua_Figur_Scripting_Figur_delete00
#define TOLUA_DISABLE_tolua_Player_Scripting_Player_delete00
#define TOLUA_DISABLE_tolua_Quest_Scripting_Quest_delete00

inline int tolua_Waypoint_Scripting_Waypoint_delete00(lua_State* state) {
  return Scripting::deleteScriptingObject<Scripting::Waypoint>(state, "Scripting::Waypoint");
}
inline int tolua_Figur_Scripting_Figur_delete00(lua_State* state) {
  return Scripting::deleteScriptingObject<Scripting::Figur>(state, "Scripting::Figur");
}
inline int tolua_Player_Scripting_Player_delete00(lua_State* state) {
  return Scripting::deleteScriptingObject<Scripting::Player>(state, "Scripting::Player");
}
inline int tolua_Quest_Scripting_Quest_delete00(lua_State* state) {
  return Scripting::deleteScriptingObject<Scripting::Quest>(state, "Scripting::Quest");
}
