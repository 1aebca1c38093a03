#pragma once
// The blows of the real-time fights: one hit roll compares the attacker's weapon training and
// dexterity with the defender's armour class and dexterity; the damage grows with weapon damage
// and strength and shrinks with constitution. The player's blow lands only on a creature that
// the player faces.
#include <cstdint>

namespace kelvanor {

class Lebewesen;

// Results of rollHit.
enum HitResult : int16_t {
  HitNoDamage = 1,  // no attacker, or a blow that does no damage
  HitMissed = 2,
  HitLanded = 3,  // the defender lives
  HitKilled = 4,
};

// One blow of `attacker` on `defender`, drawing one number of the game's generator; lowers
// the defender's Trefferpunkte by the damage.
int16_t rollHit(Lebewesen* defender, Lebewesen* attacker);

// Whether `heading` turned by half a turn lies inside the window of `width` around `facing`,
// all in radians; across the 0/2π seam too.
bool isInFacingCone(float facing, float heading, float width);

}  // namespace kelvanor
