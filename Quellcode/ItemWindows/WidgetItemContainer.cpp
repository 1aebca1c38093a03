#include "ItemWindows/WidgetItemContainer.h"

#include <MYGUI/MyGUI.h>

#include <algorithm>

#include "Base/StringConverter.h"
#include "ItemWindows/ItemInformation.h"
#include "Items/Item.h"
#include "OgreFramework/WidgetItem.h"
#include "OgreFramework/WidgetWindow.h"
#include "OgreFramework/WindowManager.h"

namespace Gui {

using kelvanor::CellPixels;
using kelvanor::Item;
using kelvanor::WindowManager;

WidgetItemContainer::WidgetItemContainer(int wantedColumns, int wantedRows, WidgetWindow* window)
    : WidgetContainer(window), window_(window) {
  typeName = "WidgetItemContainer";
  grid.init(wantedColumns, wantedRows);
  // Read back from the grid because init clamps the wanted sides: 12 wanted columns become 10, and
  // the width follows the 10.
  columns = grid.columns;
  rows = grid.rows;
  width = columns * CellPixels;
  height = rows * CellPixels;
}

WidgetItemContainer::~WidgetItemContainer() {
  // A widget taken by pickUp has left the list, so it is not deleted here.
  for (WidgetItem* widget : items) delete widget;
  items.clear();
}

void WidgetItemContainer::attach(MyGUI::Widget* newHost, int screenX, int screenY) {
  host = newHost;
  attached_ = true;
  screenX_ = screenX;
  screenY_ = screenY;
  forgetImages();
}

// Drops the pointers without destroying the images, for when they are gone already; a pointer kept
// longer would be passed to destroyWidget by the next create.
void WidgetItemContainer::forgetImages() {
  images_.clear();
  for (WidgetItem* widget : items) widget->image = nullptr;
}

void WidgetItemContainer::destroyOwnImages() {
  MyGUI::Gui* gui = WindowManager::getInstance().gui;
  if (gui)
    for (MyGUI::Widget* image : images_) gui->destroyWidget(image);
  forgetImages();
}

// Does nothing until attach has supplied a host. It redraws everything from the list, so callers
// change list and grid first.
void WidgetItemContainer::create() {
  if (!host || !WindowManager::getInstance().gui) return;
  destroyOwnImages();
  for (int c = 0; c < columns; ++c)
    for (int r = 0; r < rows; ++r) {
      auto* cell = host->createWidget<MyGUI::ImageBox>("ImageBox", getAbsoluteX() + CellPixels * c,
                                                        getAbsoluteY() + CellPixels * r, CellPixels,
                                                        CellPixels, MyGUI::Align::Center, "");
      setImageTextureSafely(cell, "ItemPlace.png");
      images_.push_back(cell);
    }
  auto draw = [this](WidgetItem* widget) {
    widget->host = host;
    widget->create();
    if (widget->image) images_.push_back(widget->image);
  };
  if (placeMode == kelvanor::UniqueItem) {
    if (items.empty()) return;
    WidgetItem* only = items.front();
    // Centred in the slot, also when the item is larger than the slot.
    only->x = (columns - only->item->sizeX) * CellPixels / 2;
    // With 40-pixel cells, an item 1 row high in a 3-row slot gets y = 2 * 40 / 2 = 40; one 4 rows
    // high gets -20 and sticks out equally above and below.
    only->y = (rows - only->item->sizeY) * CellPixels / 2;
    draw(only);
  } else if (placeMode == kelvanor::MultipleItem) {
    for (WidgetItem* widget : items) draw(widget);
  }
}

// Call this only after the grid has placed the item: the position comes from gridX and gridY,
// which placing sets.
WidgetItem* WidgetItemContainer::newItemWidget(Item* item) {
  auto* widget = new WidgetItem(this, item, kelvanor::wideToUtf8(item->Bild_Pfad));
  widget->gridX = item->gridX;
  widget->gridY = item->gridY;
  widget->x = item->gridX * CellPixels;
  widget->y = item->gridY * CellPixels;
  widget->width = item->sizeX * CellPixels;
  widget->height = item->sizeY * CellPixels;
  return widget;
}

bool WidgetItemContainer::addItem(Item* item) {
  if (!item) return false;
  if (placeMode == kelvanor::MultipleItem) {
    if (!grid.placeFirstFree(item)) return false;
  } else if (placeMode == kelvanor::UniqueItem) {
    // A slot holds one item: a second one is never laid over it.
    if (!items.empty()) return false;
    // placeAt tests no size, so an oversized item is accepted here and covers just the cells that
    // exist.
    grid.placeAt(item, 0, 0);
  } else {
    return false;
  }
  items.push_back(newItemWidget(item));
  return true;
}

// Null entries are skipped and not kept. Items without a place go to `unplaced`, so that
// contents() still returns them and a write-back does not lose them.
void WidgetItemContainer::fill(const std::vector<Item*>& list) {
  for (Item* item : list)
    if (item && !addItem(item)) unplaced.push_back(item);
}

kelvanor::GridArea WidgetItemContainer::area() const {
  return {screenX_ + kelvanor::ClientBorder + getAbsoluteX(), screenY_ + kelvanor::ClientBorder + getAbsoluteY(),
          columns, rows, placeMode == kelvanor::UniqueItem};
}

bool WidgetItemContainer::containsPoint(int px, int py) const {
  return attached_ && kelvanor::areaContains(area(), px, py);
}

// Before attach the screen origin is still 0, 0 and would give cells at a wrong place, hence the
// empty result.
std::optional<kelvanor::Cell> WidgetItemContainer::cellAt(int px, int py) const {
  if (!attached_) return std::nullopt;
  return kelvanor::cellAt(area(), px, py);
}

Item* WidgetItemContainer::getItemAt(int px, int py) const {
  const auto cell = cellAt(px, py);
  return cell ? grid.at(cell->column, cell->row) : nullptr;
}

// The widget leaves list and grid before the window gets it, so it is never both shown here and
// held. The caller gets the same pointer the window now holds.
WidgetItem* WidgetItemContainer::pickUp(int px, int py) {
  Item* item = getItemAt(px, py);
  if (!item || !window_) return nullptr;
  auto found = std::find_if(items.begin(), items.end(), [item](WidgetItem* w) { return w->item == item; });
  if (found == items.end()) return nullptr;
  WidgetItem* widget = *found;
  removeWidgetItem(widget);
  window_->setDraggedItem(widget);
  // With the widget out of the list, this destroys its old icon and does not draw it again.
  create();
  widget->x = px;
  widget->y = py;
  window_->updateDragImage();
  return widget;
}

// All tests come before the first change, so a refusal leaves the item on the mouse. The cell
// under the point becomes the item's top left cell. A price equal to the limit passes.
WidgetItem* WidgetItemContainer::drop(int px, int py, uint32_t priceLimit) {
  const auto cell = cellAt(px, py);
  if (!cell || !window_) return nullptr;
  if (grid.at(cell->column, cell->row)) return nullptr;
  WidgetItem* held = window_->draggedItem;
  if (!held || !held->item) return nullptr;
  Item* item = held->item;
  if (!acceptsItemClass(item->klassifikation)) return nullptr;
  // In 8 columns an item 2 wide fits at column 6 (6 + 2 = 8) but not at 7. isFree ignores cells
  // outside the grid, so the bounds are tested here.
  if (cell->column + item->sizeX > columns || cell->row + item->sizeY > rows) return nullptr;
  if (!grid.isFree(item, cell->column, cell->row)) return nullptr;
  if (item->preis > priceLimit) return nullptr;
  placeWidgetItem(cell->row, cell->column, held);
  window_->destroyDragImage();
  window_->setDraggedItem(nullptr);
  create();
  return held;
}

bool WidgetItemContainer::acceptsItemClass(int32_t klassifikation) const {
  return kelvanor::acceptsItemClass(itemClass, klassifikation);
}

// Unlinks the widget without deleting it; whoever calls this has to keep or delete it.
void WidgetItemContainer::removeWidgetItem(WidgetItem* widget) {
  items.remove(widget);
  if (widget->item) grid.remove(widget->item);
  // Its image stays among this container's until the next create removes it.
  widget->image = nullptr;
}

// Makes no tests of its own; drop does them beforehand. Parent and host are reset because the
// widget may come from another container.
void WidgetItemContainer::placeWidgetItem(int row, int column, WidgetItem* widget) {
  widget->parent = this;
  widget->host = host;
  grid.placeAt(widget->item, column, row);
  widget->gridX = widget->item->gridX;
  widget->gridY = widget->item->gridY;
  widget->x = widget->gridX * CellPixels;
  widget->y = widget->gridY * CellPixels;
  widget->width = widget->item->sizeX * CellPixels;
  widget->height = widget->item->sizeY * CellPixels;
  items.push_back(widget);
}

bool WidgetItemContainer::toggleItemInformation(Item* item) {
  WindowManager& windows = WindowManager::getInstance();
  if (windows.findWindow(kelvanor::ItemInformationName)) {
    windows.closeWindow(kelvanor::ItemInformationName);
    if (windows.gui) MyGUI::PointerManager::getInstance().setVisible(true);
    return false;
  }
  if (!item) return false;
  auto* popup = new kelvanor::ItemInformation();
  if (!windows.addWindow(kelvanor::ItemInformationName, popup, false)) return false;
  popup->setItem(item);
  popup->create();
  return true;
}

void WidgetItemContainer::mouseMoved(int mouseX, int mouseY) {
  lastMouseX = mouseX;
  lastMouseY = mouseY;
}

// The check matters because calling an empty std::function throws.
void WidgetItemContainer::mouseClicked(std::string button) {
  if (onClick) onClick(*this, button);
}

std::vector<Item*> WidgetItemContainer::shownItems() const {
  std::vector<Item*> shown;
  shown.reserve(items.size());
  for (const WidgetItem* widget : items) shown.push_back(widget->item);
  return shown;
}

std::vector<Item*> WidgetItemContainer::contents() const { return kelvanor::writtenBack(shownItems(), unplaced); }

}  // namespace Gui
