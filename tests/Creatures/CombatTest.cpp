// The hit roll with the game's generator set to give a chosen first draw, and the facing test.
#include <gtest/gtest.h>

#include <cstdint>

#include "Creatures/Combat.h"
#include "Creatures/Lebewesen.h"
#include "Platform/Random.h"

namespace kelvanor {
namespace {

// The seed whose first draw is `draw`: the generator's step undone.
uint32_t seedForFirstDraw(int draw) {
  // The generator steps its state as state × a + 2531011, so going back means subtracting the
  // increment and multiplying by the inverse of a. An inverse exists because a is odd.
  constexpr uint32_t a = 214013u;
  uint32_t inverse = a;  // Newton's iteration for the inverse modulo 2^32
  // An odd a times itself is 1 modulo 8, so starting from a gives 3 correct bits, and each round
  // doubles them: 6, 12, 24, 48. Unsigned arithmetic wraps modulo 2^32, which is the modulus
  // wanted.
  for (int i = 0; i < 5; ++i) inverse *= 2u - a * inverse;
  // The draw is read from bits 16 to 30 of the new state. The low 16 bits do not show in it and
  // are left 0; draw 41 becomes state 2686976.
  const uint32_t state = static_cast<uint32_t>(draw) << 16;
  return (state - 2531011u) * inverse;
}

// The hit table below rests on seedForFirstDraw, so it is checked here on its own, at both ends of
// the range (0 and 32767) too.
TEST(HitRoll, SeedsGiveTheirFirstDraw) {
  for (int draw : {0, 41, 1300, 16383, 31100, 32767}) {
    platform::seedRandom(seedForFirstDraw(draw));
    EXPECT_EQ(platform::randomNumber(), draw);
  }
  // Seed 1 steps to 214013 + 2531011 = 2745024, and 2745024 / 65536 cuts to 41.
  platform::seedRandom(1);
  EXPECT_EQ(platform::randomNumber(), 41);
  EXPECT_EQ(platform::randomNumber(), 18467);
}

// The table fills both structs by position, so reordering their fields would silently change the
// cases.
struct Fighter {
  int16_t waffentraining, gewandtheit, waffenschaden, kraft;
};
struct Defender {
  int16_t rk, gewandtheit, konstitution, trefferpunkte;
};

// Trefferpunkte of the attacker is left as Lebewesen starts it; the check for 0 after the blow
// relies on that.
void fill(Lebewesen& l, const Fighter& f) {
  l.Waffentraining = f.waffentraining;
  l.Gewandtheit = f.gewandtheit;
  l.Waffenschaden = f.waffenschaden;
  l.Kraft = f.kraft;
}
void fill(Lebewesen& l, const Defender& d) {
  l.RK = d.rk;
  l.Gewandtheit = d.gewandtheit;
  l.Konstitution = d.konstitution;
  l.Trefferpunkte = d.trefferpunkte;
}

// Damage is Waffenschaden × Kraft / Konstitution × 10, cut to a whole number only at the end: 3 ×
// 5 / 4 × 10 = 37.5 takes 37 and leaves 13 of 50, while 1 × 1 / 11 × 10 = 0.9 takes nothing and
// gives HitNoDamage.
TEST(HitRoll, Table) {
  struct Case {
    const char* what;
    Fighter attacker;
    Defender defender;
    int draw;  // roll = draw / 32767 × 100
    int16_t result;
    int16_t hitPointsAfter;
  } cases[] = {
      {"chance 100 is cut to 95: a roll of 96.1 misses", {10, 10, 3, 5}, {5, 5, 4, 50}, 31500, HitMissed, 50},
      {"chance 95 and a roll of 94.9 hit for 3 x 5 / 4 x 10 = 37", {10, 10, 3, 5}, {5, 5, 4, 50}, 31100, HitLanded, 13},
      {"chance 0 is raised to 5: a roll of 3.97 hits", {0, 1, 1, 1}, {10, 1, 1, 50}, 1300, HitLanded, 40},
      {"chance 5 and a roll of 5.19 miss", {0, 1, 1, 1}, {10, 1, 1, 50}, 1700, HitMissed, 50},
      {"chance 50: a roll of 49.99 hits", {5, 5, 1, 1}, {5, 5, 1, 50}, 16380, HitLanded, 40},
      {"chance 50: a roll of 50.0 misses (the chance must exceed the roll)", {5, 5, 1, 1}, {5, 5, 1, 50}, 16384, HitMissed, 50},
      {"armour 3 lowers the chance from 75 to 60: a roll of 57.99 hits", {5, 5, 1, 1}, {3, 5, 1, 50}, 19000, HitLanded, 40},
      {"armour 3 lowers the chance from 75 to 60: a roll of 61.04 misses", {5, 5, 1, 1}, {3, 5, 1, 50}, 20000, HitMissed, 50},
      {"weapon damage 0 lands but does nothing", {10, 10, 0, 10}, {0, 1, 5, 50}, 0, HitNoDamage, 50},
      {"10 hit points hit for 10: killed", {10, 10, 1, 1}, {0, 1, 1, 10}, 0, HitKilled, 0},
      {"10 hit points hit for 9: 1 left", {10, 10, 9, 1}, {0, 1, 10, 10}, 0, HitLanded, 1},
      {"hit for more than is left: killed below 0", {10, 10, 5, 10}, {0, 1, 1, 10}, 0, HitKilled, -490},
      {"Konstitution 0 counts as 1", {10, 10, 1, 2}, {0, 1, 0, 50}, 0, HitLanded, 30},
      {"negative Konstitution counts as 1", {10, 10, 1, 2}, {0, 1, -4, 50}, 0, HitLanded, 30},
      {"negative weapon damage does not heal", {10, 10, -3, 5}, {0, 1, 5, 50}, 0, HitNoDamage, 50},
      {"damage below 1 after the cut is none", {10, 10, 1, 1}, {0, 1, 11, 50}, 0, HitNoDamage, 50},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Lebewesen attacker, defender;
    fill(attacker, c.attacker);
    fill(defender, c.defender);
    // Seeding must come right before the roll, since the table's draw has to be the first number
    // rollHit takes.
    platform::seedRandom(seedForFirstDraw(c.draw));
    EXPECT_EQ(rollHit(&defender, &attacker), c.result);
    EXPECT_EQ(defender.Trefferpunkte, c.hitPointsAfter);
    EXPECT_EQ(attacker.Trefferpunkte, 0) << "the attacker is not touched";
  }
}

// Either pointer may be null. The next draw is still 41, the first one of seed 1, so the early
// return comes before the roll.
TEST(HitRoll, WithoutAttackerNothingIsDrawn) {
  Lebewesen defender;
  defender.Trefferpunkte = 10;
  platform::seedRandom(1);
  EXPECT_EQ(rollHit(&defender, nullptr), HitNoDamage);
  EXPECT_EQ(rollHit(nullptr, &defender), HitNoDamage);
  EXPECT_EQ(defender.Trefferpunkte, 10);
  EXPECT_EQ(platform::randomNumber(), 41) << "the generator is where it was";
}

TEST(FacingCone, Table) {
  constexpr float Pi = 3.14159265f;
  // This is the whole window; half of it is 0.3927, which is why 0.35 off the opposite direction
  // is inside and 0.4 is outside.
  constexpr float Width = 0.7853985f;  // 22.5 degrees either way
  struct Case {
    const char* what;
    float facing, heading;
    bool inside;
  } cases[] = {
      {"creature heading 0, player facing pi: face to face", Pi, 0, true},
      {"facing pi + 0.4 is outside the window", Pi + 0.4f, 0, false},
      {"facing pi - 0.4 is outside the window", Pi - 0.4f, 0, false},
      {"facing pi + 0.35 is inside", Pi + 0.35f, 0, true},
      {"heading pi + 0.05, facing 0.1: the window is shifted past 0", 0.1f, Pi + 0.05f, true},
      {"seam: facing 0.1, the opposite direction at 6.2 (just below 2 pi)", 0.1f, 6.2f - Pi, true},
      {"seam: facing 6.2, the opposite direction at 0.05 (just above 0)", 6.2f, 0.05f + Pi, true},
      {"seam: facing 0.1, opposite direction 5.8 is 0.58 away", 0.1f, 5.8f - Pi, false},
      {"seam: facing 6.2, opposite direction 0.6 is 0.68 away", 6.2f, 0.6f + Pi, false},
      {"a heading of more than a turn (degrees up to 450 from the creature)", Pi, 2 * Pi + 0.1f, true},
      {"facing 0 exactly, opposite direction 2 pi - 0.2", 0, 2 * Pi - 0.2f - Pi, true},
  };
  // The angle that counts is the shorter way round the circle: facing 0.1 and opposite direction
  // 6.2 are 0.18 apart, not 6.1.
  for (const Case& c : cases) {
    EXPECT_EQ(isInFacingCone(c.facing, c.heading, Width), c.inside) << c.what;
  }
}

}  // namespace
}  // namespace kelvanor
