/*
 * Converts design coordinates to view pixels and collects a screen's texts at the converted
 * positions.
 */
#include "Screens/ScreenLayout.h"

#include "Platform/Numbers.h"

namespace kelvanor {

int scaledPosition(int value, float factor) {
  return platform::truncateToInt32(static_cast<double>(static_cast<float>(value) * factor));
}

ScreenRect centredScreen(const ViewScale& view) {
  // A view of 1024 × 768 with sy 1 gives (62, 34).
  const double x = (view.width - 900) / 2.0;
  const double y = static_cast<double>(static_cast<float>(view.height - 700) * view.sy) / 2.0;
  return {platform::truncateToInt32(x), platform::truncateToInt32(y), 800, 600};
}

void ScreenTextList::add(int x, int y, int width, std::string caption) {
  add(x, y, width, height_, font_, std::move(caption));
}

void ScreenTextList::add(int x, int y, int width, int height, const std::string& font, std::string caption) {
  // Only the position is scaled; width and height stay as given, so texts stand further apart on a
  // larger view but their boxes do not grow.
  texts_.push_back({scaledPosition(x, view_.sx), scaledPosition(y, view_.sy), width, height, font,
                    std::move(caption), colour_});
}

}  // namespace kelvanor
