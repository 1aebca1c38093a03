// Creature files and name lists as the XML reader gives them, and the demo world's seven kinds.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "Creatures/CreatureFile.h"
#include "Items/Item.h"
#include "Creatures/Lebewesen.h"
#include "World/SectorFile.h"
#include "Xml/IrrXmlFile.h"
#include "support/GameDirectory.h"
#include "support/TestSupport.h"

namespace kelvanor {
namespace {

namespace fs = std::filesystem;

// The file goes below the working directory and the returned path is relative to it, so it has to
// be read before that directory changes. Using a name again replaces the text, as the case loops
// do with case.xml.
std::string writeXml(const std::string& name, const std::string& text) {
  const fs::path folder = fs::current_path() / "xml";
  fs::create_directories(folder);
  test::writeFileBytes(folder / name, text);
  return "xml\\" + name;  // the way data names paths
}

// The root element has a name of its own to show that it plays no part. LootItem1 lands at index 0
// and LootItem9 at index 8, and the unset slots between them stay empty. LootItem10 is there
// because a match on the first letters alone would put j.txt into the slot of LootItem1.
TEST(CreatureFile, EveryAttributeReachesItsValue) {
  const std::string file = writeXml("all.xml",
      "<?xml version=\"1.0\"?>\r\n<Irgendwas>\r\n"
      "<Waldspinne Name=\"Waldspinne\" PathM=\"Spinne.mesh\" Scale=\"1.25\" YOffset=\"0.3\""
      " AABB_X=\"1\" AABB_Y=\"90\" AABB_Z=\"-5\" Str=\"4\" Dex=\"8\" Con=\"3\" Ctr=\"2\" Wis=\"1\""
      " Cha=\"7\" Anim=\"1\" Size=\"0.8\" Width=\"1.2\" Weight=\"20.5\" Walk=\"2\" Run=\"4\""
      " Feuerresistenz=\"-3\" Kaelteresistenz=\"11\" Elektroresistenz=\"12\" Giftresistenz=\"20\""
      " Magieresistenz=\"13\" Waffentraining=\"4\" Waffenschaden=\"2\" RK=\"6\" View=\"12\" Hit=\"1.5\""
      " SoundPath=\"Data\\SFX\\Sound\\spinne.wav\" SoundVolume=\"5\" LootItem1=\"Items\\a.txt\""
      " LootItem9=\"Items\\i.txt\" LootItem10=\"Items\\j.txt\"/>\r\n</Irgendwas>\r\n");
  const CreatureFile c = readCreatureFile(file, "Waldspinne");
  EXPECT_EQ(c.elementsRead, 1);
  EXPECT_EQ(c.str, 4);
  EXPECT_EQ(c.dex, 8);
  EXPECT_EQ(c.con, 3);
  EXPECT_EQ(c.ctr, 2);
  EXPECT_EQ(c.wis, 1);
  EXPECT_EQ(c.cha, 7);
  EXPECT_FLOAT_EQ(c.size, 0.8f);
  EXPECT_FLOAT_EQ(c.width, 1.2f);
  EXPECT_FLOAT_EQ(c.weight, 20.5f);
  EXPECT_FLOAT_EQ(c.walk, 2);
  EXPECT_FLOAT_EQ(c.run, 4);
  EXPECT_FLOAT_EQ(c.scale, 1.25f);
  // The sign has to survive reading: resistances and the box angles may be negative.
  EXPECT_EQ(c.feuerresistenz, -3);
  EXPECT_EQ(c.kaelteresistenz, 11);
  EXPECT_EQ(c.elektroresistenz, 12);
  EXPECT_EQ(c.giftresistenz, 20);
  EXPECT_EQ(c.magieresistenz, 13);
  EXPECT_EQ(c.waffentraining, 4);
  EXPECT_EQ(c.waffenschaden, 2);
  EXPECT_EQ(c.rk, 6);
  EXPECT_FLOAT_EQ(c.yOffset, 0.3f);
  EXPECT_FLOAT_EQ(c.view, 12);
  EXPECT_FLOAT_EQ(c.hit, 1.5f);
  EXPECT_FLOAT_EQ(c.aabb[0], 1);
  EXPECT_FLOAT_EQ(c.aabb[1], 90);
  EXPECT_FLOAT_EQ(c.aabb[2], -5);
  EXPECT_FLOAT_EQ(c.soundVolume, 5);
  EXPECT_EQ(c.name, "Waldspinne");
  EXPECT_EQ(c.mesh, "Spinne.mesh");
  EXPECT_EQ(c.soundPath, "Data\\SFX\\Sound\\spinne.wav");
  EXPECT_EQ(c.lootItems[0], "Items\\a.txt");
  for (int i = 1; i < 8; ++i) EXPECT_EQ(c.lootItems[i], "") << i;
  EXPECT_EQ(c.lootItems[8], "Items\\i.txt");
}

// Missing and unreadable values both read as 0 or empty text, so a caller can't tell them apart.
// Values are not merged across elements: after Dex 3 in the first Waldspinne, a second one without
// Dex gives 0.
TEST(CreatureFile, ElementsAndMissingValues) {
  struct Case {
    const char* what;
    std::string body;
    int elements;
    // Whole numbers stop at the first character that does not fit, so 4.7 gives 4 and -3x gives
    // -3.
    int32_t dex, str;
    float size;
    std::string mesh;
  } cases[] = {
      {"another kind's element is not read", "<Goblin Dex=\"9\"/><Waldspinne Dex=\"3\" Str=\"2\"/>", 1, 3, 2, 0, ""},
      {"the later element wins whole: what it leaves out reads as 0",
       "<Waldspinne Dex=\"3\" Str=\"2\" PathM=\"a.mesh\" Size=\"1\"/><Waldspinne Str=\"5\"/>", 2, 0, 5, 0, ""},
      {"elements inside other elements count", "<a><b><Waldspinne Str=\"6\" Size=\"0.5\"/></b></a>", 1, 0, 6, 0.5f, ""},
      {"an element name in another case is another kind", "<waldspinne Str=\"6\"/>", 0, 0, 0, 0, ""},
      {"text that is no number reads as 0", "<Waldspinne Str=\"viel\" Size=\"gross\"/>", 1, 0, 0, 0, ""},
      {"a number is its leading part", "<Waldspinne Str=\"4.7\" Dex=\"-3x\" Size=\"0.5m\"/>", 1, -3, 4, 0.5f, ""},
      {"whole numbers beyond 32 bits stop at the limit", "<Waldspinne Str=\"99999999999\" Dex=\"-99999999999\"/>", 1,
       -2147483647 - 1, 2147483647, 0, ""},
      {"no element at all", "<Figuren/>", 0, 0, 0, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string file = writeXml("case.xml", "<Figuren>" + c.body + "</Figuren>");
    const CreatureFile got = readCreatureFile(file, "Waldspinne");
    EXPECT_EQ(got.elementsRead, c.elements);
    EXPECT_EQ(got.dex, c.dex);
    EXPECT_EQ(got.str, c.str);
    EXPECT_FLOAT_EQ(got.size, c.size);
    EXPECT_EQ(got.mesh, c.mesh);
  }
}

// These texts go through readCreatureText and need no file. An element counts once its tag is
// complete, which is why a missing or wrong end tag further on does not undo it.
TEST(CreatureFile, BrokenFiles) {
  struct Case {
    const char* what;
    std::string text;
    int elements;
  } cases[] = {
      {"empty", "", 0},
      {"a lone '<'", "<", 0},
      {"cut off inside a tag", "<Goblin Str", 0},
      {"cut off after a value", "<Goblin Str=\"5\"", 0},
      {"a short comment", "<!><Goblin Str=\"5\"/>", 0},
      {"a comment cut off", "<!-", 0},
      // The reader does not insist on whole documents: what stands before the fault is read.
      {"a root without its end", "<F><Goblin Str=\"5\"/>", 1},
      {"the wrong end tag", "<F><Goblin Str=\"5\"/></G>", 1},
      {"the kind as the root", "<Goblin Str=\"5\"/>", 1},
  };
  for (const Case& c : cases) {
    const CreatureFile got = readCreatureText(c.text, "Goblin");
    EXPECT_EQ(got.elementsRead, c.elements) << c.what;
    // Nothing of a half-read tag may leak out: a text cut off after Str="5" must give 0 and not 5.
    EXPECT_EQ(got.str, c.elements ? 5 : 0) << c.what;
  }
}

// The two lengths sit on either side of the limit: 250 bytes are cut to 199, and exactly 199 are
// kept whole.
TEST(CreatureFile, TextsKeepAtMost199Bytes) {
  const std::string file = writeXml("long.xml", "<F><Goblin PathM=\"" + std::string(250, 'm') +
                                                    "\" LootItem2=\"" + std::string(199, 'i') + "\"/></F>");
  const CreatureFile c = readCreatureFile(file, "Goblin");
  EXPECT_EQ(c.mesh, std::string(199, 'm'));
  EXPECT_EQ(c.lootItems[1], std::string(199, 'i'));
}

TEST(CreatureFile, AMissingFileReadsAsNoElement) {
  const CreatureFile c = readCreatureFile("xml\\nowhere.xml", "Goblin");
  EXPECT_EQ(c.elementsRead, 0);
  EXPECT_EQ(c.str, 0);
  EXPECT_FLOAT_EQ(c.weight, 0);
  EXPECT_TRUE(c.mesh.empty());
  EXPECT_FALSE(readXmlElements("xml/nowhere.xml", "Goblin", [](const XmlElementValues&) {}));
}

// German uses a comma as decimal sign, so parsing by the C locale would turn 1.5 into 1 and 2,5
// into 2.5. The reader must give 1.5 and 2 whatever locale is set.
TEST(CreatureFile, NumbersIgnoreTheLocale) {
  const std::string file = writeXml("locale.xml", "<F><Goblin Size=\"1.5\" Walk=\"2,5\"/></F>");
  // LOCPATH has to be set before setlocale, which looks there for the locale's files.
  ASSERT_EQ(setenv("LOCPATH", KELVANOR_TEST_LOCPATH, 1), 0);
  ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr) << "German locale not built";
  const CreatureFile c = readCreatureFile(file, "Goblin");
  // The locale belongs to the whole process, so it goes back to "C" before the checks and before
  // other tests run.
  std::setlocale(LC_ALL, "C");
  EXPECT_FLOAT_EQ(c.size, 1.5f);
  EXPECT_FLOAT_EQ(c.walk, 2.0f) << "a comma ends the number";
}

TEST(NameList, Lookups) {
  // The name holds the single byte E4, which is ä in Windows-1252. The escape ends there because r
  // is no hexadecimal digit.
  const std::string list = writeXml("names.xml",
      "<Namen><Kreaturen Waldbaer=\"Waldb\xE4r\" Goblin=\"Goblin\"/><Andere Zombie=\"nein\"/></Namen>");
  // The names of both elements are appended in file order, so Go and blin make Goblin. This
  // differs from creature files, where the later element replaces the earlier one.
  const std::string twice = writeXml("twice.xml",
      "<Namen><Kreaturen Goblin=\"Go\"/><Kreaturen Goblin=\"blin\" Zombie=\"Zombie\"/></Namen>");
  struct Case {
    const char* what;
    std::string file, key;
    std::wstring name;
  } cases[] = {
      {"a name", list, "Goblin", L"Goblin"},
      {"a Windows-1252 byte widens to its character", list, "Waldbaer", L"Waldb\u00E4r"},
      {"only elements named Kreaturen count", list, "Zombie", L""},
      {"a key the list lacks", list, "Riesenwespe", L""},
      {"an empty key", list, "", L""},
      {"two elements: the names are joined", twice, "Goblin", L"Goblin"},
      {"a name in the second element only", twice, "Zombie", L"Zombie"},
      {"a missing list", "xml\\nowhere.xml", "Goblin", L""},
      {"no list (a language without one)", "", "Goblin", L""},
  };
  for (const Case& c : cases) EXPECT_EQ(readCreatureName(c.file, c.key), c.name) << c.what;
  // Language numbers other than 0 and 1 tried here give an empty path, and readCreatureName
  // answers an empty path with an empty name, so no caller needs a special case.
  EXPECT_EQ(nameListFile(0), "XML\\Figuren\\De.xml");
  EXPECT_EQ(nameListFile(1), "XML\\Figuren\\En.xml");
  EXPECT_EQ(nameListFile(2), "");
  EXPECT_EQ(nameListFile(-1), "");
}

// The start values a creature kind gives the creature base, as a creature's set-up hands them.
Lebewesen_Init startValues(const CreatureFile& c, std::wstring name) {
  Lebewesen_Init s;
  s.Name = std::move(name);
  // The file's values have 32 bits and the base takes 16; the cast keeps the low 16 bits, before
  // init checks the ranges.
  s.Kraft = static_cast<int16_t>(c.str);
  s.Gewandtheit = static_cast<int16_t>(c.dex);
  s.Konstitution = static_cast<int16_t>(c.con);
  s.Konzentration = static_cast<int16_t>(c.ctr);
  s.Weisheit = static_cast<int16_t>(c.wis);
  s.Charisma = static_cast<int16_t>(c.cha);
  s.Groesse = c.size;
  s.Breite = c.width;
  s.Gewicht = c.weight;
  s.Laufgeschwindigkeit = c.walk;
  s.Renngeschwindigkeit = c.run;
  s.Waffentraining = static_cast<int16_t>(c.waffentraining);
  s.Waffenschaden = static_cast<int16_t>(c.waffenschaden);
  s.RK = static_cast<int16_t>(c.rk);
  return s;
}

TEST(DemoCreatures, EveryKindIsWhole) {
  // The sound paths below are relative to the working directory, so inGame has to stay alive for
  // the whole loop.
  test::InGameDirectory inGame;
  for (const sector::CreatureKind& kind : sector::creatureKinds()) {
    SCOPED_TRACE(kind.keyword);
    const CreatureFile c = readCreatureFile(kind.creatureFile, kind.kindKey);
    // Exactly one element is asked for because a second one would replace the first whole. The
    // ASSERT ends the test at the first kind that fails it, as the checks below would have no
    // values to work on.
    ASSERT_EQ(c.elementsRead, 1) << kind.creatureFile;
    // The Name attribute is a key into the name lists, not the text shown, so it must be found in
    // both languages.
    const std::wstring german = readCreatureName(nameListFile(0), c.name);
    const std::wstring english = readCreatureName(nameListFile(1), c.name);
    EXPECT_FALSE(german.empty());
    EXPECT_FALSE(english.empty());
    Lebewesen_Init start = startValues(c, german);
    Lebewesen creature;
    EXPECT_EQ(creature.init(start), 0) << "inside the creature base's ranges";
    // Together with the next check this keeps the order 0 < hit < view: a creature sees farther
    // than it strikes.
    EXPECT_GT(c.view, c.hit);
    EXPECT_GT(c.hit, 0);
    EXPECT_GT(c.scale, 0);
    EXPECT_FALSE(c.mesh.empty());
    // Model files are made by the media tool; their names are those the models carry.
    EXPECT_EQ(c.mesh.substr(c.mesh.size() - 5), ".mesh");
    EXPECT_GT(c.soundVolume, 0);
    // The data uses backslashes, so just the file name is taken: Data\SFX\Sound\spinne.wav gives
    // spinne.wav. Without a separator npos + 1 is 0 and the whole text is used.
    EXPECT_TRUE(fs::exists(std::string("Data/SFX/Sound/") +
                           c.soundPath.substr(c.soundPath.find_last_of("\\/") + 1)))
        << c.soundPath;
    int loot = 0;
    for (const std::string& path : c.lootItems) {
      // Loot slots may have gaps; an empty one is skipped and not counted.
      if (path.empty()) continue;
      // loadItem hands over a raw pointer, and the unique_ptr frees the item at the end of each
      // pass.
      std::unique_ptr<Item> item(loadItem(path));
      EXPECT_NE(item, nullptr) << path;
      ++loot;
    }
    EXPECT_GE(loot, 1) << "every kind leaves a corpse to loot";
  }
}

}  // namespace
}  // namespace kelvanor
