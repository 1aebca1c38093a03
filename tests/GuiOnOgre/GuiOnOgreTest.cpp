// The GUI media on the real engine: Ogre with RenderSystem_GL in a window of an X display of
// our own (Mesa's software renderer), MyGUI's Ogre platform, the game's core file and shaders.
// Fails on any warning or error in "MyGUI.log" and checks that the shaders really draw.
#include <gtest/gtest.h>

#include <MYGUI/MyGUI.h>
#include <OGRE/Ogre.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

#include "OgreFramework/WindowManager.h"
#include "Screens/StatusLeiste.h"
#include "support/HeadlessEngine.h"
#include "support/HeadlessGui.h"
#include "support/OwnXDisplay.h"
#include "support/TestSupport.h"

#if defined(__SANITIZE_ADDRESS__)
// Debian's Ogre 1.12 image codec (Codec_STBI) frees with delete[] what stb_image got from malloc,
// and Mesa's GL driver leaves allocations behind once it is unloaded; neither is ours to mend.
// Our own code's leaks are found by the tests on MyGUI without a screen.
extern "C" const char* __asan_default_options() { return "alloc_dealloc_mismatch=0:detect_leaks=0"; }
#endif

namespace kelvanor::test {
namespace {

const int kWidth = 1024;
const int kHeight = 768;

struct Rgb {
  int r, g, b;
};

class GuiOnOgre : public ::testing::Test {
 protected:
  void SetUp() override { start(true); }

  void start(bool withMedia) {
    // The GUI writes "MyGUI.log" where it runs: a folder of each test's own.
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    home_ = std::filesystem::current_path();
    std::filesystem::current_path(scratchFolder(std::string(info->test_suite_name()) + "." + info->name()));
    display_ = std::make_unique<OwnXDisplay>(kWidth, kHeight);
    ASSERT_TRUE(display_->running()) << display_->error();
    std::filesystem::remove("MyGUI.log");
    // The engine's log to its file only.
    EngineOptions options;
    options.logFile("Ogre.log").window(kWidth, kHeight, "GUI media");
    if (withMedia) options.folder(gameDir() / "Data" / "GUI");
    engine_ = std::make_unique<HeadlessEngine>(options);
    ASSERT_NE(engine_->window, nullptr) << engine_->problem;
    window_ = engine_->window;
    scene_ = engine_->scene;
  }

  void TearDown() override {
    WindowManager::getInstance().shutdown();
    window_ = nullptr;
    scene_ = nullptr;
    engine_.reset();
    display_.reset();
    std::filesystem::current_path(home_);
  }

  void render(int frames) {
    for (int i = 0; i < frames; ++i) engine_->root->renderOneFrame();
  }

  // The window's pixels after the last frame.
  std::vector<Rgb> screenshot() {
    Ogre::PixelBox box(kWidth, kHeight, 1, Ogre::PF_BYTE_RGBA);
    std::vector<unsigned char> bytes(box.getConsecutiveSize());
    box.data = bytes.data();
    window_->copyContentsToMemory(box, box);
    if (const char* keep = std::getenv("KELVANOR_KEEP_SCREENSHOT")) {
      Ogre::Image image;
      image.loadDynamicImage(bytes.data(), kWidth, kHeight, 1, Ogre::PF_BYTE_RGBA);
      image.save(keep);
    }
    std::vector<Rgb> pixels(kWidth * kHeight);
    for (int i = 0; i < kWidth * kHeight; ++i) {
      Ogre::ColourValue c = box.getColourAt(i % kWidth, i / kWidth, 0);
      pixels[i] = {static_cast<int>(c.r * 255), static_cast<int>(c.g * 255), static_cast<int>(c.b * 255)};
    }
    return pixels;
  }

  static Rgb average(const std::vector<Rgb>& pixels, int x0, int y0, int x1, int y1) {
    long r = 0, g = 0, b = 0, n = 0;
    for (int y = y0; y < y1; ++y) {
      for (int x = x0; x < x1; ++x, ++n) {
        r += pixels[y * kWidth + x].r;
        g += pixels[y * kWidth + x].g;
        b += pixels[y * kWidth + x].b;
      }
    }
    return {static_cast<int>(r / n), static_cast<int>(g / n), static_cast<int>(b / n)};
  }

  static int countPixels(const std::vector<Rgb>& pixels, int x0, int y0, int x1, int y1, bool (*test)(Rgb)) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) n += test(pixels[y * kWidth + x]) ? 1 : 0;
    return n;
  }

  std::filesystem::path home_;
  std::unique_ptr<OwnXDisplay> display_;
  std::unique_ptr<HeadlessEngine> engine_;
  Ogre::RenderWindow* window_ = nullptr;
  Ogre::SceneManager* scene_ = nullptr;
};

TEST_F(GuiOnOgre, MediaLoadAndDrawWithoutAWarning) {
  WindowManager& manager = WindowManager::getInstance();
  ASSERT_TRUE(manager.initialise(window_, scene_));
  ASSERT_NE(manager.gui, nullptr);
  MyGUI::Gui* gui = manager.gui;
  ViewScale view = manager.viewScale();
  EXPECT_EQ(view.width, kWidth);
  EXPECT_EQ(view.height, kHeight);

  // Every window skin with texts in every font, and the item cell picture.
  const char* skins[] = {"default", "AttributeLeiste", "KelvanorDialog", "Worldmap",
                         "KelvanorInventar", "KelvanorKiste", "KelvanorLeiche", "RotatingSkin"};
  int left = 0;
  for (const char* skin : skins) {
    auto* window = gui->createWidget<MyGUI::Window>(skin, left, 0, 120, 300, MyGUI::Align::Default, "Main");
    int top = 5;
    for (const char* font : {"font_DejaVuSans.17", "font_Tristram.19", "font_DumbeldorWide.23"}) {
      auto* text = window->createWidget<MyGUI::TextBox>("TextBox", 5, top, 110, 25, MyGUI::Align::Stretch, "");
      text->setFontName(font);
      text->setCaption(MyGUI::UString("Äöü ß € „x“"));
      top += 30;
    }
    window->createWidget<MyGUI::ImageBox>("ImageBox", 5, top, 40, 40, MyGUI::Align::Center, "")
        ->setImageTexture("ItemPlace.png");
    left += 125;
  }
  // The status bar's skin and texts at their places, and the pointer.
  StatusLeiste::Values values;
  values.hour = 6;
  values.minute = 30;
  values.messages = {L"F1 ruft eine hilfreiche Schriftrolle auf."};
  StatusLeiste::Placement bar = StatusLeiste::placement(view);
  auto* statusBar = gui->createWidget<MyGUI::Window>("StatusLeiste", bar.x, bar.y, bar.width, bar.height,
                                                     MyGUI::Align::Default, "Main", "StatusLeiste");
  for (const StatusLeiste::Line& line : StatusLeiste::lines(values, view)) {
    auto* text = statusBar->createWidget<MyGUI::TextBox>("TextBox", line.x, line.y, line.width, line.height,
                                                         MyGUI::Align::Stretch, "");
    text->setFontName("font_DejaVuSans.17");
    text->setCaption(MyGUI::UString(line.caption));
    text->setTextColour(line.colour == "white" ? MyGUI::Colour::White : MyGUI::Colour::Black);
  }
  MyGUI::PointerManager::getInstance().setVisible(true);
  MyGUI::InputManager::getInstance().injectMouseMove(600, 400, 0);

  render(3);
  std::vector<Rgb> pixels = screenshot();

  // Nothing drawn where there is no widget: the viewport's black.
  Rgb empty = average(pixels, 100, 400, 500, 600);
  EXPECT_LT(empty.r + empty.g + empty.b, 10) << "background " << empty.r << "," << empty.g << "," << empty.b;
  // The bar's leather, away from its texts (design x 700..780 is free of text).
  Rgb leather = average(pixels, 700, bar.y + 20, 780, bar.y + 90);
  EXPECT_GT(leather.r, 100);
  EXPECT_GT(leather.r, leather.b + 30) << "the bar's skin is not drawn: " << leather.r << "," << leather.g << ","
                                        << leather.b;
  // Black text in the bar ("Uhrzeit" at 794, 25) and white text (the message at 275, 55).
  int ink = countPixels(pixels, 794, bar.y + 25, 844, bar.y + 40, [](Rgb p) { return p.r + p.g + p.b < 150; });
  EXPECT_GT(ink, 20) << "no black text drawn";
  int chalk = countPixels(pixels, 275, bar.y + 55, 600, bar.y + 75, [](Rgb p) { return p.r + p.g + p.b > 600; });
  EXPECT_GT(chalk, 20) << "no white text drawn";
  // The parchment of "KelvanorDialog" (the third window).
  Rgb parchment = average(pixels, 260, 150, 360, 250);
  EXPECT_GT(parchment.r, 150);
  // The pointer's light fill just below its tip.
  Rgb pointer = average(pixels, 603, 410, 605, 412);
  EXPECT_GT(pointer.r + pointer.g + pointer.b, 500) << "no pointer drawn";

  MyGUI::LogManager::getInstance().flush();
  for (const std::string& line : myguiProblemLines("MyGUI.log")) ADD_FAILURE() << "MyGUI.log: " << line;
}

// Without its media the GUI does not start, and the registry stays usable without it.
class GuiOnOgreWithoutMedia : public GuiOnOgre {
 protected:
  void SetUp() override { start(false); }
};

TEST_F(GuiOnOgreWithoutMedia, StartFailsAndLeavesNoGui) {
  WindowManager& manager = WindowManager::getInstance();
  EXPECT_FALSE(manager.initialise(window_, scene_));
  EXPECT_EQ(manager.gui, nullptr);
  manager.closeWindow("STATUSLEISTE");
  EXPECT_EQ(manager.viewScale().width, 1024);
}

}  // namespace
}  // namespace kelvanor::test
