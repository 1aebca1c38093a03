// What the game asks of its script engine: a start every half second of the loop, the new day's
// re-arm from T, and its end after the world's at shutdown.
#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <vector>

#include "Base/ScriptShared.h"
#include "OgreFramework/OgreFramework.h"
#include "Shell/Game.h"
#include "Sky/SkySystem.h"

using kelvanor::Game;
using kelvanor::OgreFramework;

namespace {

// Writes each call it cares about into a list owned by the test, which must therefore outlive it.
// The two schedule calls do nothing, since these tests look only at starts, re-arms and the moment
// of deletion. The destructor reads the shutdown flag, so its note tells whether scripts had been
// stopped before the engine went.
struct CountingScheduler : Scripting::ScriptScheduler {
  explicit CountingScheduler(std::vector<std::string>& notes_) : notes(notes_) {}
  ~CountingScheduler() override {
    notes.push_back(Scripting::scriptsShuttingDown ? "deleted after the stop" : "deleted");
  }
  void activateSchedule(Schedule*) override {}
  void forgetSchedule(const Schedule*) override {}
  bool startNextScript() override {
    notes.push_back("start");
    return true;
  }
  void rearmSchedule() override { notes.push_back("rearm"); }
  std::vector<std::string>& notes;
};

TEST(GameScripts, TheLoopStartsAScriptOnFramesMoreThanHalfASecondApart) {
  Game game;
  OgreFramework framework(&game);
  std::vector<std::string> notes;
  game.scriptEngine = std::make_unique<CountingScheduler>(notes);
  std::deque<double> times;
  Game::FrameHooks hooks;
  hooks.milliseconds = [&] {
    const double t = times.front();
    times.pop_front();
    return t;
  };
  Game::LoopState state;
  const double nows[] = {499, 501, 1001, 1002, 1600};
  std::vector<int> starts;
  for (double now : nows) {
    times = {now, now};
    notes.clear();
    game.frame(state, hooks);
    starts.push_back(static_cast<int>(notes.size()));
  }
  EXPECT_EQ(starts, (std::vector<int>{0, 1, 0, 1, 1}));
  game.scriptEngine.reset();
}

TEST(GameScripts, AnHourIntoTheNextDayArmsTheScheduleAgain) {
  Game game;
  OgreFramework framework(&game);
  framework.sky = new kelvanor::sky::SkySystem(nullptr, nullptr, 0);
  std::vector<std::string> notes;
  game.scriptEngine = std::make_unique<CountingScheduler>(notes);
  struct Case {
    float hour, minute;
    bool rearms;
  };
  // The minute of the day after the step: (hour − 1) × 60 + minute.
  const Case cases[] = {{6, 30, false}, {23, 59, false}, {24, 0, true}, {24, 59.9f, true}, {25, 0, false}};
  for (const Case& c : cases) {
    framework.hour = c.hour;
    framework.minute = c.minute;
    notes.clear();
    game.advanceHour();
    EXPECT_EQ(!notes.empty(), c.rearms) << c.hour << ":" << c.minute;
  }
  game.scriptEngine.reset();
}

TEST(GameScripts, ShutdownEndsTheEngineAfterTheScriptsWereStopped) {
  std::vector<std::string> notes;
  testing::internal::CaptureStdout();
  {
    Game game;
    game.scriptEngine = std::make_unique<CountingScheduler>(notes);
    game.shutdown();
    EXPECT_EQ(game.scriptEngine, nullptr);
  }
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(notes, std::vector<std::string>{"deleted after the stop"});
  Scripting::scriptsShuttingDown = false;
}

}  // namespace
