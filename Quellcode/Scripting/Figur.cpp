#include "Scripting/Figur.h"

#include <OgreSceneNode.h>

#include "Creatures/Figur.h"
#include "Platform/TextCodec.h"
#include "Scripting/ScriptAccess.h"

namespace Scripting {
namespace {

constexpr float RayAbove = 3.0f;
constexpr float RayLength = 1000.0f;

// The handle's figure while it still belongs to the game, else null.
kelvanor::Figur* inGame(ScriptWorld& game, kelvanor::Figur* figur) {
  return figur && game.holdsFigur(figur) ? figur : nullptr;
}

}  // namespace

std::string Figur::getName() {
  return accessGame(std::string(), [&](ScriptWorld& game) {
    kelvanor::Figur* f = inGame(game, figur);
    return f ? kelvanor::platform::wideToUtf8(f->Name) : std::string();
  });
}

void Figur::gotoWaypoint(Waypoint waypoint) {
  accessGame(false, [&](ScriptWorld& game) {
    kelvanor::Figur* f = inGame(game, figur);
    if (f)
      f->setMoveTarget(scriptCoordinate(waypoint.getPosX(), f->position.x),
                       scriptCoordinate(waypoint.getPosZ(), f->position.z));
    return true;
  });
}

#define SCRIPTING_FIGUR_READ(function, expression)                                 \
  double Figur::function() {                                                       \
    return accessGame(0.0, [&](ScriptWorld& game) {                                \
      kelvanor::Figur* f = inGame(game, figur);                                    \
      return f ? static_cast<double>(expression) : 0.0;                            \
    });                                                                            \
  }
SCRIPTING_FIGUR_READ(getPosX, f->position.x)
SCRIPTING_FIGUR_READ(getPosY, f->position.y)
SCRIPTING_FIGUR_READ(getPosZ, f->position.z)
SCRIPTING_FIGUR_READ(getDefaultPosX, f->home.x)
SCRIPTING_FIGUR_READ(getDefaultPosY, f->home.y)
SCRIPTING_FIGUR_READ(getDefaultPosZ, f->home.z)
#undef SCRIPTING_FIGUR_READ

void Figur::teleportToWaypoint(Waypoint waypoint) {
  accessGame(false, [&](ScriptWorld& game) {
    kelvanor::Figur* f = inGame(game, figur);
    if (f)
      teleportFigur(game, *f, waypoint.getPosX(), waypoint.hasY() ? waypoint.getPosY() : 0.0,
                    waypoint.getPosZ());
    return true;
  });
}

void teleportFigur(ScriptWorld& game, kelvanor::Figur& figur, double toX, double toY, double toZ) {
  Ogre::SceneNode* node = figur.node();
  if (node) figur.position = node->getPosition();
  const Ogre::Vector3 old = figur.position;
  // A y that is no number counts as not given.
  const float x = scriptCoordinate(toX, old.x);
  const float y = scriptCoordinate(toY, 0);
  const float z = scriptCoordinate(toZ, old.z);
  const float start = y != 0 ? y + RayAbove : old.y + RayAbove;
  float height = old.y;
  float down = game.groundBelow(Ogre::Vector3(x, start, z), RayLength);
  if (down >= 0) {
    height = start - down + figur.yOffset;
  } else {
    // Nothing below the start: it lies inside a hill higher than 3 above the figure (or the
    // place has no ground). Look from far above, and where there is no ground at all keep
    // the height rather than leave the figure hanging 4 above it.
    const float high = start + RayLength;
    down = game.groundBelow(Ogre::Vector3(x, high, z), 2 * RayLength);
    if (down >= 0) height = high - down + figur.yOffset;
  }
  figur.position = Ogre::Vector3(x, height, z);
  figur.moveTarget = figur.position;
  if (node) node->translate(figur.position - old);
}

}  // namespace Scripting
