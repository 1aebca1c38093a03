#pragma once
// The one meeting point of input, timers and the game happenings several parts react to.
#include <OIS/OISKeyboard.h>
#include <OIS/OISMouse.h>

#include <unordered_set>

#include "Base/Event.h"
#include "Base/EventTypes.h"
#include "Base/MouseEventCap.h"

namespace events {

using PressedKeys = std::unordered_set<OIS::KeyCode>;
using PressedButtons = std::unordered_set<OIS::MouseButtonID>;

class EventManager {
 public:
  static EventManager& instance();

  // The channels, in this fixed order.
  NumericEvent<> onFrame;
  Event<encapsulation::Vector3, encapsulation::Quaternion> onCameraRotated;
  Event<float, encapsulation::Vector3> onCameraDistance;
  Event<encapsulation::Vector3> onPlayerMoved;
  Event<> onPlayerStartWalking;
  Event<> onPlayerStopWalking;
  Event<> onPlayerAttack;
  Event<> onSpare;
  Event<> onSecond;
  Event<> onGameMinute;
  Event<kelvanor::MouseEventCap, PressedKeys, PressedButtons> onMouseMoved;
  Event<OIS::MouseButtonID, PressedKeys, PressedButtons> onMousePressed;
  Event<OIS::MouseButtonID, PressedKeys, PressedButtons> onMouseReleased;
  Event<OIS::MouseButtonID, PressedKeys, PressedButtons> onMouseHeld;
  Event<OIS::KeyCode, PressedKeys, PressedButtons> onKeyPressed;
  Event<OIS::KeyCode, PressedKeys, PressedButtons> onKeyReleased;
  Event<OIS::KeyCode, PressedKeys, PressedButtons> onKeyHeld;

 private:
  EventManager() = default;
};

// `eventManager->onSecond...` reaches the one manager, which is made on first use so that the
// order in which source files start their statics does not matter.
struct EventManagerAccess {
  EventManager* operator->() const { return &EventManager::instance(); }
  EventManager& operator*() const { return EventManager::instance(); }
};
inline constexpr EventManagerAccess eventManager{};

}  // namespace events
