// The game's GUI media as MyGUI reads them: every skin, font, layer and the pointer the windows
// name exist and load without a warning or error in "MyGUI.log".
#include <gtest/gtest.h>

#include <MYGUI/MyGUI.h>
#include <MYGUI/MyGUI_ResourceTrueTypeFont.h>

#include <memory>

#include "Platform/TextCodec.h"
#include "support/HeadlessGui.h"

namespace kelvanor::test {
namespace {

// Starts a fresh headless MyGUI for each test and builds real widgets on it, so that skins, fonts,
// layers and pictures are used and not merely looked up. What MyGUI complains about ends up in its
// log, and problemLines() hands those lines back as the verdict. The two name tables feed the
// loops: skins with fonts for loading, fonts alone for glyph coverage. One test uses wrong names
// on purpose, to show that the log check can fail at all.
const char* const kWindowSkins[] = {"default",         "StatusLeiste",     "AttributeLeiste",
                                    "KelvanorDialog",  "Worldmap",         "KelvanorInventar",
                                    "KelvanorKiste",   "KelvanorLeiche",   "RotatingSkin",
                                    "KelvanorPicture"};
const char* const kFonts[] = {"font_DejaVuSans.17", "font_Tristram.19", "font_DumbeldorWide.23"};

class GuiMedia : public ::testing::Test {
 protected:
  void SetUp() override { gui_ = std::make_unique<HeadlessGui>(); }
  MyGUI::Gui* gui() { return gui_->gui(); }
  std::unique_ptr<HeadlessGui> gui_;
};

TEST_F(GuiMedia, EverySkinFontLayerAndThePointerLoadCleanly) {
  MyGUI::ResourceManager& resources = MyGUI::ResourceManager::getInstance();
  for (const char* skin : kWindowSkins) {
    EXPECT_TRUE(resources.isExist(skin)) << skin;
    auto* window = gui()->createWidget<MyGUI::Window>(skin, 0, 0, 300, 200, MyGUI::Align::Default, "Main");
    for (const char* font : kFonts) {
      auto* text = window->createWidget<MyGUI::TextBox>("TextBox", 0, 0, 200, 20, MyGUI::Align::Stretch, "");
      text->setFontName(font);
      // The caption mixes umlauts, sharp s, dash, curly quotes, euro and trademark signs, all
      // outside ASCII; several of them, such as the euro sign, sit in the range 0x80 to 0x9F,
      // where Windows-1252 differs from Latin-1.
      text->setCaption(MyGUI::UString("Grüße, Straße – “Öl” € ™"));
    }
    auto* image = window->createWidget<MyGUI::ImageBox>("ImageBox", 0, 0, 40, 40, MyGUI::Align::Center, "");
    image->setImageTexture("ItemPlace.png");
  }
  for (const char* font : kFonts) EXPECT_NE(MyGUI::FontManager::getInstance().getByName(font), nullptr) << font;
  EXPECT_EQ(MyGUI::FontManager::getInstance().getDefaultFont(), "font_DejaVuSans.17");
  for (const char* layer : {"Main", "Popup", "DragAndDrop", "Pointer"})
    EXPECT_TRUE(MyGUI::LayerManager::getInstance().isExist(layer)) << layer;

  MyGUI::PointerManager& pointer = MyGUI::PointerManager::getInstance();
  EXPECT_EQ(pointer.getDefaultPointer(), "arrow");
  EXPECT_EQ(pointer.getLayerName(), "Pointer");
  EXPECT_TRUE(resources.isExist("arrow"));
  pointer.setVisible(true);
  pointer.setPointer("arrow");

  // Read last, so that complaints about the skins, texts, picture and pointer above are all in the
  // log; each line becomes a failure of its own.
  for (const std::string& line : gui_->problemLines()) ADD_FAILURE() << line;
}

TEST_F(GuiMedia, OnlyTheWindowLayersTakeTheMouse) {
  struct Case {
    const char* layer;
    bool picks;
  };
  // Each round asks one layer directly at the middle of a 100 by 100 window, so a hit means that
  // this layer offers its widgets to the mouse, whatever lies in the others.
  for (Case c : {Case{"Main", true}, Case{"Popup", true}, Case{"DragAndDrop", false}, Case{"Pointer", false}}) {
    auto* window = gui()->createWidget<MyGUI::Window>("default", 0, 0, 100, 100, MyGUI::Align::Default, c.layer);
    MyGUI::ILayer* layer = MyGUI::LayerManager::getInstance().getByName(c.layer, false);
    ASSERT_NE(layer, nullptr) << c.layer;
    EXPECT_EQ(layer->getLayerItemByPoint(50, 50) != nullptr, c.picks) << c.layer;
    gui()->destroyWidget(window);
  }
}

// Every letter of Windows-1252 (the game's 8-bit texts) has a glyph of its own in every font.
TEST_F(GuiMedia, FontsCoverEveryWindows1252Letter) {
  for (const char* name : kFonts) {
    auto* font = dynamic_cast<MyGUI::ResourceTrueTypeFont*>(MyGUI::FontManager::getInstance().getByName(name));
    ASSERT_NE(font, nullptr) << name;
    // MyGUI returns the substitute glyph for a code point the font lacks, so a non-null answer is
    // no proof of coverage. Keeping this pointer lets the loop tell the two apart.
    const MyGUI::GlyphInfo* substitute = font->getGlyphInfo(font->getSubstituteCodePoint());
    for (int byte = 0x20; byte <= 0xFF; ++byte) {
      if (byte == 0x7F || byte == 0x81 || byte == 0x8D || byte == 0x8F || byte == 0x90 || byte == 0x9D)
        continue;  // DEL and the five bytes Windows-1252 leaves open
      MyGUI::Char code = static_cast<MyGUI::Char>(platform::cp1252ToWide(static_cast<unsigned char>(byte)));
      const MyGUI::GlyphInfo* glyph = font->getGlyphInfo(code);
      EXPECT_TRUE(glyph != nullptr && glyph != substitute)
          << name << " has no glyph for byte 0x" << std::hex << byte << " (U+" << code << ")";
    }
  }
}

// The log check itself: an old skin name and a missing skin, font and texture are all reported.
TEST_F(GuiMedia, TheLogCheckSeesMissingAndDeprecatedNames) {
  // An unknown skin is logged but does not stop MyGUI, so the window is still there to carry the
  // two children below.
  auto* window = gui()->createWidget<MyGUI::Window>("NoSuchSkin", 0, 0, 10, 10, MyGUI::Align::Default, "Main");
  window->createWidget<MyGUI::TextBox>("StaticText", 0, 0, 10, 10, MyGUI::Align::Default, "")
      ->setFontName("font_NoSuch.12");
  window->createWidget<MyGUI::ImageBox>("ImageBox", 0, 0, 10, 10, MyGUI::Align::Default, "")
      ->setImageTexture("NoSuchTexture.png");
  std::string all;
  for (const std::string& line : gui_->problemLines()) all += line + "\n";
  for (const char* expected : {"NoSuchSkin", "StaticText", "font_NoSuch.12", "NoSuchTexture.png"})
    EXPECT_NE(all.find(expected), std::string::npos) << expected << " not reported in:\n" << all;
}

}  // namespace
}  // namespace kelvanor::test
