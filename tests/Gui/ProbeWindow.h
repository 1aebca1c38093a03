#pragma once
// A window for the tests: it records what reaches it and can run an action on a click, a move
// or a rebuild (for example closing another window, or itself).
#include <MYGUI/MyGUI.h>
#include <OIS/OISMouse.h>

#include <functional>
#include <string>
#include <vector>

#include "Base/EventManager.h"
#include "OgreFramework/WidgetWindow.h"
#include "OgreFramework/WindowManager.h"

namespace kelvanor::test {

class ProbeWindow : public Gui::WidgetWindow {
 public:
  ProbeWindow(std::string prefix, std::vector<std::string>* log) : log_(log) {
    name = std::move(prefix);
    ++live;
  }
  ~ProbeWindow() override {
    destroyWindowWidget(widgetName());
    --live;
  }

  void init() override {
    WidgetWindow::init();
    registerCheckGui(name + "CheckGui");
  }
  // With a GUI: a window "<name>Widget" at the window's place, with one text per entry of
  // `captions`; without one: counts only.
  void create() override {
    if (log_) log_->push_back(name + ":create");
    auto action = onCreate;
    if (action) {
      action();
      return;
    }
    beginRebuild(widgetName());
    createWindowWidget(widgetName());
    for (std::size_t i = 0; i < captions.size(); ++i)
      addText(5, 5 + 15 * static_cast<int>(i), 100, style->font, captions[i], "black");
  }
  void mouseMoved(int mx, int my) override {
    if (log_) log_->push_back(name + ":moved " + std::to_string(mx) + "," + std::to_string(my));
    auto action = onMove;
    if (action) action();
  }
  void mouseClicked(std::string button) override {
    if (log_) log_->push_back(name + ":" + button);
    auto action = onClick;  // the action may delete this window
    if (action) action();
  }

  std::string widgetName() const { return name + "Widget"; }
  void useStyle(WindowStyle own) { setOwnStyle(std::move(own)); }
  using WidgetWindow::createWindowWidget;

  std::vector<std::string> captions;
  std::function<void()> onClick, onMove, onCreate;
  static int live;

 private:
  std::vector<std::string>* log_;
};

inline int ProbeWindow::live = 0;

// Opens a probe under the name: addWindow, init, create.
inline ProbeWindow* openProbe(const std::string& registryName, const std::string& prefix, bool modal,
                              std::vector<std::string>* log = nullptr) {
  auto* window = new ProbeWindow(prefix, log);
  WindowManager::getInstance().addWindow(registryName, window, modal);
  window->init();
  window->create();
  return window;
}

// The firings of the input channels, as the input layer makes them.
inline void clickMouse(OIS::MouseButtonID button) {
  events::eventManager->onMousePressed.fire(button, {}, {button});
}
inline void moveMouse(int x, int y) {
  OIS::MouseState state;
  state.X.abs = x;
  state.Y.abs = y;
  state.width = 1024;
  state.height = 764;
  OIS::MouseEvent event(nullptr, state);
  events::eventManager->onMouseMoved.fire(MouseEventCap(event), {}, {});
}
inline void tickSecond() { events::eventManager->onSecond.fire(); }

}  // namespace kelvanor::test
