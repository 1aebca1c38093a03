#include "OgreFramework/OgreFramework.h"

#include <Ogre.h>
#include <OgreBitesConfigDialog.h>
#include <OgreOverlaySystem.h>
#include <OgreWindowEventUtilities.h>
#include <OIS/OIS.h>

#include <exception>
#include <filesystem>
#include <cassert>

#include "OgreFramework/WindowManager.h"
#include "Platform/Console.h"
#include "Platform/Numbers.h"
#include "Platform/Random.h"
#include "Sky/SkySystem.h"

namespace kelvanor {

OgreFramework* OgreFramework::instance_ = nullptr;

namespace {

// The engine's random values come from the game's one generator.
class GameRandom : public Ogre::Math::RandomValueProvider {
 public:
  Ogre::Real getRandomUnit() override { return platform::unitRandom(); }
};
GameRandom gameRandom;

// A configuration problem: in the engine log, and on the console where the player sees it.
void reportSetupProblem(Ogre::Log* log, const std::string& text) {
  if (log) log->logMessage(text, Ogre::LML_CRITICAL);
  platform::consoleLine(text);
}

}  // namespace

void advanceGameClock(float& hour, float& minute, float timeScale, double milliseconds) {
  minute = static_cast<float>(minute + timeScale * milliseconds * 0.00001667);
  if (minute > 60) {
    minute -= 60;
    hour += 1;
  }
  if (hour > 24) hour -= 24;
}

float castWorldRay(const Ogre::Vector3& origin, const Ogre::Vector3& direction, float length,
                   kelvanor::RayFaces faces) {
  OgreFramework* framework = OgreFramework::getSingletonPtr();
  return framework ? framework->castRay(origin, direction, length, faces) : -1.0f;
}

OgreFramework::OgreFramework(Game* game_) : game(game_) {
  assert(!instance_ && "there is one framework");
  instance_ = this;
}

OgreFramework::~OgreFramework() {
  // The GUI draws with the window and the scene: it stops first.
  WindowManager::getInstance().shutdown();
  // The tray manager goes before the overlay system, and both before the root.
  if (sky) {
    sky->shutdown();
    delete sky;
    sky = nullptr;
  }
  if (inputManager) {
    if (keyboard) inputManager->destroyInputObject(keyboard);
    if (mouse) inputManager->destroyInputObject(mouse);
    OIS::InputManager::destroyInputSystem(inputManager);
    keyboard = nullptr;
    mouse = nullptr;
    inputManager = nullptr;
  }
  delete trayManager;
  trayManager = nullptr;
  if (overlaySystem) {
    if (sceneManager) sceneManager->removeRenderQueueListener(overlaySystem);
    delete overlaySystem;
    overlaySystem = nullptr;
  }
  if (renderWindow) OgreBites::WindowEventUtilities::_removeRenderWindow(renderWindow);
  delete timer;
  timer = nullptr;
  delete root;
  root = nullptr;
  renderWindow = nullptr;
  sceneManager = nullptr;
  camera = nullptr;
  viewport = nullptr;
  shutdownPhysics();
  Ogre::Math::SetRandomValueProvider(nullptr);
  if (ownsLogManager_) delete Ogre::LogManager::getSingletonPtr();
  log = nullptr;
  instance_ = nullptr;
}

void OgreFramework::loadPlugins() {
  // Loaded one by one, so that one broken entry is reported and the others still load.
  Ogre::ConfigFile config;
  try {
    config.load("plugins.cfg");
  } catch (const Ogre::Exception& e) {
    reportSetupProblem(log, "plugins.cfg could not be read: " + e.getDescription());
    return;
  }
  const std::string folder = config.getSetting("PluginFolder");
  for (const std::string& plugin : config.getMultiSetting("Plugin")) {
    const std::string path = folder.empty() ? plugin : folder + "/" + plugin;
    try {
      root->loadPlugin(path);
    } catch (const Ogre::Exception& e) {
      reportSetupProblem(log, "plugins.cfg: the plug-in '" + plugin +
                                  "' could not be loaded: " + e.getDescription());
    }
  }
}

void OgreFramework::addResourceLocations() {
  Ogre::ConfigFile config;
  try {
    config.load("resources.cfg", "\t:=", true);
  } catch (const Ogre::Exception& e) {
    reportSetupProblem(log, "resources.cfg could not be read: " + e.getDescription());
    return;
  }
  Ogre::ResourceGroupManager& groups = Ogre::ResourceGroupManager::getSingleton();
  for (const auto& section : config.getSettingsBySection()) {
    for (const auto& setting : section.second) {
      // The engine takes a missing folder without a word; the player should hear of it.
      if (setting.first == "FileSystem" && !std::filesystem::is_directory(setting.second)) {
        reportSetupProblem(log, "resources.cfg: the folder '" + setting.second + "' of group '" +
                                    section.first + "' does not exist.");
        continue;
      }
      try {
        groups.addResourceLocation(setting.second, setting.first, section.first);
      } catch (const Ogre::Exception& e) {
        reportSetupProblem(log, "resources.cfg: cannot add " + setting.first + " location '" +
                                    setting.second + "' to group '" + section.first +
                                    "': " + e.getDescription());
      }
    }
  }
}

void OgreFramework::createInput(OIS::KeyListener* keyListener, OIS::MouseListener* mouseListener) {
  std::size_t windowHandle = 0;
  renderWindow->getCustomAttribute("WINDOW", &windowHandle);
  OIS::ParamList parameters;
  parameters.insert(std::make_pair(std::string("WINDOW"), std::to_string(windowHandle)));
  inputManager = OIS::InputManager::createInputSystem(parameters);
  keyboard = static_cast<OIS::Keyboard*>(inputManager->createInputObject(OIS::OISKeyboard, true));
  mouse = static_cast<OIS::Mouse*>(inputManager->createInputObject(OIS::OISMouse, true));
  const OIS::MouseState& mouseState = mouse->getMouseState();
  mouseState.width = static_cast<int>(renderWindow->getWidth());
  mouseState.height = static_cast<int>(renderWindow->getHeight());
  keyboard->setEventCallback(keyListener);
  mouse->setEventCallback(mouseListener);
}

bool OgreFramework::initOgre(const std::string& windowTitle, OIS::KeyListener* keyListener,
                             OIS::MouseListener* mouseListener) {
  bool confirmed = false;
  try {
    // The log, to its file only.
    if (!Ogre::LogManager::getSingletonPtr()) {
      new Ogre::LogManager();
      ownsLogManager_ = true;
    }
    log = Ogre::LogManager::getSingleton().createLog("OgreLogfile.log", true, true, false);
    log->setDebugOutputEnabled(false);

    // The root, with the plug-ins of "plugins.cfg".
    root = new Ogre::Root("", "ogre.cfg", "Ogre.log");
    Ogre::Math::SetRandomValueProvider(&gameRandom);
    loadPlugins();

    // The resource locations.
    addResourceLocations();

    // The first render system.
    const Ogre::RenderSystemList& renderers = root->getAvailableRenderers();
    if (renderers.empty()) {
      reportSetupProblem(log, "No render system: plugins.cfg names none that could be loaded.");
      return false;
    }
    root->setRenderSystem(renderers.front());

    // The configuration dialog, at every start; the set-up goes on whatever the answer.
    confirmed = root->showConfigDialog(OgreBites::getNativeConfigDialog());

    // The window. Without its registration the window would never report a close.
    renderWindow = root->initialise(true, windowTitle);
    renderWindow->setDeactivateOnFocusChange(false);
    OgreBites::WindowEventUtilities::_addRenderWindow(renderWindow);

    // Scene manager and camera.
    sceneManager = root->createSceneManager("DefaultSceneManager", "SceneManager");
    camera = sceneManager->createCamera("Camera");
    camera->setNearClipDistance(0.1f);
    // The trays draw through the overlay system; it must exist before the resource groups start.
    overlaySystem = new Ogre::OverlaySystem();
    sceneManager->addRenderQueueListener(overlaySystem);

    // The viewport.
    viewport = renderWindow->addViewport(camera);
    viewport->setBackgroundColour(Ogre::ColourValue(0, 0, 0, 1));
    camera->setAspectRatio(static_cast<Ogre::Real>(static_cast<double>(viewport->getActualWidth()) /
                                                   static_cast<double>(viewport->getActualHeight())));
    viewport->setCamera(camera);

    // Ambient light.
    sceneManager->setAmbientLight(Ogre::ColourValue(0.5f, 0.5f, 0.5f, 1.0f));

    // Keyboard and mouse, buffered.
    createInput(keyListener, mouseListener);

    // The physics world.
    initPhysics();

    // Mipmaps and the resource groups.
    Ogre::TextureManager::getSingleton().setDefaultNumMipmaps(5);
    Ogre::ResourceGroupManager::getSingleton().initialiseAllResourceGroups();

    // The timer.
    timer = new Ogre::Timer();
    timer->reset();

    // The tray manager; without its templates the game goes on without it.
    try {
      trayManager = new OgreBites::TrayManager("TrayMgr", renderWindow, this);
      // It keeps the frame statistics; the status bar shows the frame rate, and a box of them
      // over the view would cover the screens.
      trayManager->hideCursor();
    } catch (const Ogre::Exception& e) {
      delete trayManager;
      trayManager = nullptr;
      reportSetupProblem(log, "The tray manager could not start: " + e.getDescription());
    }

    // The sky: dome, moon, sun, point stars and clouds, on a clock running 20 times as fast.
    sky = new sky::SkySystem(root, sceneManager,
                             sky::SkySystem::SkyDome | sky::SkySystem::Moon | sky::SkySystem::Sun |
                                 sky::SkySystem::PointStarfield | sky::SkySystem::Clouds);
    sky->getUniversalClock().setTimeScale(20);
    sky->setManageAmbientLight(true);
    sky->setManageSceneFog(true);
    sky->getSun().setAmbientMultiplier(Ogre::ColourValue(0.5f, 0.5f, 0.25f, 1));
    sky->getSun().setDiffuseMultiplier(Ogre::ColourValue(1, 1, 0.5f, 1));
    sky->getUniversalClock().setGregorianDateTime(2000, 6, 20, 6, 30, 0);

    // The game clock.
    timeScale = 20;
    year = 2000;
    month = 6;
    day = 20;
    hour = 6;
    minute = 30;

    // The sky runs in the frames.
    root->addFrameListener(sky);
  } catch (const std::exception& e) {
    // A broken configuration or a missing display: reported, and the game ends cleanly.
    reportSetupProblem(log, std::string("Engine set-up failed: ") + e.what());
    return false;
  }
  return confirmed;
}

void OgreFramework::updateOgre(double milliseconds) {
  if (sky) sky->notifyCameraChanged(camera);
  advanceGameClock(hour, minute, timeScale, milliseconds);
  lastFrameMilliseconds = milliseconds;
  frameEvent.timeSinceLastFrame = static_cast<Ogre::Real>(milliseconds);
  if (trayManager) trayManager->frameRendered(frameEvent);
  OgreBites::WindowEventUtilities::messagePump();
  if (root) root->renderOneFrame();
}

void OgreFramework::setSkyToClock() {
  if (!sky) return;
  using platform::truncateToInt32;
  sky->getUniversalClock().setGregorianDateTime(truncateToInt32(year), truncateToInt32(month),
                                                truncateToInt32(day), truncateToInt32(hour),
                                                truncateToInt32(minute), 0);
}

bool OgreFramework::setAtmosphere(float farClipDistance, bool fog, float fogDensity, float fogRed,
                                  float fogGreen, float fogBlue, float ambientRed,
                                  float ambientGreen, float ambientBlue) {
  if (!viewport || !sceneManager || !sky) return false;
  if (camera) camera->setFarClipDistance(farClipDistance);
  sky->setMinimumAmbientLight(Ogre::ColourValue(ambientRed, ambientGreen, ambientBlue, 1));
  if (fog) {
    sky->setGlobalFogDensityMultiplier(fogDensity);
    sky->setGlobalFogColourMultiplier(Ogre::ColourValue(fogRed, fogGreen, fogBlue, 1));
  } else {
    sky->setGlobalFogDensityMultiplier(0);
  }
  return true;
}

bool OgreFramework::setSkyDome(const std::string& materialName, float distance, float curvature,
                               float tiling) {
  if (!sceneManager) return false;
  try {
    sceneManager->setSkyDome(true, materialName, curvature, tiling, distance, true,
                             Ogre::Quaternion::IDENTITY, 16, 16, -1, Ogre::RGN_DEFAULT);
  } catch (const Ogre::Exception& e) {
    // A missing material: the sky stays as it was.
    if (log) log->logMessage("Sky dome '" + materialName + "' not set: " + e.getDescription(),
                             Ogre::LML_CRITICAL);
    return false;
  }
  return true;
}

}  // namespace kelvanor
