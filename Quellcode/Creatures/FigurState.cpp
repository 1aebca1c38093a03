/*
 * Works out one frame of a creature's state machine from its arguments alone: no creature is
 * touched and nothing is kept between calls. A blow to be taken settles the frame by itself;
 * otherwise the state and the wish to strike pick the next state and animation.
 */
#include "Creatures/FigurState.h"

namespace kelvanor {

FigurStep nextFigurStep(int32_t aiState, int16_t action, bool nothingPlays, bool fightPlays,
                        float targetDistance) {
  FigurStep step;
  step.aiState = aiState;
  auto start = [&step](AnimationName name, bool loop) {
    step.start = name;
    step.loop = loop;
  };

  // Returns before the switch, so the state stays and no animation starts in this frame.
  if (action == ActionTakeBlow) {
    step.receivePlayerAttack = true;
    return step;
  }
  const bool strikes = action == ActionStrike;
  switch (aiState) {
    case AiWalking:
      if (strikes) {
        start(AnimationName::Fight, false);
        step.aiState = AiFighting;
      } else if (targetDistance < 0.1f) {
        step.aiState = AiIdle;
        start(AnimationName::Idle, true);
      }
      break;
    case AiFighting:
      if (strikes) {
        // Coming from walking or idle, "fight" already runs without a strike; the blow falls once
        // it has ended, together with the next swing.
        if (nothingPlays || !fightPlays) {
          step.strike = true;
          start(AnimationName::Fight, false);
        }
      } else if (nothingPlays) {
        step.pickWanderTarget = true;
        step.aiState = AiIdle;
        start(AnimationName::Idle, true);
      }
      break;
    case AiHit:
      if (strikes) {
        step.aiState = AiFighting;
        if (nothingPlays) start(AnimationName::Fight, false);
      } else if (nothingPlays) {
        start(AnimationName::Idle, true);
        step.aiState = AiIdle;
      }
      break;
    case AiDying:
      if (nothingPlays) {
        step.aiState = AiDead;
        step.lifeEnds = true;
      }
      break;
    // Walking starts beyond 2.0 and stops below 0.1, so at 1.5 neither state changes and the two
    // cannot flicker.
    case AiIdle:
      if (strikes) {
        start(AnimationName::Fight, false);
        step.aiState = AiFighting;
      } else if (targetDistance > 2.0f) {
        step.aiState = AiWalking;
        start(AnimationName::Walk, true);
      }
      break;
    default:
      break;
  }
  return step;
}

}  // namespace kelvanor
