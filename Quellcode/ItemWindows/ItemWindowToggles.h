#pragma once
// The keys of the item windows: I opens and closes the equipment window, Return the chest and
// the corpse window next to the player. They are modal: none opens while another modal window
// is open. Closing one closes the item popup too and clears the popup flag.
#include <functional>

#include "ItemWindows/ItemWindow.h"

namespace kelvanor {

class Game;
struct Corpse;
struct Kiste;

// What the toggles ask of the world: the chest or corpse within reach of the player (or null),
// and the removal of corpses left empty.
struct ItemWindowWorld {
  std::function<Kiste*()> chestNearby;
  std::function<Corpse*()> corpseNearby;
  std::function<void()> purgeCorpses;
};

void toggleInventar(const ItemWindowServices& services);
void toggleKiste(const ItemWindowServices& services, const ItemWindowWorld& world);
void toggleLeiche(const ItemWindowServices& services, const ItemWindowWorld& world);

// Fills the player's toggles of these windows, on the game's world and popup flag.
void bindItemWindows(Game& game);

}  // namespace kelvanor
