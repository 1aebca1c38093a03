/*
 * Runs one queued script from start to end on its thread. The call operator takes a text from the
 * queue, and runScript gives it a fresh Lua state, runs the text once so that it defines its
 * functions, then calls its main with scriptCore. A hook checks between lines whether the script
 * has been stopped and ends it by raising a Lua error.
 */
#include "Scripting/LuaInstance.h"

#include <lua.hpp>
#include <tolua++.h>

#include <cstdio>
#include <mutex>

#include "Base/ScriptShared.h"
#include "Platform/Console.h"
#include "Scripting/Core.h"
#include "Scripting/ScriptAccess.h"
#include "Scripting/ScriptHandles.h"

// The openers of the generated packages.
int tolua_Core_open(lua_State* state);
int tolua_Waypoint_open(lua_State* state);
int tolua_Figur_open(lua_State* state);
int tolua_Quest_open(lua_State* state);
int tolua_Player_open(lua_State* state);

namespace Scripting {
namespace {

// What the error object says; one that is no text is shown as Lua's tostring shows it.
std::string errorText(lua_State* state) {
  if (lua_type(state, -1) == LUA_TSTRING || lua_type(state, -1) == LUA_TNUMBER)
    return lua_tostring(state, -1);
  switch (lua_type(state, -1)) {
    case LUA_TNIL:
      return "nil";
    case LUA_TBOOLEAN:
      return lua_toboolean(state, -1) ? "true" : "false";
    default: {
      char text[64];
      std::snprintf(text, sizeof text, "%s: %p", luaL_typename(state, -1), lua_topointer(state, -1));
      return text;
    }
  }
}

}  // namespace

void LuaInstance::operator()() {
  if (!fetchScript()) return;
  // The text has already left the queue here, so at shutdown it is dropped without being run.
  if (scriptsShuttingDown) return;
  runScript();
}

bool LuaInstance::fetchScript() {
  std::lock_guard<FrameLock> lock(scriptMutex);
  if (pendingScripts->empty()) return false;
  script = std::move(pendingScripts->front());
  pendingScripts->pop_front();
  return true;
}

bool LuaInstance::initLua() {
  state = luaL_newstate();
  if (!state) {
    kelvanor::platform::consoleText("Error Initializing lua\n");
    return false;
  }
  luaL_openlibs(state);
  tolua_open(state);
  tolua_Core_open(state);
  tolua_Waypoint_open(state);
  tolua_Figur_open(state);
  tolua_Quest_open(state);
  tolua_Player_open(state);
  return true;
}

bool LuaInstance::runScript() {
  if (script.empty()) return false;
  // What the script makes and leaves behind is freed with its state.
  ScriptObjectArena objects;
  if (!initLua()) return false;
  {
    std::lock_guard<FrameLock> lock(scriptMutex);
    scriptsRunning = true;
    setScriptThreadGeneration(scriptGeneration);
  }
  // The return event also fires when a C function such as a binding ends, so a stopped script is
  // caught as soon as its wait returns.
  lua_sethook(state, &LuaInstance::hook, LUA_MASKLINE | LUA_MASKRET, 0);

  int status = luaL_loadbuffer(state, script.data(), script.size(), script.c_str());
  if (status == 0) status = lua_pcall(state, 0, LUA_MULTRET, 0);
  if (status != 0)
    kelvanor::platform::consoleText("LUA_THREAD: error loading lua script: " + errorText(state));
  // Drops results or the error object. main is looked up even after an error: a script that failed
  // below its definition of main still has it called.
  lua_settop(state, 0);

  // A raw look-up: a metamethod of the globals could raise an error outside any protected call.
  lua_pushstring(state, "main");
  lua_rawget(state, LUA_GLOBALSINDEX);
  tolua_pushusertype(state, scriptCore, "Scripting::Core");
  // Without a main this calls nil, which fails inside the protected call and does no harm to the
  // thread.
  lua_pcall(state, 1, 0, 0);

  lua_close(state);
  state = nullptr;
  return true;
}

void LuaInstance::hook(lua_State* state, lua_Debug*) {
  if (!thisScriptStopped()) return;
  kelvanor::platform::consoleText("LuaInstance::hook script will be stopped!\n");
  // Does not return but unwinds to the nearest protected call. If that is a pcall in the script
  // itself, the next line or return raises the error again.
  luaL_error(state, "script stopped");
}

}  // namespace Scripting
