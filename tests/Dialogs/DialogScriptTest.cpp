// The script hand-off: reading, the caller prelude in main, the name as a Lua string, the queue.
#include <gtest/gtest.h>

#include <lua.hpp>

#include <mutex>
#include <string>
#include <vector>

#include "Base/ScriptShared.h"
#include "Dialogs/DialogScript.h"
#include "support/TestSupport.h"

namespace kelvanor::test {
namespace {

// Two checks share one rule: luaQuoted must give the same text as Lua's own string.format with %q.
// The table spells out the cases a reader can verify by eye, and the loop below asks Lua itself.
TEST(DialogScript, NamesBecomeLuaStringsAsPercentQWritesThem) {
  struct Case {
    std::string name, quoted;
  } cases[] = {
      {"Bauer Hans", "\"Bauer Hans\""},
      {"", "\"\""},
      {"J\xC3\xB6rg", "\"J\xC3\xB6rg\""},
      {"Hans\")os.exit(1)--", "\"Hans\\\")os.exit(1)--\""},
      {"a\\b", "\"a\\\\b\""},
      {"a\nb", "\"a\\\nb\""},
      {"a\rb", "\"a\\rb\""},
      {std::string("a\0b", 3), "\"a\\000b\""},
  };
  for (const Case& c : cases) EXPECT_EQ(luaQuoted(c.name), c.quoted) << c.name;
  // As Lua itself writes them, for every byte.
  lua_State* L = luaL_newstate();
  // string.format comes from the standard libraries, so this state needs them.
  luaL_openlibs(L);
  std::string everyByte;
  for (int b = 0; b < 256; ++b) everyByte += static_cast<char>(b);
  for (const std::string& text : {everyByte, std::string("\\\"\n\r"), std::string("Holzfaeller_Jost")}) {
    lua_getglobal(L, "string");
    lua_getfield(L, -1, "format");
    lua_pushstring(L, "%q");
    // The length is passed explicitly because everyByte starts with a NUL, where lua_pushstring
    // would stop and push an empty string.
    lua_pushlstring(L, text.data(), text.size());
    ASSERT_EQ(lua_pcall(L, 2, 1, 0), 0);
    EXPECT_EQ(luaQuoted(text), std::string(lua_tostring(L, -1), lua_objlen(L, -1)));
    // The call replaced the function and its two arguments with one result. Popping that and the
    // string table leaves the stack as the next round expects it.
    lua_pop(L, 2);
  }
  lua_close(L);
}

// What Lua makes of the prelude: caller_class and the name getFigur was asked for; and whether
// anything else ran.
struct PreludeRun {
  // Both stay empty if the prelude never set the global or never reached getFigur.
  std::string callerClass, askedFor;
  bool ranOther = false;
};

// The prelude calls core:getFigur(name) with a colon, so argument 1 is the core table and the name
// is argument 2. The value is copied to the top first, because lua_setglobal pops what it stores.
int recordName(lua_State* L) {
  lua_pushvalue(L, 2);
  lua_setglobal(L, "asked_for");
  lua_pushstring(L, "the character");
  return 1;
}

// Reached only if a name breaks out of its quotes and its text runs as Lua code.
int recordOther(lua_State* L) {
  lua_pushboolean(L, 1);
  lua_setglobal(L, "ran_other");
  return 0;
}

// Runs the prelude in a bare state whose globals are just core and other, then reads back the
// globals it left. No standard library is opened, so a prelude that needed one would fail the
// call.
PreludeRun runPrelude(const std::string& name) {
  lua_State* L = luaL_newstate();
  lua_newtable(L);
  lua_pushcfunction(L, recordName);
  lua_setfield(L, -2, "getFigur");
  lua_setglobal(L, "core");
  lua_pushcfunction(L, recordOther);
  lua_setglobal(L, "other");
  PreludeRun run;
  const std::string chunk = callerPrelude(name);
  EXPECT_EQ(luaL_loadstring(L, chunk.c_str()), 0) << chunk;
  EXPECT_EQ(lua_pcall(L, 0, 0, 0), 0) << chunk;
  lua_getglobal(L, "caller_class");
  // lua_tostring gives a null pointer for nil, which a std::string cannot take, hence the test
  // before it. The text is copied, since Lua's own memory goes with lua_close.
  if (lua_isstring(L, -1)) run.callerClass = lua_tostring(L, -1);
  lua_getglobal(L, "asked_for");
  if (lua_isstring(L, -1)) run.askedFor.assign(lua_tostring(L, -1), lua_objlen(L, -1));
  lua_getglobal(L, "ran_other");
  run.ranOther = lua_toboolean(L, -1);
  lua_close(L);
  return run;
}

TEST(DialogScript, ThePreludeTellsTheScriptWhoTalkedAndNothingElse) {
  EXPECT_EQ(callerPrelude("Bauer Hans"),
            "\n\ncaller_class = \"figur\"\ncaller_object = core:getFigur(\"Bauer Hans\")\n\n");
  // Three names carry Lua code. Left unescaped, the quote in x") would end the string and other()
  // would run. In a\") escaping the quote alone would give a\\", which still ends the string, so
  // backslashes need escaping too.
  for (const std::string& name : {std::string("Magd Lene"), std::string("J\xC3\xB6rg"),
                                 std::string("x\") other() getFigur(\""), std::string("a\\\") other() --"),
                                 std::string("x\\\nother()\n")}) {
    const PreludeRun run = runPrelude(name);
    EXPECT_EQ(run.callerClass, "figur") << name;
    EXPECT_EQ(run.askedFor, name);
    EXPECT_FALSE(run.ranOther) << name;
  }
}

// The match is on the exact text "function main(core)": another case or added blanks give "ERROR",
// and a second main is left alone.
TEST(DialogScript, InsertsBehindTheFirstMain) {
  EXPECT_EQ(insertIntoMain("a\nfunction main(core)\nb\nfunction main(core)\n", "<X>"),
            "a\nfunction main(core)<X>\nb\nfunction main(core)\n");
  EXPECT_EQ(insertIntoMain("function Main(core)\nend\n", "<X>"), "ERROR");
  EXPECT_EQ(insertIntoMain("function main( core )\nend\n", "<X>"), "ERROR");
}

// CR LF becomes LF, while a CR without a following LF stays, as in "\rlose". Slashes and
// backslashes both work as separators.
TEST(DialogScript, ReadingAScript) {
  const auto folder = scratchFolder("scripts");
  writeFileBytes(folder / "crlf.lua", "function main(core)\r\n  x = 1\r\nend\r\n\rlose");
  const std::string relative = "scratch/scripts/crlf.lua";
  EXPECT_EQ(readScriptFile(relative), "function main(core)\n  x = 1\nend\n\rlose");
  EXPECT_EQ(readScriptFile("scratch\\scripts\\crlf.lua"), "function main(core)\n  x = 1\nend\n\rlose");

  // Two of these lead to the file that was just read, but by the folder's own path and through
  // "..". They are refused exactly like a missing file or an empty name, with the path printed as
  // it was passed.
  for (const std::string& bad : {std::string("scratch/scripts/fehlt.lua"), folder.string() + "/crlf.lua",
                                std::string("scratch/../scratch/scripts/crlf.lua"), std::string("")}) {
    testing::internal::CaptureStdout();
    EXPECT_EQ(readScriptFile(bad), "ERROR") << bad;
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "ScriptEngine:: cannot open file " + bad + "\n");
  }
}

TEST(DialogScript, HandOffQueuesTheScriptWithItsPrelude) {
  const auto folder = scratchFolder("handoff");
  writeFileBytes(folder / "weg.lua", "-- Weg\nfunction main(core)\n  core:sleep(1)\nend\n");
  writeFileBytes(folder / "ohne.lua", "function start(core)\nend\n");
  std::vector<std::string> queued;
  auto queue = [&](const std::string& text) {
    queued.push_back(text);
    return true;
  };
  EXPECT_TRUE(handOffScript("scratch/handoff/weg.lua", "Bauer \"Hans\"", queue));
  ASSERT_EQ(queued.size(), 1u);
  // The prelude's two closing line feeds meet the one that already followed main(core), which
  // makes the three before core:sleep.
  EXPECT_EQ(queued[0],
            "-- Weg\nfunction main(core)\n\ncaller_class = \"figur\"\ncaller_object = "
            "core:getFigur(\"Bauer \\\"Hans\\\"\")\n\n\n  core:sleep(1)\nend\n");
  testing::internal::CaptureStdout();
  // One file has no main to insert into, the other does not exist. Either way the result is false
  // and the queue callback is not called, so the count stays at 1.
  EXPECT_FALSE(handOffScript("scratch/handoff/ohne.lua", "Hans", queue));
  EXPECT_FALSE(handOffScript("scratch/handoff/fehlt.lua", "Hans", queue));
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(queued.size(), 1u);
}

TEST(DialogScript, TheQueueIsTheScriptEnginesUnderTheFrameLock) {
  {
    std::lock_guard<Scripting::FrameLock> hold(Scripting::scriptMutex);
    Scripting::pendingScripts->clear();
  }
  // An empty text is refused, and the list compared at the end shows that it left no entry.
  EXPECT_FALSE(queueScript(""));
  EXPECT_TRUE(queueScript("eins"));
  // The main thread holds the lock for the whole frame and queues inside it.
  {
    std::lock_guard<Scripting::FrameLock> frame(Scripting::scriptMutex);
    EXPECT_TRUE(queueScript("zwei"));
  }
  std::lock_guard<Scripting::FrameLock> hold(Scripting::scriptMutex);
  EXPECT_EQ(std::vector<std::string>(Scripting::pendingScripts->begin(), Scripting::pendingScripts->end()),
            (std::vector<std::string>{"eins", "zwei"}));
  // The queue is global, so the two texts must not stay behind for whatever uses it next.
  Scripting::pendingScripts->clear();
}

}  // namespace
}  // namespace kelvanor::test
