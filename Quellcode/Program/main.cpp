// The program: one game, with its windows and scripts, started, run and torn down.
#include <cstdio>

#include "Base/Logbuch.h"
#include "Program/ProgramRooms.h"
#include "Shell/Game.h"

int main() {
  // Scripts print with Lua's print, which does not flush: each line reaches a pipe at once.
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  // "LOGBUCH.log" starts empty with every run, before anything can log.
  kelvanor::Logbuch::instance();
  kelvanor::Game game;
  kelvanor::ProgramRooms rooms(game);
  game.rooms = &rooms;
  if (game.init()) game.run();
  game.shutdown();
  // The engine, the input and the sound go with the game, last.
  return 0;
}
