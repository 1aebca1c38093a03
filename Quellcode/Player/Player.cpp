#include "Player/Player.h"

#include <Ogre.h>

#include <climits>
#include <cmath>
#include <vector>

#include "Player/Camera.h"
#include "Items/Item.h"
#include "OgreFramework/OgreFramework.h"
#include "Platform/Numbers.h"
#include "Platform/TextCodec.h"
#include "Serializer/Exchanger.h"
#include "Sky/SkySystem.h"
#include "Sound/SoundManager.h"
#include "World/WorldManager.h"

namespace kelvanor {

namespace {

constexpr float CameraHeight = 0.7f;
constexpr float LoadLowering = 5.0f;
constexpr float ExperiencePerLevel = 1.18f;
constexpr std::size_t MaxItemName = 254;
constexpr float Diagonal = 0.70710677f;
// The part of the player's model that shows its weapon (a submesh of this name): it shows only
// while a weapon is worn.
constexpr const char* WeaponPart = "waffe";

uint32_t engineMilliseconds() {
  OgreFramework* framework = OgreFramework::getSingletonPtr();
  return framework && framework->timer
             ? static_cast<uint32_t>(framework->timer->getMilliseconds())
             : 0u;
}


Item* loadByName(const std::wstring& name) {
  std::string narrow;
  if (!platform::wideToCp1252(name, narrow)) return nullptr;  // no item file has such a name
  if (narrow.size() > MaxItemName) narrow.resize(MaxItemName);
  return loadItem(narrow);
}

}  // namespace

const std::array<const wchar_t*, 17> Player::slotKeys = {
    L"Ring11",  L"Ring12", L"Ring21",  L"Ring22",  L"Ring31",      L"Ring32",
    L"Amulett", L"Helm",   L"Umhang",  L"Stiefel", L"Armschienen", L"Handschuhe",
    L"Guertel", L"Hose",   L"Waffe",   L"Ruestung", L"Schild"};

Player::Player(Player_Init& start)
    : PhysicObject(castWorldRay, [s = start.services] { return s ? frameSeconds(s->frameTime) : 0.0f; }),
      services(start.services),
      milliseconds(engineMilliseconds) {
  const bool found = start.load();
  if (init(start) != 0) {
    startFault_ = found ? StartFault::ValuesRejected : StartFault::FileMissing;
    return;
  }
  createEntity(start);
  if (startFault_ != StartFault::None || !services) return;

  OgreFramework* framework = OgreFramework::getSingletonPtr();
  if (node && framework && framework->camera) {
    camera = std::make_unique<Camera>(framework->camera, node, CameraHeight, castWorldRay,
                                      [this] { return modalWindowOpen() || popupOpen(); });
  }
  registerInput();
  if (animation) animation->play(AnimationName::Idle, true, 1, 1);
  dead = false;
  for (int level = 1; level < Level; ++level) EPMax *= ExperiencePerLevel;
  setPosition(start.startPosition);
}

void Player::createEntity(Player_Init& start) {
  OgreFramework* framework = OgreFramework::getSingletonPtr();
  if (framework && framework->sceneManager) {
    physics::Body* noBody = nullptr;
    const Ogre::Vector3& p = start.startPosition;
    entity.reset(framework->createModel(noBody, "Player", start.modelFile, p.x, p.y, p.z,
                                        start.Groesse, start.Groesse, start.Groesse, 0, 180, 0,
                                        false, 0, 0, 0, 100001));
    if (!entity) {
      startFault_ = StartFault::ModelMissing;
      return;
    }
    node = entity->getParentSceneNode();
    // The heading of the way the model faces, before any turn of the camera.
    Kurs = headingOf(node->getOrientation());
    showWornWeapon();
    animation = std::make_unique<AnimationController>(
        entity.get(), [s = services] { return s ? frameSeconds(s->frameTime) : 0.0f; });
  }
  Groesse = start.Groesse;
  SprungEnergie = start.SprungEnergie;
  Schlagweite = start.Schlagweite;
  EP = start.EP;
  EPMax = start.EPMax;
  dead = start.dead;
  RucksackX = start.RucksackX;
  RucksackY = start.RucksackY;
  RotationSpeed = start.RotationSpeed;
  Name = start.Name;
  PfadModel = start.modelFile;
  directionBits = 0;
  state = life::Alive;
  updateDerivedStats();
  Ausdauer = maxStamina;
}

Player::~Player() {
  removeInput();
  for (Item** slot : slots()) {
    // Weapon, armour and shield belong to the creature part, which deletes them.
    if (slot == &Waffe || slot == &Ruestung || slot == &Schild) continue;
    delete *slot;
    *slot = nullptr;
  }
  // What follows the model goes before it.
  camera.reset();
  animation.reset();
  node = nullptr;
  entity.reset();
}

Ogre::Vector3 Player::getPosition() const {
  return node ? node->getPosition() : Ogre::Vector3::ZERO;
}

void Player::setPosition(const Ogre::Vector3& position) {
  if (node) node->setPosition(position);
  events::eventManager->onPlayerMoved.fire({position.x, position.y, position.z});
}

bool Player::getMoveDirection(Ogre::Vector3& direction) const {
  if (directionBits == 0 || maxLoad < Traglast) return false;
  Ogre::Vector3 local;
  switch (directionBits) {
    case 1: local = Ogre::Vector3(0, 0, 1); break;
    case 2: local = Ogre::Vector3(0, 0, -1); break;
    case 4: local = Ogre::Vector3(-1, 0, 0); break;
    case 8: local = Ogre::Vector3(1, 0, 0); break;
    case 5: local = Ogre::Vector3(-Diagonal, 0, Diagonal); break;
    case 6: local = Ogre::Vector3(-Diagonal, 0, -Diagonal); break;
    case 9: local = Ogre::Vector3(Diagonal, 0, Diagonal); break;
    case 10: local = Ogre::Vector3(Diagonal, 0, -Diagonal); break;
    default: return false;  // opposite keys held together
  }
  direction = node ? node->getOrientation() * local : local;
  return true;
}

std::array<Item**, 17> Player::slots() {
  return {&Ring11,  &Ring12, &Ring21, &Ring22,  &Ring31,      &Ring32,
          &Amulett, &Helm,   &Umhang, &Stiefel, &Armschienen, &Handschuhe,
          &Guertel, &Hose,   &Waffe,  &Ruestung, &Schild};
}

void Player::addWeight(const Item* item) { Traglast += item->gewicht; }

void Player::removeWeight(const Item* item) {
  Traglast -= item->gewicht;
  if (Traglast < 0) Traglast = 0;
}

void Player::equipByName(Item*& slot, const std::wstring& name) {
  if (name.empty() || slot) return;
  slot = loadByName(name);
  if (slot) {
    addItemBonus(slot);
    addWeight(slot);
  }
  showWornWeapon();
}

void Player::showWornWeapon() {
  if (!entity) return;
  const Ogre::Mesh::SubMeshNameMap& parts = entity->getMesh()->getSubMeshNameMap();
  const auto part = parts.find(WeaponPart);
  if (part != parts.end()) entity->getSubEntity(part->second)->setVisible(Waffe != nullptr);
}

Item* Player::takeOff(Item*& slot) {
  Item* item = slot;
  slot = nullptr;
  removeItemBonus(item);
  removeWeight(item);
  showWornWeapon();
  return item;
}

void Player::removeEquipmentBonuses() {
  for (Item** slot : slots()) {
    if (!*slot) continue;
    removeItemBonus(*slot);
    removeWeight(*slot);
  }
}

void Player::applyEquipmentBonuses() {
  for (Item** slot : slots()) {
    if (!*slot) continue;
    addItemBonus(*slot);
    addWeight(*slot);
  }
  showWornWeapon();
}

void Player::serialize(serialize::Exchanger<wchar_t>& e) {
  const bool writing = e.isWriting();
  const std::array<Item**, 17> slot = slots();

  // The file names of everything carried and worn.
  std::vector<std::wstring> names;
  names.reserve(backpack.size());
  for (Item* item : backpack) names.push_back(item->definitionName);
  std::array<std::wstring, 17> slotNames;
  for (std::size_t i = 0; i < slot.size(); ++i) {
    if (*slot[i]) slotNames[i] = (*slot[i])->definitionName;
  }

  // Every item goes. A save keeps the old ones aside: an item whose file has gone since it
  //    was loaded stays with the player instead of vanishing from the game.
  std::vector<Item*> oldBackpack(backpack.size(), nullptr);
  for (std::size_t i = backpack.size(); i-- > 0;) {
    removeWeight(backpack[i]);
    if (writing)
      oldBackpack[i] = backpack[i];
    else
      delete backpack[i];
  }
  backpack.clear();
  std::array<Item*, 17> oldSlots{};
  for (std::size_t i = 0; i < slot.size(); ++i) {
    if (!*slot[i]) continue;
    Item* item = takeOff(*slot[i]);
    if (writing)
      oldSlots[i] = item;
    else
      delete item;
  }

  // The creature values, the backpack's and the slots' file names.
  Lebewesen::serialize(e);
  e.exchange(names, L"Itemliste", 0);
  for (std::size_t i = 0; i < slot.size(); ++i) e.exchange(slotNames[i], slotKeys[i]);

  // The backpack again, from the files.
  for (std::size_t i = 0; i < names.size(); ++i) {
    Item* item = loadByName(names[i]);
    if (!item && writing && i < oldBackpack.size()) std::swap(item, oldBackpack[i]);
    if (!item) continue;
    backpack.push_back(item);
    addWeight(item);
  }
  // The slots again, from the files.
  for (std::size_t i = 0; i < slot.size(); ++i) {
    equipByName(*slot[i], slotNames[i]);
    if (!*slot[i] && oldSlots[i]) {
      std::swap(*slot[i], oldSlots[i]);
      addItemBonus(*slot[i]);
      addWeight(*slot[i]);
    }
  }
  for (Item* item : oldBackpack) delete item;
  for (Item* item : oldSlots) delete item;
  updateDerivedStats();
  showWornWeapon();

  // Loading puts the player a little below the saved place; the re-centring lifts it back.
  const Ogre::Vector3 here = getPosition();
  Ogre::Vector3 p = here;
  e.exchange(p.x, L"PositionX");
  e.exchange(p.y, L"PositionY");
  e.exchange(p.z, L"PositionZ");
  if (!writing) {
    // A damaged save's value that is no number is read like a missing one: the engine aborts
    // on a node at NaN, and an infinite place turns the camera into NaN.
    for (int axis = 0; axis < 3; ++axis)
      if (!std::isfinite(p[axis])) p[axis] = here[axis];
    setPosition(Ogre::Vector3(p.x, p.y - LoadLowering, p.z));
  }

  // Heading, experience and death. The model and the camera turn to a loaded heading: the
  // view, the walk and the combat's facing test go by it at once.
  const float heading = Kurs;
  e.exchange(Kurs, L"Kurs");
  if (!writing) faceHeading(std::isfinite(Kurs) ? Kurs : heading);
  e.exchange(EP, L"EP");
  e.exchange(EPMax, L"EPMax");
  e.exchange(dead, L"Tod");
  // The creatures and the main loop look at the state, not at the flag.
  if (!writing) state = dead ? 2 : 1;

  // The game clock, and the sky's clock with it.
  OgreFramework* framework = OgreFramework::getSingletonPtr();
  float noClock[6] = {0, 0, 0, 0, 0, 0};
  float* clock[6] = {&noClock[0], &noClock[1], &noClock[2],
                     &noClock[3], &noClock[4], &noClock[5]};
  if (framework) {
    clock[0] = &framework->timeScale;
    clock[1] = &framework->year;
    clock[2] = &framework->month;
    clock[3] = &framework->day;
    clock[4] = &framework->hour;
    clock[5] = &framework->minute;
  }
  e.exchange(*clock[0], L"time_speed");
  e.exchange(*clock[1], L"time_year");
  e.exchange(*clock[2], L"time_month");
  e.exchange(*clock[3], L"time_day");
  e.exchange(*clock[4], L"time_hour");
  e.exchange(*clock[5], L"time_min");
  if (!writing && framework && framework->sky) {
    framework->sky->getUniversalClock().setTimeScale(framework->timeScale);
    framework->setSkyToClock();
  }

  // The sector: loading re-centres the world on it, which lifts the player by 5 again.
  WorldManager* world = services ? services->world : nullptr;
  float sectorX = writing && world ? static_cast<float>(world->getCentreX()) : 0.0f;
  float sectorZ = writing && world ? static_cast<float>(world->getCentreZ()) : 0.0f;
  e.exchange(sectorX, L"SektorX");
  e.exchange(sectorZ, L"SektorZ");
  if (!writing && world)
    world->setCentre(platform::truncateToInt32(sectorX), platform::truncateToInt32(sectorZ));
}

void Player::resumeLevelMusic() {
  if (services && services->world && services->world->isEnemyNear()) return;
  battle = false;
  SoundManager* sound = services ? services->sound : nullptr;
  if (!sound) return;
  sound->battleMusic = false;
  // From its start: the stream that plays now is the battle music.
  sound->stopMusic();
  sound->playMusic(sound->musicName, true, sound->musicVolume);
}

}  // namespace kelvanor
