#pragma once
// A script's handle on one character or creature of the loaded sectors. It never owns the
// figure; once the figure has left the game the handle acts as one without a figure.
#include <string>

#include "Scripting/ScriptHandles.h"
#include "Scripting/Waypoint.h"

namespace kelvanor {
class Figur;
}

namespace Scripting {

class ScriptWorld;

class Figur {
 public:
  Figur() = default;
  explicit Figur(kelvanor::Figur* figur_) : figur(figur_) {}

  // The name as UTF-8; "" without a figure.
  std::string getName();
  // The figure walks there on its own; the waypoint's y is not used.
  void gotoWaypoint(Waypoint waypoint);
  double getPosX();
  double getPosY();
  double getPosZ();
  // Where the figure's sector record put it.
  double getDefaultPosX();
  double getDefaultPosY();
  double getDefaultPosZ();
  // Puts the figure on the ground below the waypoint (its y, when given and not 0, is the
  // height the ground is looked for from).
  void teleportToWaypoint(Waypoint waypoint);

  kelvanor::Figur* figur = nullptr;  // not owned

  SCRIPTING_ARENA_OBJECT
};

// The figure teleport: the ray starts 3 above y, or above the figure's height when y is 0. A
// coordinate that is no number keeps the figure's own (a y: as if not given).
void teleportFigur(ScriptWorld& world, kelvanor::Figur& figur, double x, double y, double z);

}  // namespace Scripting
