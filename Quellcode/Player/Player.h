#pragma once
// The character the user steers: a creature with a model that the ray mover walks over the
// ground, a following camera, its animations, the input bindings, fourteen equipment slots
// besides weapon, armour and shield, and the flags that combat and the creatures read.
#include <OgreQuaternion.h>
#include <OgreVector.h>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "Base/EventManager.h"
#include "Base/FrameTime.h"
#include "Creatures/AnimationController.h"
#include "Creatures/CreatureServices.h"
#include "Creatures/Lebewesen.h"
#include "OgreFramework/SceneHandles.h"
#include "Player/PhysicObject.h"

namespace Ogre {
class Entity;
class SceneNode;
}  // namespace Ogre

namespace kelvanor {

class Camera;
class Item;
class PlayerWindows;
class SoundManager;
class WorldManager;

// Where the player's start values are kept.
inline constexpr const char* playerFile = "XML\\Figuren\\Spieler.xml";

// What the player reaches outside itself; the game owns it. Without it (tests of the values
// alone) the player has no camera, no input bindings and a frame time of 0.
struct PlayerServices {
  FrameTime frameTime;
  WorldManager* world = nullptr;  // elevators, the music rule, the sector in the save
  SoundManager* sound = nullptr;
  std::function<bool()> popupOpen;  // the item windows' popup is shown
};

// The player's start values: the game fills the services, size and backpack, the player file
// the rest.
class Player_Init : public Lebewesen_Init {
 public:
  PlayerServices* services = nullptr;  // not owned
  // Every element "Spieler" of the file (the last one wins); a missing number reads as 0, a
  // missing text as empty. False, with nothing changed, when the file cannot be opened.
  bool load(const std::string& file = playerFile);

  Ogre::Vector3 startPosition = Ogre::Vector3::ZERO;  // in the start sector
  float SprungEnergie = 0;
  float Schlagweite = 0;
  float EP = 0, EPMax = 0;
  bool dead = false;
  int16_t RucksackX = 0, RucksackY = 0;
  float RotationSpeed = 0;
  int32_t startSectorX = 0, startSectorZ = 0;
  std::string modelFile;
};

// The heading ("Kurs", 0 up to 360 degrees: 0 towards −Z, 90 towards +X) of the way the player's
// model, turned so, faces and walks.
float headingOf(const Ogre::Quaternion& orientation);
// The turn about the vertical that makes the model face that heading.
Ogre::Quaternion orientationOfHeading(float heading);

class Player : public Lebewesen, public PhysicObject, public PlayerView {
 public:
  // Why a player cannot be played; the game does not start then.
  enum class StartFault { None, FileMissing, ValuesRejected, ModelMissing };

  // Reads the player file into `start` and builds the player from it. Without an engine scene
  // there is no model; without services no camera or bindings.
  explicit Player(Player_Init& start);
  // The input bindings, the 14 slots' items, the camera and the animations, then the model.
  ~Player() override;

  StartFault startFault() const { return startFault_; }

  Ogre::Vector3 getPosition() const override;
  // Places the model and fires onPlayerMoved, which brings the camera along.
  void setPosition(const Ogre::Vector3& position) override;

  // The world direction of the held movement keys; false when none is held, they cancel out,
  // or the load is above maxLoad.
  bool getMoveDirection(Ogre::Vector3& direction) const;

  // A slot that is empty takes the item of the file, with its bonuses and weight.
  void equipByName(Item*& slot, const std::wstring& name);
  // The equipment window's sweeps around rebuilding the slots.
  void removeEquipmentBonuses();
  void applyEquipmentBonuses();
  // All items are made again from their files, also when saving.
  void serialize(serialize::Exchanger<wchar_t>& exchanger) override;
  // After a fight: the sector music again, unless a hostile creature still fights the player.
  void resumeLevelMusic() override;
  // A creature's blow killed the player: dead for the rest of the run; the game ends 5 s later.
  void die() override;

  // The player as the creatures see it.
  Lebewesen& creature() override { return *this; }
  float heading() const override { return Kurs; }
  float reach() const override { return Schlagweite; }
  bool attacking() const override { return attackFlag; }
  void blowTaken() override { attackFlag = false; }
  void startBattle() override { battle = true; }

  // The 17 slots in save order: Ring11 … Hose, Waffe, Ruestung, Schild.
  std::array<Item**, 17> slots();
  static const std::array<const wchar_t*, 17> slotKeys;

  // The input bindings and their handler bodies.
  void registerInput();
  void injectMouseMove(const MouseEventCap& mouse);
  void interact();
  void attack();
  void rotate(const Ogre::Quaternion& cameraOrientation);
  // Turns the model to the heading, and the camera behind it at the pitch it has.
  void faceHeading(float heading);
  void egoView(float cameraDistance);
  void startWalkAnimation();
  void stopWalkAnimation();
  void startFightAnimation();
  void onFightAnimationStopped();
  void startMoving(int bit);
  void stopMoving(int bit);

  // What the window keys, Return and the death open; the game installs them once the player
  // exists. None (tests of the player alone): the keys open nothing.
  PlayerWindows* windows = nullptr;

  std::unique_ptr<Camera> camera;
  bool modelVisible = true;
  float Kurs = 0;  // heading in degrees, 0 … 360
  float SprungEnergie = 0;
  int directionBits = 0;  // held movement keys: 1 forward, 2 back, 4 right, 8 left
  bool running = false;
  bool attackFlag = false;
  uint32_t lastAttackTime = 0;
  bool battle = false;
  float Schlagweite = 0;
  bool dead = false;
  PlayerServices* services = nullptr;  // not owned
  int16_t RucksackX = 0, RucksackY = 0;
  float RotationSpeed = 90;
  Ogre::SceneNode* node = nullptr;  // the model's
  scene::ModelHandle entity;        // "Player", with its node
  std::unique_ptr<AnimationController> animation;
  std::string PfadModel;
  Item *Ring11 = nullptr, *Ring12 = nullptr, *Ring21 = nullptr, *Ring22 = nullptr,
       *Ring31 = nullptr, *Ring32 = nullptr, *Amulett = nullptr, *Helm = nullptr,
       *Umhang = nullptr, *Stiefel = nullptr, *Armschienen = nullptr, *Handschuhe = nullptr,
       *Guertel = nullptr, *Hose = nullptr;  // owned; the equipment window rewrites them

  // The engine timer in milliseconds; tests bring their own.
  std::function<uint32_t()> milliseconds;

 private:
  void createEntity(Player_Init& start);
  // Shows the model's weapon while the weapon slot holds an item, and hides it otherwise.
  void showWornWeapon();
  bool modalWindowOpen() const;
  bool popupOpen() const;
  // Takes the item out of the slot with its bonuses and weight; the caller owns it then.
  Item* takeOff(Item*& slot);
  void addWeight(const Item* item);
  void removeWeight(const Item* item);
  void removeInput();

  StartFault startFault_ = StartFault::None;
  bool inputRegistered_ = false;
};

}  // namespace kelvanor
