// The player file, read element by element: names and texts keep their Windows-1252 bytes (at
// most 199 of them), a missing number reads as 0, a missing text as empty.
#include <cstdint>

#include "Xml/IrrXmlFile.h"
#include "Platform/Numbers.h"
#include "Platform/TextCodec.h"
#include "Player/Player.h"

namespace kelvanor {

namespace {

int16_t whole16(const XmlElementValues& e, const char* name) {
  return platform::saturateToInt16(e.number(name));
}

void read(const XmlElementValues& e, Player_Init& p) {
  p.Kraft = whole16(e, "Str");
  p.Gewandtheit = whole16(e, "Dex");
  p.Konstitution = whole16(e, "Con");
  p.Konzentration = whole16(e, "Ctr");
  p.Weisheit = whole16(e, "Wis");
  p.Charisma = whole16(e, "Cha");
  p.Groesse = e.real("Size");
  p.Breite = e.real("Width");
  p.Gewicht = e.real("Weight");
  p.Laufgeschwindigkeit = e.real("Walk");
  p.Renngeschwindigkeit = e.real("Run");
  p.RotationSpeed = e.real("RotationSpeed");
  p.Feuerresistenz = whole16(e, "Feuerresistenz");
  p.Frostresistenz = whole16(e, "Kaelteresistenz");
  p.Blitzresistenz = whole16(e, "Elektroresistenz");
  p.Giftresistenz = whole16(e, "Giftresistenz");
  p.Magieresistenz = whole16(e, "Magieresistenz");
  p.Waffentraining = whole16(e, "Waffentraining");
  p.Waffenschaden = whole16(e, "Waffenschaden");
  p.Name = platform::cp1252ToWide(e.text("Name"));
  p.modelFile = e.text("PfadModel");
  p.SprungEnergie = e.real("SprungEnergie");
  p.Schlagweite = e.real("Schlagweite");
  p.RucksackX = whole16(e, "RucksackX");
  p.RucksackY = whole16(e, "RucksackY");
  p.startSectorX = e.number("StartSektorX");
  p.startSectorZ = e.number("StartSektorZ");
  p.startPosition = Ogre::Vector3(e.real("StartPositionX"), e.real("StartPositionY"),
                                  e.real("StartPositionZ"));
}

}  // namespace

bool Player_Init::load(const std::string& file) {
  // Every element "Spieler" in the order of the file; the last one wins. A file that is not XML
  // has none: every value stays 0 and the start fails.
  return readXmlElements(file, "Spieler", [this](const XmlElementValues& e) { read(e, *this); });
}

}  // namespace kelvanor
