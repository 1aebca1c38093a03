#include "ItemWindows/ItemWindowToggles.h"

#include "Creatures/Figur.h"
#include "ItemWindows/Inventar.h"
#include "ItemWindows/ItemInformation.h"
#include "ItemWindows/KisteInventar.h"
#include "ItemWindows/LeicheInventar.h"
#include "Player/Player.h"
#include "Shell/Game.h"
#include "World/Level.h"
#include "World/WorldManager.h"

namespace kelvanor {

namespace {

WindowManager& windows() { return WindowManager::getInstance(); }

// True when the window was open and is closed now, with the popup.
bool closedOpen(const char* windowName, const ItemWindowServices& services) {
  if (!windows().findWindow(windowName)) return false;
  windows().closeWindow(windowName);
  // The item window's destructor closes the popup as well, so it is looked up before it is closed
  // here.
  if (windows().findWindow(ItemInformationName)) windows().closeWindow(ItemInformationName);
  *services.popupOpen = false;
  return true;
}

}  // namespace

void toggleInventar(const ItemWindowServices& services) {
  if (closedOpen(InventarName, services) || windows().modalOpen) return;
  auto* window = new Inventar(services);
  if (!windows().addWindow(InventarName, window, true)) return;
  window->init();
  window->open();
}

void toggleKiste(const ItemWindowServices& services, const ItemWindowWorld& world) {
  if (closedOpen(KisteName, services)) return;
  Kiste* chest = world.chestNearby ? world.chestNearby() : nullptr;
  if (!chest || windows().modalOpen) return;
  auto* window = new KisteInventar(services);
  if (!windows().addWindow(KisteName, window, true)) return;
  window->chestItems = &chest->items;
  window->open(chest->merchant, chest->money);
  window->create();
}

void toggleLeiche(const ItemWindowServices& services, const ItemWindowWorld& world) {
  if (closedOpen(LeicheName, services)) return;
  Corpse* corpse = world.corpseNearby ? world.corpseNearby() : nullptr;
  if (!corpse || !corpse->figur || windows().modalOpen) return;
  corpse->shown = true;
  auto* window = new LeicheInventar(services, [corpse, purge = world.purgeCorpses] {
    // The window closes before its corpse can go: until then the corpse is kept.
    corpse->shown = false;
    if (purge) purge();
  });
  if (!windows().addWindow(LeicheName, window, true)) return;  // refused and deleted: the corpse is unmarked
  window->corpseItems = &corpse->figur->backpack;
  window->init();
  window->create();
}

ItemWindowServices GameItemWindows::services(Player& player) { return {&player, &game_.popupOpen}; }

ItemWindowWorld GameItemWindows::near(Player& player) {
  ItemWindowWorld near;
  WorldManager* grid = game_.worldManager.get();
  if (!grid) return near;
  const Ogre::Vector3 at = player.getPosition();
  near.chestNearby = [grid, at] { return grid->findChest(at.x, at.z); };
  near.corpseNearby = [grid, at] { return grid->findCorpse(at.x, at.z); };
  near.purgeCorpses = [grid] { grid->purgeCorpses(); };
  return near;
}

void GameItemWindows::toggleInventar(Player& player) { kelvanor::toggleInventar(services(player)); }

void GameItemWindows::toggleKiste(Player& player) { kelvanor::toggleKiste(services(player), near(player)); }

void GameItemWindows::toggleLeiche(Player& player) { kelvanor::toggleLeiche(services(player), near(player)); }

void GameItemWindows::closeItemWindows() {
  for (const char* name : {ItemInformationName, LeicheName, KisteName, InventarName}) windows().closeWindow(name);
}

}  // namespace kelvanor
