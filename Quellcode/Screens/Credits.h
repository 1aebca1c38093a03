#pragma once
// The credits: the game and the free libraries, fonts and tools it is made with. Toggled by F12.
#include "Screens/InformationScreen.h"

namespace kelvanor {

// Registered as "CREDITS" (not modal).
class Credits : public InformationScreen {
 public:
  explicit Credits(Game* game);

  ScreenRect placement(const ViewScale& view) const override { return centredScreen(view); }
  // A heading, twelve rows of a name and what it gives, and a line on where to buy items.
  static std::vector<ScreenText> lines(const ViewScale& view);
  std::vector<ScreenText> texts(const ViewScale& view) const override { return lines(view); }
};

}  // namespace kelvanor
