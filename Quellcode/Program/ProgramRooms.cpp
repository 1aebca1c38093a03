#include "Program/ProgramRooms.h"

#include "Dialogs/DialogOpener.h"
#include "Screens/ScreenToggles.h"
#include "Screens/StatusLeiste.h"
#include "Scripting/GameScriptWorld.h"
#include "Scripting/ScriptEngine.h"

namespace kelvanor {

void GameWindows::openDialog(Player&) { openDialogNearPlayer(game_); }
void GameWindows::toggleKiste(Player& player) { items_.toggleKiste(player); }
void GameWindows::toggleLeiche(Player& player) { items_.toggleLeiche(player); }
void GameWindows::toggleInventar(Player& player) { items_.toggleInventar(player); }
void GameWindows::toggleAttributeLeiste(Player&) { togglePanel(Panel::AttributeLeiste, &game_); }
void GameWindows::toggleHelpScreen(Player&) { togglePanel(Panel::HelpScreen, &game_); }
void GameWindows::toggleCredits(Player&) { togglePanel(Panel::Credits, &game_); }
void GameWindows::toggleWorldMap(Player&) { togglePanel(Panel::WorldMap, &game_); }
void GameWindows::toggleQuestLog(Player&) { togglePanel(Panel::QuestLog, &game_); }
void GameWindows::showDeathPicture(Player&) { kelvanor::showDeathPicture(&game_); }

std::unique_ptr<Scripting::ScriptScheduler> ProgramRooms::makeScriptEngine(Game& game) {
  return Scripting::makeGameScriptEngine(game);
}

void ProgramRooms::openStatusBar(Game& game) { openStatusLeiste(game); }

void ProgramRooms::closeStatusBar() { closeStatusLeiste(); }

}  // namespace kelvanor
