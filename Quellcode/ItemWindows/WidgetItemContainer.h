#pragma once
// An item grid as a widget: its cells and the items on them, the cell under a screen point, and
// the item taken onto the window's mouse or dropped from it after the checks of class, size,
// free cells and price. The cells are the container's ItemGrid; the items stay where the window
// writes them back (the container never owns an item, only the widgets that show them).
#include <functional>
#include <list>
#include <optional>
#include <string>
#include <vector>

#include "ItemWindows/ItemRules.h"
#include "Items/ItemGrid.h"
#include "OgreFramework/Widget.h"

namespace MyGUI {
class Widget;
}
namespace Gui {

class WidgetItem;
class WidgetWindow;

class WidgetItemContainer : public WidgetContainer {
 public:
  // A grid of columns × rows cells (each cut to 1 … 10) inside the window.
  WidgetItemContainer(int columns, int rows, WidgetWindow* window);
  // Deletes the item widgets, never the items.
  ~WidgetItemContainer() override;

  // The window built a new MyGUI window at (screenX, screenY): the cells are drawn in its
  // client area. The images of the old window went with it.
  void attach(MyGUI::Widget* newHost, int screenX, int screenY);
  // Draws the cells and the items; removes what the previous call drew first.
  void create() override;
  void init() override {}

  bool addItem(kelvanor::Item* item);
  // Every item of the list in order; those that find no cell are kept apart, unshown.
  void fill(const std::vector<kelvanor::Item*>& list);

  bool containsPoint(int x, int y) const;
  std::optional<kelvanor::Cell> cellAt(int x, int y) const;
  kelvanor::Item* getItemAt(int x, int y) const;
  // The item under the point onto the window's mouse; null when there is none.
  WidgetItem* pickUp(int x, int y);
  // The window's held item into the cell under the point; null, with nothing changed, when the
  // cell is taken, the class refused, the item too large or dearer than the limit.
  WidgetItem* drop(int x, int y, uint32_t priceLimit);
  bool acceptsItemClass(int32_t klassifikation) const;
  void removeWidgetItem(WidgetItem* widget);
  void placeWidgetItem(int row, int column, WidgetItem* widget);

  // Closes the item popup when it is open (false), else opens it on the item (true; null opens
  // nothing).
  static bool toggleItemInformation(kelvanor::Item* item);

  virtual void mouseMoved(int mouseX, int mouseY);
  virtual void mouseClicked(std::string button);

  // What the grid shows, in its list order.
  std::vector<kelvanor::Item*> shownItems() const;
  // The holder's list after a write-back: what the grid shows, then what found no cell.
  std::vector<kelvanor::Item*> contents() const;
  kelvanor::GridArea area() const;

  int16_t columns = 0;
  int16_t rows = 0;
  kelvanor::ItemGrid grid;
  std::string placeMode = kelvanor::MultipleItem;
  std::string itemClass = "ALL";
  std::string containerName;  // as the window's table names it, such as "InventarWaffe"
  int32_t lastMouseX = 0;
  int32_t lastMouseY = 0;
  std::list<WidgetItem*> items;              // owned
  std::vector<kelvanor::Item*> unplaced;     // not owned; found no cell at the opening
  // The window's click rule for this grid.
  std::function<void(WidgetItemContainer&, const std::string&)> onClick;

 private:
  WidgetItem* newItemWidget(kelvanor::Item* item);
  void forgetImages();
  void destroyOwnImages();

  WidgetWindow* window_;
  bool attached_ = false;
  int screenX_ = 0;
  int screenY_ = 0;
  std::vector<MyGUI::Widget*> images_;  // drawn by the last create under the current host
};

}  // namespace Gui
