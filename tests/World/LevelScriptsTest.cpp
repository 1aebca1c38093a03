// The SCRIPT records of a sector: the schedule entries they make, and what the sector hands the
// script engine when it becomes the centre and when it unloads.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Base/ScriptShared.h"
#include "World/Level.h"
#include "World/ScriptScheduleEntry.h"
#include "TestWorld.h"

using namespace kelvanor;
using kelvanor::test::engine;

namespace {

// The engine as the sector sees it: it notes what it was given.
struct NotingScheduler : Scripting::ScriptScheduler {
  void activateSchedule(Schedule* schedule) override { activated.push_back(schedule); }
  void forgetSchedule(const Schedule* schedule) override { forgotten.push_back(schedule); }
  bool startNextScript() override { return true; }
  void rearmSchedule() override {}
  std::vector<Schedule*> activated;
  std::vector<const Schedule*> forgotten;
};

TEST(LevelScripts, RecordsBecomeArmedEntriesThatTheCentreHandsToTheEngine) {
  engine();
  NotingScheduler scripts;
  CreatureServices services = engine().game.creatureServices();
  services.scripts = &scripts;
  Level level;
  int32_t counter = 0;
  // The longest name a line of a sector file holds (with its line end, 299 bytes).
  const std::string longName(298, 'a');
  const std::string text = "SCRIPT\nScripts\\Ankunft.lua\n1\n0 0 0 0\n0 0\n\n"
                           "SCRIPT\nScripts/Morgen.lua\n2.9\n8 0.5 9 30\n7 -3\n\n"
                           "SCRIPT\n" + longName + "\n3\n0 0 0 0\n0 0\n";
  ASSERT_EQ(level.loadText(&services, text, "Level/L_test.txt", 1000, 1000, 1, 1, counter), 0);

  ASSERT_EQ(level.schedule.size(), 3u);
  const Scripting::ScriptScheduleEntry& once = *level.schedule[0];
  EXPECT_EQ(once.name, "Scripts\\Ankunft.lua");
  EXPECT_EQ(once.kind, 1);
  const Scripting::ScriptScheduleEntry& daily = *level.schedule[1];
  EXPECT_EQ(daily.kind, 2);
  EXPECT_EQ(std::vector<int32_t>({daily.startHour, daily.startMinute, daily.endHour, daily.endMinute,
                                  daily.extra1, daily.extra2}),
            std::vector<int32_t>({8, 0, 9, 30, 7, -3}));
  EXPECT_EQ(level.schedule[2]->name, longName);
  for (const auto& entry : level.schedule) EXPECT_TRUE(entry->armed);
  EXPECT_TRUE(scripts.activated.empty()) << "loading alone starts nothing";

  level.activate();
  EXPECT_EQ(scripts.activated, std::vector<Scripting::ScriptScheduler::Schedule*>{&level.schedule});
  level.unload();
  EXPECT_EQ(scripts.forgotten,
            std::vector<const Scripting::ScriptScheduler::Schedule*>{&level.schedule});
  EXPECT_TRUE(level.schedule.empty());
}

}  // namespace
