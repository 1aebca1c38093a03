#pragma once
// Data files name paths the Windows way ("XML\Figuren\Spieler.xml"); every file open goes
// through toPath. Names stay case-sensitive.
#include <string>
#include <string_view>

namespace kelvanor::platform {

std::string toPath(std::string_view name);

// A path (after toPath) that names a file in or below the working directory: not empty, not
// absolute, no "..". Data files (item files, dialog scripts) may name no file outside the game.
bool staysInWorkingDirectory(std::string_view path);

}  // namespace kelvanor::platform
