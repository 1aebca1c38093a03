// The sector records of characters, creatures and chests.
#include <charconv>
#include <memory>

#include "Creatures/Figur.h"
#include "Items/Item.h"
#include "World/Level.h"
#include "OgreFramework/OgreFramework.h"
#include "Platform/Console.h"
#include "Platform/TextCodec.h"

namespace kelvanor {

namespace {

// Turns sector records into figures, talk records and chests when loadText dispatches them to the
// make overloads. Each handler adds the sector's origin to the record's place, builds the object
// and puts it into one of the Level's lists, which own it from then on. A figure or chest that
// cannot be made does not stay listed; it is reported with its record line and loading goes on
// with the next record.
constexpr std::size_t NameCharacters = 199;  // what a 200-character field keeps
constexpr std::size_t FieldBytes = 299;      // of the 300-character fields
constexpr float ModelMass = 100001.0f;

// The limit counts the text's own units: wide characters for the converted name, bytes for the
// others. Shorter text passes unchanged.
template <typename Text>
Text cut(Text text, std::size_t most) {
  if (text.size() > most) text.resize(most);
  return text;
}

// "%4.2f" in the "C" form, whatever the locale.
std::string twoDecimals(float value) {
  // Large enough for any float: the biggest needs 39 digits, a sign, the point and two decimals.
  char digits[64];
  const auto [end, error] =
      std::to_chars(digits, digits + sizeof digits, static_cast<double>(value), std::chars_format::fixed, 2);
  std::string text = error == std::errc() ? std::string(digits, end) : std::string("nan");
  // A finite number has at least four characters, as in 0.00, so only nan and inf get a leading
  // space.
  if (text.size() < 4) text.insert(0, 4 - text.size(), ' ');
  return text;
}

}  // namespace

// Sector (3, -2) with a chest at (10.5, 0, -7.25) gives Kiste_level_3_-2_at_10.50_0.00_-7.25. The
// place is the one at loading: shift moves the chest but leaves its name.
std::string chestEntityName(int32_t sectorX, int32_t sectorZ, const Ogre::Vector3& position) {
  return "Kiste_level_" + std::to_string(sectorX) + "_" + std::to_string(sectorZ) + "_at_" +
         twoDecimals(position.x) + "_" + twoDecimals(position.y) + "_" + twoDecimals(position.z);
}

// A talking character with its DialogPartner.
void Level::make(const sector::FigurRecord& r, int32_t line) {
  Figur_Init start;
  start.services = services;
  start.Name = cut(platform::cp1252ToWide(r.name), NameCharacters);
  start.entityName = cut(r.name, FieldBytes);
  start.meshFile = cut(r.mesh, FieldBytes);
  start.Kraft = r.kraft;
  start.Gewandtheit = r.gewandtheit;
  start.Konstitution = r.konstitution;
  start.Konzentration = r.konzentration;
  start.Weisheit = r.weisheit;
  start.Charisma = r.charisma;
  start.position = Ogre::Vector3(originX + r.position.x, r.position.y, originZ + r.position.z);
  start.home = Ogre::Vector3(r.position.x, r.position.y, r.position.z);
  start.yOffset = r.yOffset;
  start.yaw = r.yaw;
  start.yawOffset = r.yawOffset;
  start.scale = Ogre::Vector3(r.scale.x, r.scale.y, r.scale.z);
  start.Groesse = r.groesse;
  start.Breite = r.breite;
  start.Gewicht = r.gewicht;
  start.Laufgeschwindigkeit = r.walkSpeed;
  start.Renngeschwindigkeit = r.runSpeed;
  start.viewRange = r.viewRange;
  start.hitRange = r.hitRange;
  start.Feuerresistenz = r.feuerresistenz;
  start.Frostresistenz = r.frostresistenz;
  start.Blitzresistenz = r.blitzresistenz;
  start.Giftresistenz = r.giftresistenz;
  start.Magieresistenz = r.magieresistenz;
  start.Waffentraining = r.waffentraining;
  start.Waffenschaden = r.waffenschaden;
  start.RK = r.rk;
  start.hostile = r.hostile == 1;
  start.soundVolume = 0;  // characters are silent

  figures.push_back(std::make_unique<Figur>());
  Figur* figur = figures.back().get();
  // A character its values or model do not allow is not kept half-made, and gets no dialog.
  if (!figur->initFromLevel(start)) {
    figures.pop_back();
    reportRecord(line, "the character '" + r.name + "' could not be made");
    return;
  }
  if (r.dialogFile.size() > NameCharacters) {
    reportRecord(line, "the dialog file of '" + r.name + "' has more than 199 characters");
    return;
  }
  auto partner = std::make_unique<DialogPartner>();
  partner->talkRadius = 3 * r.breite;
  partner->figur = figur;
  partner->dialogFile = r.dialogFile;
  dialogPartners.push_back(std::move(partner));
}

// A creature of one of the seven kinds with its items.
void Level::make(const sector::CreatureRecord& r, int32_t line) {
  const sector::CreatureKind& kind = sector::creatureKinds().at(r.kind);
  platform::consoleLine(std::string("Create figur ") + kind.keyword);
  figures.push_back(std::make_unique<Figur>());
  Figur* figur = figures.back().get();
  const bool made = figur->initFromXml(kind.kindKey, r.name, originX + r.position.x, r.position.y,
                                       originZ + r.position.z, services, kind.creatureFile);
  if (r.itemCount == -1) figur->discardBackpack();
  for (std::size_t i = 0; i < r.items.size(); ++i) {
    platform::consoleLine("  Item " + std::to_string(i) + " = " + r.items[i]);
    addItemToFigur(r.items[i], figur);
  }
  if (!made) {
    figures.pop_back();
    reportRecord(line, std::string("the creature '") + r.name + "' (" + kind.keyword +
                           ") could not be made from " + kind.creatureFile);
    return;
  }
  figur->wanderArea[0] = originX + r.x1;
  figur->wanderArea[1] = originZ + r.z1;
  figur->wanderArea[2] = originX + r.x2;
  figur->wanderArea[3] = originZ + r.z2;
  figur->pickWanderTarget();
  figur->hostile = true;
}

// A chest or a merchant's stock.
void Level::make(const sector::KisteRecord& r, int32_t line) {
  OgreFramework* framework = OgreFramework::getSingletonPtr();
  auto chest = std::make_unique<Kiste>();
  chest->position = Ogre::Vector3(originX + r.position.x, r.position.y, originZ + r.position.z);
  chest->merchant = r.money != 0;
  chest->money = r.money;
  const std::string name = chestEntityName(sectorX, sectorZ, chest->position);
  physics::Body* noBody = nullptr;
  chest->entity.reset(framework ? framework->createModel(noBody, name, r.mesh, chest->position.x,
                                                         chest->position.y, chest->position.z,
                                                         r.scale.x, r.scale.y, r.scale.z,
                                                         r.rotation.x, r.rotation.y, r.rotation.z,
                                                         false, 0, 0, 0, ModelMass)
                                : nullptr);
  // A chest without its model could be found but not seen: it is left out.
  if (!chest->entity) {
    reportRecord(line, "the chest '" + name + "' (" + r.mesh + ") could not be made");
    return;
  }
  for (const std::string& file : r.items) {
    if (Item* item = loadItem(file)) chest->items.push_back(item);
  }
  chests.push_back(std::move(chest));
}

}  // namespace kelvanor
