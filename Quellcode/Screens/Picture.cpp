/*
 * Fills the window with one texture: the base class builds it without texts, then addContents puts
 * an image box of fixed size into it.
 */
#include "Screens/Picture.h"

#include <MYGUI/MyGUI.h>

#include "OgreFramework/Widget.h"

namespace kelvanor {

Picture::Picture(Game* shown, std::string shownTexture)
    : InformationScreen(shown, {"Picture", "Picture", {WindowSkin, screenFont, "", ""}, "PictureCheckGui"}),
      texture(std::move(shownTexture)) {}

void Picture::addContents() {
  if (!host) return;
  auto* image = host->createWidget<MyGUI::ImageBox>("ImageBox", 0, 0, Width, Height, MyGUI::Align::Center, "");
  Gui::setImageTextureSafely(image, texture);
}

}  // namespace kelvanor
