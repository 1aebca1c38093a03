#pragma once
// The engine side of the game: root, log, window, scene manager, camera and viewport, keyboard
// and mouse, the physics world, the sky, the tray manager, and the game clock. One instance,
// reached by every part through getSingletonPtr().
#include <OgreTrays.h>
#include <OgreFrameListener.h>
#include <OgreVector.h>
#include <OIS/OISKeyboard.h>
#include <OIS/OISMouse.h>

#include <string>

#include "Physics/RayCast.h"

namespace Ogre {
class Camera;
class Entity;
class Log;
class OverlaySystem;
class RenderWindow;
class Root;
class SceneManager;
class Timer;
class Viewport;
}  // namespace Ogre
namespace OIS {
class InputManager;
}
namespace kelvanor::physics {
class World;
class Body;
class PhysicsFrameListener;
}  // namespace kelvanor::physics
namespace kelvanor::sky {
class SkySystem;
}

namespace kelvanor {

class Game;

// The game clock as the frame advances it: the minute grows by time scale × ms × 0.00001667, and
// wraps into the hour at most once per call; the hour runs 1 … 24.
void advanceGameClock(float& hour, float& minute, float timeScale, double milliseconds);

// The physics world's ray cast through the framework of the moment (OgreFramework::castRay);
// every ray misses while there is none.
float castWorldRay(const Ogre::Vector3& origin, const Ogre::Vector3& direction, float length,
                   kelvanor::RayFaces faces);

// The one instance registers itself when made and leaves when deleted. (Ogre::Singleton would
// cast to this class before it is built, which the sanitizers rightly refuse.)
class OgreFramework : public OgreBites::TrayListener {
 public:
  explicit OgreFramework(Game* game);
  ~OgreFramework() override;
  OgreFramework(const OgreFramework&) = delete;
  OgreFramework& operator=(const OgreFramework&) = delete;

  // Null before the framework is made and after it is deleted.
  static OgreFramework* getSingletonPtr() { return instance_; }
  static OgreFramework& getSingleton() { return *instance_; }

  // The whole set-up; true when the player confirmed the configuration dialog.
  bool initOgre(const std::string& windowTitle, OIS::KeyListener* keyListener,
                OIS::MouseListener* mouseListener);
  // The GUI on the window and the scene (WindowManager::initialise), its pointer hidden; false
  // without the game, the window or the scene, or when the GUI does not start.
  bool initGui();
  // One frame: sky, game clock, frame statistics, window messages, rendering.
  void updateOgre(double milliseconds);

  // Step 11 of initOgre: the physics world, stepped at 120 Hz by a frame listener on the root.
  // Public so that a framework without a window (the tests) can have its world.
  void initPhysics();

  // Length × the fraction of the way to the nearest body along origin + direction × length: the
  // distance to the hit for a unit direction, that divided by the direction's length otherwise
  // (the direction is not normalised); −1 without a hit or without a physics world.
  float castRay(const Ogre::Vector3& origin, const Ogre::Vector3& direction, float length,
                kelvanor::RayFaces faces = kelvanor::RayFaces::Both);
  // An entity on a node of its own under the scene's root, named like it, turned by pitch, yaw
  // and roll (degrees) about its own axes in that order. With `collision` the body is set to
  // null first, then to a static body from the mesh when box ≤ 0 on all three axes (whatever the
  // mass; none for a mesh without triangles), else to a box of that size and mass that falls
  // unless mass > 100000; without `collision` the body is not touched. The caller owns the body
  // and deletes it before the node goes. Null without a physics world or scene manager, and for
  // a missing mesh or a name already taken (logged; nothing is left behind).
  Ogre::Entity* createModel(kelvanor::physics::Body*& body, const std::string& entityName,
                            const std::string& meshName, float x, float y, float z, float scaleX,
                            float scaleY, float scaleZ, float pitch, float yaw, float roll,
                            bool collision, float boxX, float boxY, float boxZ, float mass);

  // Far clip, fog and the least ambient light of the sky; false without viewport, scene or sky.
  bool setAtmosphere(float farClipDistance, bool fog, float fogDensity, float fogRed,
                     float fogGreen, float fogBlue, float ambientRed, float ambientGreen,
                     float ambientBlue);
  // The scene manager's sky dome from a material of the group "General"; false without scene.
  bool setSkyDome(const std::string& materialName, float distance, float curvature, float tiling);

  Ogre::Log* log = nullptr;  // "OgreLogfile.log"
  Ogre::Timer* timer = nullptr;
  OIS::Keyboard* keyboard = nullptr;
  OIS::Mouse* mouse = nullptr;
  sky::SkySystem* sky = nullptr;
  Ogre::Viewport* viewport = nullptr;
  Ogre::SceneManager* sceneManager = nullptr;  // "SceneManager"
  kelvanor::physics::World* physicsWorld = nullptr;
  Ogre::RenderWindow* renderWindow = nullptr;
  Game* game = nullptr;
  Ogre::Camera* camera = nullptr;  // "Camera"
  float timeScale = 0;             // speed of the game clock: 20 after set-up
  float year = 0, month = 0, day = 0, hour = 0, minute = 0;  // hour counted 1 … 24
  // The sky's date and time from the clock above (a loaded save or T changed it).
  void setSkyToClock();
  Ogre::Root* root = nullptr;
  double lastFrameMilliseconds = 0;
  OIS::InputManager* inputManager = nullptr;
  OgreBites::TrayManager* trayManager = nullptr;  // "TrayMgr"
  Ogre::FrameEvent frameEvent{};
  bool shutdownRequested = false;  // the loop ends before its next frame
  Ogre::OverlaySystem* overlaySystem = nullptr;  // needed by the tray manager

 private:
  // After the root is gone: the listener, then the world (it touches no engine object).
  void shutdownPhysics();
  void loadPlugins();
  void addResourceLocations();
  void createInput(OIS::KeyListener* keyListener, OIS::MouseListener* mouseListener);

  static OgreFramework* instance_;
  kelvanor::physics::PhysicsFrameListener* physicsListener_ = nullptr;
  bool ownsLogManager_ = false;
};

}  // namespace kelvanor
