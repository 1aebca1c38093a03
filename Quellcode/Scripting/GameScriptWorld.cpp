#include "Scripting/GameScriptWorld.h"

#include <algorithm>

#include "Creatures/Figur.h"
#include "OgreFramework/OgreFramework.h"
#include "Scripting/ScriptEngine.h"
#include "Shell/Game.h"
#include "World/Level.h"
#include "World/WorldManager.h"

namespace Scripting {

kelvanor::Figur* GameScriptWorld::findFigur(const std::wstring& name) {
  return game.worldManager ? game.worldManager->findFigur(name) : nullptr;
}

bool GameScriptWorld::holdsFigur(const kelvanor::Figur* figur) {
  if (!game.worldManager || !figur) return false;
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      const kelvanor::Level* level = game.worldManager->level(i, j);
      if (!level) continue;
      if (level->holds(figur)) return true;
      for (const auto& corpse : level->corpses)
        if (corpse->figur == figur) return true;
    }
  }
  return false;
}

kelvanor::Player* GameScriptWorld::player() { return game.player.get(); }

kelvanor::Quest* GameScriptWorld::findQuest(int32_t id) {
  // Null entries are skipped, and the first quest with the id wins.
  for (kelvanor::Quest* quest : game.quests)
    if (quest && quest->id == id) return quest;
  return nullptr;
}

bool GameScriptWorld::holdsQuest(const kelvanor::Quest* quest) {
  return quest && std::find(game.quests.begin(), game.quests.end(), quest) != game.quests.end();
}

GameClock GameScriptWorld::clock() {
  GameClock now;
  if (const kelvanor::OgreFramework* framework = kelvanor::OgreFramework::getSingletonPtr()) {
    now.month = framework->month;
    now.day = framework->day;
    now.hour = framework->hour;
    now.minute = framework->minute;
  }
  return now;
}

bool GameScriptWorld::removeModel(const std::string& name) {
  // Of the indices 0 to 2, (1, 1) is the middle sector.
  kelvanor::Level* centre = game.worldManager ? game.worldManager->level(1, 1) : nullptr;
  return centre && centre->removeModel(name);
}

float GameScriptWorld::groundBelow(const Ogre::Vector3& from, float length) {
  // The result is the distance down to the hit; teleportFigur takes a negative one as no ground.
  return kelvanor::castWorldRay(from, Ogre::Vector3::NEGATIVE_UNIT_Y, length, kelvanor::RayFaces::Both);
}

std::unique_ptr<ScriptEngine> makeGameScriptEngine(kelvanor::Game& game) {
  return std::make_unique<ScriptEngine>(std::make_unique<GameScriptWorld>(game));
}

}  // namespace Scripting
