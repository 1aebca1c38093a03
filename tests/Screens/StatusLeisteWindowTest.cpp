// The status bar as Game::init opens it, on MyGUI without a screen: its window, its texts and
// their places, the message log it shows, and its once-a-second rebuild.
#include <gtest/gtest.h>

#include <MYGUI/MyGUI.h>

#include <map>
#include <memory>
#include <string>

#include "Base/EventManager.h"
#include "Shell/Game.h"
#include "OgreFramework/OgreFramework.h"
#include "OgreFramework/WidgetText.h"
#include "OgreFramework/WindowManager.h"
#include "Screens/StatusLeiste.h"
#include "support/HeadlessGui.h"

namespace kelvanor::test {
namespace {

WindowManager& manager() { return WindowManager::getInstance(); }
using P = std::pair<int, int>;

class StatusBarWindow : public ::testing::Test {
 protected:
  void TearDown() override { closeGuiReportingProblems(gui_); }

  StatusLeiste* open(int width, int height) {
    gui_ = std::make_unique<HeadlessGui>(width, height);
    auto* bar = new StatusLeiste(&game_);
    manager().addWindow("STATUSLEISTE", bar, false);
    bar->init();
    bar->create();
    return bar;
  }

  // Caption by place inside the bar's MyGUI window.
  std::map<std::pair<int, int>, MyGUI::TextBox*> texts() {
    std::map<std::pair<int, int>, MyGUI::TextBox*> out;
    MyGUI::Widget* window = gui_->gui()->findWidgetT("StatusLeiste", false);
    EXPECT_NE(window, nullptr);
    if (!window) return out;
    for (std::size_t i = 0; i < window->getChildCount(); ++i) {
      auto* text = window->getChildAt(i)->castType<MyGUI::TextBox>(false);
      if (text) out[{text->getLeft(), text->getTop()}] = text;
    }
    return out;
  }

  Game game_;
  std::unique_ptr<HeadlessGui> gui_;
};

// Opened a second time, the bar stays the one it was: the second is refused and freed, and no
// second set of handlers or widgets comes up.
TEST_F(StatusBarWindow, OpeningItAgainKeepsTheBarThatIsOpen) {
  StatusLeiste* bar = open(1024, 764);
  const std::size_t texts = bar->texts.size();
  openStatusLeiste(game_);
  EXPECT_EQ(manager().findWindow("STATUSLEISTE"), bar);
  EXPECT_EQ(manager().windows.size(), 1u);
  EXPECT_NE(gui_->gui()->findWidgetT("StatusLeiste", false), nullptr) << "the refused bar took the widgets along";
  events::eventManager->onSecond.fire();
  EXPECT_EQ(bar->texts.size(), texts);
  manager().closeWindow("STATUSLEISTE");
}

TEST_F(StatusBarWindow, OpensAlongTheBottomWithEveryTextAndTheFirstMessage) {
  StatusLeiste* bar = open(1024, 764);
  EXPECT_EQ(bar->name, "statusleiste");
  EXPECT_EQ(bar->style->skin, "StatusLeiste");
  EXPECT_FALSE(manager().modalOpen);
  MyGUI::Widget* window = gui_->gui()->findWidgetT("StatusLeiste", false);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->getCoord(), MyGUI::IntCoord(0, 664, 1024, 100));
  EXPECT_EQ(window->getLayer()->getName(), "Main");
  auto shown = texts();
  EXPECT_EQ(shown.size(), 18u);
  ASSERT_TRUE(shown.count(P(275, 55)));
  EXPECT_EQ(shown.at(P(275, 55))->getCaption().asUTF8(), "F1 ruft eine hilfreiche Schriftrolle auf.");
  EXPECT_EQ(shown.at(P(275, 55))->getTextColour(), MyGUI::Colour::White);
  EXPECT_EQ(shown.at(P(275, 55))->getSize(), MyGUI::IntSize(400, 20));
  ASSERT_TRUE(shown.count(P(10, 60)));
  EXPECT_EQ(shown.at(P(10, 60))->getCaption().asUTF8(), "Ausdauer 0 / 0");
  EXPECT_EQ(shown.at(P(10, 60))->getTextColour(), MyGUI::Colour::Black);
  EXPECT_EQ(shown.at(P(10, 60))->getFontName(), "font_DejaVuSans.17");
  ASSERT_TRUE(shown.count(P(955, 70)));
  EXPECT_EQ(shown.at(P(955, 70))->getCaption().asUTF8(), "  0.000") << "no render window: no frame rate";
  EXPECT_EQ(shown.at(P(955, 70))->getSize(), MyGUI::IntSize(80, 30));
}

TEST_F(StatusBarWindow, ShowsTheNewestTwoMessagesAfterTheNextSecond) {
  open(1024, 764);
  for (int i = 2; i <= 40; ++i) game_.addMessage(L"Nachricht " + std::to_wstring(i));
  EXPECT_EQ(texts().at(P(275, 55))->getCaption().asUTF8(), "F1 ruft eine hilfreiche Schriftrolle auf.")
      << "values are up to a second old";
  events::eventManager->onSecond.fire();
  auto shown = texts();
  EXPECT_EQ(shown.size(), 19u);
  EXPECT_EQ(shown.at(P(275, 55))->getCaption().asUTF8(), "Nachricht 40");
  EXPECT_EQ(shown.at(P(275, 70))->getCaption().asUTF8(), "Nachricht 39");
  EXPECT_EQ(game_.messages.begin()->first, 10);
}

TEST_F(StatusBarWindow, PositionsDoubleOnADoubleViewWhileWidthsStay) {
  open(2048, 1528);
  MyGUI::Widget* window = gui_->gui()->findWidgetT("StatusLeiste", false);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->getCoord(), MyGUI::IntCoord(0, 1328, 2048, 200));
  auto shown = texts();
  ASSERT_TRUE(shown.count(P(20, 120)));
  EXPECT_EQ(shown.at(P(20, 120))->getWidth(), 200);
  ASSERT_TRUE(shown.count(P(550, 110)));
  EXPECT_EQ(shown.at(P(550, 110))->getWidth(), 400);
}

TEST_F(StatusBarWindow, ClosingItLeavesNothingBehind) {
  open(1024, 764);
  std::size_t handlers = events::eventManager->onSecond.handlerCount();
  EXPECT_TRUE(events::eventManager->onSecond.hasHandler("StatusLeisteCheckGui"));
  manager().closeWindow("STATUSLEISTE");
  EXPECT_EQ(gui_->gui()->findWidgetT("StatusLeiste", false), nullptr);
  EXPECT_FALSE(events::eventManager->onSecond.hasHandler("StatusLeisteCheckGui"));
  EXPECT_EQ(events::eventManager->onSecond.handlerCount(), handlers - 1);
  EXPECT_FALSE(events::eventManager->onMousePressed.hasHandler("statusleisteWidgetWindowMouseLClicked"));
  events::eventManager->onSecond.fire();  // nothing of the bar runs any more
  EXPECT_EQ(gui_->gui()->findWidgetT("StatusLeiste", false), nullptr);
}

TEST(GuiStart, RefusesWithoutTheEngine) {
  Game game;
  OgreFramework framework(&game);
  EXPECT_FALSE(framework.initGui());
  EXPECT_EQ(WindowManager::getInstance().gui, nullptr);
  // What shutdown does after a failed start.
  WindowManager::getInstance().closeWindow("STATUSLEISTE");
}

}  // namespace
}  // namespace kelvanor::test
