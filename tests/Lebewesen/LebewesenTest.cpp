// The creature base: start-value ranges and derived values, item bonuses, the save exchange.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <tuple>

#include "Items/Item.h"
#include "Creatures/Lebewesen.h"
#include "Serializer/Serializer.h"
#include "support/TestSupport.h"

using namespace kelvanor;

namespace {

// Distinct values inside every range: 12 hit points, maximum load 28, maximum stamina 64.
Lebewesen_Init goodStart() {
  // The derived values follow from these numbers. The hit points are Gewicht cut to a whole number
  // (12.9 gives 12), the maximum load is 3 * Kraft * Kraft + 1 = 28, and the maximum stamina is
  // Konzentration * Gewandtheit * Kraft + 2 * Konstitution = 5 * 4 * 3 + 4 = 64. Changing one of
  // them shifts the expected numbers in the tests below.
  Lebewesen_Init s;
  s.Name = L"Wolf";
  s.Kraft = 3;
  s.Gewandtheit = 4;
  s.Konstitution = 2;
  s.Konzentration = 5;
  s.Weisheit = 6;
  s.Charisma = 7;
  s.Groesse = 1.8f;
  s.Gewicht = 12.9f;
  s.Breite = 0.6f;
  s.Laufgeschwindigkeit = 4.5f;
  s.Renngeschwindigkeit = 9.0f;
  s.Feuerresistenz = 1;
  s.Frostresistenz = 2;
  s.Blitzresistenz = 3;
  s.Giftresistenz = 4;
  s.Magieresistenz = 5;
  s.Waffentraining = 10;
  s.Waffenschaden = 5;
  s.RK = 3;
  // Width and height differ so that swapping the two would show.
  s.backpackWidth = 8;
  s.backpackHeight = 6;
  return s;
}

// Every value a creature carries, for comparing whole creatures.
auto values(const Lebewesen& c) {
  // make_tuple copies the values, so a result taken earlier stays a snapshot while the creature
  // changes. A field missing from this list escapes every whole-creature comparison below. The
  // backpack contents and the item slots are not in it, so tests that care about them check them
  // separately.
  return std::make_tuple(
      c.Kraft, c.Gewandtheit, c.Konstitution, c.Konzentration, c.Weisheit, c.Charisma,
      c.Waffenschaden, c.Feuerresistenz, c.Frostresistenz, c.Blitzresistenz, c.Giftresistenz,
      c.Magieresistenz, c.state, c.Name, c.Level, c.Waffentraining, c.maxHitPoints,
      c.Trefferpunkte, c.maxLoad, c.Traglast, c.Laufgeschwindigkeit, c.Renngeschwindigkeit,
      c.Groesse, c.Breite, c.Gewicht, c.maxStamina, c.Ausdauer, c.RK, c.Geld, c.backpackWidth,
      c.backpackHeight, c.EP, c.EPMax);
}

// One row of the start-value table: a single change to goodStart() and what init must make of it.
struct StartCase {
  const char* what;
  // Applied to a fresh goodStart() for each row, so rows cannot influence one another.
  std::function<void(Lebewesen_Init&)> change;
  bool accepted;
  int16_t maxHitPoints;  // the derived values; a rejected creature keeps all three at 0
  float maxLoad;
  float maxStamina;
};

// Builds a lambda that sets one field and leaves the rest of goodStart() valid, so a rejection can
// only come from that field. It is undefined again right after the table.
#define SET(field, value) [](Lebewesen_Init& s) { s.field = value; }

// The rows sit on and just beyond the limits: 1 to 20 for the six attributes, 0.01 to 50 for
// Groesse, 0 to 1000 for the speeds, 0 to 100 for Waffentraining, Waffenschaden and RK. The
// derived columns move only with the fields they depend on: Kraft 10 gives 3 * 100 + 1 = 301 load
// and 5 * 4 * 10 + 4 = 204 stamina, while Weisheit and Charisma change nothing. NaN must be
// rejected although every ordered comparison with it is false, so a check that only looks for "too
// small" or "too large" would let it through.
const StartCase startCases[] = {
    {"in range", [](Lebewesen_Init&) {}, true, 12, 28, 64},
    {"Kraft 0", SET(Kraft, 0), false, 0, 0, 0},
    {"Kraft 1", SET(Kraft, 1), true, 12, 4, 24},
    {"Kraft 10", SET(Kraft, 10), true, 12, 301, 204},
    {"Kraft 20", SET(Kraft, 20), true, 12, 1201, 404},
    {"Kraft 21", SET(Kraft, 21), false, 0, 0, 0},
    {"Gewandtheit 0", SET(Gewandtheit, 0), false, 0, 0, 0},
    {"Gewandtheit 21", SET(Gewandtheit, 21), false, 0, 0, 0},
    {"Gewandtheit 20", SET(Gewandtheit, 20), true, 12, 28, 304},
    {"Konstitution 0", SET(Konstitution, 0), false, 0, 0, 0},
    {"Konstitution 20", SET(Konstitution, 20), true, 12, 28, 100},
    {"Konstitution 21", SET(Konstitution, 21), false, 0, 0, 0},
    {"Konzentration 0", SET(Konzentration, 0), false, 0, 0, 0},
    {"Konzentration 1", SET(Konzentration, 1), true, 12, 28, 16},
    {"Konzentration 21", SET(Konzentration, 21), false, 0, 0, 0},
    {"Weisheit 0", SET(Weisheit, 0), false, 0, 0, 0},
    {"Weisheit 20", SET(Weisheit, 20), true, 12, 28, 64},
    {"Weisheit 21", SET(Weisheit, 21), false, 0, 0, 0},
    {"Charisma 0", SET(Charisma, 0), false, 0, 0, 0},
    {"Charisma 1", SET(Charisma, 1), true, 12, 28, 64},
    {"Charisma 21", SET(Charisma, 21), false, 0, 0, 0},
    {"Groesse 0.009", SET(Groesse, 0.009f), false, 0, 0, 0},
    {"Groesse 0.01", SET(Groesse, 0.01f), true, 12, 28, 64},
    {"Groesse 50", SET(Groesse, 50.0f), true, 12, 28, 64},
    {"Groesse 50.5", SET(Groesse, 50.5f), false, 0, 0, 0},
    {"Groesse NaN", SET(Groesse, NAN), false, 0, 0, 0},
    {"Breite 0.009", SET(Breite, 0.009f), false, 0, 0, 0},
    {"Breite 0.01", SET(Breite, 0.01f), true, 12, 28, 64},
    {"Breite 50.5", SET(Breite, 50.5f), false, 0, 0, 0},
    {"Gewicht 0", SET(Gewicht, 0.0f), false, 0, 0, 0},
    {"Gewicht 0.01", SET(Gewicht, 0.01f), true, 0, 28, 64},
    {"Gewicht 0.999", SET(Gewicht, 0.999f), true, 0, 28, 64},
    {"Gewicht 12.9", SET(Gewicht, 12.9f), true, 12, 28, 64},
    {"Gewicht 32767.5", SET(Gewicht, 32767.5f), true, 32767, 28, 64},
    // Hit points are 16-bit: heavier creatures keep the highest value instead of wrapping.
    {"Gewicht 32768", SET(Gewicht, 32768.0f), true, 32767, 28, 64},
    {"Gewicht 100000", SET(Gewicht, 100000.0f), true, 32767, 28, 64},
    {"Gewicht 100001", SET(Gewicht, 100001.0f), false, 0, 0, 0},
    {"Laufgeschwindigkeit -0.01", SET(Laufgeschwindigkeit, -0.01f), false, 0, 0, 0},
    {"Laufgeschwindigkeit 0", SET(Laufgeschwindigkeit, 0.0f), true, 12, 28, 64},
    {"Laufgeschwindigkeit 1000", SET(Laufgeschwindigkeit, 1000.0f), true, 12, 28, 64},
    {"Laufgeschwindigkeit 1000.5", SET(Laufgeschwindigkeit, 1000.5f), false, 0, 0, 0},
    {"Renngeschwindigkeit -1", SET(Renngeschwindigkeit, -1.0f), false, 0, 0, 0},
    {"Renngeschwindigkeit 1000", SET(Renngeschwindigkeit, 1000.0f), true, 12, 28, 64},
    {"Renngeschwindigkeit 1001", SET(Renngeschwindigkeit, 1001.0f), false, 0, 0, 0},
    {"Waffentraining -1", SET(Waffentraining, -1), false, 0, 0, 0},
    {"Waffentraining 0", SET(Waffentraining, 0), true, 12, 28, 64},
    {"Waffentraining 100", SET(Waffentraining, 100), true, 12, 28, 64},
    {"Waffentraining 101", SET(Waffentraining, 101), false, 0, 0, 0},
    {"Waffenschaden -1", SET(Waffenschaden, -1), false, 0, 0, 0},
    {"Waffenschaden 100", SET(Waffenschaden, 100), true, 12, 28, 64},
    {"Waffenschaden 101", SET(Waffenschaden, 101), false, 0, 0, 0},
    {"RK -1", SET(RK, -1), false, 0, 0, 0},
    {"RK 0", SET(RK, 0), true, 12, 28, 64},
    {"RK 100", SET(RK, 100), true, 12, 28, 64},
    {"RK 101", SET(RK, 101), false, 0, 0, 0},
    {"negative resistances", [](Lebewesen_Init& s) {
       // Resistances have no range: even the two ends of 16 bits are accepted and must arrive
       // unchanged.
       s.Feuerresistenz = -50;
       s.Frostresistenz = -1;
       s.Blitzresistenz = -32768;
       s.Giftresistenz = 32767;
       s.Magieresistenz = -7;
     }, true, 12, 28, 64},
};

#undef SET

// Runs every row through init on a creature that already holds leftovers, then checks the derived
// values, the reset that happens in both outcomes, and either the copied start values or an
// otherwise blank creature.
TEST(LebewesenInit, RangesAndDerivedValues) {
  for (const auto& c : startCases) {
    SCOPED_TRACE(c.what);
    Lebewesen_Init start = goodStart();
    c.change(start);
    Lebewesen creature;
    // Leftovers that differ from what init must leave behind; without them a field that init
    // forgot to reset would still look right.
    creature.Geld = 99;
    creature.EP = 5;
    creature.EPMax = 6;
    creature.Traglast = 7;
    creature.Ausdauer = 8;
    creature.state = life::Dead;

    // init answers 0 for accepted and 1 for rejected. The derived values compare exactly because
    // the expected numbers are whole and small enough for a float to hold without rounding.
    ASSERT_EQ(creature.init(start), c.accepted ? 0 : 1);
    EXPECT_EQ(creature.maxHitPoints, c.maxHitPoints);
    EXPECT_EQ(creature.maxLoad, c.maxLoad);
    EXPECT_EQ(creature.maxStamina, c.maxStamina);
    // Reset either way: alive, name taken, money and experience gone, backpack size copied.
    EXPECT_EQ(creature.Name, L"Wolf");
    // The plain number pins the value behind life::Alive, not just the name.
    EXPECT_EQ(creature.state, 1);
    EXPECT_EQ(creature.Geld, 0);
    EXPECT_EQ(creature.EP, 0);
    EXPECT_EQ(creature.EPMax, 0);
    EXPECT_EQ(creature.Traglast, 0);
    EXPECT_EQ(creature.backpackWidth, 8);
    EXPECT_EQ(creature.backpackHeight, 6);

    if (c.accepted) {
      EXPECT_EQ(creature.Level, 1);
      // A new creature starts full: the current hit points and stamina equal the maxima just
      // derived, which for Gewicht 0.01 means 0 hit points on an accepted creature.
      EXPECT_EQ(creature.Trefferpunkte, creature.maxHitPoints);
      EXPECT_EQ(creature.Ausdauer, creature.maxStamina);
      EXPECT_EQ(std::make_tuple(creature.Kraft, creature.Gewandtheit, creature.Konstitution,
                                creature.Konzentration, creature.Weisheit, creature.Charisma),
                std::make_tuple(start.Kraft, start.Gewandtheit, start.Konstitution,
                                start.Konzentration, start.Weisheit, start.Charisma));
      EXPECT_EQ(std::make_tuple(creature.Groesse, creature.Gewicht, creature.Breite,
                                creature.Laufgeschwindigkeit, creature.Renngeschwindigkeit),
                std::make_tuple(start.Groesse, start.Gewicht, start.Breite,
                                start.Laufgeschwindigkeit, start.Renngeschwindigkeit));
      EXPECT_EQ(std::make_tuple(creature.Feuerresistenz, creature.Frostresistenz,
                                creature.Blitzresistenz, creature.Giftresistenz,
                                creature.Magieresistenz),
                std::make_tuple(start.Feuerresistenz, start.Frostresistenz,
                                start.Blitzresistenz, start.Giftresistenz,
                                start.Magieresistenz));
      EXPECT_EQ(std::make_tuple(creature.Waffentraining, creature.Waffenschaden, creature.RK),
                std::make_tuple(start.Waffentraining, start.Waffenschaden, start.RK));
    } else {
      // A rejected creature must equal a default-constructed one apart from name, state and
      // backpack size. Comparing the whole tuple also catches start values that were copied before
      // the range check failed.
      Lebewesen reset;
      reset.Name = L"Wolf";
      reset.state = life::Alive;
      reset.backpackWidth = 8;
      reset.backpackHeight = 6;
      EXPECT_EQ(values(creature), values(reset));
    }
  }
}

// init writes the replacement name back into the start values it is given, so the caller's struct
// changes too.
TEST(LebewesenInit, EmptyNameBecomesMonsterInTheStartValuesToo) {
  Lebewesen_Init start = goodStart();
  start.Name.clear();
  Lebewesen creature;
  EXPECT_EQ(creature.init(start), 0);
  EXPECT_EQ(creature.Name, L"Monster");
  EXPECT_EQ(start.Name, L"Monster");

  // A rejected creature keeps the name as well.
  Lebewesen_Init bad;
  // Default start values are out of range, so this goes through the rejecting path.
  Lebewesen other;
  EXPECT_EQ(other.init(bad), 1);
  EXPECT_EQ(other.Name, L"Monster");
}

// Two kinds of leftover are treated differently: a filled backpack makes init refuse, while items
// in the weapon and shield slots are freed and the creature is accepted.
TEST(LebewesenInit, ACreatureThatAlreadyCarriesSomethingIsRejected) {
  Lebewesen_Init start = goodStart();
  Lebewesen creature;
  creature.backpack.push_back(new Nichts());
  EXPECT_EQ(creature.init(start), 1);
  EXPECT_EQ(creature.backpack.size(), 1u);  // still its own; the destructor frees it
  // This rejection comes before any reset or copying. A range failure would still have taken over
  // the backpack size of 8 by 6, but here the width stays 0.
  EXPECT_EQ(creature.Kraft, 0);
  EXPECT_EQ(creature.Level, 0);
  EXPECT_EQ(creature.backpackWidth, 0);

  // An item left in a slot is freed, not lost (the leak checker watches this).
  Lebewesen armed;
  // The slots own raw pointers, so init has to delete the items as well as clear the pointers.
  armed.Waffe = new Waffe();
  armed.Schild = new Schild();
  EXPECT_EQ(armed.init(start), 0);
  EXPECT_EQ(armed.Waffe, nullptr);
  EXPECT_EQ(armed.Schild, nullptr);
}

// Every bonus a different value, some negative, so a bonus landing on the wrong field shows.
void setEveryBonus(Item& i) {
  Item* item = &i;
  item->addStr = 2;
  item->addDex = -1;
  item->addCon = 3;
  item->addCtr = 4;
  item->addWis = -5;
  item->addCha = 6;
  item->addRK = 7;
  item->addResFeuer = 8;
  item->addResKaelte = -9;
  item->addResBlitz = 10;
  item->addResGift = 11;
  item->addResMagie = -12;
  item->addSchaden = 13;
  item->anfStr = 17;  // requirements and damage kinds are no bonuses
  item->schadenFeuer = 20;
  item->gewicht = 2.5f;
}

// ASSERT_ macros need a function returning void, so the creature is filled through a reference. A
// failure here ends only this helper, and the calling test runs on.
void startUp(Lebewesen& creature) {
  Lebewesen_Init start = goodStart();
  ASSERT_EQ(creature.init(start), 0);
}

TEST(LebewesenBonus, EachBonusGoesToItsFieldAndTheDerivedValuesFollow) {
  Lebewesen creature;
  Lebewesen_Init start = goodStart();
  ASSERT_EQ(creature.init(start), 0);
  // Differs from the item's weight of 2.5, so adding the weight by mistake would give 4 instead of
  // 1.5.
  creature.Traglast = 1.5f;
  Guertel item;
  setEveryBonus(item);
  creature.addItemBonus(&item);

  // Start value plus bonus, for instance Gewandtheit 4 - 1 = 3 and Weisheit 6 - 5 = 1. The sums go
  // past no limit here; the ranges of init are not what this test is about.
  EXPECT_EQ(std::make_tuple(creature.Kraft, creature.Gewandtheit, creature.Konstitution,
                            creature.Konzentration, creature.Weisheit, creature.Charisma),
            std::make_tuple(5, 3, 5, 9, 1, 13));
  EXPECT_EQ(creature.RK, 10);
  EXPECT_EQ(std::make_tuple(creature.Feuerresistenz, creature.Frostresistenz,
                            creature.Blitzresistenz, creature.Giftresistenz,
                            creature.Magieresistenz),
            std::make_tuple(9, -7, 13, 15, -7));
  EXPECT_EQ(creature.Waffenschaden, 18);
  EXPECT_EQ(creature.Traglast, 1.5f);  // the weight is the caller's
  // Follows the raised Kraft: 3 * 5 * 5 + 1 = 76.
  EXPECT_EQ(creature.maxLoad, 76);
  // Konzentration 9, Gewandtheit 3, Kraft 5 and Konstitution 5, all after the bonus, giving 145.
  EXPECT_EQ(creature.maxStamina, 9 * 3 * 5 + 2 * 5);
  EXPECT_EQ(creature.maxHitPoints, 12);
}

// One row for the add-and-remove test: how to prepare the item, and how to prepare the creature
// that wears it.
struct BonusCase {
  const char* what;
  std::function<void(Item&)> item;
  // Runs after init, so it can set values that init would reject, such as a Kraft of 32767.
  std::function<void(Lebewesen&)> creature;
};

const BonusCase bonusCases[] = {
    {"every bonus", setEveryBonus, [](Lebewesen&) {}},
    // Damage divides by Konstitution: an item may bring it to 0 or below.
    {"Konstitution to 0", [](Item& i) { i.addCon = -2; }, [](Lebewesen&) {}},
    {"Konstitution below 0", [](Item& i) { i.addCon = -5; }, [](Lebewesen&) {}},
    {"Kraft to 0", [](Item& i) { i.addStr = -3; }, [](Lebewesen&) {}},
    // 16-bit fields wrap around and come back.
    {"past 16 bits", [](Item& i) {
       // With the creature values below, Kraft goes 32767 + 32767 = 65534, which wraps to -2, and
       // RK goes -1 - 32768, which wraps to 32767. Subtracting the same bonus wraps back to the
       // start, which a clamp at the 16-bit limits would not do.
       i.addStr = 32767;
       i.addRK = -32768;
       i.addSchaden = 32767;
     }, [](Lebewesen& c) {
       c.Kraft = 32767;
       c.RK = -1;
       c.Waffenschaden = 100;
     }},
    {"a bonus of nothing", [](Item&) {}, [](Lebewesen&) {}},
};

TEST(LebewesenBonus, AddThenRemoveRestoresEveryValue) {
  for (const auto& c : bonusCases) {
    SCOPED_TRACE(c.what);
    Lebewesen creature;
    startUp(creature);
    c.creature(creature);
    // The row may have changed Kraft directly, which leaves the maxima stale. Without this call
    // the snapshot would hold the old maxima, and the comparison would fail once the bonus calls
    // recompute them.
    creature.updateDerivedStats();
    // The lowest maximum in the table is -36, from the wrapped Kraft of -2: 5 * 4 * -2 + 4.
    creature.Ausdauer = -1000;  // below every maximum here, so no cut hides a fault
    Nichts item;
    c.item(item);
    const auto before = values(creature);

    creature.addItemBonus(&item);
    EXPECT_TRUE(std::isfinite(creature.maxLoad));
    EXPECT_TRUE(std::isfinite(creature.maxStamina));
    creature.removeItemBonus(&item);
    EXPECT_EQ(values(creature), before);

    // The other way round too (the equipment window takes bonuses off before it puts them on).
    creature.removeItemBonus(&item);
    creature.addItemBonus(&item);
    EXPECT_EQ(values(creature), before);
  }
}

// Konstitution enters the stamina only as 2 * Konstitution, so 0 leaves 5 * 4 * 3 = 60 and -1
// gives 58.
TEST(LebewesenBonus, KonstitutionZeroLeavesTheDerivedValuesSound) {
  Lebewesen creature;
  startUp(creature);
  Nichts item;
  item.addCon = -2;
  creature.addItemBonus(&item);
  EXPECT_EQ(creature.Konstitution, 0);
  EXPECT_EQ(creature.maxStamina, 60);
  EXPECT_EQ(creature.Ausdauer, 60);  // cut from 64
  // Reusing the item with a new bonus stacks on the first one: 2 - 2 - 1 = -1.
  item.addCon = -1;
  creature.addItemBonus(&item);
  EXPECT_EQ(creature.Konstitution, -1);
  EXPECT_EQ(creature.maxStamina, 58);
}

// Stamina is the one value that adding and removing a bonus may not restore: it is cut when the
// maximum falls and not given back when the maximum rises again.
TEST(LebewesenBonus, LosingKraftCutsTheStaminaForGood) {
  Lebewesen creature;
  startUp(creature);
  Nichts belt;
  belt.addStr = 2;
  creature.addItemBonus(&belt);
  EXPECT_EQ(creature.maxStamina, 104);
  EXPECT_EQ(creature.Ausdauer, 64);  // a higher maximum fills nothing up
  // Fills the creature to the raised maximum, 5 * 4 * 5 + 4, so that taking the belt off has 40
  // points to cut.
  creature.Ausdauer = 104;
  creature.removeItemBonus(&belt);
  EXPECT_EQ(creature.Ausdauer, 64);
  creature.addItemBonus(&belt);
  EXPECT_EQ(creature.Ausdauer, 64);
  EXPECT_EQ(creature.Kraft, 5);
}

TEST(LebewesenBonus, NoItemChangesNothing) {
  Lebewesen creature;
  startUp(creature);
  const auto before = values(creature);
  creature.addItemBonus(nullptr);
  creature.removeItemBonus(nullptr);
  EXPECT_EQ(values(creature), before);
}

// The saved creature: every exchanged value differs from the fresh creature it loads into.
void fillSaved(Lebewesen& c) {
  // Fills in what is not saved, such as the backpack size. The fields below are then set directly,
  // so the maxima still belong to the old start values and only loading has to derive the right
  // ones.
  startUp(c);
  c.Name = L"Gr\u00FCnzahn \u20AC";
  c.Level = 4;
  c.Kraft = 11;
  c.Gewandtheit = 12;
  c.Konstitution = 13;
  c.Konzentration = 14;
  c.Weisheit = 15;
  c.Charisma = 16;
  c.Waffentraining = 17;
  c.Trefferpunkte = -3;
  c.Traglast = 12.25f;
  c.Laufgeschwindigkeit = 5.5f;
  c.Renngeschwindigkeit = 11.75f;
  c.Groesse = 0.75f;
  c.Breite = 0.5f;
  c.Gewicht = 40.5f;
  // Kept as it is here because nothing recomputes the maxima; after loading, the limit is 14 * 12
  // * 11 + 2 * 13 = 1874.
  c.Ausdauer = 100000;  // above the maximum it will have
  c.RK = 19;
  c.Waffenschaden = 21;
  c.Geld = -1;
  c.Feuerresistenz = 22;
  c.Frostresistenz = -23;
  c.Blitzresistenz = 24;
  c.Giftresistenz = 25;
  c.Magieresistenz = -26;
}

// The attribute names in the order they are written; the round-trip test searches for them in
// exactly this order.
const char* const saveKeys[] = {
    "Name", "Level", "Kraft", "Gewandtheit", "Konstitution", "Konzentration", "Weisheit",
    "Charisma", "Waffentraining", "Trefferpunkte", "Traglast", "Laufgeschwindigkeit",
    "Renngeschwindigkeit", "Groesse", "Breite", "Gewicht", "Ausdauer", "RK", "Waffenschaden",
    "Geld", "Feuerresistenz", "Frostresistenz", "Blitzresistenz", "Giftresistenz",
    "Magieresistenz"};

TEST(LebewesenSave, RoundTripThroughASaveFile) {
  const auto folder = test::scratchFolder("roundtrip");
  const std::wstring file = folder.wstring() + L"/Kreatur.XML";
  Lebewesen out;
  fillSaved(out);
  const auto written = values(out);
  ASSERT_TRUE(Serializer::saveSingle(file, &out, L"Kreatur"));
  EXPECT_EQ(values(out), written);  // writing changes nothing, not even the stamina

  // The keys in their order, and the money with all 32 bits as an unsigned number.
  const std::string text = test::readFileBytes(folder / "Kreatur.XML");
  std::size_t at = 0;
  for (const char* key : saveKeys) {
    SCOPED_TRACE(key);
    // The leading space and the trailing =" make the match a whole attribute name, not the tail of
    // a longer one. Searching on from the previous hit is what checks the order.
    const std::size_t found = text.find(std::string(" ") + key + "=\"", at);
    ASSERT_NE(found, std::string::npos);
    at = found + 1;
  }
  EXPECT_NE(text.find("Geld=\"4294967295\""), std::string::npos) << text;

  Lebewesen in;
  startUp(in);
  // Set after startUp, because init would reset all three. Their values differ from a fresh
  // creature's, so a load that touched them would show.
  in.state = life::Dead;
  in.EP = 7;
  in.EPMax = 8;
  auto* keep = new Nichts();
  // The creature now owns the item; the test keeps the pointer only to see that loading leaves the
  // same object in place.
  in.backpack.push_back(keep);
  ASSERT_TRUE(Serializer::loadSingle(file, &in));

  EXPECT_EQ(in.Name, out.Name);
  EXPECT_EQ(std::make_tuple(in.Level, in.Kraft, in.Gewandtheit, in.Konstitution,
                            in.Konzentration, in.Weisheit, in.Charisma, in.Waffentraining,
                            in.Trefferpunkte, in.RK, in.Waffenschaden),
            std::make_tuple(out.Level, out.Kraft, out.Gewandtheit, out.Konstitution,
                            out.Konzentration, out.Weisheit, out.Charisma, out.Waffentraining,
                            out.Trefferpunkte, out.RK, out.Waffenschaden));
  EXPECT_EQ(std::make_tuple(in.Traglast, in.Laufgeschwindigkeit, in.Renngeschwindigkeit,
                            in.Groesse, in.Breite, in.Gewicht),
            std::make_tuple(out.Traglast, out.Laufgeschwindigkeit, out.Renngeschwindigkeit,
                            out.Groesse, out.Breite, out.Gewicht));
  // The unsigned 4294967295 in the file has to come back as the signed -1.
  EXPECT_EQ(in.Geld, -1);
  EXPECT_EQ(std::make_tuple(in.Feuerresistenz, in.Frostresistenz, in.Blitzresistenz,
                            in.Giftresistenz, in.Magieresistenz),
            std::make_tuple(out.Feuerresistenz, out.Frostresistenz, out.Blitzresistenz,
                            out.Giftresistenz, out.Magieresistenz));
  // The maxima follow the loaded values and the saved stamina is cut to its maximum.
  EXPECT_EQ(in.maxHitPoints, 40);
  EXPECT_EQ(in.maxLoad, 3 * 11 * 11 + 1);
  EXPECT_EQ(in.maxStamina, 14 * 12 * 11 + 2 * 13);
  EXPECT_EQ(in.Ausdauer, in.maxStamina);
  // Not part of this exchange.
  EXPECT_EQ(in.state, 2);
  EXPECT_EQ(in.EP, 7);
  EXPECT_EQ(in.EPMax, 8);
  EXPECT_EQ(in.backpack, std::vector<Item*>{keep});
  EXPECT_EQ(std::make_tuple(in.backpackWidth, in.backpackHeight), std::make_tuple(8, 6));
}

TEST(LebewesenSave, MissingKeysKeepTheirValues) {
  const auto folder = test::scratchFolder("missing");
  const std::wstring file = folder.wstring() + L"/Kreatur.XML";
  Lebewesen out;
  fillSaved(out);
  ASSERT_TRUE(Serializer::saveSingle(file, &out, L"Kreatur"));
  std::string text = test::readFileBytes(folder / "Kreatur.XML");
  // Cuts three attributes out of the saved text: a plain value, one that feeds the derived values,
  // and one that is limited by them.
  for (const std::string key : {"Geld", "Kraft", "Ausdauer"}) {
    const std::size_t from = text.find(" " + key + "=\"");
    ASSERT_NE(from, std::string::npos) << key;
    // Space, key, equals sign and opening quote take key.size() + 3 characters, so the search
    // starts at the value and finds its closing quote. Erasing from the space through that quote
    // leaves the rest of the element well formed.
    const std::size_t to = text.find('"', from + key.size() + 3);
    text.erase(from, to + 1 - from);
  }
  test::writeFileBytes(folder / "Kreatur.XML", text);

  Lebewesen in;
  startUp(in);
  in.Geld = 77;
  // Below the new maximum of 530, so the cut after loading cannot alter it and a changed value
  // would mean the missing key was not respected.
  in.Ausdauer = 50;
  Serializer::loadSingle(file, &in);
  EXPECT_EQ(in.Geld, 77);
  EXPECT_EQ(in.Kraft, 3);
  // A key that is still in the file, showing that the load went through and did not just leave the
  // creature alone.
  EXPECT_EQ(in.Konstitution, 13);
  EXPECT_EQ(in.maxLoad, 28);
  // Mixes loaded Konzentration, Gewandtheit and Konstitution with the kept Kraft of 3: the maxima
  // come from the creature's final values, whether or not each one was in the file.
  EXPECT_EQ(in.maxStamina, 14 * 12 * 3 + 2 * 13);
  EXPECT_EQ(in.Ausdauer, 50);
}

}  // namespace
