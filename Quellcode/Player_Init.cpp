// The player file. Irrlicht's XML reader reads past its buffer on a file cut off inside a tag
// ("<Spieler Str") or with a short comment ("<!>"), so the file is read with TinyXML, byte by
// byte: its names and texts keep their Windows-1252 bytes.
#include <tinyxml.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

#include "Platform/Paths.h"
#include "Platform/TextCodec.h"
#include "Player.h"

namespace kelvanor {

namespace {

constexpr std::size_t MaxText = 199;

std::string text(const TiXmlElement& e, const char* name) {
  const char* value = e.Attribute(name);
  std::string out = value ? value : "";
  if (out.size() > MaxText) out.resize(MaxText);
  return out;
}

// The leading number of the attribute; 0 when there is none.
int32_t whole(const TiXmlElement& e, const char* name) {
  const char* value = e.Attribute(name);
  if (!value) return 0;
  const long n = std::strtol(value, nullptr, 10);
  if (n > INT32_MAX) return INT32_MAX;
  if (n < INT32_MIN) return INT32_MIN;
  return static_cast<int32_t>(n);
}

// 16-bit fields take the low bits.
int16_t whole16(const TiXmlElement& e, const char* name) {
  return static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint32_t>(whole(e, name))));
}

float real(const TiXmlElement& e, const char* name) {
  const char* value = e.Attribute(name);
  return value ? std::strtof(value, nullptr) : 0.0f;
}

void read(const TiXmlElement& e, Player_Init& p) {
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

// Every element "Spieler" in the order of the file, wherever it stands; the last one wins.
void readAll(const TiXmlNode& node, Player_Init& p) {
  for (const TiXmlNode* child = node.FirstChild(); child; child = child->NextSibling()) {
    if (const TiXmlElement* e = child->ToElement()) {
      if (std::strcmp(e->Value(), "Spieler") == 0) read(*e, p);
      readAll(*e, p);
    }
  }
}

}  // namespace

bool Player_Init::load(const std::string& file) {
  std::ifstream in(platform::toPath(file), std::ios::binary);
  if (!in) return false;
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  TiXmlDocument document;
  document.Parse(bytes.c_str(), nullptr, TIXML_ENCODING_LEGACY);
  // A file that is not XML has no element "Spieler": every value stays 0 and the start fails.
  if (!document.Error()) readAll(document, *this);
  return true;
}

}  // namespace kelvanor
