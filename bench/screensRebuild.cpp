// The once-a-second rebuild of the quest log with ten rows and of the attribute panel: each
// throws its MyGUI window away and builds it again with every text, on MyGUI without a screen,
// with a frame after each rebuild as in the game (MyGUI frees destroyed widgets at a frame).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "OgreFramework/WindowManager.h"
#include "Player/Player.h"
#include "Screens/ScreenToggles.h"
#include "Shell/Game.h"
#include "support/HeadlessGui.h"
#include "goals/Goals.h"

namespace {

using kelvanor::Game;
using kelvanor::Panel;
using kelvanor::WindowManager;

const std::filesystem::path kGuiMedia = std::filesystem::path(KELVANOR_GAME_DIR) / "Data" / "GUI";

std::string scratchLog(const char* name) { return (std::filesystem::temp_directory_path() / name).string(); }

const bool goals = kelvanor::bench::goals({
    {"QuestLogRebuildTenRows", "under 1 ms", nullptr, 1e-3},
    {"AttributePanelRebuild", "under 1 ms", nullptr, 1e-3},
});

void rebuild(benchmark::State& state, Panel panel) {
  kelvanor::test::HeadlessGui gui(1280, 1024, {kGuiMedia}, "core.xml", scratchLog("kelvanor-bench-screens-MyGUI.log"));
  Game game;
  // Twelve open quests: the log shows the first ten.
  for (int i = 0; i < 12; ++i) {
    auto* quest = new kelvanor::Quest;
    quest->id = i + 1;
    quest->status = 3;
    quest->name = L"Die Kr\u00E4uter der Heilerin " + std::to_wstring(i + 1);
    quest->gold = 10 * i;
    quest->experience = 12.9f * i;
    game.quests.push_back(quest);
  }
  kelvanor::Player_Init start;
  start.Groesse = 0.5f;
  game.player = std::make_unique<kelvanor::Player>(start);
  game.player->Kraft = 12;
  kelvanor::togglePanel(panel, &game);
  Gui::WidgetWindow* window = WindowManager::getInstance().findWindow(kelvanor::panelWindowName(panel));
  if (!window) {
    state.SkipWithError("the window did not open");
    return;
  }
  if (!kelvanor::bench::missingData(state, gui.problemLines(), "the GUI media"))
    for (auto _ : state) {
      window->create();
      gui.frame();
    }
  state.counters["texts"] = static_cast<double>(window->texts.size());
  WindowManager::getInstance().closeWindow(kelvanor::panelWindowName(panel));
}

void QuestLogRebuildTenRows(benchmark::State& state) { rebuild(state, Panel::QuestLog); }
void AttributePanelRebuild(benchmark::State& state) { rebuild(state, Panel::AttributeLeiste); }
BENCHMARK(QuestLogRebuildTenRows)->Unit(benchmark::kMicrosecond);
BENCHMARK(AttributePanelRebuild)->Unit(benchmark::kMicrosecond);

}  // namespace
