#pragma once
// The game's own model of its windows: small objects that know their place and rebuild their
// MyGUI widgets on demand. MyGUI widgets are never kept as the model.
#include <cstdint>
#include <list>
#include <string>

namespace MyGUI {
class Widget;
class ImageBox;
}

namespace Gui {

class Widget {
 public:
  virtual ~Widget() = default;
  // Builds this widget's MyGUI widgets under the host.
  virtual void create() = 0;
  // One-time set-up after the object is registered.
  virtual void init() = 0;

  // Position inside the enclosing window's MyGUI window: the own position plus that of every
  // ancestor below the first window (which is not added). Without a window, the whole chain.
  int getAbsoluteX() const;
  int getAbsoluteY() const;

  int32_t x = 0;
  int32_t y = 0;
  int32_t width = 0;
  int32_t height = 0;
  std::string typeName;
  MyGUI::Widget* host = nullptr;  // not owned
  Widget* parent = nullptr;       // not owned
};

class WidgetContainer : public Widget {
 public:
  // Takes the parent's host, like every child widget.
  explicit WidgetContainer(Widget* parent = nullptr);
  ~WidgetContainer() override;

  void create() override;
  void init() override {}

  // Deletes texts, items and containers only; a window is never deleted through a container.
  static void deleteChild(Widget* child);

  std::list<Widget*> children;  // owned
};

// Shows the texture on the image. A texture file the engine cannot read throws from inside MyGUI;
// that is logged to MyGUI's log and the image stays empty. An empty name shows nothing.
void setImageTextureSafely(MyGUI::ImageBox* image, const std::string& texture);

}  // namespace Gui
