#pragma once
// The base of every living thing: the creatures and characters of the sectors and the player.
// Combat, the windows and the script bindings read and change these fields directly.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "Serializer/Serializable.h"

namespace kelvanor {

class Item;

// The values of Lebewesen::state.
namespace life {
constexpr int32_t Alive = 1;
constexpr int32_t Dead = 2;
}  // namespace life

// Start values of a creature; the creature and player records derive from it.
class Lebewesen_Init {
 public:
  virtual ~Lebewesen_Init() = default;

  std::wstring Name;  // empty becomes "Monster"
  int16_t Kraft = 0, Gewandtheit = 0, Konstitution = 0, Konzentration = 0, Weisheit = 0,
          Charisma = 0;
  float Groesse = 0, Gewicht = 0, Breite = 0;
  float Laufgeschwindigkeit = 0, Renngeschwindigkeit = 0;
  int16_t Feuerresistenz = 0, Frostresistenz = 0, Blitzresistenz = 0, Giftresistenz = 0,
          Magieresistenz = 0;
  int16_t Waffentraining = 0, Waffenschaden = 0, RK = 0;
  int16_t backpackWidth = 0, backpackHeight = 0;
};

class Lebewesen : public serialize::Serializable<wchar_t> {
 public:
  Lebewesen() = default;
  // Owns its items: deletes the backpack entries, then the weapon, armour and shield.
  ~Lebewesen() override;
  Lebewesen(const Lebewesen&) = delete;
  Lebewesen& operator=(const Lebewesen&) = delete;

  // Resets the creature, checks the start values' ranges and takes them over: 0 accepted,
  // 1 rejected (the creature then stays reset, with its name). An empty start name is
  // replaced by "Monster" in `start` too.
  int init(Lebewesen_Init& start);

  // maxHitPoints, maxLoad and maxStamina from the current values; cuts Ausdauer to its maximum.
  void updateDerivedStats();

  // Adds or takes away an item's attribute, armour, resistance and damage bonuses (16-bit
  // arithmetic) and updates the derived values. Traglast is the caller's. Null does nothing.
  void addItemBonus(const Item* item);
  void removeItemBonus(const Item* item);

  // Frees every item of the backpack, which is empty afterwards.
  void discardBackpack();
  // Takes the backpack's item at that place out, lowers the load by its weight (not below 0)
  // and frees it; false when there is no such place.
  bool discardBackpackItem(std::size_t index);

  // The creature values under their save keys; slots, backpack and experience are not part
  // of it. Reading recomputes the derived values.
  void serialize(serialize::Exchanger<wchar_t>& exchanger) override;

  int16_t Kraft = 0, Gewandtheit = 0, Konstitution = 0, Konzentration = 0, Weisheit = 0,
          Charisma = 0;
  int16_t Waffenschaden = 0;
  int16_t Feuerresistenz = 0, Frostresistenz = 0, Blitzresistenz = 0, Giftresistenz = 0,
          Magieresistenz = 0;
  int32_t state = 0;  // life::Alive or life::Dead; 0 before init
  std::wstring Name;
  int16_t Level = 0;
  int16_t Waffentraining = 0;
  int16_t maxHitPoints = 0;
  int16_t Trefferpunkte = 0;
  float maxLoad = 0;
  float Traglast = 0;
  float Laufgeschwindigkeit = 0, Renngeschwindigkeit = 0;
  float Groesse = 0, Breite = 0, Gewicht = 0;
  float maxStamina = 0;
  float Ausdauer = 0;
  int16_t RK = 0;
  int32_t Geld = 0;  // saved with all 32 bits as an unsigned number
  Item* Waffe = nullptr;
  Item* Ruestung = nullptr;
  Item* Schild = nullptr;
  std::vector<Item*> backpack;
  int16_t backpackWidth = 0, backpackHeight = 0;  // in grid cells
  float EP = 0, EPMax = 0;

 private:
  void addBonus(const Item& item, int sign);
};

}  // namespace kelvanor
