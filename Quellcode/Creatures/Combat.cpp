#include "Creatures/Combat.h"

#include <algorithm>
#include <cmath>

#include "Creatures/Lebewesen.h"
#include "Platform/Random.h"

namespace kelvanor {

namespace {
constexpr float Pi = 3.14159f;
constexpr float TwoPi = 6.28318f;

int16_t wrap16(int value) { return static_cast<int16_t>(static_cast<uint16_t>(value)); }
}  // namespace

int16_t rollHit(Lebewesen* defender, Lebewesen* attacker) {
  if (!attacker || !defender) return HitNoDamage;

  const int attack = wrap16(attacker->Waffentraining + attacker->Gewandtheit);
  const int defence = wrap16(defender->RK + defender->Gewandtheit);
  const int chance = std::clamp((attack - defence) * 5 + 50, 5, 95);
  const double roll = platform::randomNumber() / 32767.0 * 100.0;
  if (!(chance > roll)) return HitMissed;

  // Konstitution below 1 comes only from item bonuses; it counts as 1 rather than dividing by
  // zero or turning the blow into healing.
  const int constitution = std::max<int>(defender->Konstitution, 1);
  const double strength = wrap16(attacker->Waffenschaden * attacker->Kraft);
  const double damage = std::clamp(std::trunc(strength / constitution * 10.0), -32768.0, 32767.0);
  // A blow that would heal is no damage either.
  if (damage <= 0) return HitNoDamage;

  const int left = std::max(defender->Trefferpunkte - static_cast<int>(damage), -32768);
  defender->Trefferpunkte = static_cast<int16_t>(left);
  return left <= 0 ? HitKilled : HitLanded;
}

bool isInFacingCone(float facing, float heading, float width) {
  const float lo = facing - width / 2;
  const float hi = facing + width / 2;
  // The direction opposite the heading, brought into the turn that starts at the window's low
  // edge, so that a window reaching over 0 or 2π keeps both of its parts.
  float b = std::fmod(heading + Pi - lo, TwoPi);
  if (b < 0) b += TwoPi;
  b += lo;
  return lo < b && b < hi;
}

}  // namespace kelvanor
