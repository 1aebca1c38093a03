/*
 * One serialize method handles both directions, with the exchanger passing each field under its
 * key. The items themselves never go through it: only their definition names do, and new objects
 * are made from those names afterwards, so an Item pointer taken before the call dangles after it.
 * The player owns what lies in backpack and slots and deletes it in clearItems. equipForTheRoad
 * fills both with freshly loaded items, which then belong to the player.
 */
#pragma once
// A stand-in for the player in the save game, until the real one exists: the same kinds of
// fields under the same keys (creature values, the backpack "Itemliste", 17 slot keys, position,
// clock, sector), and, like the player, it makes all its items again from their files whenever
// it is saved or loaded.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "Item.h"
#include "Platform/TextCodec.h"
#include "Serializer/Exchanger.h"

namespace kelvanor::test {

class PlayerStandIn : public serialize::Serializable<wchar_t> {
 public:
  // Paired with slots by index: slots[7] is stored under Helm, slots[14] under Waffe.
  static constexpr const wchar_t* slotKeys[17] = {
      L"Ring11", L"Ring12", L"Ring21", L"Ring22", L"Ring31", L"Ring32", L"Amulett", L"Helm",
      L"Umhang", L"Stiefel", L"Armschienen", L"Handschuhe", L"Guertel", L"Hose", L"Waffe",
      L"Ruestung", L"Schild"};

  ~PlayerStandIn() override { clearItems(); }

  void serialize(serialize::Exchanger<wchar_t>& e) override {
    // The names are copied out first because clearItems deletes the items they are read from. An
    // empty slot is stored as an empty name.
    std::vector<std::wstring> names;
    for (Item* item : backpack) names.push_back(item->definitionName);
    std::array<std::wstring, 17> slotNames;
    for (std::size_t i = 0; i < slots.size(); ++i) {
      if (slots[i]) slotNames[i] = slots[i]->definitionName;
    }
    // Must come before the exchange, since it also sets reals[0] (Traglast) to 0. A save therefore
    // stores 0, and the loop over the names adds the weights up afresh. If the running total were
    // stored, three items of weight 2 would save 6 and come back as 12.
    clearItems();

    e.exchange(Name, L"Name");
    e.exchange(Level, L"Level");
    for (std::size_t i = 0; i < 6; ++i) e.exchange(attributes[i], attributeKeys[i]);
    e.exchange(Waffentraining, L"Waffentraining");
    e.exchange(Trefferpunkte, L"Trefferpunkte");
    for (std::size_t i = 0; i < 7; ++i) e.exchange(reals[i], realKeys[i]);
    e.exchange(RK, L"RK");
    e.exchange(Waffenschaden, L"Waffenschaden");
    e.exchange(Geld, L"Geld");
    for (std::size_t i = 0; i < 5; ++i) e.exchange(resistances[i], resistanceKeys[i]);

    e.exchange(names, L"Itemliste", 0);
    for (std::size_t i = 0; i < slotNames.size(); ++i) e.exchange(slotNames[i], slotKeys[i]);
    // A name that yields no item is left out, so the backpack can come back shorter than the list
    // of names.
    for (const auto& name : names) {
      if (Item* item = load(name)) {
        backpack.push_back(item);
        reals[0] += item->gewicht;
      }
    }
    // clearItems left each slot null, so an empty name or a failed load means an empty slot. Worn
    // items add nothing to reals[0]; only the backpack counts there.
    for (std::size_t i = 0; i < slotNames.size(); ++i) {
      if (!slotNames[i].empty()) slots[i] = load(slotNames[i]);
    }

    e.exchange(PositionX, L"PositionX");
    e.exchange(PositionY, L"PositionY");
    e.exchange(PositionZ, L"PositionZ");
    e.exchange(Kurs, L"Kurs");
    e.exchange(EP, L"EP");
    e.exchange(EPMax, L"EPMax");
    e.exchange(Tod, L"Tod");
    for (std::size_t i = 0; i < 6; ++i) e.exchange(clock[i], clockKeys[i]);
    e.exchange(SektorX, L"SektorX");
    e.exchange(SektorZ, L"SektorZ");
  }

  void clearItems() {
    for (Item* item : backpack) delete item;
    backpack.clear();
    // Taken by reference so that the null lands in the slot itself; otherwise the next clearItems
    // would delete the same item again.
    for (Item*& item : slots) {
      delete item;
      item = nullptr;
    }
    reals[0] = 0;
  }

  std::wstring Name = L"Hilde";
  int16_t Level = 3, Waffentraining = 4, Trefferpunkte = 27, RK = 5, Waffenschaden = 6;
  int16_t attributes[6] = {12, 11, 13, 10, 9, 14};
  int16_t resistances[5] = {5, 0, -5, 10, 0};
  float reals[7] = {0, 4.5f, 9.0f, 0.5f, 0.3f, 70.0f, 100.0f};  // Traglast first
  uint32_t Geld = 1234;
  std::vector<Item*> backpack;
  std::array<Item*, 17> slots{};
  float PositionX = 12.5f, PositionY = 3.25f, PositionZ = -40.75f, Kurs = 270, EP = 350,
        EPMax = 1000;
  bool Tod = false;
  float clock[6] = {1, 1247, 5, 12, 14, 30};
  float SektorX = 1000, SektorZ = 1000;

 private:
  static Item* load(const std::wstring& name) {
    std::string narrow;
    // A name that cannot be converted gives null, which both callers accept. A longer name is cut
    // to its first 254 characters before loading.
    if (!platform::wideToCp1252(name, narrow)) return nullptr;
    return loadItem(narrow.substr(0, 254));
  }
  static constexpr const wchar_t* attributeKeys[6] = {L"Kraft", L"Gewandtheit", L"Konstitution",
                                                      L"Konzentration", L"Weisheit", L"Charisma"};
  static constexpr const wchar_t* realKeys[7] = {L"Traglast", L"Laufgeschwindigkeit",
                                                 L"Renngeschwindigkeit", L"Groesse", L"Breite",
                                                 L"Gewicht", L"Ausdauer"};
  static constexpr const wchar_t* resistanceKeys[5] = {L"Feuerresistenz", L"Frostresistenz",
                                                       L"Blitzresistenz", L"Giftresistenz",
                                                       L"Magieresistenz"};
  static constexpr const wchar_t* clockKeys[6] = {L"time_speed", L"time_year", L"time_month",
                                                  L"time_day", L"time_hour", L"time_min"};
};

// 64 backpack items of size 1 x 1 and all 17 slots worn, from the demo item files; the
// working directory must be the game directory.
inline void equipForTheRoad(PlayerStandIn& player) {
  const char* const small[] = {"Items/Apfel.txt", "Items/Brot.txt", "Items/Heiltrank.txt",
                               "Items/Spinnenbein.txt", "Items/Goblinohr.txt",
                               "Items/Kieselstein.txt", "Items/Goldbarren.txt",
                               "Items/Kupferring.txt"};
  // Puts in eight of each of the eight kinds. The weights are not added here; reals[0] is summed
  // at the next serialize.
  for (int i = 0; i < 64; ++i) player.backpack.push_back(loadItem(small[i % 8]));
  const char* const worn[17] = {
      "Items/Kupferring.txt", "Items/Silberring.txt", "Items/Goldring.txt",
      "Items/Rubinring.txt", "Items/Saphirring.txt", "Items/Smaragdring.txt",
      "Items/Mondamulett.txt", "Items/Eisenhelm.txt", "Items/Waldlaeuferumhang.txt",
      "Items/Wanderstiefel.txt", "Items/Bronzearmschienen.txt", "Items/Kettenhandschuhe.txt",
      "Items/Kraftguertel.txt", "Items/Lederhose.txt", "Items/Langschwert.txt",
      "Items/Kettenhemd.txt", "Items/Eisenschild.txt"};
  // The list follows the order of slotKeys, rings first and the shield last. The slots are
  // overwritten without deleting what they held, so they must be empty beforehand.
  for (int i = 0; i < 17; ++i) player.slots[i] = loadItem(worn[i]);
}

}  // namespace kelvanor::test
