#pragma once
// The world grid: the 3 × 3 sectors around the player, with world coordinates centred on the
// middle one. When the player walks more than 110 units out of it, what stays moves back by
// 200, the row or column left behind is unloaded and the new one loaded. It also answers the
// questions that need all nine sectors.
#include <OgreVector.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Creatures/CreatureServices.h"
#include "World/GridTraveller.h"

namespace kelvanor {

class Figur;
class Level;
struct Corpse;
struct DialogPartner;
struct Kiste;

class WorldManager {
 public:
  static constexpr float BorderDistance = 110.0f;
  static constexpr float SectorSize = 200.0f;
  static constexpr int InputBlockFrames = 10;

  // The services every sector and creature gets; the grid adds where corpses go.
  explicit WorldManager(CreatureServices services);
  ~WorldManager();  // unloads every sector
  WorldManager(const WorldManager&) = delete;
  WorldManager& operator=(const WorldManager&) = delete;

  // Loads the empty cell (i, j); false when its file has a faulty line.
  bool loadLevel(int i, int j);
  // Stops the scripts, lifts the player by 5 and loads the nine sectors around (x, z). True.
  bool setCentre(int32_t x, int32_t z);
  // Once per frame: every sector's update, then the crossing of a border.
  void update();

  DialogPartner* findTalkPartner(float x, float y, float z) const;
  Kiste* findChest(float x, float z) const;
  Corpse* findCorpse(float x, float z) const;
  // The other end of the elevator whose cube holds the point.
  std::optional<Ogre::Vector3> findElevator(float x, float y, float z) const;
  void addCorpse(Figur* figur);
  // Removes the corpses whose loot is gone; their creatures stay.
  void purgeCorpses();
  Figur* findFigur(const std::wstring& name) const;
  // Whether a hostile living creature fights the player.
  bool isEnemyNear() const;

  int32_t getCentreX() const { return centreX; }
  int32_t getCentreZ() const { return centreZ; }
  // Cell (i, j), i along x and j along z, each 0 … 2; null while not loaded.
  Level* level(int i, int j) const { return levels[i * 3 + j].get(); }

  // What the sectors and their creatures reach; the player's view is set once it exists.
  CreatureServices& services() { return services_; }

  // The player's mover: the grid lifts it on a re-centring, carries it over a border and blocks
  // its input for a while after. Set by the game once the player exists; null before.
  GridTraveller* player = nullptr;

 private:
  void unloadAll();
  // They show chests, corpses and items of the sectors: closed before a crossing or re-centring.
  void closeItemWindows();
  // loadLevel without the bodies of its scenes, which finishLevels then gives every sector.
  bool startLevel(int i, int j);
  void finishLevels();
  template <typename Record>
  Record* firstWithinReach(std::vector<std::unique_ptr<Record>> Level::*list, float x, float z) const;

  CreatureServices services_;
  std::unique_ptr<Level> levels[9];
  int32_t centreX = 0, centreZ = 0;
  int32_t entityCounter = 0;
};

}  // namespace kelvanor
