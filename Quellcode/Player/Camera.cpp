#include "Player/Camera.h"

#include <OgreCamera.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>

#include <algorithm>
#include <cmath>
#include <utility>

namespace kelvanor {

namespace {
constexpr float StartDistance = 15.0f;
constexpr float DegreesPerCount = 0.3f;
constexpr float PoleMargin = 5.0f;
constexpr float ZoomIn = 0.8f;
constexpr float ZoomOut = 1.2f;
constexpr float MinDistance = 0.1f;
constexpr float MaxDistance = 30.0f;
constexpr float WallMargin = 0.5f;

// The destructor removes the handlers by these same names; a handler left behind would call into a
// destroyed camera.
const char* const FollowHandler = "CameraFollowing";
const char* const RotationHandler = "CameraRotation";
const char* const FreeModeHandler = "FreeCameraMode";

events::encapsulation::Vector3 toEvent(const Ogre::Vector3& v) { return {v.x, v.y, v.z}; }
events::encapsulation::Quaternion toEvent(const Ogre::Quaternion& q) { return {q.w, q.x, q.y, q.z}; }
}  // namespace

Camera::Camera(Ogre::Camera* engineCamera_, Ogre::SceneNode* playerNode, float height,
               RayCast castRay_, MouseCaptured mouseCaptured_)
    : offset(0, height, 0),
      engineCamera(engineCamera_),
      castRay(std::move(castRay_)),
      mouseCaptured(std::move(mouseCaptured_)) {
  // The engine camera itself is not moved (deprecated in this Ogre); its node is.
  cameraNode = engineCamera->getParentSceneNode();
  if (!cameraNode) {
    cameraNode = engineCamera->getSceneManager()->getRootSceneNode()->createChildSceneNode();
    cameraNode->attachObject(engineCamera);
    // Only a node made here is destroyed with this object; one that the engine camera already had
    // is left alone.
    ownsNode = true;
  }
  // Camera had a fixed yaw axis by default, a scene node has not: without it the view rolls.
  cameraNode->setFixedYawAxis(true);

  const Ogre::Vector3 at = playerNode->_getDerivedPosition();
  place(at + offset + direction * StartDistance);
  cameraNode->lookAt(at, Ogre::Node::TS_WORLD);
  registerHandlers();
}

Camera::~Camera() {
  events::eventManager->onPlayerMoved.removeHandler(FollowHandler);
  events::eventManager->onMouseMoved.removeHandler(RotationHandler);
  events::eventManager->onKeyPressed.removeHandler(FreeModeHandler);
  events::eventManager->onKeyReleased.removeHandler(FreeModeHandler);
  if (ownsNode) {
    // The engine camera is not owned here, so it is taken off the node before the node goes.
    cameraNode->detachObject(engineCamera);
    cameraNode->getCreator()->destroySceneNode(cameraNode);
  }
}

void Camera::registerHandlers() {
  auto& manager = *events::eventManager;
  manager.onPlayerMoved.addHandler(FollowHandler, [this](const events::encapsulation::Vector3& p) {
    follow(Ogre::Vector3(p.x, p.y, p.z));
  });
  manager.onMouseMoved.addHandler(
      RotationHandler, [this](const MouseEventCap& mouse, const events::PressedKeys& keys,
                              const events::PressedButtons& buttons) { onMouse(mouse, keys, buttons); });
  manager.onKeyPressed.addHandler(
      FreeModeHandler,
      [this](const OIS::KeyCode&, const events::PressedKeys&, const events::PressedButtons&) {
        enterFreeMode();
      },
      OIS::KC_LCONTROL);
  manager.onKeyReleased.addHandler(
      FreeModeHandler,
      [this](const OIS::KeyCode&, const events::PressedKeys&, const events::PressedButtons&) {
        leaveFreeMode();
      },
      OIS::KC_LCONTROL);
}

Ogre::Vector3 Camera::getCameraPosition() const { return cameraNode->_getDerivedPosition(); }

Ogre::Quaternion Camera::getCameraOrientation() const {
  return cameraNode->_getDerivedOrientation();
}

// Reverses place(focus + direction * distance), so the result is right only while the node matches
// both values.
Ogre::Vector3 Camera::getFocus() const { return getCameraPosition() - direction * distance; }

void Camera::place(const Ogre::Vector3& position) { cameraNode->_setDerivedPosition(position); }

void Camera::fireRotated() {
  events::eventManager->onCameraRotated.fire(toEvent(getCameraPosition()),
                                             toEvent(getCameraOrientation()));
}

void Camera::fireDistance(float value) {
  events::eventManager->onCameraDistance.fire(value, toEvent(getCameraPosition()));
}

// The orientation is left as it is: camera and focus move by the same amount, so the view angle
// stays valid.
void Camera::follow(const Ogre::Vector3& playerPosition) {
  place(playerPosition + offset + direction * distance);
  checkCollision();
}

bool Camera::checkCollision() {
  const Ogre::Vector3 f = getFocus();
  // Cast over the wanted distance, not the present one, so that a camera pulled in comes back out
  // once the way is free. With 15 wanted the ray is 15.5 long, and a hit at 10 puts the camera at
  // 9.5.
  const float h = castOrMiss(castRay, f, direction, wantedDistance + WallMargin, RayFaces::Both);
  if (h >= 0 && wantedDistance > h - WallMargin) {
    // A hit at 0.3 would give -0.2 and put the camera behind the focus, so 0.1 is the least.
    distance = std::max(h - WallMargin, MinDistance);
    place(f + direction * distance);
    pulledIn = true;
    fireDistance(distance);
    return false;
  }
  distance = wantedDistance;
  place(f + direction * distance);
  if (pulledIn) {
    // Tell the player the camera is back out, or a model hidden in ego view stays hidden.
    pulledIn = false;
    fireDistance(distance);
  }
  return true;
}

void Camera::onMouse(const MouseEventCap& mouse, const events::PressedKeys&,
                     const events::PressedButtons&) {
  if (mouseCaptured && mouseCaptured()) return;
  const OIS::MouseState& state = mouse.event.state;
  if (state.Z.rel != 0) zoom(state.Z.rel);
  if (state.X.rel != 0 || state.Y.rel != 0) {
    rotate(static_cast<float>(state.X.rel), static_cast<float>(state.Y.rel));
  }
}

void Camera::rotate(float dx, float dy) {
  const Ogre::Vector3 f = getFocus();
  Ogre::Quaternion q = Ogre::Quaternion::IDENTITY;
  if (dy != 0) {
    Ogre::Vector3 side(direction.x, 0, direction.z);
    // A quarter turn about Y makes the horizontal pitch axis: direction (0, 0, 1) gives side (1,
    // 0, 0), and a negative angle about it raises the camera.
    side = Ogre::Quaternion(0.70710677f, 0, 0.70710677f, 0) * side;
    side.normalise();
    // Towards straight up for dy > 0, towards straight down for dy < 0; 5 degrees short of it.
    const Ogre::Vector3& pole = dy > 0 ? Ogre::Vector3::UNIT_Y : Ogre::Vector3::NEGATIVE_UNIT_Y;
    const float a = direction.angleBetween(pole).valueDegrees();
    // At 20 degrees from the pole, a dy of 100 asks for 30 degrees but gets 15. Within the margin
    // the amount is not positive and the pitch step is skipped.
    const float amount = std::min(std::abs(dy) * DegreesPerCount, a - PoleMargin);
    if (amount > 0) q.FromAngleAxis(Ogre::Degree(dy > 0 ? -amount : amount), side);
  }
  q = q * Ogre::Quaternion(Ogre::Degree(-dx * DegreesPerCount), Ogre::Vector3::UNIT_Y);
  direction = q * direction;
  // Rounding would otherwise change the length over many turns, and with it the real distance from
  // the focus.
  direction.normalise();
  place(f + direction * distance);
  // checkCollision afterwards moves the camera only along this line of sight, so the orientation
  // need not be set again.
  cameraNode->lookAt(f, Ogre::Node::TS_WORLD);
  checkCollision();
  // Nothing is announced in free mode; leaveFreeMode sends the final orientation once.
  if (!freeMode) fireRotated();
}

void Camera::standBehind(const Ogre::Quaternion& modelTurn) {
  const Ogre::Vector3 f = getFocus();
  // The model faces against its own +Z, so the camera stands that way from the focus point.
  Ogre::Vector3 behind = modelTurn * Ogre::Vector3::UNIT_Z;
  Ogre::Vector3 now(direction.x, 0, direction.z);
  behind.y = 0;
  if (behind.normalise() == 0 || now.normalise() == 0) return;
  // A turn about the vertical, position and orientation alike: the view keeps its pitch and
  // whatever point it looks at above the player.
  const Ogre::Quaternion turn = now.getRotationTo(behind, Ogre::Vector3::UNIT_Y);
  direction = turn * direction;
  direction.normalise();
  place(f + direction * distance);
  cameraNode->rotate(turn, Ogre::Node::TS_WORLD);
  checkCollision();
}

void Camera::zoom(int wheel) {
  // The focus point is taken before the distance changes; afterwards it would be shifted.
  const Ogre::Vector3 f = getFocus();
  const float w = wantedDistance;
  float factor;
  float wanted;
  if (wheel > 0) {
    if (w == MinDistance) return;
    factor = ZoomIn;
    wanted = w * factor;
    if (wanted < MinDistance) {
      factor = MinDistance / w;
      wanted = MinDistance;
    }
  } else if (wheel < 0) {
    if (w == MaxDistance) return;
    factor = ZoomOut;
    wanted = w * factor;
    if (wanted > MaxDistance) {
      // From 28 a full step would reach 33.6, so the factor shrinks to 30/28, about 1.07, and
      // distance is scaled by the same amount.
      factor = MaxDistance / w;
      wanted = MaxDistance;
    }
  } else {
    return;
  }
  wantedDistance = wanted;  // the bounds exactly, so that the next step stops there
  distance *= factor;
  // checkCollision works out the focus again from the node, so the node must already match the new
  // distance.
  place(f + direction * distance);
  if (checkCollision()) {
    place(f + direction * distance);
    // When a wall blocks the way, checkCollision has already sent the shortened distance instead.
    fireDistance(wantedDistance);
  }
}

void Camera::enterFreeMode() { freeMode = true; }

void Camera::leaveFreeMode() {
  freeMode = false;
  fireRotated();
}

}  // namespace kelvanor
