#pragma once
// One line of text in a window.
#include <MYGUI/MyGUI_Colour.h>

#include <string>

#include "OgreFramework/Widget.h"

namespace MyGUI {
class TextBox;
}

namespace Gui {

class WidgetText : public Widget {
 public:
  explicit WidgetText(Widget* parent);

  // Builds a TextBox under the host; nothing while there is no host.
  void create() override;
  void init() override {}

  std::string caption;  // UTF-8
  std::string font;     // empty keeps the skin's font
  std::string colour;   // a name for colourFromName; empty keeps the skin's colour
  // The widget of the last create; it belongs to the host and goes with it.
  MyGUI::TextBox* staticText = nullptr;
};

// "black", "red", "blue", "green", "white"; any other name is black.
MyGUI::Colour colourFromName(const std::string& name);

}  // namespace Gui
