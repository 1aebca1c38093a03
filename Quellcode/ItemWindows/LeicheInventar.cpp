#include "ItemWindows/LeicheInventar.h"

#include "Player/Player.h"

namespace kelvanor {

LeicheInventar::LeicheInventar(ItemWindowServices services, std::function<void()> purgeCorpses)
    : ItemWindow(services, "LeicheInventar"), purgeCorpses_(std::move(purgeCorpses)) {
  name = "leiche_inventar";
}

LeicheInventar::~LeicheInventar() {
  // Whatever is held is still in its list, so a corpse whose last item is on the mouse stays.
  cancelDrag();
  if (purgeCorpses_) purgeCorpses_();
}

void LeicheInventar::init() {
  WidgetWindow::init();
  setOwnStyle({"KelvanorLeiche", "font_DumbeldorWide.23", "", ""});
  centreMouse();
  backpack_ = addBackpack("LeicheBackpack");
  corpse_ = addContainer("LeicheItems", 7, 7, 133, 176, "ALL", MultipleItem);
  if (corpseItems) corpse_->fill(*corpseItems);
  corpse_->onClick = [this](Gui::WidgetItemContainer& grid, const std::string& button) { plainClick(grid, button); };
}

void LeicheInventar::addTexts() {
  if (host) addText(400, 530, 80, 30, style->font, "0", "");
}

void LeicheInventar::syncToPlayer() {
  if (draggedItem) return;
  player.backpack = backpack_->contents();
  player.Traglast = carriedLoad(player.backpack);
  if (corpseItems) *corpseItems = corpse_->contents();
}

}  // namespace kelvanor
