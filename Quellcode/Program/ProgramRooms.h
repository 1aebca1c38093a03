#pragma once
// The rooms above the shell put together for one game: the windows the player asks for, each
// passed on to the room that owns it, the item windows the world closes, the status bar and the
// script engine.
#include "ItemWindows/ItemWindowToggles.h"
#include "Player/PlayerWindows.h"
#include "Shell/GameRooms.h"

namespace kelvanor {

class Game;

// The player's windows: the item windows, the screens and the dialog side by side, none
// knowing another.
class GameWindows final : public PlayerWindows {
 public:
  GameWindows(Game& game, GameItemWindows& items) : game_(game), items_(items) {}

  void openDialog(Player& player) override;
  void toggleKiste(Player& player) override;
  void toggleLeiche(Player& player) override;
  void toggleInventar(Player& player) override;
  void toggleAttributeLeiste(Player& player) override;
  void toggleHelpScreen(Player& player) override;
  void toggleCredits(Player& player) override;
  void toggleWorldMap(Player& player) override;
  void toggleQuestLog(Player& player) override;
  void showDeathPicture(Player& player) override;

 private:
  Game& game_;
  GameItemWindows& items_;
};

class ProgramRooms final : public GameRooms {
 public:
  explicit ProgramRooms(Game& game) : items_(game), windows_(game, items_) {}

  std::unique_ptr<Scripting::ScriptScheduler> makeScriptEngine(Game& game) override;
  PlayerWindows& playerWindows() override { return windows_; }
  ItemWindowCloser& itemWindows() override { return items_; }
  void openStatusBar(Game& game) override;
  void closeStatusBar() override;

 private:
  GameItemWindows items_;
  GameWindows windows_;
};

}  // namespace kelvanor
