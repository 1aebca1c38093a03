#include "Dialogs/DialogWrap.h"

namespace kelvanor {

int wrapDialogText(std::string& text, bool indent) {
  const std::string lineBreak = "\n" + std::string(indent ? DialogIndent : 0, ' ');
  int breaks = 0;
  int counter = 0;
  std::size_t lineStart = 1;  // the first place a blank may become a break
  std::size_t i = 0;
  // Breaks at `at` (a blank that becomes the line feed, or an inserted one) and walks on behind
  // the indent.
  auto breakAt = [&](std::size_t at, bool insert) {
    if (insert)
      text.insert(at, lineBreak);
    else
      text.replace(at, 1, lineBreak);
    i = at + lineBreak.size();
    lineStart = i;
    counter = 0;
    ++breaks;
  };
  while (i < text.size()) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    // The bytes after the first of a UTF-8 sequence belong to its character.
    if ((c & 0xC0) == 0x80) {
      ++i;
      continue;
    }
    ++counter;
    if (counter > DialogLineLength) {
      std::size_t blank = std::string::npos;
      for (std::size_t k = i + 1; k > lineStart;) {
        if (text[--k] == ' ') {
          blank = k;
          break;
        }
      }
      if (blank != std::string::npos) {
        breakAt(blank, false);
        continue;
      }
      if (c != '#') {
        breakAt(i, true);
        continue;
      }
    }
    if (c == '#') {
      breakAt(i, false);
      continue;
    }
    ++i;
  }
  return breaks;
}

}  // namespace kelvanor
