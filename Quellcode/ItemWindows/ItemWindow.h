#pragma once
// What the equipment, chest and corpse windows share: an 880 × 660 window of item grids in the
// layer "Main", the mouse routed to the grid under it, the click rule of picking up, dropping
// and the item popup, and the item on the mouse put back (and paid back) when the window closes.
// The player's lists change only in the write-back after a drop.
#include <string>
#include <vector>

#include "ItemWindows/ItemRules.h"
#include "ItemWindows/WidgetItemContainer.h"
#include "OgreFramework/WidgetWindow.h"
#include "OgreFramework/WindowManager.h"

namespace kelvanor {

class Item;
class Player;

// The services an item window uses: the player it changes and the game's popup flag.
struct ItemWindowServices {
  Player* player = nullptr;
  bool* popupOpen = nullptr;
};

class ItemWindow : public Gui::WidgetWindow {
 public:
  static constexpr int Width = 880;
  static constexpr int Height = 660;

  // Shows the GUI's pointer.
  ItemWindow(ItemWindowServices services, std::string widgetName);
  // Puts the held item back (refunding what its pick-up cost), destroys the MyGUI window,
  // deletes the grids, closes the popup and clears the popup flag.
  ~ItemWindow() override;

  // Places the window, builds its MyGUI window and every grid in it, then the texts.
  void create() override;
  void mouseMoved(int mouseX, int mouseY) override;
  void mouseClicked(std::string button) override;

  // The backpack and worn items back into the player (and the window's other holder).
  virtual void syncToPlayer() = 0;

  struct Placement {
    int x, y;
  };
  // (0, 0) on a view 800 wide, else a little left of and above the middle.
  static Placement placement(const ViewScale& view);

  const std::vector<Gui::WidgetItemContainer*>& containers() const { return containers_; }
  Gui::WidgetItemContainer* container(const std::string& containerName) const;

  Player& player;
  bool& popupOpen;

 protected:
  Gui::WidgetItemContainer* addContainer(std::string containerName, int columns, int rows, int atX, int atY,
                                         std::string itemClass, std::string placeMode);
  // The first steps of every opening: the mouse handlers, the style of the skin (and the item
  // windows' font), the mouse in the middle.
  void beginOpening(const char* skin);
  // The player's backpack grid at (505, 140), filled from the backpack list.
  Gui::WidgetItemContainer* addBackpack(std::string containerName);
  // A grid of every class beside the backpack, filled from the holder's list (when there is one),
  // with the click rule that neither pays nor charges.
  Gui::WidgetItemContainer* addHolder(std::string containerName, int columns, int rows, int atX, int atY,
                                      const std::vector<Item*>* list);
  // What each window adds after its grids.
  virtual void addTexts() {}
  // The click rule of every grid that neither pays nor charges.
  void plainClick(Gui::WidgetItemContainer& grid, const std::string& button);
  // Right click with nothing held: the popup on the item under the mouse (or closed).
  void popupClick(Gui::WidgetItemContainer& grid);
  // The pick-up under the grid's last mouse position; `paid` comes back if the window closes.
  Gui::WidgetItem* pickUpFrom(Gui::WidgetItemContainer& grid, uint32_t paid = 0);
  // Moves the GUI's mouse (and the input library's, so the next move goes on from there) to the
  // middle of an 800 × 600 area of the view.
  void centreMouse();

  // The load of the backpack grid's items plus everything worn.
  float carriedLoad(const std::vector<Item*>& backpack) const;
  // The write-back of a window beside the backpack: the backpack list and the load, and the
  // other holder's list, from the grids; the worn items and their bonuses stay. Nothing while
  // an item is held.
  void syncBackpackAnd(const Gui::WidgetItemContainer& backpack, const Gui::WidgetItemContainer& other,
                       std::vector<Item*>* otherList);

  uint32_t heldPaid = 0;  // what the pick-up of the held item cost the player

 private:
  std::string widgetName_;
  std::vector<Gui::WidgetItemContainer*> containers_;  // owned, in click order
  bool opened_ = false;  // a window the registry refused never opens
};

}  // namespace kelvanor
