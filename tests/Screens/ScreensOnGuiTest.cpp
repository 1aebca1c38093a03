// The information screens and the quest log on MyGUI without a screen: each builds its window
// with the game's media and no warning or error, every text fits its box, the keys' toggles
// open and close them with their console lines, and they rebuild once a second.
#include <gtest/gtest.h>

#include <MYGUI/MyGUI.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Base/EventManager.h"
#include "OgreFramework/WindowManager.h"
#include "Player/Player.h"
#include "Screens/AttributeLeiste.h"
#include "Screens/Picture.h"
#include "Screens/QuestLog.h"
#include "Screens/ScreenToggles.h"
#include "Shell/Game.h"
#include "support/HeadlessGui.h"
#include "support/PlayerWindowsFake.h"

namespace kelvanor::test {
namespace {

// The manager is one object for the whole program, so windows or modal flags left behind by one
// test would be met by the next.
WindowManager& manager() { return WindowManager::getInstance(); }

// The two console lines tell what the toggle found, not what it did: closedLine is printed when no
// window existed and one is opened, openLine when the window existed and is closed. The manager
// knows the window by windowName, MyGUI by widgetName.
struct ScreenCase {
  Panel panel;
  const char* windowName;
  const char* widgetName;
  const char* skin;
  const char* handler;
  const char* openLine;
  const char* closedLine;
  std::size_t texts;  // with the game's quest list of the test: none open
};

const ScreenCase kScreens[] = {
    {Panel::AttributeLeiste, "ATTRIBUTELEISTE", "AttributeLeiste", "AttributeLeiste", "AttributeLeisteCheckGui",
     "attribute leiste exist!", "attribute leiste doesn't exist!", 22},
    {Panel::HelpScreen, "HELPSCREEN", "HelpScreen", "KelvanorDialog", "HelpScreenCheckGui", "help screen exist!",
     "help screen doesn't exist!", 42},
    {Panel::Credits, "CREDITS", "Credits", "KelvanorDialog", "CreditsCheckGui", "credits exist!",
     "credits doesn't exist!", 26},
    {Panel::WorldMap, "WORLDMAP", "WorldMap", "Worldmap", "WorldMapCheckGui", "world map exist!",
     "world map doesn't exist!", 0},
    {Panel::QuestLog, "QUESTLOG", "QuestLog", "KelvanorDialog", "QuestLogCheckGui", "quest log exist!",
     "quest log doesn't exist!", 4},
};

class ScreensOnGui : public ::testing::Test {
 protected:
  void TearDown() override {
    closeGuiReportingProblems(gui_);
  }
  void startGui(int width = 1024, int height = 768) { gui_ = std::make_unique<HeadlessGui>(width, height); }

  // What the toggle printed.
  std::string toggle(Panel panel) {
    // GoogleTest allows one capture of stdout at a time, so this helper cannot be used inside a
    // test's own capture.
    testing::internal::CaptureStdout();
    togglePanel(panel, &game_);
    return testing::internal::GetCapturedStdout();
  }

  // The false makes a missing widget come back as null instead of as an exception, which the
  // checks for closed windows need.
  MyGUI::Widget* widget(const char* name) { return gui_->gui()->findWidgetT(name, false); }

  // Gives the text boxes among the direct children, in the order they were created, and skips
  // other kinds of widget. A null window gives an empty list.
  std::vector<MyGUI::TextBox*> textsOf(MyGUI::Widget* window) {
    std::vector<MyGUI::TextBox*> out;
    for (std::size_t i = 0; window && i < window->getChildCount(); ++i)
      if (auto* text = window->getChildAt(i)->castType<MyGUI::TextBox>(false)) out.push_back(text);
    return out;
  }

  Game game_;
  // Declared after the game, so it is destroyed before it.
  std::unique_ptr<HeadlessGui> gui_;
};

// Two toggles make one round: the first opens the window, builds its widget and registers its
// handlers, the second has to undo all of that.
TEST_F(ScreensOnGui, EachKeyOpensItsScreenAndClosesItAgain) {
  startGui();
  for (const ScreenCase& c : kScreens) {
    SCOPED_TRACE(c.windowName);
    // Taken before opening and compared after closing: the count must return to the same number,
    // so a handler left under another name would show as well.
    std::size_t secondHandlers = events::eventManager->onSecond.handlerCount();
    EXPECT_EQ(toggle(c.panel), std::string(c.closedLine) + "\n");
    Gui::WidgetWindow* window = manager().findWindow(c.windowName);
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(manager().modalOpen);
    EXPECT_EQ(window->style->skin, c.skin);
    EXPECT_EQ(window->style->font, "font_DejaVuSans.17");
    MyGUI::Widget* built = widget(c.widgetName);
    ASSERT_NE(built, nullptr);
    EXPECT_EQ(built->getLayer()->getName(), "Main");
    EXPECT_EQ(window->host, built);
    EXPECT_EQ(textsOf(built).size(), c.texts);
    EXPECT_TRUE(events::eventManager->onSecond.hasHandler(c.handler));
    EXPECT_TRUE(events::eventManager->onMousePressed.hasHandler(window->name + "WidgetWindowMouseLClicked"));

    // From here on the window and built pointers are not used again; the checks look both up by
    // name.
    EXPECT_EQ(toggle(c.panel), std::string(c.openLine) + "\n");
    EXPECT_EQ(manager().findWindow(c.windowName), nullptr);
    EXPECT_EQ(widget(c.widgetName), nullptr);
    EXPECT_FALSE(events::eventManager->onSecond.hasHandler(c.handler));
    EXPECT_EQ(events::eventManager->onSecond.handlerCount(), secondHandlers);
  }
}

TEST_F(ScreensOnGui, AllOpenAtOnceBesideAModalWindowWithoutTouchingIt) {
  startGui();
  // Set by hand to stand for an open inventory. The five screens are not modal, so opening and
  // closing them must leave both fields alone.
  manager().modalOpen = true;
  manager().modalWindow = "INVENTAR";
  for (const ScreenCase& c : kScreens) toggle(c.panel);
  EXPECT_EQ(manager().windows.size(), 5u);
  for (const ScreenCase& c : kScreens) toggle(c.panel);
  EXPECT_TRUE(manager().windows.empty());
  EXPECT_TRUE(manager().modalOpen);
  EXPECT_EQ(manager().modalWindow, "INVENTAR");
  // Reset by hand, since no real window will do it and the manager lives on into the next test.
  manager().modalOpen = false;
  manager().modalWindow.clear();
}

// Compares the measured size of each text with its box, in all five screens at once. The quest has
// status 3 so that the log has a row to measure besides its headings.
TEST_F(ScreensOnGui, EveryTextFitsItsBox) {
  // The longest quest name of the demo list, with its rewards.
  game_.quests.push_back(new Quest);
  game_.quests.back()->status = 3;
  game_.quests.back()->name = L"Kr\u00E4uter f\u00FCr die Heilerin";
  game_.quests.back()->gold = 250;
  game_.quests.back()->experience = 250;
  startGui();
  for (const ScreenCase& c : kScreens) toggle(c.panel);
  for (const ScreenCase& c : kScreens) {
    for (MyGUI::TextBox* text : textsOf(widget(c.widgetName))) {
      const std::string caption = text->getCaption().asUTF8();
      EXPECT_LE(text->getTextSize().width, text->getWidth()) << c.widgetName << ": \"" << caption << "\" is cut";
      EXPECT_LE(text->getTextSize().height, text->getHeight()) << c.widgetName << ": \"" << caption << "\"";
    }
  }
  // With no player the panel shows zeros, so the longest values are tried in an extra box of the
  // same width. It is a child of the panel and goes away with it.
  auto* probe = widget("AttributeLeiste")->createWidget<MyGUI::TextBox>(
      "TextBox", 0, 0, AttributeLeiste::ValueWidth, 15, MyGUI::Align::Default, "");
  for (const char* value : {"-32768", "32767", "-8888"}) {
    probe->setCaption(value);
    EXPECT_LE(probe->getTextSize().width, AttributeLeiste::ValueWidth) << value;
  }
}

TEST_F(ScreensOnGui, TheAttributePanelFollowsThePlayerWithinASecond) {
  startGui(1024, 764);
  // The panel reads a creature's values through the game's player; a bare one does.
  toggle(Panel::AttributeLeiste);
  MyGUI::Widget* panel = widget("AttributeLeiste");
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->getCoord(), MyGUI::IntCoord(904, 0, 120, 664));
  auto value = [&](int y) -> std::string {
    for (MyGUI::TextBox* t : textsOf(widget("AttributeLeiste")))
      if (t->getLeft() == 85 && t->getTop() == y) return t->getCaption().asUTF8();
    return "(none)";
  };
  EXPECT_EQ(value(40), "0") << "no player: zeros";
  Player_Init start;  // no file, no engine: a player with no model
  start.Groesse = 0.5f;
  game_.player = std::make_unique<Player>(start);
  Player* player = game_.player.get();
  player->Kraft = 12;
  player->Magieresistenz = -7;
  EXPECT_EQ(value(40), "0");
  events::eventManager->onSecond.fire();
  EXPECT_EQ(value(40), "12");
  EXPECT_EQ(value(260), "-7");
  toggle(Panel::AttributeLeiste);
  game_.player.reset();
}

// The log follows the quests' status at each rebuild. Three quests that are not open give 4 texts,
// one set to status 3 gives 4 + 5 = 9, and status 4 brings it back to 4.
TEST_F(ScreensOnGui, TheQuestLogShowsAStatusChangeAfterTheNextSecond) {
  startGui();
  for (int i = 0; i < 3; ++i) {
    game_.quests.push_back(new Quest);
    game_.quests.back()->id = i + 1;
    game_.quests.back()->name = L"Quest " + std::to_wstring(i + 1);
  }
  toggle(Panel::QuestLog);
  ASSERT_NE(widget("QuestLog"), nullptr);
  EXPECT_EQ(widget("QuestLog")->getCoord(), MyGUI::IntCoord(62, 34, 800, 600));
  EXPECT_EQ(textsOf(widget("QuestLog")).size(), 4u);
  game_.quests[1]->status = 3;
  events::eventManager->onSecond.fire();
  // Fetched after the rebuild, because the boxes from before it are gone. Index 4 is the first
  // text after the four headings, the quest's name.
  auto texts = textsOf(widget("QuestLog"));
  ASSERT_EQ(texts.size(), 9u);
  EXPECT_EQ(texts[4]->getCaption().asUTF8(), "Quest 2");
  EXPECT_EQ(texts[4]->getFontName(), "font_DumbeldorWide.23");
  EXPECT_EQ(texts[0]->getFontName(), "font_Tristram.19");
  game_.quests[1]->status = 4;
  events::eventManager->onSecond.fire();
  EXPECT_EQ(textsOf(widget("QuestLog")).size(), 4u);
  // The window's own list must be emptied at each rebuild too, or it would hold the texts of all
  // three builds.
  EXPECT_EQ(manager().findWindow("QUESTLOG")->texts.size(), 4u) << "the last build's texts only";
  toggle(Panel::QuestLog);
}

// The view is larger than the picture on purpose: the window keeps 1024 × 768 in the corner
// instead of growing with the view.
TEST_F(ScreensOnGui, TheDeathPictureCoversTheTopLeftAndASecondReplacesTheFirst) {
  startGui(1280, 1024);
  showDeathPicture(&game_);
  auto* first = dynamic_cast<Picture*>(manager().findWindow("PICTURE"));
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->texture, "RIP.jpg");
  EXPECT_EQ(first->name, "Picture");
  MyGUI::Widget* window = widget("Picture");
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->getCoord(), MyGUI::IntCoord(0, 0, 1024, 768));
  ASSERT_EQ(window->getChildCount(), 1u);
  auto* image = window->getChildAt(0)->castType<MyGUI::ImageBox>(false);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->getCoord(), MyGUI::IntCoord(0, 0, 1024, 768));
  // An image box exists even if its file was not found, so the texture itself is looked up and
  // measured.
  MyGUI::ITexture* texture = MyGUI::RenderManager::getInstance().getTexture("RIP.jpg");
  ASSERT_NE(texture, nullptr) << "the image shows no texture";
  EXPECT_EQ(texture->getWidth(), 1024);
  EXPECT_EQ(texture->getHeight(), 768);
  // The window's own skin draws nothing over the image.
  EXPECT_EQ(window->getSubWidgetMain(), nullptr);

  // A rebuild must replace the image and not add a second one on top.
  events::eventManager->onSecond.fire();
  EXPECT_EQ(widget("Picture")->getChildCount(), 1u);
  showDeathPicture(&game_);
  Gui::WidgetWindow* second = manager().findWindow("PICTURE");
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(manager().windows.size(), 1u);
  // Both pictures use the same handler name. The first one's removal must therefore come before
  // the second one's registration, or the new window would be left without its handler.
  EXPECT_TRUE(events::eventManager->onSecond.hasHandler("PictureCheckGui"));
  manager().closeWindow("PICTURE");
  EXPECT_EQ(widget("Picture"), nullptr);
  EXPECT_FALSE(events::eventManager->onSecond.hasHandler("PictureCheckGui"));
}

// The player's keys reach the screens once the player has windows that pass them on to this
// room's toggles, as the program's do: C twice, the other four once, then the death.
TEST_F(ScreensOnGui, ThePlayersKeysAndItsDeathOpenTheScreens) {
  startGui();
  Player_Init start;
  start.Groesse = 0.5f;
  game_.player = std::make_unique<Player>(start);
  Player* player = game_.player.get();
  player->Kraft = 12;
  player->registerInput();
  auto press = [](OIS::KeyCode key) { events::eventManager->onKeyPressed.fire(key, {}, {}); };
  press(OIS::KC_C);  // not bound yet: nothing
  EXPECT_EQ(manager().findWindow("ATTRIBUTELEISTE"), nullptr);
  PlayerWindowsFake windows;
  auto panel = [this](Panel which) { return [this, which](Player&) { togglePanel(which, &game_); }; };
  windows.on.toggleAttributeLeiste = panel(Panel::AttributeLeiste);
  windows.on.toggleHelpScreen = panel(Panel::HelpScreen);
  windows.on.toggleCredits = panel(Panel::Credits);
  windows.on.toggleWorldMap = panel(Panel::WorldMap);
  windows.on.toggleQuestLog = panel(Panel::QuestLog);
  windows.on.showDeathPicture = [this](Player&) { showDeathPicture(&game_); };
  player->windows = &windows;
  testing::internal::CaptureStdout();
  press(OIS::KC_C);
  ASSERT_NE(manager().findWindow("ATTRIBUTELEISTE"), nullptr);
  press(OIS::KC_C);
  for (OIS::KeyCode key : {OIS::KC_F1, OIS::KC_F12, OIS::KC_M, OIS::KC_Q}) press(key);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "attribute leiste doesn't exist!\nattribute leiste exist!\nhelp screen doesn't exist!\n"
            "credits doesn't exist!\nworld map doesn't exist!\nquest log doesn't exist!\n");
  EXPECT_EQ(manager().windows.size(), 4u);
  player->die();
  EXPECT_TRUE(player->dead);
  auto* picture = dynamic_cast<Picture*>(manager().findWindow("PICTURE"));
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->texture, "RIP.jpg");
  EXPECT_NE(widget("Picture"), nullptr);
  while (!manager().windows.empty()) manager().closeWindow(manager().windows.begin()->first);
  game_.player.reset();
}

// Without a GUI (a game started without one) the toggles still register and close their windows.
TEST_F(ScreensOnGui, WithoutAGuiNothingIsBuiltAndNothingBreaks) {
  // startGui is not called here. The window object is still registered with the manager, but its
  // host stays null, and both the rebuild each second and the closing have to cope with that.
  for (const ScreenCase& c : kScreens) {
    toggle(c.panel);
    ASSERT_NE(manager().findWindow(c.windowName), nullptr);
    EXPECT_EQ(manager().findWindow(c.windowName)->host, nullptr);
    events::eventManager->onSecond.fire();
    toggle(c.panel);
    EXPECT_EQ(manager().findWindow(c.windowName), nullptr);
  }
}

}  // namespace
}  // namespace kelvanor::test
