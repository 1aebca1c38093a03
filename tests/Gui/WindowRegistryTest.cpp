// The window registry without a GUI: the modal rule, ownership, and handlers of closed windows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Gui/ProbeWindow.h"
#include "OgreFramework/WindowManager.h"

namespace kelvanor::test {
namespace {

WindowManager& manager() { return WindowManager::getInstance(); }

// The manager is one shared singleton, so each test must start from an empty registry and hand
// back an empty one. Both parameterized fixtures below inherit these checks.
class Registry : public ::testing::Test {
 protected:
  // A failed assertion here makes gtest skip the test body, though TearDown still runs and closes
  // whatever is registered.
  void SetUp() override {
    ASSERT_TRUE(manager().windows.empty());
    ASSERT_EQ(manager().gui, nullptr);
  }
  // The first entry is looked up afresh on each round because closing a window removes its entry.
  // The loop ends only because closeWindow really shrinks the map.
  void TearDown() override {
    while (!manager().windows.empty()) manager().closeWindow(manager().windows.begin()->first);
    // The registry owns what it holds: closing must delete the window as well as forget it. A
    // probe that a test built itself and did not delete would also show up here.
    EXPECT_EQ(ProbeWindow::live, 0) << "a closed window was not deleted";
    EXPECT_FALSE(manager().modalOpen);
  }
};

// --- the modal rule ---------------------------------------------------------------------------

struct Step {
  // Open and OpenModal differ only in the modal flag handed to openProbe. Close uses nothing but
  // the name.
  enum Kind { Open, OpenModal, Close } kind;
  const char* name;
  bool modalOpen;           // expected after the step
  // With two modal windows open this is the later one. Once either closes, it is the one that
  // remains.
  const char* modalWindow;  // expected after the step
  // Checked against both the size of the map and the number of live probes.
  std::size_t openWindows;  // expected after the step
};

// The steps of a case build on each other, so each expectation describes the state left by all
// steps up to it. The title becomes part of the gtest name and must therefore be unique and made
// of letters, digits or underscores.
struct ModalCase {
  const char* title;
  std::vector<Step> steps;
};

class ModalRule : public Registry, public ::testing::WithParamInterface<ModalCase> {};

// Replays one case and compares the manager's whole modal state after each step. The checks are
// EXPECTs, so a wrong step is reported with its number and the remaining steps still run.
TEST_P(ModalRule, FollowsTheSteps) {
  int step = 0;
  for (const Step& s : GetParam().steps) {
    ++step;
    if (s.kind == Step::Close) {
      manager().closeWindow(s.name);
    } else {
      // The step number makes the handler prefix unique, for example "p3" for the third step. A
      // repeated prefix would leave the later window without handlers.
      auto* window = openProbe(s.name, std::string("p") + std::to_string(step), s.kind == Step::OpenModal);
      EXPECT_EQ(manager().findWindow(s.name), window) << "step " << step;
    }
    EXPECT_EQ(manager().modalOpen, s.modalOpen) << "step " << step;
    EXPECT_EQ(manager().modalWindow, s.modalWindow) << "step " << step;
    EXPECT_EQ(manager().windows.size(), s.openWindows) << "step " << step;
    // Together with the size check this catches a window that was dropped from the map but not
    // deleted, or deleted but still listed.
    EXPECT_EQ(ProbeWindow::live, static_cast<int>(s.openWindows)) << "step " << step;
    // Holds for names that were never open too, such as "HELPSCREEN" in the case of unknown names.
    if (s.kind == Step::Close) {
      EXPECT_EQ(manager().findWindow(s.name), nullptr) << "step " << step;
    }
  }
}

// Names are case-sensitive: closing "kiste" leaves "KISTE" open and modal, and closing "KISTE"
// twice is harmless. In SecondModalThenClosingTheLast, "LEICHE" takes over from "INVENTAR" as the
// modal window, and closing it hands the role back, so modalOpen stays true until the count
// reaches 0.
const ModalCase kModalCases[] = {
    {"PanelBesideTheInventory",
     {{Step::OpenModal, "INVENTAR", true, "INVENTAR", 1},
      {Step::Open, "ATTRIBUTELEISTE", true, "INVENTAR", 2},
      {Step::Close, "ATTRIBUTELEISTE", true, "INVENTAR", 1},
      {Step::Close, "INVENTAR", false, "", 0}}},
    {"PopupBesideTheInventory",
     {{Step::OpenModal, "INVENTAR", true, "INVENTAR", 1},
      {Step::Open, "ITEMINFORMATION", true, "INVENTAR", 2},
      {Step::Close, "ITEMINFORMATION", true, "INVENTAR", 1},
      {Step::Close, "INVENTAR", false, "", 0}}},
    {"ClosingTheDialogLetsTheInventoryOpen",
     {{Step::Open, "STATUSLEISTE", false, "", 1},
      {Step::OpenModal, "DIALOG", true, "DIALOG", 2},
      {Step::Close, "DIALOG", false, "", 1},
      {Step::OpenModal, "INVENTAR", true, "INVENTAR", 2},
      {Step::Close, "INVENTAR", false, "", 1}}},
    {"UnknownNamesChangeNothing",
     {{Step::Close, "HELPSCREEN", false, "", 0},
      {Step::OpenModal, "KISTE", true, "KISTE", 1},
      {Step::Close, "HELPSCREEN", true, "KISTE", 1},
      {Step::Close, "kiste", true, "KISTE", 1},
      {Step::Close, "KISTE", false, "", 0},
      {Step::Close, "KISTE", false, "", 0}}},
    {"SecondModalThenClosingTheLast",
     {{Step::OpenModal, "INVENTAR", true, "INVENTAR", 1},
      {Step::OpenModal, "LEICHE", true, "LEICHE", 2},
      {Step::Close, "LEICHE", true, "INVENTAR", 1},
      {Step::Close, "INVENTAR", false, "", 0}}},
    {"SecondModalClosedInOpeningOrder",
     {{Step::OpenModal, "INVENTAR", true, "INVENTAR", 1},
      {Step::OpenModal, "KISTE", true, "KISTE", 2},
      {Step::Close, "INVENTAR", true, "KISTE", 1},
      {Step::Close, "KISTE", false, "", 0}}},
    {"NonModalWindowsOnly",
     {{Step::Open, "HELPSCREEN", false, "", 1},
      {Step::Open, "CREDITS", false, "", 2},
      {Step::Open, "PICTURE", false, "", 3},
      {Step::Close, "CREDITS", false, "", 2},
      {Step::Close, "HELPSCREEN", false, "", 1},
      {Step::Close, "PICTURE", false, "", 0}}},
    {"NonModalWindowsAroundAModalOne",
     {{Step::Open, "WORLDMAP", false, "", 1},
      {Step::OpenModal, "DIALOG", true, "DIALOG", 2},
      {Step::Open, "QUESTLOG", true, "DIALOG", 3},
      {Step::Close, "WORLDMAP", true, "DIALOG", 2},
      {Step::Close, "DIALOG", false, "", 1},
      {Step::Close, "QUESTLOG", false, "", 0}}},
};

INSTANTIATE_TEST_SUITE_P(Cases, ModalRule, ::testing::ValuesIn(kModalCases),
                         [](const auto& info) { return std::string(info.param.title); });

// The refused window is the manager's to free: it comes back as null, so that no caller inits
// and opens a window nobody owns.
TEST_F(Registry, ATakenNameKeepsItsFirstWindow) {
  std::vector<std::string> log;
  auto* first = openProbe("STATUSLEISTE", "first", false, &log);
  EXPECT_EQ(manager().addWindow("STATUSLEISTE", new ProbeWindow("second", &log), true), nullptr);
  EXPECT_EQ(ProbeWindow::live, 1) << "the refused window was not deleted";
  EXPECT_EQ(manager().findWindow("STATUSLEISTE"), first);
  EXPECT_EQ(manager().windows.size(), 1u);
  EXPECT_FALSE(manager().modalOpen) << "the refused window must not count as modal";
  // The first goes on as before.
  log.clear();
  tickSecond();
  EXPECT_EQ(log, std::vector<std::string>{"first:create"});
  manager().closeWindow("STATUSLEISTE");
  EXPECT_EQ(manager().findWindow("STATUSLEISTE"), nullptr);
}

// Each axis is scaled on its own against a design view of 1024 by 764. A view of 1280 by 1024
// gives 1280 / 1024 = 1.25 across and 1024 / 764, about 1.34, down, so the proportions may change.
TEST_F(Registry, ScaleFactorsFollowTheView) {
  struct Case {
    int width, height;
    float sx, sy;
  };
  for (Case c : {Case{1024, 764, 1.0f, 1.0f}, Case{1280, 1024, 1.25f, 1024.0f / 764.0f},
                 Case{2048, 1528, 2.0f, 2.0f}, Case{800, 600, 0.78125f, 600.0f / 764.0f}}) {
    ViewScale scale = ViewScale::of(c.width, c.height);
    EXPECT_FLOAT_EQ(scale.sx, c.sx) << c.width << "x" << c.height;
    EXPECT_FLOAT_EQ(scale.sy, c.sy) << c.width << "x" << c.height;
  }
  // Without a GUI the screens are laid out for the design view.
  ViewScale none = manager().viewScale();
  // The height is 764, not the 768 of a common screen mode. The expected factors above divide by
  // the same number.
  EXPECT_EQ(none.width, 1024);
  EXPECT_EQ(none.height, 764);
}

// --- handlers of windows that a firing closes -------------------------------------------------

enum class Channel { LeftClick, RightClick, MouseMove, Second };

struct ClosingCase {
  const char* title;
  Channel channel;
};

// Runs the same closing scenarios once per input channel, since each channel has its own list of
// handlers to walk while a window disappears.
class ClosedWindowHandler : public Registry, public ::testing::WithParamInterface<ClosingCase> {
 protected:
  static void fire(Channel channel) {
    switch (channel) {
      case Channel::LeftClick: clickMouse(OIS::MB_Left); break;
      case Channel::RightClick: clickMouse(OIS::MB_Right); break;
      // The position is arbitrary, as the tests on this channel compare only the part of the log
      // entry before the colon.
      case Channel::MouseMove: moveMouse(40, 50); break;
      case Channel::Second: tickSecond(); break;
    }
  }
  // Both mouse buttons share onClick, and the once-a-second channel goes through onCreate. Passing
  // nullptr clears the action again.
  static void setAction(ProbeWindow* window, Channel channel, std::function<void()> action) {
    if (channel == Channel::MouseMove) window->onMove = action;
    else if (channel == Channel::Second) window->onCreate = action;
    else window->onClick = action;
  }
};

// The first window's handler closes a window whose handler is later in the same firing: the
// closed window's handler must not run (it would reach a deleted window).
TEST_P(ClosedWindowHandler, DoesNotRunLaterInTheSameFiring) {
  std::vector<std::string> log;
  // The opening order matters: handlers fire in the order their windows were opened, so the grid
  // acts while the popup's turn is still to come.
  ProbeWindow* grid = openProbe("INVENTAR", "grid", true, &log);
  openProbe("ITEMINFORMATION", "popup", false, &log);
  setAction(grid, GetParam().channel, [] { WindowManager::getInstance().closeWindow("ITEMINFORMATION"); });
  // Set aside whatever opening the windows logged, so that the count below covers this one firing.
  log.clear();
  fire(GetParam().channel);
  ASSERT_EQ(log.size(), 1u) << "the closed window was reached: " << log.back();
  // rfind with start position 0 is a prefix test. It accepts "grid:left" as well as "grid:moved
  // 40,50", so one check serves all channels.
  EXPECT_EQ(log[0].rfind("grid:", 0), 0u);
  EXPECT_EQ(manager().findWindow("ITEMINFORMATION"), nullptr);
  EXPECT_EQ(ProbeWindow::live, 1);
  // Nor in a later firing.
  setAction(grid, GetParam().channel, nullptr);
  // The grid no longer closes anything, so its single entry shows that the popup's handler is gone
  // for good and not merely skipped once.
  log.clear();
  fire(GetParam().channel);
  ASSERT_EQ(log.size(), 1u);
}

// A window that closes itself from its own handler: nothing of it runs afterwards.
TEST_P(ClosedWindowHandler, ClosingItselfEndsItsHandler) {
  std::vector<std::string> log;
  ProbeWindow* self = openProbe("DIALOG", "self", true, &log);
  openProbe("STATUSLEISTE", "after", false, &log);
  // The action finds the window by name through the singleton and captures nothing, so it holds no
  // pointer to the window it destroys.
  setAction(self, GetParam().channel, [] { WindowManager::getInstance().closeWindow("DIALOG"); });
  log.clear();
  fire(GetParam().channel);
  // One entry from the window that closed itself, logged before its action ran, and one from the
  // window behind it.
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[0].rfind("self:", 0), 0u);
  EXPECT_EQ(log[1].rfind("after:", 0), 0u) << "later windows of the firing still get it";
  // "DIALOG" was the only modal window, so closing it from inside a handler must release the modal
  // state as well.
  EXPECT_FALSE(manager().modalOpen);
}

const ClosingCase kClosingCases[] = {
    {"LeftClick", Channel::LeftClick},
    {"RightClick", Channel::RightClick},
    {"MouseMove", Channel::MouseMove},
    {"OnceASecondRebuild", Channel::Second},
};

INSTANTIATE_TEST_SUITE_P(Channels, ClosedWindowHandler, ::testing::ValuesIn(kClosingCases),
                         [](const auto& info) { return std::string(info.param.title); });

// Comparing the whole log fixes the order too: event by event, and within an event in opening
// order. The middle button reaches the windows without leaving an entry.
TEST_F(Registry, EveryOpenWindowGetsEveryClickAndMove) {
  std::vector<std::string> log;
  openProbe("HELPSCREEN", "help", false, &log);
  openProbe("CREDITS", "credits", false, &log);
  log.clear();
  clickMouse(OIS::MB_Left);
  clickMouse(OIS::MB_Right);
  clickMouse(OIS::MB_Middle);
  moveMouse(300, 200);
  std::vector<std::string> expected = {"help:left", "credits:left", "help:right", "credits:right",
                                       "help:moved 300,200", "credits:moved 300,200"};
  EXPECT_EQ(log, expected);
}

TEST_F(Registry, ClosingAWindowWhoseHandlerNamesWereTakenKeepsTheOtherWindowsHandlers) {
  // Two windows with the same handler prefix: the second gets no handlers and must not take the
  // first one's away when it closes.
  std::vector<std::string> log;
  openProbe("PICTURE", "Picture", false, &log);
  // The registry name is new, so the window itself is registered. Only its handler names collide
  // with those of the first window.
  openProbe("PICTURE2", "Picture", false, &log);
  manager().closeWindow("PICTURE2");
  log.clear();
  clickMouse(OIS::MB_Left);
  moveMouse(1, 2);
  tickSecond();
  // One entry per channel proves that the first window's handlers survived the closing and are not
  // doubled.
  EXPECT_EQ(log, (std::vector<std::string>{"Picture:left", "Picture:moved 1,2", "Picture:create"}));
}

TEST_F(Registry, AClosedWindowLeavesNoHandlerBehind) {
  auto& events = *events::eventManager;
  // Counts are taken before opening and compared afterwards, so handlers registered elsewhere do
  // not disturb the test.
  std::size_t pressed = events.onMousePressed.handlerCount();
  std::size_t moved = events.onMouseMoved.handlerCount();
  std::size_t second = events.onSecond.handlerCount();
  openProbe("WORLDMAP", "WorldMap", false);
  // Handler names are the prefix plus a fixed ending. Left and right clicks are two separate
  // handlers on the same channel.
  EXPECT_TRUE(events.onMousePressed.hasHandler("WorldMapWidgetWindowMouseLClicked"));
  EXPECT_TRUE(events.onMousePressed.hasHandler("WorldMapWidgetWindowMouseRClicked"));
  EXPECT_TRUE(events.onMouseMoved.hasHandler("WorldMapWidgetWindowMouseMoved"));
  EXPECT_TRUE(events.onSecond.hasHandler("WorldMapCheckGui"));
  manager().closeWindow("WORLDMAP");
  EXPECT_EQ(events.onMousePressed.handlerCount(), pressed);
  EXPECT_EQ(events.onMouseMoved.handlerCount(), moved);
  EXPECT_EQ(events.onSecond.handlerCount(), second);
}

}  // namespace
}  // namespace kelvanor::test
