/*
 * Lets a script read the player's values, change the gold and move the player. Each method enters
 * the game through accessGame and first has inGame confirm that the handle's player is still the
 * current one; otherwise reads give 0 and changes do nothing.
 */
#include "Scripting/Player.h"

#include <algorithm>
#include <cstdint>

#include "Player/Player.h"
#include "Scripting/ScriptAccess.h"

namespace Scripting {
namespace {

// Compares the pointers without reading the handle's, which may belong to a player that is gone.
kelvanor::Player* inGame(ScriptWorld& game, kelvanor::Player* player) {
  return player && game.player() == player ? player : nullptr;
}

// Gold stays a 32-bit number however much a script adds or takes.
int32_t addSaturated(int32_t gold, int64_t change) {
  // The sum is made in 64 bits and then limited: 2147483600 plus 100 stays at 2147483647.
  return static_cast<int32_t>(std::clamp<int64_t>(int64_t{gold} + change, INT32_MIN, INT32_MAX));
}

}  // namespace

// The expression must use the name p, which is declared inside the macro. Each getter is an access
// of its own, so x, y and z read one after another may come from different moments.
#define SCRIPTING_PLAYER_READ(type, function, expression)                  \
  type Player::function() {                                                \
    return accessGame(type{0}, [&](ScriptWorld& game) {                    \
      kelvanor::Player* p = inGame(game, player);                          \
      return p ? static_cast<type>(expression) : type{0};                  \
    });                                                                    \
  }
SCRIPTING_PLAYER_READ(double, getPosX, p->getPosition().x)
SCRIPTING_PLAYER_READ(double, getPosY, p->getPosition().y)
SCRIPTING_PLAYER_READ(double, getPosZ, p->getPosition().z)
SCRIPTING_PLAYER_READ(int, getTP, p->Trefferpunkte)
SCRIPTING_PLAYER_READ(int, getRK, p->RK)
SCRIPTING_PLAYER_READ(int, getAusdauer, scriptInteger(p->Ausdauer))
SCRIPTING_PLAYER_READ(int, getGeld, p->Geld)
SCRIPTING_PLAYER_READ(int, getStrength, p->Kraft)
SCRIPTING_PLAYER_READ(int, getDexterity, p->Gewandtheit)
SCRIPTING_PLAYER_READ(int, getConstitution, p->Konstitution)
SCRIPTING_PLAYER_READ(int, getConcentration, p->Konzentration)
SCRIPTING_PLAYER_READ(int, getWisdom, p->Weisheit)
SCRIPTING_PLAYER_READ(int, getCharisma, p->Charisma)
#undef SCRIPTING_PLAYER_READ

void Player::addGeld(double amount) {
  const int32_t n = scriptInteger(amount);
  // A negative amount is ignored, so adding can never take gold away.
  if (n < 0) return;
  accessGame(false, [&](ScriptWorld& game) {
    if (kelvanor::Player* p = inGame(game, player)) p->Geld = addSaturated(p->Geld, n);
    return true;
  });
}

void Player::removeGeld(double amount) {
  const int32_t n = scriptInteger(amount);
  if (n < 0) return;
  accessGame(false, [&](ScriptWorld& game) {
    // Gold is not held at zero: 10 less 25 leaves -15.
    if (kelvanor::Player* p = inGame(game, player)) p->Geld = addSaturated(p->Geld, -int64_t{n});
    return true;
  });
}

void Player::teleportToWaypoint(Waypoint waypoint) {
  accessGame(false, [&](ScriptWorld& game) {
    kelvanor::Player* p = inGame(game, player);
    if (!p) return false;
    const Ogre::Vector3 here = p->getPosition();
    // Without a y the player keeps the present height. A given y is used as it stands, 0 included,
    // with no search for the ground as in teleportFigur.
    const float y = waypoint.hasY() ? scriptCoordinate(waypoint.getPosY(), here.y) : here.y;
    p->setPosition(Ogre::Vector3(scriptCoordinate(waypoint.getPosX(), here.x), y,
                                 scriptCoordinate(waypoint.getPosZ(), here.z)));
    return true;
  });
}

}  // namespace Scripting
