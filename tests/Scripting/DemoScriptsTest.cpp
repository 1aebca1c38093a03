// The demo world's scripts: every SCRIPT record of its sector files names a script that exists,
// has its main, and compiles; and those a dialog or a sector may start later stay so as well.
#include <gtest/gtest.h>
#include <lua.hpp>

#include <filesystem>
#include <set>
#include <variant>

#include "Base/ScriptFiles.h"
#include "World/SectorFile.h"
#include "support/GameDirectory.h"

namespace {

namespace fs = std::filesystem;

// "" when the text compiles as a Lua chunk, else Lua's message.
std::string compileError(const std::string& text) {
  lua_State* state = luaL_newstate();
  std::string error;
  if (luaL_loadbuffer(state, text.data(), text.size(), "script") != 0) error = lua_tostring(state, -1);
  lua_close(state);
  return error;
}

TEST(DemoScripts, EverySectorsScriptsExistHaveTheirMainAndCompile) {
  kelvanor::test::InGameDirectory inGame;
  std::set<std::string> named;
  for (const auto& entry : fs::recursive_directory_iterator("Level")) {
    if (entry.path().extension() != ".txt") continue;
    const auto contents = kelvanor::sector::readSectorFile(entry.path().string());
    for (const auto& record : contents.records)
      if (const auto* script = std::get_if<kelvanor::sector::ScriptRecord>(&record.body))
        named.insert(script->path);
  }
  EXPECT_GE(named.size(), 4u) << "the village's three and Fichtenburg's one";
  for (const auto& entry : fs::recursive_directory_iterator("Scripts"))
    if (entry.path().extension() == ".lua") named.insert(entry.path().string());
  for (const std::string& path : named) {
    const std::string text = Scripting::readScriptFile(path);
    ASSERT_NE(text, "ERROR") << path;
    EXPECT_NE(Scripting::insertIntoMain(text, ""), "ERROR") << path << " has no main";
    EXPECT_EQ(compileError(text), "") << path;
  }
}

}  // namespace
