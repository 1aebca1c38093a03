#pragma once
// The third-person camera: orbits a focus point above the player, zooms with the wheel, keeps in
// front of walls and tells the player where it looks and how far away it is.
#include <OgreQuaternion.h>
#include <OgreVector.h>

#include <functional>

#include "Base/EventManager.h"
#include "Physics/RayCast.h"

namespace Ogre {
class Camera;
class SceneNode;
}  // namespace Ogre

namespace kelvanor {

class Camera {
 public:
  // True while a modal window or an item popup holds the mouse.
  using MouseCaptured = std::function<bool()>;

  // Drives the engine camera through its scene node (one is made when it has none), with the
  // yaw axis fixed. Places it behind the player's node and registers the handlers.
  Camera(Ogre::Camera* engineCamera, Ogre::SceneNode* playerNode, float height, RayCast castRay,
         MouseCaptured mouseCaptured);
  virtual ~Camera();
  Camera(const Camera&) = delete;
  Camera& operator=(const Camera&) = delete;

  void registerHandlers();

  void follow(const Ogre::Vector3& playerPosition);
  void onMouse(const MouseEventCap& mouse, const events::PressedKeys& keys,
               const events::PressedButtons& buttons);
  void enterFreeMode();
  void leaveFreeMode();
  void rotate(float dx, float dy);
  // Turns the camera about the vertical through the focus point until it stands behind a model
  // turned so and looks the way that model faces; its pitch stays. The player is not told.
  void standBehind(const Ogre::Quaternion& modelTurn);
  void zoom(int wheel);
  // False when something stands between the focus point and the wanted place.
  bool checkCollision();

  Ogre::Vector3 getFocus() const;
  Ogre::Vector3 getCameraPosition() const;
  Ogre::Quaternion getCameraOrientation() const;
  Ogre::SceneNode* getCameraNode() const { return cameraNode; }

  bool freeMode = false;
  Ogre::Vector3 direction{0, 0, -1};  // unit vector from the focus point to the camera
  float distance = 15.0f;
  float wantedDistance = 15.0f;
  Ogre::Vector3 offset;  // focus point above the player's node

 private:
  void place(const Ogre::Vector3& position);
  void fireRotated();
  void fireDistance(float value);

  Ogre::Camera* engineCamera;
  Ogre::SceneNode* cameraNode = nullptr;
  bool ownsNode = false;
  RayCast castRay;
  MouseCaptured mouseCaptured;
  // The last collision pulled the camera in, so the player was told a shorter distance.
  bool pulledIn = false;
};

}  // namespace kelvanor
