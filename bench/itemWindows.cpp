// The item windows on the main thread, on MyGUI without a screen: one pick-up, drop and
// write-back in the equipment window with a full backpack and all 17 slots worn, followed by the
// window's whole rebuild; and the item popup's once-a-second rebuild for the demo item with the
// longest description.
#include <benchmark/benchmark.h>

#include <MYGUI/MyGUI.h>

#include <filesystem>
#include <memory>

#include "ItemWindows/Inventar.h"
#include "ItemWindows/ItemInformation.h"
#include "ItemWindows/ItemWindowToggles.h"
#include "Items/Item.h"
#include "OgreFramework/WindowManager.h"
#include "support/HeadlessGui.h"
#include "support/PlayerForTheRoad.h"
#include "goals/Goals.h"

namespace {

using kelvanor::WindowManager;

const std::filesystem::path kGame = KELVANOR_GAME_DIR;

std::string scratchLog() { return (std::filesystem::temp_directory_path() / "kelvanor-bench-items-MyGUI.log").string(); }

class InGame {
 public:
  InGame() : before_(std::filesystem::current_path()) { std::filesystem::current_path(kGame); }
  ~InGame() { std::filesystem::current_path(before_); }

 private:
  std::filesystem::path before_;
};

const bool goals = kelvanor::bench::goals({
    {"EquipmentPickUpDropAndRebuild/whole_window", "under 2 ms", nullptr, 2e-3},
    {"EquipmentPickUpDropAndRebuild/grids", "none (the grids a drop touches)", "EquipmentPickUpDropAndRebuild/whole_window"},
    {"ItemPopupRebuild", "under 1 ms", nullptr, 1e-3},
});

void EquipmentPickUpDropAndRebuild(benchmark::State& state, bool wholeWindow) {
  InGame inGame;
  kelvanor::test::HeadlessGui gui(1280, 1024, {kGame / "Data" / "GUI", kGame / "Data" / "Textures"}, "core.xml",
                                  scratchLog());
  auto player = kelvanor::test::playerFromTheGamesFile();
  kelvanor::test::equipForTheRoad(*player);
  bool popupOpen = false;
  kelvanor::toggleInventar({player.get(), &popupOpen});
  auto* window = dynamic_cast<kelvanor::Inventar*>(WindowManager::getInstance().findWindow("INVENTAR"));
  const bool full = window && player->backpack.size() == 64;
  if (kelvanor::bench::missingData(state, !full, "the player's file or the items of the full backpack") ||
      kelvanor::bench::missingData(state, gui.problemLines(), "the GUI media or the item images")) {
    kelvanor::toggleInventar({player.get(), &popupOpen});
    return;
  }
  const kelvanor::GridArea backpack = window->container("InventarBackpack")->area();
  const int x = backpack.left + 5, y = backpack.top + 5;
  for (auto _ : state) {
    window->mouseMoved(x, y);
    window->mouseClicked("left");
    window->mouseClicked("left");
    if (wholeWindow) window->create();
    // The frame's start, where MyGUI frees the widgets destroyed since the last one.
    gui.gui()->frameEvent(0.0f);
  }
  if (window->draggedItem || player->backpack.size() != 64) state.SkipWithError("the item did not go back");
  kelvanor::toggleInventar({player.get(), &popupOpen});
}
// What a drop rebuilds (the grids it touches), and that followed by the whole window.
BENCHMARK_CAPTURE(EquipmentPickUpDropAndRebuild, grids, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(EquipmentPickUpDropAndRebuild, whole_window, true)->Unit(benchmark::kMillisecond);

void ItemPopupRebuild(benchmark::State& state) {
  InGame inGame;
  kelvanor::test::HeadlessGui gui(1280, 1024, {kGame / "Data" / "GUI", kGame / "Data" / "Textures"}, "core.xml",
                                  scratchLog());
  std::unique_ptr<kelvanor::Item> blade(kelvanor::loadItem("Items/Flammenklinge.txt"));
  if (kelvanor::bench::missingData(state, !blade, "Items/Flammenklinge.txt")) return;
  auto* popup = new kelvanor::ItemInformation();
  if (!WindowManager::getInstance().addWindow(kelvanor::ItemInformationName, popup, false)) {
    state.SkipWithError("the item popup was open already");
    return;
  }
  popup->setItem(blade.get());
  popup->create();
  if (kelvanor::bench::missingData(state, gui.problemLines(), "the GUI media or the item's image")) {
    WindowManager::getInstance().closeWindow(kelvanor::ItemInformationName);
    return;
  }
  for (auto _ : state) {
    popup->create();
    gui.gui()->frameEvent(0.0f);
  }
  WindowManager::getInstance().closeWindow(kelvanor::ItemInformationName);
}
BENCHMARK(ItemPopupRebuild)->Unit(benchmark::kMicrosecond);

}  // namespace
