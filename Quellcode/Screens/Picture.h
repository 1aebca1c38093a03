#pragma once
// A picture over the top left 1024 × 768 of the view; the player's death shows "RIP.jpg".
#include <string>

#include "Screens/InformationScreen.h"

namespace kelvanor {

// Registered as "PICTURE" (not modal).
class Picture : public InformationScreen {
 public:
  Picture(Game* game, std::string texture);

  // The skin of the picture's window: it draws nothing of its own, so the image shows. (An
  // empty skin name would be replaced by MyGUI's default skin.)
  static constexpr const char* WindowSkin = "KelvanorPicture";
  static constexpr int Width = 1024, Height = 768;

  // At (0, 0), 1024 × 768 on every view.
  ScreenRect placement(const ViewScale&) const override { return {0, 0, Width, Height}; }
  std::vector<ScreenText> texts(const ViewScale&) const override { return {}; }

  std::string texture;

 protected:
  // The image, as large as the window.
  void addContents() override;
};

}  // namespace kelvanor
