/*
 * Trades items between the backpack and a chest or merchant. Taking an item from a merchant
 * charges the player at once, and laying one into the merchant's grid pays the player; with a
 * plain chest no gold moves. The window is rebuilt after each such step, so that the gold it shows
 * is current.
 */
#include "ItemWindows/KisteInventar.h"

#include "Items/Item.h"
#include "OgreFramework/WidgetItem.h"
#include "Player/Player.h"

namespace kelvanor {

KisteInventar::KisteInventar(ItemWindowServices services) : ItemWindow(services, "KisteInventar") {
  name = "kiste_inventar";
}

void KisteInventar::open(bool isMerchant, int32_t purse) {
  beginOpening("KelvanorKiste");
  backpack_ = addBackpack("KisteBackpack");
  chest_ = addHolder("KisteItems", 8, 6, 43, 186, chestItems);
  chest_->onClick = [this](Gui::WidgetItemContainer& grid, const std::string& button) { chestClick(grid, button); };
  merchant = isMerchant;
  money = purse;
}

void KisteInventar::addTexts() {
  if (host) addText(400, 530, 80, 30, style->font, std::to_string(player.Geld), "");
}

void KisteInventar::chestClick(Gui::WidgetItemContainer& grid, const std::string& button) {
  if (!draggedItem) {
    if (button == "right") {
      popupClick(grid);
      return;
    }
    Item* item = grid.getItemAt(grid.lastMouseX, grid.lastMouseY);
    if (!item) return;
    // Negative gold buys nothing: the amounts are compared as signed numbers.
    if (merchant && !canAfford(player.Geld, item->preis)) return;
    const uint32_t price = merchant ? item->preis : 0;
    // Nothing is charged when the pick-up fails. With 100 gold, a price of 30 and a purse of 500,
    // a purchase leaves 70 and 530; laying the item back restores 100 and 500.
    if (!pickUpFrom(grid, price)) return;
    if (merchant) {
      player.Geld = addMoney(player.Geld, -static_cast<int64_t>(price));
      money = addMoney(money, price);
    }
    create();
    return;
  }
  Gui::WidgetItem* placed = grid.drop(grid.lastMouseX, grid.lastMouseY, saleLimit(money));
  if (!placed) return;
  if (merchant) {
    player.Geld = addMoney(player.Geld, placed->item->preis);
    money = addMoney(money, -static_cast<int64_t>(placed->item->preis));
  }
  // The price has been paid above, so closing the window must not refund it again.
  heldPaid = 0;
  syncToPlayer();
  create();
}

void KisteInventar::syncToPlayer() { syncBackpackAnd(*backpack_, *chest_, chestItems); }

}  // namespace kelvanor
