// The player's death by a creature's blow.
#include "Player/Player.h"

namespace kelvanor {

void Player::die() {
  dead = true;
  state = 2;
  // The death picture ("PICTURE" on "RIP.jpg") comes with the information screens; the main
  // loop notes the time of death and ends five seconds later.
}

}  // namespace kelvanor
