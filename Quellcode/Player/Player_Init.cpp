// The player file, read with Irrlicht's XML reader: names and texts keep their Windows-1252
// bytes, a missing number reads as 0, a missing text as empty.
#include <cstdint>

#include "Xml/IrrXmlFile.h"
#include "Platform/Numbers.h"
#include "Platform/TextCodec.h"
#include "Player/Player.h"

namespace kelvanor {

namespace {

using Reader = irr::io::IrrXMLReader;

constexpr std::size_t MaxText = 199;

std::string text(const Reader& e, const char* name) {
  const char* value = e.getAttributeValue(name);
  std::string out = value ? value : "";
  if (out.size() > MaxText) out.resize(MaxText);
  return out;
}

int32_t whole(const Reader& e, const char* name) { return e.getAttributeValueAsInt(name); }

int16_t whole16(const Reader& e, const char* name) {
  return platform::saturateToInt16(whole(e, name));
}

float real(const Reader& e, const char* name) { return e.getAttributeValueAsFloat(name); }

void read(const Reader& e, Player_Init& p) {
  p.Kraft = whole16(e, "Str");
  p.Gewandtheit = whole16(e, "Dex");
  p.Konstitution = whole16(e, "Con");
  p.Konzentration = whole16(e, "Ctr");
  p.Weisheit = whole16(e, "Wis");
  p.Charisma = whole16(e, "Cha");
  p.Groesse = real(e, "Size");
  p.Breite = real(e, "Width");
  p.Gewicht = real(e, "Weight");
  p.Laufgeschwindigkeit = real(e, "Walk");
  p.Renngeschwindigkeit = real(e, "Run");
  p.RotationSpeed = real(e, "RotationSpeed");
  p.Feuerresistenz = whole16(e, "Feuerresistenz");
  p.Frostresistenz = whole16(e, "Kaelteresistenz");
  p.Blitzresistenz = whole16(e, "Elektroresistenz");
  p.Giftresistenz = whole16(e, "Giftresistenz");
  p.Magieresistenz = whole16(e, "Magieresistenz");
  p.Waffentraining = whole16(e, "Waffentraining");
  p.Waffenschaden = whole16(e, "Waffenschaden");
  p.Name = platform::cp1252ToWide(text(e, "Name"));
  p.modelFile = text(e, "PfadModel");
  p.SprungEnergie = real(e, "SprungEnergie");
  p.Schlagweite = real(e, "Schlagweite");
  p.RucksackX = whole16(e, "RucksackX");
  p.RucksackY = whole16(e, "RucksackY");
  p.startSectorX = whole(e, "StartSektorX");
  p.startSectorZ = whole(e, "StartSektorZ");
  p.startPosition = Ogre::Vector3(real(e, "StartPositionX"), real(e, "StartPositionY"),
                                  real(e, "StartPositionZ"));
}

}  // namespace

bool Player_Init::load(const std::string& file) {
  // Every element "Spieler" in the order of the file; the last one wins. A file that is not XML
  // has none: every value stays 0 and the start fails.
  return readXmlElements(file, "Spieler", [this](const Reader& e) { read(e, *this); });
}

}  // namespace kelvanor
