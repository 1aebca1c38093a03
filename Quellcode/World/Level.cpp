#include "World/Level.h"

#include <OgreEntity.h>
#include <OgreLight.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>

#include <algorithm>
#include <exception>
#include <fstream>
#include <iterator>
#include <utility>

#include "Creatures/CreatureServices.h"
#include "Creatures/Figur.h"
#include "Items/Item.h"
#include "Base/Logbuch.h"
#include "Base/ScriptShared.h"
#include "OgreFramework/OgreFramework.h"
#include "Physics/Body.h"
#include "World/ScriptScheduleEntry.h"
#include "Sound/SoundManager.h"

namespace kelvanor {
namespace {

constexpr float SectorSize = 200.0f;
constexpr float CorpseSeconds = 300.0f;
constexpr float GrassPreload = 130.0f;
constexpr float RemovedModelDrop = 30.0f;

// The last element takes the place of the removed one, which goes.
template <typename T>
void swapRemove(std::vector<T>& list, std::size_t index) {
  list[index] = std::move(list.back());
  list.pop_back();
}

bool isRootNode(const Ogre::SceneNode* node) {
  return node->getCreator() && node == node->getCreator()->getRootSceneNode();
}

// The node's ancestor right below the scene's root (the node itself when it hangs there).
Ogre::SceneNode* topNode(Ogre::SceneNode* node) {
  while (node && node->getParentSceneNode() && !isRootNode(node->getParentSceneNode()))
    node = node->getParentSceneNode();
  return node;
}

void addOnce(std::vector<Ogre::SceneNode*>& nodes, Ogre::SceneNode* node) {
  if (node && !isRootNode(node) && std::find(nodes.begin(), nodes.end(), node) == nodes.end())
    nodes.push_back(node);
}

}  // namespace

Level::Level() = default;

Level::~Level() { unload(); }

int32_t Level::load(const CreatureServices* services_, int32_t x, int32_t z, int i, int j, int32_t& counter) {
  if (!services_) return -1;
  const std::string name = sector::sectorFileName(x, z);
  std::ifstream file(name, std::ios::binary);
  if (!file) {
    place(services_, name, x, z, i, j);
    return -1;
  }
  const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  return loadText(services_, text, name, x, z, i, j, counter);
}

int32_t Level::loadText(const CreatureServices* services_, const std::string& text, const std::string& name, int32_t x,
                        int32_t z, int i, int j, int32_t& counter) {
  if (!services_) return -1;
  place(services_, name, x, z, i, j);
  const sector::SectorFileContents contents = sector::readSectorText(text);
  entityCounter = &counter;
  for (const sector::SectorRecord& record : contents.records) {
    try {
      std::visit([&](const auto& body) { make(body, record.line); }, record.body);
    } catch (const std::exception& e) {
      // An engine error belongs to its record; the rest of the sector still loads.
      reportRecord(record.line, e.what());
    }
  }
  entityCounter = nullptr;
  return contents.result;
}

void Level::place(const CreatureServices* services_, const std::string& name, int32_t x, int32_t z, int i, int j) {
  services = services_;
  fileName = name;
  sectorX = x;
  sectorZ = z;
  originX = static_cast<float>(i - 1) * SectorSize;
  originZ = static_cast<float>(j - 1) * SectorSize;
  centre = i == 1 && j == 1;
}

void Level::reportRecord(int32_t line, const std::string& what) const {
  LOGBUCH_ERROR(fileName + ", line " + std::to_string(line) + ": " + what);
}

void Level::make(const sector::AtmosphaereRecord& r, int32_t) {
  farClipDistance = r.farClipDistance;
  ambientColour = r.ambient;
  fogEnabled = r.fog == 1;
  fogDensity = r.fogDensity;
  fogColour = r.fogColour;
}

void Level::make(const sector::SkyDomeRecord& r, int32_t line) {
  skyDomeMaterial = r.material;
  skyDomeDistance = r.distance;
  skyDomeCurvature = r.curvature;
  skyDomeTiling = r.tiling;
  if (!centre) return;
  OgreFramework* framework = OgreFramework::getSingletonPtr();
  if (framework && framework->sceneManager &&
      !framework->setSkyDome(r.material, r.distance, r.curvature, r.tiling))
    reportRecord(line, "the sky dome '" + r.material + "' could not be set");
}

void Level::make(const sector::SzeneRecord& r, int32_t) {
  OgreFramework* framework = OgreFramework::getSingletonPtr();
  scene::KelvanorDotSceneLoader loader(*this);
  loader.loadScene(r.sceneFile, "General", framework ? framework->sceneManager : nullptr, "");
}

void Level::make(const sector::ModellRecord& r, int32_t line) {
  OgreFramework* framework = OgreFramework::getSingletonPtr();
  if (!framework) return;
  physics::Body* body = nullptr;
  Ogre::Entity* entity = framework->createModel(
      body, r.name, r.mesh, originX + r.position.x, r.position.y, originZ + r.position.z, r.scale.x,
      r.scale.y, r.scale.z, r.rotation.x, r.rotation.y, r.rotation.z, r.collision == 1, r.box.x,
      r.box.y, r.box.z, r.mass);
  // Only what was made is listed: no empty body slot, no null entity.
  if (body) bodies.emplace_back(body);
  if (entity)
    addModel(entity);
  else
    reportRecord(line, "the model '" + r.name + "' (" + r.mesh + ") could not be made");
}

void Level::make(const sector::ElevatorRecord& r, int32_t) {
  // Local to the sector like every other place in its file.
  const Ogre::Vector3 offset(originX, 0, originZ);
  auto elevator = std::make_unique<Elevator>();
  elevator->firstCentre = Ogre::Vector3(r.firstCentre.x, r.firstCentre.y, r.firstCentre.z) + offset;
  elevator->firstHalfSize = r.firstHalfSize;
  elevator->secondCentre = Ogre::Vector3(r.secondCentre.x, r.secondCentre.y, r.secondCentre.z) + offset;
  elevator->secondHalfSize = r.secondHalfSize;
  elevators.push_back(std::move(elevator));
}

// Its item names are read and dropped: the record changes nothing in the game.
void Level::make(const sector::InventarRecord&, int32_t) {}

void Level::make(const sector::MusikRecord& r, int32_t) {
  musicFile = r.file;
  musicVolume = r.volume;
  musicLoop = r.loop == 1;
}

void Level::update() {
  for (const auto& g : grass) g->update();

  for (std::size_t i = 0; i < figures.size(); ++i) {
    Figur* figur = figures[i].get();
    if (figur->state == life::Dead) continue;
    figur->move();
    figur->think(figures);
    figur->updateState(figur->action);
  }

  const float frameTime = services ? frameSeconds(services->frameTime) : 0.0f;
  // A corpse whose loot is shown goes only after its window, which closes first.
  const bool shownCorpseEnds =
      std::any_of(corpses.begin(), corpses.end(), [frameTime](const std::unique_ptr<Corpse>& c) {
        return c->shown && c->elapsed + frameTime > CorpseSeconds;
      });
  if (shownCorpseEnds && services && services->itemWindows) services->itemWindows->closeItemWindows();
  for (std::size_t i = 0; i < corpses.size(); ++i) {
    Corpse& corpse = *corpses[i];
    corpse.elapsed += frameTime;
    if (corpse.shown) continue;
    if (!(corpse.elapsed > CorpseSeconds)) continue;
    const std::size_t at = figurIndex(corpse.figur);
    if (at == figures.size()) continue;
    // The corpse first: it points at its creature. The record that takes its place is looked
    // at in the next frame.
    swapRemove(corpses, i);
    deleteFigur(at);
  }
}

std::size_t Level::figurIndex(const Figur* figur) const {
  std::size_t i = 0;
  while (i < figures.size() && figures[i].get() != figur) ++i;
  return i;
}

bool Level::holds(const Figur* figur) const { return figurIndex(figur) < figures.size(); }

void Level::deleteFigur(std::size_t index) {
  std::unique_ptr<Figur> figur = std::move(figures[index]);
  swapRemove(figures, index);
  // A talk record must not outlive its character.
  for (std::size_t i = dialogPartners.size(); i-- > 0;) {
    if (dialogPartners[i]->figur == figur.get())
      dialogPartners.erase(dialogPartners.begin() + static_cast<std::ptrdiff_t>(i));
  }
  // Nor a creature's target: the others of the sector, the only ones that can fight it.
  for (const auto& other : figures) other->forgetTarget(figur.get());
  // The creature goes last, at the end of this scope.
}

bool Level::addCorpse(Figur* figur) {
  if (!holds(figur)) return false;
  auto corpse = std::make_unique<Corpse>();
  corpse->position = figur->position;
  corpse->figur = figur;
  corpses.push_back(std::move(corpse));
  return true;
}

void Level::purgeCorpses() {
  corpses.erase(std::remove_if(corpses.begin(), corpses.end(),
                               [](const std::unique_ptr<Corpse>& corpse) {
                                 return corpse->figur && corpse->figur->backpack.empty();
                               }),
                corpses.end());
}

void Level::activate() {
  if (services && services->sound) services->sound->playMusic(musicFile, musicLoop, musicVolume);

  OgreFramework* framework = OgreFramework::getSingletonPtr();
  if (framework && framework->camera) {
    framework->setAtmosphere(farClipDistance, fogEnabled, fogDensity, fogColour.r, fogColour.g,
                             fogColour.b, ambientColour.r, ambientColour.g, ambientColour.b);
  }

  for (const auto& g : grass) {
    g->preload(-GrassPreload, -GrassPreload, GrassPreload, GrassPreload);
    g->setVisible(true);
  }

  // The script engine arms this schedule again and checks it now and then every game minute.
  if (services && services->scripts)
    services->scripts->activateSchedule(&schedule);
  else
    for (const auto& entry : schedule) entry->armed = true;
}

void Level::deactivate() {
  for (const auto& g : grass) g->setVisible(false);
}

void Level::shift(const Ogre::Vector3& by) {
  // Each tree of scenery moves once at its top, whatever hangs in it and however often.
  std::vector<Ogre::SceneNode*> tops;
  for (const auto& entity : entities) addOnce(tops, topNode(entity->getParentSceneNode()));
  for (const auto& light : lights) addOnce(tops, topNode(light->getParentSceneNode()));
  for (const auto& node : nodes) addOnce(tops, topNode(node.get()));
  for (Ogre::SceneNode* node : tops) {
    node->translate(by, Ogre::Node::TS_PARENT);
    node->_update(true, false);
  }
  for (const auto& body : bodies) body->placeAtNode();

  for (const auto& figur : figures) {
    figur->position += by;
    figur->moveTarget += by;
    figur->wanderArea[0] += by.x;
    figur->wanderArea[1] += by.z;
    figur->wanderArea[2] += by.x;
    figur->wanderArea[3] += by.z;
    if (figur->entity && figur->entity->getParentSceneNode())
      figur->entity->getParentSceneNode()->translate(by, Ogre::Node::TS_PARENT);
  }
  for (const auto& chest : chests) {
    chest->position += by;
    if (chest->entity && chest->entity->getParentSceneNode())
      chest->entity->getParentSceneNode()->translate(by, Ogre::Node::TS_PARENT);
  }
  // Corpses and elevators stay with what they belong to.
  for (const auto& corpse : corpses) corpse->position += by;
  for (const auto& elevator : elevators) {
    elevator->firstCentre += by;
    elevator->secondCentre += by;
  }
}

bool Level::addItemToFigur(const std::string& itemFile, Figur* figur) {
  Item* item = loadItem(itemFile);
  if (!item) return false;
  figur->backpack.push_back(item);
  return true;
}

bool Level::removeModel(const std::string& name) {
  for (auto at = bodies.begin(); at != bodies.end(); ++at) {
    Ogre::SceneNode* node = (*at)->node();
    if (node && node->getName() == name) {
      bodies.erase(at);
      break;
    }
  }
  for (const auto& entity : entities) {
    if (entity->getName() != name) continue;
    if (Ogre::SceneNode* node = entity->getParentSceneNode())
      node->translate(Ogre::Vector3(0, -RemovedModelDrop, 0), Ogre::Node::TS_PARENT);
    return true;
  }
  return false;
}

void Level::addModel(Ogre::Entity* entity) {
  entities.emplace_back(entity);
  nodes.emplace_back(entity->getParentSceneNode());
}

void Level::unload() {
  if (services && services->scripts) services->scripts->forgetSchedule(&schedule);
  releaseScenery();
  // What points at a creature before the creatures: talk records and corpses. Each creature
  // goes with its model.
  dialogPartners.clear();
  corpses.clear();
  figures.clear();
  elevators.clear();
  // Chests: their items, then the records with their models.
  for (const auto& chest : chests)
    for (Item* item : chest->items) delete item;
  chests.clear();
  // Grass layers with their page loaders.
  grass.clear();
  pendingScatter.clear();
  schedule.clear();

  // The lists' storage.
  entities.shrink_to_fit();
  lights.shrink_to_fit();
  bodies.shrink_to_fit();
  nodes.shrink_to_fit();
  figures.shrink_to_fit();
  dialogPartners.shrink_to_fit();
  elevators.shrink_to_fit();
  corpses.shrink_to_fit();
  chests.shrink_to_fit();
  grass.shrink_to_fit();
}

}  // namespace kelvanor
