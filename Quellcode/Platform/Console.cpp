/*
 * Writes UTF-8 bytes to stdout and flushes after each call, with one mutex shared by the line form
 * and the plain text form.
 */
#include "Platform/Console.h"

#include <cstdio>
#include <mutex>

#include "Platform/TextCodec.h"

namespace kelvanor::platform {
namespace {
std::mutex& consoleMutex() {
  // A function-local static is made on first use, so printing already works while other files set
  // up their statics.
  static std::mutex m;
  return m;
}
}  // namespace

void consoleLine(std::string_view utf8) {
  // Script threads print too; one line must not tear another.
  std::lock_guard<std::mutex> lock(consoleMutex());
  std::fwrite(utf8.data(), 1, utf8.size(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

void consoleText(std::string_view utf8) {
  std::lock_guard<std::mutex> lock(consoleMutex());
  std::fwrite(utf8.data(), 1, utf8.size(), stdout);
  std::fflush(stdout);
}

void consoleLine(std::wstring_view text) { consoleLine(std::string_view(wideToUtf8(text))); }

}  // namespace kelvanor::platform
