#pragma once
// The game's own log file, "LOGBUCH.log" in the working directory: errors and warnings, each
// with the reporting source file, line and message. Emptied at every start.
#include <cstdint>
#include <fstream>
#include <string>

namespace kelvanor {

class Logbuch {
 public:
  explicit Logbuch(std::string fileName);

  // Both write to the one log of the game. The arguments: line, message, source file.
  static void writeError(int32_t line, const std::string& message, const std::string& sourceFile);
  static void writeWarning(int32_t line, const std::string& message, const std::string& sourceFile);

  void error(int32_t line, const std::string& message, const std::string& sourceFile);
  void warning(int32_t line, const std::string& message, const std::string& sourceFile);

  const std::string& fileName() const { return fileName_; }

  // The game's log, opened on first use (and before main, see Logbuch.cpp).
  static Logbuch& instance();

 private:
  void entry(const char* prefix, int32_t line, const std::string& message,
             const std::string& sourceFile);

  std::string fileName_;
  std::ofstream stream_;
};

}  // namespace kelvanor

// The usual call: the reporting source file and line are the caller's.
#define LOGBUCH_ERROR(message) ::kelvanor::Logbuch::writeError(__LINE__, (message), __FILE__)
#define LOGBUCH_WARNING(message) ::kelvanor::Logbuch::writeWarning(__LINE__, (message), __FILE__)
