#pragma once
// The chest window "KISTE": the player's backpack beside a chest's 8 × 6 grid. A chest with
// money is a merchant: taking an item out costs its price at once, putting one in sells it for
// its price as far as the merchant's money goes. The money is the window's own copy of the
// chest record's, taken anew at every opening.
#include <vector>

#include "ItemWindows/ItemWindow.h"

namespace kelvanor {

inline constexpr const char* KisteName = "KISTE";

class KisteInventar : public ItemWindow {
 public:
  explicit KisteInventar(ItemWindowServices services);

  // Mouse handlers, style (skin "KelvanorKiste"), the mouse in the middle, both grids filled;
  // `chestItems` (set by the opener before) is the chest record's list.
  void open(bool isMerchant, int32_t purse);
  void init() override { WidgetWindow::init(); }
  void syncToPlayer() override;

  bool merchant = false;
  int32_t money = 0;
  std::vector<Item*>* chestItems = nullptr;  // not owned

 protected:
  void addTexts() override;

 private:
  void chestClick(Gui::WidgetItemContainer& grid, const std::string& button);
  Gui::WidgetItemContainer* backpack_ = nullptr;
  Gui::WidgetItemContainer* chest_ = nullptr;
};

}  // namespace kelvanor
