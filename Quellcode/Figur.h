#pragma once
// A creature or character of a sector as the world grid and the sectors drive it: its life,
// camp and loot, where it stands and walks, and its model. How it is made and how it behaves
// come with the creatures.
#include <OgreVector.h>

#include <cstdint>
#include <string>
#include <vector>

namespace Ogre {
class Entity;
}

namespace kelvanor {

class Item;

class Figur {
 public:
  Figur() = default;
  // Deletes its items and takes its model (entity and scene node) out of the scene.
  virtual ~Figur();
  Figur(const Figur&) = delete;
  Figur& operator=(const Figur&) = delete;

  // One frame of a living creature, in this order: walk, decide, advance the state machine.
  void move();
  void think(std::vector<Figur*>& figures);
  void updateState(int16_t currentAction);

  int32_t state = 1;  // 1 alive, 2 dead
  std::wstring Name;
  std::vector<Item*> backpack;  // owned; its loot once it is dead

  Ogre::Vector3 position = Ogre::Vector3::ZERO;  // world units
  Ogre::Vector3 moveTarget = Ogre::Vector3::ZERO;
  float wanderArea[4] = {0, 0, 0, 0};  // xMin, zMin, xMax, zMax
  bool hostile = false;
  bool targetsPlayer = false;
  Ogre::Entity* entity = nullptr;  // owned, on a scene node of its own
  int16_t action = 0;              // this frame's decision
};

}  // namespace kelvanor
