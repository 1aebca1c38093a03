/*
 * Deletes matching files in two passes, first collecting the paths and then removing them, so that
 * the directory does not change while it is being iterated.
 */
#include "Platform/Files.h"

#include <filesystem>
#include <system_error>
#include <vector>

namespace kelvanor::platform {

std::size_t deleteFilesByPrefix(const std::string& folder, std::string_view prefix) {
  namespace fs = std::filesystem;
  std::error_code ec;
  std::vector<fs::path> doomed;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    // An empty prefix matches every regular file in the folder.
    if (name.compare(0, prefix.size(), prefix) == 0 && it->is_regular_file(ec)) {
      doomed.push_back(it->path());
    }
  }
  std::size_t removed = 0;
  for (const auto& path : doomed) {
    if (fs::remove(path, ec)) ++removed;
  }
  return removed;
}

}  // namespace kelvanor::platform
