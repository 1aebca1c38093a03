/*
 * Turns a script path into a queued Lua text. handOffScript drives the steps in order: read the
 * file, insert the caller lines into main, pass the result to the queue function. Reading and
 * inserting report failure by returning the ScriptError text, and handOffScript stops at the first
 * one, so a failed script never reaches the queue.
 */
#include "Dialogs/DialogScript.h"

#include <fstream>
#include <iterator>
#include <mutex>

#include "Base/Logbuch.h"
#include "Base/ScriptShared.h"
#include "Platform/Console.h"
#include "Platform/Paths.h"

namespace kelvanor {

namespace {
const char* const ScriptError = "ERROR";
const char* const MainHeader = "function main(core)";
}  // namespace

std::string readScriptFile(const std::string& path) {
  const std::string file = platform::toPath(path);
  std::ifstream in;
  // A path outside leaves the stream closed, so it takes the same failure branch as a file that
  // will not open.
  if (platform::staysInWorkingDirectory(file))
    in.open(file, std::ios::in | std::ios::binary);
  else
    LOGBUCH_ERROR("Das Skript " + path + " liegt nicht im Spielverzeichnis und wird nicht gelesen.");
  if (!in.is_open()) {
    platform::consoleLine("ScriptEngine:: cannot open file " + path);
    return ScriptError;
  }
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::string text;
  text.reserve(bytes.size());
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    // Only a CR directly before an LF is dropped; a lone CR stays.
    if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') continue;
    text += bytes[i];
  }
  return text;
}

std::string insertIntoMain(const std::string& text, const std::string& insert) {
  const std::string header = MainHeader;
  const std::size_t at = text.find(header);
  if (at == std::string::npos) return ScriptError;
  std::string result = text;
  // The header is 19 characters long, so with a match at 0 the insert starts at 19, ahead of
  // main's own first statement.
  result.insert(at + header.size(), insert);
  return result;
}

std::string luaQuoted(const std::string& text) {
  std::string quoted = "\"";
  for (const char c : text) {
    switch (c) {
      case '"':
      case '\\':
      case '\n':
        quoted += '\\';
        quoted += c;
        break;
      case '\r':
        quoted += "\\r";
        break;
      case '\0':
        // Three digits, because Lua would read a digit following a shorter escape as part of it.
        quoted += "\\000";
        break;
      default:
        quoted += c;
    }
  }
  return quoted + "\"";
}

std::string callerPrelude(const std::string& partnerName) {
  return "\n\ncaller_class = \"figur\"\ncaller_object = core:getFigur(" + luaQuoted(partnerName) +
         ")\n\n";
}

bool queueScript(const std::string& text) {
  if (text.empty()) return false;
  std::lock_guard<Scripting::FrameLock> hold(Scripting::scriptMutex);
  Scripting::pendingScripts->push_back(text);
  return true;
}

bool handOffScript(const std::string& path, const std::string& partnerName,
                   const ScriptQueueFunction& queue) {
  const std::string text = readScriptFile(path);
  if (text == ScriptError) return false;
  const std::string script = insertIntoMain(text, callerPrelude(partnerName));
  if (script == ScriptError) return false;
  return queue(script);
}

}  // namespace kelvanor
