// The decoders of 8-bit, UTF-8 and UTF-16 text take any bytes: no crash, and what they give
// back survives the way out and in again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "Platform/TextCodec.h"

using namespace kelvanor::platform;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);

  const std::wstring fromCp1252 = cp1252ToWide(bytes);
  std::string back;
  if (!wideToCp1252(fromCp1252, back) || back != bytes) std::abort();

  const std::wstring fromUtf8 = utf8ToWide(bytes);
  if (utf8ToWide(wideToUtf8(fromUtf8)) != fromUtf8) std::abort();

  const std::wstring fromUtf16 = utf16leToWide(bytes);
  if (utf16leToWide(wideToUtf16le(fromUtf16, false)) != fromUtf16) std::abort();
  if (utf8ToWide(utf16leToUtf8(bytes)) != fromUtf16) std::abort();

  (void)hasUtf16leBom(bytes);
  return 0;
}
