// The equipment, chest and corpse windows' rules on the game's player, without a GUI: what a
// click picks up and where a drop is refused, the write-back into the player after each drop,
// the merchant's money, and that no item is ever lost, whether held or without a cell.
#include <gtest/gtest.h>

#include <algorithm>

#include "ItemWindows/Inventar.h"
#include "ItemWindows/ItemInformation.h"
#include "ItemWindows/ItemWindowToggles.h"
#include "ItemWindows/KisteInventar.h"
#include "ItemWindows/LeicheInventar.h"
#include "ItemWindowFixture.h"
#include "OgreFramework/WidgetItem.h"
#include "Creatures/Figur.h"
#include "World/Level.h"
#include "Platform/TextCodec.h"
#include "Shell/Game.h"
#include "support/PlayerWindowsFake.h"
#include "support/QuietWindow.h"
#include "support/TestSupport.h"

namespace kelvanor::test {
namespace {

WindowManager& windows() { return WindowManager::getInstance(); }

// Compares addresses: two items with equal values are still different items here.
bool holds(const std::vector<Item*>& list, const Item* item) {
  return std::find(list.begin(), list.end(), item) != list.end();
}

class InventarWindow : public ItemWindowTest {
 protected:
  // This is a toggle, so calling it with the window already open would close it and leave nothing
  // to return. The reference is good until the next toggle; after that a test has to call open()
  // again.
  Inventar& open() {
    toggleInventar(services());
    auto* window = dynamic_cast<Inventar*>(windows().findWindow("INVENTAR"));
    EXPECT_NE(window, nullptr);
    EXPECT_TRUE(windows().modalOpen);
    return *window;
  }
};

TEST_F(InventarWindow, ASwordDraggedOntoTheWeaponSlotIsWornWithItsBonus) {
  Item* apple = carried({L"Apfel", NICHTS, 1, 1, 2, 0.25f});
  Item* sword = carried({L"Kurzschwert", WAFFE, 2, 3, 50, 3.5f, 4});
  Inventar& window = open();
  EXPECT_EQ(std::make_pair(int{sword->gridX}, int{sword->gridY}), std::make_pair(0, 1))
      << "below the apple: the first column is filled first";
  EXPECT_EQ(window.containers().size(), 18u);

  // The sword starts at (0, 1) and is 2 x 3 cells large, so it covers columns 0 to 1 and rows 1 to
  // 3. (1, 3) is its far corner, and any covered cell must pick it up.
  click(window, at(window, "InventarBackpack", 1, 3));
  ASSERT_NE(window.draggedItem, nullptr);
  EXPECT_EQ(window.draggedItem->item, sword);
  EXPECT_TRUE(holds(player->backpack, sword)) << "a pick-up does not touch the player";
  EXPECT_EQ(player->Waffe, nullptr);

  // The drop, not the pick-up, writes to the player: the slot, the backpack list, the bonus and
  // the load all change with this click.
  click(window, at(window, "InventarWaffe", 1, 2));
  EXPECT_EQ(window.draggedItem, nullptr);
  EXPECT_EQ(player->Waffe, sword);
  EXPECT_EQ(player->backpack, std::vector<Item*>{apple});
  EXPECT_EQ(player->Waffenschaden, baseDamage + 4);
  expectLoadIsBackpackPlusWorn("after equipping");

  // And back into the backpack: the bonus goes, the weight stays with the player.
  const float load = player->Traglast;
  // Dropped on (4, 4), the sword takes that cell as its upper left corner, as gridX shows below.
  // The load is compared with the value from before, because moving an item between slot and
  // backpack must not count its weight twice.
  move(window, "InventarWaffe", {0, 0}, "InventarBackpack", {4, 4});
  EXPECT_EQ(player->Waffe, nullptr);
  EXPECT_EQ(player->Waffenschaden, baseDamage);
  EXPECT_FLOAT_EQ(player->Traglast, load);
  EXPECT_EQ(sword->gridX, 4);
  EXPECT_EQ(player->backpack, (std::vector<Item*>{apple, sword}));
}

TEST_F(InventarWindow, SlotsRefuseTheWrongClassALargeItemAndATakenPlace) {
  struct Case {
    const char* what;
    ItemSpec held;
    const char* slot;
  };
  // Each case breaks one rule. The large ring has the right class and Ring12 is free, so its size
  // alone is refused; the small ring fits Ring11 in class and size, but the place is taken. Class
  // 0 is refused even by the backpack it came from.
  const Case cases[] = {
      {"a sword on the shield slot", {L"Schwert", WAFFE, 2, 3}, "InventarSchild"},
      {"a 2 x 3 ring on a ring slot", {L"Riesenring", RING, 2, 3}, "InventarRing12"},
      {"a ring on a taken ring slot", {L"Ring", RING, 1, 1}, "InventarRing11"},
      {"a helmet on the boots", {L"Helm", HELM, 2, 2}, "InventarStiefel"},
      {"an item of class 0 anywhere", {L"Ohne", static_cast<ItemKlassifikation>(0), 1, 1}, "InventarBackpack"},
  };
  // Worn before the loop, so Ring11 stays taken in all cases.
  wear(player->Ring11, {L"Kupferring", RING, 1, 1, 10, 0.1f});
  for (const Case& c : cases) {
    Item* item = carried(c.held);
    Inventar& window = open();
    // Copied after opening and compared including its order, so a refused drop may not even
    // rearrange the backpack.
    const auto before = player->backpack;
    click(window, at(window, "InventarBackpack", item->gridX, item->gridY));
    ASSERT_NE(window.draggedItem, nullptr) << c.what;
    // The grid cell (0, 0) is the backpack's first cell in the last case and the slot itself in
    // the others.
    click(window, at(window, c.slot, 0, 0));
    EXPECT_NE(window.draggedItem, nullptr) << c.what << ": refused, still on the mouse";
    EXPECT_EQ(player->backpack, before) << c.what;
    EXPECT_EQ(player->Ring12, nullptr) << c.what;
    toggleInventar(services());
    EXPECT_TRUE(holds(player->backpack, item)) << c.what << ": back in the backpack after closing";
    // The next case starts without it.
    player->backpack.erase(std::find(player->backpack.begin(), player->backpack.end(), item));
    // The item was taken out of the list directly, past any window, so the load has to be
    // corrected by hand.
    player->Traglast -= item->gewicht;
  }
}

TEST_F(InventarWindow, ClosingWithAnItemOnTheMouseLeavesItWhereItWas) {
  wear(player->Helm, {L"Eisenhelm", HELM, 2, 2, 30, 2.0f});
  Item* helmet = player->Helm;
  Inventar& window = open();
  click(window, at(window, "InventarHelm", 0, 0));
  ASSERT_NE(window.draggedItem, nullptr);
  // Closes with the helmet still on the mouse. As the pick-up left the player's slot alone,
  // nothing has to be undone there.
  toggleInventar(services());
  EXPECT_EQ(windows().findWindow("INVENTAR"), nullptr);
  EXPECT_FALSE(windows().modalOpen);
  EXPECT_EQ(player->Helm, helmet);
  // A fresh window is filled from the player, so the helmet in its slot shows that the player's
  // own data is intact and not just the old window's.
  Inventar& again = open();
  EXPECT_EQ(again.container("InventarHelm")->shownItems(), std::vector<Item*>{helmet});
}

TEST_F(InventarWindow, BackpackItemsWithoutACellAreKeptThroughEveryWriteBack) {
  // 8 x 8 cells and 70 items of one cell: six find no place.
  std::vector<Item*> all;
  for (int i = 0; i < 70; ++i) all.push_back(carried({L"Kiesel", NICHTS, 1, 1, 0, 0.5f}));
  Inventar& window = open();
  // 8 x 8 = 64 cells for 70 items leaves 6 in the container's unplaced list, which no click can
  // reach.
  EXPECT_EQ(window.container("InventarBackpack")->unplaced.size(), 6u);
  // Lifting an item and dropping it on the same cell changes nothing visible but triggers a
  // write-back. If that used the shown items alone, the six would vanish from the player here.
  move(window, "InventarBackpack", {0, 0}, "InventarBackpack", {0, 0});
  ASSERT_EQ(window.draggedItem, nullptr);
  EXPECT_EQ(player->backpack.size(), 70u);
  for (Item* item : all) EXPECT_TRUE(holds(player->backpack, item));
  expectLoadIsBackpackPlusWorn("after the drop");
}

TEST_F(InventarWindow, ARightClickOpensThePopupAndTheToggleClosesBoth) {
  Item* bread = carried({L"Brot"});
  Inventar& window = open();
  click(window, at(window, "InventarBackpack", 0, 0), "right");
  auto* popup = dynamic_cast<ItemInformation*>(windows().findWindow("ITEMINFORMATION"));
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->item, bread);
  EXPECT_TRUE(popupOpen);
  EXPECT_EQ(window.draggedItem, nullptr) << "a right click picks nothing up";
  // The popup lies over the grids but takes no click from them: every window gets every click.
  click(window, at(window, "InventarBackpack", 0, 0));
  ASSERT_NE(window.draggedItem, nullptr);
  click(window, at(window, "InventarBackpack", 0, 0));
  ASSERT_EQ(window.draggedItem, nullptr);
  EXPECT_NE(windows().findWindow("ITEMINFORMATION"), nullptr);
  // A right click on an empty cell closes it; the flag stays until the window closes.
  click(window, at(window, "InventarBackpack", 5, 5), "right");
  EXPECT_EQ(windows().findWindow("ITEMINFORMATION"), nullptr);
  EXPECT_TRUE(popupOpen);
  EXPECT_TRUE(windows().modalOpen);
  // Closing the window clears it also then: a flag left set would keep the mouse on the GUI
  // and refuse every save.
  toggleInventar(services());
  EXPECT_FALSE(popupOpen);

  // The second round closes the window while the popup is still open. The first closed it with the
  // popup already gone and just the flag left, so both ways to a cleared flag are covered.
  Inventar& again = open();
  click(again, at(again, "InventarBackpack", 0, 0), "right");
  ASSERT_NE(windows().findWindow("ITEMINFORMATION"), nullptr);
  toggleInventar(services());
  EXPECT_EQ(windows().findWindow("ITEMINFORMATION"), nullptr);
  EXPECT_FALSE(popupOpen);
}

// A second equipment window under the taken name is refused and freed by the registry; freeing
// it leaves the popup of the window that is open, and the popup flag, as they were.
TEST_F(InventarWindow, ARefusedSecondWindowLeavesTheOpenOnesPopup) {
  carried({L"Brot"});
  Inventar& window = open();
  click(window, at(window, "InventarBackpack", 0, 0), "right");
  ASSERT_NE(windows().findWindow("ITEMINFORMATION"), nullptr);
  ASSERT_TRUE(popupOpen);
  EXPECT_EQ(windows().addWindow("INVENTAR", new Inventar(services()), true), nullptr);
  EXPECT_EQ(windows().findWindow("INVENTAR"), &window);
  EXPECT_NE(windows().findWindow("ITEMINFORMATION"), nullptr);
  EXPECT_TRUE(popupOpen);
  toggleInventar(services());
  EXPECT_EQ(windows().findWindow("ITEMINFORMATION"), nullptr);
  EXPECT_FALSE(popupOpen);
}

// The chest window: a row per trade, from a fresh window each time.
class ChestWindow : public ItemWindowTest {
 protected:
  // Overwrites the record's items with the fixture's chest list, so a test that opens twice must
  // go through close(), which copies the result back. The record is a member because the window
  // works on it after this function has returned.
  KisteInventar& open(bool merchant, int32_t money) {
    record.merchant = merchant;
    record.money = money;
    record.items = chest;
    ItemWindowWorld world;
    world.chestNearby = [this] { return &record; };
    toggleKiste(services(), world);
    auto* window = dynamic_cast<KisteInventar*>(windows().findWindow("KISTE"));
    EXPECT_NE(window, nullptr);
    return *window;
  }
  void close() {
    // The empty world has no chest nearby. Closing must work without one, as it does when the
    // player has walked away.
    toggleKiste(services(), {});
    chest = record.items;
  }
  Kiste record;
};

TEST_F(ChestWindow, TradesMoveGoldAndItemsAsTheMerchantsMoneyAllows) {
  // The actions say what the clicks do, for plain chests too: Take goes from chest to backpack,
  // Sell from backpack to chest. BuyAndPutBack drops the goods on another chest cell,
  // HoldBoughtAndClose does not drop them at all, and TakeNotAffordable expects the pick-up itself
  // to fail.
  enum Action { Take, Sell, BuyAndPutBack, HoldBoughtAndClose, TakeNotAffordable };
  struct Case {
    const char* what;
    bool merchant;
    int32_t money, gold;
    uint32_t preis;
    Action action;
    int32_t goldAfter, moneyAfter;
    bool inBackpack;  // else in the chest
    bool stillHeld;
  };
  // A plain chest moves no gold: goods worth 30 are taken for nothing, and only free ones go back
  // in. With a merchant, 60 gold for goods worth 60 leaves 0 and raises his money from 100 to 160;
  // putting them back restores 60 and 100. A sale needs his money: 150 is refused at 100, while
  // exactly 100 is accepted and leaves him 0.
  const Case cases[] = {
      {"plain chest: take what costs", false, 0, 10, 30, Take, 10, 0, true, false},
      {"plain chest: put back what is free", false, 0, 10, 0, Sell, 10, 0, false, false},
      {"plain chest: refuse what costs", false, 0, 10, 5, Sell, 10, 0, true, true},
      {"merchant: too dear to sell", true, 100, 0, 150, Sell, 0, 100, true, true},
      {"merchant: sell for all its money", true, 100, 0, 100, Sell, 100, 0, false, false},
      {"merchant: buy with all the gold", true, 100, 60, 60, Take, 0, 160, true, false},
      {"merchant: bought and put back", true, 100, 60, 60, BuyAndPutBack, 60, 100, false, false},
      {"merchant: held when closed is paid back", true, 100, 60, 60, HoldBoughtAndClose, 60, 160, false, true},
      {"merchant: negative gold buys nothing", true, 100, -60, 10, TakeNotAffordable, -60, 100, false, false},
      {"merchant: too dear to buy", true, 100, 59, 60, TakeNotAffordable, 59, 100, false, false},
  };
  for (const Case& c : cases) {
    player->Geld = c.gold;
    const bool mine = c.action == Sell;
    // Both branches register the item with the fixture, which deletes it at the end whichever list
    // it lands in.
    Item* goods = mine ? carried({L"Ware", NICHTS, 1, 1, c.preis, 1.5f}) : make({L"Ware", NICHTS, 1, 1, c.preis, 1.5f});
    chest = mine ? std::vector<Item*>{} : std::vector<Item*>{goods};
    KisteInventar& window = open(c.merchant, c.money);
    const char* from = mine ? "KisteBackpack" : "KisteItems";
    const char* to = mine ? "KisteItems" : "KisteBackpack";
    click(window, at(window, from, 0, 0));
    // The price is checked when the goods are picked up, so there is nothing to drop in this case.
    if (c.action == TakeNotAffordable) {
      EXPECT_EQ(window.draggedItem, nullptr) << c.what;
    } else if (c.action == BuyAndPutBack) {
      click(window, at(window, "KisteItems", 3, 3));
    } else if (c.action != HoldBoughtAndClose) {
      // (2, 1) is a free cell in the target grid, so a refusal here comes from the trade and not
      // from a lack of space.
      click(window, at(window, to, 2, 1));
    }
    // Read before close(), which ends the window. That is why the held case expects 160: the
    // merchant has been paid and the refund has not happened yet.
    EXPECT_EQ(window.draggedItem != nullptr, c.stillHeld) << c.what;
    EXPECT_EQ(window.money, c.moneyAfter) << c.what;
    close();
    // Read after close(), so the refund for goods still on the mouse is included: 60 - 60 + 60 =
    // 60.
    EXPECT_EQ(player->Geld, c.goldAfter) << c.what;
    EXPECT_EQ(holds(player->backpack, goods), c.inBackpack) << c.what;
    EXPECT_EQ(holds(chest, goods), !c.inBackpack) << c.what;
    expectLoadIsBackpackPlusWorn(c.what);
    // The next case starts empty.
    player->backpack.clear();
    // The list was cleared directly, so the load falls back to what is worn.
    player->Traglast = wornWeight();
    chest.clear();
  }
}

TEST_F(ChestWindow, EveryOpeningStartsFromTheRecordsMoney) {
  Item* first = carried({L"Fell", NICHTS, 1, 1, 70});
  Item* second = carried({L"Zahn", NICHTS, 1, 1, 70});
  KisteInventar& window = open(true, 100);
  // 70 of the merchant's 100 are spent, which leaves 30 for the next offer.
  move(window, "KisteBackpack", {0, 0}, "KisteItems", {0, 0});
  EXPECT_EQ(window.money, 30);
  // The second item was placed below the first and keeps its cell (0, 1) after the first has gone.
  // At 70 against 30 it stays on the mouse and returns to the backpack when the window closes.
  move(window, "KisteBackpack", {0, 1}, "KisteItems", {1, 0});
  EXPECT_NE(window.draggedItem, nullptr) << "30 left: the second is refused";
  close();
  EXPECT_EQ(record.money, 100) << "the record's purse is never written";
  EXPECT_EQ(record.items, std::vector<Item*>{first});
  KisteInventar& again = open(true, record.money);
  EXPECT_EQ(again.money, 100);
  // The new window lays the backpack out afresh, so the remaining item now lies at (0, 0). The
  // chest's (0, 0) holds the first item, hence the drop on (1, 0).
  move(again, "KisteBackpack", {0, 0}, "KisteItems", {1, 0});
  EXPECT_EQ(again.draggedItem, nullptr);
  close();
  // Two sales at 70 each, the second possible because the reopened window began with 100 again.
  EXPECT_EQ(player->Geld, 140);
  EXPECT_EQ(chest, (std::vector<Item*>{first, second}));
}

TEST_F(ChestWindow, ChestItemsWithoutACellStayInTheChest) {
  // Nine items of 2 x 3: eight fit the 8 x 6 grid.
  for (int i = 0; i < 9; ++i) chest.push_back(make({L"Schild", SCHILD, 2, 3}));
  const std::vector<Item*> all = chest;
  // Each item is 2 x 3, so four fit side by side and two below each other: eight have a cell and
  // the ninth has none.
  KisteInventar& window = open(false, 0);
  move(window, "KisteItems", {0, 0}, "KisteBackpack", {0, 0});
  close();
  // Nine less the one taken. The ninth must be among them although no cell ever showed it, and the
  // eight cells still do not decide what the chest contains.
  EXPECT_EQ(chest.size(), 8u);
  EXPECT_EQ(player->backpack, std::vector<Item*>{all[0]});
  EXPECT_TRUE(holds(chest, all[8]));
}

TEST_F(ChestWindow, ReturnNearAChestOpensNothingWhileTheInventoryIsOpen) {
  toggleInventar(services());
  ItemWindowWorld world;
  world.chestNearby = [this] { return &record; };
  // A chest is near, so the refusal can only come from the inventory that is open. The same call
  // succeeds once that is closed.
  toggleKiste(services(), world);
  EXPECT_EQ(windows().findWindow("KISTE"), nullptr);
  toggleInventar(services());
  toggleKiste(services(), world);
  EXPECT_NE(windows().findWindow("KISTE"), nullptr);
  toggleKiste(services(), {}) ;  // far from the chest: still closes it
  EXPECT_EQ(windows().findWindow("KISTE"), nullptr);
}

class CorpseWindow : public ItemWindowTest {
 protected:
  LeicheInventar& open() {
    corpse.figur = &dead;
    ItemWindowWorld world;
    world.corpseNearby = [this] { return &corpse; };
    // Records how many items the corpse holds when the purge runs. close() passes an empty world,
    // so the purge seen there is the one handed over here at the opening.
    world.purgeCorpses = [this] { purged.push_back(dead.backpack.size()); };
    toggleLeiche(services(), world);
    auto* window = dynamic_cast<LeicheInventar*>(windows().findWindow("LEICHE"));
    EXPECT_NE(window, nullptr);
    EXPECT_TRUE(corpse.shown);
    return *window;
  }
  void close() {
    toggleLeiche(services(), {});
    EXPECT_FALSE(corpse.shown);
  }
  // Hands the corpse's items to the fixture's chest list before the base deletes what is left, and
  // empties the corpse so that each item has one holder. The base also closes a window left open,
  // while the corpse still exists.
  void TearDown() override {
    for (Item* item : dead.backpack) chest.push_back(item);
    dead.backpack.clear();
    ItemWindowTest::TearDown();
  }
  Figur dead;
  Corpse corpse;
  std::vector<std::size_t> purged;  // the corpse's item count at each purge
};

TEST_F(CorpseWindow, LootingEverythingLeavesAnEmptyCorpseForThePurge) {
  Item* leg = make({L"Spinnenbein", NICHTS, 1, 2, 3, 0.5f});
  Item* ring = make({L"Ring", RING, 1, 1, 40, 0.1f});
  dead.backpack = {leg, ring};
  LeicheInventar& window = open();
  // The leg is 1 x 2 and covers (0, 0) and (0, 1), which puts the ring at (0, 2), where the second
  // move picks it up. The first item's place is not filled up after it has gone.
  move(window, "LeicheItems", {0, 0}, "LeicheBackpack", {0, 0});
  expectLoadIsBackpackPlusWorn("after the first item");
  EXPECT_EQ(dead.backpack, std::vector<Item*>{ring});
  move(window, "LeicheItems", {0, 2}, "LeicheBackpack", {3, 3});
  close();
  EXPECT_EQ(purged, std::vector<std::size_t>{0}) << "purged once, when it closed, with nothing left";
  EXPECT_EQ(player->backpack, (std::vector<Item*>{leg, ring}));
}

TEST_F(CorpseWindow, ACorpseWithAnItemLeftOrOnTheMouseKeepsIt) {
  Item* leg = make({L"Spinnenbein", NICHTS, 1, 2});
  Item* tooth = make({L"Zahn", NICHTS, 1, 1});
  dead.backpack = {leg, tooth};
  LeicheInventar& window = open();
  move(window, "LeicheItems", {0, 0}, "LeicheBackpack", {0, 0});
  // Lifts the tooth and does not drop it, so the window closes with it on the mouse.
  click(window, at(window, "LeicheItems", 0, 2));
  ASSERT_NE(window.draggedItem, nullptr);
  close();
  // The purge counts 1: the held tooth still belongs to the corpse at that moment. A count of 0
  // would mark the corpse as empty and lose the item.
  EXPECT_EQ(purged, std::vector<std::size_t>{1});
  EXPECT_EQ(dead.backpack, std::vector<Item*>{tooth});
}

}  // namespace
}  // namespace kelvanor::test

namespace kelvanor::test {
namespace {

TEST_F(ChestWindow, OneReturnOpensOrClosesOneWindow) {
  Figur dead;
  Corpse corpse;
  corpse.figur = &dead;
  bool chestNear = true;
  ItemWindowWorld world;
  world.chestNearby = [&]() -> Kiste* { return chestNear ? &record : nullptr; };
  world.corpseNearby = [&] { return &corpse; };
  PlayerWindowsFake windowsOfThePlayer;
  player->windows = &windowsOfThePlayer;
  windowsOfThePlayer.on.toggleKiste = [&](Player&) { toggleKiste(services(), world); };
  windowsOfThePlayer.on.toggleLeiche = [&](Player&) { toggleLeiche(services(), world); };

  player->interact();
  EXPECT_NE(windows().findWindow("KISTE"), nullptr) << "the chest comes first";
  EXPECT_EQ(windows().findWindow("LEICHE"), nullptr);
  player->interact();
  EXPECT_EQ(windows().findWindow("KISTE"), nullptr);
  EXPECT_EQ(windows().findWindow("LEICHE"), nullptr) << "closing the chest opens no corpse";
  chestNear = false;
  player->interact();
  EXPECT_NE(windows().findWindow("LEICHE"), nullptr);
  player->interact();
  EXPECT_FALSE(windows().modalOpen);
}

// What the world closes before a crossing, a re-centring or the end of a corpse on show: the
// four item windows, and no other window.
TEST(GameItemWindowsClosing, TakesTheItemWindowsAndTheirPopupOnly) {
  Game game;
  GameItemWindows items(game);
  const std::pair<const char*, bool> open[] = {{"INVENTAR", true},       {"KISTE", true},
                                               {"LEICHE", true},         {"ITEMINFORMATION", false},
                                               {"DIALOG", true},         {"HELPSCREEN", false},
                                               {"STATUSLEISTE", false}};
  for (const auto& [name, modal] : open) windows().addWindow(name, new QuietWindow(), modal);
  items.closeItemWindows();
  for (const char* gone : {"INVENTAR", "KISTE", "LEICHE", "ITEMINFORMATION"})
    EXPECT_EQ(windows().findWindow(gone), nullptr) << gone;
  for (const char* stays : {"DIALOG", "HELPSCREEN", "STATUSLEISTE"}) {
    EXPECT_NE(windows().findWindow(stays), nullptr) << stays;
    windows().closeWindow(stays);
  }
  EXPECT_FALSE(windows().modalOpen);
  items.closeItemWindows();  // none open: nothing happens
}

}  // namespace
}  // namespace kelvanor::test
