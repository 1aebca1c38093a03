#pragma once
// Small helpers shared by the unit tests.
#include <cstddef>
#include <filesystem>
#include <string>

namespace kelvanor::test {

// A fresh folder under the test's working directory, emptied if it was there.
std::filesystem::path scratchFolder(const std::string& name);

std::string readFileBytes(const std::filesystem::path& path);
void writeFileBytes(const std::filesystem::path& path, const std::string& bytes);

// The memory the process holds right now (its resident set), in bytes.
std::size_t residentBytes();

// The source tree's folders.
inline std::filesystem::path sourceDir() { return KELVANOR_SOURCE_DIR; }
inline std::filesystem::path gameDir() { return KELVANOR_GAME_DIR; }

}  // namespace kelvanor::test
