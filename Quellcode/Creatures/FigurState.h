#pragma once
// The state machine of a creature, apart from the creature: what one frame's action does in
// each state, given whether an animation still plays.
#include <cstdint>
#include <optional>

#include "Creatures/AnimationController.h"

namespace kelvanor {

// Figur::aiState.
enum FigurAiState : int32_t {
  AiUnset = -1,  // before an init succeeded
  AiDead = 0,
  AiWalking = 1,
  AiFighting = 2,
  AiHit = 3,
  AiDying = 4,
  AiIdle = 5,
};

// Figur::action, chosen by Figur::think.
enum FigurAction : int16_t {
  ActionNone = 0,
  ActionTakeBlow = 1,  // the player's blow may land on it
  ActionStrike = 2,
};

// What updateState does, in this order: the player's blow; a strike; a new wander target; the
// new state; the animation started (every other stopped first), looping or once; the end of
// its life (Lebewesen::state 2).
struct FigurStep {
  bool receivePlayerAttack = false;
  bool strike = false;
  bool pickWanderTarget = false;
  int32_t aiState = AiUnset;
  std::optional<AnimationName> start;
  bool loop = false;
  bool lifeEnds = false;
};

// `nothingPlays`: the controller's list of playing animations is empty; `fightPlays`: "fight"
// is among them.
FigurStep nextFigurStep(int32_t aiState, int16_t action, bool nothingPlays, bool fightPlays,
                        float targetDistance);

}  // namespace kelvanor
