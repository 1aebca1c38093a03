/*
 * Writes small files into a scratch folder and checks the way of a script text from disk to the
 * queue: reading it, refusing what is no script, queueing it, and inserting text into its main
 * function. A failed read or insert is told by the text "ERROR" instead of an exception. The queue
 * is shared by the whole program, so the fixture empties it around each test.
 */
#include <gtest/gtest.h>

#include <mutex>

#include "Base/ScriptFiles.h"
#include "Base/ScriptShared.h"
#include "support/TestSupport.h"

namespace {

using kelvanor::test::scratchFolder;
using kelvanor::test::writeFileBytes;

// Scripts are named relative to the game directory, as sector and dialog files name them.
std::string named(const std::filesystem::path& path) {
  return std::filesystem::relative(path).string();
}

// Returns a copy made under the lock, so tests can compare it after the lock is released.
std::vector<std::string> queued() {
  std::lock_guard<Scripting::FrameLock> lock(Scripting::scriptMutex);
  return {Scripting::pendingScripts->begin(), Scripting::pendingScripts->end()};
}

class ScriptFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    std::lock_guard<Scripting::FrameLock> lock(Scripting::scriptMutex);
    Scripting::pendingScripts->clear();
  }
  // Cleared again afterwards, because other tests expect to find an empty queue.
  void TearDown() override { SetUp(); }
};

TEST_F(ScriptFiles, AFileReadsWholeWithItsLineEndsAsLineFeeds) {
  const auto folder = scratchFolder("scriptfiles");
  // Longer than the reader's pieces, with CR LF, a lone LF and a lone CR.
  const std::string longLine(700, 'x');
  // Each CR LF becomes one line feed, while the lone CR in "last\rline" stays as it is.
  writeFileBytes(folder / "crlf.lua", "function main(core)\r\n" + longLine + "\r\nend\nlast\rline\r\n");
  EXPECT_EQ(Scripting::readScriptFile(named(folder / "crlf.lua")),
            "function main(core)\n" + longLine + "\nend\nlast\rline\n");
  // The data's backslashes lead to the same file.
  EXPECT_EQ(Scripting::readScriptFile("scratch\\scriptfiles\\crlf.lua").substr(0, 19),
            "function main(core)");
}

TEST_F(ScriptFiles, WhatCannotBeReadOrIsEmptyIsNotQueued) {
  const auto folder = scratchFolder("scriptfiles");
  writeFileBytes(folder / "empty.lua", "");
  // A file holding just this word reads the same as a failed read, so it is not queued either.
  writeFileBytes(folder / "error.lua", "ERROR");
  writeFileBytes(folder / "good.lua", "function main(core) end\r\n");
  const std::string missing = named(folder / "missing.lua");
  std::filesystem::create_directories(folder / "folder.lua");

  testing::internal::CaptureStdout();
  // Reading and loading each try the file, which is why the message is expected twice.
  EXPECT_EQ(Scripting::readScriptFile(missing), "ERROR");
  EXPECT_FALSE(Scripting::loadScript(missing));
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "ScriptEngine:: cannot open file " + missing + "\n" +
                "ScriptEngine:: cannot open file " + missing + "\n");

  // Captured to keep it out of the test output; the returned text is what counts here.
  testing::internal::CaptureStdout();
  EXPECT_EQ(Scripting::readScriptFile(named(folder / "folder.lua")), "ERROR") << "a folder is no script";
  EXPECT_EQ(Scripting::readScriptFile("/etc/hostname"), "ERROR") << "outside the game directory";
  testing::internal::GetCapturedStdout();
  EXPECT_FALSE(Scripting::loadScript(named(folder / "empty.lua")));
  EXPECT_FALSE(Scripting::loadScript(named(folder / "error.lua")));
  EXPECT_FALSE(Scripting::queueScript(""));
  EXPECT_TRUE(queued().empty());
  EXPECT_TRUE(Scripting::loadScript(named(folder / "good.lua")));
  EXPECT_TRUE(Scripting::queueScript("second"));
  // Both ways into the queue append at the end, and the file's CR LF has already become a line
  // feed.
  EXPECT_EQ(queued(), (std::vector<std::string>{"function main(core) end\n", "second"}));
}

TEST_F(ScriptFiles, ThePreludeGoesBehindTheFirstMainHeaderOnly) {
  struct Case {
    std::string text, expected;
  };
  // The header must match letter for letter: spaces inside the brackets or a capital M give
  // "ERROR". The insert lands on the header's own line, so an insert without line feeds leaves the
  // script's line numbers unchanged.
  const Case cases[] = {
      {"function main(core)\n x()\nend", "function main(core)<in>\n x()\nend"},
      {"a=1\nfunction main(core) end function main(core) end",
       "a=1\nfunction main(core)<in> end function main(core) end"},
      {"function main( core ) end", "ERROR"},
      {"function Main(core) end", "ERROR"},
      {"", "ERROR"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Scripting::insertIntoMain(c.text, "<in>"), c.expected) << c.text;
}

}  // namespace
