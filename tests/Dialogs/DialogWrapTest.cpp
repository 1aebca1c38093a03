// The line wrap of the character's text and of the answers.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <string>
#include <thread>

#include "Dialogs/DialogWrap.h"

namespace kelvanor::test {
namespace {

// The text after wrapping in place, and the number of breaks wrapDialogText returned.
struct Wrapped {
  std::string text;
  int breaks;
};

// A wrap that does not end within seconds is a hang: the test program stops at once, since the
// thread that loops cannot be stopped.
Wrapped wrapWithin(std::string text, bool indent, std::chrono::seconds limit = std::chrono::seconds(5)) {
  // The thread works on its own copies, and mutable lets the wrap change its text. The async
  // policy is needed: a deferred call would not start, and wait_for would report it as not ready.
  auto result = std::async(std::launch::async, [text, indent]() mutable {
    const int breaks = wrapDialogText(text, indent);
    return Wrapped{text, breaks};
  });
  if (result.wait_for(limit) != std::future_status::ready) {
    std::fprintf(stderr, "the wrap of a %zu-character text did not end\n", text.size());
    std::fflush(stderr);
    // Returning would not help, because the future of std::async waits for its thread in the
    // destructor. _Exit runs no destructors.
    std::_Exit(1);
  }
  return result.get();
}

// Repeats a whole piece, such as the two bytes of an umlaut, which std::string's count constructor
// cannot do.
std::string repeat(const std::string& piece, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += piece;
  return text;
}

// The position is a byte index from 0, so 70 is the 71st character.
std::string with(std::string text, std::size_t at, char c) {
  text.replace(at, 1, 1, c);
  return text;
}

TEST(DialogWrap, Table) {
  const std::string a100(100, 'a');
  const std::string piece = "\n1.   ";
  // A line holds 80 characters, and the last blank among the first 81 becomes the break. With
  // blanks at 70 and 90, the one at 70 is replaced; 29 characters remain and the other blank is
  // now at 90 - 71 = 19. Without a usable blank, a break is inserted after 80 characters and
  // nothing is lost.
  struct Case {
    const char* what;
    std::string text;
    // True for answers: each continued line starts with six blanks, which do not count towards the
    // 80.
    bool indent;
    std::string wrapped;
    // Breaks made by the wrap, including those from #, but not line feeds the text already had.
    // The 300 letters give 4: one at the blank after the number, then three hard ones leaving 80,
    // 80, 80 and 60.
    int breaks;
  } cases[] = {
      {"short text", "Hallo Fremder.", false, "Hallo Fremder.", 0},
      {"blanks at 70 and 90: the one within the line breaks", with(with(a100, 70, ' '), 90, ' '), false,
       std::string(70, 'a') + "\n" + with(std::string(29, 'a'), 19, ' '), 1},
      {"a blank as the 81st character", with(a100, 80, ' '), false,
       std::string(80, 'a') + "\n" + std::string(19, 'a'), 1},
      {"a # breaks", "a#b", false, "a\nb", 1},
      {"a # at the start", "#b", false, "\nb", 1},
      {"line feeds in the text are only counted", "a\nb", false, "a\nb", 0},
      {"no blank in the first 81: a hard break", a100, false, std::string(80, 'a') + "\n" + std::string(20, 'a'), 1},
      {"a blank at the first place never breaks", " " + a100, false,
       " " + std::string(79, 'a') + "\n" + std::string(21, 'a'), 1},
      {"umlauts count as one character", std::string(40, 'a') + repeat("\xC3\xA4", 60), false,
       std::string(40, 'a') + repeat("\xC3\xA4", 40) + "\n" + repeat("\xC3\xA4", 20), 1},
      {"a hard break never splits a letter", std::string(79, 'a') + "\xC3\xA4\xC3\xB6" "b", false,
       std::string(79, 'a') + "\xC3\xA4\n\xC3\xB6" "b", 1},
      {"an answer continues indented", piece + "Ich " + std::string(60, 'b') + " " + std::string(20, 'c'), true,
       piece + "Ich " + std::string(60, 'b') + "\n      " + std::string(20, 'c'), 1},
      {"a # in an answer indents too", piece + "Ja.#Nein.", true, piece + "Ja.\n      Nein.", 1},
      {"a blank-free answer over 80 characters ends", piece + a100, true,
       "\n1.  \n      " + std::string(80, 'a') + "\n      " + std::string(20, 'a'), 2},
      {"a blank-free answer of 300 characters", piece + std::string(300, 'z'), true,
       "\n1.  \n      " + std::string(80, 'z') + "\n      " + std::string(80, 'z') + "\n      " +
           std::string(80, 'z') + "\n      " + std::string(60, 'z'), 4},
      {"the indent is never broken at", piece + "a " + std::string(200, 'q'), true,
       piece + "a\n      " + std::string(80, 'q') + "\n      " + std::string(80, 'q') + "\n      " +
           std::string(40, 'q'), 3},
  };
  for (const Case& c : cases) {
    const Wrapped w = wrapWithin(c.text, c.indent);
    EXPECT_EQ(w.text, c.wrapped) << c.what;
    EXPECT_EQ(w.breaks, c.breaks) << c.what;
  }
}

TEST(DialogWrap, NoLineIsLongerThanEightyCharacters) {
  // Words of every length up to 120, with and without indent.
  for (bool indent : {false, true}) {
    std::string text = indent ? "\n3.   " : "";
    for (int length = 1; length <= 120; ++length) text += std::string(static_cast<std::size_t>(length), 'w') + " ";
    const Wrapped w = wrapWithin(text, indent);
    std::size_t start = 0;
    int lines = 0;
    // The comparison includes the size so that the piece after the last line feed is measured too;
    // the step past it ends the loop.
    while (start <= w.text.size()) {
      std::size_t end = w.text.find('\n', start);
      if (end == std::string::npos) end = w.text.size();
      if (!(start == 0 && end == 0)) {
        ++lines;
        EXPECT_LE(end - start, static_cast<std::size_t>(80 + (indent && lines > 1 ? 6 : 0))) << indent;
      }
      start = end + 1;
    }
    // The letters alone number 7260, which need at least 91 lines of 80, so a wrap that did too
    // little or a loop that stopped early shows here.
    EXPECT_GT(lines, 80);
  }
}

}  // namespace
}  // namespace kelvanor::test
