#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <mutex>

#include "Base/EventManager.h"
#include "Scripting/FakeGame.h"
#include "Scripting/ScriptEngine.h"
#include "World/ScriptScheduleEntry.h"
#include "support/TestSupport.h"
#include "support/Waiting.h"

namespace {

using namespace std::chrono_literals;
using kelvanor::test::FakeGame;
using kelvanor::test::scratchFolder;
using kelvanor::test::waitUntil;
using kelvanor::test::writeFileBytes;
using Scripting::ScriptScheduleEntry;

// Script threads take texts out of this queue, so even reading its size needs the lock.
std::size_t queuedCount() {
  std::lock_guard<Scripting::FrameLock> lock(Scripting::scriptMutex);
  return Scripting::pendingScripts->size();
}

// The clock at a minute of the day (hours on the clock run 1 … 24).
void setClock(FakeGame& game, double minuteOfDay) {
  // Minute 480 (8:00) becomes hour 9, minute 0, and minute 1440 becomes hour 25, minute 0.
  // Fractions stay in the minute: 1439.5 gives hour 24, minute 59.5.
  game.time.hour = std::floor(minuteOfDay / 60) + 1;
  game.time.minute = std::fmod(minuteOfDay, 60);
}

class Schedule : public kelvanor::test::ScriptTest {
 protected:
  void SetUp() override {
    ScriptTest::SetUp();
    folder = scratchFolder("schedule");
    writeFileBytes(folder / "a.lua", "function main(core) end");
    writeFileBytes(folder / "b.lua", "function main(core) end");
    engine = std::make_unique<Scripting::ScriptEngine>(&game());
  }
  void TearDown() override {
    engine.reset();
    list.clear();
    ScriptTest::TearDown();
  }
  std::string file(const char* name) { return std::filesystem::relative(folder / name).string(); }
  ScriptScheduleEntry* add(const char* name, int kind, int h1 = 0, int m1 = 0, int h2 = 0, int m2 = 0) {
    return list.add(std::make_unique<ScriptScheduleEntry>(file(name), kind, h1, m1, h2, m2, 0, 0));
  }
  // One check at that minute of the day; what it printed.
  std::string checkAt(double minuteOfDay) {
    setClock(game(), minuteOfDay);
    testing::internal::CaptureStdout();
    engine->checkScriptSchedule();
    return testing::internal::GetCapturedStdout();
  }

  std::filesystem::path folder;
  Scripting::ScriptSchedule list;
  std::unique_ptr<Scripting::ScriptEngine> engine;
};

TEST_F(Schedule, KindOneStartsAtTheFirstCheckAndIsGone) {
  add("a.lua", 1);
  add("b.lua", 1);
  ScriptScheduleEntry* kept = add("a.lua", 3);
  engine->schedule = &list;
  EXPECT_EQ(checkAt(600), file("a.lua") + " started\n" + file("b.lua") + " started\n");
  ASSERT_EQ(list.size(), 1u) << "both once-entries gone, kind 3 stays";
  EXPECT_EQ(list[0], kept);
  EXPECT_EQ(queuedCount(), 2u);
  EXPECT_EQ(checkAt(601), "");
  EXPECT_EQ(queuedCount(), 2u);
}

// The entry is used up even though nothing reached the queue, so a missing file is reported once
// and not again at each check.
TEST_F(Schedule, AMissingFileIsStillReportedAsStartedAndIsGone) {
  add("missing.lua", 1);
  engine->schedule = &list;
  EXPECT_EQ(checkAt(0), "ScriptEngine:: cannot open file " + file("missing.lua") + "\n" +
                            file("missing.lua") + " started\n");
  EXPECT_TRUE(list.empty());
  EXPECT_EQ(queuedCount(), 0u);
}

TEST_F(Schedule, KindTwoStartsOnceInsideItsWindow) {
  struct Case {
    int h1, m1, h2, m2;
    double minute;  // of the day
    bool starts;
  };
  const Case cases[] = {
      {8, 0, 9, 30, 479.9, false}, {8, 0, 9, 30, 480, true},  {8, 0, 9, 30, 570.5, true},
      {8, 0, 9, 30, 571, false},   {12, 0, 12, 0, 720.7, true}, {12, 0, 12, 0, 721, false},
      {12, 0, 12, 0, 719, false},  {22, 0, 2, 0, 1380, false},  {22, 0, 2, 0, 60, false},
  };
  for (const Case& c : cases) {
    list.clear();
    ScriptScheduleEntry* entry = add("a.lua", 2, c.h1, c.m1, c.h2, c.m2);
    engine->schedule = &list;
    engine->rearmSchedule();
    const std::string said = checkAt(c.minute);
    EXPECT_EQ(said.find("started at") != std::string::npos, c.starts) << c.minute << ": " << said;
    EXPECT_EQ(entry->armed, !c.starts);
    EXPECT_EQ(list.size(), 1u);
    EXPECT_EQ(checkAt(c.minute), "") << "disarmed, or still outside";
  }
}

// Minute 485 is hour 9 on the clock but prints as 8, so the line shows the time of day and not the
// clock's own hour.
TEST_F(Schedule, TheStartLineShowsHourAndMinuteRightAlignedInTwo) {
  add("a.lua", 2, 8, 0, 9, 30);
  engine->schedule = &list;
  EXPECT_EQ(checkAt(8 * 60 + 5), file("a.lua") + " started at  8: 5\n");
}

// The line shows the minute the window was checked with, never one past it.
TEST_F(Schedule, TheStartLineShowsTheMinuteItStartedIn) {
  const struct {
    double minute;
    const char* shown;
  } cases[] = {{8 * 60 + 59.7, " 8:59"}, {9 * 60 + 30.6, " 9:30"}, {8 * 60 + 0.5, " 8: 0"}};
  for (const auto& c : cases) {
    add("a.lua", 2, 8, 0, 9, 30);
    engine->schedule = &list;
    EXPECT_EQ(checkAt(c.minute), file("a.lua") + " started at " + c.shown + "\n") << c.minute;
    list.clear();
  }
}

TEST_F(Schedule, TheDailyScriptIsArmedAgainWhenTheDayRollsOver) {
  ScriptScheduleEntry* entry = add("a.lua", 2, 8, 0, 9, 30);
  engine->schedule = &list;
  EXPECT_NE(checkAt(500), "");
  // The clock passes midnight between two checks without standing on minute 1440.
  EXPECT_EQ(checkAt(1439.5), "");
  // The start at minute 500 disarmed it, and 1439.5 still belongs to the same day.
  EXPECT_FALSE(entry->armed);
  EXPECT_EQ(checkAt(0.2), "");
  // Minute 0.2 lies outside the window, so this check arms the entry without starting it.
  EXPECT_TRUE(entry->armed) << "a new day arms it again";
  EXPECT_NE(checkAt(480), "") << "the next morning it starts again";
  // Minute 1440 itself (an hour of 25 before the clock wraps it) arms as well.
  EXPECT_EQ(checkAt(1440), "");
  EXPECT_TRUE(entry->armed);
}

TEST_F(Schedule, ActivatingASectorArmsItsScheduleAndChecksIt) {
  ScriptScheduleEntry* daily = add("a.lua", 2, 8, 0, 9, 30);
  // Disarmed by hand, so the start line below proves that activating the sector armed it.
  daily->armed = false;
  add("b.lua", 1);
  setClock(game(), 485);
  testing::internal::CaptureStdout();
  engine->activateSchedule(&list);
  const std::string said = testing::internal::GetCapturedStdout();
  EXPECT_NE(said.find("a.lua started at  8: 5"), std::string::npos) << said;
  EXPECT_NE(said.find("b.lua started\n"), std::string::npos) << said;
  // The once-entry is used up by the same check; the daily one remains.
  EXPECT_EQ(list.size(), 1u);
  // The game minute reaches the check through its channel; an unloaded sector's list is dropped.
  engine->forgetSchedule(&list);
  EXPECT_EQ(engine->schedule, nullptr);
  engine->schedule = &list;
  // The daily script has already run at 8:05 and would stay silent without this.
  engine->rearmSchedule();
  setClock(game(), 490);
  testing::internal::CaptureStdout();
  // No check is called directly here; the start line has to come by way of the event.
  events::eventManager->onGameMinute.fire();
  EXPECT_NE(testing::internal::GetCapturedStdout().find("started at"), std::string::npos);
}

TEST_F(Schedule, QueuedTextsStartOnePerTickOldestFirst) {
  for (int n = 1; n <= 3; ++n)
    Scripting::queueScript("function main(core) core:removeModel('script " + std::to_string(n) +
                           "') end");
  for (int tick = 1; tick <= 3; ++tick) {
    ASSERT_TRUE(engine->startNextScript());
    ASSERT_TRUE(game().waitForModel("script " + std::to_string(tick)));
    EXPECT_EQ(queuedCount(), static_cast<std::size_t>(3 - tick));
  }
  EXPECT_EQ(game().removed, (std::vector<std::string>{"script 1", "script 2", "script 3"}));
  // Ended threads are joined when the next one starts.
  ASSERT_TRUE(waitUntil([&] { return engine->endedThreadCount() == engine->threadCount(); }))
      << engine->endedThreadCount() << " of " << engine->threadCount() << " threads ended";
  Scripting::queueScript("function main(core) end");
  engine->startNextScript();
  EXPECT_EQ(engine->threadCount(), 1u);
  ASSERT_TRUE(waitUntil([] { return queuedCount() == 0; })) << "the new thread did not take its text";
  EXPECT_TRUE(engine->startNextScript()) << "an empty queue starts nothing";
  EXPECT_EQ(engine->threadCount(), 1u);
}

}  // namespace
