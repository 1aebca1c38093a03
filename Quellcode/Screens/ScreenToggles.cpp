#include "Screens/ScreenToggles.h"

#include "OgreFramework/WindowManager.h"
#include "Platform/Console.h"
#include "Screens/AttributeLeiste.h"
#include "Screens/Credits.h"
#include "Screens/HelpScreen.h"
#include "Screens/Picture.h"
#include "Screens/QuestLog.h"
#include "Screens/WorldMap.h"

namespace kelvanor {

namespace {

struct PanelEntry {
  const char* windowName;
  const char* openLine;    // printed when it was open and closes
  const char* closedLine;  // printed when it was closed and opens
  Gui::WidgetWindow* (*make)(Game*);
};

const PanelEntry& entry(Panel panel) {
  static const PanelEntry entries[] = {
      {"ATTRIBUTELEISTE", "attribute leiste exist!", "attribute leiste doesn't exist!",
       [](Game* g) -> Gui::WidgetWindow* { return new AttributeLeiste(g); }},
      {"HELPSCREEN", "help screen exist!", "help screen doesn't exist!",
       [](Game* g) -> Gui::WidgetWindow* { return new HelpScreen(g); }},
      {"CREDITS", "credits exist!", "credits doesn't exist!",
       [](Game* g) -> Gui::WidgetWindow* { return new Credits(g); }},
      {"WORLDMAP", "world map exist!", "world map doesn't exist!",
       [](Game* g) -> Gui::WidgetWindow* { return new WorldMap(g); }},
      {"QUESTLOG", "quest log exist!", "quest log doesn't exist!",
       [](Game* g) -> Gui::WidgetWindow* { return new QuestLog(g); }},
  };
  // The enum value is the index, so the entries must stand in the order of Panel: QuestLog is 4
  // and picks the fifth. A new panel needs its entry at the same place.
  return entries[static_cast<int>(panel)];
}

void open(const char* windowName, Gui::WidgetWindow* window) {
  if (!WindowManager::getInstance().addWindow(windowName, window, false)) return;
  window->init();
  window->create();
}

}  // namespace

const char* panelWindowName(Panel panel) { return entry(panel).windowName; }

void togglePanel(Panel panel, Game* game) {
  const PanelEntry& e = entry(panel);
  WindowManager& windows = WindowManager::getInstance();
  if (windows.findWindow(e.windowName)) {
    platform::consoleLine(e.openLine);
    windows.closeWindow(e.windowName);
    return;
  }
  platform::consoleLine(e.closedLine);
  open(e.windowName, e.make(game));
}

void showDeathPicture(Game* game) {
  // Unlike a panel, the picture does not toggle: the old one goes first, so a second death shows a
  // new picture under the same name.
  WindowManager::getInstance().closeWindow("PICTURE");
  open("PICTURE", new Picture(game, "RIP.jpg"));
}

}  // namespace kelvanor
