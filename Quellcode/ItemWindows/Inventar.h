#pragma once
// The equipment window "INVENTAR": the backpack grid and the 17 equipment slots around the
// figure of the skin, with the gold and the load of the moment it opened. After every drop the
// whole arrangement goes back into the player: backpack list, slots, bonuses and load.
#include "ItemWindows/ItemWindow.h"

namespace kelvanor {

inline constexpr const char* InventarName = "INVENTAR";

class Inventar : public ItemWindow {
 public:
  explicit Inventar(ItemWindowServices services);

  // Mouse handlers, style (skin "KelvanorInventar", font "font_DumbeldorWide.23"), the mouse in
  // the middle, the 18 grids filled from the player.
  void init() override;
  // Shows the pointer and builds the window.
  void open();
  void syncToPlayer() override;

 protected:
  void addTexts() override;

 private:
  // The player's item of each slot grid, in the grids' order after the backpack.
  std::vector<Item**> slotOf_;
};

}  // namespace kelvanor
