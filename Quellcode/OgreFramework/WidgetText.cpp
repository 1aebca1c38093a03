#include "OgreFramework/WidgetText.h"

#include <MYGUI/MyGUI.h>

#include "OgreFramework/WindowManager.h"

namespace Gui {

WidgetText::WidgetText(Widget* parentWidget) {
  typeName = "WidgetText";
  parent = parentWidget;
  if (parentWidget) host = parentWidget->host;
}

void WidgetText::create() {
  MyGUI::Gui* gui = kelvanor::WindowManager::getInstance().gui;
  if (!host || !gui) return;
  if (staticText) {
    // Only a widget still under this host is ours to destroy; one that went with an earlier host
    // is gone already, and its pointer must not be followed.
    MyGUI::Widget* owners[] = {host, host->getClientWidget()};
    bool destroyed = false;
    for (MyGUI::Widget* owner : owners) {
      for (std::size_t i = 0; owner && !destroyed && i < owner->getChildCount(); ++i) {
        if (owner->getChildAt(i) == staticText) {
          gui->destroyWidget(staticText);
          destroyed = true;
        }
      }
    }
    staticText = nullptr;
  }
  staticText = host->createWidget<MyGUI::TextBox>("TextBox", getAbsoluteX(), getAbsoluteY(), width,
                                                   height, MyGUI::Align::Stretch, "");
  if (!font.empty()) staticText->setFontName(font);
  staticText->setCaption(MyGUI::UString(caption));
  if (!colour.empty()) staticText->setTextColour(colourFromName(colour));
}

MyGUI::Colour colourFromName(const std::string& name) {
  if (name == "red") return MyGUI::Colour::Red;
  if (name == "blue") return MyGUI::Colour::Blue;
  if (name == "green") return MyGUI::Colour::Green;
  if (name == "white") return MyGUI::Colour::White;
  return MyGUI::Colour::Black;
}

}  // namespace Gui
