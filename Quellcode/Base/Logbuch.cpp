#include "Base/Logbuch.h"

#include <locale>

namespace kelvanor {

Logbuch::Logbuch(std::string fileName)
    : fileName_(std::move(fileName)),
      // Binary: the entries end in LF whatever the platform. A file that cannot be opened
      // leaves the stream failed and every entry is dropped; the game goes on.
      stream_(fileName_, std::ios::out | std::ios::trunc | std::ios::binary) {
  stream_.imbue(std::locale::classic());
}

Logbuch& Logbuch::instance() {
  static Logbuch logbuch("LOGBUCH.log");
  return logbuch;
}

void Logbuch::writeError(int32_t line, const std::string& message, const std::string& sourceFile) {
  instance().error(line, message, sourceFile);
}

void Logbuch::writeWarning(int32_t line, const std::string& message,
                           const std::string& sourceFile) {
  instance().warning(line, message, sourceFile);
}

void Logbuch::error(int32_t line, const std::string& message, const std::string& sourceFile) {
  entry("#ERROR \t\tFile: ", line, message, sourceFile);
}

void Logbuch::warning(int32_t line, const std::string& message, const std::string& sourceFile) {
  entry("#WARNING \tFile: ", line, message, sourceFile);
}

void Logbuch::entry(const char* prefix, int32_t line, const std::string& message,
                    const std::string& sourceFile) {
  if (!stream_) return;
  stream_ << prefix << sourceFile << '\n'
          << "#\t\tLine: " << line << '\n'
          << "#\t\tMessage: " << message << '\n'
          << '\n';
  stream_.flush();
}

namespace {
// The file exists, emptied, from the very start of the program, whoever logs first.
const bool logOpenedAtStart = (Logbuch::instance(), true);
}  // namespace

}  // namespace kelvanor
