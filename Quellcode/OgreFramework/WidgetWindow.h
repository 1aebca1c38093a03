#pragma once
// The base of every window of the game. A window is built with no MyGUI window (host null),
// registered with the WindowManager, initialised once and then rebuilt wholesale by create.
//
// A new window class, in short:
//   class MyScreen : public Gui::WidgetWindow {
//     MyScreen(Game* g) : game(g) { name = "MyScreen"; }        // prefix of the mouse handlers
//     void init() override { WidgetWindow::init(); setOwnStyle({"KelvanorDialog", "font_DejaVuSans.17"});
//                            registerCheckGui("MyScreenCheckGui"); }  // once-a-second rebuild
//     void create() override { beginRebuild("MyScreen"); x = ...; y = ...; width = ...; height = ...;
//                              createWindowWidget("MyScreen"); addText(...); }
//     ~MyScreen() override { destroyWindowWidget("MyScreen"); removeCheckGui(); }
//     void mouseMoved(int, int) override {}  void mouseClicked(std::string) override {}
//   };
//   auto* screen = new MyScreen(game);
//   if (!WindowManager::getInstance().addWindow("MYSCREEN", screen, false)) return;  // name taken: deleted
//   screen->init(); screen->create();
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "OgreFramework/Widget.h"

namespace MyGUI {
class ImageBox;
class Window;
}  // namespace MyGUI

namespace kelvanor {

// The look of a window: the skin of its own MyGUI window and the fonts of its texts.
struct WindowStyle {
  std::string skin;
  std::string font;
  std::string font2;
  std::string font3;
};

}  // namespace kelvanor

namespace Gui {

class WidgetItem;
class WidgetText;

class WidgetWindow : public Widget {
 public:
  WidgetWindow();
  // Removes the mouse handlers (those this window holds) and frees the texts. Unless another
  // open window uses the pointer, moves the GUI's mouse to (0, 0) and hides the pointer.
  ~WidgetWindow() override;

  void create() override = 0;
  // Registers the mouse handlers; a subclass's init calls it first.
  void init() override;
  virtual void mouseMoved(int x, int y) = 0;
  virtual void mouseClicked(std::string button) = 0;  // "left" or "right"

  // A text of height 15 (or the given height) at (x, y) inside the window, built at once.
  void addText(int x, int y, int width, std::string font, std::string caption, std::string colour);
  void addText(int x, int y, int width, int height, std::string font, std::string caption,
               std::string colour);

  // name + "WidgetWindowMouseLClicked" / "…RClicked" on onMousePressed (buttons 0 and 1),
  // name + "WidgetWindowMouseMoved" on onMouseMoved. A taken name is left to its holder.
  void registerMouseEvents();

  // The item held on the mouse. While held the window owns it.
  void setDraggedItem(WidgetItem* item);
  // Rebuilds the drag window "MouseDragAndDrop" (layer "DragAndDrop") at the held item.
  void updateDragImage();
  void destroyDragImage();
  // Destroys the drag window and deletes the held widget (not its item).
  void cancelDrag();

  const kelvanor::WindowStyle* style;  // the manager's default style until init sets its own
  WidgetItem* draggedItem = nullptr;
  MyGUI::Widget* dragWindow = nullptr;  // the GUI's; looked up by name before it is destroyed
  MyGUI::ImageBox* dragImage = nullptr;
  std::string name = "xxx";
  int32_t lastMouseX = 0;
  int32_t lastMouseY = 0;
  std::vector<WidgetText*> texts;  // owned; made by addText since the last rebuild
  // The window shows the GUI's pointer and works with it (the item windows and their popup):
  // while it is open, other windows that close leave the pointer as it is.
  bool usesPointer = false;

 protected:
  // The window's own style record, owned by the window.
  void setOwnStyle(kelvanor::WindowStyle own);

  // The first steps of every create: frees the texts and, when the host is set, destroys the
  // MyGUI window of that name (with everything built inside it).
  void beginRebuild(const std::string& widgetName);
  // A MyGUI Window on the GUI root with the style's skin at the window's position and size,
  // aligned left and top, in the layer; it becomes the host. Null without a GUI.
  MyGUI::Window* createWindowWidget(const std::string& widgetName, const std::string& layer = "Main");
  // Destroys the MyGUI window of that name when the host is set, and clears the host.
  void destroyWindowWidget(const std::string& widgetName);

  // The once-a-second rebuild: a handler of that name on onSecond that calls create.
  bool registerCheckGui(const std::string& handlerName);
  void removeCheckGui();

  // Wraps a handler so that it does nothing once this window is gone: a firing that started
  // before the window closed may still hold a copy of it.
  template <typename Body>
  auto whileOpen(Body body) const {
    return [alive = alive_, body](const auto&... args) {
      if (*alive) body(args...);
    };
  }

 private:
  void clearTexts();
  void destroyDragWindow();

  std::shared_ptr<bool> alive_;
  std::unique_ptr<kelvanor::WindowStyle> ownStyle_;
  bool holdsLeftClick_ = false;
  bool holdsRightClick_ = false;
  bool holdsMouseMove_ = false;
  std::string checkGuiHandler_;  // empty when none is held
  std::string windowWidgetName_;
};

}  // namespace Gui
