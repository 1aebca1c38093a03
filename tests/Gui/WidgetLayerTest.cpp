// The widget model: positions, colours, ownership, and the MyGUI widgets it builds (on MyGUI
// without a screen, with the game's GUI media).
#include <gtest/gtest.h>

#include <MYGUI/MyGUI.h>

#include <memory>

#include "Gui/ProbeWindow.h"
#include "Items/Item.h"
#include "OgreFramework/WidgetItem.h"
#include "OgreFramework/WidgetText.h"
#include "support/HeadlessGui.h"

namespace kelvanor::test {
namespace {

// Checks the widget model in two halves: first as plain objects with no GUI, where positions,
// colour names and ownership can be tested alone, then on a headless MyGUI, where create() has to
// turn such objects into real widgets. openProbe() registers a ProbeWindow and builds it once, so
// tests that change its size, style or captions build it again. Rebuilding, closing and dragging
// are then judged by which MyGUI widgets exist and where they lie. Live probes are counted, so a
// window left over shows up at the end.
WindowManager& manager() { return WindowManager::getInstance(); }

// --- without a GUI ----------------------------------------------------------------------------

TEST(WidgetPosition, SumsUpToTheWindowWithoutAddingIt) {
  ProbeWindow window("w", nullptr);
  window.x = 100;
  window.y = 200;
  Gui::WidgetContainer grid(&window);
  grid.x = 30;
  grid.y = 40;
  Gui::WidgetContainer inner(&grid);
  inner.x = 20;
  inner.y = 20;
  Gui::WidgetItem inGrid(&grid, nullptr);
  inGrid.x = 80;
  inGrid.y = 0;
  Gui::WidgetItem twoDeep(&inner, nullptr);
  twoDeep.x = 1;
  twoDeep.y = 2;
  Gui::WidgetText text(&window);
  text.x = 5;
  text.y = 7;
  Gui::WidgetItem held(nullptr, nullptr);  // on the mouse: screen coordinates
  held.x = 300;
  held.y = 400;
  Gui::WidgetContainer loose;  // no window above it: the whole chain counts
  loose.x = 5;
  loose.y = 6;
  Gui::WidgetText inLoose(&loose);
  inLoose.x = 1;
  inLoose.y = 1;

  struct Case {
    const char* what;
    const Gui::Widget& widget;
    int x, y;
  };
  // The window's own place is left out because MyGUI places children relative to their window. The
  // item in the grid is at 30 + 80 = 110, the one two levels deep at 30 + 20 + 1 = 51 and 40 + 20
  // + 2 = 62.
  for (const Case& c : {Case{"window", window, 100, 200}, Case{"text in the window", text, 5, 7},
                        Case{"grid", grid, 30, 40}, Case{"item in a grid", inGrid, 110, 40},
                        Case{"item two levels deep", twoDeep, 51, 62}, Case{"held item", held, 300, 400},
                        Case{"no window above", inLoose, 6, 7}}) {
    EXPECT_EQ(c.widget.getAbsoluteX(), c.x) << c.what;
    EXPECT_EQ(c.widget.getAbsoluteY(), c.y) << c.what;
  }
}

TEST(WidgetColour, NamesAndEverythingElse) {
  struct Case {
    const char* name;
    MyGUI::Colour colour;
  };
  // Names are matched exactly, in lower case; White with a capital, an unknown name and the empty
  // string all fall back to black.
  for (const Case& c : {Case{"black", MyGUI::Colour::Black}, Case{"red", MyGUI::Colour::Red},
                        Case{"blue", MyGUI::Colour::Blue}, Case{"green", MyGUI::Colour::Green},
                        Case{"white", MyGUI::Colour::White}, Case{"White", MyGUI::Colour::Black},
                        Case{"yellow", MyGUI::Colour::Black}, Case{"", MyGUI::Colour::Black}}) {
    EXPECT_EQ(Gui::colourFromName(c.name), c.colour) << '"' << c.name << '"';
  }
}

TEST(WidgetContainerOwnership, DeletesItsChildrenButNeverAWindow) {
  {
    auto* window = new ProbeWindow("kept", nullptr);
    auto container = std::make_unique<Gui::WidgetContainer>();
    container->children.push_back(new Gui::WidgetText(container.get()));
    container->children.push_back(new Gui::WidgetItem(container.get(), nullptr));
    container->children.push_back(new Gui::WidgetContainer(container.get()));
    // The window is put among the children to prove that the container's destructor skips it;
    // otherwise the count below would be 0 and the delete would hit a freed object.
    container->children.push_back(window);
    container.reset();
    EXPECT_EQ(ProbeWindow::live, 1) << "a window went with the container";
    delete window;
  }
  EXPECT_EQ(ProbeWindow::live, 0);
}

TEST(WidgetText, WithoutAHostBuildsNothing) {
  ProbeWindow window("w", nullptr);
  window.addText(1, 2, 30, "", "caption", "red");
  ASSERT_EQ(window.texts.size(), 1u);
  EXPECT_EQ(window.texts[0]->staticText, nullptr);
  EXPECT_EQ(window.texts[0]->height, 15);
  EXPECT_EQ(window.texts[0]->colour, "red");
}

// --- on MyGUI ---------------------------------------------------------------------------------

class OnGui : public ::testing::Test {
 protected:
  void SetUp() override { gui_ = std::make_unique<HeadlessGui>(); }
  // The GUI is closed first, since that is what removes the windows a test left open; only then
  // can the count of live probes be 0.
  void TearDown() override {
    closeGuiReportingProblems(gui_);
    EXPECT_EQ(ProbeWindow::live, 0);
  }
  MyGUI::Gui* gui() { return gui_->gui(); }
  std::size_t rootWidgets() {
    std::size_t count = 0;
    for (auto it = gui()->getEnumerator(); it.next();) ++count;
    return count;
  }

  std::unique_ptr<HeadlessGui> gui_;
};

TEST_F(OnGui, ATextUnderAWindowNotYetBuiltMakesNoWidget) {
  std::size_t before = rootWidgets();
  ProbeWindow window("w", nullptr);
  // The GUI is running here, but create() was not called on the window, so the text has no host to
  // be built under.
  window.addText(1, 2, 30, "font_DejaVuSans.17", "caption", "black");
  EXPECT_EQ(window.texts[0]->staticText, nullptr);
  EXPECT_EQ(rootWidgets(), before);
}

TEST_F(OnGui, TextsAreBuiltAsTheyAreDescribed) {
  ProbeWindow* window = openProbe("HELPSCREEN", "HelpScreen", false);
  window->x = 12;
  window->y = 34;
  window->width = 400;
  window->height = 300;
  window->useStyle({"KelvanorDialog", "font_DejaVuSans.17", "", ""});
  // Building again applies the size and style set since openProbe(). The texts are added
  // afterwards because a rebuild drops the ones the window had.
  window->create();
  window->addText(20, 30, 120, "font_Tristram.19", "Grüße € – “x”", "red");
  // Empty font and colour names fall back to the window's style; this overload also sets the
  // height, 30 instead of the usual 15.
  window->addText(40, 50, 80, 30, "", "plain", "");

  auto* host = gui()->findWidget<MyGUI::Window>("HelpScreenWidget", false);
  ASSERT_NE(host, nullptr);
  EXPECT_EQ(window->host, host);
  EXPECT_EQ(host->getCoord(), MyGUI::IntCoord(12, 34, 400, 300));
  EXPECT_EQ(host->getLayer()->getName(), "Main");
  MyGUI::TextBox* styled = window->texts[0]->staticText;
  ASSERT_NE(styled, nullptr);
  EXPECT_EQ(styled->getParent(), host);
  EXPECT_EQ(styled->getCoord(), MyGUI::IntCoord(20, 30, 120, 15));
  EXPECT_EQ(styled->getFontName(), "font_Tristram.19");
  EXPECT_EQ(styled->getCaption().asUTF8(), "Grüße € – “x”");
  EXPECT_EQ(styled->getTextColour(), MyGUI::Colour::Red);
  EXPECT_EQ(styled->getAlign(), MyGUI::Align::Stretch);
  MyGUI::TextBox* plain = window->texts[1]->staticText;
  EXPECT_EQ(plain->getCoord(), MyGUI::IntCoord(40, 50, 80, 30));
  EXPECT_EQ(plain->getFontName(), "font_DejaVuSans.17") << "the skin's font";
  EXPECT_EQ(plain->getTextColour(), MyGUI::Colour::Black) << "the skin's colour";
}

TEST_F(OnGui, RebuildingKeepsOneWindowAndItsTexts) {
  ProbeWindow* window = openProbe("STATUSLEISTE", "bar", false);
  window->width = 300;
  window->height = 100;
  for (int i = 0; i < 20; ++i) window->captions.push_back("text " + std::to_string(i));
  std::size_t before = rootWidgets();
  // Each tick runs the rebuild registered by init(). If old texts were kept, there would be 2000
  // of them after 100 rounds instead of 20.
  for (int round = 0; round < 100; ++round) tickSecond();
  EXPECT_EQ(window->texts.size(), 20u);
  EXPECT_EQ(rootWidgets(), before);
  auto* host = gui()->findWidget<MyGUI::Widget>("barWidget", false);
  ASSERT_NE(host, nullptr);
  EXPECT_EQ(host->getChildCount(), 20u);
  EXPECT_EQ(window->texts[19]->staticText->getCaption().asUTF8(), "text 19");
  manager().closeWindow("STATUSLEISTE");
  EXPECT_EQ(gui()->findWidget<MyGUI::Widget>("barWidget", false), nullptr);
}

TEST_F(OnGui, ATextBuiltTwiceReplacesItsWidget) {
  ProbeWindow* window = openProbe("CREDITS", "credits", false);
  window->addText(0, 0, 50, "", "once", "");
  Gui::WidgetText* text = window->texts[0];
  text->caption = "twice";
  // addText() has built the widget once already; a second create() must replace it, or two boxes
  // would lie on top of each other.
  text->create();
  EXPECT_EQ(window->host->getChildCount(), 1u);
  EXPECT_EQ(text->staticText->getCaption().asUTF8(), "twice");
}

TEST_F(OnGui, ItemWindowSkinsPlaceChildrenTenPixelsIn) {
  for (const char* skin : {"KelvanorInventar", "KelvanorKiste", "KelvanorLeiche"}) {
    auto* window = gui()->createWidget<MyGUI::Window>(skin, 100, 50, 880, 660, MyGUI::Align::Default, "Main");
    auto* child = window->createWidget<MyGUI::ImageBox>("ImageBox", 0, 0, 40, 40, MyGUI::Align::Center, "");
    // The child sits at 0, 0 of the skin's inner area, which starts ten pixels inside the frame:
    // 100 + 10 and 50 + 10.
    EXPECT_EQ(child->getAbsoluteLeft(), 110) << skin;
    EXPECT_EQ(child->getAbsoluteTop(), 60) << skin;
    gui()->destroyWidget(window);
  }
}

TEST_F(OnGui, ClosingAWindowMovesTheMouseHomeAndHidesThePointer) {
  openProbe("HELPSCREEN", "help", false);
  MyGUI::PointerManager::getInstance().setVisible(true);
  // Moves the mouse away from 0, 0 first, otherwise the last check could hold without closing
  // doing anything.
  MyGUI::InputManager::getInstance().injectMouseMove(200, 100, 0);
  manager().closeWindow("HELPSCREEN");
  EXPECT_FALSE(MyGUI::PointerManager::getInstance().isVisible());
  EXPECT_EQ(MyGUI::InputManager::getInstance().getMousePosition(), MyGUI::IntPoint(0, 0));
}

// A panel closed while a window that uses the pointer stays open leaves the pointer to that
// window: shown where it was, or hidden as it was under an item held on the mouse. When the
// last such window closes, the mouse goes home and the pointer hides.
TEST_F(OnGui, ClosingAPanelLeavesThePointerToTheWindowThatUsesIt) {
  for (bool itemHeld : {false, true}) {
    ProbeWindow* items = openProbe("INVENTAR", "inventar", true);
    items->usesPointer = true;
    MyGUI::PointerManager::getInstance().setVisible(!itemHeld);
    MyGUI::InputManager::getInstance().injectMouseMove(200, 100, 0);
    for (const char* panel : {"HELPSCREEN", "QUESTLOG"}) {
      openProbe(panel, panel, false);
      manager().closeWindow(panel);
      EXPECT_EQ(MyGUI::PointerManager::getInstance().isVisible(), !itemHeld) << panel;
      EXPECT_EQ(MyGUI::InputManager::getInstance().getMousePosition(), MyGUI::IntPoint(200, 100)) << panel;
    }
    manager().closeWindow("INVENTAR");
    EXPECT_FALSE(MyGUI::PointerManager::getInstance().isVisible());
    EXPECT_EQ(MyGUI::InputManager::getInstance().getMousePosition(), MyGUI::IntPoint(0, 0));
  }
}

// The window opened last is drawn on top, also after the windows below it rebuild themselves
// (the panels do once a second), and it gives the top back when it closes.
TEST_F(OnGui, TheWindowOpenedLastIsDrawnOnTop) {
  auto place = [](ProbeWindow* w, int left) {
    w->x = left;
    w->y = 50;
    w->width = 400;
    w->height = 300;
    w->create();
  };
  auto topAt = [this](int px, int py) -> MyGUI::Widget* {
    MyGUI::Widget* w = MyGUI::LayerManager::getInstance().getWidgetFromPoint(px, py);
    while (w && w->getParent()) w = w->getParent();
    return w;
  };
  ProbeWindow* quests = openProbe("QUESTLOG", "QuestLog", false);
  place(quests, 100);
  ProbeWindow* items = openProbe("INVENTAR", "inventar", true);
  place(items, 200);
  EXPECT_EQ(topAt(250, 100), items->host);
  quests->create();  // its rebuild of the second
  EXPECT_EQ(topAt(250, 100), items->host) << "the quest log rose over the window opened after it";
  tickSecond();
  EXPECT_EQ(topAt(250, 100), items->host) << "after the rebuild of the second";
  EXPECT_EQ(topAt(150, 100), quests->host) << "where only the quest log is";

  ProbeWindow* help = openProbe("HELPSCREEN", "HelpScreen", false);
  place(help, 0);
  items->create();
  quests->create();
  EXPECT_EQ(topAt(250, 100), help->host) << "opened over both";
  manager().closeWindow("HELPSCREEN");
  EXPECT_EQ(topAt(250, 100), items->host);
  manager().closeWindow("INVENTAR");
  manager().closeWindow("QUESTLOG");
}

TEST_F(OnGui, AHeldItemRidesInADragWindowAboveTheWindows) {
  ProbeWindow* window = openProbe("INVENTAR", "inventar", true);
  window->x = 10;
  window->y = 10;
  window->width = 500;
  window->height = 400;
  window->create();
  Item sword;
  sword.Bild_Pfad = L"ItemPlace.png";
  // A held item has no parent; its x and y are screen coordinates, and it borrows the window's
  // host while it is dragged.
  auto* held = new Gui::WidgetItem(nullptr, &sword, "ItemPlace.png");
  held->width = 80;
  held->height = 120;
  window->setDraggedItem(held);
  EXPECT_FALSE(MyGUI::PointerManager::getInstance().isVisible());
  EXPECT_EQ(held->host, window->host);
  EXPECT_EQ(held->parent, nullptr);

  moveMouse(215, 110);
  EXPECT_EQ(held->x, 215);
  EXPECT_EQ(held->y, 110);
  auto* drag = gui()->findWidget<MyGUI::Widget>("MouseDragAndDrop", false);
  ASSERT_NE(drag, nullptr);
  EXPECT_EQ(drag, window->dragWindow);
  // The drag window lies 15 left of and 10 above the mouse: 215 - 15 = 200 and 110 - 10 = 100. Its
  // size is the held item's, 80 by 120.
  EXPECT_EQ(drag->getCoord(), MyGUI::IntCoord(200, 100, 80, 120));
  EXPECT_EQ(drag->getLayer()->getName(), "DragAndDrop");
  // The point is inside the drag window, so the null comes from the layer and not from missing the
  // widget. Otherwise the item would cover the windows beneath the mouse.
  EXPECT_EQ(drag->getLayer()->getLayerItemByPoint(210, 110), nullptr) << "the drag layer must not take the mouse";
  ASSERT_NE(window->dragImage, nullptr);
  EXPECT_EQ(window->dragImage->getParent(), drag);
  EXPECT_EQ(window->dragImage->getImageSize(), MyGUI::IntSize(40, 40)) << "the item's picture";

  moveMouse(315, 210);  // rebuilt at the new place, never two
  drag = gui()->findWidget<MyGUI::Widget>("MouseDragAndDrop", false);
  ASSERT_NE(drag, nullptr);
  EXPECT_EQ(drag->getCoord(), MyGUI::IntCoord(300, 200, 80, 120));
  std::size_t dragWindows = 0;
  for (auto it = gui()->getEnumerator(); it.next();)
    if (it.current()->getName() == "MouseDragAndDrop") ++dragWindows;
  EXPECT_EQ(dragWindows, 1u);

  // Removes only the MyGUI side; the held item and draggedItem are untouched.
  window->destroyDragImage();
  EXPECT_EQ(gui()->findWidget<MyGUI::Widget>("MouseDragAndDrop", false), nullptr);
  EXPECT_EQ(window->draggedItem, held) << "the item stays held";
  // Letting go with null shows the pointer again but does not delete the item, so the test deletes
  // it itself.
  window->setDraggedItem(nullptr);
  EXPECT_TRUE(MyGUI::PointerManager::getInstance().isVisible());
  delete held;

  // Closing with an item held: cancelDrag deletes the held widget and its drag window.
  auto* second = new Gui::WidgetItem(nullptr, nullptr);
  second->width = second->height = 40;
  window->setDraggedItem(second);
  moveMouse(50, 50);
  window->cancelDrag();
  EXPECT_EQ(window->draggedItem, nullptr);
  EXPECT_EQ(gui()->findWidget<MyGUI::Widget>("MouseDragAndDrop", false), nullptr);
}

TEST_F(OnGui, TheMainLayerTakesTheMouse) {
  ProbeWindow* window = openProbe("HELPSCREEN", "help", false);
  window->width = 100;
  window->height = 100;
  window->create();
  EXPECT_NE(window->host->getLayer()->getLayerItemByPoint(50, 50), nullptr);
}

TEST_F(OnGui, ViewScaleComesFromTheGuiView) {
  gui_->setViewSize(1280, 1024);
  ViewScale scale = manager().viewScale();
  EXPECT_EQ(scale.width, 1280);
  EXPECT_EQ(scale.height, 1024);
  // 1280 / 1024 = 1.25 across; the height is measured against the design height of 764, not 768.
  EXPECT_FLOAT_EQ(scale.sx, 1.25f);
  EXPECT_FLOAT_EQ(scale.sy, 1024.0f / 764.0f);
}

}  // namespace
}  // namespace kelvanor::test
