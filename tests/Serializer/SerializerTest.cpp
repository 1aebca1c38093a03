// The save registry: file names, order, the single-file operations, and saves that fail.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "Serializer/Probe.h"
#include "Serializer/Serializer.h"
#include "support/LogEntries.h"
#include "support/TestSupport.h"

namespace fs = std::filesystem;
using kelvanor::Serializer;
using kelvanor::serialize::Exchanger;
using kelvanor::test::error;
using kelvanor::test::LogEntry;
using kelvanor::test::LogWatch;
using kelvanor::test::Probe;
using kelvanor::test::readFileBytes;
using kelvanor::test::scratchFolder;
using kelvanor::test::warning;
using kelvanor::test::writeFileBytes;

namespace {

// Source name expected in the log entries. The tests compare it together with the line (52, 111 or
// 190) and often the full text, so these expectations have to follow whenever the logging in the
// serializer moves.
const char* const kSource = "Serializer/Serializer";

// One number under one key, and a trace of who was asked for fields.
struct Numbered : Probe {
  // The body captures this and a reference to the trace, so the object must stay at its address
  // and the trace must outlive it. A copy of the body would still exchange the value of the object
  // it was made in.
  Numbered(std::vector<std::string>& trace, std::string name, int32_t value)
      : value(value) {
    body = [this, &trace, name](Exchanger<wchar_t>& e) {
      // Recorded before the exchange, so an object counts as asked even when its field then turns
      // out to be missing.
      trace.push_back(name + (e.isWriting() ? " saved" : " loaded"));
      // this-> is needed: plain value would name the constructor parameter, which the lambda does
      // not capture.
      e.exchange(this->value, L"Wert");
    };
  }
  int32_t value;
};

// The game's two ids, registered in the game's order.
struct GameSave {
  // The serializer gets the addresses of two members, so a GameSave must not be copied or moved.
  // The directory has to end in a slash, because the file name is joined directly to it, as the
  // expected messages show.
  explicit GameSave(const std::wstring& directory) : serializer(directory) {
    serializer.add(&player, L"Spieler");
    serializer.add(&quests, L"Quests");
  }
  // Declared before the two objects that hold a reference to it, so it is constructed before them
  // and destroyed after them.
  std::vector<std::string> trace;
  Numbered player{trace, "Spieler", 1};
  Numbered quests{trace, "Quests", 2};
  Serializer serializer;
};

std::string narrow(const fs::path& p) { return p.string(); }

TEST(Serializer, FilesAreNamedByIdAndWrittenInTheOrderOfRegistration) {
  const auto save = scratchFolder("order") / "Save";
  fs::create_directories(save);
  std::vector<std::string> trace;
  Numbered player(trace, "Spieler", 1), quests(trace, "Quests", 2);

  Serializer forward(save.wstring() + L"/");
  forward.add(&player, L"Spieler");
  forward.add(&quests, L"Quests");
  EXPECT_TRUE(forward.saveAll());
  EXPECT_TRUE(forward.loadAll());
  // The other way round, to show it is the order of registration and not of a hash.
  Serializer backward(save.wstring() + L"/");
  backward.add(&quests, L"Quests");
  backward.add(&player, L"Spieler");
  EXPECT_TRUE(backward.saveAll());
  // Three runs share this trace: forward save, forward load, backward save. Only the last pair
  // starts with the quests, because only there they were added first.
  EXPECT_EQ(trace, (std::vector<std::string>{"Spieler saved", "Quests saved", "Spieler loaded",
                                             "Quests loaded", "Quests saved", "Spieler saved"}));
  // Compared as raw bytes, so the CRLF line ends are part of the format being checked.
  EXPECT_EQ(readFileBytes(save / "Spieler.XML"), "<Spieler Wert=\"1\">\r\n</Spieler>\r\n");
  EXPECT_EQ(readFileBytes(save / "Quests.XML"), "<Quests Wert=\"2\">\r\n</Quests>\r\n");
  std::vector<std::string> names;
  for (const auto& f : fs::directory_iterator(save)) names.push_back(f.path().filename().string());
  // A directory iterator promises no order, so the names are sorted before the comparison.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"Quests.XML", "Spieler.XML"}));  // no temporaries
}

TEST(Serializer, ATakenIdKeepsTheFirstObject) {
  const auto save = scratchFolder("duplicate");
  std::vector<std::string> trace;
  Numbered first(trace, "first", 1), second(trace, "second", 2);
  Serializer s(save.wstring() + L"/");
  // Watching starts before the first add, so the single entry expected below also proves that the
  // accepted registration logs nothing.
  LogWatch log;
  EXPECT_TRUE(s.add(&first, L"Spieler"));
  EXPECT_FALSE(s.add(&second, L"Spieler"));
  EXPECT_EQ(log.entries(), (std::vector<LogEntry>{warning(
                               kSource, 52,
                               "Serializer - Ein Object mit der id existiert bereits. Objekt "
                               "konnte nicht eingef\xFCgt werden!")}));
  EXPECT_TRUE(s.saveAll());
  // The 1 belongs to the first object. Had the second add replaced it, the file would hold a 2.
  EXPECT_EQ(readFileBytes(save / "Spieler.XML"), "<Spieler Wert=\"1\">\r\n</Spieler>\r\n");
}

TEST(Serializer, WithoutTheSaveFolderNothingIsWrittenAndNothingChanges) {
  const auto top = scratchFolder("nofolder");
  // The folder Save does not exist at this point, and the check after saveAll shows that saving
  // does not create it.
  GameSave game(top.wstring() + L"/Save/");
  const std::string d = narrow(top) + "/Save/";

  LogWatch log;
  EXPECT_FALSE(game.serializer.saveAll());
  EXPECT_FALSE(fs::exists(top / "Save"));
  EXPECT_TRUE(game.trace.empty());  // an object whose file cannot be made is not asked
  EXPECT_FALSE(game.serializer.loadAll());
  EXPECT_EQ(game.player.value, 1);
  EXPECT_EQ(game.quests.value, 2);
  // One failed file does not end the run: both saves are tried, then both loads, in order of
  // registration. The literals are split after \xF6 because a hex escape takes in every hex digit
  // that follows, and the f of "ffnet" is one.
  EXPECT_EQ(log.entries(),
            (std::vector<LogEntry>{
                error(kSource, 190, "Serializer - Die Datei " + d + "Spieler.XML konnte nicht erstellt werden."),
                error(kSource, 190, "Serializer - Die Datei " + d + "Quests.XML konnte nicht erstellt werden."),
                error(kSource, 111, "Serializer::loadSingle - Die Datei " + d +
                                        "Spieler.XML konnte nicht ge\xF6" "ffnet werden."),
                error(kSource, 111, "Serializer::loadSingle - Die Datei " + d +
                                        "Quests.XML konnte nicht ge\xF6" "ffnet werden."),
            }));
}

TEST(Serializer, AMissingFileLeavesItsObjectAndTheOthersLoad) {
  const auto save = scratchFolder("onemissing");
  // The root name is not held against the id, so the 42 still reaches the player. The line ends
  // are plain LF here and load just like the CRLF that saving writes.
  writeFileBytes(save / "Spieler.XML", "<Anders Wert=\"42\">\n</Anders>\n");  // other root name
  GameSave game(save.wstring() + L"/");
  LogWatch log;
  // False because the quests have no file, although the player was loaded. The result says whether
  // everything loaded, not whether anything did.
  EXPECT_FALSE(game.serializer.loadAll());
  EXPECT_EQ(game.player.value, 42);
  EXPECT_EQ(game.quests.value, 2);
  ASSERT_EQ(log.entries().size(), 1u);
  EXPECT_EQ(log.entries()[0].line, 111);
}

// Saves that fail part-way: the previous save stays whole and loads as it was.
TEST(Serializer, AFailedSaveLeavesThePreviousSaveWhole) {
  // Each case makes one good save, applies its damage, then saves again with new values. The flag
  // saved is the result expected of that second save.
  struct Case {
    const char* name;
    std::function<void(const fs::path& save)> damage;
    bool saved;
    // Listed in order of registration, since the expected log is built from this list entry by
    // entry.
    std::vector<std::string> failing;  // files reported with line 190
  } cases[] = {
      {"the temporary file cannot be made",
       [](const fs::path& save) { fs::create_directories(save / "Quests.XML.tmp"); }, false,
       {"Quests.XML"}},
      {"the disk is full after the file was opened",
       [](const fs::path& save) { fs::create_symlink("/dev/full", save / "Spieler.XML.tmp"); },
       false, {"Spieler.XML"}},
      {"both files fail",
       [](const fs::path& save) {
         // /dev/full opens like an ordinary file and refuses the data with "no space left", so the
         // failure comes after the open. The folder under the other temporary name already fails
         // at the open.
         fs::create_symlink("/dev/full", save / "Spieler.XML.tmp");
         fs::create_directories(save / "Quests.XML.tmp");
       },
       false, {"Spieler.XML", "Quests.XML"}},
      {"an earlier save was cut off while writing its temporary file",
       [](const fs::path& save) { writeFileBytes(save / "Spieler.XML.tmp", "<Spieler Wer"); },
       true, {}},
  };
  for (const auto& c : cases) {
    const auto save = scratchFolder("failing");
    GameSave game(save.wstring() + L"/");
    Numbered& player = game.player;
  Numbered& quests = game.quests;
  Serializer& s = game.serializer;
    // A big value, so that the full disk fails in the middle of writing.
    std::wstring big(100000, L'x');
    std::wstring text = L"alt";
    // Replaces the recording body, so the player leaves nothing in the trace here. The locals are
    // captured by reference, which lets the test change the text between saves and see what
    // loading puts back.
    player.body = [&](Exchanger<wchar_t>& e) {
      e.exchange(player.value, L"Wert");
      e.exchange(text, L"Text");
      e.exchange(big, L"Gross");
    };
    ASSERT_TRUE(s.saveAll()) << c.name;
    const std::string oldPlayer = readFileBytes(save / "Spieler.XML");
    const std::string oldQuests = readFileBytes(save / "Quests.XML");

    // The damage needs a good save before it, or there would be no previous state to protect. The
    // values set next differ from the saved ones (10 for 1, 20 for 2), so a mix of old and new
    // would show.
    c.damage(save);
    player.value = 10;
    quests.value = 20;
    text = L"neu";
    LogWatch log;
    // No final file may be replaced before all temporary files are complete. In the first case the
    // player's data can be written, but the quests fail, and replacing the player's file alone
    // would leave a pair from two different saves.
    EXPECT_EQ(s.saveAll(), c.saved) << c.name;
    std::vector<LogEntry> want;
    for (const auto& f : c.failing) {
      want.push_back(error(kSource, 190, "Serializer - Die Datei " + narrow(save) + "/" + f +
                                             " konnte nicht erstellt werden."));
    }
    EXPECT_EQ(log.entries(), want) << c.name;
    if (!c.saved) {
      // Neither file was replaced, not even the one that could be written.
      EXPECT_EQ(readFileBytes(save / "Spieler.XML"), oldPlayer) << c.name;
      EXPECT_EQ(readFileBytes(save / "Quests.XML"), oldQuests) << c.name;
      EXPECT_TRUE(s.loadAll()) << c.name;
      EXPECT_EQ(player.value, 1) << c.name;
      EXPECT_EQ(text, L"alt") << c.name;
      EXPECT_EQ(quests.value, 2) << c.name;
    } else {
      EXPECT_TRUE(s.loadAll()) << c.name;
      EXPECT_EQ(player.value, 10) << c.name;
      EXPECT_EQ(text, L"neu") << c.name;
      // The cut-off leftover is no obstacle: the new save writes over it, and no file of that name
      // remains afterwards.
      EXPECT_FALSE(fs::exists(save / "Spieler.XML.tmp")) << c.name;
    }
    // No temporary file of this save is left behind but the obstacles the case put there.
    EXPECT_FALSE(fs::is_symlink(save / "Spieler.XML.tmp")) << c.name;
  }
}


// A folder where a save file should be: Linux opens folders for reading, Windows does not.
TEST(Serializer, AFolderInPlaceOfASaveFileIsNoSaveFile) {
  const auto save = scratchFolder("folderfile");
  GameSave game(save.wstring() + L"/");
  Numbered& player = game.player;
  Numbered& quests = game.quests;
  Serializer& s = game.serializer;
  ASSERT_TRUE(s.saveAll());
  const std::string oldPlayer = readFileBytes(save / "Spieler.XML");
  fs::remove(save / "Quests.XML");
  // The inner folder makes Quests.XML a directory that is not empty, which a plain remove cannot
  // delete. The check after saving confirms that it was left alone.
  fs::create_directories(save / "Quests.XML" / "inside");
  const std::string d = narrow(save) + "/";

  // Loading: the quests are not asked for their fields (which would empty a quest list).
  game.trace.clear();
  // Both values now differ from what was saved, which shows who was loaded: the player returns to
  // 1, the quests keep their 20.
  player.value = 10;
  quests.value = 20;
  LogWatch log;
  EXPECT_FALSE(s.loadAll());
  EXPECT_EQ(game.trace, std::vector<std::string>{"Spieler loaded"});
  EXPECT_EQ(player.value, 1);
  EXPECT_EQ(quests.value, 20);
  // Saving: the player's file is not replaced either, so the pair stays as it was.
  player.value = 30;
  EXPECT_FALSE(s.saveAll());
  EXPECT_EQ(readFileBytes(save / "Spieler.XML"), oldPlayer);
  EXPECT_TRUE(fs::is_directory(save / "Quests.XML" / "inside"));
  EXPECT_FALSE(fs::exists(save / "Spieler.XML.tmp"));
  EXPECT_FALSE(fs::exists(save / "Quests.XML.tmp"));
  // One watch covers both operations, so the refused load comes first and the refused save second.
  EXPECT_EQ(log.entries(),
            (std::vector<LogEntry>{
                error(kSource, 111, "Serializer::loadSingle - Die Datei " + d +
                                        "Quests.XML konnte nicht ge\xF6" "ffnet werden."),
                error(kSource, 190, "Serializer - Die Datei " + d +
                                        "Quests.XML konnte nicht erstellt werden."),
            }));
}

}  // namespace
