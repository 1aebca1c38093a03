#pragma once
// A creature or character of a sector as the world grid and the sectors drive it: a Lebewesen
// (life, name, loot) with where it stands and walks, its camp and its model. How it is made and
// how it behaves come with the creatures.
#include <OgreVector.h>

#include <cstdint>
#include <vector>

#include "Lebewesen.h"

namespace Ogre {
class Entity;
}

namespace kelvanor {

class Figur : public Lebewesen {
 public:
  Figur() = default;
  // Takes its model (entity and scene node) out of the scene; the Lebewesen deletes its items.
  ~Figur() override;

  // One frame of a living creature, in this order: walk, decide, advance the state machine.
  void move();
  void think(std::vector<Figur*>& figures);
  void updateState(int16_t currentAction);

  Ogre::Vector3 position = Ogre::Vector3::ZERO;  // world units
  Ogre::Vector3 moveTarget = Ogre::Vector3::ZERO;
  float wanderArea[4] = {0, 0, 0, 0};  // xMin, zMin, xMax, zMax
  bool hostile = false;
  bool targetsPlayer = false;
  Ogre::Entity* entity = nullptr;  // owned, on a scene node of its own
  int16_t action = 0;              // this frame's decision
};

}  // namespace kelvanor
