/*
 * Shows the hero's inventory as a backpack grid and one grid per equipment slot, and carries
 * changes back to the player. init fills the grids from the player's fields and remembers in
 * slotOf_ where each slot's item is stored; syncToPlayer later writes the grids' contents to those
 * places. Both depend on the same order: the backpack is container 0 and slot i is container i +
 * 1.
 */
#include "ItemWindows/Inventar.h"

#include <MYGUI/MyGUI.h>

#include <cstdio>

#include "Items/Item.h"
#include "OgreFramework/WidgetItem.h"
#include "Player/Player.h"

namespace kelvanor {

namespace {

// Exactly one of the two member pointers is set; init takes base when own is null.
struct Slot {
  const char* containerName;
  int columns, rows;
  int x, y;
  const char* itemClass;
  Item* Player::*own;         // the player's fields for the 14 slots of its own
  Item* Lebewesen::*base;     // weapon, armour and shield
};

const Slot kSlots[17] = {
    {"InventarWaffe", 2, 3, 41, 400, "WAFFE", nullptr, &Lebewesen::Waffe},
    {"InventarRuestung", 2, 3, 156, 172, "RUESTUNG", nullptr, &Lebewesen::Ruestung},
    {"InventarSchild", 2, 3, 281, 400, "SCHILD", nullptr, &Lebewesen::Schild},
    {"InventarHose", 2, 3, 156, 360, "HOSE", &Player::Hose, nullptr},
    {"InventarStiefel", 2, 2, 156, 505, "STIEFEL", &Player::Stiefel, nullptr},
    {"InventarGuertel", 2, 1, 156, 300, "GUERTEL", &Player::Guertel, nullptr},
    {"InventarHelm", 2, 2, 156, 40, "HELM", &Player::Helm, nullptr},
    {"InventarHandschuhe", 2, 2, 280, 302, "HANDSCHUHE", &Player::Handschuhe, nullptr},
    {"InventarArmschienen", 2, 1, 61, 212, "ARMSCHIENEN", &Player::Armschienen, nullptr},
    {"InventarAmullet", 1, 1, 121, 127, "AMULETT", &Player::Amulett, nullptr},
    {"InventarUmhang", 2, 3, 261, 100, "UMHANG", &Player::Umhang, nullptr},
    {"InventarRing11", 1, 1, 391, 145, "RING", &Player::Ring11, nullptr},
    {"InventarRing12", 1, 1, 391, 190, "RING", &Player::Ring12, nullptr},
    {"InventarRing21", 1, 1, 391, 235, "RING", &Player::Ring21, nullptr},
    {"InventarRing22", 1, 1, 391, 280, "RING", &Player::Ring22, nullptr},
    {"InventarRing31", 1, 1, 391, 325, "RING", &Player::Ring31, nullptr},
    {"InventarRing32", 1, 1, 391, 370, "RING", &Player::Ring32, nullptr},
};

}  // namespace

Inventar::Inventar(ItemWindowServices services) : ItemWindow(services, "InventarHero") { name = "inventar"; }

void Inventar::init() {
  beginOpening("KelvanorInventar");
  // Must come before the slots, since syncToPlayer reads the backpack from the first container.
  addBackpack("InventarBackpack");
  for (const Slot& s : kSlots) {
    Gui::WidgetItemContainer* grid = addContainer(s.containerName, s.columns, s.rows, s.x, s.y, s.itemClass, UniqueItem);
    Item** held = s.own ? &(player.*s.own) : &(player.*s.base);
    // The address of the player's field, not the item, so the player has to outlive this window.
    slotOf_.push_back(held);
    // An item the grid refuses is kept in its unplaced list instead of being dropped.
    if (*held && !grid->addItem(*held)) grid->unplaced.push_back(*held);
    grid->onClick = [this](Gui::WidgetItemContainer& g, const std::string& button) { plainClick(g, button); };
  }
}

void Inventar::open() {
  if (WindowManager::getInstance().gui) MyGUI::PointerManager::getInstance().setVisible(true);
  create();
}

void Inventar::addTexts() {
  if (!host || popupOpen) return;
  addText(520, 470, 80, 30, style->font, std::to_string(player.Geld), "");
  // One decimal each: 12.34 of 50 reads "12.3 / 50.0 ".
  char load[64];
  std::snprintf(load, sizeof load, "%3.1f / %3.1f ", static_cast<double>(player.Traglast),
                static_cast<double>(player.maxLoad));
  addText(520, 560, 150, 30, style->font, load, "");
}

void Inventar::syncToPlayer() {
  // While an item is being dragged the player's fields stay as they were.
  if (draggedItem) return;
  // Bonuses come off while the fields still name the old equipment and go on again once the new
  // items are in; writing the slots first would take off the wrong ones.
  player.removeEquipmentBonuses();
  player.Traglast = 0;
  const std::vector<Gui::WidgetItemContainer*>& grids = containers();
  player.backpack = grids[0]->contents();
  player.Traglast = weightOf(player.backpack);
  for (std::size_t i = 0; i < slotOf_.size(); ++i) {
    // A slot counts as holding one item, so only the first is taken; an empty grid clears the
    // player's field.
    const std::vector<Item*> worn = grids[i + 1]->contents();
    *slotOf_[i] = worn.empty() ? nullptr : worn.front();
  }
  player.applyEquipmentBonuses();
}

}  // namespace kelvanor
