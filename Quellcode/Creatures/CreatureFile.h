#pragma once
// Creature files and the creature name lists, read element by element into plain values.
// A creature kind is one element of its file, named after the kind; the display name comes
// from the name list of the game's language.
#include <cstdint>
#include <string>

namespace kelvanor {

constexpr int LootItemCount = 9;

// The start values of one creature kind, as its file gives them.
struct CreatureFile {
  int elementsRead = 0;  // elements of the kind in the file; the last one gives the values
  int32_t str = 0, dex = 0, con = 0, ctr = 0, wis = 0, cha = 0;
  float anim = 0;  // read and not used
  float size = 0, width = 0, weight = 0;
  float walk = 0, run = 0;
  float scale = 0;
  int32_t feuerresistenz = 0, kaelteresistenz = 0, elektroresistenz = 0, giftresistenz = 0,
          magieresistenz = 0;
  int32_t waffentraining = 0, waffenschaden = 0, rk = 0;
  float yOffset = 0, view = 0, hit = 0;
  float aabb[3] = {0, 0, 0};  // pitch, yaw, roll in degrees
  float soundVolume = 0;
  std::string name;  // key into the name list
  std::string mesh;  // "PathM"
  std::string soundPath;
  std::string lootItems[LootItemCount];  // "LootItem1" … "LootItem9"; empty: none
};

// Every element named `kind` is read whole, so the last one wins and what it leaves out reads
// as 0 or empty. A file that cannot be opened reads as no element.
CreatureFile readCreatureFile(const std::string& file, const std::string& kind);
// The same over a file's text.
CreatureFile readCreatureText(const std::string& text, const std::string& kind);

// "XML\Figuren\De.xml" for language 0, "XML\Figuren\En.xml" for 1, empty for any other.
std::string nameListFile(int32_t language);

// The display name of `key`: the attribute of that name of every element "Kreaturen" in the
// list, appended in file order and widened from Windows-1252. Empty when nothing gives one.
std::wstring readCreatureName(const std::string& listFile, const std::string& key);

}  // namespace kelvanor
