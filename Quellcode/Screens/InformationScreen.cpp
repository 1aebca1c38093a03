#include "Screens/InformationScreen.h"

#include "OgreFramework/WindowManager.h"

namespace kelvanor {

InformationScreen::InformationScreen(Game* shown, Kind kind) : game(shown), kind_(std::move(kind)) {
  name = kind_.windowName;
}

InformationScreen::~InformationScreen() {
  destroyWindowWidget(kind_.widgetName);
  removeCheckGui();
}

void InformationScreen::init() {
  WidgetWindow::init();
  setOwnStyle(kind_.style);
  registerCheckGui(kind_.checkGuiHandler);
}

void InformationScreen::create() {
  beginRebuild(kind_.widgetName);
  const ViewScale view = WindowManager::getInstance().viewScale();
  const ScreenRect place = placement(view);
  x = place.x;
  y = place.y;
  width = place.width;
  height = place.height;
  // Without a window there is nothing to hold the texts or further contents, so the build ends
  // here.
  if (!createWindowWidget(kind_.widgetName)) return;
  for (const ScreenText& text : texts(view))
    addText(text.x, text.y, text.width, text.height, text.font, text.caption, text.colour);
  addContents();
}

}  // namespace kelvanor
