#include <gtest/gtest.h>

#include <filesystem>

#include "Base/Logbuch.h"
#include "Base/ScriptFiles.h"
#include "support/TestSupport.h"

using kelvanor::Logbuch;
using kelvanor::test::readFileBytes;
using kelvanor::test::scratchFolder;

namespace {

TEST(Logbuch, EntriesAreExactBytes) {
  const auto file = scratchFolder("entries") / "LOGBUCH.log";
  {
    Logbuch log(file.string());
    log.warning(52, "X", "F");
    log.error(7, "Datei fehlt", "Quellcode/Serializer/Serializer.cpp");
  }
  EXPECT_EQ(readFileBytes(file),
            "#WARNING \tFile: F\n"
            "#\t\tLine: 52\n"
            "#\t\tMessage: X\n"
            "\n"
            "#ERROR \t\tFile: Quellcode/Serializer/Serializer.cpp\n"
            "#\t\tLine: 7\n"
            "#\t\tMessage: Datei fehlt\n"
            "\n");
}

TEST(Logbuch, EachEntryIsOnDiskAtOnce) {
  const auto file = scratchFolder("flush") / "LOGBUCH.log";
  Logbuch log(file.string());
  log.error(-1, "line one\nline two", "S");
  // Still open: the entry must already be flushed; a message with line ends is kept as it is.
  EXPECT_EQ(readFileBytes(file), "#ERROR \t\tFile: S\n#\t\tLine: -1\n#\t\tMessage: line one\nline two\n\n");
}

TEST(Logbuch, EveryStartEmptiesTheFile) {
  const auto file = scratchFolder("truncate") / "LOGBUCH.log";
  { Logbuch(file.string()).error(1, "first run", "A"); }
  { Logbuch second(file.string()); }
  EXPECT_EQ(readFileBytes(file), "");
}

TEST(Logbuch, UnopenableFileLosesEntriesQuietly) {
  const auto folder = scratchFolder("unopenable") / "LOGBUCH.log";
  std::filesystem::create_directories(folder);  // a directory where the file should be
  Logbuch log(folder.string());
  log.error(1, "lost", "A");
  log.warning(2, "lost too", "B");
  EXPECT_TRUE(std::filesystem::is_directory(folder));
}

TEST(Logbuch, GameLogIsInTheWorkingDirectoryFromTheStart) {
  // Made before main by the static start of the log's own source file.
  EXPECT_TRUE(std::filesystem::exists("LOGBUCH.log"));
  EXPECT_EQ(Logbuch::instance().fileName(), "LOGBUCH.log");
  LOGBUCH_WARNING("from the macro");
  const std::string text = readFileBytes("LOGBUCH.log");
  EXPECT_NE(text.find("LogbuchTest.cpp\n#\t\tLine: "), std::string::npos);
  EXPECT_NE(text.find("#\t\tMessage: from the macro\n\n"), std::string::npos);
}

// The game's entries name their source as the project knows it, not by the folder where it was
// built: the player's log shows where to look, and says nothing about the build machine.
TEST(Logbuch, GameEntriesNameTheSourceWithinTheProject) {
  EXPECT_EQ(Scripting::readScriptFile("../outside.lua"), Scripting::ScriptError);
  const std::string text = readFileBytes("LOGBUCH.log");
  EXPECT_NE(text.find("#ERROR \t\tFile: Quellcode/Base/ScriptFiles.cpp\n"), std::string::npos)
      << text;
}

}  // namespace
