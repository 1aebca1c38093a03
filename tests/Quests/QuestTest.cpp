// The quest list file, its UTF-16 loading, and the quests in the save game.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Platform/TextCodec.h"
#include "Quests/QuestVektor.h"
#include "Serializer/Serializer.h"
#include "Xml/XmlDocument.h"
#include "support/LogEntries.h"
#include "support/TestSupport.h"

namespace fs = std::filesystem;
using namespace kelvanor;
using kelvanor::test::LogWatch;
using kelvanor::test::readFileBytes;
using kelvanor::test::scratchFolder;
using kelvanor::test::writeFileBytes;

namespace {

// The game owns its quests through a vector of pointers; so do these tests.
struct QuestList {
  std::vector<Quest*> quests;
  ~QuestList() {
    for (Quest* q : quests) delete q;
  }
};

// The true puts the byte-order mark in front; where a piece is needed for the middle of a text,
// substr(2) takes those two bytes off again.
std::string utf16(const std::wstring& text) { return platform::wideToUtf16le(text, true); }

// The closing line is 11 characters with its line break, so 22 bytes in UTF-16. The damaged files
// below count back from the end on that basis.
std::string questFile(const std::wstring& body) {
  return utf16(L"<?xml version=\"1.0\" encoding=\"UTF-16\"?>\r\n<quests>\r\n" + body +
               L"</quests>\r\n");
}

// Loads the quest list from the bytes; gives what the console showed.
std::string load(QuestList& list, const std::string* bytes, const std::string& name = "q.xml") {
  // With null bytes no file is written. The missing-file case therefore depends on scratchFolder
  // giving back a folder without the q.xml of the case before.
  const auto folder = scratchFolder("questlist");
  const std::string path = (folder / name).string();
  if (bytes) writeFileBytes(path, *bytes);
  testing::internal::CaptureStdout();
  loadQuestList(list.quests, path);
  return testing::internal::GetCapturedStdout();
}

// Unreadable numbers become 0: id "x" and ep "abc" both do. For wdhbar, "1" and " 1" count as
// true, while "2" and "ja" count as false. Status 5 and -1 both turn into 1, but a missing status
// gives 0. The element anderes is skipped, so nine elements give eight quests.
TEST(QuestList, AttributesAsTheyAreRead) {
  const std::string bytes = questFile(
      L"<quest id=\"1\" name=\"Der B\u00E4r im Wald\" status=\"0\" ep=\"150\" geld=\"40\" wdhbar=\"0\"/>\r\n"
      L"<quest id=\"2\" name=\"Holz f\u00FCr den K\u00F6hler\" status=\"1\" ep=\"20.5\" geld=\"5\" wdhbar=\" 1\"/>\r\n"
      L"<quest id=\"30\" status=\"2\" wdhbar=\"1\"/>\r\n"
      L"<anderes id=\"99\"/>\r\n"
      L"<quest id=\"x\" status=\"3\" ep=\"abc\" geld=\"-7\" wdhbar=\"2\" name=\"\U0001F600 \u20AC\"/>\r\n"
      L"<quest status=\"4\" wdhbar=\"ja\"/>\r\n"
      L"<quest status=\"5\"/>\r\n"
      L"<quest status=\"-1\"/>\r\n"
      L"<quest/>\r\n");
  QuestList list;
  LogWatch log;
  EXPECT_EQ(load(list, &bytes), "");
  EXPECT_TRUE(log.entries().empty());
  struct Want {
    int32_t id;
    std::wstring name;
    QuestStatus status;
    bool repeatable;
    float ep;
    int32_t gold;
  } want[] = {
      {1, L"Der B\u00E4r im Wald", 0, false, 150, 40},
      {2, L"Holz f\u00FCr den K\u00F6hler", 1, true, 20.5f, 5},
      {30, L"", 2, true, 0, 0},
      {0, L"\U0001F600 \u20AC", 3, false, 0, -7},
      {0, L"", 4, false, 0, 0},
      {0, L"", 1, false, 0, 0},
      {0, L"", 1, false, 0, 0},
      {0, L"", 0, false, 0, 0},
  };
  // The sizes must agree before the loop, which indexes both lists.
  ASSERT_EQ(list.quests.size(), std::size(want));
  for (std::size_t i = 0; i < std::size(want); ++i) {
    const Quest& q = *list.quests[i];
    EXPECT_EQ(q.id, want[i].id) << i;
    EXPECT_EQ(q.name, want[i].name) << i;
    EXPECT_EQ(q.status, want[i].status) << i;
    EXPECT_EQ(q.repeatable, want[i].repeatable) << i;
    EXPECT_FLOAT_EQ(q.experience, want[i].ep) << i;
    EXPECT_EQ(q.gold, want[i].gold) << i;
    // The list file has no attribute for progress, so a freshly read quest starts at 0.
    EXPECT_EQ(q.progress, 0) << i;
  }
}

// Each case pairs the bytes of a file with the number of quests still read from it and the start
// of the console output. Damage in the middle keeps the quests before it; a missing byte-order
// mark rejects the whole file.
TEST(QuestList, DamagedFiles) {
  const std::wstring one = L"<quest id=\"1\" name=\"Eins\" status=\"3\"/>\r\n";
  const std::string good = questFile(one + L"<quest id=\"2\"/>\r\n");
  // The insertion point, 24 bytes from the end, is the 22 bytes of the closing line plus the line
  // feed before it. 105,000 blanks are 210,000 bytes, which alone exceeds 200,002.
  std::string big = questFile(one);
  // Blanks before the closing tag push it past the limit.
  big.insert(big.size() - 24, utf16(std::wstring(105000, L' ')).substr(2));
  std::string nul = good;
  // Two zero bytes are one UTF-16 code unit. It lands just before the second quest, so the text
  // ends there and one quest is left. The search text loses its byte-order mark first, or it would
  // not be found inside the file.
  nul.insert(nul.find(utf16(L"<quest id=\"2\"").substr(2)), std::string(2, '\0'));
  // The escape ends at z, which is no hex digit. The high surrogate 0xD800 thus stands without the
  // low one it needs.
  std::string surrogate = questFile(L"<quest name=\"a\xD800z\"/>\r\n");
  struct Case {
    const char* name;
    // No value means that no file is written, which differs from an empty string, an existing file
    // of length 0.
    std::optional<std::string> bytes;
    std::size_t quests;
    std::string console;  // the start of what the console shows
  } cases[] = {
      {"good", good, 2, ""},
      {"odd number of bytes: the last one is dropped", good + "x", 2, ""},
      {"a code unit 0 ends the text", nul, 1,
       "ERROR: Error loading XML file: "},
      {"longer than 200,002 bytes: cut, and TinyXML complains", big, 1,
       "ERROR: Error loading XML file: "},
      {"UTF-8 without a byte-order mark", std::string("\xEF\xBB\xBF<quests><quest id=\"1\"/></quests>"), 0,
       "ERROR: Error loading XML file: no UTF-16LE byte-order mark in "},
      {"big-endian byte-order mark", std::string("\xFE\xFF\0<\0q", 6), 0,
       "ERROR: Error loading XML file: no UTF-16LE byte-order mark in "},
      {"empty file", std::string(), 0,
       "ERROR: Error loading XML file: no UTF-16LE byte-order mark in "},
      {"missing file", std::nullopt, 0, "ERROR: Error loading XML file: Error document empty."},
      {"not well-formed: what TinyXML still gives is read", questFile(L"<quest id=\"1\">"), 1,
       "ERROR: Error loading XML file: "},
      {"a lone surrogate", surrogate, 1, ""},
  };
  for (const auto& c : cases) {
    QuestList list;
    const std::string shown = load(list, c.bytes ? &*c.bytes : nullptr);
    EXPECT_EQ(list.quests.size(), c.quests) << c.name;
    if (c.console.empty()) {
      EXPECT_EQ(shown, "") << c.name;
    } else {
      // Searching backwards from position 0 can match only at the start, so this checks the
      // prefix. The rest of the message may vary.
      EXPECT_EQ(shown.rfind(c.console, 0), 0u) << c.name << ": " << shown;
      // One line break means one message for each failed load, not a series of them.
      EXPECT_EQ(std::count(shown.begin(), shown.end(), '\n'), 1) << c.name;
    }
  }
  QuestList list;
  // The table counts quests only, so the file is loaded again to see the name: the lone surrogate
  // comes out as the replacement character U+FFFD.
  load(list, &surrogate);
  ASSERT_EQ(list.quests.size(), 1u);
  EXPECT_EQ(list.quests[0]->name, L"a\uFFFDz");
}

// A list that already holds a quest is left as it is: the file offers one with id 1, yet the size
// stays 1 and the old name remains.
TEST(QuestList, IsReadOnlyIntoAnEmptyList) {
  QuestList list;
  list.quests.push_back(new Quest());
  list.quests[0]->name = L"schon da";
  const std::string bytes = questFile(L"<quest id=\"1\"/>\r\n");
  EXPECT_EQ(load(list, &bytes), "");
  ASSERT_EQ(list.quests.size(), 1u);
  EXPECT_EQ(list.quests[0]->name, L"schon da");
}

TEST(QuestList, XmlHelpers) {
  EXPECT_EQ(xmlWideToUtf8(L"K\u00F6hler \U0001F600"), "K\xC3\xB6hler \xF0\x9F\x98\x80");
  const XmlElement element{"quest", {{"name", "B\xC3\xA4r"}}, {}, 1};
  EXPECT_EQ(getAttribute(&element, "name"), "B\xC3\xA4r");
  EXPECT_EQ(getAttribute(&element, "fehlt"), "");
}

// Gives the same values on each call, so a second call can serve as the expected state after a
// load. The second quest has id 20, status 3, progress 6, experience 41 and gold -2, and is the
// one that is repeatable. The caller owns the objects.
std::vector<Quest*> sampleQuests() {
  std::vector<Quest*> quests;
  for (int i = 1; i <= 3; ++i) {
    auto* q = new Quest();
    q->id = i * 10;
    // Quotes and umlauts put the escaping and the character encoding of the save file to the test.
    q->name = L"Quest \"" + std::to_wstring(i) + L"\" f\u00FCr den K\u00F6hler";
    q->status = i + 1;
    q->progress = static_cast<int16_t>(i * 3);
    q->repeatable = i == 2;
    q->experience = 20.5f * i;
    q->gold = -i;
    quests.push_back(q);
  }
  return quests;
}

TEST(QuestSave, SavedAndLoadedInTheSameOrderWithAllKeys) {
  const auto folder = scratchFolder("questsave");
  QuestList game;
  game.quests = sampleQuests();
  QuestVektor vektor(&game.quests);
  // The folder goes in with its trailing slash, and the name passed to add becomes the file name
  // Quests.XML.
  Serializer serializer(folder.wstring() + L"/");
  serializer.add(&vektor, L"Quests");
  ASSERT_TRUE(serializer.saveAll());
  // Copies the pointers, not the quests, so that the old objects can still be reached after the
  // load has filled the vector with new ones.
  const std::vector<Quest*> saved = game.quests;
  const std::string bytes = readFileBytes(folder / "Quests.XML");
  EXPECT_EQ(bytes.rfind("<Quests>\r\n<Quests>\r\n<Element>\r\n<value ID=\"10\" Name=\"Quest \\\"1\\\" "
                        "f\xFCr den K\xF6hler\" Status=\"2\" Fortschritt=\"3\" Wiederholbar=\"0\" "
                        "Erfahrungspunkte=\"20.500000\" Geld=\"-1\">\r\n</value>\r\n</Element>\r\n",
                        0),
            0u)
      << bytes;

  game.quests[1]->status = 0;  // changed after the save; the load brings the saved state back
  LogWatch log;
  ASSERT_TRUE(serializer.loadAll());
  EXPECT_TRUE(log.entries().empty());
  ASSERT_EQ(game.quests.size(), 3u);
  const auto expected = sampleQuests();
  for (std::size_t i = 0; i < 3; ++i) {
    const Quest& q = *game.quests[i];
    EXPECT_NE(game.quests[i], saved[i]);  // new objects
    EXPECT_EQ(q.id, expected[i]->id);
    EXPECT_EQ(q.name, expected[i]->name);
    EXPECT_EQ(q.status, expected[i]->status);
    EXPECT_EQ(q.progress, expected[i]->progress);
    EXPECT_EQ(q.repeatable, expected[i]->repeatable);
    EXPECT_EQ(q.experience, expected[i]->experience);
    EXPECT_EQ(q.gold, expected[i]->gold);
    delete expected[i];
  }
  // The quests the load replaced still exist: a window or script may hold one.
  EXPECT_EQ(saved[1]->status, 0);
  EXPECT_EQ(saved[2]->name, L"Quest \"3\" f\u00FCr den K\u00F6hler");
}

// The file has the outer Quests tag but not the inner one that holds the elements in a normal
// save. The three quests leave the vector, and the load writes one log entry about it.
TEST(QuestSave, ASaveWithoutTheListEmptiesIt) {
  const auto folder = scratchFolder("questmissing");
  writeFileBytes(folder / "Quests.XML", "<Quests>\r\n</Quests>\r\n");
  QuestList game;
  game.quests = sampleQuests();
  QuestVektor vektor(&game.quests);
  LogWatch log;
  Serializer::loadSingle(folder.wstring() + L"/Quests.XML", &vektor);
  EXPECT_TRUE(game.quests.empty());
  ASSERT_EQ(log.entries().size(), 1u);
  EXPECT_EQ(log.entries()[0].line, 169);
}

TEST(DemoQuestList, LoadsCleanlyWithNoQuestOpenAtTheStart) {
  const fs::path file = kelvanor::test::gameDir() / questListFile;
  const std::string bytes = readFileBytes(file);
  ASSERT_TRUE(platform::hasUtf16leBom(bytes));
  QuestList list;
  LogWatch log;
  testing::internal::CaptureStdout();
  loadQuestList(list.quests, file.string());
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_TRUE(log.entries().empty());
  ASSERT_GE(list.quests.size(), 10u);
  std::multiset<QuestStatus> statuses;
  bool repeatable = false, umlaut = false;
  for (std::size_t i = 0; i < list.quests.size(); ++i) {
    const Quest& q = *list.quests[i];
    EXPECT_EQ(q.id, static_cast<int32_t>(i + 1)) << "dialogs address quests by position and id";
    EXPECT_FALSE(q.name.empty());
    statuses.insert(q.status);
    repeatable = repeatable || q.repeatable;
    for (wchar_t c : q.name) umlaut = umlaut || c > 0x7F;
  }
  // A new game's quest log is empty: a quest opens (3) only when a character gives it.
  EXPECT_EQ(statuses.count(3), 0u);
  for (QuestStatus s : {0, 1, 2, 4}) EXPECT_GE(statuses.count(s), 2u) << s;
  EXPECT_TRUE(repeatable);
  EXPECT_TRUE(umlaut);
}

}  // namespace
