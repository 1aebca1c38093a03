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
  beginOpening("KelvanorLeiche");
  backpack_ = addBackpack("LeicheBackpack");
  corpse_ = addHolder("LeicheItems", 7, 7, 133, 176, corpseItems);
}

void LeicheInventar::addTexts() {
  if (host) addText(400, 530, 80, 30, style->font, "0", "");
}

void LeicheInventar::syncToPlayer() { syncBackpackAnd(*backpack_, *corpse_, corpseItems); }

}  // namespace kelvanor
