#pragma once
// The attribute panel at the right edge, above the status bar: the player's six attributes and
// five resistances. Toggled by C.
#include <array>
#include <cstdint>

#include "Screens/InformationScreen.h"

namespace kelvanor {

class Lebewesen;

// Registered as "ATTRIBUTELEISTE" (not modal).
class AttributeLeiste : public InformationScreen {
 public:
  explicit AttributeLeiste(Game* game);

  // Kraft, Gewandtheit, Konstitution, Konzentration, Weisheit, Charisma, then the resistances
  // to fire, frost, lightning, poison and magic.
  using Values = std::array<int16_t, 11>;
  static Values read(const Lebewesen& creature);

  // x 904 … 1024 and y 0 … 664 of the design view.
  static ScreenRect placementOn(const ViewScale& view);
  // A label at X 15 and its value at X 85, one row per value.
  static std::vector<ScreenText> lines(const Values& values, const ViewScale& view);

  // Wide enough for the widest 16-bit value, "-32768", in the panel's font.
  static constexpr int ValueWidth = 50;

  ScreenRect placement(const ViewScale& view) const override { return placementOn(view); }
  // All 0 while the game has no player.
  std::vector<ScreenText> texts(const ViewScale& view) const override;
};

}  // namespace kelvanor
