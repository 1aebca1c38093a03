#pragma once
// Plays a model's skeletal animations by game name, advances them every frame and reports when
// one starts or stops.
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "Base/Event.h"
#include "Base/FrameTime.h"

namespace Ogre {
class AnimationState;
class Entity;
}  // namespace Ogre

namespace kelvanor {

// The game's animation names; the text of each is the animation's name in the mesh.
enum class AnimationName : int32_t {
  Walk = 1,
  Run = 2,
  Idle = 3,
  Fight = 4,
  Hit = 5,
  Die = 6,
  Cast = 7,
  CastSpecial = 8,
  Sit = 9,
  SitDown = 10,
  SitUp = 11,
  WalkStart = 12,
  WalkStop = 13,
  FightPause = 14,
  FightSpecial = 15,
  FightMove1 = 16,
  FightMove2 = 17,
  FightMove3 = 18,
};

constexpr int32_t AnimationNameCount = 18;

// "walk" … "fightmove3"; the empty text for any other value.
const char* animationNameToString(AnimationName name);

class AnimationController {
 public:
  // Registers update() on onFrame under a number drawn from events::nextNumericId().
  AnimationController(Ogre::Entity* entity, FrameTime frameTime);
  ~AnimationController();
  AnimationController(const AnimationController&) = delete;
  AnimationController& operator=(const AnimationController&) = delete;

  // Looks up the entity's animation states for the 18 names (exact, lowercase).
  void init();

  // False when the mesh lacks the animation or it already plays.
  bool play(AnimationName name, bool loop, float weight, float speed);
  // False when the mesh lacks the animation or it does not play.
  bool stop(AnimationName name);
  // Stops everything without firing onAnimationStopped.
  void stopAll();
  // Advances the playing animations by frame time × speed and stops ended ones, but "die".
  void update();

  bool hasAnimation(AnimationName name) const;
  bool isPlaying(AnimationName name) const;
  const std::vector<AnimationName>& getPlaying() const { return playing; }
  int32_t getFrameHandlerId() const { return frameHandlerId; }

  events::NumericEvent<AnimationName> onAnimationStopped;
  events::NumericEvent<AnimationName> onAnimationStarted;

 private:
  struct Slot {
    Ogre::AnimationState* state = nullptr;  // null: the mesh lacks this animation
    std::size_t place = 0;                  // index in `playing`
    float speed = 1.0f;
  };

  Slot* slotOf(AnimationName name);
  const Slot* slotOf(AnimationName name) const;

  Ogre::Entity* entity;
  FrameTime frameTime;
  std::array<Slot, AnimationNameCount> slots;
  std::vector<AnimationName> playing;
  int32_t frameHandlerId;
};

}  // namespace kelvanor
