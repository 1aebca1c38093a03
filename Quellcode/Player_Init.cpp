#include <irrXML.h>

#include <cstring>
#include <fstream>
#include <memory>

#include "Platform/Paths.h"
#include "Platform/TextCodec.h"
#include "Player.h"

namespace kelvanor {

namespace {

constexpr std::size_t MaxText = 199;

std::string text(const irr::io::IrrXMLReader& xml, const char* name) {
  std::string value = xml.getAttributeValueSafe(name);
  if (value.size() > MaxText) value.resize(MaxText);
  return value;
}

// 16-bit fields take the low bits, as the file's numbers have always been narrowed.
int16_t whole16(const irr::io::IrrXMLReader& xml, const char* name) {
  return static_cast<int16_t>(static_cast<uint16_t>(xml.getAttributeValueAsInt(name)));
}

}  // namespace

bool Player_Init::load(const std::string& file) {
  const std::string path = platform::toPath(file);
  // The reader makes no difference between a missing file and an empty one.
  if (!std::ifstream(path, std::ios::binary).is_open()) return false;
  std::unique_ptr<irr::io::IrrXMLReader> xml(irr::io::createIrrXMLReader(path.c_str()));
  if (!xml) return false;
  while (xml->read()) {
    if (xml->getNodeType() != irr::io::EXN_ELEMENT || std::strcmp(xml->getNodeName(), "Spieler"))
      continue;
    const irr::io::IrrXMLReader& e = *xml;
    Kraft = whole16(e, "Str");
    Gewandtheit = whole16(e, "Dex");
    Konstitution = whole16(e, "Con");
    Konzentration = whole16(e, "Ctr");
    Weisheit = whole16(e, "Wis");
    Charisma = whole16(e, "Cha");
    Groesse = e.getAttributeValueAsFloat("Size");
    Breite = e.getAttributeValueAsFloat("Width");
    Gewicht = e.getAttributeValueAsFloat("Weight");
    Laufgeschwindigkeit = e.getAttributeValueAsFloat("Walk");
    Renngeschwindigkeit = e.getAttributeValueAsFloat("Run");
    RotationSpeed = e.getAttributeValueAsFloat("RotationSpeed");
    Feuerresistenz = whole16(e, "Feuerresistenz");
    Frostresistenz = whole16(e, "Kaelteresistenz");
    Blitzresistenz = whole16(e, "Elektroresistenz");
    Giftresistenz = whole16(e, "Giftresistenz");
    Magieresistenz = whole16(e, "Magieresistenz");
    Waffentraining = whole16(e, "Waffentraining");
    Waffenschaden = whole16(e, "Waffenschaden");
    Name = platform::cp1252ToWide(text(e, "Name"));
    modelFile = text(e, "PfadModel");
    SprungEnergie = e.getAttributeValueAsFloat("SprungEnergie");
    Schlagweite = e.getAttributeValueAsFloat("Schlagweite");
    RucksackX = whole16(e, "RucksackX");
    RucksackY = whole16(e, "RucksackY");
    startSectorX = e.getAttributeValueAsInt("StartSektorX");
    startSectorZ = e.getAttributeValueAsInt("StartSektorZ");
    startPosition = Ogre::Vector3(e.getAttributeValueAsFloat("StartPositionX"),
                                  e.getAttributeValueAsFloat("StartPositionY"),
                                  e.getAttributeValueAsFloat("StartPositionZ"));
  }
  return true;
}

}  // namespace kelvanor
