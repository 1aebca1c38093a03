#include "support/HeadlessEngine.h"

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

// A folder that is missing under Data is skipped silently, and the rest keep the order given.
EngineOptions& EngineOptions::gameData(std::initializer_list<const char*> folders) {
  const std::filesystem::path data = gameDir() / "Data";
  for (const char* folder : folders)
    if (std::filesystem::is_directory(data / folder)) folders_.push_back(data / folder);
  return *this;
}

HeadlessEngine::HeadlessEngine(const EngineOptions& options) {
  logs = std::make_unique<Ogre::LogManager>();
  Ogre::Log* log = logs->createLog(options.logFile_.empty() ? "engine.log" : options.logFile_, true,
                                   false, options.logFile_.empty());
  log->addListener(&logLines);
  if (options.logListener_) log->addListener(options.logListener_);
  root = std::make_unique<Ogre::Root>("", "", "");

  if (options.windowWidth_ > 0) {
    startWindow(options);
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
  if (options.scene_ || window)
    scene = static_cast<CountingSceneManager*>(
        root->createSceneManager(CountingSceneManagerFactory::TypeName, options.sceneName_));
  if (window) {
    camera = scene->createCamera("Camera");
    scene->getRootSceneNode()->createChildSceneNode()->attachObject(camera);
    window->addViewport(camera)->setBackgroundColour(Ogre::ColourValue::Black);
  }

  if (options.extension_) {
    extension_ = options.extension_;
    extension_->start(*this, options);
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

void HeadlessEngine::closeFramework() {
  if (framework && extension_) extension_->close(*this);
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

}  // namespace kelvanor::test
