#pragma once
// Data files name paths the Windows way ("XML\Figuren\Spieler.xml"); every file open goes
// through toPath. Names stay case-sensitive.
#include <string>
#include <string_view>

namespace kelvanor::platform {

std::string toPath(std::string_view name);

}  // namespace kelvanor::platform
