#pragma once
// The game as a script sees it: every script's main gets the one Core, scriptCore.
#include <string>

#include "Scripting/Figur.h"
#include "Scripting/Player.h"
#include "Scripting/Quest.h"
#include "Scripting/Waypoint.h"

namespace Scripting {

class ScriptWorld;

class Core {
 public:
  explicit Core(ScriptWorld* world_) : world(world_) {}

  // After one tick, the figure of that name (UTF-8) in the nine sectors; a handle without a
  // figure when there is none (a null name reads as ""). The handles of these three are the
  // script's to delete.
  Figur* getFigur(const char* name);
  Quest* getQuest(double id);
  Player* getPlayer();
  // Sleeps at least one tick and at most 5 × seconds; returns at once when the script stops.
  void wait(double seconds);
  // Checks every tick whether the figure stands within 0.1 of the waypoint (x and z): true when
  // it does or after the 301st check, false when the script stops.
  bool waitFor(Figur* figur, Waypoint waypoint);
  int getTimeMonth();
  int getTimeDay();
  // 0 … 23.
  int getTimeHour();
  int getTimeMinute();
  // Lowers the model of that name on the centre sector and takes its body away.
  bool removeModel(const char* name);

  ScriptWorld* world;  // not owned
};

// Made by the first script engine, never destroyed; every script's main receives it.
extern Core* scriptCore;

}  // namespace Scripting
