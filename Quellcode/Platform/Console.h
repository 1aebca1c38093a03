#pragma once
// Console lines: the game's diagnostic output. Each line is flushed, so a pipe sees it at once.
#include <string_view>

namespace kelvanor::platform {

// Text that is already UTF-8 (the game's own literals).
void consoleLine(std::string_view utf8);
// Wide text, written as UTF-8 for the terminal.
void consoleLine(std::wstring_view text);
// Text without a line end (flushed as well).
void consoleText(std::string_view utf8);

}  // namespace kelvanor::platform
