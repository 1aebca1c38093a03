/*
 * Brings up an Ogre engine from an EngineOptions and takes it down so that nothing outlives what
 * it depends on. The constructor starts the log, then the root, then either a window or buffers in
 * system memory, and goes on to resources, scene, physics world and framework. Ownership turns on
 * whether the root was handed to the framework: closeFramework either detaches the scene and
 * physics world or lets the scene go with the root. The destructor starts with that same call, so
 * a test may close the framework early.
 */
#include "support/HeadlessEngine.h"

#include <cassert>

#include "support/TestSupport.h"

namespace kelvanor::test {

// Compares whole lines, where mentions accepts a part of one. The lock keeps messageLogged from
// growing the vector, and perhaps moving its memory, during the loop.
std::size_t LogLines::count(const std::string& line) const {
  std::lock_guard<std::mutex> lock(mutex_);
  std::size_t n = 0;
  for (const std::string& l : lines) n += l == line ? 1 : 0;
  return n;
}

bool LogLines::mentions(const std::string& text) const {
  std::lock_guard<std::mutex> lock(mutex_);
  for (const std::string& line : lines)
    if (line.find(text) != std::string::npos) return true;
  return false;
}

EngineOptions EngineOptions::demoWorld(const std::vector<std::filesystem::path>& extraFolders) {
  EngineOptions options;
  // Images for the grass's density maps.
  options.textures().images().gameData({"Models", "Materials", "Textures", "Scenes"});
  for (const auto& folder : extraFolders) options.folder(folder);
  options.scene("SceneManager").framework().physics();
  return options;
}

// A folder that is missing under Data is skipped silently, and the rest keep the order given.
EngineOptions& EngineOptions::gameData(std::initializer_list<const char*> folders) {
  const std::filesystem::path data = gameDir() / "Data";
  for (const char* folder : folders)
    if (std::filesystem::is_directory(data / folder)) folders_.push_back(data / folder);
  return *this;
}

HeadlessEngine::HeadlessEngine(const std::vector<std::filesystem::path>& extraFolders)
    : HeadlessEngine(EngineOptions::demoWorld(extraFolders)) {}

HeadlessEngine::HeadlessEngine(const EngineOptions& options) {
  // The framework frees the physics world it was given only when it holds the root.
  assert(!(options.rootToFramework_ && options.physics_));
  // Made before the root, so that the listeners also hear the root's own start.
  logs = std::make_unique<Ogre::LogManager>();
  // The last argument suppresses the file when no name was given; "engine.log" is then only the
  // log's name.
  Ogre::Log* log = logs->createLog(options.logFile_.empty() ? "engine.log" : options.logFile_, true,
                                   false, options.logFile_.empty());
  log->addListener(&logLines);
  if (options.logListener_) log->addListener(options.logListener_);
  root = std::make_unique<Ogre::Root>("", "", "");

  if (options.windowWidth_ > 0) {
    startWindow(options);
    // Without OpenGL the constructor stops here: scene, world and framework stay null, and problem
    // holds the reason.
    if (!window) return;
  } else {
    buffers = std::make_unique<Ogre::DefaultHardwareBufferManager>();
    if (options.images_) root->loadPlugin(std::string(KELVANOR_OGRE_PLUGIN_DIR) + "/Codec_STBI");
    if (options.textures_) textures = std::make_unique<Ogre::DefaultTextureManager>();
    Ogre::MaterialManager::getSingleton().initialise();
  }

  Ogre::ResourceGroupManager& groups = Ogre::ResourceGroupManager::getSingleton();
  for (const auto& folder : options.folders_)
    groups.addResourceLocation(folder.string(), "FileSystem", "General");
  // Parses the material scripts; a window's GUI wants its groups ready even without folders.
  if (!options.folders_.empty() || window) groups.initialiseAllResourceGroups();

  root->addSceneManagerFactory(&factory);
  // The cast holds because the factory registered under this type name creates nothing but
  // CountingSceneManager.
  if (options.scene_ || window)
    scene = static_cast<CountingSceneManager*>(
        root->createSceneManager(CountingSceneManagerFactory::TypeName, options.sceneName_));
  if (window) {
    camera = scene->createCamera("Camera");
    scene->getRootSceneNode()->createChildSceneNode()->attachObject(camera);
    window->addViewport(camera)->setBackgroundColour(Ogre::ColourValue::Black);
  }

  if (options.physics_) world = std::make_unique<physics::World>();
  if (options.framework_) {
    framework = new OgreFramework(&game);
    framework->sceneManager = scene;
    framework->physicsWorld = world.get();
    if (options.rootToFramework_) {
      // From here root is null and the framework deletes it, which is why the destructor tests
      // root before using it.
      framework->root = root.release();
      rootToFramework_ = true;
    }
  }
}

void HeadlessEngine::startWindow(const EngineOptions& options) {
  const std::string plugins = KELVANOR_OGRE_PLUGIN_DIR;
  root->loadPlugin(plugins + "/RenderSystem_GL");
  root->loadPlugin(plugins + "/Codec_STBI");
  Ogre::RenderSystem* gl = root->getRenderSystemByName("OpenGL Rendering Subsystem");
  if (!gl) {
    problem = "no OpenGL render system in " + plugins;
    return;
  }
  // Ogre needs its render system chosen before initialise; the false there leaves the window to
  // the call below.
  root->setRenderSystem(gl);
  root->initialise(false);
  window = root->createRenderWindow(options.windowTitle_, options.windowWidth_,
                                    options.windowHeight_, false);
}

// A second call finds framework null and does nothing, so the destructor can call this after a
// test has.
void HeadlessEngine::closeFramework() {
  if (!framework) return;
  if (rootToFramework_) {
    // The root goes with the framework: what needs the root goes first.
    releaseTextures();
    scene = nullptr;
  } else {
    // The framework must not free what belongs to this engine.
    framework->physicsWorld = nullptr;
    framework->sceneManager = nullptr;
  }
  delete framework;
  framework = nullptr;
}

// The early return also matters after a handover: the MaterialManager is gone with the root by the
// time the destructor calls this again.
void HeadlessEngine::releaseTextures() {
  if (!textures) return;
  // The materials let their textures go before the texture manager goes, and that before
  // the root, with which it is registered.
  Ogre::MaterialManager::getSingleton().removeAll();
  textures->removeAll();
  textures.reset();
}

HeadlessEngine::~HeadlessEngine() {
  closeFramework();
  // The viewport lets go of the camera before the camera goes with its scene.
  if (window) window->removeAllViewports();
  if (root) {
    // Destroyed while its factory is still registered, since the root gives the scene manager back
    // to that factory.
    if (scene) root->destroySceneManager(scene);
    root->removeSceneManagerFactory(&factory);
  }
  scene = nullptr;
  camera = nullptr;
  world.reset();
  releaseTextures();
  window = nullptr;
  root.reset();  // before the buffer manager its meshes use
  buffers.reset();
  // Last, so that the root and the managers can still log while they shut down.
  logs.reset();
}

SceneCounts HeadlessEngine::counts() const {
  return {scene->getMovableObjects("Entity").size(), scene->getMovableObjects("Light").size(),
          scene->nodeCount()};
}

// The ray is 1000 units long and yields a fraction of that length, negative for no hit. From 500,
// a fraction of 0.48 gives 480, which puts the ground at height 20.
float HeadlessEngine::groundBelow(float x, float z, float from) const {
  const float fraction =
      world->castRayNearest(Ogre::Vector3(x, from, z), Ogre::Vector3(x, from - 1000.0f, z));
  return fraction < 0 ? -1.0f : fraction * 1000.0f;
}

}  // namespace kelvanor::test
