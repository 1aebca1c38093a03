#include "ItemWindows/ItemWindowToggles.h"

#include "Creatures/Figur.h"
#include "ItemWindows/Inventar.h"
#include "ItemWindows/ItemInformation.h"
#include "ItemWindows/KisteInventar.h"
#include "ItemWindows/LeicheInventar.h"
#include "World/Level.h"

namespace kelvanor {

namespace {

WindowManager& windows() { return WindowManager::getInstance(); }

// True when the window was open and is closed now, with the popup.
bool closedOpen(const char* windowName, const ItemWindowServices& services) {
  if (!windows().findWindow(windowName)) return false;
  windows().closeWindow(windowName);
  if (windows().findWindow(ItemInformationName)) windows().closeWindow(ItemInformationName);
  *services.popupOpen = false;
  return true;
}

}  // namespace

void toggleInventar(const ItemWindowServices& services) {
  if (closedOpen(InventarName, services) || windows().modalOpen) return;
  auto* window = new Inventar(services);
  windows().addWindow(InventarName, window, true);
  window->init();
  window->open();
}

void toggleKiste(const ItemWindowServices& services, const ItemWindowWorld& world) {
  if (closedOpen(KisteName, services)) return;
  Kiste* chest = world.chestNearby ? world.chestNearby() : nullptr;
  if (!chest || windows().modalOpen) return;
  auto* window = new KisteInventar(services);
  windows().addWindow(KisteName, window, true);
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
  windows().addWindow(LeicheName, window, true);
  window->corpseItems = &corpse->figur->backpack;
  window->init();
  window->create();
}

}  // namespace kelvanor
