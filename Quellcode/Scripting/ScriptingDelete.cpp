#include "Scripting/ScriptingDelete.h"

#include <cstdlib>

namespace Scripting {
namespace {

// table[object] = nil for the table on top of the stack (if it is one); pops it.
void clearEntry(lua_State* state, void* object) {
  if (lua_istable(state, -1)) {
    lua_pushlightuserdata(state, object);
    lua_pushnil(state);
    lua_rawset(state, -3);
  }
  lua_pop(state, 1);
}

}  // namespace

void forgetScriptingObject(lua_State* state, void* object) {
  // The collector entry: otherwise a later object at the same address would be collected.
  lua_pushstring(state, "tolua_gc");
  lua_rawget(state, LUA_REGISTRYINDEX);
  clearEntry(state, object);
  // The boxes: otherwise a later object at the same address would come back as this userdata.
  if (lua_getmetatable(state, 1)) {
    lua_pushstring(state, "tolua_ubox");
    lua_rawget(state, -2);
    clearEntry(state, object);
    lua_pop(state, 1);
  }
  lua_pushstring(state, "tolua_ubox");
  lua_rawget(state, LUA_REGISTRYINDEX);
  clearEntry(state, object);
}

int isWaypoint(lua_State* state, int index, const char* type, int def, tolua_Error* error) {
  if (!tolua_isusertype(state, index, type, def, error)) return 0;
  if (index == 1 || lua_gettop(state) < std::abs(index) || lua_isnil(state, index)) return 1;
  const int top = lua_gettop(state);
  const bool empty = tolua_tousertype(state, index, nullptr) == nullptr;
  lua_settop(state, top);
  if (!empty) return 1;
  error->index = index;
  error->array = 0;
  error->type = type;
  return 0;
}

}  // namespace Scripting
