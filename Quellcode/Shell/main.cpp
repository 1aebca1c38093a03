// The program: one game, started, run and torn down.
#include "Shell/Game.h"
#include "Base/Logbuch.h"
#include "OgreFramework/OgreFramework.h"

int main() {
  // "LOGBUCH.log" starts empty with every run, before anything can log.
  kelvanor::Logbuch::instance();
  kelvanor::Game game;
  if (game.init()) game.run();
  game.shutdown();
  delete kelvanor::OgreFramework::getSingletonPtr();
  return 0;
}
