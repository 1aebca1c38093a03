/*
 * Keeps two sets, the keys and the buttons now down, and hands both to the event channels with
 * every input event, so a handler can test for combinations. Presses and releases change a set,
 * while mouse moves only report. fireHeldEvents() goes by what is left in the sets, so a key stays
 * held until its release arrives here.
 */
#include "Base/UserInputManager.h"

#include <vector>

#include "Base/MouseEventCap.h"

namespace kelvanor {

// The sets change before each firing, so the handlers see the state after the event.

bool UserInputManager::mouseMoved(const OIS::MouseEvent& event) {
  // The result true tells OIS to go on with the events still in its buffer.
  events::eventManager->onMouseMoved.fire(MouseEventCap(event), pressedKeys_, pressedButtons_);
  return true;
}

bool UserInputManager::mousePressed(const OIS::MouseEvent&, OIS::MouseButtonID button) {
  pressedButtons_.insert(button);
  events::eventManager->onMousePressed.fire(button, pressedKeys_, pressedButtons_);
  return true;
}

bool UserInputManager::mouseReleased(const OIS::MouseEvent&, OIS::MouseButtonID button) {
  pressedButtons_.erase(button);
  events::eventManager->onMouseReleased.fire(button, pressedKeys_, pressedButtons_);
  return true;
}

bool UserInputManager::keyPressed(const OIS::KeyEvent& event) {
  pressedKeys_.insert(event.key);
  events::eventManager->onKeyPressed.fire(event.key, pressedKeys_, pressedButtons_);
  return true;
}

bool UserInputManager::keyReleased(const OIS::KeyEvent& event) {
  pressedKeys_.erase(event.key);
  events::eventManager->onKeyReleased.fire(event.key, pressedKeys_, pressedButtons_);
  return true;
}

void UserInputManager::fireHeldEvents() {
  // Walk copies: a handler's reaction must not invalidate the walk.
  const std::vector<OIS::MouseButtonID> buttons(pressedButtons_.begin(), pressedButtons_.end());
  for (OIS::MouseButtonID button : buttons)
    events::eventManager->onMouseHeld.fire(button, pressedKeys_, pressedButtons_);
  // Copied after the button handlers have run, so a change they made to the set counts here.
  const std::vector<OIS::KeyCode> keys(pressedKeys_.begin(), pressedKeys_.end());
  for (OIS::KeyCode key : keys) events::eventManager->onKeyHeld.fire(key, pressedKeys_, pressedButtons_);
}

}  // namespace kelvanor
