#pragma once
// The script bindings' world over the real game: its world grid, player, quest list, clock and
// physics ray.
#include <memory>

#include "Scripting/ScriptWorld.h"

namespace kelvanor {
class Game;
}

namespace Scripting {

class ScriptEngine;

class GameScriptWorld : public ScriptWorld {
 public:
  explicit GameScriptWorld(kelvanor::Game& game) : game(game) {}

  kelvanor::Figur* findFigur(const std::wstring& name) override;
  bool holdsFigur(const kelvanor::Figur* figur) override;
  kelvanor::Player* player() override;
  kelvanor::Quest* findQuest(int32_t id) override;
  bool holdsQuest(const kelvanor::Quest* quest) override;
  GameClock clock() override;
  bool removeModel(const std::string& name) override;
  float groundBelow(const Ogre::Vector3& from, float length) override;

 private:
  kelvanor::Game& game;
};

// The game's script engine over this world.
std::unique_ptr<ScriptEngine> makeGameScriptEngine(kelvanor::Game& game);

}  // namespace Scripting
