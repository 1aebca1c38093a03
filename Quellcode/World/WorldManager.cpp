#include "World/WorldManager.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <mutex>
#include <utility>
#include <vector>

#include "Creatures/Figur.h"
#include "World/Level.h"
#include "Platform/Console.h"
#include "Base/ScriptShared.h"

namespace kelvanor {
namespace {

constexpr float PlayerLift = 5.0f;
constexpr float CrossingLift = 0.5f;
constexpr float LootReach = 2.0f;

void stopScripts() { Scripting::stopScripts(); }

// The comparisons are strict, so a point on a face is outside: with centre 10 and halfEdge 2, x
// must lie between 8 and 12, both excluded.
bool insideCube(const Ogre::Vector3& centre, float halfEdge, float x, float y, float z) {
  return centre.x - halfEdge < x && x < centre.x + halfEdge && centre.y - halfEdge < y &&
         y < centre.y + halfEdge && centre.z - halfEdge < z && z < centre.z + halfEdge;
}

// The sector `offset` places beside `centre`. Only a damaged save centres the grid at the end
// of the coordinates; there the neighbour wraps round to the other end instead of overflowing.
int32_t beside(int32_t centre, int offset) {
  // An offset of −1 becomes 4294967295, and adding that modulo 2^32 subtracts one. Signed addition
  // would be undefined at the ends; here 2147483647 + 1 gives −2147483648.
  return static_cast<int32_t>(static_cast<uint32_t>(centre) + static_cast<uint32_t>(offset));
}

// A square, not a circle: a point 1.9 off on both axes counts although it is about 2.7 away.
// Height is ignored.
bool withinReach(const Ogre::Vector3& position, float x, float z) {
  return std::abs(x - position.x) < LootReach && std::abs(z - position.z) < LootReach;
}

}  // namespace

WorldManager::WorldManager(CreatureServices services) : services_(std::move(services)) {
  // The lambda keeps `this`, so a copied manager would send its corpses to the grid it was copied
  // from.
  services_.addCorpse = [this](Figur& figur) { addCorpse(&figur); };
  platform::consoleText(" in constructor");
}

WorldManager::~WorldManager() { unloadAll(); }

void WorldManager::unloadAll() {
  for (std::unique_ptr<Level>& level : levels) level.reset();  // unloads
}

bool WorldManager::loadLevel(int i, int j) {
  const bool whole = startLevel(i, j);
  finishLevels();
  return whole;
}

void WorldManager::finishLevels() {
  for (const std::unique_ptr<Level>& level : levels) {
    if (!level) continue;
    scene::finishBodies(*level);
    level->deferBodies = false;
    level->finishScatter(entityCounter);
  }
}

bool WorldManager::startLevel(int i, int j) {
  platform::consoleLine("Lade Level " + std::to_string(i) + ", " + std::to_string(j) +
                        " mit Zentralindex " + std::to_string(centreX) + ", " +
                        std::to_string(centreZ));
  const int32_t x = beside(centreX, i - 1);
  const int32_t z = beside(centreZ, j - 1);
  levels[i * 3 + j] = std::make_unique<Level>();
  Level* level = levels[i * 3 + j].get();
  // Its collision shapes are built while the next sectors load.
  level->deferBodies = true;
  const int32_t result = level->load(&services_, x, z, i, j, entityCounter);
  if (result == -1) {
    platform::consoleLine("INIT FAULT: Kann Leveldatei " + std::to_string(x) + ", " +
                          std::to_string(z) + " nicht oeffnen!");
  } else if (result > 0) {
    platform::consoleLine("Level FAULT: Fehler in Leveldatei " + std::to_string(x) + ", " +
                          std::to_string(z) + ", Zeile " + std::to_string(result) + "!");
    return false;
  }
  return true;
}

void WorldManager::closeItemWindows() {
  if (services_.itemWindows) services_.itemWindows->closeItemWindows();
}

// The results of startLevel are dropped, so true does not mean that all nine files were whole.
bool WorldManager::setCentre(int32_t x, int32_t z) {
  closeItemWindows();
  stopScripts();
  // Above the ground that is about to load, so that the player does not fall through it.
  if (player) player->setPosition(player->getPosition() + Ogre::Vector3(0, PlayerLift, 0));
  centreX = x;
  centreZ = z;
  unloadAll();
  // The count can restart here because no sector is left; a crossing keeps some sectors and lets
  // it run on.
  entityCounter = 0;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) startLevel(i, j);
  finishLevels();
  levels[4]->activate();
  return true;
}

void WorldManager::update() {
  for (const std::unique_ptr<Level>& level : levels)
    if (level) level->update();

  // Crossings need a player and a grid that has been centred.
  if (!player || !levels[4]) return;
  const Ogre::Vector3 p = player->getPosition();
  const int dx = p.x < -BorderDistance ? -1 : p.x > BorderDistance ? 1 : 0;
  const int dz = p.z < -BorderDistance ? -1 : p.z > BorderDistance ? 1 : 0;
  if (dx == 0 && dz == 0) return;

  closeItemWindows();
  stopScripts();
  platform::consoleLine("WorldManager: all thread have been called to stop!!!");
  for (const std::unique_ptr<Level>& level : levels)
    if (level) level->deactivate();

  // The row and column left behind: i = 2 when dx = −1, i = 0 when dx = +1; j alike.
  const int leftRow = dx == -1 ? 2 : dx == 1 ? 0 : -1;
  const int leftColumn = dz == -1 ? 2 : dz == 1 ? 0 : -1;
  auto leftBehind = [&](int i, int j) { return i == leftRow || j == leftColumn; };

  const Ogre::Vector3 shift(-SectorSize * static_cast<float>(dx), 0, -SectorSize * static_cast<float>(dz));
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      if (Level* level = levels[i * 3 + j].get(); level && !leftBehind(i, j)) level->shift(shift);

  player->setPosition(Ogre::Vector3(p.x + shift.x, p.y + CrossingLift, p.z + shift.z));

  std::vector<std::unique_ptr<Level>> dropped;  // a corner sector once
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      if (leftBehind(i, j)) dropped.push_back(std::move(levels[i * 3 + j]));

  // Every cell takes the sector one place further in the direction of the crossing.
  std::unique_ptr<Level> moved[9];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      const int fromI = i + dx, fromJ = j + dz;
      if (fromI >= 0 && fromI < 3 && fromJ >= 0 && fromJ < 3) moved[i * 3 + j] = std::move(levels[fromI * 3 + fromJ]);
    }
  std::move(std::begin(moved), std::end(moved), std::begin(levels));
  centreX = beside(centreX, dx);
  centreZ = beside(centreZ, dz);

  dropped.clear();  // unloads
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      if (!levels[i * 3 + j] && startLevel(i, j)) levels[i * 3 + j]->deactivate();
  finishLevels();

  // The new centre starts once its neighbours are there: its grass finds their ground.
  levels[4]->activate();
  player->inputBlock = InputBlockFrames;
}

DialogPartner* WorldManager::findTalkPartner(float x, float y, float z) const {
  for (const std::unique_ptr<Level>& level : levels) {
    if (!level) continue;
    for (const auto& partner : level->dialogPartners)
      if (partner->figur && insideCube(partner->figur->position, partner->talkRadius, x, y, z))
        return partner.get();
  }
  return nullptr;
}

// The first record of the sectors' list (in grid order) that lies within reach of (x, z).
template <typename Record>
Record* WorldManager::firstWithinReach(std::vector<std::unique_ptr<Record>> Level::*list, float x, float z) const {
  for (const std::unique_ptr<Level>& level : levels) {
    if (!level) continue;
    for (const auto& record : level.get()->*list)
      if (withinReach(record->position, x, z)) return record.get();
  }
  return nullptr;
}

Kiste* WorldManager::findChest(float x, float z) const { return firstWithinReach(&Level::chests, x, z); }

Corpse* WorldManager::findCorpse(float x, float z) const { return firstWithinReach(&Level::corpses, x, z); }

std::optional<Ogre::Vector3> WorldManager::findElevator(float x, float y, float z) const {
  for (const std::unique_ptr<Level>& level : levels) {
    if (!level) continue;
    for (const auto& e : level->elevators) {
      if (insideCube(e->firstCentre, e->firstHalfSize, x, y, z)) return e->secondCentre;
      if (insideCube(e->secondCentre, e->secondHalfSize, x, y, z)) return e->firstCentre;
    }
  }
  return std::nullopt;
}

void WorldManager::addCorpse(Figur* figur) {
  for (const std::unique_ptr<Level>& level : levels)
    if (level && level->addCorpse(figur)) return;
}

void WorldManager::purgeCorpses() {
  for (const std::unique_ptr<Level>& level : levels)
    if (level) level->purgeCorpses();
}

Figur* WorldManager::findFigur(const std::wstring& name) const {
  for (const std::unique_ptr<Level>& level : levels) {
    if (!level) continue;
    for (const auto& figur : level->figures)
      if (figur->Name == name) return figur.get();
  }
  return nullptr;
}

bool WorldManager::isEnemyNear() const {
  for (const std::unique_ptr<Level>& level : levels) {
    if (!level) continue;
    for (const auto& figur : level->figures)
      if (figur->hostile && figur->targetsPlayer && figur->state != life::Dead) return true;
  }
  return false;
}

}  // namespace kelvanor
