#include "Creatures/CreatureFile.h"

#include "Platform/TextCodec.h"
#include "Xml/IrrXmlFile.h"

namespace kelvanor {

namespace {

// An element of the kind, read whole: what it leaves out reads as 0 or empty.
void readKind(const XmlElementValues& e, CreatureFile& values) {
  CreatureFile v;
  v.elementsRead = values.elementsRead + 1;
  v.str = e.number("Str");
  v.dex = e.number("Dex");
  v.con = e.number("Con");
  v.ctr = e.number("Ctr");
  v.wis = e.number("Wis");
  v.cha = e.number("Cha");
  v.anim = e.real("Anim");
  v.size = e.real("Size");
  v.width = e.real("Width");
  v.weight = e.real("Weight");
  v.walk = e.real("Walk");
  v.run = e.real("Run");
  v.scale = e.real("Scale");
  v.feuerresistenz = e.number("Feuerresistenz");
  v.kaelteresistenz = e.number("Kaelteresistenz");
  v.elektroresistenz = e.number("Elektroresistenz");
  v.giftresistenz = e.number("Giftresistenz");
  v.magieresistenz = e.number("Magieresistenz");
  v.waffentraining = e.number("Waffentraining");
  v.waffenschaden = e.number("Waffenschaden");
  v.rk = e.number("RK");
  v.yOffset = e.real("YOffset");
  v.view = e.real("View");
  v.hit = e.real("Hit");
  v.aabb[0] = e.real("AABB_X");
  v.aabb[1] = e.real("AABB_Y");
  v.aabb[2] = e.real("AABB_Z");
  v.soundVolume = e.real("SoundVolume");
  v.name = e.text("Name");
  v.mesh = e.text("PathM");
  v.soundPath = e.text("SoundPath");
  for (int i = 0; i < LootItemCount; ++i) {
    const std::string key = "LootItem" + std::to_string(i + 1);
    v.lootItems[i] = e.text(key.c_str());
  }
  values = v;
}

}  // namespace

CreatureFile readCreatureFile(const std::string& file, const std::string& kind) {
  CreatureFile values;
  readXmlElements(file, kind.c_str(), [&values](const XmlElementValues& e) { readKind(e, values); });
  return values;
}

CreatureFile readCreatureText(const std::string& text, const std::string& kind) {
  CreatureFile values;
  readXmlElementsFromText(text, kind.c_str(), [&values](const XmlElementValues& e) { readKind(e, values); });
  return values;
}

std::string nameListFile(int32_t language) {
  if (language == 0) return "XML\\Figuren\\De.xml";
  if (language == 1) return "XML\\Figuren\\En.xml";
  return {};
}

std::wstring readCreatureName(const std::string& listFile, const std::string& key) {
  std::wstring name;
  if (listFile.empty()) return name;
  readXmlElements(listFile, "Kreaturen", [&](const XmlElementValues& e) {
    name += platform::cp1252ToWide(e.text(key.c_str()));
  });
  return name;
}

}  // namespace kelvanor
