#pragma once
// Where the information screens and the quest log put their windows and texts: plain numbers
// from the view's size, so that the layout can be checked without a GUI.
#include <string>
#include <vector>

#include "OgreFramework/WindowManager.h"

namespace kelvanor {

// The font of the information screens' texts.
inline constexpr const char* screenFont = "font_DejaVuSans.17";

struct ScreenRect {
  int x, y, width, height;
  bool operator==(const ScreenRect& o) const {
    return x == o.x && y == o.y && width == o.width && height == o.height;
  }
};

// One text of a screen, inside the screen's window.
struct ScreenText {
  int x, y, width, height;
  std::string font;
  std::string caption;  // UTF-8
  std::string colour;
};

// A design position (for a view of 1024 × 764) on the real view, truncated.
int scaledPosition(int value, float factor);

// The 800 × 600 windows (help, credits, world map, quest log): x = (W − 900) / 2 and
// y = (H − 700) · sy / 2, so they sit a little left of and above the middle; the size stays.
ScreenRect centredScreen(const ViewScale& view);

// Adds texts at design positions, scaled; widths and heights are not scaled.
class ScreenTextList {
 public:
  ScreenTextList(const ViewScale& view, std::string font, std::string colour = "black", int height = 15)
      : view_(view), font_(std::move(font)), colour_(std::move(colour)), height_(height) {}
  void add(int x, int y, int width, std::string caption);
  // With a height and a font of its own.
  void add(int x, int y, int width, int height, const std::string& font, std::string caption);
  std::vector<ScreenText> take() { return std::move(texts_); }

 private:
  ViewScale view_;
  std::string font_, colour_;
  int height_;
  std::vector<ScreenText> texts_;
};

}  // namespace kelvanor
