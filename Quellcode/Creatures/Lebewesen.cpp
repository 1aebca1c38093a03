#include "Creatures/Lebewesen.h"

#include <algorithm>

#include "Items/Item.h"
#include "Platform/Numbers.h"
#include "Serializer/Exchanger.h"

namespace kelvanor {

namespace {

bool inRange(int16_t value, int low, int high) { return value >= low && value <= high; }

// The bounds are single precision, so a start value of exactly 0.01 passes; NaN never does.
bool inRange(float value, float low, float high) { return value >= low && value <= high; }

// 16-bit sums wrap around like the fields themselves; no value of the game's data comes near.
int16_t wrap16(int value) { return static_cast<int16_t>(static_cast<uint16_t>(value)); }

// The whole part of the weight; weights beyond 16 bits (allowed up to 100000, or anything a
// save file holds) keep the nearest value that fits rather than wrapping to negative hit points.
int16_t wholeHitPoints(float weight) {
  // A weight of 85.7 gives 85 hit points, one of 100000 gives 32767.
  return platform::saturateToInt16(platform::truncateToInt32(weight));
}

}  // namespace

// An item may stand in one place only, either in the backpack or in one slot; listed twice, it
// would be deleted twice here. Empty slots are null, which delete ignores.
Lebewesen::~Lebewesen() {
  for (Item* item : backpack) delete item;
  delete Waffe;
  delete Ruestung;
  delete Schild;
}

int Lebewesen::init(Lebewesen_Init& start) {
  if (start.Name.empty()) start.Name = L"Monster";
  Name = start.Name;

  Kraft = Gewandtheit = Konstitution = Konzentration = Weisheit = Charisma = 0;
  Feuerresistenz = Frostresistenz = Blitzresistenz = Giftresistenz = Magieresistenz = 0;
  Waffenschaden = Level = Waffentraining = maxHitPoints = Trefferpunkte = RK = 0;
  maxLoad = Traglast = Laufgeschwindigkeit = Renngeschwindigkeit = 0;
  Groesse = Breite = Gewicht = maxStamina = Ausdauer = 0;
  Geld = 0;
  EP = EPMax = 0;
  state = life::Alive;

  // A creature that still carries backpack items is refused, since its backpack is not emptied
  // here. This comes before the slots are deleted, so worn items survive the refusal although the
  // values above are already reset.
  if (!backpack.empty()) return 1;

  backpackWidth = start.backpackWidth;
  backpackHeight = start.backpackHeight;
  // The slots are ours: an item still in one would otherwise be lost.
  delete Waffe;
  delete Ruestung;
  delete Schild;
  Waffe = Ruestung = Schild = nullptr;

  // All checks come before the first start value is copied, so a rejected creature never holds a
  // part of them. Both bounds are allowed: 1 and 20 pass, 0 and 21 do not.
  for (int16_t attribute : {start.Kraft, start.Gewandtheit, start.Konstitution,
                            start.Konzentration, start.Weisheit, start.Charisma}) {
    if (!inRange(attribute, 1, 20)) return 1;
  }
  if (!inRange(start.Groesse, 0.01f, 50.0f) || !inRange(start.Gewicht, 0.01f, 100000.0f) ||
      !inRange(start.Breite, 0.01f, 50.0f) ||
      !inRange(start.Laufgeschwindigkeit, 0.0f, 1000.0f) ||
      !inRange(start.Renngeschwindigkeit, 0.0f, 1000.0f)) {
    return 1;
  }
  if (!inRange(start.Waffentraining, 0, 100) || !inRange(start.Waffenschaden, 0, 100) ||
      !inRange(start.RK, 0, 100)) {
    return 1;
  }

  Kraft = start.Kraft;
  Gewandtheit = start.Gewandtheit;
  Konstitution = start.Konstitution;
  Konzentration = start.Konzentration;
  Weisheit = start.Weisheit;
  Charisma = start.Charisma;
  Groesse = start.Groesse;
  Gewicht = start.Gewicht;
  Breite = start.Breite;
  Laufgeschwindigkeit = start.Laufgeschwindigkeit;
  Renngeschwindigkeit = start.Renngeschwindigkeit;
  Feuerresistenz = start.Feuerresistenz;
  Frostresistenz = start.Frostresistenz;
  Blitzresistenz = start.Blitzresistenz;
  Giftresistenz = start.Giftresistenz;
  Magieresistenz = start.Magieresistenz;
  Waffentraining = start.Waffentraining;
  Waffenschaden = start.Waffenschaden;
  RK = start.RK;
  Level = 1;

  // Needs the attributes and the weight set above. The maxima must exist before hit points and
  // stamina are filled up from them.
  updateDerivedStats();
  Trefferpunkte = maxHitPoints;
  Traglast = 0;
  Ausdauer = maxStamina;
  return 0;
}

void Lebewesen::updateDerivedStats() {
  maxHitPoints = wholeHitPoints(Gewicht);
  // Products in 64 bits: attributes changed by items may leave the start ranges.
  const int64_t kraft = Kraft;
  // Kraft 10 gives 3 * 100 + 1 = 301. At 32767 the product would be about 3.2 billion, too large
  // for 32 bits.
  maxLoad = static_cast<float>(3 * kraft * kraft + 1);
  // With Konzentration 10, Gewandtheit 12, Kraft 10 and Konstitution 15 this is 1200 + 30 = 1230.
  maxStamina = static_cast<float>(static_cast<int64_t>(Konzentration) * Gewandtheit * Kraft +
                                  2 * static_cast<int64_t>(Konstitution));
  // Only stamina is cut to its new maximum; Trefferpunkte are left as they are.
  if (Ausdauer > maxStamina) Ausdauer = maxStamina;
}

// The sign is 1 to add and -1 to take away. Wrapping instead of stopping at the limit keeps the
// two exact opposites: 32767 plus 1 becomes -32768, and taking 1 away again gives 32767. Stamina
// cut off by a lower maximum in between does not come back.
void Lebewesen::addBonus(const Item& item, int sign) {
  Kraft = wrap16(Kraft + sign * item.addStr);
  Gewandtheit = wrap16(Gewandtheit + sign * item.addDex);
  Konstitution = wrap16(Konstitution + sign * item.addCon);
  Konzentration = wrap16(Konzentration + sign * item.addCtr);
  Weisheit = wrap16(Weisheit + sign * item.addWis);
  Charisma = wrap16(Charisma + sign * item.addCha);
  RK = wrap16(RK + sign * item.addRK);
  Feuerresistenz = wrap16(Feuerresistenz + sign * item.addResFeuer);
  Frostresistenz = wrap16(Frostresistenz + sign * item.addResKaelte);
  Blitzresistenz = wrap16(Blitzresistenz + sign * item.addResBlitz);
  Giftresistenz = wrap16(Giftresistenz + sign * item.addResGift);
  Magieresistenz = wrap16(Magieresistenz + sign * item.addResMagie);
  Waffenschaden = wrap16(Waffenschaden + sign * item.addSchaden);
  updateDerivedStats();
}

void Lebewesen::addItemBonus(const Item* item) {
  if (item) addBonus(*item, 1);
}

void Lebewesen::removeItemBonus(const Item* item) {
  if (item) addBonus(*item, -1);
}

void Lebewesen::discardBackpack() {
  for (Item* item : backpack) delete item;
  backpack.clear();
}

bool Lebewesen::discardBackpackItem(std::size_t index) {
  if (index >= backpack.size()) return false;
  Item* item = backpack[index];
  backpack.erase(backpack.begin() + static_cast<std::ptrdiff_t>(index));
  if (item) Traglast = std::max(0.0f, Traglast - item->gewicht);
  delete item;
  return true;
}

// One list of fields serves both reading and writing, so the two cannot drift apart. The maxima
// are left out because they can be worked out again. A changed key no longer matches the one in
// existing save files.
void Lebewesen::serialize(serialize::Exchanger<wchar_t>& e) {
  e.exchange(Name, L"Name");
  e.exchange(Level, L"Level");
  e.exchange(Kraft, L"Kraft");
  e.exchange(Gewandtheit, L"Gewandtheit");
  e.exchange(Konstitution, L"Konstitution");
  e.exchange(Konzentration, L"Konzentration");
  e.exchange(Weisheit, L"Weisheit");
  e.exchange(Charisma, L"Charisma");
  e.exchange(Waffentraining, L"Waffentraining");
  e.exchange(Trefferpunkte, L"Trefferpunkte");
  e.exchange(Traglast, L"Traglast");
  e.exchange(Laufgeschwindigkeit, L"Laufgeschwindigkeit");
  e.exchange(Renngeschwindigkeit, L"Renngeschwindigkeit");
  e.exchange(Groesse, L"Groesse");
  e.exchange(Breite, L"Breite");
  e.exchange(Gewicht, L"Gewicht");
  e.exchange(Ausdauer, L"Ausdauer");
  e.exchange(RK, L"RK");
  e.exchange(Waffenschaden, L"Waffenschaden");
  // Goes through an unsigned copy in both directions: -1 is written as 4294967295 and becomes -1
  // again when read.
  uint32_t geld = static_cast<uint32_t>(Geld);
  e.exchange(geld, L"Geld");
  Geld = static_cast<int32_t>(geld);
  e.exchange(Feuerresistenz, L"Feuerresistenz");
  e.exchange(Frostresistenz, L"Frostresistenz");
  e.exchange(Blitzresistenz, L"Blitzresistenz");
  e.exchange(Giftresistenz, L"Giftresistenz");
  e.exchange(Magieresistenz, L"Magieresistenz");
  // Has to stay after the last exchange: the limits come from the weight and attributes just read,
  // and the stamina just read is cut to them.
  if (!e.isWriting()) updateDerivedStats();
}

}  // namespace kelvanor
