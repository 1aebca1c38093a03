#pragma once
// Every living thing of a sector but the player: the creatures of the creature records, made
// from a creature file, and the characters of the FIGUR records. Each has a model, animations,
// a wander area, view and attack ranges, an optional alert sound and a small state machine;
// each frame its sector moves it, lets it decide and advances its state. Hostile creatures
// notice and chase the player; creatures of the two camps fight each other.
#include <OgreVector.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Creatures/FigurState.h"
#include "Creatures/Lebewesen.h"
#include "OgreFramework/SceneHandles.h"

namespace Ogre {
class Entity;
class SceneNode;
}  // namespace Ogre

namespace kelvanor {

class AnimationController;
class PlayerView;
struct CreatureServices;

// The start values of a FIGUR character.
class Figur_Init : public Lebewesen_Init {
 public:
  const CreatureServices* services = nullptr;  // not owned; none makes no character
  Ogre::Vector3 position = Ogre::Vector3::ZERO;  // world units: the record's plus the origin
  Ogre::Vector3 home = Ogre::Vector3::ZERO;      // as the record writes it
  Ogre::Vector3 scale = Ogre::Vector3::ZERO;
  float yaw = 0;  // degrees
  float hitRange = 0;
  float viewRange = 0;
  float yOffset = 0;
  float yawOffset = 0;
  bool hostile = false;
  float soundVolume = 0;
  std::string meshFile;    // at most 299 bytes
  std::string entityName;  // at most 299 bytes
  std::string soundPath;   // at most 199 bytes
};

class Figur : public Lebewesen {
 public:
  Figur();
  // The controller, then the model (its node and entity), then the creature base.
  ~Figur() override;

  // From the creature file `file`, element `kind`, with the display name from the name list of
  // the game's language. False (and no model) when the values are rejected or the model cannot
  // be made.
  bool initFromXml(const std::string& kind, const std::string& entityName, float x, float y,
                   float z, const CreatureServices* services, const std::string& file);
  bool initFromLevel(Figur_Init& start);

  // One frame, in this order, while Lebewesen::state is not 2.
  void move();
  // The figures are those of the creature's sector, itself among them.
  void think(const std::vector<std::unique_ptr<Figur>>& figures);
  void updateState(int16_t currentAction);

  // Where to walk; the height is the ground below plus yOffset.
  void setMoveTarget(float x, float z);
  void pickWanderTarget();
  void setAlert(bool on);
  std::string getKind() const { return kind; }

  // The player's blow on this creature, and this creature's blow.
  void receivePlayerAttack();
  void strike();

  // A creature is never saved: reading it is refused in the log book.
  void serialize(serialize::Exchanger<wchar_t>& exchanger) override;

  // Drops `gone` as the creature it fights; its sector calls this before deleting `gone`.
  void forgetTarget(const Figur* gone);

  Ogre::SceneNode* node() const;

  int32_t aiState = AiUnset;
  std::string kind;
  std::string narrowName;  // written as "Name"; nothing fills it
  Ogre::Vector3 position = Ogre::Vector3::ZERO;
  Ogre::Vector3 home = Ogre::Vector3::ZERO;
  Ogre::Vector3 moveTarget = Ogre::Vector3::ZERO;
  Ogre::Vector3 scale = Ogre::Vector3::ZERO;
  float targetDistance = 99999;
  float heading = 0;  // degrees
  float hitRange = 0;
  float viewRange = 0;
  float yOffset = 0;
  float yawOffset = 0;
  bool alert = false;
  bool hostile = false;
  std::wstring modelPath;  // written as "PathM"; nothing fills it
  std::wstring soundPath;
  float soundVolume = 0;
  std::unique_ptr<AnimationController> animation;
  float orientationAngles[3] = {0, 0, 0};    // pitch, yaw, roll in degrees
  float wanderArea[4] = {0, 0, 0, 0};        // xMin, zMin, xMax, zMax
  const CreatureServices* services = nullptr;  // not owned: the world grid's
  scene::ModelHandle entity;       // on a node of its own
  Figur* targetFigur = nullptr;    // not owned
  bool targetsPlayer = false;
  int16_t action = ActionNone;

 private:
  void resetWorkingFields();
  // The distance down to the ground from (x, y, z), −1 when no body is below.
  float groundDistance(float x, float y, float z) const;
  // Makes the model, its controller, and starts "idle".
  bool createModel(const std::string& entityName, const std::string& mesh,
                   const Ogre::Vector3& at, float pitch, float yaw, float roll);
  void startAnimation(AnimationName name, bool loop);
  PlayerView* player() const;
  bool playerDead() const;
  void engagePlayer();
};

}  // namespace kelvanor
