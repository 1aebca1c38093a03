// One answer in a dialog: the step (the target node, its wrapped text and answers) and the
// rebuild of the whole window "DialogNSC", on MyGUI without a screen, for the longest page of
// the demo dialogs that a plain answer or an opening leads to.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "Creatures/Lebewesen.h"
#include "Dialogs/Dialog.h"
#include "OgreFramework/WindowManager.h"
#include "support/HeadlessGui.h"
#include "goals/Goals.h"

namespace {

namespace fs = std::filesystem;
using kelvanor::Dialog;
using kelvanor::DialogServices;

const fs::path kGame = KELVANOR_GAME_DIR;

struct Step {
  std::string file;
  int32_t node = 0;
  int16_t answer = 0;
  std::size_t length = 0;
};

DialogServices quietServices(kelvanor::Lebewesen& player) {
  DialogServices services;
  services.conversation.player = &player;
  services.queueScript = [](const std::string&) { return true; };
  return services;
}

// The step without cost, reward or script whose page is the longest of the demo: an answer, or
// the opening (answer 0 from the first node).
Step longestPlainStep(kelvanor::Lebewesen& player) {
  Step best;
  std::error_code missing;
  for (const auto& entry : fs::directory_iterator(kGame / "Dialoge", missing)) {
    const std::string file = "Dialoge/" + entry.path().filename().string();
    Dialog probe(quietServices(player));
    probe.load(file);
    if (probe.advance()) {
      const std::size_t length = probe.conversation.characterText.size() + probe.conversation.answersText.size();
      if (length > best.length) best = {file, probe.conversation.nodes.begin()->first, 0, length};
    }
    for (const auto& [id, node] : probe.conversation.nodes) {
      for (std::size_t n = 0; n < node.options.size(); ++n) {
        const kelvanor::DialogOption& o = node.options[n];
        if (!o.costItem.empty() || !o.rewardItem.empty() || !o.scriptPath.empty()) continue;
        probe.conversation.current = probe.conversation.nodes.find(id);
        probe.conversation.answer = static_cast<int16_t>(n + 1);
        if (!probe.advance()) continue;
        const std::size_t length = probe.conversation.characterText.size() + probe.conversation.answersText.size();
        if (length > best.length) best = {file, id, static_cast<int16_t>(n + 1), length};
      }
    }
  }
  return best;
}

const bool goals = kelvanor::bench::goals({
    {"DialogAnswerWithPageRebuild", "under 1 ms", nullptr, 1e-3},
    {"DialogAnswerStepOnly", "none (the step without the rebuild)", "DialogAnswerWithPageRebuild"},
});

// The answer again and again, with the window's rebuild or without it (the step alone).
void answerAgainAndAgain(benchmark::State& state, bool rebuild) {
  fs::current_path(kGame);
  kelvanor::test::HeadlessGui gui(1280, 1024, {kGame / "Data" / "GUI"}, "core.xml",
                                  (fs::temp_directory_path() / "kelvanor-bench-dialog-MyGUI.log").string());
  kelvanor::Lebewesen player;
  player.Name = L"Jorin";
  const Step step = longestPlainStep(player);
  if (kelvanor::bench::missingData(state, step.length == 0, "the demo dialogs in Dialoge/")) return;
  auto* dialog = new Dialog(quietServices(player));
  if (!kelvanor::WindowManager::getInstance().addWindow(Dialog::WindowName, dialog, true)) {
    state.SkipWithError("a dialog was open already");
    return;
  }
  dialog->load(step.file);
  dialog->init();
  dialog->create();
  if (kelvanor::bench::missingData(state, gui.problemLines(), "the GUI media")) {
    kelvanor::WindowManager::getInstance().closeWindow(Dialog::WindowName);
    return;
  }
  const auto from = dialog->conversation.nodes.find(step.node);
  for (auto _ : state) {
    dialog->conversation.current = from;
    dialog->conversation.answer = step.answer;
    if (!dialog->advance()) state.SkipWithError("the answer ended the dialog");
    if (rebuild) dialog->create();
  }
  state.SetLabel(step.file + " node " + std::to_string(step.node) + " answer " + std::to_string(step.answer) +
                 ", " + std::to_string(step.length) + " characters");
  kelvanor::WindowManager::getInstance().closeWindow(Dialog::WindowName);
}

void DialogAnswerWithPageRebuild(benchmark::State& state) { answerAgainAndAgain(state, true); }
BENCHMARK(DialogAnswerWithPageRebuild)->Unit(benchmark::kMicrosecond);

void DialogAnswerStepOnly(benchmark::State& state) { answerAgainAndAgain(state, false); }
BENCHMARK(DialogAnswerStepOnly)->Unit(benchmark::kMicrosecond);

}  // namespace
