#pragma once
// The item popup "ITEMINFORMATION": an item's picture, name, price and weight, its bonuses and
// requirements, and its description. Not modal; rebuilt once a second while open.
#include <string>

#include "OgreFramework/WidgetWindow.h"
#include "OgreFramework/WindowManager.h"

namespace kelvanor {

class Item;

inline constexpr const char* ItemInformationName = "ITEMINFORMATION";

class ItemInformation : public Gui::WidgetWindow {
 public:
  ItemInformation();
  ~ItemInformation() override;

  // Mouse handlers, the style (skin "KelvanorDialog", font "font_DejaVuSans.17"), the item
  // (not owned) and the once-a-second rebuild "ItemInformationCheckGui".
  void setItem(Item* shown);
  void registerCheckGui();

  void create() override;
  void mouseMoved(int, int) override {}
  // Only shows the pointer: the item window below takes the click.
  void mouseClicked(std::string button) override;

  struct Placement {
    int x, y;
  };
  // 800 × 600, centred a little above the middle of the view.
  static Placement placement(const ViewScale& view);

  Item* item = nullptr;  // not owned; the popup closes with the window that holds it
};

}  // namespace kelvanor
