#pragma once
// The common shape of the screens that only show something (the attribute panel, the key
// help, the credits, the world map, the death picture and the quest log): a window of its own
// that is built from the game's state of the moment and rebuilt once a second.
#include <string>
#include <vector>

#include "OgreFramework/WidgetWindow.h"
#include "Screens/ScreenLayout.h"

namespace kelvanor {

class Game;

class InformationScreen : public Gui::WidgetWindow {
 public:
  // What tells one screen from another.
  struct Kind {
    std::string windowName;  // prefix of the mouse handlers
    std::string widgetName;  // its MyGUI window
    WindowStyle style;
    std::string checkGuiHandler;  // on onSecond
  };

  InformationScreen(Game* game, Kind kind);
  // Destroys its MyGUI window and removes the rebuild handler.
  ~InformationScreen() override;

  // Mouse handlers, the screen's own style and the once-a-second rebuild.
  void init() override;
  // Throws the old MyGUI window away and builds the screen anew.
  void create() override;
  void mouseMoved(int, int) override {}
  void mouseClicked(std::string) override {}

  // The window's place and its texts on this view, from the game's state of the moment.
  virtual ScreenRect placement(const ViewScale& view) const = 0;
  virtual std::vector<ScreenText> texts(const ViewScale& view) const = 0;

  const Kind& kind() const { return kind_; }

  Game* game;  // not owned

 protected:
  // Whatever a screen shows besides its texts, built after them inside the window.
  virtual void addContents() {}

 private:
  Kind kind_;
};

}  // namespace kelvanor
