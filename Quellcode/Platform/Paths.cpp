#include "Platform/Paths.h"

#include <algorithm>

namespace kelvanor::platform {

std::string toPath(std::string_view name) {
  std::string path(name);
  std::replace(path.begin(), path.end(), '\\', '/');
  return path;
}

}  // namespace kelvanor::platform
