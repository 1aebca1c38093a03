#pragma once
// One item shown as an image: in an item grid, or held on the mouse by a window.
#include <cstdint>
#include <string>

#include "OgreFramework/Widget.h"

namespace MyGUI {
class ImageBox;
}
namespace kelvanor {
class Item;
}

namespace Gui {

class WidgetItem : public Widget {
 public:
  // The container (or null) gives its host and becomes the parent. The picture is the texture
  // name of the item's image in UTF-8: the widget layer knows no item.
  WidgetItem(Widget* container, kelvanor::Item* item, std::string picture = std::string());
  // Frees only this object: neither the image (the host's) nor the item.
  ~WidgetItem() override = default;

  void create() override;
  void init() override {}

  // The texture name of the item's picture, UTF-8.
  std::string imageTexture() const { return picture; }

  int16_t gridX = 0;
  int16_t gridY = 0;
  kelvanor::Item* item = nullptr;     // not owned
  std::string picture;
  MyGUI::ImageBox* image = nullptr;   // the widget of the last create
};

}  // namespace Gui
