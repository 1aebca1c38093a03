#pragma once
// The body of one script thread: it takes the oldest queued text, runs it in a Lua state of its
// own with the five binding packages, then calls its main with scriptCore.
#include <string>

struct lua_State;
struct lua_Debug;

namespace Scripting {

class LuaInstance {
 public:
  LuaInstance() = default;
  LuaInstance(const LuaInstance&) = delete;
  LuaInstance& operator=(const LuaInstance&) = delete;

  void operator()();
  // Holding scriptMutex: the oldest queued text becomes the script; false when none is queued.
  bool fetchScript();
  // Runs the script; false only for an empty script or a Lua state that cannot be made.
  bool runScript();
  // The state, its standard libraries and the binding packages.
  bool initLua();
  // On every line and return: ends the script once it is stopped.
  static void hook(lua_State* state, lua_Debug* debug);

  lua_State* state = nullptr;
  std::string script = "default_context";
};

}  // namespace Scripting
