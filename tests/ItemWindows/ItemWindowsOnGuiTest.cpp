// The item windows as MyGUI draws them, without a screen: every cell drawn once where its hit
// test finds it, also after pick-ups and drops; slots centre their item; the popup's window,
// picture and texts; the money texts of the chest and corpse windows.
#include <gtest/gtest.h>

#include <MYGUI/MyGUI.h>

#include <map>
#include <memory>
#include <set>
#include <utility>

#include "Base/EventManager.h"
#include "ItemWindowFixture.h"
#include "ItemWindows/Inventar.h"
#include "ItemWindows/ItemInformation.h"
#include "ItemWindows/ItemWindowToggles.h"
#include "ItemWindows/KisteInventar.h"
#include "OgreFramework/WidgetItem.h"
#include "support/HeadlessGui.h"
#include "support/QuietWindow.h"
#include "Creatures/Figur.h"
#include "World/Level.h"

namespace kelvanor::test {
namespace {

WindowManager& windows() { return WindowManager::getInstance(); }

// Adds a MyGUI without a screen to the player fixture. Any problem line in the MyGUI log fails the
// test that caused it, even if all its own checks passed.
class ItemWindowsOnGui : public ItemWindowTest {
 protected:
  void SetUp() override {
    ItemWindowTest::SetUp();
    // The log beside the test's own, not in the game directory the test runs in.
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    // testDirectory is read before inGame_ is constructed, so it still names the directory the
    // test program started in. The file name joins suite and test, which gives each test its own
    // log.
    const std::filesystem::path logs = testDirectory / "mygui-logs";
    std::filesystem::create_directories(logs);
    gui_ = std::make_unique<HeadlessGui>(
        1024, 768, std::vector<std::filesystem::path>{gameDir() / "Data" / "GUI", gameDir() / "Data" / "Textures"},
        "core.xml", (logs / (std::string(test->test_suite_name()) + "." + test->name() + ".log")).string());
  }
  void TearDown() override {
    // The base closes the windows first, while the GUI that owns their widgets still exists.
    ItemWindowTest::TearDown();
    // The lines are copied out before the GUI is destroyed and reported after it, so problems do
    // not keep it alive.
    std::vector<std::string> problems = gui_->problemLines();
    gui_.reset();
    for (const std::string& line : problems) ADD_FAILURE() << "MyGUI.log: " << line;
  }
  MyGUI::Widget* widget(const char* name) { return gui_->gui()->findWidgetT(name, false); }

  // The images inside a window, by their place on the screen.
  static std::multiset<std::pair<int, int>> imageCorners(MyGUI::Widget* window) {
    // A multiset keeps equal corners apart, so an image drawn twice at one place raises the count.
    std::multiset<std::pair<int, int>> corners;
    // A MyGUI window with a client widget keeps its children there; for a plain widget the
    // children are its own.
    MyGUI::Widget* client = window->getClientWidget() ? window->getClientWidget() : window;
    for (std::size_t i = 0; i < client->getChildCount(); ++i) {
      MyGUI::Widget* child = client->getChildAt(i);
      // With false, castType returns null for another widget type instead of throwing. Children of
      // children are not visited.
      if (child->castType<MyGUI::ImageBox>(false)) corners.insert({child->getAbsoluteLeft(), child->getAbsoluteTop()});
    }
    return corners;
  }
  static std::vector<std::string> captions(MyGUI::Widget* window) {
    std::vector<std::string> out;
    MyGUI::Widget* client = window->getClientWidget() ? window->getClientWidget() : window;
    for (std::size_t i = 0; i < client->getChildCount(); ++i)
      if (auto* text = client->getChildAt(i)->castType<MyGUI::TextBox>(false)) out.push_back(text->getCaption().asUTF8());
    return out;
  }

  std::unique_ptr<HeadlessGui> gui_;
};

TEST_F(ItemWindowsOnGui, EveryCellIsDrawnOnceWhereItsHitTestFindsIt) {
  carried({L"Kurzschwert", WAFFE, 2, 3, 50, 3.5f, 4});
  wear(player->Ring11, {L"Ring", RING, 1, 1});
  toggleInventar(services());
  auto& window = *dynamic_cast<Inventar*>(windows().findWindow("INVENTAR"));
  MyGUI::Widget* hero = widget("InventarHero");
  ASSERT_NE(hero, nullptr);
  EXPECT_EQ(hero->getCoord(), MyGUI::IntCoord(22, 4, 880, 660));
  EXPECT_EQ(hero->getLayer()->getName(), "Main");

  auto expectCellsDrawn = [&](const char* when, std::size_t items) {
    const auto corners = imageCorners(hero);
    std::size_t cells = 0;
    for (const Gui::WidgetItemContainer* grid : window.containers()) {
      const GridArea area = grid->area();
      for (int c = 0; c < grid->columns; ++c)
        for (int r = 0; r < grid->rows; ++r) {
          ++cells;
          const std::pair<int, int> corner{area.left + 40 * c, area.top + 40 * r};
          EXPECT_GE(corners.count(corner), 1u) << when << ": " << grid->containerName << " " << c << "," << r;
          const auto hit = grid->cellAt(corner.first + 39, corner.second + 39);
          ASSERT_TRUE(hit.has_value()) << when;
          if (grid->placeMode == MultipleItem) {
            EXPECT_EQ(*hit, (Cell{c, r})) << when;
          }
          EXPECT_FALSE(grid->containsPoint(area.left - 1, corner.second)) << when;
        }
    }
    EXPECT_EQ(corners.size(), cells + items) << when << ": no image is drawn twice";
  };
  expectCellsDrawn("opened", 2);

  const GridArea backpack = window.container("InventarBackpack")->area();
  window.mouseMoved(backpack.left + 5, backpack.top + 5);
  window.mouseClicked("left");
  ASSERT_NE(window.draggedItem, nullptr);
  expectCellsDrawn("held", 1);
  ASSERT_NE(widget("MouseDragAndDrop"), nullptr);
  EXPECT_EQ(widget("MouseDragAndDrop")->getLayer()->getName(), "DragAndDrop");

  const GridArea weapon = window.container("InventarWaffe")->area();
  for (int i = 0; i < 3; ++i) {  // on and off the slot, a few times
    window.mouseMoved(weapon.left + 50, weapon.top + 70);
    window.mouseClicked("left");
    window.mouseClicked("left");
  }
  window.mouseClicked("left");
  EXPECT_EQ(window.draggedItem, nullptr);
  EXPECT_EQ(widget("MouseDragAndDrop"), nullptr);
  expectCellsDrawn("worn", 2);
  EXPECT_EQ(player->Waffenschaden, baseDamage + 4);

  // The texts of the opening: gold and load.
  EXPECT_EQ(captions(hero), (std::vector<std::string>{"0", "4.5 / " + [&] {
                                                        char max[32];
                                                        std::snprintf(max, sizeof max, "%3.1f ", player->maxLoad);
                                                        return std::string(max);
                                                      }()}));
}

TEST_F(ItemWindowsOnGui, ASlotCentresItsItemAndTheGridsSitInTheClientArea) {
  // A container needs a window as its owner. This one does nothing, so the slot is tested without
  // any window's rules.
  struct Probe : Gui::WidgetWindow {
    void init() override {}
    void create() override {}
    void mouseMoved(int, int) override {}
    void mouseClicked(std::string) override {}
  } window;
  auto* host = gui_->gui()->createWidget<MyGUI::Window>("KelvanorInventar", 100, 50, 880, 660, MyGUI::Align::Default,
                                                        "Main", "Probe");
  Gui::WidgetItemContainer slot(3, 3, &window);
  slot.placeMode = UniqueItem;
  slot.x = 200;
  slot.y = 100;
  Item* armour = make({L"Panzer", RUESTUNG, 2, 3});
  ASSERT_TRUE(slot.addItem(armour));
  slot.attach(host, 100, 50);
  slot.create();
  ASSERT_NE(slot.items.front()->image, nullptr);
  // The slot is 3 x 40 = 120 pixels wide and the armour 2 x 40 = 80, which leaves (120 - 80) / 2 =
  // 20 on each side: 200 + 20 = 220. Its three rows fill the height, so y stays 100.
  EXPECT_EQ(slot.items.front()->image->getCoord(), MyGUI::IntCoord(220, 100, 80, 120)) << "at (20, 0) in the slot";
  EXPECT_EQ(slot.items.front()->image->getAbsoluteLeft(), 100 + 10 + 220) << "inside the 10-pixel border";
  EXPECT_EQ(slot.area().left, 100 + 10 + 200);
  // Offset 119 is the slot's last pixel column, right of the image, which ends at 20 + 80 = 100.
  // The item is still found.
  EXPECT_EQ(slot.getItemAt(100 + 10 + 200 + 119, 50 + 10 + 100 + 1), armour) << "anywhere in the slot";
  gui_->gui()->destroyWidget(host);
  // The slot outlives the host destroyed above, so it is given a null host before it goes out of
  // scope.
  slot.attach(nullptr, 0, 0);
}

TEST_F(ItemWindowsOnGui, ThePopupShowsTheItemAndIsRebuiltEverySecond) {
  Item* sword = carried({L"Flammenklinge", WAFFE, 2, 3, 900, 4.0f, 9});
  sword->Bild_Pfad = L"Item_Flammenklinge.png";
  sword->anfStr = 14;
  sword->Description = L"Eine Klinge, die brennt.#Heiß.";
  toggleInventar(services());
  auto& window = *dynamic_cast<Inventar*>(windows().findWindow("INVENTAR"));
  const GridArea backpack = window.container("InventarBackpack")->area();
  // 45 pixels in is cell (1, 1), which belongs to the sword without being its corner cell.
  window.mouseMoved(backpack.left + 45, backpack.top + 45);
  window.mouseClicked("right");
  ASSERT_TRUE(popupOpen);
  MyGUI::Widget* popup = widget("ItemInformation");
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->getCoord(), MyGUI::IntCoord(62, 34, 800, 600));
  EXPECT_EQ(popup->getLayer()->getName(), "Popup");
  const std::vector<std::string> shown = captions(popup);
  EXPECT_EQ(shown.size(), 6u + 2 + 3 + 2) << "first row, damage, strength required, two lines";
  EXPECT_EQ(shown.back(), "Hei\xC3\x9F.");
  const auto pictures = imageCorners(popup);
  ASSERT_EQ(pictures.size(), 1u);
  // A 2 x 3 item is 80 x 120 pixels. Its right and bottom edges lie 764 and 564 from the popup's
  // corner, which puts the picture at (746, 478).
  EXPECT_EQ(*pictures.begin(), std::make_pair(62 + 764 - 80, 34 + 564 - 120));

  // Firing the event by hand stands in for three seconds, so the test need not wait.
  for (int second = 0; second < 3; ++second) events::eventManager->onSecond.fire();
  // Looked up again, since a rebuild can leave the earlier pointer dangling.
  popup = widget("ItemInformation");
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(captions(popup), shown);
  EXPECT_EQ(imageCorners(popup).size(), 1u);
  std::size_t popups = 0;
  // findWidgetT returns a single match, so leftovers from a rebuild show up only when the root
  // widgets are counted.
  for (auto it = gui_->gui()->getEnumerator(); it.next();) popups += it.current()->getName() == "ItemInformation";
  EXPECT_EQ(popups, 1u);

  toggleInventar(services());
  EXPECT_EQ(widget("ItemInformation"), nullptr);
  EXPECT_EQ(widget("InventarHero"), nullptr);
}

// The equipment window keeps its pointer while a panel opens and closes over it and while its
// popup closes: shown where it was, or hidden under an item held on the mouse; an item is
// still dragged afterwards. Only the window's own closing hides it.
TEST_F(ItemWindowsOnGui, WindowsClosedOverTheEquipmentWindowLeaveItThePointer) {
  carried({L"Apfel", NICHTS, 1, 1, 2});
  toggleInventar(services());
  auto& window = *dynamic_cast<Inventar*>(windows().findWindow("INVENTAR"));
  auto& pointer = MyGUI::PointerManager::getInstance();
  auto& mouse = MyGUI::InputManager::getInstance();
  ASSERT_TRUE(pointer.isVisible());
  const GridArea backpack = window.container("InventarBackpack")->area();
  const MyGUI::IntPoint apple(backpack.left + 20, backpack.top + 20);
  auto moveTo = [&](MyGUI::IntPoint at) {
    mouse.injectMouseMove(at.left, at.top, 0);
    window.mouseMoved(at.left, at.top);
  };
  auto panelOpenedAndClosed = [] {
    windows().addWindow("HELPSCREEN", new QuietWindow(), false);
    windows().closeWindow("HELPSCREEN");
  };
  moveTo(apple);
  panelOpenedAndClosed();
  EXPECT_TRUE(pointer.isVisible());
  EXPECT_EQ(mouse.getMousePosition(), apple);

  window.mouseClicked("right");  // the popup, and closed again
  ASSERT_TRUE(popupOpen);
  window.mouseClicked("right");
  EXPECT_EQ(windows().findWindow("ITEMINFORMATION"), nullptr);
  EXPECT_TRUE(pointer.isVisible());
  EXPECT_EQ(mouse.getMousePosition(), apple);

  window.mouseClicked("left");  // the apple on the mouse: the pointer hides under it
  ASSERT_NE(window.draggedItem, nullptr);
  EXPECT_FALSE(pointer.isVisible());
  panelOpenedAndClosed();
  EXPECT_FALSE(pointer.isVisible());
  const MyGUI::IntPoint further(backpack.left + 140, backpack.top + 100);
  moveTo(further);
  window.mouseClicked("left");
  EXPECT_EQ(window.draggedItem, nullptr);
  EXPECT_EQ(player->backpack[0]->gridX, 3);
  EXPECT_EQ(player->backpack[0]->gridY, 2);
  EXPECT_TRUE(pointer.isVisible());
  EXPECT_EQ(mouse.getMousePosition(), further);

  toggleInventar(services());
  EXPECT_FALSE(pointer.isVisible());
}

TEST_F(ItemWindowsOnGui, TheChestShowsTheGoldOfTheMomentAndTheCorpseAZero) {
  player->Geld = 120;
  Kiste merchant;
  merchant.merchant = true;
  merchant.money = 500;
  merchant.items = {make({L"Brot", NICHTS, 1, 1, 20})};
  ItemWindowWorld world;
  world.chestNearby = [&] { return &merchant; };
  toggleKiste(services(), world);
  auto& window = *dynamic_cast<KisteInventar*>(windows().findWindow("KISTE"));
  EXPECT_EQ(captions(widget("KisteInventar")), std::vector<std::string>{"120"});
  const GridArea stock = window.container("KisteItems")->area();
  window.mouseMoved(stock.left + 5, stock.top + 5);
  window.mouseClicked("left");
  // 120 - 20 = 100: the gold leaves at the pick-up, before the bread has reached the backpack.
  EXPECT_EQ(captions(widget("KisteInventar")), std::vector<std::string>{"100"}) << "paid at the pick-up";
  toggleKiste(services(), world);
  EXPECT_EQ(player->Geld, 120) << "paid back: the bread was still on the mouse";
  chest = merchant.items;

  Figur dead;
  Corpse corpse;
  corpse.figur = &dead;
  world.corpseNearby = [&] { return &corpse; };
  toggleLeiche(services(), world);
  MyGUI::Widget* leiche = widget("LeicheInventar");
  ASSERT_NE(leiche, nullptr);
  // The player has 120 gold at this point, so the zero is not his purse.
  EXPECT_EQ(captions(leiche), std::vector<std::string>{"0"});
  toggleLeiche(services(), world);
}

}  // namespace
}  // namespace kelvanor::test
