#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace kelvanor::platform {

// Removes the regular files directly in `folder` whose names begin with `prefix`
// (case-sensitive); returns how many went. Errors are not fatal: a file that cannot go stays.
std::size_t deleteFilesByPrefix(const std::string& folder, std::string_view prefix);

}  // namespace kelvanor::platform
