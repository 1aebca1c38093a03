// The player's death by a creature's blow.
#include "Player/Player.h"

namespace kelvanor {

void Player::die() {
  dead = true;
  state = life::Dead;
  // The main loop notes the time of death and ends five seconds later.
  if (toggles.showPicture) toggles.showPicture(*this);
}

}  // namespace kelvanor
