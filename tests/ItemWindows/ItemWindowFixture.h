#pragma once
// The item windows on the game's player, with items made in the test: a click is a mouse move
// to the middle of a cell, then a button. Without a GUI the windows keep every rule; what they
// draw is tested on MyGUI without a screen.
#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "ItemWindows/ItemWindow.h"
#include "ItemWindows/WidgetItemContainer.h"
#include "Items/Item.h"
#include "OgreFramework/WindowManager.h"
#include "Player/Player.h"
#include "support/GameDirectory.h"
#include "support/PlayerForTheRoad.h"

namespace kelvanor::test {

struct ItemSpec {
  const wchar_t* name = L"Ding";
  ItemKlassifikation klass = NICHTS;
  int sizeX = 1, sizeY = 1;
  uint32_t preis = 0;
  float gewicht = 1.0f;
  int16_t addSchaden = 0;
};

class ItemWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    player = playerFromTheGamesFile();
    baseDamage = player->Waffenschaden;
  }
  void TearDown() override {
    for (const char* open : {"INVENTAR", "KISTE", "LEICHE", "ITEMINFORMATION"})
      WindowManager::getInstance().closeWindow(open);
    // Every item ends in one holder; the player's are the player's to delete.
    std::set<Item*> left(loose.begin(), loose.end());
    for (Item* item : chest) left.insert(item);
    for (Item* item : player->backpack) left.erase(item);
    for (Item** slot : player->slots()) left.erase(*slot);
    for (Item* item : left) delete item;
    player.reset();
  }

  Item* make(const ItemSpec& spec) {
    auto* item = new Item();
    item->Name = spec.name;
    item->Bild_Pfad = L"ItemPlace.png";
    item->klassifikation = spec.klass;
    item->sizeX = static_cast<int16_t>(spec.sizeX);
    item->sizeY = static_cast<int16_t>(spec.sizeY);
    item->preis = spec.preis;
    item->gewicht = spec.gewicht;
    item->addSchaden = spec.addSchaden;
    loose.push_back(item);
    return item;
  }
  Item* carried(const ItemSpec& spec) {
    Item* item = make(spec);
    player->backpack.push_back(item);
    player->Traglast += item->gewicht;
    return item;
  }
  void wear(Item*& slot, const ItemSpec& spec) {
    slot = make(spec);
    player->addItemBonus(slot);
    player->Traglast += slot->gewicht;
  }

  ItemWindowServices services() { return {player.get(), &popupOpen}; }

  // The middle of cell (column, row) of the named grid, on the screen.
  static std::pair<int, int> at(const ItemWindow& window, const char* grid, int column, int row) {
    const Gui::WidgetItemContainer* c = window.container(grid);
    EXPECT_NE(c, nullptr) << grid;
    if (!c) return {1, 1};
    const GridArea area = c->area();
    return {area.left + CellPixels * column + CellPixels / 2, area.top + CellPixels * row + CellPixels / 2};
  }
  static void click(ItemWindow& window, std::pair<int, int> point, const char* button = "left") {
    window.mouseMoved(point.first, point.second);
    window.mouseClicked(button);
  }
  static void move(ItemWindow& window, const char* from, std::pair<int, int> cellFrom, const char* to,
                   std::pair<int, int> cellTo) {
    click(window, at(window, from, cellFrom.first, cellFrom.second));
    click(window, at(window, to, cellTo.first, cellTo.second));
  }

  float wornWeight() {
    float sum = 0;
    for (Item** slot : player->slots())
      if (*slot) sum += (*slot)->gewicht;
    return sum;
  }
  void expectLoadIsBackpackPlusWorn(const char* when) {
    EXPECT_FLOAT_EQ(player->Traglast, weightOf(player->backpack) + wornWeight()) << when;
  }

  std::unique_ptr<Player> player;
  int16_t baseDamage = 0;
  bool popupOpen = false;
  std::vector<Item*> loose;  // every item the test made
  std::vector<Item*> chest;  // a chest's or corpse's list
  const std::filesystem::path testDirectory = std::filesystem::current_path();  // before the next
  InGameDirectory inGame_;
};

}  // namespace kelvanor::test
