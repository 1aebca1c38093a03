#pragma once
// The corpse window "LEICHE": the player's backpack beside the dead creature's 7 × 7 grid; items
// move freely both ways. When it closes, every corpse left without items goes.
#include <functional>
#include <vector>

#include "ItemWindows/ItemWindow.h"

namespace kelvanor {

inline constexpr const char* LeicheName = "LEICHE";

class LeicheInventar : public ItemWindow {
 public:
  // `purgeCorpses` removes the corpses whose lists are empty; it runs when the window closes.
  LeicheInventar(ItemWindowServices services, std::function<void()> purgeCorpses);
  ~LeicheInventar() override;

  // Mouse handlers, style (skin "KelvanorLeiche"), the mouse in the middle, both grids filled;
  // `corpseItems` (set by the opener before) is the dead creature's backpack list.
  void init() override;
  void syncToPlayer() override;

  std::vector<Item*>* corpseItems = nullptr;  // not owned

 protected:
  void addTexts() override;

 private:
  std::function<void()> purgeCorpses_;
  Gui::WidgetItemContainer* backpack_ = nullptr;
  Gui::WidgetItemContainer* corpse_ = nullptr;
};

}  // namespace kelvanor
