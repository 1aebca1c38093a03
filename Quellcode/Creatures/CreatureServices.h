#pragma once
// What creatures and their sectors reach outside themselves. The world grid hands every sector
// one of these, and each sector hands it on to its creatures, so that neither needs the whole
// game and both run against a small fake in tests.
#include <OgreVector.h>

#include <cstdint>
#include <functional>

#include "Base/FrameTime.h"
#include "Physics/RayCast.h"

namespace Scripting {
class ScriptScheduler;
}

namespace kelvanor {

class Figur;
class Lebewesen;
class SoundManager;

// The player as the creatures see it.
class PlayerView {
 public:
  virtual ~PlayerView() = default;
  // The values combat rolls against; experience and the life state live there too.
  virtual Lebewesen& creature() = 0;
  virtual Ogre::Vector3 getPosition() const = 0;
  virtual float heading() const = 0;  // degrees, 0 … 360
  virtual float reach() const = 0;    // how far the player's blow goes
  // A blow of the player is in the air until a creature takes it.
  virtual bool attacking() const = 0;
  virtual void blowTaken() = 0;
  virtual void startBattle() = 0;
  // The sector music again, unless a hostile creature still fights the player.
  virtual void resumeLevelMusic() = 0;
  virtual void die() = 0;
};

// The item windows over what the sectors hold (chests, corpses and their items): the world
// closes them before any of that can go. The room of the item windows implements it.
class ItemWindowCloser {
 public:
  virtual ~ItemWindowCloser() = default;
  // The item windows and their popup, those that are open.
  virtual void closeItemWindows() = 0;
};

struct CreatureServices {
  PlayerView* player = nullptr;  // null until the player exists
  FrameTime frameTime;
  SoundManager* sound = nullptr;
  // Distance to the nearest body along the ray, −1 for none; empty: every ray misses.
  RayCast ray;
  // A killed creature with loot leaves its corpse in the sector that holds it.
  std::function<void(Figur&)> addCorpse;
  int32_t language = 0;  // of the creature name lists: 0 German, 1 English
  // Where an activated sector's script schedule goes; none: its scripts never start.
  Scripting::ScriptScheduler* scripts = nullptr;
  // Closed before a crossing, a re-centring or the end of a corpse they show; none: no window
  // shows anything of the sectors.
  ItemWindowCloser* itemWindows = nullptr;
};

}  // namespace kelvanor
