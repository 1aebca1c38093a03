#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Base/EventManager.h"
#include "Shell/Game.h"
#include "OgreFramework/OgreFramework.h"
#include "Base/ScriptShared.h"
#include "Sky/SkySystem.h"
#include "Base/UserInputManager.h"

using kelvanor::Game;
using kelvanor::OgreFramework;

namespace {

// The names under which registerKeyCommands adds its handlers. TearDown removes exactly these, so
// a new command has to be listed here too, or its handler stays registered after the test's game
// is gone.
const char* const KeyCommands[] = {"displayInfo", "forwardTime", "exit",          "SaveGame",
                                   "LoadGame",    "BeamStartpoint", "BeamFichtenburg"};

// A game with a framework that was never set up: the clock values and flags, no engine.
class LoopFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    framework = new OgreFramework(&game);
    framework->timeScale = 20;
    counters.clear();
    events::eventManager->onSecond.addHandler("TestSecond", [this] { counters.push_back("second"); });
    events::eventManager->onGameMinute.addHandler("TestMinute",
                                                  [this] { counters.push_back("minute"); });
  }
  void TearDown() override {
    events::eventManager->onSecond.removeHandler("TestSecond");
    events::eventManager->onGameMinute.removeHandler("TestMinute");
    for (const char* name : KeyCommands) events::eventManager->onKeyPressed.removeHandler(name);
    delete framework;
    game.inputManager.reset();
  }

  // Hooks whose timer gives each frame's start and end in turn.
  Game::FrameHooks hooksFor(std::vector<std::pair<double, double>> frames) {
    // The pairs are flattened to start, end, start, end, because the loop reads the timer twice
    // per frame. All hooks share this one queue, so a second call takes the times away from hooks
    // made earlier.
    times.clear();
    for (auto& f : frames) {
      times.push_back(f.first);
      times.push_back(f.second);
    }
    Game::FrameHooks hooks;
    hooks.milliseconds = [this] {
      const double t = times.front();
      // The last time is kept and returned again, so a loop that runs longer than planned sees
      // frames of length 0 instead of an empty queue. At least one frame must be given.
      if (times.size() > 1) times.pop_front();
      return t;
    };
    hooks.windowClosed = [] { return false; };
    hooks.captureInput = [this] { ++captures; };
    hooks.updateOgre = [this](double ms) { rendered.push_back(ms); };
    return hooks;
  }

  Game game;
  OgreFramework* framework = nullptr;
  std::deque<double> times;
  std::vector<std::string> counters;
  std::vector<double> rendered;
  int captures = 0;
};

struct TimerCase {
  std::vector<unsigned long> nows;
  std::vector<std::vector<std::string>> fired;  // per frame
};

// Each timer compares with the time it last fired. In the first case the second fires at 1001 and
// again at 2727, which is 1726 later; at 3001 only 274 have passed, so nothing fires.
TEST_F(LoopFixture, TimersFireOnStrictlyLaterFramesAndRestartFromNow) {
  const TimerCase cases[] = {
      // onSecond at > 1000 after the last; onGameMinute at > 60000 / 22 = 2727.27 ms.
      {{999, 1001, 2727, 2728, 3001},
       {{}, {"second"}, {"second"}, {"minute"}, {}}},
      // The timers start at 0, so a late first frame fires both at once.
      {{5000, 5500, 6001}, {{"second", "minute"}, {}, {"second"}}},
      // Exactly 1000 later is not later.
      {{1001, 2001, 2002}, {{"second"}, {}, {"second"}}},
  };
  for (const TimerCase& c : cases) {
    std::vector<std::pair<double, double>> frames;
    // Start and end are equal, so only the moment of the frame matters here and not its length.
    for (unsigned long now : c.nows) frames.emplace_back(now, now);
    const Game::FrameHooks hooks = hooksFor(frames);
    // A fresh state per case sets the timers back to 0; the handlers stay registered throughout.
    Game::LoopState state;
    for (std::size_t i = 0; i < c.nows.size(); ++i) {
      counters.clear();
      EXPECT_FALSE(game.frame(state, hooks));
      EXPECT_EQ(counters, c.fired[i]) << "frame at " << c.nows[i];
    }
  }
}

// The average runs over a ring of three durations. For 10, 20 and 30 ms it is 20 ms, so frameTime
// is 0.02 s and fps is 50. After a single frame of 0 ms the ring holds 0, 1 and 1, which gives
// 0.667 ms and 1500 fps.
TEST_F(LoopFixture, FrameTimeIsTheAverageOfTheLastThreeFrames) {
  struct Case {
    std::vector<double> durations;
    float frameTime, fps;
  };
  const Case cases[] = {
      {{10, 20, 30}, 0.02f, 50.0f},
      {{0, 0, 0}, 0.0f, 0.0f},
      {{30, 0, 0}, 0.01f, 100.0f},
      {{30, 0, 0, 0}, 0.0f, 0.0f},  // fps 0 only once all three are 0
      {{0}, 0.002f / 3, 1500.0f},    // the ring starts at 1 ms each
      // Frames shorter than a millisecond still count.
      {{0.25, 0.5, 0.75}, 0.0005f, 2000.0f},
  };
  for (const Case& c : cases) {
    std::vector<std::pair<double, double>> frames;
    double t = 100;
    for (double d : c.durations) {
      frames.emplace_back(t, t + d);
      // The extra millisecond between frames must not show up in any duration; only start to end
      // counts.
      t += d + 1;
    }
    const Game::FrameHooks hooks = hooksFor(frames);
    Game::LoopState state;
    rendered.clear();
    for (std::size_t i = 0; i < c.durations.size(); ++i) game.frame(state, hooks);
    EXPECT_NEAR(game.frameTime, c.frameTime, 1e-6);
    EXPECT_NEAR(game.fps, c.fps, 0.01);
    // Each frame renders with the previous frame's duration, 0 in the first.
    ASSERT_EQ(rendered.size(), c.durations.size());
    EXPECT_EQ(rendered[0], 0.0);
    for (std::size_t i = 1; i < rendered.size(); ++i)
      EXPECT_EQ(rendered[i], static_cast<double>(c.durations[i - 1]));
  }
}

TEST_F(LoopFixture, EscEndsTheLoopAfterTheFrameItCameIn) {
  game.inputManager = std::make_unique<kelvanor::UserInputManager>();
  game.registerKeyCommands();
  Game::FrameHooks hooks = hooksFor({{0, 1}, {2, 3}, {4, 5}, {6, 7}, {8, 9}});
  hooks.captureInput = [this] {
    if (++captures == 3) {
      game.inputManager->keyPressed(OIS::KeyEvent(nullptr, OIS::KC_ESCAPE, 0));
      game.inputManager->keyReleased(OIS::KeyEvent(nullptr, OIS::KC_ESCAPE, 0));
    }
  };
  game.runLoop(hooks);
  EXPECT_TRUE(framework->shutdownRequested);
  EXPECT_EQ(captures, 3);
  EXPECT_EQ(rendered.size(), 3u) << "the frame of the key press is completed";
}

TEST_F(LoopFixture, AClosedWindowEndsTheLoopAfterThatFrame) {
  Game::FrameHooks hooks = hooksFor({{0, 1}, {2, 3}, {4, 5}});
  int frames = 0;
  // The window is asked once per frame, so the second question falls in the second frame.
  hooks.windowClosed = [&] { return ++frames == 2; };
  game.runLoop(hooks);
  EXPECT_EQ(rendered.size(), 2u);
  // Closing the window ends the loop by itself, without setting the shutdown flag.
  EXPECT_FALSE(framework->shutdownRequested);
}

TEST_F(LoopFixture, TheLoopHoldsTheFrameLockForEachFrame) {
  Game::FrameHooks hooks = hooksFor({{0, 1}, {2, 3}});
  bool heldWhileRendering = false;
  hooks.updateOgre = [&](double) {
    heldWhileRendering = Scripting::scriptMutex.heldByThisThread();
    // Ends the loop after this first frame. Without it the window hook would keep answering false
    // and the loop would not return.
    framework->shutdownRequested = true;
  };
  game.runLoop(hooks);
  EXPECT_TRUE(heldWhileRendering);
  EXPECT_FALSE(Scripting::scriptMutex.heldByThisThread()) << "released after the loop";
}

TEST_F(LoopFixture, KeyCommandsAreBoundToTheirKeys) {
  game.inputManager = std::make_unique<kelvanor::UserInputManager>();
  game.infoDisplay = std::make_unique<kelvanor::InfoDisplay>();
  framework->hour = 6;
  framework->minute = 30;
  game.registerKeyCommands();
  struct Case {
    const char* name;
    OIS::KeyCode key;
  };
  const Case cases[] = {{"displayInfo", OIS::KC_N}, {"forwardTime", OIS::KC_T},
                        {"exit", OIS::KC_ESCAPE},   {"SaveGame", OIS::KC_F2},
                        {"LoadGame", OIS::KC_F3},   {"BeamStartpoint", OIS::KC_F4},
                        {"BeamFichtenburg", OIS::KC_F5}};
  for (const Case& c : cases)
    EXPECT_TRUE(events::eventManager->onKeyPressed.hasHandler(c.name)) << c.name;
  EXPECT_EQ(static_cast<int>(OIS::KC_N), 0x31);
  EXPECT_EQ(static_cast<int>(OIS::KC_T), 0x14);
  EXPECT_EQ(static_cast<int>(OIS::KC_F2), 0x3C);

  auto press = [&](OIS::KeyCode key) {
    game.inputManager->keyPressed(OIS::KeyEvent(nullptr, key, 0));
    game.inputManager->keyReleased(OIS::KeyEvent(nullptr, key, 0));
  };
  // Keys that are no command change nothing.
  press(OIS::KC_F6);
  press(OIS::KC_Y);
  EXPECT_EQ(framework->hour, 6);
  EXPECT_FALSE(framework->shutdownRequested);
  game.infoDisplay->display = true;
  press(OIS::KC_N);
  EXPECT_FALSE(game.infoDisplay->display);
  press(OIS::KC_T);
  EXPECT_EQ(framework->hour, 7);
  for (OIS::KeyCode key : {OIS::KC_F2, OIS::KC_F3, OIS::KC_F4, OIS::KC_F5}) press(key);
  EXPECT_FALSE(framework->shutdownRequested);
  press(OIS::KC_ESCAPE);
  EXPECT_TRUE(framework->shutdownRequested);
  game.infoDisplay.reset();
}

// The sky receives the hour as it stands after adding one, and its calendar carries the day. Hour
// 24 on the 20th becomes 25, which the sky shows as 1 o'clock on the 21st, while the framework
// keeps 25. The minute 10.7 loses its fraction and arrives as 10.
TEST_F(LoopFixture, AdvanceHourSetsTheSkyClockWithTheUnwrappedHour) {
  framework->sky = new kelvanor::sky::SkySystem(nullptr, nullptr, 0);
  framework->year = 2000;
  framework->month = 6;
  framework->day = 20;
  struct Case {
    float hour, minute;
    float hourAfter;
    int skyDay, skyHour, skyMinute;
  };
  const Case cases[] = {
      {6, 30, 7, 20, 7, 30},
      // 23:10 on the status bar: the hour becomes 25, which the sky takes as 01:10 tomorrow.
      {24, 10.7f, 25, 21, 1, 10},
  };
  for (const Case& c : cases) {
    framework->hour = c.hour;
    framework->minute = c.minute;
    const int32_t before = game.messageCounter;
    game.advanceHour();
    EXPECT_EQ(framework->hour, c.hourAfter);
    const auto t = framework->sky->getUniversalClock().getGregorianDateTime();
    EXPECT_EQ(t.day, c.skyDay);
    EXPECT_EQ(t.hour, c.skyHour);
    EXPECT_EQ(t.minute, c.skyMinute);
    EXPECT_EQ(game.messageCounter, before + 1);
    // The messages are ordered by number, so the last entry is the newest.
    EXPECT_EQ(game.messages.rbegin()->second, L"Eine Stunde gewartet!");
  }
  // The next clock update wraps the hour.
  kelvanor::advanceGameClock(framework->hour, framework->minute, 20, 50);
  EXPECT_EQ(framework->hour, 1);
}

// A damaged save can bring any real into the clock; T and the sky take it without a cast of NaN
// or of a value beyond the int's range (undefined, and caught by the sanitizer build).
TEST_F(LoopFixture, AdvanceHourTakesADamagedClock) {
  framework->sky = new kelvanor::sky::SkySystem(nullptr, nullptr, 0);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // Finite, but close to the largest float and far beyond any int.
  const float huge = 3e38f;
  struct Case {
    float year, month, day, hour, minute;
  };
  // A float cannot hold 2147483647; the literal rounds up to 2147483648, one more than the largest
  // int. The value -2147483648 is exact and still fits.
  const Case cases[] = {
      {nan, nan, nan, nan, nan},
      {huge, huge, huge, huge, huge},
      {-huge, -huge, -huge, -huge, -huge},
      {2000, -huge, huge, 6, 30},
      {2147483647.0f, 2147483647.0f, -2147483648.0f, 1e10f, -1e10f},
  };
  for (const Case& c : cases) {
    framework->year = c.year;
    framework->month = c.month;
    framework->day = c.day;
    framework->hour = c.hour;
    framework->minute = c.minute;
    // Reaching the message is the proof here: the hour was advanced and the sky set without
    // stopping on the way.
    game.advanceHour();
    EXPECT_EQ(game.messages.rbegin()->second, L"Eine Stunde gewartet!");
  }
}

struct ClockCase {
  const char* what;
  float hour, minute, scale;
  double ms;
  float hourAfter, minuteAfter;
};

// Minutes grow by ms * scale / 60000, so 50 ms at scale 20 add 0.01667. Both limits are strict:
// minute 60 and hour 24 stay, and only a value above them wraps. From 24:60 one more millisecond
// gives hour 25, which becomes 1 in the same call.
TEST(GameClock, AdvancesByTheFrameTimeAndWrapsOnce) {
  const ClockCase cases[] = {
      {"a 50 ms frame at scale 20", 6, 30, 20, 50, 6, 30.01667f},
      {"into the next hour", 6, 59.99f, 20, 50, 7, 0.00667f},
      {"minute 60 stays", 24, 60, 20, 0, 24, 60},
      {"hour 24 stays", 24, 10, 20, 50, 24, 10.01667f},
      {"past 60 at hour 24: 25, wrapped to 1", 24, 60, 20, 1, 1, 0.0003334f},
      {"at most one wrap per call", 5, 0, 20, 400000, 6, 73.36f},
      {"time scale 0 stands still", 6, 30, 0, 1000, 6, 30},
  };
  for (const ClockCase& c : cases) {
    float hour = c.hour, minute = c.minute;
    // Hour and minute are passed by reference and changed in place, so each case works on its own
    // copies.
    kelvanor::advanceGameClock(hour, minute, c.scale, c.ms);
    EXPECT_EQ(hour, c.hourAfter) << c.what;
    EXPECT_NEAR(minute, c.minuteAfter, 1e-4) << c.what;
  }
}

TEST(GameMessages, TheLogKeepsTheNewest31InOrder) {
  Game game;
  // A new game already holds message 1, which is why the loop starts at 2.
  ASSERT_EQ(game.messages.size(), 1u);
  EXPECT_EQ(game.messages.at(1), L"F1 ruft eine hilfreiche Schriftrolle auf.");
  for (int i = 2; i <= 40; ++i) game.addMessage(L"Nachricht " + std::to_wstring(i));
  EXPECT_EQ(game.messageCounter, 40);
  EXPECT_EQ(game.messages.size(), 31u);
  // Numbers 10 to 40 are the 31 that remain. Keys are not reused, so the counter goes on to 40
  // while the size stays at its limit.
  EXPECT_EQ(game.messages.begin()->first, 10);
  EXPECT_EQ(game.messages.rbegin()->second, L"Nachricht 40");
}

TEST(GameShutdown, WithoutInitItStopsTheScriptsAndRemovesOnlyImpostorFiles) {
  // The names differ in one respect each: impostor.png only in its first letter's case, Save.XML
  // in the whole name. Each stream closes at the end of its statement, so the files are complete
  // before shutdown looks for them.
  for (const char* name : {"Impostor0.png", "ImpostorTree.png", "impostor.png", "Save.XML"})
    std::ofstream(name) << "x";
  testing::internal::CaptureStdout();
  {
    // The inner scope destroys the game while output is still captured, so the exact comparison
    // covers its destructor as well.
    Game game;
    game.shutdown();
  }
  const std::string console = testing::internal::GetCapturedStdout();
  EXPECT_EQ(console, "Auf Wiedersehen!\n");
  EXPECT_TRUE(Scripting::scriptsShuttingDown);
  EXPECT_FALSE(Scripting::scriptsRunning);
  EXPECT_FALSE(std::filesystem::exists("Impostor0.png"));
  EXPECT_FALSE(std::filesystem::exists("ImpostorTree.png"));
  EXPECT_TRUE(std::filesystem::exists("impostor.png"));
  EXPECT_TRUE(std::filesystem::exists("Save.XML"));
  // The flag is global and would otherwise still be set for tests that run later in this process.
  Scripting::scriptsShuttingDown = false;
}

}  // namespace
