#pragma once
// Script files into the queue of pendingScripts: what the sector schedule and the dialogs need,
// without the script engine.
#include <string>
#include <string_view>

namespace Scripting {

// The answer of readScriptFile and insertIntoMain when they fail.
inline constexpr const char* ScriptError = "ERROR";

// The whole text of the file, every CR LF read as LF; "ERROR" (and a console line) when it
// cannot be opened or lies outside the game directory (sector and dialog files name it). The
// path may use backslashes.
std::string readScriptFile(const std::string& path);
// Appends a text to pendingScripts; an empty text is refused.
bool queueScript(const std::string& text);
// Reads and queues; false for an unreadable file (or one whose text is "ERROR") and an empty one.
bool loadScript(const std::string& path);
// The text with `insert` placed right behind the first "function main(core)", so it runs first
// in main; "ERROR" without that header.
std::string insertIntoMain(const std::string& text, std::string_view insert);

}  // namespace Scripting
