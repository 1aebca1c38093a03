// Damaged, cut and hostile save and item files: what is logged, what keeps its value, what
// still loads. Nothing crashes or hangs.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "Items/Item.h"
#include "Items/ItemFixtures.h"
#include "Serializer/Exchanger.h"
#include "Serializer/Serializer.h"
#include "Base/StringConverter.h"
#include "support/LogEntries.h"
#include "support/TestSupport.h"

namespace fs = std::filesystem;
using namespace kelvanor;
using kelvanor::test::itemFile;
using kelvanor::test::itemKeys;
using kelvanor::test::LogWatch;
using kelvanor::test::writeItem;

namespace {

// A small save: two fields, a child object, a list of texts.
struct Camera : serialize::Serializable<wchar_t> {
  // The starting -1 differs from the 4 in the saves below, so a distance that was not read shows
  // up in state().
  float distance = -1;
  void serialize(serialize::Exchanger<wchar_t>& e) override { e.exchange(distance, L"Abstand"); }
};
struct Saved : serialize::Serializable<wchar_t> {
  // These starting values are what remains when nothing can be read: an untouched object gives
  // "alt/-1/-1/alt," in state().
  std::wstring name = L"alt";
  int32_t gold = -1;
  Camera camera;
  std::vector<std::wstring> items = {L"alt"};
  void serialize(serialize::Exchanger<wchar_t>& e) override {
    e.exchange(name, L"Name");
    e.exchange(gold, L"Geld");
    e.exchange(camera, L"Kamera", 0);
    e.exchange(items, L"Itemliste", 0);
  }
  // The distance is cut to a whole number, so "4.000000" shows as 4. Each list entry ends in a
  // comma: a list that was read and is empty leaves nothing after the last slash, while a list
  // that was not read still shows "alt,".
  std::string state() const {
    std::string s = wideToUtf8(name) + "/" + std::to_string(gold) + "/" +
                    std::to_string(static_cast<int>(camera.distance)) + "/";
    for (const auto& i : items) s += wideToUtf8(i) + ",";
    return s;
  }
};

// The file holds the backslash of the item path doubled. Loading turns the pair back into one, as
// the row "save: good" expects.
const std::string goodSave =
    "<Spieler Name=\"Hilde\" Geld=\"120\">\r\n<Kamera Abstand=\"4.000000\">\r\n</Kamera>\r\n"
    "<Itemliste>\r\n<Element value=\"Items\\\\Apfel.txt\">\r\n</Element>\r\n</Itemliste>\r\n"
    "</Spieler>\r\n";

// std::mt19937 gives the same numbers for the same seed on every platform, so a failing row can be
// repeated exactly.
std::string garbage(unsigned seed, std::size_t size) {
  std::mt19937 random(seed);
  std::string bytes(size, '\0');
  for (auto& b : bytes) b = static_cast<char>(random() & 0xFF);
  return bytes;
}

// This makes about 8 MB of nested tags, none of them closed. A reader that calls itself once per
// level would run out of stack here.
std::string deepNesting() {
  std::string bytes = "<Spieler Name=\"Hilde\" Geld=\"120\">\r\n";
  for (int i = 0; i < 1000000; ++i) bytes += "<Kamera>";
  return bytes;
}

using Lines = std::vector<std::string>;
struct Outcome {
  std::string state;  // save rows: the loaded object; item rows: the item's name or "null"
  Lines lines;        // the log book's entries by line number; "refused" for loadItem's own
};

// The number alone does not tell the source: "35" is a missing attribute when the input loader
// logs it and an unknown kind when the item factory does. Entries from Item.cpp become a word
// instead, so that moving code there does not break the tables.
Lines entriesSince(const LogWatch& log) {
  Lines lines;
  for (const auto& e : log.entries()) {
    lines.push_back(e.source == "Quellcode/Items/Item.cpp" ? "refused" : std::to_string(e.line));
  }
  return lines;
}

Outcome loadSave(const std::optional<std::string>& bytes) {
  const auto folder = kelvanor::test::scratchFolder("badsave");
  if (bytes) kelvanor::test::writeFileBytes(folder / "Spieler.XML", *bytes);
  // The object goes in with its starting values, so whatever the load could not read can be told
  // from what it did read.
  Saved saved;
  LogWatch log;
  Serializer::loadSingle(folder.wstring() + L"/Spieler.XML", &saved);
  return Outcome{saved.state(), entriesSince(log)};
}

Outcome loadItemFile(const std::optional<std::string>& bytes) {
  // All item rows use the same file name. Without this the row that has no file would load the one
  // left by the row before.
  fs::remove_all("scratch/baditem");
  const std::string path =
      bytes ? writeItem("baditem", "Ding.txt", *bytes) : std::string("scratch/baditem/Ding.txt");
  LogWatch log;
  std::unique_ptr<Item> item(loadItem(path));
  return Outcome{
      item ? wideToUtf8(item->Name) + "/" + std::to_string(item->klassifikation) : "null",
      entriesSince(log)};
}

TEST(BadFiles, WhatEachDamageGives) {
  auto noKlassifikation = itemKeys();
  noKlassifikation.erase("klassifikation");
  auto noSize = itemKeys();
  // The key is still in the file, so no warning is expected for it, just the refusal.
  noSize["sizeX"] = "0";
  // The order follows Saved::serialize: Name and Geld are missing attributes (35), Kamera is a
  // missing object (57), Itemliste a missing list (115). When Kamera is absent, its distance gives
  // no further entry.
  const Lines saveKeysMissing = {"35", "35", "57", "115"};
  Lines allKeysMissing(32, "35");
  allKeysMissing.push_back("refused");  // no size either
  // The root of this file carries a Name, so 31 of the 32 keys are missing. As sizeX and sizeY are
  // among them, the refusal follows.
  Lines deepItem(31, "35");
  deepItem.push_back("refused");

  struct Case {
    const char* name;
    // True sends the bytes through loadItem, false through Serializer::loadSingle into a Saved.
    bool item;
    std::optional<std::string> bytes;  // none: no file
    Outcome want;
  } cases[] = {
      {"save: good", false, goodSave, {"Hilde/120/4/Items\\Apfel.txt,", {}}},
      {"save: missing file", false, std::nullopt, {"alt/-1/-1/alt,", {"111"}}},
      {"save: empty", false, std::string(), {"alt/-1/-1/alt,", saveKeysMissing}},
      {"save: closing tags missing", false,
       std::string("<Spieler Name=\"Hilde\" Geld=\"120\">\r\n<Kamera Abstand=\"4\">\r\n"),
       {"Hilde/120/4/alt,", {"115"}}},
      {"save: garbage bytes", false, garbage(7, 3000), {"alt/-1/-1/alt,", saveKeysMissing}},
      {"save: a million open tags", false, deepNesting(), {"Hilde/120/-1/alt,", {"35", "115"}}},
      {"save: missing field", false,
       std::string("<Spieler Name=\"Hilde\">\r\n<Kamera Abstand=\"4\">\r\n</Kamera>\r\n"
                   "<Itemliste>\r\n</Itemliste>\r\n</Spieler>\r\n"),
       {"Hilde/-1/4/", {"35"}}},
      {"save: missing element", false,
       std::string("<Spieler Name=\"Hilde\" Geld=\"1\">\r\n<Itemliste>\r\n</Itemliste>\r\n"
                   "</Spieler>\r\n"),
       {"Hilde/1/-1/", {"57"}}},
      {"item: good", true, itemFile("Waffe", itemKeys()), {"Testschwert/3", {}}},
      {"item: missing file", true, std::nullopt, {"null", {"147"}}},
      {"item: empty", true, std::string(), {"null", {"35", "129"}}},
      {"item: closing tag missing", true,
       itemFile("Waffe", itemKeys()).substr(0, itemFile("Waffe", itemKeys()).find('>') + 1),
       {"Testschwert/3", {}}},
      {"item: garbage bytes", true, garbage(11, 3000), {"null", {"35", "129"}}},
      {"item: a million open tags", true, "<Waffe Name=\"Tief\">" + deepNesting(),
       {"null", deepItem}},
      {"item: missing field", true, itemFile("Ring", noKlassifikation), {"Testschwert/0", {"35"}}},
      {"item: wrong letter case of the kind", true, itemFile("waffe", itemKeys()),
       {"null", {"35", "129"}}},
      {"item: XML declaration", true, "<?xml version=\"1.0\"?>\r\n" + itemFile("Waffe", itemKeys()),
       {"null", {"35", "129"}}},
      {"item: no size", true, itemFile("Waffe", noSize), {"null", {"refused"}}},
      {"item: only the root", true, std::string("<Nichts>\r\n</Nichts>\r\n"), {"null", allKeysMissing}},
  };
  for (const auto& c : cases) {
    const Outcome got = c.item ? loadItemFile(c.bytes) : loadSave(c.bytes);
    EXPECT_EQ(got.state, c.want.state) << c.name;
    EXPECT_EQ(got.lines, c.want.lines) << c.name;
  }
}

TEST(BadFiles, AnItemFileCutAtEveryByte) {
  const std::string whole = itemFile("Waffe", itemKeys());
  // The file starts with "<Waffe ", so this is 6. A cut of 6 keeps the kind without its blank and
  // still gives no item; 7 is the first cut that includes the blank.
  const std::size_t rootComplete = whole.find(' ');  // "<Waffe" and the blank after it
  // The first cut after the kind may miss all 32 keys, so the comparison starts there.
  std::size_t previousWarnings = 32;
  for (std::size_t cut = 0; cut <= whole.size(); ++cut) {
    const Outcome o = loadItemFile(whole.substr(0, cut));
    // These cuts leave before the counting below, because a "35" here would come from the factory
    // and not from a missing key.
    if (cut <= rootComplete) {
      EXPECT_EQ(o.state, "null") << cut;
      continue;
    }
    // From the blank after the kind on, the kind is known: each missing key is one warning;
    // until sizeX and sizeY are read the item is refused.
    std::size_t warnings = 0;
    for (const auto& line : o.lines) warnings += line == "35";
    // A longer piece of the file may not lose a key that a shorter one already gave.
    EXPECT_LE(warnings, previousWarnings) << cut;
    previousWarnings = warnings;
  }
  // The last cut is the whole file, where each key must have been found.
  EXPECT_EQ(previousWarnings, 0u);
}

// The limit of five is one entry each for Name, Geld, Kamera or its distance, and Itemliste, plus
// one for an entry of the list.
TEST(BadFiles, ASaveCutAtEveryByte) {
  for (std::size_t cut = 0; cut <= goodSave.size(); ++cut) {
    const Outcome o = loadSave(goodSave.substr(0, cut));
    // At most one warning per field, and one for a list entry cut before its value.
    EXPECT_LE(o.lines.size(), 5u) << cut;
    for (const auto& line : o.lines) {
      EXPECT_TRUE(line == "35" || line == "57" || line == "115") << cut << ": " << line;
    }
    // The full result is checked just for the uncut save; for shorter pieces the test looks at the
    // log and at the load coming back at all.
    if (cut == goodSave.size()) {
      EXPECT_TRUE(o.lines.empty());
      EXPECT_EQ(o.state, "Hilde/120/4/Items\\Apfel.txt,");
    }
  }
}

}  // namespace
