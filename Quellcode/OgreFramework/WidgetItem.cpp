/*
 * Builds the ImageBox of an item under the host that its container had at construction.
 */
#include "OgreFramework/WidgetItem.h"

#include <MYGUI/MyGUI.h>

#include <utility>

#include "OgreFramework/WindowManager.h"

namespace Gui {

WidgetItem::WidgetItem(Widget* container, kelvanor::Item* shown, std::string picture_)
    : item(shown), picture(std::move(picture_)) {
  typeName = "WidgetItem";
  parent = container;
  if (container) host = container->host;
}

void WidgetItem::create() {
  if (!host || !kelvanor::WindowManager::getInstance().gui) return;
  // MyGUI places a child relative to its host, so the offsets of containers in between have to be
  // added in.
  image = host->createWidget<MyGUI::ImageBox>("ImageBox", getAbsoluteX(), getAbsoluteY(), width, height,
                                              MyGUI::Align::Center, "");
  setImageTextureSafely(image, imageTexture());
  image->setVisible(true);
}

}  // namespace Gui
