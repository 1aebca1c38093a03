/*
 * Feeds OIS key and mouse events straight into a UserInputManager and checks what it fires on the
 * channels of the global event manager. The fixture hooks a handler named "T" into six channels,
 * and each firing becomes a line of text in a log. One test replays a chain of steps on a single
 * manager and compares that log and the sizes of the pressed sets. The other binds its own
 * handlers to mouse moves. Because the event manager outlives each test, handlers must be removed
 * before the objects they capture go away.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Base/EventManager.h"
#include "Base/MouseEventCap.h"
#include "Base/UserInputManager.h"

using kelvanor::UserInputManager;

namespace {

OIS::KeyEvent key(OIS::KeyCode code) { return OIS::KeyEvent(nullptr, code, 0); }

// Only the horizontal relative motion is set, which lets a test vary the motion while the position
// stays the same. Callers must keep the returned state alive as long as an event refers to it.
OIS::MouseState mouseAt(int x, int y, int relX) {
  OIS::MouseState state;
  state.width = 1280;
  state.height = 1024;
  state.X.abs = x;
  state.Y.abs = y;
  state.X.rel = relX;
  return state;
}

// Records every firing of the input channels with what the handler saw.
class InputFixture : public ::testing::Test {
 protected:
  // The handlers note whether the pressed set already contains the key or button when they run.
  // The steps expect "in" for a press and "out" for a release, so the sets must be updated before
  // the firing.
  void SetUp() override {
    auto& e = *events::eventManager;
    e.onKeyPressed.addHandler("T", [this](OIS::KeyCode k, const events::PressedKeys& keys,
                                          const events::PressedButtons&) {
      log.push_back("pressed " + std::to_string(k) + (keys.count(k) ? " in" : " out"));
    });
    e.onKeyReleased.addHandler("T", [this](OIS::KeyCode k, const events::PressedKeys& keys,
                                           const events::PressedButtons&) {
      log.push_back("released " + std::to_string(k) + (keys.count(k) ? " in" : " out"));
    });
    // Logs the size of the whole set, which shows that each held firing sees all the keys held at
    // that moment.
    e.onKeyHeld.addHandler("T", [this](OIS::KeyCode k, const events::PressedKeys& keys,
                                       const events::PressedButtons&) {
      log.push_back("held " + std::to_string(k) + " of " + std::to_string(keys.size()));
    });
    e.onMousePressed.addHandler("T", [this](OIS::MouseButtonID b, const events::PressedKeys&,
                                            const events::PressedButtons& buttons) {
      log.push_back("mouse pressed " + std::to_string(b) + (buttons.count(b) ? " in" : " out"));
    });
    e.onMouseReleased.addHandler("T", [this](OIS::MouseButtonID b, const events::PressedKeys&,
                                             const events::PressedButtons& buttons) {
      log.push_back("mouse released " + std::to_string(b) + (buttons.count(b) ? " in" : " out"));
    });
    e.onMouseHeld.addHandler("T", [this](OIS::MouseButtonID b, const events::PressedKeys&,
                                         const events::PressedButtons&) {
      log.push_back("mouse held " + std::to_string(b));
    });
  }
  // The handlers capture this fixture, which gtest destroys after the test. One left behind would
  // write into a dead log on the next firing.
  void TearDown() override {
    auto& e = *events::eventManager;
    e.onKeyPressed.removeHandler("T");
    e.onKeyReleased.removeHandler("T");
    e.onKeyHeld.removeHandler("T");
    e.onMousePressed.removeHandler("T");
    e.onMouseReleased.removeHandler("T");
    e.onMouseHeld.removeHandler("T");
  }
  // gtest builds a new fixture for each test, so both pressed sets start out empty.
  UserInputManager input;
  std::vector<std::string> log;
};

const std::string W = std::to_string(OIS::KC_W), A = std::to_string(OIS::KC_A);

// All steps act on the same manager, so their order matters. The second step leaves W and A held,
// the third presses W again and still ends with 2 keys, the fourth adds a button, and the fifth
// releases everything.
TEST_F(InputFixture, EdgeCases) {
  struct Step {
    const char* what;
    std::function<void(UserInputManager&)> act;
    std::vector<std::string> fired;
    std::size_t keysAfter, buttonsAfter;
  };
  const OIS::MouseState clickState = mouseAt(10, 10, 0);  // the event keeps a reference
  const OIS::MouseEvent click(nullptr, clickState);
  const std::vector<Step> steps = {
      {"press and release within one capture: no held firing",
       [](UserInputManager& in) {
         in.keyPressed(key(OIS::KC_W));
         in.keyReleased(key(OIS::KC_W));
         // W has already left the set by now, so there is nothing to fire for.
         in.fireHeldEvents();
       },
       {"pressed " + W + " in", "released " + W + " out"}, 0, 0},
      {"two keys held: two held firings, each seeing both",
       [](UserInputManager& in) {
         in.keyPressed(key(OIS::KC_W));
         in.keyPressed(key(OIS::KC_A));
         in.fireHeldEvents();
       },
       {"pressed " + W + " in", "pressed " + A + " in", "held * of 2", "held * of 2"}, 2, 0},
      {"a second press of a held key fires again and keeps one copy",
       [](UserInputManager& in) { in.keyPressed(key(OIS::KC_W)); },
       {"pressed " + W + " in"}, 2, 0},
      {"a held button fires before the held keys",
       [&](UserInputManager& in) {
         in.mousePressed(click, OIS::MB_Left);
         in.fireHeldEvents();
       },
       {"mouse pressed 0 in", "mouse held 0", "held * of 2", "held * of 2"}, 2, 1},
      {"releases empty the sets",
       [&](UserInputManager& in) {
         in.mouseReleased(click, OIS::MB_Left);
         in.keyReleased(key(OIS::KC_W));
         in.keyReleased(key(OIS::KC_A));
         in.fireHeldEvents();
       },
       {"mouse released 0 out", "released " + W + " out", "released " + A + " out"}, 0, 0},
      {"the release of a key never pressed still fires",
       [&](UserInputManager& in) {
         // The manager does not check that a press came first: both releases fire, and the sets
         // stay at 0.
         in.keyReleased(key(OIS::KC_W));
         in.mouseReleased(click, OIS::MB_Right);
         in.fireHeldEvents();
       },
       {"released " + W + " out", "mouse released 1 out"}, 0, 0},
  };
  for (const Step& step : steps) {
    log.clear();
    step.act(input);
    // Must be an ASSERT, as the loop below uses positions in the log to index the expected lines.
    ASSERT_EQ(log.size(), step.fired.size()) << step.what;
    for (std::size_t i = 0; i < log.size(); ++i) {
      const std::string& want = step.fired[i];
      // A star stands for whichever key came first. Only the tail is compared, so a held line for
      // W or for A matches "held * of 2" as long as it ends in " of 2".
      if (want.rfind("held * ", 0) == 0)  // held keys come in no fixed order
        EXPECT_EQ(log[i].substr(log[i].find(" of ")), want.substr(want.find(" of "))) << step.what;
      else
        EXPECT_EQ(log[i], want) << step.what;
    }
    EXPECT_EQ(input.pressedKeys().size(), step.keysAfter) << step.what;
    EXPECT_EQ(input.pressedButtons().size(), step.buttonsAfter) << step.what;
  }
}

// A handler added with a MouseEventCap runs only for moves to that position, while one added
// without it runs for each move.
TEST_F(InputFixture, MouseMovesKeyedByPositionIgnoreRelativeMotion) {
  int bound = 0, all = 0;
  const OIS::MouseState thereState = mouseAt(100, 200, 5);  // the event keeps a reference
  const OIS::MouseEvent there(nullptr, thereState);
  events::eventManager->onMouseMoved.addHandler(
      "Bound",
      [&](const kelvanor::MouseEventCap&, const events::PressedKeys&, const events::PressedButtons&) {
        ++bound;
      },
      kelvanor::MouseEventCap(there));
  events::eventManager->onMouseMoved.addHandler(
      "All", [&](const kelvanor::MouseEventCap& cap, const events::PressedKeys&,
                 const events::PressedButtons&) {
        ++all;
        EXPECT_EQ(cap.event.state.width, 1280);
      });
  // The position equals the bound one and only the relative motion differs, -3 against 5, so both
  // handlers run. The temporary state lives until the call returns.
  input.mouseMoved(OIS::MouseEvent(nullptr, mouseAt(100, 200, -3)));  // same place, other motion
  // One pixel further right with the same motion as the bound event: only "All" runs, which gives
  // 1 and 2 in the end.
  input.mouseMoved(OIS::MouseEvent(nullptr, mouseAt(101, 200, 5)));
  // Both handlers refer to local counters, so they have to be gone before the test returns. An
  // ASSERT placed above these lines could leave early and skip the removal.
  events::eventManager->onMouseMoved.removeHandler("Bound");
  events::eventManager->onMouseMoved.removeHandler("All");
  EXPECT_EQ(bound, 1);
  EXPECT_EQ(all, 2);
}

}  // namespace
