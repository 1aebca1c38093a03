#pragma once
// What the world grid carries over a border: the player's mover. The grid lifts it on a
// re-centring, moves it back with the sectors that stay, and holds it still for a few frames.
#include <OgreVector.h>

namespace kelvanor {

class GridTraveller {
 public:
  virtual ~GridTraveller() = default;
  virtual Ogre::Vector3 getPosition() const = 0;
  virtual void setPosition(const Ogre::Vector3& position) = 0;

  int inputBlock = 0;  // frames it stands still after a sector crossing
};

}  // namespace kelvanor
