#include "OgreFramework/WidgetWindow.h"

#include <MYGUI/MyGUI.h>

#include "Base/EventManager.h"
#include "OgreFramework/WidgetItem.h"
#include "OgreFramework/WidgetText.h"
#include "OgreFramework/WindowManager.h"

namespace Gui {

namespace {

// Appended to the window's name when a handler is added and again when it is removed, so the name
// must stay the same from init to the destructor.
const char* const LeftClickSuffix = "WidgetWindowMouseLClicked";
const char* const RightClickSuffix = "WidgetWindowMouseRClicked";
const char* const MouseMovedSuffix = "WidgetWindowMouseMoved";
const char* const DragWindowName = "MouseDragAndDrop";

MyGUI::Gui* theGui() { return kelvanor::WindowManager::getInstance().gui; }

void destroyByName(const std::string& widgetName) {
  MyGUI::Gui* gui = theGui();
  if (!gui) return;
  if (MyGUI::Widget* widget = gui->findWidgetT(widgetName, false)) gui->destroyWidget(widget);
}

void setPointerVisible(bool visible) {
  if (theGui()) MyGUI::PointerManager::getInstance().setVisible(visible);
}

}  // namespace

WidgetWindow::WidgetWindow()
    : style(&kelvanor::WindowManager::getInstance().defaultStyle), alive_(std::make_shared<bool>(true)) {
  typeName = "WidgetWindow";
}

WidgetWindow::~WidgetWindow() {
  *alive_ = false;
  auto& events = *events::eventManager;
  if (holdsLeftClick_) events.onMousePressed.removeHandler(name + LeftClickSuffix);
  if (holdsRightClick_) events.onMousePressed.removeHandler(name + RightClickSuffix);
  if (holdsMouseMove_) events.onMouseMoved.removeHandler(name + MouseMovedSuffix);
  removeCheckGui();
  if (!windowWidgetName_.empty()) destroyWindowWidget(windowWidgetName_);
  // A panel closed over an item window leaves that window its pointer, shown where it was (or
  // hidden under the item on the mouse).
  if (theGui() && !kelvanor::WindowManager::getInstance().pointerInUse(this)) {
    MyGUI::InputManager::getInstance().injectMouseMove(0, 0, 0);
    MyGUI::PointerManager::getInstance().setVisible(false);
  }
  clearTexts();
}

void WidgetWindow::init() { registerMouseEvents(); }

void WidgetWindow::registerMouseEvents() {
  auto& events = *events::eventManager;
  // The handlers hold their own reference to the flag, so it outlives the window and can be read
  // before any member is touched.
  std::shared_ptr<bool> alive = alive_;
  auto registerClick = [&](bool& holds, const char* suffix, OIS::MouseButtonID button, const char* which) {
    if (holds) return;
    holds = events.onMousePressed.addHandler(
        name + suffix,
        [this, alive, which](const OIS::MouseButtonID&, const events::PressedKeys&, const events::PressedButtons&) {
          if (*alive) mouseClicked(which);
        },
        button);
  };
  registerClick(holdsLeftClick_, LeftClickSuffix, OIS::MB_Left, "left");
  registerClick(holdsRightClick_, RightClickSuffix, OIS::MB_Right, "right");
  if (!holdsMouseMove_) {
    holdsMouseMove_ = events.onMouseMoved.addHandler(
        name + MouseMovedSuffix,
        [this, alive](const kelvanor::MouseEventCap& cap, const events::PressedKeys&,
                      const events::PressedButtons&) {
          if (!*alive) return;
          const OIS::MouseState& state = cap.event.state;
          if (draggedItem) {
            draggedItem->x = state.X.abs;
            draggedItem->y = state.Y.abs;
            updateDragImage();
          }
          mouseMoved(state.X.abs, state.Y.abs);
        });
  }
}

void WidgetWindow::addText(int textX, int textY, int textWidth, std::string font, std::string caption,
                           std::string colour) {
  addText(textX, textY, textWidth, 15, std::move(font), std::move(caption), std::move(colour));
}

void WidgetWindow::addText(int textX, int textY, int textWidth, int textHeight, std::string font,
                           std::string caption, std::string colour) {
  auto* text = new WidgetText(this);
  text->x = textX;
  text->y = textY;
  text->width = textWidth;
  text->height = textHeight;
  text->font = std::move(font);
  text->caption = std::move(caption);
  text->colour = std::move(colour);
  // Builds a TextBox only if the window has a host by now; without one the text is listed but not
  // shown.
  text->create();
  texts.push_back(text);
}

void WidgetWindow::setDraggedItem(WidgetItem* item) {
  if (item) {
    draggedItem = item;
    item->host = host;
    item->parent = parent;
    setPointerVisible(false);
  } else {
    // Lets go of the item without deleting it, so the caller must still have its own pointer;
    // cancelDrag is the way that deletes.
    draggedItem = nullptr;
    setPointerVisible(true);
  }
}

void WidgetWindow::updateDragImage() {
  MyGUI::Gui* gui = theGui();
  if (!draggedItem || !gui) return;
  if (dragWindow) destroyDragWindow();
  const WidgetItem& held = *draggedItem;
  // Opens 15 left of and 10 above the held position: with the mouse at (200, 100) the window
  // starts at (185, 90).
  dragWindow = gui->createWidget<MyGUI::Window>("RotatingSkin", held.x - 15, held.y - 10, held.width,
                                                held.height, MyGUI::Align::Default, "DragAndDrop",
                                                DragWindowName);
  dragImage = dragWindow->createWidget<MyGUI::ImageBox>("ImageBox", 0, 0, held.width, held.height,
                                                        MyGUI::Align::Center, "");
  setImageTextureSafely(dragImage, held.imageTexture());
}

void WidgetWindow::destroyDragImage() {
  // Does nothing once draggedItem is null, so it has to come before setDraggedItem(nullptr).
  if (draggedItem && dragWindow) destroyDragWindow();
}

void WidgetWindow::cancelDrag() {
  if (!draggedItem) return;
  if (dragWindow) destroyDragWindow();
  delete draggedItem;
  draggedItem = nullptr;
}

void WidgetWindow::destroyDragWindow() {
  destroyByName(DragWindowName);
  dragWindow = nullptr;
  dragImage = nullptr;
}

void WidgetWindow::setOwnStyle(kelvanor::WindowStyle own) {
  ownStyle_ = std::make_unique<kelvanor::WindowStyle>(std::move(own));
  style = ownStyle_.get();
}

void WidgetWindow::clearTexts() {
  for (WidgetText* text : texts) delete text;
  texts.clear();
}

void WidgetWindow::beginRebuild(const std::string& widgetName) {
  // Frees the text objects only; their TextBoxes are children of the MyGUI window and go with it
  // in the next step.
  clearTexts();
  destroyWindowWidget(widgetName);
}

MyGUI::Window* WidgetWindow::createWindowWidget(const std::string& widgetName, const std::string& layer) {
  MyGUI::Gui* gui = theGui();
  if (!gui) return nullptr;
  auto* window = gui->createWidget<MyGUI::Window>(style->skin, x, y, width, height, MyGUI::Align::Default,
                                                  layer, widgetName);
  host = window;
  windowWidgetName_ = widgetName;
  // Made anew, it lies on top; a panel's rebuild must not cover a window opened after it.
  kelvanor::WindowManager::getInstance().keepOpeningOrder(this);
  return window;
}

void WidgetWindow::destroyWindowWidget(const std::string& widgetName) {
  // The host is null before the first build and after a destroy, so a repeated call does nothing.
  if (!host) return;
  destroyByName(widgetName);
  host = nullptr;
  if (widgetName == windowWidgetName_) windowWidgetName_.clear();
}

bool WidgetWindow::registerCheckGui(const std::string& handlerName) {
  // One timer handler per window: a second is refused even under another name, since only one name
  // is remembered for removal.
  if (!checkGuiHandler_.empty()) return false;
  std::shared_ptr<bool> alive = alive_;
  if (!events::eventManager->onSecond.addHandler(handlerName, [this, alive]() {
        if (*alive) create();
      }))
    return false;
  // Stored only after the handler was accepted, so removeCheckGui never removes one that someone
  // else holds under that name.
  checkGuiHandler_ = handlerName;
  return true;
}

void WidgetWindow::removeCheckGui() {
  if (checkGuiHandler_.empty()) return;
  events::eventManager->onSecond.removeHandler(checkGuiHandler_);
  checkGuiHandler_.clear();
}

}  // namespace Gui
