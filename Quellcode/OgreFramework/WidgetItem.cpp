#include "OgreFramework/WidgetItem.h"

#include <MYGUI/MyGUI.h>

#include "OgreFramework/WindowManager.h"

namespace Gui {

WidgetItem::WidgetItem(Widget* container, kelvanor::Item* shown) : item(shown) {
  typeName = "WidgetItem";
  parent = container;
  if (container) host = container->host;
}

void WidgetItem::create() {
  if (!host || !kelvanor::WindowManager::getInstance().gui) return;
  image = host->createWidget<MyGUI::ImageBox>("ImageBox", getAbsoluteX(), getAbsoluteY(), width, height,
                                              MyGUI::Align::Center, "");
  setImageTextureSafely(image, imageTexture());
  image->setVisible(true);
}

std::string WidgetItem::imageTexture() const {
  // The item type, with its picture path, comes with the item files; until it is here an item
  // has no picture of its own.
  return std::string();
}

}  // namespace Gui
