#pragma once
// MyGUI without a screen, for unit tests of windows: a render manager that draws nothing and a
// data manager that reads the media from folders. Textures are looked up like the engine's
// platform does, so a missing texture is logged the same way ("Texture 'X' not found").
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace MyGUI {
class Gui;
class LogManager;
}  // namespace MyGUI

namespace kelvanor::test {

class HeadlessGui {
 public:
  // Starts MyGUI on the core file found in the folders (the game's GUI media by default) and
  // hands it to the window manager. Logs to `logFile`; by default "mygui-logs/<test>.log" in the
  // working directory, so that tests running side by side keep their logs apart.
  explicit HeadlessGui(int viewWidth = 1024, int viewHeight = 764,
                       std::vector<std::filesystem::path> mediaFolders = {},
                       std::string coreFile = "core.xml", std::string logFile = "");
  ~HeadlessGui();
  HeadlessGui(const HeadlessGui&) = delete;
  HeadlessGui& operator=(const HeadlessGui&) = delete;

  MyGUI::Gui* gui() const { return gui_; }
  void setViewSize(int width, int height);
  // What a rendered frame does besides drawing: MyGUI frees the widgets destroyed since the
  // last frame only then (until then each destruction searches all of them).
  void frame(float seconds = 0.016f);

  // The lines of the log at level Warning, Error or Critical.
  std::vector<std::string> problemLines() const;
  const std::string& logFile() const { return logFile_; }

  class Render;
  class Data;

 private:
  std::string logFile_;
  std::unique_ptr<MyGUI::LogManager> log_;
  std::unique_ptr<Data> data_;
  std::unique_ptr<Render> render_;
  MyGUI::Gui* gui_ = nullptr;
};

// Closes the GUI (with every window still open) and fails the test once for each warning or
// error it logged. Nothing without a GUI.
void closeGuiReportingProblems(std::unique_ptr<HeadlessGui>& gui);

// The lines of a MyGUI log file at level Warning, Error or Critical.
std::vector<std::string> myguiProblemLines(const std::filesystem::path& logFile);

}  // namespace kelvanor::test
