#pragma once
// The game as the script bindings reach it: the few services they use, so that the bindings
// and the script threads can be tested over a small fake. GameScriptWorld is the real one.
#include <OgreVector.h>

#include <cstdint>
#include <string>

namespace kelvanor {
class Figur;
class Player;
class Quest;
}  // namespace kelvanor

namespace Scripting {

// The game clock as the frame leaves it; the hour runs 1 … 24.
struct GameClock {
  double month = 0, day = 0, hour = 1, minute = 0;
};

// Every call is made with scriptMutex held.
class ScriptWorld {
 public:
  virtual ~ScriptWorld() = default;

  // The first figure of that name in the nine loaded sectors; null when there is none.
  virtual kelvanor::Figur* findFigur(const std::wstring& name) = 0;
  // Whether the figure is one of the figures or corpses of the nine loaded sectors.
  virtual bool holdsFigur(const kelvanor::Figur* figur) = 0;
  // The game's player; null before it exists.
  virtual kelvanor::Player* player() = 0;
  // The first quest of the quest list with that id; null when there is none.
  virtual kelvanor::Quest* findQuest(int32_t id) = 0;
  virtual bool holdsQuest(const kelvanor::Quest* quest) = 0;
  virtual GameClock clock() = 0;
  // Level::removeModel on the centre sector; false without one.
  virtual bool removeModel(const std::string& name) = 0;
  // The distance from `from` straight down to the nearest body, −1 when none is within `length`.
  virtual float groundBelow(const Ogre::Vector3& from, float length) = 0;
};

}  // namespace Scripting
