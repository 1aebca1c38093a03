#pragma once
// The script of a dialog answer: read when the dialog closes, told which character was talking,
// and queued for the script engine, which starts it on a thread of its own.
#include <functional>
#include <string>

#include "Base/ScriptFiles.h"

namespace kelvanor {

// Reading, the insertion behind "function main(core)" and the queue are the script engine's,
// which the sector schedule uses too.
using Scripting::insertIntoMain;
using Scripting::queueScript;
using Scripting::readScriptFile;

// A Lua string literal of the text, written as Lua's string.format("%q") writes it, so that no
// name can end the string and change the script.
std::string luaQuoted(const std::string& text);

// The lines that run first in main: caller_class and caller_object, the talking character found
// by its name (UTF-8).
std::string callerPrelude(const std::string& partnerName);

using ScriptQueueFunction = std::function<bool(const std::string&)>;

// Reads the script, puts the prelude into its main and queues it; false when nothing was queued.
bool handOffScript(const std::string& path, const std::string& partnerName,
                   const ScriptQueueFunction& queue = queueScript);

}  // namespace kelvanor
