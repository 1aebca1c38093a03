#pragma once
// The game's player for save games without an engine or a game: built from the game's player
// file (the working directory must be the game directory), with no model, camera or bindings.
#include <memory>

#include "Items/Item.h"
#include "Player/Player.h"

namespace kelvanor::test {

// As the game starts it: size 0.5 (the file's replaces it), a backpack of 8 x 8; with the
// game's services it also gets its model, camera and bindings.
inline std::unique_ptr<Player> playerFromTheGamesFile(PlayerServices* services = nullptr) {
  Player_Init start;
  start.services = services;
  start.Groesse = 0.5f;
  start.backpackWidth = 8;
  start.backpackHeight = 8;
  return std::make_unique<Player>(start);
}

// 64 backpack items of size 1 x 1 and all 17 slots worn, from the demo item files.
inline void equipForTheRoad(Player& player) {
  const char* const small[] = {"Items/Apfel.txt", "Items/Brot.txt", "Items/Heiltrank.txt",
                               "Items/Spinnenbein.txt", "Items/Goblinohr.txt",
                               "Items/Kieselstein.txt", "Items/Goldbarren.txt",
                               "Items/Kupferring.txt"};
  for (int i = 0; i < 64; ++i) {
    Item* item = loadItem(small[i % 8]);
    player.backpack.push_back(item);
    player.Traglast += item->gewicht;
  }
  const wchar_t* const worn[17] = {
      L"Items/Kupferring.txt", L"Items/Silberring.txt", L"Items/Goldring.txt",
      L"Items/Rubinring.txt", L"Items/Saphirring.txt", L"Items/Smaragdring.txt",
      L"Items/Mondamulett.txt", L"Items/Eisenhelm.txt", L"Items/Waldlaeuferumhang.txt",
      L"Items/Wanderstiefel.txt", L"Items/Bronzearmschienen.txt", L"Items/Kettenhandschuhe.txt",
      L"Items/Kraftguertel.txt", L"Items/Lederhose.txt", L"Items/Langschwert.txt",
      L"Items/Kettenhemd.txt", L"Items/Eisenschild.txt"};
  const auto slots = player.slots();
  for (int i = 0; i < 17; ++i) player.equipByName(*slots[i], worn[i]);
}

}  // namespace kelvanor::test
