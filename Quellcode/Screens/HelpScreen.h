#pragma once
// The key help: 21 keys with what they do, in three blocks. Toggled by F1.
#include "Screens/InformationScreen.h"

namespace kelvanor {

// Registered as "HELPSCREEN" (not modal).
class HelpScreen : public InformationScreen {
 public:
  explicit HelpScreen(Game* game);

  // The centred 800 × 600 window.
  ScreenRect placement(const ViewScale& view) const override { return centredScreen(view); }
  // Each row's key first, then its explanation.
  static std::vector<ScreenText> lines(const ViewScale& view);
  std::vector<ScreenText> texts(const ViewScale& view) const override { return lines(view); }
};

}  // namespace kelvanor
