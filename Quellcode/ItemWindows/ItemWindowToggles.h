#pragma once
// The keys of the item windows: I opens and closes the equipment window, Return the chest and
// the corpse window next to the player. They are modal: none opens while another modal window
// is open. Closing one closes the item popup too and clears the popup flag.
#include <functional>

#include "Creatures/CreatureServices.h"
#include "ItemWindows/ItemWindow.h"

namespace kelvanor {

class Game;
class Player;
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

// The item windows as the game's player and world ask for them: the toggles on the game's world
// grid and popup flag, and the closing before what they show can go.
class GameItemWindows final : public ItemWindowCloser {
 public:
  explicit GameItemWindows(Game& game) : game_(game) {}

  void toggleInventar(Player& player);
  // Within reach of the player: 2 units on x and z.
  void toggleKiste(Player& player);
  void toggleLeiche(Player& player);
  // "ITEMINFORMATION", "LEICHE", "KISTE" and "INVENTAR", those that are open.
  void closeItemWindows() override;

 private:
  ItemWindowServices services(Player& player);
  ItemWindowWorld near(Player& player);

  Game& game_;
};

}  // namespace kelvanor
