// One rebuild of the status bar (its whole MyGUI window with 19 texts), as the once-a-second
// handler does it. On MyGUI without a screen (the widget work alone), and on the real engine in
// an X display of its own: a frame with a rebuild against a frame without one.
#include <benchmark/benchmark.h>

#include <MYGUI/MyGUI.h>
#include <OGRE/Ogre.h>

#include <filesystem>
#include <memory>

#include "Shell/Game.h"
#include "OgreFramework/WindowManager.h"
#include "Screens/StatusLeiste.h"
#include "support/HeadlessEngine.h"
#include "support/HeadlessGui.h"
#include "support/OwnXDisplay.h"
#include "goals/Goals.h"

namespace {

using kelvanor::Game;
using kelvanor::StatusLeiste;
using kelvanor::WindowManager;

const std::filesystem::path kGuiMedia = std::filesystem::path(KELVANOR_GAME_DIR) / "Data" / "GUI";

std::string scratchLog(const char* name) {
  return (std::filesystem::temp_directory_path() / name).string();
}

StatusLeiste* openBar(Game& game) {
  for (int i = 0; i < 5; ++i) game.addMessage(L"Eine Stunde gewartet!");
  auto* bar = new StatusLeiste(&game);
  WindowManager::getInstance().addWindow("STATUSLEISTE", bar, false);
  bar->init();
  bar->create();
  return bar;
}

// The rebuild without a screen against one frame; the frame with a rebuild against the same
// frame without one, rendered in the same run.
const bool goals = kelvanor::bench::goals({
    {"StatusBarRebuildWithoutScreen", "under 2 ms", nullptr, 2e-3},
    {"StatusBarFrame/without_rebuild", "none (the engine's rendering by Mesa's software GL)"},
    {"StatusBarFrame/with_rebuild", "none", "StatusBarFrame/without_rebuild"},
});

void StatusBarRebuildWithoutScreen(benchmark::State& state) {
  kelvanor::test::HeadlessGui gui(1280, 1024, {kGuiMedia}, "core.xml", scratchLog("kelvanor-bench-MyGUI.log"));
  Game game;
  StatusLeiste* bar = openBar(game);
  if (!kelvanor::bench::missingData(state, gui.problemLines(), "the GUI media"))
    for (auto _ : state) bar->create();
  WindowManager::getInstance().closeWindow("STATUSLEISTE");
}
BENCHMARK(StatusBarRebuildWithoutScreen)->Unit(benchmark::kMicrosecond);

// The engine with the game's GUI in a 1280 × 1024 window; rendering by Mesa's software GL.
class Engine {
 public:
  Engine() : display_(1280, 1024) {
    if (!display_.running()) return;
    engine_ = std::make_unique<kelvanor::test::HeadlessEngine>(
        kelvanor::test::EngineOptions()
            .logFile(scratchLog("kelvanor-bench-Ogre.log"))
            .window(1280, 1024, "bench")
            .folder(kGuiMedia));
    if (engine_->window)
      ready_ = WindowManager::getInstance().initialise(engine_->window, engine_->scene);
  }
  ~Engine() {
    WindowManager::getInstance().shutdown();
    engine_.reset();
  }
  bool ready() const { return ready_; }
  void frame() { engine_->root->renderOneFrame(); }

 private:
  kelvanor::test::OwnXDisplay display_;
  std::unique_ptr<kelvanor::test::HeadlessEngine> engine_;
  bool ready_ = false;
};

void StatusBarFrame(benchmark::State& state, bool rebuild) {
  Engine engine;
  if (!engine.ready()) {
    state.SkipWithError("no engine window (Xvfb, RenderSystem_GL or the GUI media missing)");
    return;
  }
  Game game;
  StatusLeiste* bar = openBar(game);
  for (int i = 0; i < 5; ++i) engine.frame();
  for (auto _ : state) {
    if (rebuild) bar->create();
    engine.frame();
  }
  WindowManager::getInstance().closeWindow("STATUSLEISTE");
}
BENCHMARK_CAPTURE(StatusBarFrame, without_rebuild, false)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK_CAPTURE(StatusBarFrame, with_rebuild, true)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
