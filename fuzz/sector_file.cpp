// The sector-file reader takes any bytes: no crash, a result inside the file, records in
// line order before the faulty line, and CR LF reading like LF.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "World/SectorFile.h"

using namespace kelvanor::sector;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const SectorFileContents got = readSectorText(text);
  const auto lines = static_cast<int32_t>(sectorLines(text).size());

  if (got.result < 0 || got.result > lines + 1) std::abort();
  int32_t previous = 0;
  for (const SectorRecord& record : got.records) {
    if (record.line <= previous || record.line > lines) std::abort();
    if (got.result > 0 && record.line >= got.result) std::abort();
    previous = record.line;
  }

  if (text.find('\r') == std::string::npos) {
    std::string crlf;
    for (char c : text) {
      if (c == '\n') crlf += '\r';
      crlf += c;
    }
    const SectorFileContents again = readSectorText(crlf);
    if (again.result != got.result || again.records.size() != got.records.size()) std::abort();
  }
  return 0;
}
