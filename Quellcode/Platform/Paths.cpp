/*
 * Turns backslashes into slashes, and checks a path piece by piece for a step to the parent
 * folder.
 */
#include "Platform/Paths.h"

#include <algorithm>

namespace kelvanor::platform {

std::string toPath(std::string_view name) {
  std::string path(name);
  std::replace(path.begin(), path.end(), '\\', '/');
  return path;
}

bool staysInWorkingDirectory(std::string_view path) {
  if (path.empty() || path.front() == '/') return false;
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    // Only a whole piece counts: "a..b/c" passes, "a/../b" does not.
    if (path.substr(start, end - start) == "..") return false;
    start = end + 1;
  }
  return true;
}

}  // namespace kelvanor::platform
