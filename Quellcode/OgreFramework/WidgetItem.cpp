#include "OgreFramework/WidgetItem.h"

#include <MYGUI/MyGUI.h>

#include "Items/Item.h"
#include "OgreFramework/WindowManager.h"
#include "Base/StringConverter.h"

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

std::string WidgetItem::imageTexture() const { return item ? kelvanor::wideToUtf8(item->Bild_Pfad) : std::string(); }

}  // namespace Gui
