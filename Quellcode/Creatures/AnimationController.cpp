/*
 * Maps the game's animation names to the Ogre animation states of one entity and keeps a list of
 * those now running. init() fills the slots by name; play() and stop() change a state and the list
 * together and then tell the listeners; update(), called through onFrame, moves the time on and
 * stops what has run out. A slot remembers where its name stands in the list, so a stop needs no
 * search as long as both agree.
 */
#include "Creatures/AnimationController.h"

#include <OgreAnimationState.h>
#include <OgreEntity.h>

#include <utility>

#include "Base/EventManager.h"

namespace kelvanor {

namespace {
// In the order of the enum, whose values start at 1: Walk = 1 reads entry 0.
const char* const kNames[AnimationNameCount] = {
    "walk",     "run",        "idle",     "fight",      "hit",          "die",
    "cast",     "castspecial", "sit",     "sitdown",    "situp",        "walkstart",
    "walkstop", "fightpause", "fightspecial", "fightmove1", "fightmove2", "fightmove3"};

bool isValid(AnimationName name) {
  const int32_t value = static_cast<int32_t>(name);
  return value >= 1 && value <= AnimationNameCount;
}
}  // namespace

const char* animationNameToString(AnimationName name) {
  return isValid(name) ? kNames[static_cast<int32_t>(name) - 1] : "";
}

AnimationController::AnimationController(Ogre::Entity* entity_, FrameTime frameTime_)
    : entity(entity_), frameTime(std::move(frameTime_)), frameHandlerId(events::nextNumericId()) {
  playing.reserve(AnimationNameCount);
  init();
  events::eventManager->onFrame.addHandler(frameHandlerId, [this]() { update(); });
}

AnimationController::~AnimationController() {
  // The handler holds `this`, so it must be gone before the object is.
  events::eventManager->onFrame.removeHandler(frameHandlerId);
}

void AnimationController::init() {
  // Emptied first, so a name the entity lacks is left with a null state, which slotOf() reports as
  // no animation.
  slots = {};
  Ogre::AnimationStateSet* states = entity ? entity->getAllAnimationStates() : nullptr;
  if (!states) return;
  for (const auto& entry : states->getAnimationStates()) {
    for (int32_t value = 1; value <= AnimationNameCount; ++value) {
      if (entry.first == kNames[value - 1]) slots[value - 1].state = entry.second;
    }
  }
}

AnimationController::Slot* AnimationController::slotOf(AnimationName name) {
  if (!isValid(name)) return nullptr;
  Slot& slot = slots[static_cast<int32_t>(name) - 1];
  return slot.state ? &slot : nullptr;
}

const AnimationController::Slot* AnimationController::slotOf(AnimationName name) const {
  return const_cast<AnimationController*>(this)->slotOf(name);
}

bool AnimationController::hasAnimation(AnimationName name) const { return slotOf(name) != nullptr; }

bool AnimationController::isPlaying(AnimationName name) const {
  const Slot* slot = slotOf(name);
  return slot && slot->state->getEnabled();
}

bool AnimationController::play(AnimationName name, bool loop, float weight, float speed) {
  Slot* slot = slotOf(name);
  if (!slot || slot->state->getEnabled()) return false;
  slot->state->setLoop(loop);
  slot->state->setTimePosition(0);
  slot->state->setWeight(weight);
  slot->state->setEnabled(true);
  playing.push_back(name);
  slot->place = playing.size() - 1;
  slot->speed = speed;
  onAnimationStarted.fire(name);
  return true;
}

bool AnimationController::stop(AnimationName name) {
  Slot* slot = slotOf(name);
  if (!slot || !slot->state->getEnabled()) return false;
  slot->state->setEnabled(false);
  std::size_t place = slot->place;
  if (place >= playing.size() || playing[place] != name) {
    // Someone enabled the state behind our back: find the entry, if there is one.
    place = 0;
    while (place < playing.size() && playing[place] != name) ++place;
    // The state was enabled without play(): it is off now, but there is nothing to take out and no
    // stop is fired.
    if (place == playing.size()) return false;
  }
  // The last entry fills the gap, so nothing else shifts. Stopping Walk in {Walk, Idle, Fight}
  // leaves {Fight, Idle}, and Fight's slot must learn its new place 0.
  if (place + 1 < playing.size()) {
    const AnimationName last = playing.back();
    playing[place] = last;
    slots[static_cast<int32_t>(last) - 1].place = place;
  }
  playing.pop_back();
  // Fired last, when list and slots agree again, because a handler may call play().
  onAnimationStopped.fire(name);
  return true;
}

void AnimationController::stopAll() {
  for (AnimationName name : playing) slotOf(name)->state->setEnabled(false);
  playing.clear();
}

void AnimationController::update() {
  const float t = frameSeconds(frameTime);
  // By index, reading the size every step: a stop handler may play another animation.
  std::size_t i = 0;
  while (i < playing.size()) {
    const AnimationName name = playing[i];
    Slot* slot = slotOf(name);
    if (slot->state->hasEnded()) {
      if (name == AnimationName::Die) {
        ++i;  // the last pose holds
      } else if (!stop(name)) {
        // A refused stop leaves its entry where it is; without this step the loop would meet it
        // forever.
        ++i;
      }  // after a stop the entry moved into place i comes next
    } else {
      slot->state->addTime(t * slot->speed);
      ++i;
    }
  }
}

}  // namespace kelvanor
