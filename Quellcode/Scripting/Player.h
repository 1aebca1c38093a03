#pragma once
// A script's handle on the player: its position, values and gold, and a teleport.
#include "Scripting/ScriptHandles.h"
#include "Scripting/Waypoint.h"

namespace kelvanor {
class Player;
}

namespace Scripting {

class Player {
 public:
  Player() = default;
  explicit Player(kelvanor::Player* player_) : player(player_) {}

  double getPosX();
  double getPosY();
  double getPosZ();
  int getTP();
  int getRK();
  int getAusdauer();
  int getGeld();
  // Truncated to a whole number; a negative amount changes nothing. The gold may go below 0.
  void addGeld(double amount);
  void removeGeld(double amount);
  int getStrength();
  int getDexterity();
  int getConstitution();
  int getConcentration();
  int getWisdom();
  int getCharisma();
  // Moves the player there; without a y it keeps its height. No look for the ground.
  void teleportToWaypoint(Waypoint waypoint);

  kelvanor::Player* player = nullptr;  // not owned

  SCRIPTING_ARENA_OBJECT
};

}  // namespace Scripting
