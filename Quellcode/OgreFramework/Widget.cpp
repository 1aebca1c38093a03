/*
 * Sums widget positions up the parent chain, builds and frees a container's children, and loads
 * image textures without letting an exception out.
 */
#include "OgreFramework/Widget.h"

#include <MYGUI/MyGUI.h>

#include <exception>

namespace Gui {

namespace {

template <typename Field>
int sumUpToWindow(const Widget* widget, Field field) {
  int sum = widget->*field;
  // The starting widget counts in any case, even when it is a window itself. A text at x 10 in a
  // container at 20 inside a window at 300 gives 30.
  for (const Widget* up = widget->parent; up && up->typeName != "WidgetWindow"; up = up->parent)
    sum += up->*field;
  return sum;
}

}  // namespace

int Widget::getAbsoluteX() const { return sumUpToWindow(this, &Widget::x); }
int Widget::getAbsoluteY() const { return sumUpToWindow(this, &Widget::y); }

WidgetContainer::WidgetContainer(Widget* parentWidget) {
  typeName = "WidgetContainer";
  parent = parentWidget;
  if (parentWidget) host = parentWidget->host;
}

WidgetContainer::~WidgetContainer() {
  while (!children.empty()) {
    Widget* child = children.back();
    // Taken off the list before the delete, so the list never holds a pointer to a freed child.
    children.pop_back();
    deleteChild(child);
  }
}

void WidgetContainer::create() {
  if (!host) return;
  for (Widget* child : children) child->create();
}

void WidgetContainer::deleteChild(Widget* child) {
  if (!child) return;
  const std::string& type = child->typeName;
  if (type == "WidgetText" || type == "WidgetItem" || type == "WidgetContainer" ||
      type == "WidgetItemContainer")
    delete child;
}

void setImageTextureSafely(MyGUI::ImageBox* image, const std::string& texture) {
  if (!image || texture.empty()) return;
  try {
    image->setImageTexture(texture);
  } catch (const std::exception& e) {
    MYGUI_LOG(Error, "Texture '" << texture << "' could not be loaded: " << e.what());
  }
}

}  // namespace Gui
