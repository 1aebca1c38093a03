#include "Dialogs/DialogScript.h"

namespace kelvanor {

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

bool handOffScript(const std::string& path, const std::string& partnerName,
                   const ScriptQueueFunction& queue) {
  const std::string text = readScriptFile(path);
  if (text == Scripting::ScriptError) return false;
  const std::string script = insertIntoMain(text, callerPrelude(partnerName));
  if (script == Scripting::ScriptError) return false;
  return queue(script);
}

}  // namespace kelvanor
