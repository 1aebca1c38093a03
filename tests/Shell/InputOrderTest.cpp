// The devices as the frame reads them: the mouse before the keys.
#include <gtest/gtest.h>

#include <OIS/OISKeyboard.h>
#include <OIS/OISMouse.h>

#include <string>
#include <vector>

#include "Base/EventManager.h"
#include "Base/UserInputManager.h"
#include "OgreFramework/OgreFramework.h"
#include "OgreFramework/WindowManager.h"
#include "Shell/Game.h"
#include "support/QuietWindow.h"

namespace {

using kelvanor::WindowManager;

// A mouse whose capture reports one move, as the input library reports what it gathered since
// the last frame.
class FakeMouse : public OIS::Mouse {
 public:
  FakeMouse() : OIS::Mouse("test", true, 0, nullptr) {}
  void setBuffered(bool) override {}
  void capture() override {
    mState.X.rel = 40;
    if (mListener) mListener->mouseMoved(OIS::MouseEvent(this, mState));
  }
  OIS::Interface* queryInterface(OIS::Interface::IType) override { return nullptr; }
  void _initialize() override {}
};

// A keyboard whose capture reports a press and the release of one key.
class FakeKeyboard : public OIS::Keyboard {
 public:
  explicit FakeKeyboard(OIS::KeyCode key) : OIS::Keyboard("test", true, 0, nullptr), key_(key) {}
  void setBuffered(bool) override {}
  void capture() override {
    if (!mListener) return;
    mListener->keyPressed(OIS::KeyEvent(this, key_, 0));
    mListener->keyReleased(OIS::KeyEvent(this, key_, 0));
  }
  OIS::Interface* queryInterface(OIS::Interface::IType) override { return nullptr; }
  void _initialize() override {}
  bool isKeyDown(OIS::KeyCode) const override { return false; }
  const std::string& getAsString(OIS::KeyCode) override { return name_; }
  void copyKeyStates(char keys[256]) const override {
    for (int i = 0; i < 256; ++i) keys[i] = 0;
  }

 private:
  OIS::KeyCode key_;
  std::string name_ = "I";
};

// A key that closes a window in the same frame as a mouse move: the move was made while the
// window was open, and it is read so (the camera and the player ignore it then). Read after the
// key, it would turn the view once the window is gone.
TEST(InputOrder, TheMouseIsReadBeforeTheKeys) {
  kelvanor::Game game;
  auto* framework = new kelvanor::OgreFramework(&game);
  kelvanor::UserInputManager input;
  FakeMouse mouse;
  FakeKeyboard keyboard(OIS::KC_I);
  mouse.setEventCallback(&input);
  keyboard.setEventCallback(&input);
  framework->mouse = &mouse;
  framework->keyboard = &keyboard;

  WindowManager& windows = WindowManager::getInstance();
  windows.addWindow("INVENTAR", new kelvanor::test::QuietWindow(), true);
  auto& events = *events::eventManager;
  std::vector<std::string> seen;
  events.onKeyPressed.addHandler(
      "TestClose",
      [&](const OIS::KeyCode&, const events::PressedKeys&, const events::PressedButtons&) {
        seen.push_back("key");
        windows.closeWindow("INVENTAR");
      },
      OIS::KC_I);
  events.onMouseMoved.addHandler(
      "TestMove", [&](const kelvanor::MouseEventCap&, const events::PressedKeys&, const events::PressedButtons&) {
        seen.push_back(windows.modalOpen ? "move while open" : "move after closing");
      });

  game.engineHooks().captureInput();
  EXPECT_EQ(seen, (std::vector<std::string>{"move while open", "key"}));
  EXPECT_FALSE(windows.modalOpen);

  events.onKeyPressed.removeHandler("TestClose");
  events.onMouseMoved.removeHandler("TestMove");
  framework->mouse = nullptr;
  framework->keyboard = nullptr;
  delete framework;
}

}  // namespace
