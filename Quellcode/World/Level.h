#pragma once
// One loaded sector of the outdoor world, 200 × 200 units: its sky and music values, and the
// lists of everything its sector file made (scenery, creatures, chests, corpses, elevators,
// script entries, grass, bodies), which it owns. The world grid loads, drives and unloads it.
#include <OgreVector.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "OgreFramework/DotSceneLoader.h"
#include "OgreFramework/SceneHandles.h"
#include "World/ScriptScheduleEntry.h"
#include "World/SectorFile.h"

namespace kelvanor {

class Figur;
class Item;
struct CreatureServices;

// A chest, or a merchant's stock.
struct Kiste {
  Ogre::Vector3 position = Ogre::Vector3::ZERO;  // world units
  std::vector<Item*> items;                      // its sector frees them; the chest window rewrites the list
  scene::ModelHandle entity;                     // on a scene node of its own
  bool merchant = false;                         // the record gave money other than 0
  int32_t money = 0;
};

// "Kiste_level_<x>_<z>_at_<x>_<y>_<z>": the sector and the chest's place in world units, two
// decimals each.
std::string chestEntityName(int32_t sectorX, int32_t sectorZ, const Ogre::Vector3& position);

// A dead creature waiting to be looted or cleared away.
struct Corpse {
  Ogre::Vector3 position = Ogre::Vector3::ZERO;
  Figur* figur = nullptr;  // not owned: stays in Level::figures
  float elapsed = 0;       // seconds since death
  bool shown = false;      // the corpse window shows its loot: the corpse window closes first
};

// A character the player can talk to.
struct DialogPartner {
  float talkRadius = 0;  // half edge of the talk cube around the character
  Figur* figur = nullptr;  // not owned: one of Level::figures
  std::string dialogFile;
};

// Two points a player standing in the cube around one end is carried between.
struct Elevator {
  Ogre::Vector3 firstCentre = Ogre::Vector3::ZERO;
  float firstHalfSize = 0;
  Ogre::Vector3 secondCentre = Ogre::Vector3::ZERO;
  float secondHalfSize = 0;
};

// One grass layer of an AGGREGATION2D record as the sector drives it; made by the grass layer,
// deleted by the sector together with its page loader.
class SectorGrass {
 public:
  virtual ~SectorGrass() = default;
  virtual void update() = 0;
  virtual void preload(float minX, float minZ, float maxX, float maxZ) = 0;
  virtual void setVisible(bool visible) = 0;
};

// The scenery lists (originX/originZ, entities, lights, bodies and the scene nodes) come from
// the scene loader's SectorScenery.
class Level : public scene::SectorScenery {
 public:
  Level();
  ~Level();  // unloads
  Level(const Level&) = delete;
  Level& operator=(const Level&) = delete;

  // Fills this empty sector from the file of sector (x, z) for grid cell (i, j): −1 without
  // services or file, 0 when the whole file was read, else the number of the first faulty line
  // (what came before it stays made).
  int32_t load(const CreatureServices* services, int32_t x, int32_t z, int i, int j, int32_t& entityCounter);
  // The same from a file's text (the name is for the log).
  int32_t loadText(const CreatureServices* services, const std::string& text, const std::string& fileName, int32_t x,
                   int32_t z, int i, int j, int32_t& entityCounter);

  // Every frame, active or not: grass, living creatures, corpse timers.
  void update();
  // The centre sector's music, atmosphere, grass and script schedule.
  void activate();
  // Hides the grass.
  void deactivate();
  // Moves what the sector placed (scenery, bodies, creatures, chests, corpses, elevators) by
  // the given amount, as the world grid re-centres; the origin stays.
  void shift(const Ogre::Vector3& by);
  // Deletes the first body on a node of that name and lowers the first entity of that name by
  // 30; true when there is such an entity.
  bool removeModel(const std::string& name);
  // Makes the item of the item file and puts it into the creature's backpack; false when the
  // item cannot be made.
  bool addItemToFigur(const std::string& itemFile, Figur* figur);
  // Frees everything the sector made; the lists are empty afterwards.
  void unload();
  // Whether the creature is one of the sector's (the dead ones too).
  bool holds(const Figur* figur) const;
  // A corpse for the sector's creature where it stands now; false when the creature is not
  // the sector's.
  bool addCorpse(Figur* figur);
  // Removes the corpses whose loot is gone; their creatures stay.
  void purgeCorpses();
  // Places the scattered models that waited for the sector's bodies (see deferBodies); the
  // counter names them.
  void finishScatter(int32_t& entityCounter);

  // The frame time, sound, player and ray its creatures and it use; the world grid's.
  const CreatureServices* services = nullptr;
  float farClipDistance = 0;
  bool fogEnabled = false;
  sector::Colour3 ambientColour;
  sector::Colour3 fogColour;
  float fogDensity = 0;
  std::string musicFile;
  float musicVolume = 0;
  bool musicLoop = false;
  std::string skyDomeMaterial;
  float skyDomeDistance = 0, skyDomeCurvature = 0, skyDomeTiling = 0;
  // originX, originZ, entities, lights, bodies, nodes: see scene::SectorScenery.
  std::vector<std::unique_ptr<Figur>> figures;  // the dead ones too
  std::vector<std::unique_ptr<DialogPartner>> dialogPartners;
  std::vector<std::unique_ptr<Elevator>> elevators;
  std::vector<std::unique_ptr<Corpse>> corpses;
  std::vector<std::unique_ptr<Kiste>> chests;
  Scripting::ScriptSchedule schedule;
  std::vector<std::unique_ptr<SectorGrass>> grass;

  // Where the sector stands, for the record handlers while it loads.
  int32_t sectorX = 0, sectorZ = 0;
  bool centre = false;                  // loaded into grid cell (1, 1)
  int32_t* entityCounter = nullptr;     // the world grid's, while loading
  std::string fileName;                 // of the sector file
  // Scatter records (with their lines) whose ground is not built yet.
  std::vector<std::pair<sector::Aggregation3DRecord, int32_t>> pendingScatter;

 private:
  // What each record makes, in file order; the line is the record's keyword line.
  void make(const sector::AtmosphaereRecord& record, int32_t line);
  void make(const sector::SkyDomeRecord& record, int32_t line);
  void make(const sector::SzeneRecord& record, int32_t line);
  void make(const sector::ModellRecord& record, int32_t line);
  void make(const sector::ElevatorRecord& record, int32_t line);
  void make(const sector::InventarRecord& record, int32_t line);
  void make(const sector::MusikRecord& record, int32_t line);
  // With the script engine (LevelScripts.cpp).
  void make(const sector::ScriptRecord& record, int32_t line);
  // With the creatures (LevelCharacters.cpp).
  void make(const sector::FigurRecord& record, int32_t line);
  void make(const sector::CreatureRecord& record, int32_t line);
  void make(const sector::KisteRecord& record, int32_t line);
  // With the scatter and the grass (LevelScatter.cpp).
  void make(const sector::Aggregation3DRecord& record, int32_t line);
  void make(const sector::Aggregation2DRecord& record, int32_t line);
  void scatterNow(const sector::Aggregation3DRecord& record, int32_t line, int32_t* counter);

  // The services, the file and where the sector lies, before anything is read.
  void place(const CreatureServices* services, const std::string& name, int32_t x, int32_t z, int i, int j);
  // A record that could not be made: in the log book, with the file and line.
  void reportRecord(int32_t line, const std::string& what) const;
  // Takes the creature out of the sector and deletes it, with its talk record.
  void deleteFigur(std::size_t index);
  // The place of the creature in figures; figures.size() when it is not there.
  std::size_t figurIndex(const Figur* figur) const;
  // Lists a model the engine made: the entity, and the node made for it alone.
  void addModel(Ogre::Entity* entity);
};

}  // namespace kelvanor
