// The program: one game, with its windows and scripts, started, run and torn down.
#include <cstdio>

#include "Base/Logbuch.h"
#include "Base/UserInputManager.h"
#include "OgreFramework/OgreFramework.h"
#include "Program/ProgramRooms.h"
#include "Shell/Game.h"
#include "Sound/SoundManager.h"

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
  delete kelvanor::OgreFramework::getSingletonPtr();
  // What shutdown leaves: the input manager that the engine's devices called until now, and
  // the sound. Freed last, so that a leak check at the end sees only what was really lost.
  delete game.inputManager;
  delete game.soundManager;
  return 0;
}
