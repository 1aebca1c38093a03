#pragma once
// Reads back what the game wrote to its log book ("LOGBUCH.log" in the working directory)
// since a point in the test, entry by entry.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

namespace kelvanor::test {

struct LogEntry {
  std::string level;  // "ERROR" or "WARNING"
  std::string source;
  int line = 0;
  std::string message;

  bool operator==(const LogEntry& o) const {
    return level == o.level && source == o.source && line == o.line && message == o.message;
  }
};

inline std::ostream& operator<<(std::ostream& out, const LogEntry& e) {
  return out << e.level << " " << e.source << ":" << e.line << " \"" << e.message << "\"";
}

class LogWatch {
 public:
  // The log book of the working directory as it is now (a test may change directory later).
  LogWatch() : file_(std::filesystem::absolute("LOGBUCH.log")), start_(size()) {}

  // The entries written since the watch was made (or last reset).
  std::vector<LogEntry> entries() const {
    std::ifstream in(file_, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    text = start_ < text.size() ? text.substr(start_) : std::string();
    std::vector<LogEntry> found;
    std::size_t at = 0;
    while (at < text.size()) {
      LogEntry e;
      if (text.compare(at, 15, "#ERROR \t\tFile: ") == 0) {
        e.level = "ERROR";
        at += 15;
      } else if (text.compare(at, 16, "#WARNING \tFile: ") == 0) {
        e.level = "WARNING";
        at += 16;
      } else {
        break;
      }
      std::size_t end = text.find('\n', at);
      e.source = text.substr(at, end - at);
      at = end + 1 + 9;  // "#\t\tLine: "
      end = text.find('\n', at);
      e.line = std::stoi(text.substr(at, end - at));
      at = end + 1 + 12;  // "#\t\tMessage: "
      end = text.find("\n\n", at);
      e.message = text.substr(at, end - at);
      at = end + 2;
      found.push_back(e);
    }
    return found;
  }

  void reset() { start_ = size(); }

 private:
  std::size_t size() const {
    std::error_code ignored;
    const auto s = std::filesystem::file_size(file_, ignored);
    return ignored ? 0 : static_cast<std::size_t>(s);
  }
  std::filesystem::path file_;
  std::size_t start_;
};

inline LogEntry warning(const std::string& source, int line, const std::string& message) {
  return LogEntry{"WARNING", source, line, message};
}
inline LogEntry error(const std::string& source, int line, const std::string& message) {
  return LogEntry{"ERROR", source, line, message};
}

}  // namespace kelvanor::test
