// The player's death by a creature's blow.
#include "Player/Player.h"
#include "Player/PlayerWindows.h"

namespace kelvanor {

void Player::die() {
  dead = true;
  state = life::Dead;
  // The main loop notes the time of death and ends five seconds later.
  if (windows) windows->showDeathPicture(*this);
}

}  // namespace kelvanor
