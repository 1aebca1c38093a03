// The player's input bindings: movement bits, running, the swing, Return, the window keys, the
// mouse for the GUI, turning with the camera, ego view and the walk, idle and fight animations.
#include <MYGUI/MyGUI_InputManager.h>
#include <Ogre.h>

#include "OgreFramework/WindowManager.h"
#include "Player/Player.h"
#include "World/WorldManager.h"

namespace kelvanor {

namespace {

using Keys = events::PressedKeys;
using Buttons = events::PressedButtons;
using KeyChannel = events::Event<OIS::KeyCode, Keys, Buttons>;
using Manager = events::EventManager;

constexpr uint32_t SwingPause = 1000;
constexpr float EgoViewDistance = 0.6f;

// The bindings on the keyboard channels, in the order they are registered.
struct KeyBinding {
  const char* name;
  KeyChannel Manager::*channel;
  OIS::KeyCode key;
  void (*action)(Player&);
};

const KeyBinding keyBindings[] = {
    {"OpenDialogOrAnythingElse", &Manager::onKeyHeld, OIS::KC_RETURN,
     [](Player& p) { p.interact(); }},
    {"ReturnPressed", &Manager::onKeyPressed, OIS::KC_RETURN, [](Player& p) { p.returnPressed = true; }},
    // The pauses keep a held key, which fires every frame, from toggling its window at once again.
    {"DisplayCloseInventar", &Manager::onKeyHeld, OIS::KC_I,
     [](Player& p) {
       p.sleep(100);
       p.toggleInventar();
       p.sleep(200);
     }},
    {"DisplayAttributes", &Manager::onKeyHeld, OIS::KC_C,
     [](Player& p) {
       p.toggleAttributeLeiste();
       p.sleep(200);
     }},
    {"DisplayHelpScreen", &Manager::onKeyHeld, OIS::KC_F1,
     [](Player& p) {
       p.toggleHelpScreen();
       p.sleep(200);
     }},
    {"DisplayCredits", &Manager::onKeyHeld, OIS::KC_F12,
     [](Player& p) {
       p.toggleCredits();
       p.sleep(200);
     }},
    {"DisplayWorldMap", &Manager::onKeyHeld, OIS::KC_M,
     [](Player& p) {
       p.toggleWorldMap();
       p.sleep(200);
     }},
    {"DisplayQuestLog", &Manager::onKeyHeld, OIS::KC_Q,
     [](Player& p) {
       p.toggleQuestLog();
       p.sleep(100);
     }},
    {"StartRunning", &Manager::onKeyPressed, OIS::KC_LSHIFT, [](Player& p) { p.running = true; }},
    {"StopRunning", &Manager::onKeyReleased, OIS::KC_LSHIFT, [](Player& p) { p.running = false; }},
    {"MoveLeft", &Manager::onKeyPressed, OIS::KC_A, [](Player& p) { p.startMoving(8); }},
    {"StartMovingRight", &Manager::onKeyPressed, OIS::KC_D, [](Player& p) { p.startMoving(4); }},
    {"StartMovingForward", &Manager::onKeyPressed, OIS::KC_W, [](Player& p) { p.startMoving(1); }},
    {"StartMovingBackward", &Manager::onKeyPressed, OIS::KC_S, [](Player& p) { p.startMoving(2); }},
    {"StopMovingLeft", &Manager::onKeyReleased, OIS::KC_A, [](Player& p) { p.stopMoving(8); }},
    {"StopMovingRight", &Manager::onKeyReleased, OIS::KC_D, [](Player& p) { p.stopMoving(4); }},
    {"StopMovingForward", &Manager::onKeyReleased, OIS::KC_W, [](Player& p) { p.stopMoving(1); }},
    {"StopMovingBackward", &Manager::onKeyReleased, OIS::KC_S, [](Player& p) { p.stopMoving(2); }},
};

const char* const MouseMoveHandler = "MyGUIMoveMouse";
const char* const SwingHandler = "Schlag";
const char* const RotationHandler = "PlayerRotation";
const char* const EgoViewHandler = "PlayerEgoView";
const char* const StartWalkHandler = "PlayerStartWalkAnimation";
const char* const StopWalkHandler = "PlayerStopWalkAnimation";
const char* const FightHandler = "PlayerStartFightAnimation";
constexpr int32_t FightStoppedHandler = 1;

}  // namespace

void Player::registerInput() {
  Manager& m = *events::eventManager;
  m.onMouseMoved.addHandler(MouseMoveHandler,
                            [this](const MouseEventCap& mouse, const Keys&, const Buttons&) {
                              injectMouseMove(mouse);
                            });
  for (const KeyBinding& b : keyBindings) {
    auto action = b.action;
    (m.*b.channel)
        .addHandler(
            b.name, [this, action](const OIS::KeyCode&, const Keys&, const Buttons&) { action(*this); },
            b.key);
  }
  m.onMousePressed.addHandler(
      SwingHandler, [this](const OIS::MouseButtonID&, const Keys&, const Buttons&) { attack(); },
      OIS::MB_Left);
  m.onCameraRotated.addHandler(RotationHandler,
                               [this](const events::encapsulation::Vector3&,
                                      const events::encapsulation::Quaternion& q) {
                                 rotate(Ogre::Quaternion(q.w, q.x, q.y, q.z));
                               });
  m.onCameraDistance.addHandler(
      EgoViewHandler,
      [this](const float& distance, const events::encapsulation::Vector3&) { egoView(distance); });
  m.onPlayerStartWalking.addHandler(StartWalkHandler, [this] { startWalkAnimation(); });
  m.onPlayerStopWalking.addHandler(StopWalkHandler, [this] { stopWalkAnimation(); });
  m.onPlayerAttack.addHandler(FightHandler, [this] { startFightAnimation(); });
  if (animation) {
    animation->onAnimationStopped.addHandler(
        FightStoppedHandler, [this](const AnimationName&) { onFightAnimationStopped(); },
        AnimationName::Fight);
  }
  inputRegistered_ = true;
}

void Player::removeInput() {
  if (!inputRegistered_) return;
  Manager& m = *events::eventManager;
  m.onMouseMoved.removeHandler(MouseMoveHandler);
  for (const KeyBinding& b : keyBindings) (m.*b.channel).removeHandler(b.name);
  m.onMousePressed.removeHandler(SwingHandler);
  m.onCameraRotated.removeHandler(RotationHandler);
  m.onCameraDistance.removeHandler(EgoViewHandler);
  m.onPlayerStartWalking.removeHandler(StartWalkHandler);
  m.onPlayerStopWalking.removeHandler(StopWalkHandler);
  m.onPlayerAttack.removeHandler(FightHandler);
  inputRegistered_ = false;
}

void Player::startMoving(int bit) {
  if (directionBits == 0) events::eventManager->onPlayerStartWalking.fire();
  directionBits |= bit;
}

void Player::stopMoving(int bit) {
  directionBits &= ~bit;
  if (directionBits == 0) events::eventManager->onPlayerStopWalking.fire();
}

bool Player::modalWindowOpen() const { return WindowManager::getInstance().modalOpen; }

bool Player::popupOpen() const { return services && services->popupOpen && services->popupOpen(); }

void Player::injectMouseMove(const MouseEventCap& mouse) {
  if (!modalWindowOpen() && !popupOpen()) return;
  if (MyGUI::InputManager* input = MyGUI::InputManager::getInstancePtr()) {
    const OIS::MouseState& s = mouse.event.state;
    input->injectMouseMove(s.X.abs, s.Y.abs, s.Z.abs);
  }
}

void Player::attack() {
  if (modalWindowOpen()) return;
  const uint32_t now = milliseconds();
  if (now <= lastAttackTime + SwingPause) return;
  lastAttackTime = now;
  events::eventManager->onPlayerAttack.fire();
  attackFlag = true;
}

void Player::interact() {
  // One press opens or closes one window: a chest closed by it does not make way for a corpse.
  WindowManager& windows = WindowManager::getInstance();
  for (void (Player::*toggle)() : {&Player::openDialog, &Player::toggleKiste, &Player::toggleLeiche}) {
    const std::string before = windows.modalWindow;
    (this->*toggle)();
    if (windows.modalWindow != before) break;
  }
  if (services && services->world && returnPressed) {
    const Ogre::Vector3 p = getPosition();
    if (const auto target = services->world->findElevator(p.x, p.y, p.z)) {
      setPosition(*target);
      returnPressed = false;
    }
  }
  sleep(200);
}

void Player::rotate(const Ogre::Quaternion& cameraOrientation) {
  if (modalWindowOpen() || !node) return;
  // A turn about the vertical only: the camera's pitch does not tilt the player.
  Ogre::Quaternion q = cameraOrientation * Ogre::Quaternion(0, 0, 1, 0);
  q.x = 0;
  q.z = 0;
  node->setOrientation(q);
  node->rotate(Ogre::Vector3(0, 0.1f, 0), Ogre::Radian(Ogre::Math::PI));

  Kurs = headingOf(node->getOrientation());
}

float headingOf(const Ogre::Quaternion& orientation) {
  Ogre::Matrix3 m;
  orientation.ToRotationMatrix(m);
  Ogre::Radian x, y, z;
  m.ToEulerAnglesXYZ(x, y, z);
  float heading = x.valueDegrees() < -100 ? y.valueDegrees() + 180 : -y.valueDegrees();
  if (heading < 0) heading += 360;
  return heading;
}

void Player::egoView(float cameraDistance) {
  if (!node) return;
  if (cameraDistance <= EgoViewDistance) {
    node->setVisible(false, true);
    modelVisible = false;
  } else if (!modelVisible) {
    node->setVisible(true, true);
    modelVisible = true;
  }
}

void Player::startWalkAnimation() {
  if (!animation) return;
  animation->play(AnimationName::Walk, true, 1, 1);
  animation->stop(AnimationName::Idle);
}

void Player::stopWalkAnimation() {
  if (!animation) return;
  animation->play(AnimationName::Idle, true, 1, 1);
  animation->stop(AnimationName::Walk);
}

void Player::startFightAnimation() {
  if (!animation) return;
  animation->play(AnimationName::Fight, false, 1, 1);
  animation->stop(AnimationName::Idle);
}

void Player::onFightAnimationStopped() {
  if (animation) animation->play(AnimationName::Idle, true, 1, 1);
}

namespace {
void call(const std::function<void(Player&)>& toggle, Player& player) {
  if (toggle) toggle(player);
}
}  // namespace

void Player::openDialog() { call(toggles.openDialog, *this); }
void Player::toggleInventar() { call(toggles.toggleInventar, *this); }
void Player::toggleKiste() { call(toggles.toggleKiste, *this); }
void Player::toggleLeiche() { call(toggles.toggleLeiche, *this); }
void Player::toggleAttributeLeiste() { call(toggles.toggleAttributeLeiste, *this); }
void Player::toggleHelpScreen() { call(toggles.toggleHelpScreen, *this); }
void Player::toggleCredits() { call(toggles.toggleCredits, *this); }
void Player::toggleWorldMap() { call(toggles.toggleWorldMap, *this); }
void Player::toggleQuestLog() { call(toggles.toggleQuestLog, *this); }

}  // namespace kelvanor
