#pragma once
// Turns the input library's buffered keyboard and mouse callbacks into firings of the event
// channels, and keeps the keys and buttons held down so that the "held" channels fire once a
// frame. Every reaction to a key is a handler on a channel; this class binds nothing itself.
#include <OIS/OISKeyboard.h>
#include <OIS/OISMouse.h>

#include "Base/EventManager.h"

namespace kelvanor {

class UserInputManager : public OIS::MouseListener, public OIS::KeyListener {
 public:
  UserInputManager() = default;

  bool mouseMoved(const OIS::MouseEvent& event) override;
  bool mousePressed(const OIS::MouseEvent& event, OIS::MouseButtonID button) override;
  bool mouseReleased(const OIS::MouseEvent& event, OIS::MouseButtonID button) override;
  bool keyPressed(const OIS::KeyEvent& event) override;
  bool keyReleased(const OIS::KeyEvent& event) override;

  // onMouseHeld for every held button, then onKeyHeld for every held key.
  void fireHeldEvents();

  const events::PressedButtons& pressedButtons() const { return pressedButtons_; }
  const events::PressedKeys& pressedKeys() const { return pressedKeys_; }

 private:
  events::PressedButtons pressedButtons_;
  events::PressedKeys pressedKeys_;
};

}  // namespace kelvanor
