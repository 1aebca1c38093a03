#pragma once
// The one place that knows which windows are open: it owns them under their upper-case names,
// keeps at most one modal window open, starts the GUI and gives the view's scale factors.
#include <string>
#include <unordered_map>
#include <vector>

#include "OgreFramework/WidgetWindow.h"

namespace MyGUI {
class Gui;
class OgrePlatform;
}  // namespace MyGUI
namespace Ogre {
class RenderWindow;
class SceneManager;
}  // namespace Ogre

namespace kelvanor {

// Screen positions are given for a view of 1024 × 764 and scaled to the real view.
struct ViewScale {
  int width = 1024;
  int height = 764;
  float sx = 1.0f;  // width / 1024
  float sy = 1.0f;  // height / 764
  static ViewScale of(int width, int height);
};

class WindowManager {
 public:
  // Made on the first call, never deleted.
  static WindowManager& getInstance();

  // Starts MyGUI's Ogre platform (resource group "General", log "MyGUI.log") and the GUI on
  // "core.xml". False, with no GUI, when the core file is missing or either throws; the reason
  // is in "MyGUI.log" and "LOGBUCH.log".
  bool initialise(Ogre::RenderWindow* renderWindow, Ogre::SceneManager* sceneManager);
  // Stops the GUI and its platform; for the end of the run, before the engine that the platform
  // draws with goes away. Windows still open are not closed.
  void shutdown();

  // Takes the window and registers it; a modal window sets modalOpen. Returns the window. A
  // name that is taken keeps its first window: the new one is deleted, and null comes back,
  // so that no caller goes on with a window nobody owns.
  Gui::WidgetWindow* addWindow(std::string name, Gui::WidgetWindow* window, bool modal);
  Gui::WidgetWindow* findWindow(const std::string& name) const;
  // Deletes the registered window and forgets it; closing the last open modal window clears
  // modalOpen. An unknown name does nothing; so does every name while nothing is registered.
  void closeWindow(std::string name);

  // The GUI's current view; 1024 × 764 while there is no GUI.
  ViewScale viewScale() const;

  // Whether an open window other than `besides` shows the GUI's pointer and works with it.
  bool pointerInUse(const Gui::WidgetWindow* besides) const;
  // After `rebuilt` made its MyGUI window anew (on top of its layer): the windows opened after
  // it go over it again, so that the window opened last is always drawn on top.
  void keepOpeningOrder(const Gui::WidgetWindow* rebuilt) const;

  std::unordered_map<std::string, Gui::WidgetWindow*> windows;  // owned
  WindowStyle defaultStyle;  // skin "default"
  bool modalOpen = false;
  std::string modalWindow;  // the name of the modal window added last that is still open
  MyGUI::Gui* gui = nullptr;

 private:
  WindowManager();
  MyGUI::OgrePlatform* platform_ = nullptr;
  std::vector<std::string> modalNames_;  // open modal windows, oldest first
  std::vector<Gui::WidgetWindow*> openingOrder_;  // every registered window, oldest first
};

}  // namespace kelvanor
