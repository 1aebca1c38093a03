// The player's input bindings: movement bits, running, the swing, Return, the window keys, the
// mouse for the GUI, turning with the camera, ego view and the walk, idle and fight animations.
#include <MYGUI/MyGUI_InputManager.h>
#include <Ogre.h>

#include <cmath>

#include "OgreFramework/WindowManager.h"
#include "Player/Camera.h"
#include "Player/Player.h"
#include "Player/PlayerWindows.h"
#include "World/WorldManager.h"

namespace kelvanor {

namespace {

using Keys = events::PressedKeys;
using Buttons = events::PressedButtons;
using KeyChannel = events::Event<OIS::KeyCode, Keys, Buttons>;
using Manager = events::EventManager;

// Milliseconds between two swings, measured on the timer that attack() reads.
constexpr uint32_t SwingPause = 1000;
constexpr float EgoViewDistance = 0.6f;

// The bindings on the keyboard channels, in the order they are registered.
struct KeyBinding {
  const char* name;
  // A pointer to member, so that one table serves the held, pressed and released channels; it is
  // applied to the event manager when binding and unbinding.
  KeyChannel Manager::*channel;
  OIS::KeyCode key;
  void (*action)(Player&);
};

// The window the key asks for.
template <void (PlayerWindows::*window)(Player&)>
void ask(Player& p) {
  if (p.windows) (p.windows->*window)(p);
}

// Return and the window keys act on the press, once, however long the key is held; a press
// shorter than a frame still arrives. Nothing here waits: the game runs on meanwhile.
const KeyBinding keyBindings[] = {
    {"OpenDialogOrAnythingElse", &Manager::onKeyPressed, OIS::KC_RETURN,
     [](Player& p) { p.interact(); }},
    {"DisplayCloseInventar", &Manager::onKeyPressed, OIS::KC_I, ask<&PlayerWindows::toggleInventar>},
    {"DisplayAttributes", &Manager::onKeyPressed, OIS::KC_C, ask<&PlayerWindows::toggleAttributeLeiste>},
    {"DisplayHelpScreen", &Manager::onKeyPressed, OIS::KC_F1, ask<&PlayerWindows::toggleHelpScreen>},
    {"DisplayCredits", &Manager::onKeyPressed, OIS::KC_F12, ask<&PlayerWindows::toggleCredits>},
    {"DisplayWorldMap", &Manager::onKeyPressed, OIS::KC_M, ask<&PlayerWindows::toggleWorldMap>},
    {"DisplayQuestLog", &Manager::onKeyPressed, OIS::KC_Q, ask<&PlayerWindows::toggleQuestLog>},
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

// The handlers capture this, so removeInput() has to run before the player is gone; the destructor
// calls it first. createEntity() must come before this call, or there is no animation yet and the
// end of the fight animation stays unbound.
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
  // The distance reported here also shrinks when a wall pulls the camera in, so a wall can hide
  // the model just as the wheel can.
  m.onCameraDistance.addHandler(
      EgoViewHandler,
      [this](const float& distance, const events::encapsulation::Vector3&) { egoView(distance); });
  m.onPlayerStartWalking.addHandler(StartWalkHandler, [this] { startWalkAnimation(); });
  m.onPlayerStopWalking.addHandler(StopWalkHandler, [this] { stopWalkAnimation(); });
  m.onPlayerAttack.addHandler(FightHandler, [this] { startFightAnimation(); });
  // This handler sits in the controller's own event and goes with it when the destructor deletes
  // the animation, which is why removeInput() has no counterpart for it.
  if (animation) {
    animation->onAnimationStopped.addHandler(
        FightStoppedHandler, [this](const AnimationName&) { onFightAnimationStopped(); },
        AnimationName::Fight);
  }
  inputRegistered_ = true;
}

void Player::removeInput() {
  // A player whose construction stopped early has bound nothing, yet its destructor still comes
  // through here.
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

// The event fires only on the step from no held key to the first: W takes the bits from 0 to 1 and
// fires, D then takes them from 1 to 5 silently.
void Player::startMoving(int bit) {
  if (directionBits == 0) events::eventManager->onPlayerStartWalking.fire();
  directionBits |= bit;
}

// Clears one bit and keeps the rest: from 5, releasing W leaves 4 and the walk goes on; releasing
// D then reaches 0 and fires the stop.
void Player::stopMoving(int bit) {
  directionBits &= ~bit;
  if (directionBits == 0) events::eventManager->onPlayerStopWalking.fire();
}

bool Player::modalWindowOpen() const { return WindowManager::getInstance().modalOpen; }

// Without services or without a popup function no popup counts as open. The order of the tests
// matters: each guards the one after it.
bool Player::popupOpen() const { return services && services->popupOpen && services->popupOpen(); }

// The GUI gets mouse moves only under the condition that the constructor also gives the camera as
// its sign of a captured mouse.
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
  // After a swing at 5000 a click at 6000 is still refused and one at 6001 counts. A refused click
  // leaves lastAttackTime alone, so fast clicking does not prolong the pause.
  if (now <= lastAttackTime + SwingPause) return;
  lastAttackTime = now;
  events::eventManager->onPlayerAttack.fire();
  // Stays set until blowTaken() clears it, so one swing is offered for one blow.
  attackFlag = true;
}

void Player::interact() {
  // One press opens or closes one window: a chest closed by it does not make way for a corpse.
  const WindowManager& registry = WindowManager::getInstance();
  for (void (PlayerWindows::*window)(Player&) :
       {&PlayerWindows::openDialog, &PlayerWindows::toggleKiste, &PlayerWindows::toggleLeiche}) {
    if (!windows) break;
    const std::string before = registry.modalWindow;
    (windows->*window)(*this);
    if (registry.modalWindow != before) break;
  }
  if (services && services->world) {
    const Ogre::Vector3 p = getPosition();
    if (const auto target = services->world->findElevator(p.x, p.y, p.z)) setPosition(*target);
  }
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

namespace {
float wrapHeading(float degrees) {
  degrees = std::fmod(degrees, 360.0f);
  if (degrees < 0) degrees += 360;
  if (degrees >= 360) degrees -= 360;
  return degrees + 0.0f;  // never −0
}
}  // namespace

float headingOf(const Ogre::Quaternion& orientation) {
  // Taken from the way the model faces, not from Euler angles: those flip by half a turn
  // near 180 degrees, with the sign of a zero.
  // In double: a turn of exactly 180 degrees reads 180, not 179.99998.
  const Ogre::Vector3 facing = -(orientation * Ogre::Vector3::UNIT_Z);
  const double degrees = std::atan2(static_cast<double>(facing.x), -static_cast<double>(facing.z)) * 180.0 / M_PI;
  return wrapHeading(static_cast<float>(degrees));
}

Ogre::Quaternion orientationOfHeading(float heading) {
  return Ogre::Quaternion(Ogre::Degree(-heading), Ogre::Vector3::UNIT_Y);
}

void Player::faceHeading(float heading) {
  Kurs = wrapHeading(heading);
  if (!node) return;
  const Ogre::Quaternion turn = orientationOfHeading(Kurs);
  node->setOrientation(turn);
  if (camera) camera->standBehind(turn);
}

// Hides the model at 0.6 or nearer, so that the camera does not look out from inside it.
// modelVisible remembers this, and the node is shown again only on the first report from farther
// away.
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

// Idle is stopped for the swing and comes back through onFightAnimationStopped(), which is bound
// to the end of Fight alone.
void Player::startFightAnimation() {
  if (!animation) return;
  animation->play(AnimationName::Fight, false, 1, 1);
  animation->stop(AnimationName::Idle);
}

void Player::onFightAnimationStopped() {
  if (animation) animation->play(AnimationName::Idle, true, 1, 1);
}

}  // namespace kelvanor
