/*
 * Reads script files into text with uniform line ends and queues them to be started later.
 * loadScript chains the reading and the queueing, and turns the ScriptError text of a failed read
 * into false. The file is read before scriptMutex is taken, which covers only the push.
 */
#include "Base/ScriptFiles.h"

#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>

#include "Base/Logbuch.h"
#include "Base/ScriptShared.h"
#include "Platform/Console.h"
#include "Platform/Paths.h"

namespace Scripting {
namespace {
constexpr std::string_view MainHeader = "function main(core)";
}

std::string readScriptFile(const std::string& path) {
  // Binary: a text stream on Linux keeps the CR of CR LF, so it is taken out by hand below.
  const std::string file = kelvanor::platform::toPath(path);
  std::ifstream in;
  std::error_code error;
  if (!kelvanor::platform::staysInWorkingDirectory(file))
    LOGBUCH_ERROR("Das Skript " + path + " liegt nicht im Spielverzeichnis und wird nicht gelesen.");
  else if (std::filesystem::is_regular_file(file, error))  // a folder would throw when read
    in.open(file, std::ios::binary);
  // A refused path, a folder and a missing file all end here, because the stream is opened only
  // after both tests pass.
  if (!in.is_open()) {
    kelvanor::platform::consoleText("ScriptEngine:: cannot open file " + path + "\n");
    return ScriptError;
  }
  std::string bytes;
  try {
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  } catch (const std::exception&) {  // the stream buffer throws on a read error
    kelvanor::platform::consoleText("ScriptEngine:: cannot open file " + path + "\n");
    return ScriptError;
  }
  std::string text;
  text.reserve(bytes.size());
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    // Drops a CR only directly before an LF: "a\r\r\nb" becomes "a\r\nb", and a lone CR stays.
    if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') continue;
    text += bytes[i];
  }
  return text;
}

bool queueScript(const std::string& text) {
  if (text.empty()) return false;
  std::lock_guard<FrameLock> lock(scriptMutex);
  pendingScripts->push_back(text);
  return true;
}

bool loadScript(const std::string& path) {
  const std::string text = readScriptFile(path);
  if (text == ScriptError) return false;
  return queueScript(text);
}

std::string insertIntoMain(const std::string& text, std::string_view insert) {
  const std::size_t at = text.find(MainHeader);
  if (at == std::string::npos) return ScriptError;
  std::string result = text;
  // No separator is added, so the insert brings its own: " y()" put into "function main(core) x()"
  // gives "function main(core) y() x()".
  result.insert(at + MainHeader.size(), insert);
  return result;
}

}  // namespace Scripting
