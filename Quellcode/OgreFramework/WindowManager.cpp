#include "OgreFramework/WindowManager.h"

#include <MYGUI/MyGUI.h>
#include <MYGUI/MyGUI_OgrePlatform.h>

#include <algorithm>
#include <exception>

#include "Base/Logbuch.h"

namespace kelvanor {

namespace {
// The GUI media (Data/GUI) and every picture a window shows (item pictures among the textures)
// are in the engine's group "General", so MyGUI reads from there.
const char* const ResourceGroup = "General";
const char* const LogFile = "MyGUI.log";
const char* const CoreFile = "core.xml";
}  // namespace

ViewScale ViewScale::of(int width, int height) {
  ViewScale scale;
  scale.width = width;
  scale.height = height;
  scale.sx = static_cast<float>(width) / 1024.0f;
  scale.sy = static_cast<float>(height) / 764.0f;
  return scale;
}

WindowManager& WindowManager::getInstance() {
  static WindowManager* instance = new WindowManager();
  return *instance;
}

WindowManager::WindowManager() { defaultStyle.skin = "default"; }

bool WindowManager::initialise(Ogre::RenderWindow* renderWindow, Ogre::SceneManager* sceneManager) {
  if (gui) return true;
  try {
    auto* platform = new MyGUI::OgrePlatform();
    // Its log goes to "MyGUI.log" only; the console is the game's.
    MyGUI::LogManager::getInstance().setSTDOutputEnabled(false);
    platform->initialise(renderWindow, sceneManager, ResourceGroup, LogFile);
    // Without its shader pair or its core file MyGUI only logs and then draws nothing; that is
    // no GUI. Such a half-started platform cannot be shut down, so it is left as it is.
    std::string extension = "." + platform->getRenderManagerPtr()->getShaderExtension();
    MyGUI::DataManager& data = MyGUI::DataManager::getInstance();
    for (std::string needed : {"MyGUI_Ogre_VP" + extension, "MyGUI_Ogre_FP" + extension, std::string(CoreFile)}) {
      if (!data.isDataExist(needed)) {
        MYGUI_LOG(Error, "GUI file '" << needed << "' not found in resource group '" << ResourceGroup << "'");
        LOGBUCH_ERROR("GUI file not found: " + needed);
        return false;
      }
    }
    platform_ = platform;
    auto* started = new MyGUI::Gui();
    started->initialise(CoreFile);
    gui = started;
  } catch (const std::exception& e) {
    LOGBUCH_ERROR(std::string("GUI start failed: ") + e.what());
    return false;
  }
  return true;
}

void WindowManager::shutdown() {
  // Windows still open stay as they are (the game does not close them at its end); their
  // MyGUI widgets go with the GUI, and they touch the GUI no more once it is gone.
  if (gui) {
    gui->shutdown();
    delete gui;
    gui = nullptr;
  }
  if (platform_) {
    platform_->shutdown();
    delete platform_;
    platform_ = nullptr;
  }
}

Gui::WidgetWindow* WindowManager::addWindow(std::string name, Gui::WidgetWindow* window, bool modal) {
  if (!windows.emplace(name, window).second) {
    // Every opener checks or closes the name first; a second window under it is refused.
    LOGBUCH_WARNING("Fenster " + name + " ist schon offen; das neue wird verworfen");
    delete window;
    return nullptr;
  }
  openingOrder_.push_back(window);
  if (modal) {
    modalNames_.push_back(name);
    modalOpen = true;
    modalWindow = name;
  }
  return window;
}

Gui::WidgetWindow* WindowManager::findWindow(const std::string& name) const {
  auto found = windows.find(name);
  return found == windows.end() ? nullptr : found->second;
}

void WindowManager::closeWindow(std::string name) {
  auto found = windows.find(name);
  if (found == windows.end()) return;
  Gui::WidgetWindow* window = found->second;
  // Forgotten before it is deleted, so that its destructor never finds it registered.
  windows.erase(found);
  auto place = std::find(openingOrder_.begin(), openingOrder_.end(), window);
  if (place != openingOrder_.end()) openingOrder_.erase(place);
  delete window;
  // The flag stays set while any modal window is open, not only the one added last.
  auto modal = std::find(modalNames_.begin(), modalNames_.end(), name);
  if (modal == modalNames_.end()) return;
  modalNames_.erase(modal);
  modalOpen = !modalNames_.empty();
  modalWindow = modalOpen ? modalNames_.back() : std::string();
}

ViewScale WindowManager::viewScale() const {
  if (!gui) return ViewScale::of(1024, 764);
  const MyGUI::IntSize& size = MyGUI::RenderManager::getInstance().getViewSize();
  return ViewScale::of(size.width, size.height);
}

bool WindowManager::pointerInUse(const Gui::WidgetWindow* besides) const {
  return std::any_of(openingOrder_.begin(), openingOrder_.end(),
                     [besides](const Gui::WidgetWindow* w) { return w != besides && w->usesPointer; });
}

void WindowManager::keepOpeningOrder(const Gui::WidgetWindow* rebuilt) const {
  if (!gui) return;
  auto later = std::find(openingOrder_.begin(), openingOrder_.end(), rebuilt);
  if (later == openingOrder_.end()) return;
  for (++later; later != openingOrder_.end(); ++later)
    if ((*later)->host) MyGUI::LayerManager::getInstance().upLayerItem((*later)->host);
}

}  // namespace kelvanor
