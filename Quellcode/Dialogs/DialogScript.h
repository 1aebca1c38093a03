#pragma once
// The script of a dialog answer: read when the dialog closes, told which character was talking,
// and queued for the script engine, which starts it on a thread of its own.
#include <functional>
#include <string>

namespace kelvanor {

// The file's text with CR LF read as LF, or "ERROR" (with a console line) when it cannot be
// read or lies outside the game directory.
std::string readScriptFile(const std::string& path);

// The text with the insert right behind its first "function main(core)", or "ERROR" without one.
std::string insertIntoMain(const std::string& text, const std::string& insert);

// A Lua string literal of the text, written as Lua's string.format("%q") writes it, so that no
// name can end the string and change the script.
std::string luaQuoted(const std::string& text);

// The lines that run first in main: caller_class and caller_object, the talking character found
// by its name (UTF-8).
std::string callerPrelude(const std::string& partnerName);

// Appends the text to the scripts waiting to start, under the frame lock; an empty text is refused.
bool queueScript(const std::string& text);

using ScriptQueueFunction = std::function<bool(const std::string&)>;

// Reads the script, puts the prelude into its main and queues it; false when nothing was queued.
bool handOffScript(const std::string& path, const std::string& partnerName,
                   const ScriptQueueFunction& queue = queueScript);

}  // namespace kelvanor
