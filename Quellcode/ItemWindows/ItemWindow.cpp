#include "ItemWindows/ItemWindow.h"

#include <MYGUI/MyGUI.h>
#include <OIS/OISMouse.h>

#include "ItemWindows/ItemInformation.h"
#include "Items/Item.h"
#include "OgreFramework/OgreFramework.h"
#include "OgreFramework/WidgetItem.h"
#include "Platform/Numbers.h"
#include "Player/Player.h"

namespace kelvanor {

namespace {

constexpr int BackpackX = 505;
constexpr int BackpackY = 140;

void showPointer() {
  if (WindowManager::getInstance().gui) MyGUI::PointerManager::getInstance().setVisible(true);
}

}  // namespace

ItemWindow::ItemWindow(ItemWindowServices services, std::string widgetName)
    : player(*services.player), popupOpen(*services.popupOpen), widgetName_(std::move(widgetName)) {
  usesPointer = true;
  showPointer();
}

ItemWindow::~ItemWindow() {
  // The held item never left its holder's list; only what its pick-up cost has to come back.
  if (draggedItem && heldPaid > 0) player.Geld = addMoney(player.Geld, heldPaid);
  heldPaid = 0;
  cancelDrag();
  destroyWindowWidget(widgetName_);
  for (Gui::WidgetItemContainer* grid : containers_) delete grid;
  containers_.clear();
  // The popup shows an item of this window; it never stays open without it. One that never
  // opened leaves the popup of the window that did alone.
  if (opened_) {
    WindowManager::getInstance().closeWindow(ItemInformationName);
    popupOpen = false;
  }
}

ItemWindow::Placement ItemWindow::placement(const ViewScale& view) {
  // For this width the formula below would give x = -90, off the screen. On 1024 × 764 it gives
  // (22, 2).
  if (view.width == 800) return {0, 0};
  return {platform::truncateToInt32((view.width - Width - 100) * 0.5),
          platform::truncateToInt32((view.height - Height - 100) * (view.height / 764.0) * 0.5)};
}

void ItemWindow::create() {
  beginRebuild(widgetName_);
  const Placement at = placement(WindowManager::getInstance().viewScale());
  x = at.x;
  y = at.y;
  width = Width;
  height = Height;
  MyGUI::Window* window = createWindowWidget(widgetName_);
  for (Gui::WidgetItemContainer* grid : containers_) {
    // The grids lie in the skin's client area, as their hit test expects.
    grid->attach(window, x, y);
    grid->create();
  }
  addTexts();
}

Gui::WidgetItemContainer* ItemWindow::container(const std::string& containerName) const {
  for (Gui::WidgetItemContainer* grid : containers_)
    if (grid->containerName == containerName) return grid;
  return nullptr;
}

// The window owns the grid through containers_ and deletes it on closing; the returned pointer is
// only borrowed. Grids are offered a click in the order in which they were added.
Gui::WidgetItemContainer* ItemWindow::addContainer(std::string containerName, int columns, int rows, int atX, int atY,
                                                   std::string itemClass, std::string placeMode) {
  auto* grid = new Gui::WidgetItemContainer(columns, rows, this);
  grid->containerName = std::move(containerName);
  grid->x = atX;
  grid->y = atY;
  grid->itemClass = std::move(itemClass);
  grid->placeMode = std::move(placeMode);
  containers_.push_back(grid);
  return grid;
}

void ItemWindow::beginOpening(const char* skin) {
  opened_ = true;
  WidgetWindow::init();
  setOwnStyle({skin, "font_DumbeldorWide.23", "", ""});
  centreMouse();
}

Gui::WidgetItemContainer* ItemWindow::addBackpack(std::string containerName) {
  return addHolder(std::move(containerName), player.backpackWidth, player.backpackHeight, BackpackX, BackpackY,
                   &player.backpack);
}

Gui::WidgetItemContainer* ItemWindow::addHolder(std::string containerName, int columns, int rows, int atX, int atY,
                                                const std::vector<Item*>* list) {
  Gui::WidgetItemContainer* grid = addContainer(std::move(containerName), columns, rows, atX, atY, "ALL", MultipleItem);
  // The grid is filled once, from the list as it is now, so a holder's list has to be known before
  // this call. With null the grid stays empty.
  if (list) grid->fill(*list);
  grid->onClick = [this](Gui::WidgetItemContainer& g, const std::string& button) { plainClick(g, button); };
  return grid;
}

void ItemWindow::mouseMoved(int mouseX, int mouseY) {
  // Stored even when no grid is hit, because mouseClicked() is given no position of its own.
  lastMouseX = mouseX;
  lastMouseY = mouseY;
  for (Gui::WidgetItemContainer* grid : containers_)
    if (grid->containsPoint(mouseX, mouseY)) grid->mouseMoved(mouseX, mouseY);
}

void ItemWindow::mouseClicked(std::string button) {
  // A copy: a click never adds or removes grids, but it may close the popup above them.
  const std::vector<Gui::WidgetItemContainer*> grids = containers_;
  for (Gui::WidgetItemContainer* grid : grids)
    if (grid->containsPoint(lastMouseX, lastMouseY)) grid->mouseClicked(button);
}

void ItemWindow::popupClick(Gui::WidgetItemContainer& grid) {
  if (Gui::WidgetItemContainer::toggleItemInformation(grid.getItemAt(grid.lastMouseX, grid.lastMouseY)))
    popupOpen = true;
}

// heldPaid changes only when something was taken. The default price of 0 overwrites what an
// earlier purchase left there, so closing the window refunds nothing for a free pick-up.
Gui::WidgetItem* ItemWindow::pickUpFrom(Gui::WidgetItemContainer& grid, uint32_t paid) {
  Gui::WidgetItem* taken = grid.pickUp(grid.lastMouseX, grid.lastMouseY);
  if (taken) heldPaid = paid;
  return taken;
}

// With nothing held, a right click is for the popup and another button picks up. With an item
// held, the button no longer matters and the click tries to drop.
void ItemWindow::plainClick(Gui::WidgetItemContainer& grid, const std::string& button) {
  if (!draggedItem) {
    if (button == "right")
      popupClick(grid);
    else
      pickUpFrom(grid);
    return;
  }
  // A refused drop leaves heldPaid alone, so the price stays refundable. A successful one makes a
  // purchase final: for an item bought at 50 and laid into the backpack, heldPaid goes from 50 to
  // 0.
  if (grid.drop(grid.lastMouseX, grid.lastMouseY, NoPriceLimit)) {
    heldPaid = 0;
    syncToPlayer();
  }
}

// Sets the same point in the GUI, the input library and this window, so that a click before the
// first move already has a position.
void ItemWindow::centreMouse() {
  const ViewScale view = WindowManager::getInstance().viewScale();
  const int mouseX = (view.width - 800) / 2;
  const int mouseY = (view.height - 600) / 2;
  if (WindowManager::getInstance().gui) MyGUI::InputManager::getInstance().injectMouseMove(mouseX, mouseY, 0);
  OgreFramework* framework = OgreFramework::getSingletonPtr();
  if (framework && framework->mouse) {
    // The input library keeps its own absolute position; without this the next move jumps back.
    auto& state = const_cast<OIS::MouseState&>(framework->mouse->getMouseState());
    state.X.abs = mouseX;
    state.Y.abs = mouseY;
  }
  lastMouseX = mouseX;
  lastMouseY = mouseY;
}

float ItemWindow::carriedLoad(const std::vector<Item*>& backpack) const {
  float load = weightOf(backpack);
  for (Item** slot : player.slots())
    if (*slot) load += (*slot)->gewicht;
  return load;
}

void ItemWindow::syncBackpackAnd(const Gui::WidgetItemContainer& backpack, const Gui::WidgetItemContainer& other,
                                 std::vector<Item*>* otherList) {
  if (draggedItem) return;
  // The list is replaced first, because the load is computed from it.
  player.backpack = backpack.contents();
  player.Traglast = carriedLoad(player.backpack);
  if (otherList) *otherList = other.contents();
}

}  // namespace kelvanor
