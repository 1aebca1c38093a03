#pragma once
// The world map: a centred window whose skin "Worldmap" is the map. Toggled by M.
#include "Screens/InformationScreen.h"

namespace kelvanor {

// Registered as "WORLDMAP" (not modal).
class WorldMap : public InformationScreen {
 public:
  explicit WorldMap(Game* game);

  ScreenRect placement(const ViewScale& view) const override { return centredScreen(view); }
  std::vector<ScreenText> texts(const ViewScale&) const override { return {}; }
};

}  // namespace kelvanor
