#pragma once
// Runs a test in the game directory, where the game's relative paths (item files, the quest
// list) lead, and goes back afterwards. A LogWatch made before it keeps watching the test's
// own log book.
#include <filesystem>

#include "support/TestSupport.h"

namespace kelvanor::test {

class InGameDirectory {
 public:
  InGameDirectory() : previous_(std::filesystem::current_path()) {
    std::filesystem::current_path(gameDir());
  }
  ~InGameDirectory() { std::filesystem::current_path(previous_); }
  InGameDirectory(const InGameDirectory&) = delete;
  InGameDirectory& operator=(const InGameDirectory&) = delete;

 private:
  std::filesystem::path previous_;
};

}  // namespace kelvanor::test
