#pragma once
// A window of the registry that shows nothing: enough to have a modal window open.
#include <string>

#include "OgreFramework/WidgetWindow.h"

namespace kelvanor::test {

struct QuietWindow : Gui::WidgetWindow {
  void init() override {}
  void create() override {}
  void mouseMoved(int, int) override {}
  void mouseClicked(std::string) override {}
};

}  // namespace kelvanor::test
