// Item kinds, the item factory and loadItem over small item files.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <typeinfo>

#include "Items/Item.h"
#include "Items/ItemFixtures.h"
#include "Serializer/OutputWriter.h"
#include "Serializer/Serializer.h"
#include "Base/StringConverter.h"
#include "support/LogEntries.h"
#include "support/TestSupport.h"

namespace fs = std::filesystem;
using namespace kelvanor;
using kelvanor::test::error;
using kelvanor::test::itemFile;
using kelvanor::test::itemKeys;
using kelvanor::test::LogEntry;
using kelvanor::test::LogWatch;
using kelvanor::test::warning;
using kelvanor::test::writeItem;

namespace {

const char* const kFactory = "quellcode\\objectcreator\\GeneralCreator";

// The log text has one byte per character, so the umlaut is written as the byte FC and not as
// UTF-8. The key is put in as given, in quotes, so that even an empty one can be seen.
LogEntry unknownKey(const std::string& key) {
  return error(kFactory, 35,
               "ObjectCreator::create - Der Schl\xFCssel \"" + key + "\" wurde nicht gefunden!");
}

// Joins a factory key with a check of the object's real type. The key also serves as the root
// element in the file tests, so one table drives both.
struct Kind {
  const wchar_t* key;
  std::function<bool(Item*)> is;
};
const Kind kinds[] = {
    {L"Amulett", [](Item* i) { return dynamic_cast<Amulett*>(i) != nullptr; }},
    {L"Armschienen", [](Item* i) { return dynamic_cast<Armschienen*>(i) != nullptr; }},
    {L"Guertel", [](Item* i) { return dynamic_cast<Guertel*>(i) != nullptr; }},
    {L"Handschuhe", [](Item* i) { return dynamic_cast<Handschuhe*>(i) != nullptr; }},
    {L"Helm", [](Item* i) { return dynamic_cast<Helm*>(i) != nullptr; }},
    {L"Hose", [](Item* i) { return dynamic_cast<Hose*>(i) != nullptr; }},
    {L"Ring", [](Item* i) { return dynamic_cast<Ring*>(i) != nullptr; }},
    {L"Ruestung", [](Item* i) { return dynamic_cast<Ruestung*>(i) != nullptr; }},
    {L"Schild", [](Item* i) { return dynamic_cast<Schild*>(i) != nullptr; }},
    {L"Stiefel", [](Item* i) { return dynamic_cast<Stiefel*>(i) != nullptr; }},
    {L"Umhang", [](Item* i) { return dynamic_cast<Umhang*>(i) != nullptr; }},
    {L"Waffe", [](Item* i) { return dynamic_cast<Waffe*>(i) != nullptr; }},
    {L"Nichts", [](Item* i) { return dynamic_cast<Nichts*>(i) != nullptr; }},
};

TEST(ItemFactory, EachKeyMakesANewObjectOfItsKind) {
  for (const auto& k : kinds) {
    // Both objects are alive at the same time, so different addresses prove that create makes a
    // new one for each call.
    std::unique_ptr<Item> a(itemCreator().create(k.key));
    std::unique_ptr<Item> b(itemCreator().create(k.key));
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(k.is(a.get()));
    EXPECT_NE(a.get(), b.get());
    // A new item is empty until its file is read.
    EXPECT_EQ(a->Name, L"");
    EXPECT_EQ(a->klassifikation, 0);
    EXPECT_EQ(a->preis, 0u);
  }
}

TEST(ItemFactory, KeysMatchWholeAndWithLetterCase) {
  // Near misses of a valid key: small first letter, blank at the end, nothing at all, all
  // capitals.
  for (const std::wstring key : {L"waffe", L"Waffe ", L"", L"WAFFE"}) {
    LogWatch log;
    EXPECT_EQ(itemCreator().create(key), nullptr);
    // Comparing the whole list means exactly one entry per failed create; a second one would fail
    // as well.
    EXPECT_EQ(log.entries(), std::vector<LogEntry>{unknownKey(wideToUtf8(key))});
  }
}

// Makes a Nichts under the key of a ring, so the dynamic_cast in the test below tells at once
// which creator was used.
Item* otherRing() {
  auto* item = new Nichts();
  item->Name = L"falsch";
  return item;
}

TEST(ItemFactory, TheFirstCreatorOfAKeyStays) {
  ObjectCreator<std::wstring, Item> fresh;
  registerItemKinds(fresh);
  // registerCreator reports a key that is already taken with false and keeps the creator it has.
  EXPECT_FALSE(fresh.registerCreator(L"Ring", &otherRing));
  EXPECT_FALSE(itemCreator().registerCreator(L"Ring", &otherRing));
  // The new key goes into the local factory alone. itemCreator() is shared with the other tests
  // and must keep its contents.
  EXPECT_TRUE(fresh.registerCreator(L"Neu", &otherRing));
  for (auto* creator : {&fresh, &itemCreator()}) {
    std::unique_ptr<Item> ring(creator->create(L"Ring"));
    EXPECT_NE(dynamic_cast<Ring*>(ring.get()), nullptr);
  }
}

TEST(LoadItem, EveryKindFromItsRootElement) {
  for (const auto& k : kinds) {
    const std::string root = wideToUtf8(k.key);
    const std::string path = writeItem("kinds", root + ".txt", itemFile(root, itemKeys()));
    LogWatch log;
    std::unique_ptr<Item> item(loadItem(path));
    ASSERT_NE(item, nullptr) << root;
    EXPECT_TRUE(k.is(item.get())) << root;
    // The path is widened character by character, which is enough because these paths are plain
    // ASCII.
    EXPECT_EQ(item->definitionName, std::wstring(path.begin(), path.end()));
    EXPECT_TRUE(log.entries().empty()) << root;
  }
}

// Within each of the two lists below no value occurs twice, so two fields that were swapped would
// show.
TEST(LoadItem, EveryKeyReachesItsField) {
  const std::string path = writeItem("fields", "Test.txt", itemFile("Waffe", itemKeys()));
  std::unique_ptr<Item> i(loadItem(path));
  ASSERT_NE(i, nullptr);
  EXPECT_EQ(i->Bild_Pfad, L"Item_Test.png");
  EXPECT_EQ(i->Name, L"Testschwert");
  EXPECT_EQ(i->Description, L"Zum Testen.");
  const int anf[] = {i->anfStr, i->anfDex, i->anfCon, i->anfCtr, i->anfWis, i->anfCha};
  EXPECT_EQ(std::vector<int>(std::begin(anf), std::end(anf)),
            (std::vector<int>{11, 12, 13, 14, 15, 16}));
  const int add[] = {i->addStr,      i->addDex,       i->addCon,      i->addCtr,
                     i->addWis,      i->addCha,       i->addRK,       i->addResFeuer,
                     i->addResKaelte, i->addResBlitz,  i->addResGift,  i->addResMagie,
                     i->addSchaden,  i->schadenFeuer, i->schadenKaelte, i->schadenBlitz,
                     i->schadenGift, i->schadenMagie};
  EXPECT_EQ(std::vector<int>(std::begin(add), std::end(add)),
            (std::vector<int>{1, -2, 3, -4, 5, -6, 7, 8, 9, 10, -11, 12, 13, 14, 15, 16, 17, 18}));
  // The price is above 2147483647, so reading it through a signed 32-bit number would not give
  // this value.
  EXPECT_EQ(i->preis, 4000000000u);
  EXPECT_FLOAT_EQ(i->gewicht, 3.5f);
  EXPECT_EQ(i->sizeX, 2);
  EXPECT_EQ(i->sizeY, 3);
  EXPECT_EQ(i->klassifikation, WAFFE);
  // The place in a grid is not among the keys of the file; a loaded item starts at 0, 0.
  EXPECT_EQ(i->gridX, 0);
  EXPECT_EQ(i->gridY, 0);
}

TEST(LoadItem, ItemFilesAsTheGameWouldWriteThem) {
  // Item::serialize names 32 keys; written and read again they give the same item.
  std::unique_ptr<Item> original(loadItem(writeItem("write", "A.txt", itemFile("Ring", itemKeys()))));
  ASSERT_NE(original, nullptr);
  // Quotes and a backslash have to be escaped in the file, and the umlaut has to survive the
  // change between wide text and bytes.
  original->Name = L"Ring \"der\" K\u00F6nige \\ I";
  serialize::SerialNode root(L"Ring");
  // The writer fills the tree through this pointer, so root must outlive it. Only root.write turns
  // the finished tree into text.
  serialize::OutputWriter<wchar_t> writer(&root);
  original->serialize(writer);
  // The item writes as many attributes as itemKeys() has entries, with none left out or added.
  EXPECT_EQ(root.attributes().size(), 32u);
  std::string bytes;
  root.write(bytes);
  std::unique_ptr<Item> copy(loadItem(writeItem("write", "B.txt", bytes)));
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->Name, original->Name);
  EXPECT_EQ(copy->preis, original->preis);
  EXPECT_EQ(copy->addResGift, original->addResGift);
  EXPECT_EQ(copy->klassifikation, original->klassifikation);
}

// The tree of a file may be kept between loads, but the items made from it are not shared:
// changing one leaves the other as it was.
TEST(LoadItem, TwoLoadsGiveTwoItems) {
  const std::string path = writeItem("twice", "Apfel.txt", itemFile("Nichts", itemKeys()));
  std::unique_ptr<Item> a(loadItem(path)), b(loadItem(path));
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_NE(a.get(), b.get());
  a->Name = L"anders";
  EXPECT_EQ(b->Name, L"Testschwert");
  EXPECT_EQ(b->definitionName, a->definitionName);
}

// Item trees are kept between loads; whatever happens to the file, a load gives what the file
// holds now.
TEST(LoadItem, AChangedFileIsReadAnew) {
  using Clock = fs::file_time_type::clock;
  // File times have their own clock, so the hour is taken off that clock's now. It puts the file
  // well into the past, as the rows marked oldFile need.
  const auto longAgo = Clock::now() - std::chrono::hours(1);
  // "Testschwert" and "Testschwer2" both have 11 characters, so swapping them leaves the file size
  // unchanged. The rows can then change size, time or the file itself one at a time.
  auto named = [](const std::string& name) {
    auto keys = itemKeys();
    keys["Name"] = name;
    return itemFile("Waffe", keys);
  };
  struct Case {
    const char* what;
    bool oldFile;  // written long ago, so that its tree is kept
    std::function<void(const fs::path&)> change;
    const wchar_t* expected;  // null: no item
  };
  const Case cases[] = {
      {"rewritten within the same tick", false,
       [&](const fs::path& p) {
         const auto written = fs::last_write_time(p);
         kelvanor::test::writeFileBytes(p, named("Testschwer2"));
         // With the old time put back, neither size nor time tells the two versions apart. The
         // file was written just before the first load, so a matching size and time may not count
         // as proof that it is unchanged.
         fs::last_write_time(p, written);
       },
       L"Testschwer2"},
      {"rewritten later", true,
       [&](const fs::path& p) {
         kelvanor::test::writeFileBytes(p, named("Testschwer2"));
         // The size stays the same here; the one second is the whole difference to notice.
         fs::last_write_time(p, longAgo + std::chrono::seconds(1));
       },
       L"Testschwer2"},
      {"grown, its time put back", true,
       [&](const fs::path& p) {
         kelvanor::test::writeFileBytes(p, named("Testschwert der Ahnen"));
         // Here the time stays the same and the longer name is what gives the change away.
         fs::last_write_time(p, longAgo);
       },
       L"Testschwert der Ahnen"},
      {"replaced by another file of its size and time", true,
       [&](const fs::path& p) {
         const fs::path other = p.string() + ".neu";
         kelvanor::test::writeFileBytes(other, named("Testschwer2"));
         // The time is set before the rename because the renamed file brings its own time along.
         // Size and time then match the old file, and what differs is which file lies under the
         // name.
         fs::last_write_time(other, longAgo);
         fs::rename(other, p);
       },
       L"Testschwer2"},
      {"removed", true, [](const fs::path& p) { fs::remove(p); }, nullptr},
      {"unchanged", true, [](const fs::path&) {}, L"Testschwert"},
  };
  // Each case gets its own file name, so a tree kept from an earlier case cannot take part.
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path =
        writeItem("changed", "Schwert" + std::to_string(n++) + ".txt", named("Testschwert"));
    if (c.oldFile) fs::last_write_time(path, longAgo);
    // This load gives the loader its chance to keep a tree; the second one must not answer from it
    // when the file has changed.
    std::unique_ptr<Item> first(loadItem(path));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Name, L"Testschwert");
    c.change(path);
    std::unique_ptr<Item> second(loadItem(path));
    // A removed file gives no item, even though its tree may have been kept from the first load.
    if (c.expected == nullptr) {
      EXPECT_EQ(second, nullptr);
    } else {
      ASSERT_NE(second, nullptr);
      EXPECT_EQ(second->Name, c.expected);
    }
  }
}

// The root element decides the C++ type, the key klassifikation just fills a field. A Waffe with
// the value 1 therefore stays a Waffe and has the class RING.
TEST(LoadItem, KindAndClassAreIndependent) {
  auto keys = itemKeys();
  keys["klassifikation"] = "1";
  std::unique_ptr<Item> weapon(loadItem(writeItem("independent", "W.txt", itemFile("Waffe", keys))));
  std::unique_ptr<Item> nothing(loadItem(writeItem("independent", "N.txt", itemFile("Nichts", keys))));
  ASSERT_NE(weapon, nullptr);
  ASSERT_NE(nothing, nullptr);
  EXPECT_EQ(weapon->klassifikation, RING);
  EXPECT_EQ(nothing->klassifikation, RING);
  EXPECT_EQ(weapon->Name, nothing->Name);
}

TEST(LoadItem, WindowsPathsOpenAndAreKeptAsWritten) {
  writeItem("windows", "Stein.txt", itemFile("Nichts", itemKeys()));
  std::unique_ptr<Item> item(loadItem("scratch\\windows\\Stein.txt"));
  ASSERT_NE(item, nullptr);
  // The path is stored with its backslashes although the file was written and found below folders
  // with forward slashes.
  EXPECT_EQ(item->definitionName, L"scratch\\windows\\Stein.txt");
}

TEST(LoadItem, RefusedFilesSayWhy) {
  const std::string wrongCase = writeItem("refused", "klein.txt", itemFile("waffe", itemKeys()));
  auto noKey = itemKeys();
  noKey.erase("addRK");
  const std::string missingKey = writeItem("refused", "ohneRK.txt", itemFile("Helm", noKey));
  // This file is good and would load by its plain path, so the refusals further down come from the
  // way the path is written.
  writeItem("refused", "Stein.txt", itemFile("Nichts", itemKeys()));
  // A folder is expected to give the same message as a file that does not exist.
  fs::create_directories("scratch/refused/Ordner.txt");  // a folder, not a file
  const char* const serializer = "Serializer/Serializer";
  struct Case {
    std::string path;
    // Whether an item comes back in spite of the entries: a missing key just warns, the other rows
    // give null.
    bool made;
    // The entries in their exact order, so the factory's complaint about the kind comes before the
    // serializer's about the file. An empty list means that one entry from Item.cpp is expected
    // and its text is left open.
    std::vector<LogEntry> log;
  } cases[] = {
      {wrongCase, false,
       {unknownKey("waffe"),
        error(serializer, 129,
              "Serializer::loadSingle - Die Datei \"" + wrongCase +
                  "\" enth\xE4lt einen Typen, der nicht zugewiesen werden konnte.")}},
      {"scratch/refused/fehlt.txt", false,
       {error(serializer, 147,
              "Serializer::loadSingle - Die Datei scratch/refused/fehlt.txt konnte nicht "
              "ge\xF6" "ffnet werden.")}},
      {"scratch/refused/Ordner.txt", false,
       {error(serializer, 147,
              "Serializer::loadSingle - Die Datei scratch/refused/Ordner.txt konnte nicht "
              "ge\xF6" "ffnet werden.")}},
      {missingKey, true,
       {warning("serializer\\InputLoader", 35,
                "InputLoader - Das Attribut addRK konnte nicht im Element Helm gefunden werden.")}},
      // A save may name any path; only files below the game directory are read.
      {"scratch/refused/../refused/Stein.txt", false,
       {error("Quellcode/Items/Item.cpp", 0,
              "loadItem - Die Datei scratch/refused/../refused/Stein.txt liegt nicht im "
              "Spielverzeichnis und wird nicht gelesen.")}},
      {fs::absolute("scratch/refused/Stein.txt").string(), false,
       {error("Quellcode/Items/Item.cpp", 0,
              "loadItem - Die Datei " + fs::absolute("scratch/refused/Stein.txt").string() +
                  " liegt nicht im Spielverzeichnis und wird nicht gelesen.")}},
      {"..\\..\\testrun\\Items\\scratch\\refused\\Stein.txt", false, {}},
  };
  for (const auto& c : cases) {
    LogWatch log;
    std::unique_ptr<Item> item(loadItem(c.path));
    EXPECT_EQ(item != nullptr, c.made) << c.path;
    auto got = log.entries();
    for (auto& e : got) {
      // Only the line is levelled out; source, text and kind of the entry are still compared.
      if (e.source == "Quellcode/Items/Item.cpp") e.line = 0;  // our own entry: the line is no contract
    }
    if (c.log.empty()) {
      ASSERT_EQ(got.size(), 1u) << c.path;
      EXPECT_EQ(got[0].source, "Quellcode/Items/Item.cpp") << c.path;
    } else {
      EXPECT_EQ(got, c.log) << c.path;
    }
  }
  // One missing key does not stop the rest: addRK keeps its 0 while addStr still gets its 1 from
  // the file.
  std::unique_ptr<Item> helm(loadItem(missingKey));
  ASSERT_NE(helm, nullptr);
  EXPECT_EQ(helm->addRK, 0);
  EXPECT_EQ(helm->addStr, 1);
}

}  // namespace
