#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>

#include <tolua++.h>

#include "Scripting/Core.h"
#include "Scripting/FakeGame.h"
#include "Scripting/ScriptHandles.h"
#include "support/Waiting.h"

namespace {

using namespace std::chrono_literals;
using kelvanor::test::LuaSnippets;
using kelvanor::test::ScriptTest;

using Bindings = ScriptTest;

// The first line of an error message, without Lua's position prefix.
std::string errorOf(const std::string& message) {
  // The position prefix ends at the first colon followed by a space, so "[string \"...\"]:1:
  // invalid 'self'" gives "invalid 'self'". Calls such as w:delete() inside the quoted chunk do no
  // harm, but a chunk passed here must not contain a colon and a space itself.
  const std::size_t colon = message.find(": ");
  std::string rest = colon == std::string::npos ? message : message.substr(colon + 2);
  return rest.substr(0, rest.find('\n'));
}

// Two numbers are x and z, not x and y: new(1, 2) gives x 1 and z 2, and y reads 999.9, the value
// of a coordinate that was not given. Numeric strings count as numbers. The three ways to make a
// waypoint, new, new_local and calling the class, must agree on this.
TEST_F(Bindings, WaypointsFromNoneTwoOrThreeNumbers) {
  LuaSnippets lua;
  struct Case {
    const char* make;
    double x, y, z;
  };
  const Case cases[] = {
      {"Scripting.Waypoint:new()", 999.9, 999.9, 999.9},
      {"Scripting.Waypoint:new(1, 2)", 1, 999.9, 2},
      {"Scripting.Waypoint:new(1, '2')", 1, 999.9, 2},
      {"Scripting.Waypoint:new(1, 2, 3)", 1, 2, 3},
      {"Scripting.Waypoint:new_local(4, 5)", 4, 999.9, 5},
      {"Scripting.Waypoint(4, 5, 6)", 4, 5, 6},
      {"Scripting.Waypoint()", 999.9, 999.9, 999.9},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(lua.run(std::string("w = ") + c.make + " x, y, z = w:getPosX(), w:getPosY(), w:getPosZ()"), "")
        << c.make;
    EXPECT_DOUBLE_EQ(lua.number("x"), c.x) << c.make;
    EXPECT_DOUBLE_EQ(lua.number("y"), c.y) << c.make;
    EXPECT_DOUBLE_EQ(lua.number("z"), c.z) << c.make;
  }
  // Each setter gets its own digit, 7 * 100 + 8 * 10 + 9 = 789, so a setter or getter that touched
  // the wrong axis would show in the sum.
  EXPECT_EQ(lua.run("w = Scripting.Waypoint:new(1, 2) w:setPosX(7) w:setPosY(8) w:setPosZ(9)"
                    "x, y, z = w:getPosX(), w:getPosY(), w:getPosZ()"),
            "");
  EXPECT_EQ(lua.number("x") * 100 + lua.number("y") * 10 + lua.number("z"), 789);
}

// Two kinds of failure are told apart here. Arguments of the wrong type or number raise "error in
// function"; a nil self passes that check and raises "invalid 'self'" afterwards. So getQuest(nil,
// 1) complains about self, but getQuest(nil, 'x') complains about the argument first.
TEST_F(Bindings, WrongArgumentsRaiseTheFunctionsErrors) {
  LuaSnippets lua;
  struct Case {
    const char* code;
    const char* error;
  };
  const Case cases[] = {
      {"Scripting.Waypoint:new(1)", "error in function 'new'."},
      {"Scripting.Waypoint:new_local(1, 2, 3, 4)", "error in function 'new'."},
      {"Scripting.Waypoint(1, {})", "error in function 'new'."},
      {"Scripting.Waypoint:new(1, 2):setPosY('x')", "error in function 'setPosY'."},
      {"Scripting.Waypoint.getPosX(nil)", "invalid 'self' in function 'getPosX'"},
      {"core = Scripting.Core.getQuest(nil, 1)", "invalid 'self' in function 'getQuest'"},
      {"Scripting.Core.getQuest(nil, 'x')", "error in function 'getQuest'."},
      {"Scripting.Core.waitFor(nil, nil, Scripting.Waypoint())", "invalid 'self' in function 'waitFor'"},
      {"Scripting.Figur:new():teleportToWaypoint(nil)", "error in function 'teleportToWaypoint'."},
      {"Scripting.Figur:new():gotoWaypoint(1)", "error in function 'gotoWaypoint'."},
      {"Scripting.Player:new():getAusdauer(1)", "error in function 'getAusdauer'."},
      // nil passes the second registration's check, which then finds no object.
      {"Scripting.Player.getAusdauer(nil)", "invalid 'self' in function 'getAusdauer'"},
      {"Scripting.Player.getAusdauer({})", "error in function 'getAusdauer'."},
      {"Scripting.Quest:new():getStatus(2)", "error in function 'getStatus'."},
  };
  for (const Case& c : cases) {
    const std::string message = lua.run(c.code);
    EXPECT_NE(message.find(c.error), std::string::npos) << c.code << " said: " << message;
  }
  // The error texts as a script sees them: the first form with its record of what came.
  const std::string message = lua.run("Scripting.Waypoint:new(1)");
  // The colon call passes the class table as argument 1, which makes the lone number argument 2.
  // The record comes from the form without numbers, which expects nothing there.
  EXPECT_NE(message.find("error in function 'new'.\n     argument #2 is 'number'; '[no object]' expected."),
            std::string::npos)
      << message;
}

TEST_F(Bindings, DeleteLeavesNothingToUseOrToFreeAgain) {
  LuaSnippets lua;
  // A call through a deleted waypoint, and a second delete.
  EXPECT_EQ(errorOf(lua.run("w = Scripting.Waypoint:new(1, 2) w:delete() w:getPosX()")),
            "invalid 'self' in function 'getPosX'");
  // The second delete has to end in a Lua error, not in a second free of the same memory.
  EXPECT_EQ(errorOf(lua.run("w = Scripting.Waypoint:new(1, 2) w:delete() w:delete()")),
            "invalid 'self' in function 'delete'");
  // A collected waypoint deleted first is not freed again by the collector.
  EXPECT_EQ(lua.run("w = Scripting.Waypoint(1, 2) w:delete() w = nil collectgarbage()"), "");
  // new_local and the call form hand the object to Lua's collector, so here delete and the
  // collector both meet the same userdata. The forced collection brings out a double free inside
  // this test.
  EXPECT_EQ(lua.run("w = Scripting.Waypoint:new_local(1, 2) w:delete() w = nil collectgarbage()"), "");
  // A new object at the freed address is a new userdata, and the old one stays empty.
  for (int i = 0; i < 20; ++i) {
    // Whether b lands on the address a just gave up is the allocator's choice, hence the repeated
    // rounds. If tolua still mapped that address to a's userdata, a and b would be the same value
    // and a would come back to life as a waypoint at 3.
    ASSERT_EQ(lua.run("a = Scripting.Waypoint:new(1, 2) a:delete() b = Scripting.Waypoint:new(3, 4)"
                      "same = rawequal(a, b) bx = b:getPosX() ok = pcall(a.getPosX, a)"),
              "");
    EXPECT_FALSE(lua.boolean("same"));
    EXPECT_EQ(lua.number("bx"), 3);
    EXPECT_FALSE(lua.boolean("ok"));
    // b was pushed without the collector: collecting a must not free b.
    ASSERT_EQ(lua.run("a = nil collectgarbage() bx = b:getPosX() b:delete()"), "");
    EXPECT_EQ(lua.number("bx"), 3);
  }
  // The handle classes delete the same way.
  for (const char* make : {"Scripting.Figur:new()", "Scripting.Player:new()", "Scripting.Quest:new()",
                           "Scripting.Figur()", "Scripting.Quest:new_local()"}) {
    // The protected second delete must fail, which leaves ok false. After that the collector runs
    // over the emptied handle, whether the handle was its own to free or not.
    EXPECT_EQ(lua.run(std::string("h = ") + make + " h:delete() ok = pcall(h.delete, h) h = nil collectgarbage()"), "")
        << make;
    EXPECT_FALSE(lua.boolean("ok")) << make;
  }
}

// Waypoints from new are not the collector's, so the ten in keep survive until the arena goes. The
// five made by calling the class are unreachable at once and go with collectgarbage, which leaves
// 15 - 5 = 10 alive.
TEST_F(Bindings, ObjectsAScriptLeavesBehindAreFreedWithItsState) {
  std::size_t whileRunning = 0;
  {
    LuaSnippets lua;
    ASSERT_EQ(lua.run("keep = {} for i = 1, 10 do keep[i] = Scripting.Waypoint:new(i, i) end "
                      "for i = 1, 5 do Scripting.Waypoint(i, i) end collectgarbage()"),
              "");
    // Has to be read before the block closes, because the destructor of lua closes the state and
    // drops the arena, which brings the count to 0.
    whileRunning = Scripting::ScriptObjectArena::live();
  }
  EXPECT_EQ(whileRunning, 10u) << "the collected ones are gone, the new ones stay";
  EXPECT_EQ(Scripting::ScriptObjectArena::live(), 0u);
}

// Adds the core to what ScriptTest offers. Bodies run on the test's own thread, so a wait in a
// script blocks the test for as long as it lasts.
class CoreBindings : public ScriptTest {
 protected:
  // Runs the body as main(core) on this thread.
  std::string runMain(LuaSnippets& lua, const std::string& body) {
    const std::string error = lua.run("function main(core) " + body + " end");
    if (!error.empty()) return error;
    lua_getglobal(lua.state(), "main");
    // Pushed without handing it to the collector: the core is shared by the tests and must outlive
    // this Lua state.
    tolua_pushusertype(lua.state(), Scripting::scriptCore, "Scripting::Core");
    if (lua_pcall(lua.state(), 1, 0, 0) == 0) return "";
    std::string message = lua_tostring(lua.state(), -1);
    // Takes the message off again, so that repeated failures in one state do not fill its stack.
    lua_pop(lua.state(), 1);
    return message;
  }
};

// An id is cut to a whole number, so 2.9 finds quest 2, and the string '1' finds quest 1. An
// unknown id still gives a handle, one with an empty name and -1 for status and progress. 1e300
// and NaN fit no 32-bit id and must end as "no quest" too, instead of being converted to some
// arbitrary id.
TEST_F(CoreBindings, QuestsByTruncatedIdAndTheirValues) {
  game().addQuest(1, L"Holz für den Winter", 3, 2);
  game().addQuest(2, L"Der Bär", 4, 7);
  LuaSnippets lua;
  ASSERT_EQ(runMain(lua, "q = core:getQuest(2.9) name, s, f = q:getName(), q:getStatus(), q:getFortschritt()"
                         "q1 = core:getQuest('1') n1 = q1:getName()"
                         "none = core:getQuest(5) nn, ns, nf = none:getName(), none:getStatus(), none:getFortschritt()"
                         "big = core:getQuest(1e300):getStatus() nan = core:getQuest(0/0):getStatus()"),
            "");
  EXPECT_EQ(lua.text("name"), "Der B\xC3\xA4r");
  EXPECT_EQ(lua.number("s"), 4);
  EXPECT_EQ(lua.number("f"), 7);
  EXPECT_EQ(lua.text("n1"), "Holz f\xC3\xBCr den Winter");
  EXPECT_EQ(lua.text("nn"), "");
  EXPECT_EQ(lua.number("ns"), -1);
  EXPECT_EQ(lua.number("nf"), -1);
  EXPECT_EQ(lua.number("big"), -1);
  EXPECT_EQ(lua.number("nan"), -1);
  EXPECT_NE(runMain(lua, "core:getQuest('x')").find("error in function 'getQuest'."), std::string::npos);
}

// A script moves a quest on as a dialog's update does, never back, so that the first of two
// scripts asking for the same step gets it and the second does not.
TEST_F(CoreBindings, AdvanceMovesAQuestOnOnlyForwardAndSaysWhetherItMoved) {
  kelvanor::Quest* quest = game().addQuest(14, L"Willkommen", 0, 0);
  quest->gold = 25;
  LuaSnippets lua;
  struct Case {
    const char* call;
    bool moved;
    int status, step;
  };
  const Case cases[] = {
      {"q:advance(0, 0)", false, 0, 0},  {"q:advance(3, 0)", true, 3, 0},   {"q:advance(3, 0)", false, 3, 0},
      {"q:advance(3, 2.9)", true, 3, 2}, {"q:advance(2, 9)", false, 3, 2},  {"q:advance(5, 0)", false, 3, 2},
      {"q:advance(-1, 0)", false, 3, 2}, {"q:advance(4, -1)", false, 3, 2}, {"q:advance(0/0, 0)", false, 3, 2},
      {"q:advance(4, 0)", true, 4, 0},   {"q:advance(4, 0)", false, 4, 0},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(runMain(lua, std::string("q = core:getQuest(14) moved = ") + c.call), "") << c.call;
    EXPECT_EQ(lua.boolean("moved"), c.moved) << c.call;
    EXPECT_EQ(quest->status, c.status) << c.call;
    EXPECT_EQ(quest->progress, c.step) << c.call;
  }
  EXPECT_EQ(game().thePlayer->Geld, 0) << "finishing it pays nothing: the script gives what it gives";
  // Without a quest, or one that left the game, nothing moves.
  ASSERT_EQ(runMain(lua, "none = core:getQuest(7):advance(3, 0) q = core:getQuest(14)"), "");
  EXPECT_FALSE(lua.boolean("none"));
  game().quests.clear();
  ASSERT_EQ(runMain(lua, "gone = q:advance(4, 5)"), "");
  EXPECT_FALSE(lua.boolean("gone"));
  EXPECT_EQ(quest->progress, 0);
  delete quest;
  EXPECT_NE(runMain(lua, "q:advance('x', 0)").find("error in function 'advance'."), std::string::npos);
}

// Fractions are cut, not rounded: day 17.6 reads 17 and minute 30.9 reads 30. The hour reaches
// scripts one lower than the clock holds it, so 6 reads 5, while the month comes through
// unchanged.
TEST_F(CoreBindings, TheClockAsScriptsSeeIt) {
  game().time = {4, 17.6, 6, 30.9};
  LuaSnippets lua;
  ASSERT_EQ(runMain(lua, "mo, d, h, mi = core:getTimeMonth(), core:getTimeDay(), core:getTimeHour(), core:getTimeMinute()"), "");
  EXPECT_EQ(lua.number("mo"), 4);
  EXPECT_EQ(lua.number("d"), 17);
  EXPECT_EQ(lua.number("h"), 5);
  EXPECT_EQ(lua.number("mi"), 30);
}

TEST_F(CoreBindings, WaitSleepsWholeTicksAtLeastOnce) {
  Scripting::setScriptTick(20ms);
  LuaSnippets lua;
  struct Case {
    const char* seconds;
    int ticks;
  };
  const Case cases[] = {{"0", 1}, {"-1", 1}, {"0/0", 1}, {"-1/0", 1}, {"0.9", 1}, {"1", 5}, {"2.7", 10}};
  for (const Case& c : cases) {
    const auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(runMain(lua, std::string("core:wait(") + c.seconds + ")"), "");
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_GE(took, c.ticks * 20ms) << c.seconds;
    EXPECT_LT(took, c.ticks * 20ms + kelvanor::test::timeBound(150ms)) << c.seconds;
  }
}

TEST_F(CoreBindings, WaitForAFigureThatArrivesNeverArrivesOrIsStopped) {
  // The target out of reach below is checked 301 times, so the tick is kept at a millisecond to
  // make that short.
  Scripting::setScriptTick(1ms);
  kelvanor::Figur* hans = game().addFigur(L"Hans", Ogre::Vector3(10, 0, 10));
  // Near is enough: x 10.05 against 10 counts as arrived. An empty handle and nil are both
  // measured from 0, 0, which is why a waypoint 0.05 away from there is reached at once.
  LuaSnippets lua;
  // Already there (y does not count), and a figure without one measured from 0, 0.
  ASSERT_EQ(runMain(lua, "f = core:getFigur('Hans') a = core:waitFor(f, Scripting.Waypoint(10.05, 50, 10))"
                         "b = core:waitFor(Scripting.Figur(), Scripting.Waypoint(0, 0.05))"
                         "c = core:waitFor(nil, Scripting.Waypoint(0.05, 0))"),
            "");
  EXPECT_TRUE(lua.boolean("a"));
  EXPECT_TRUE(lua.boolean("b"));
  EXPECT_TRUE(lua.boolean("c"));
  // Never there: true after the 301st check.
  const int before = game().accesses;
  ASSERT_EQ(runMain(lua, "d = core:waitFor(core:getFigur('Hans'), Scripting.Waypoint(50, 50))"), "");
  EXPECT_TRUE(lua.boolean("d"));
  EXPECT_EQ(game().accesses - before, 1 + 301 * 1) << "one look-up, then 301 position checks";
  EXPECT_NE(runMain(lua, "core:waitFor(nil, nil)").find("error in function 'waitFor'."), std::string::npos);
  // Stopped: false at the next step.
  Scripting::stopScripts();
  // A string is true in Lua, so the check below passes only if the stopped waitFor really returned
  // and stored false.
  ASSERT_EQ(lua.run("e = 'unset'"), "");
  ASSERT_EQ(runMain(lua, "e = core:waitFor(nil, Scripting.Waypoint(50, 50))"), "");
  EXPECT_FALSE(lua.boolean("e"));
  (void)hans;
}

// Names come from Lua as bytes and are matched against wide strings. Valid UTF-8 is decoded as
// such; the lone byte F6 is not valid UTF-8 and is read as the character with that code, so both
// spellings find the same figure. getName returns UTF-8 either way, and an unknown name yields a
// handle with an empty name at 0.
TEST_F(CoreBindings, FiguresAreFoundByTheirNameInUtf8) {
  game().addFigur(L"J\u00F6rg", Ogre::Vector3(1, 2, 3));
  LuaSnippets lua;
  ASSERT_EQ(runMain(lua, "u = core:getFigur('J\xC3\xB6rg'):getName()"
                         "w = core:getFigur('J\xF6rg'):getName()"  // a script saved as 8-bit text
                         "x = core:getFigur('Jorg') missing, mx = x:getName(), x:getPosX()"),
            "");
  EXPECT_EQ(lua.text("u"), "J\xC3\xB6rg");
  EXPECT_EQ(lua.text("w"), "J\xC3\xB6rg");
  EXPECT_EQ(lua.text("missing"), "");
  EXPECT_EQ(lua.number("mx"), 0);
}

TEST_F(CoreBindings, RemoveModelNamesTheCentreSectorsModel) {
  game().models = {"1000_1000_Fass_stapel"};
  LuaSnippets lua;
  // The second call finds the model already gone, so the result tells whether something was
  // removed, not whether the call went through.
  ASSERT_EQ(runMain(lua, "a = core:removeModel('1000_1000_Fass_stapel') b = core:removeModel('1000_1000_Fass_stapel')"), "");
  EXPECT_TRUE(lua.boolean("a"));
  EXPECT_FALSE(lua.boolean("b"));
}

// Amounts are cut to whole numbers, and those that are negative or NaN change nothing. Too large
// an amount is held at INT32_MAX, and so is the sum: 40 plus infinity stays at INT32_MAX instead
// of wrapping round. Removing has no floor at zero, so 40 - 100 gives -60.
TEST_F(CoreBindings, GoldChangesOnlyByWholePositiveAmounts) {
  struct Case {
    const char* code;
    int32_t gold;
  };
  const Case cases[] = {
      {"p:addGeld(-5)", 40},          {"p:removeGeld(-5)", 40},
      {"p:removeGeld(100)", -60},     {"p:addGeld(2.7)", 42},
      {"p:addGeld(0/0)", 40},         {"p:addGeld(1/0)", INT32_MAX},
      {"p:addGeld(1e300)", INT32_MAX}, {"p:removeGeld(1e300)", 40 - INT32_MAX},
      {"p:addGeld('3')", 43},         {"Scripting.Player():addGeld(5)", 40},
  };
  LuaSnippets lua;
  for (const Case& c : cases) {
    // Reset for each case, as the player is shared by the whole loop and the expected values all
    // start from 40.
    game().thePlayer->Geld = 40;
    ASSERT_EQ(runMain(lua, std::string("p = core:getPlayer() ") + c.code + " g = p:getGeld()"), "") << c.code;
    EXPECT_EQ(game().thePlayer->Geld, c.gold) << c.code;
  }
}

TEST_F(CoreBindings, PlayerValues) {
  kelvanor::Player& p = *game().thePlayer;
  p.Ausdauer = 37.8f;
  p.Trefferpunkte = 23;
  p.RK = 4;
  p.Kraft = 11, p.Gewandtheit = 12, p.Konstitution = 13, p.Konzentration = 14, p.Weisheit = 15,
  p.Charisma = 16;
  // Halves are exact in binary, so the positions print as 1.5 2.5 3.5 in the joined text, with no
  // rounding digits. Stamina, in contrast, reaches the script cut to a whole number, 37.8 as 37.
  game().thePlayer->at = Ogre::Vector3(1.5f, 2.5f, 3.5f);
  LuaSnippets lua;
  ASSERT_EQ(runMain(lua, "p = core:getPlayer() v = {p:getAusdauer(), p:getTP(), p:getRK(), p:getStrength(),"
                         "p:getDexterity(), p:getConstitution(), p:getConcentration(), p:getWisdom(),"
                         "p:getCharisma(), p:getPosX(), p:getPosY(), p:getPosZ()} s = table.concat(v, ' ')"
                         "e = Scripting.Player() es = table.concat({e:getAusdauer(), e:getTP(), e:getPosX(), e:getGeld()}, ' ')"),
            "");
  EXPECT_EQ(lua.text("s"), "37 23 4 11 12 13 14 15 16 1.5 2.5 3.5");
  EXPECT_EQ(lua.text("es"), "0 0 0 0");
}

// What counts is whether the waypoint was made with a y, not what y holds later. Made from two
// numbers it keeps the player's height of 7, even after setPosY(12). An explicit 0 is a real
// height for the player, unlike for a figure.
TEST_F(CoreBindings, PlayerTeleportKeepsItsHeightWithoutAY) {
  struct Case {
    const char* waypoint;
    Ogre::Vector3 to;
  };
  const Case cases[] = {
      {"Scripting.Waypoint(20, 30)", {20, 7, 30}},
      {"Scripting.Waypoint(20, 0, 30)", {20, 0, 30}},
      {"Scripting.Waypoint(20, 12, 30)", {20, 12, 30}},
      {"(function() local w = Scripting.Waypoint(20, 30) w:setPosY(12) return w end)()", {20, 7, 30}},
  };
  LuaSnippets lua;
  for (const Case& c : cases) {
    game().thePlayer->at = Ogre::Vector3(1, 7, 1);
    ASSERT_EQ(runMain(lua, std::string("core:getPlayer():teleportToWaypoint(") + c.waypoint + ")"), "");
    EXPECT_EQ(game().thePlayer->at, c.to) << c.waypoint;
  }
  const int moves = game().thePlayer->moves;
  ASSERT_EQ(runMain(lua, "Scripting.Player():teleportToWaypoint(Scripting.Waypoint(1, 2))"), "");
  EXPECT_EQ(game().thePlayer->moves, moves) << "a handle without the player moves nothing";
}

// The figure lands at ground height plus its yOffset: ground 0 and offset 0.5 give 0.5. From its
// own height of 2 a ray down at x 120 would start inside the hill whose top is at 10, so the
// search must also start higher up to find it.
TEST_F(CoreBindings, FigureTeleportStandsOnTheGroundBelowTheTarget) {
  // The ground: a plain at height 0, a hill at x ≥ 100 whose top is at 10.
  game().ground = [](const Ogre::Vector3& from, float length) {
    const float surface = from.x >= 100 ? 10.0f : 0.0f;
    if (from.x < -500) return -1.0f;  // no ground at all out there
    // Gives the distance down to the surface, or -1 for a miss. From height 12 above the hill it
    // is 12 - 10 = 2; from height 2 the start lies below the surface and misses.
    return from.y >= surface && from.y - surface <= length ? from.y - surface : -1.0f;
  };
  struct Case {
    const char* waypoint;
    float yOffset;
    Ogre::Vector3 to;
  };
  const Case cases[] = {
      {"Scripting.Waypoint(20, 30)", 0.5f, {20, 0.5f, 30}},         // from the current height
      {"Scripting.Waypoint(20, 0, 30)", 0.5f, {20, 0.5f, 30}},      // y 0: as if not given
      {"Scripting.Waypoint(20, 40, 30)", 0.5f, {20, 0.5f, 30}},     // y given: the ray from above it
      {"Scripting.Waypoint(120, 30)", 0.0f, {120, 10, 30}},         // a hill more than 3 higher
      {"Scripting.Waypoint(120, 12, 30)", 0.0f, {120, 10, 30}},
      {"Scripting.Waypoint(-600, 30)", 0.0f, {-600, 2, 30}},        // no ground: the height stays
  };
  LuaSnippets lua;
  for (const Case& c : cases) {
    kelvanor::Figur* f = game().addFigur(L"Wanderer", Ogre::Vector3(5, 2, 5));
    f->yOffset = c.yOffset;
    ASSERT_EQ(runMain(lua, std::string("f = core:getFigur('Wanderer') f:teleportToWaypoint(") + c.waypoint +
                               ") x, y, z = f:getPosX(), f:getPosY(), f:getPosZ()"
                               "hx, hy = f:getDefaultPosX(), f:getDefaultPosY()"),
              "")
        << c.waypoint;
    EXPECT_EQ(f->position, c.to) << c.waypoint;
    // Position and move target have to change together, or the figure would set off for its old
    // target after the jump. Its home, read by getDefaultPosX and getDefaultPosY, stays at the
    // starting place.
    EXPECT_EQ(f->moveTarget, c.to) << "it does not walk back: " << c.waypoint;
    EXPECT_FLOAT_EQ(lua.number("y"), c.to.y);
    EXPECT_EQ(lua.number("hx"), 5);
    EXPECT_EQ(lua.number("hy"), 2);
    // The next round adds another figure of the same name, and a look-up returns the first one in
    // the list.
    game().removeFigur(f);
  }
}

// A coordinate that is no number (0/0, an infinity, beyond a 32-bit real) keeps the player's or
// the figure's own in that axis: the engine aborts on a node at NaN.
TEST_F(CoreBindings, ACoordinateThatIsNoNumberKeepsTheOwnOne) {
  const Ogre::Vector3 at(5, 2, 7);
  struct Case {
    const char* waypoint;
    Ogre::Vector3 player, figur;  // where the teleports put them (the ground lies at 0)
  };
  // Each axis is judged alone: for (0/0, 30) x stays 5 and z becomes 30. The player keeps height 2
  // where y is missing or unusable, while the figure is set on the ground, at 0.
  const Case cases[] = {
      {"0/0, 30", {5, 2, 30}, {5, 0, 30}},
      {"20, 1/0", {20, 2, 7}, {20, 0, 7}},
      {"-1/0, 0/0, 1e300", {5, 2, 7}, {5, 0, 7}},
      {"20, 0/0, 30", {20, 2, 30}, {20, 0, 30}},
      {"20, 1e300, 30", {20, 2, 30}, {20, 0, 30}},
  };
  LuaSnippets lua;
  for (const Case& c : cases) {
    game().thePlayer->at = at;
    kelvanor::Figur* f = game().addFigur(L"Lene", at);
    const std::string w = std::string("Scripting.Waypoint(") + c.waypoint + ")";
    ASSERT_EQ(runMain(lua, "core:getPlayer():teleportToWaypoint(" + w + ")"
                           "core:getFigur('Lene'):teleportToWaypoint(" + w + ")"),
              "")
        << c.waypoint;
    EXPECT_EQ(game().thePlayer->at, c.player) << c.waypoint;
    EXPECT_EQ(f->position, c.figur) << c.waypoint;
    // Back to the start, so that gotoWaypoint measures its way from (5, 2, 7) and not from where
    // the teleport left the figure.
    f->position = at;
    ASSERT_EQ(runMain(lua, "core:getFigur('Lene'):gotoWaypoint(" + w + ")"), "") << c.waypoint;
    EXPECT_EQ(f->moveTarget.x, c.figur.x) << c.waypoint;
    EXPECT_EQ(f->moveTarget.z, c.figur.z) << c.waypoint;
    EXPECT_TRUE(std::isfinite(f->targetDistance)) << c.waypoint;
    game().removeFigur(f);
  }
}

// Handles outlive what they point to. They have to ask the game whether it still holds the object
// before reading it, because the figure's memory is already freed when f is used again. The
// answers are then those of an empty handle: 0, "" and -1, and moving it does nothing.
TEST_F(CoreBindings, AFigureThatLeftTheGameActsAsNone) {
  kelvanor::Figur* gone = game().addFigur(L"Bruno", Ogre::Vector3(3, 4, 5));
  kelvanor::Quest* quest = game().addQuest(3, L"Q", 3, 1);
  LuaSnippets lua;
  ASSERT_EQ(runMain(lua, "f = core:getFigur('Bruno') q = core:getQuest(3) before = f:getPosX()"), "");
  EXPECT_EQ(lua.number("before"), 3);
  game().removeFigur(gone);
  game().quests.clear();  // the list no longer holds it (a loaded save made new ones)
  ASSERT_EQ(runMain(lua, "after = f:getPosX() n = f:getName() f:gotoWaypoint(Scripting.Waypoint(1, 1))"
                         "f:teleportToWaypoint(Scripting.Waypoint(1, 1)) qs = q:getStatus() qn = q:getName()"),
            "");
  EXPECT_EQ(lua.number("after"), 0);
  EXPECT_EQ(lua.text("n"), "");
  EXPECT_EQ(lua.number("qs"), -1);
  EXPECT_EQ(lua.text("qn"), "");
  // Clearing the list took the quest out of FakeGame's hands, and its destructor frees only what
  // is still listed.
  delete quest;
}

// There is no quest 1 here, but getQuest still makes a handle object, and that one needs deleting
// like the others. The count must reach 0 while the Lua state is still open, so the arena's own
// clean-up cannot hide a handle left over.
TEST_F(CoreBindings, TheHandlesOfCoreAreTheScriptsToDelete) {
  game().addFigur(L"Arne", Ogre::Vector3(1, 1, 1));
  LuaSnippets lua;
  ASSERT_EQ(runMain(lua, "for _, h in ipairs({core:getFigur('Arne'), core:getPlayer(), core:getQuest(1)}) do "
                         "h:delete() assert(not pcall(h.delete, h)) end collectgarbage()"),
            "");
  EXPECT_EQ(Scripting::ScriptObjectArena::live(), 0u);
}

TEST_F(CoreBindings, ADeletedWaypointIsNoWaypointToPass) {
  // Its userdata is empty: taking it as a value must fail the argument check, not read null.
  game().addFigur(L"Lene", Ogre::Vector3(0, 1, 0));
  struct Case {
    const char* call;
    const char* error;
  };
  const Case cases[] = {
      {"core:getFigur('Lene'):gotoWaypoint(w)", "error in function 'gotoWaypoint'."},
      {"core:getFigur('Lene'):teleportToWaypoint(w)", "error in function 'teleportToWaypoint'."},
      {"core:getPlayer():teleportToWaypoint(w)", "error in function 'teleportToWaypoint'."},
      {"core:waitFor(nil, w)", "error in function 'waitFor'."},
      {"w:getPosX()", "invalid 'self' in function 'getPosX'"},
  };
  LuaSnippets lua;
  for (const Case& c : cases) {
    const std::string said = runMain(lua, std::string("w = Scripting.Waypoint(3, 4) w:delete() ") + c.call);
    EXPECT_NE(said.find(c.error), std::string::npos) << c.call << " said: " << said;
  }
  // The refused call must fail before it touches the player, not after a first move.
  EXPECT_EQ(game().thePlayer->moves, 0);
}

// Only the ground plane counts: from (0, 1, 0) to x 12, z -7 the distance is sqrt(144 + 49), about
// 13.9, with the waypoint's height of 99 left out.
TEST_F(CoreBindings, GotoWaypointSetsTheMoveTarget) {
  kelvanor::Figur* f = game().addFigur(L"Lene", Ogre::Vector3(0, 1, 0));
  LuaSnippets lua;
  ASSERT_EQ(runMain(lua, "core:getFigur('Lene'):gotoWaypoint(Scripting.Waypoint(12, 99, -7))"), "");
  EXPECT_EQ(f->moveTarget.x, 12);
  EXPECT_EQ(f->moveTarget.z, -7);
  EXPECT_FLOAT_EQ(f->targetDistance, std::sqrt(12.0f * 12 + 7 * 7));
}

}  // namespace
