/*
 * Checks the order in which an event channel calls its handlers and what a handler may do to the
 * channel during a firing. Most cases sit in a table: a scenario gets a fresh channel and a log,
 * registers and fires, and the log must match its expected list. Handlers bound to the fired key
 * run before those for all keys; one removed during a firing is skipped, and one added waits for
 * the next. The remaining tests cover separate channels, a channel destroyed by its own handler,
 * captured values and numeric ids.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Base/EventManager.h"

using events::Event;
using events::NumericEvent;

namespace {

// A keyed channel like onKeyPressed, with an int key and one extra argument.
using KeyChannel = Event<int, std::string>;

struct Scenario {
  // Becomes part of the test's name, so it must be unique in the table and made of letters, digits
  // and underscores.
  const char* name;
  // Registers handlers; `log` collects "name:key" per call; returns what the firings produce.
  std::function<void(KeyChannel&, std::vector<std::string>&)> run;
  std::vector<std::string> expected;
};

// The name is copied into the handler, but the log is held by reference and must exist whenever
// the channel fires.
auto recorder(std::vector<std::string>& log, const std::string& name) {
  return [&log, name](const int& key, const std::string&) {
    log.push_back(name + ":" + std::to_string(key));
  };
}

class EventFiring : public ::testing::TestWithParam<Scenario> {};

TEST_P(EventFiring, CallsHandlersInTheRightOrder) {
  KeyChannel channel;
  std::vector<std::string> log;
  GetParam().run(channel, log);
  EXPECT_EQ(log, GetParam().expected);
}

const Scenario kScenarios[] = {
    {"DuplicateNameKeepsTheFirst",
     [](KeyChannel& c, std::vector<std::string>& log) {
       EXPECT_TRUE(c.addHandler("A", recorder(log, "A1")));
       // The refusal must also leave the first handler in place, hence A1 in the log and no A2.
       EXPECT_FALSE(c.addHandler("A", recorder(log, "A2")));
       c.fire(1, "");
     },
     {"A1:1"}},
    {"KeyBoundBeforeAllKeys",
     [](KeyChannel& c, std::vector<std::string>& log) {
       c.addHandler("X", recorder(log, "X"));
       // The third argument binds Y to one key. X is registered earlier and still runs after it;
       // 0x3D, logged as 61, reaches X alone.
       c.addHandler("Y", recorder(log, "Y"), 0x3C);
       c.fire(0x3C, "");
       c.fire(0x3D, "");
     },
     {"Y:60", "X:60", "X:61"}},
    {"RegistrationOrderWithinEachList",
     [](KeyChannel& c, std::vector<std::string>& log) {
       c.addHandler("all1", recorder(log, "all1"));
       c.addHandler("k1", recorder(log, "k1"), 5);
       c.addHandler("all2", recorder(log, "all2"));
       c.addHandler("k2", recorder(log, "k2"), 5);
       c.fire(5, "");
     },
     {"k1:5", "k2:5", "all1:5", "all2:5"}},
    {"SelfRemovalFinishesAndIsNotCalledAgain",
     [](KeyChannel& c, std::vector<std::string>& log) {
       c.addHandler("S", [&](const int& k, const std::string&) {
         // The handler goes on using its captures after removing itself, so the firing has to keep
         // the callable alive until it returns.
         c.removeHandler("S");
         log.push_back("S:" + std::to_string(k));
       });
       c.addHandler("T", recorder(log, "T"));
       c.fire(1, "");
       c.fire(2, "");
     },
     {"S:1", "T:1", "T:2"}},
    {"RemovedByAnEarlierHandlerIsSkipped",
     [](KeyChannel& c, std::vector<std::string>& log) {
       c.addHandler("H1", [&](const int& k, const std::string&) {
         log.push_back("H1:" + std::to_string(k));
         // H2 was registered when the firing began, so the channel has to check again before each
         // call.
         c.removeHandler("H2");
       });
       c.addHandler("H2", recorder(log, "H2"));
       c.addHandler("H3", recorder(log, "H3"));
       c.fire(1, "");
     },
     {"H1:1", "H3:1"}},
    {"KeyBoundRemovedByAllKeyHandlerIsSkipped",
     [](KeyChannel& c, std::vector<std::string>& log) {
       c.addHandler("K", [&](const int& k, const std::string&) {
         log.push_back("K:" + std::to_string(k));
         // K and L are both bound to key 7, so the skip has to work in the key's own list as well.
         c.removeHandler("L");
       }, 7);
       c.addHandler("L", recorder(log, "L"), 7);
       c.fire(7, "");
     },
     {"K:7"}},
    {"AddedDuringFiringWaitsForTheNext",
     [](KeyChannel& c, std::vector<std::string>& log) {
       c.addHandler("A", [&](const int& k, const std::string&) {
         log.push_back("A:" + std::to_string(k));
         // On the second firing B is already registered, so this call is refused and B still runs
         // once.
         c.addHandler("B", recorder(log, "B"));
       });
       c.fire(1, "");
       c.fire(2, "");
     },
     {"A:1", "A:2", "B:2"}},
    {"RemovedAndAddedAgainUnderTheSameName",
     // The old handler must not run; the new one only from the next firing.
     [](KeyChannel& c, std::vector<std::string>& log) {
       c.addHandler("first", [&](const int& k, const std::string&) {
         log.push_back("first:" + std::to_string(k));
         // Without this condition the second firing would replace W again and Wnew would be
         // skipped. In the first, the name W is registered once more by the time its turn comes,
         // so checking the name alone would not keep Wold from running.
         if (k == 1) {
           c.removeHandler("W");
           c.addHandler("W", recorder(log, "Wnew"));
         }
       });
       c.addHandler("W", recorder(log, "Wold"));
       c.fire(1, "");
       c.fire(2, "");
     },
     {"first:1", "first:2", "Wnew:2"}},
    {"EmptiedKeyEntryWorksAgain",
     [](KeyChannel& c, std::vector<std::string>& log) {
       c.addHandler("old", recorder(log, "old"), 9);
       // Removing the last handler of key 9 must leave a state in which firing does nothing and a
       // new handler can be bound to it.
       EXPECT_TRUE(c.removeHandler("old"));
       c.fire(9, "");
       EXPECT_TRUE(c.addHandler("new", recorder(log, "new"), 9));
       c.fire(9, "");
     },
     {"new:9"}},
    {"NestedFiringKeepsItsOwnCopy",
     [](KeyChannel& c, std::vector<std::string>& log) {
       c.addHandler("outer", [&](const int& k, const std::string&) {
         log.push_back("outer:" + std::to_string(k));
         // Only key 1 fires again, otherwise the nesting would not end. The firing of 2 runs
         // completely before inner gets its turn for 1.
         if (k == 1) c.fire(2, "");
       });
       c.addHandler("inner", [&](const int& k, const std::string&) {
         log.push_back("inner:" + std::to_string(k));
         if (k == 2) c.removeHandler("last");
       });
       c.addHandler("last", recorder(log, "last"));
       c.fire(1, "");
     },
     // The inner firing removes "last", so the outer one skips it too.
     {"outer:1", "outer:2", "inner:2", "inner:1"}},
    {"RemoveUnknownAndFireEmpty",
     [](KeyChannel& c, std::vector<std::string>& log) {
       EXPECT_FALSE(c.removeHandler("nobody"));
       c.fire(1, "");
     },
     {}},
};

INSTANTIATE_TEST_SUITE_P(Table, EventFiring, ::testing::ValuesIn(kScenarios),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(EventChannel, SameNameOnTwoChannelsIsTwoSubscriptions) {
  // Different increments tell the handlers apart: 1 + 10 = 11 means each ran once, on its own
  // channel.
  Event<> a, b;
  int calls = 0;
  EXPECT_TRUE(a.addHandler("N", [&] { ++calls; }));
  EXPECT_TRUE(b.addHandler("N", [&] { calls += 10; }));
  a.fire();
  b.fire();
  EXPECT_EQ(calls, 11);
}

TEST(EventChannel, HandlerThatDestroysItsChannelEndsTheFiringSafely) {
  // A window closed by a click destroys what holds the channel; nothing after it may run.
  auto* channel = new Event<>();
  int later = 0;
  // After this handler returns, fire must not touch the channel's members again. The test does not
  // delete the channel a second time.
  channel->addHandler("killer", [&] { delete channel; });
  channel->addHandler("later", [&] { ++later; });
  channel->fire();
  EXPECT_EQ(later, 0);
}

TEST(EventChannel, HandlerKeepsItsCapturesWhileRemovingItself) {
  Event<> channel;
  std::string seen;
  auto text = std::make_shared<std::string>("still here");
  channel.addHandler("self", [&channel, &seen, text] {
    channel.removeHandler("self");
    seen = *text;  // the callable must outlive its own removal
  });
  // Now the handler holds the last reference. If removing it destroyed the callable at once, the
  // string would be gone before it is read.
  text.reset();
  channel.fire();
  EXPECT_EQ(seen, "still here");
}

TEST(NumericIds, CounterStartsAtOneAndOnFrameUsesThem) {
  const int32_t first = events::nextNumericId();
  // Holds only if nothing in the test program has drawn an id earlier.
  EXPECT_EQ(first, 1);
  EXPECT_EQ(events::nextNumericId(), 2);
  int calls = 0;
  EXPECT_TRUE(events::eventManager->onFrame.addHandler(first, [&] { ++calls; }));
  // A taken id is refused like a taken name; had it been accepted, the count would show the extra
  // 100.
  EXPECT_FALSE(events::eventManager->onFrame.addHandler(first, [&] { calls += 100; }));
  events::eventManager->onFrame.fire();
  // onFrame is global and the handler refers to a local variable, so it has to be gone before the
  // test ends.
  EXPECT_TRUE(events::eventManager->onFrame.removeHandler(first));
  events::eventManager->onFrame.fire();
  EXPECT_EQ(calls, 1);
}

}  // namespace
