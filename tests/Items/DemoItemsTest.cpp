// The demo world's item files: every one loads without a word in the log book, and together
// they cover what the game's windows and the world need.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "Items/Item.h"
#include "Base/StringConverter.h"
#include "support/GameDirectory.h"
#include "support/LogEntries.h"
#include "support/TestSupport.h"

namespace fs = std::filesystem;
using namespace kelvanor;
using kelvanor::test::LogWatch;
using kelvanor::test::readFileBytes;

namespace {

// C++ builds members in the order they are declared and destroys them in reverse, so the order of
// these two lines matters: the directory is left again before the watch ends.
class DemoItems : public ::testing::Test {
 protected:
  LogWatch log_;  // made first: it watches the test's log book, not one in the game directory
  kelvanor::test::InGameDirectory inGame_;
};

struct PngSize { uint32_t width = 0, height = 0; };
// Anything that is not a PNG gives 0 x 0, which fails the icon check because that expects at least
// 40 pixels a side.
PngSize pngSize(const fs::path& file) {
  const std::string bytes = readFileBytes(file);
  PngSize s;
  // The height ends at byte 23, so 24 bytes are the least that can be read below.
  if (bytes.size() < 24 || bytes.compare(1, 3, "PNG") != 0) return s;
  // PNG stores numbers with the highest byte first. The step through uint8_t is needed because
  // char may be signed: 0x80 would otherwise widen to 0xFFFFFF80 and spoil the higher bytes. The
  // bytes 00 00 00 50 give 80.
  auto be = [&](int at) {
    return (uint32_t(uint8_t(bytes[at])) << 24) | (uint32_t(uint8_t(bytes[at + 1])) << 16) |
           (uint32_t(uint8_t(bytes[at + 2])) << 8) | uint32_t(uint8_t(bytes[at + 3]));
  };
  s.width = be(16);
  s.height = be(20);
  return s;
}

TEST_F(DemoItems, EveryItemFileLoadsCleanlyWithItsIcon) {
  // Width and height in cells for each class. An item whose class is not listed makes at() throw
  // below, which fails the test.
  const std::map<int, std::pair<int, int>> slotSize = {
      {WAFFE, {2, 3}}, {RUESTUNG, {2, 3}}, {SCHILD, {2, 3}}, {HOSE, {2, 3}}, {UMHANG, {2, 3}},
      {HELM, {2, 2}}, {STIEFEL, {2, 2}}, {HANDSCHUHE, {2, 2}}, {GUERTEL, {2, 1}},
      {ARMSCHIENEN, {2, 1}}, {RING, {1, 1}}, {AMULETT, {1, 1}}, {NICHTS, {1, 1}}};
  std::set<std::string> kinds;
  std::set<int> classes;
  // Each flag turns true once some file has the property; they are checked together after the
  // loop.
  bool free = false, priced = false, hash = false, long80 = false, umlaut = false, quote = false;
  int files = 0;
  for (const auto& entry : fs::directory_iterator("Items")) {
    const std::string path = "Items\\" + entry.path().filename().string();
    // The log is emptied for each file, so that an entry is reported with the path that caused it.
    log_.reset();
    std::unique_ptr<Item> item(loadItem(path));
    ASSERT_NE(item, nullptr) << path;
    EXPECT_TRUE(log_.entries().empty()) << path << ": " << log_.entries().front();
    ++files;
    // Item has virtual functions, so typeid gives the kind that was really made. The text of the
    // name differs between compilers, but here it just has to differ between kinds.
    kinds.insert(typeid(*item).name());
    classes.insert(item->klassifikation);
    const auto size = slotSize.at(item->klassifikation);
    EXPECT_EQ(item->sizeX, size.first) << path;
    EXPECT_EQ(item->sizeY, size.second) << path;
    EXPECT_GT(item->gewicht, 0.0f) << path;
    EXPECT_LT(item->preis, 1000000u) << path;
    EXPECT_FALSE(item->Name.empty()) << path;
    const PngSize icon = pngSize(fs::path("Data/Textures") / wideToUtf8(item->Bild_Pfad));
    // An icon has 40 pixels per cell: an item of 2 x 3 cells needs 80 x 120.
    EXPECT_EQ(icon.width, 40u * item->sizeX) << item->Bild_Pfad.size() << path;
    EXPECT_EQ(icon.height, 40u * item->sizeY) << path;
    free = free || item->preis == 0;
    priced = priced || item->preis > 0;
    hash = hash || item->Description.find(L'#') != std::wstring::npos;
    long80 = long80 || item->Description.size() > 80;
    quote = quote || item->Description.find(L'"') != std::wstring::npos;
    for (wchar_t c : item->Name + item->Description) umlaut = umlaut || c == L'\u00FC' || c == L'\u00E4';
    // Item files are written as the save format has it: one byte per character, CR LF.
    const std::string bytes = readFileBytes(entry.path());
    // The subtraction needs two bytes or more; a file that has given an item is longer than that.
    EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n") << path;
  }
  EXPECT_GE(files, 40);
  // Kinds and classes are counted apart because the root element sets one and a key the other.
  // Both must reach the 13 entries of slotSize.
  EXPECT_EQ(kinds.size(), 13u);
  EXPECT_EQ(classes.size(), 13u);
  EXPECT_TRUE(free && priced && hash && long80 && umlaut && quote);
}

TEST_F(DemoItems, TheNamesOtherFilesUse) {
  // Chests, the merchant, creature loot and the player's equipment refer to these.
  const char* const named[] = {
      "Items/Kurzschwert.txt",   "Items/Holzknueppel.txt",  "Items/Lederruestung.txt",
      "Items/Holzschild.txt",    "Items/Lederkappe.txt",    "Items/Wollumhang.txt",
      "Items/Lederstiefel.txt",  "Items/Lederarmschienen.txt", "Items/Wollhandschuhe.txt",
      "Items/Kraftguertel.txt",  "Items/Kupferring.txt",    "Items/Holzamulett.txt",
      "Items/Leinenhose.txt",    "Items/Spinnenbein.txt",   "Items/Goblinohr.txt",
      "Items/Ameisenpanzer.txt", "Items/Baerenfell.txt",    "Items/FaulerZahn.txt",
      "Items/Harzklumpen.txt",   "Items/Wespenstachel.txt", "Items/Kieselstein.txt",
      "Items/AlterSchluessel.txt", "Items/Heiltrank.txt"};
  // EXPECT rather than ASSERT, so one run names every file that is missing.
  for (const char* path : named) {
    std::unique_ptr<Item> item(loadItem(path));
    EXPECT_NE(item, nullptr) << path;
  }
  std::unique_ptr<Item> none(loadItem("Items/GibtEsNicht.txt"));
  EXPECT_EQ(none, nullptr);
  // Exactly one entry also means that the loads above logged nothing. It shows too that the watch
  // really receives entries, without which the empty logs in the other test would prove nothing.
  EXPECT_EQ(log_.entries().size(), 1u);  // the watch sees this log book
}

}  // namespace
