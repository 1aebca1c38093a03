#pragma once
// What the rooms above the shell (the windows and the scripts) add to the game. The program
// installs one in Game::rooms before init; a game without (the tests) has no windows and runs
// no script.
#include <memory>

namespace Scripting {
class ScriptScheduler;
}

namespace kelvanor {

class Game;
class ItemWindowCloser;
class PlayerWindows;

class GameRooms {
 public:
  virtual ~GameRooms() = default;
  // Before the world: the script engine, which the game owns.
  virtual std::unique_ptr<Scripting::ScriptScheduler> makeScriptEngine(Game& game) = 0;
  // What the player's keys, Return and its death open, once the player exists.
  virtual PlayerWindows& playerWindows() = 0;
  // What the world closes before the chests and corpses those windows show can go.
  virtual ItemWindowCloser& itemWindows() = 0;
  // init's last step: the status bar, for the whole game.
  virtual void openStatusBar(Game& game) = 0;
  // shutdown's, once the scripts have stopped; nothing when it never opened.
  virtual void closeStatusBar() = 0;
};

}  // namespace kelvanor
