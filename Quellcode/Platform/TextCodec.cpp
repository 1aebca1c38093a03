/*
 * Converts Windows-1252, UTF-8 and UTF-16LE text to and from wide strings, which serve as the
 * common form between the encodings. The Unicode conversions put U+FFFD in place of what they
 * cannot decode or encode and carry on, while the conversion to Windows-1252 stops and reports
 * failure. The functions share only the constant table and keep no state between calls.
 */
#include "Platform/TextCodec.h"

#include <cstdint>

namespace kelvanor::platform {
namespace {

// Windows-1252 bytes 0x80..0x9F; the open places keep their own number.
constexpr char16_t kHighTable[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

bool isSurrogate(uint32_t cp) { return cp >= 0xD800 && cp <= 0xDFFF; }

void appendUtf8(std::string& out, uint32_t cp) {
  // Replaced before the length is chosen, so that the branches below encode valid code points
  // only.
  if (cp > 0x10FFFF || isSurrogate(cp)) cp = ReplacementCharacter;
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    // U+20AC gives E2 (top bits 2), 82 (middle six bits 2) and AC (low six bits 0x2C).
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

void appendUtf16Unit(std::string& out, uint32_t unit) {
  out.push_back(static_cast<char>(unit & 0xFF));
  out.push_back(static_cast<char>((unit >> 8) & 0xFF));
}

}  // namespace

wchar_t cp1252ToWide(unsigned char byte) {
  // Byte 0x80 reads entry 0 and gives U+20AC; outside this block the byte and the code point are
  // the same number.
  if (byte >= 0x80 && byte < 0xA0) return static_cast<wchar_t>(kHighTable[byte - 0x80]);
  return static_cast<wchar_t>(byte);
}

std::wstring cp1252ToWide(std::string_view bytes) {
  std::wstring out;
  out.reserve(bytes.size());
  for (char c : bytes) out.push_back(cp1252ToWide(static_cast<unsigned char>(c)));
  return out;
}

bool wideToCp1252(wchar_t character, unsigned char& out) {
  const auto cp = static_cast<uint32_t>(character);
  // U+0080 to U+009F are left to the table search: U+0081 is found at index 1 and gives 0x81, but
  // U+0080 stands in no entry and fails.
  if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) {
    out = static_cast<unsigned char>(cp);
    return true;
  }
  for (int i = 0; i < 32; ++i) {
    if (kHighTable[i] == cp) {
      out = static_cast<unsigned char>(0x80 + i);
      return true;
    }
  }
  return false;
}

bool wideToCp1252(std::wstring_view text, std::string& out) {
  std::string result;
  result.reserve(text.size());
  for (wchar_t c : text) {
    unsigned char byte = 0;
    if (!wideToCp1252(c, byte)) return false;
    result.push_back(static_cast<char>(byte));
  }
  // Handed over only after every character has passed; an early return discards the partial
  // result.
  out = std::move(result);
  return true;
}

std::string wideToUtf8(std::wstring_view text) {
  std::string out;
  out.reserve(text.size());
  for (wchar_t c : text) appendUtf8(out, static_cast<uint32_t>(c));
  return out;
}

std::wstring utf8ToWide(std::string_view bytes) {
  std::wstring out;
  out.reserve(bytes.size());
  const size_t n = bytes.size();
  size_t i = 0;
  auto at = [&](size_t k) { return static_cast<unsigned char>(bytes[k]); };
  while (i < n) {
    const unsigned char b0 = at(i);
    if (b0 < 0x80) {
      out.push_back(b0);
      ++i;
      continue;
    }
    // Lead byte: the number of continuation bytes and the allowed range of the first one,
    // which rules out overlong forms, surrogates and values above U+10FFFF.
    int more = 0;
    unsigned char lo = 0x80, hi = 0xBF;
    uint32_t cp = 0;
    if (b0 >= 0xC2 && b0 <= 0xDF) {
      more = 1; cp = b0 & 0x1F;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
      more = 2; cp = b0 & 0x0F;
      // E0 9F BF would be U+07FF, which fits in two bytes, so A0 is the lowest byte allowed here.
      if (b0 == 0xE0) lo = 0xA0;
      // ED 9F BF is U+D7FF, the last code point before the surrogates.
      if (b0 == 0xED) hi = 0x9F;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
      more = 3; cp = b0 & 0x07;
      // F0 90 80 80 is U+10000, the first code point that needs four bytes.
      if (b0 == 0xF0) lo = 0x90;
      // F4 8F BF BF is U+10FFFF, the last code point there is.
      if (b0 == 0xF4) hi = 0x8F;
    } else {
      // A stray continuation byte, C0, C1 or anything from F5 up cannot begin a sequence and is
      // replaced on its own.
      out.push_back(ReplacementCharacter);
      ++i;
      continue;
    }
    size_t k = i + 1;
    bool ok = true;
    for (int m = 0; m < more; ++m, ++k) {
      if (k >= n) { ok = false; break; }
      const unsigned char b = at(k);
      const unsigned char low = (m == 0) ? lo : 0x80;
      const unsigned char high = (m == 0) ? hi : 0xBF;
      if (b < low || b > high) { ok = false; break; }
      cp = (cp << 6) | (b & 0x3F);
    }
    // E2 82 41 gives one U+FFFD for the first two bytes, and 41 is then read as "A".
    out.push_back(ok ? static_cast<wchar_t>(cp) : ReplacementCharacter);
    i = k;  // on failure the offending byte starts the next sequence
  }
  return out;
}

std::wstring utf16leToWide(std::string_view bytes) {
  std::wstring out;
  const size_t units = bytes.size() / 2;
  out.reserve(units);
  auto unit = [&](size_t k) {
    return static_cast<uint32_t>(static_cast<unsigned char>(bytes[2 * k])) |
           (static_cast<uint32_t>(static_cast<unsigned char>(bytes[2 * k + 1])) << 8);
  };
  for (size_t k = 0; k < units; ++k) {
    const uint32_t u = unit(k);
    if (u >= 0xD800 && u <= 0xDBFF && k + 1 < units) {
      const uint32_t v = unit(k + 1);
      if (v >= 0xDC00 && v <= 0xDFFF) {
        // D83D DE00: 0x3D shifted by ten is 0xF400, plus 0x200 and 0x10000 makes U+1F600.
        out.push_back(static_cast<wchar_t>(0x10000 + ((u - 0xD800) << 10) + (v - 0xDC00)));
        ++k;
        continue;
      }
    }
    // After an unpaired high surrogate the next unit has not been consumed, so it is decoded on
    // its own in the next round.
    out.push_back(isSurrogate(u) ? ReplacementCharacter : static_cast<wchar_t>(u));
  }
  return out;
}

bool hasUtf16leBom(std::string_view bytes) {
  return bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
         static_cast<unsigned char>(bytes[1]) == 0xFE;
}

std::string wideToUtf16le(std::wstring_view text, bool withBom) {
  std::string out;
  out.reserve(text.size() * 2 + 2);
  // Written low byte first, this becomes FF FE, the mark that hasUtf16leBom looks for.
  if (withBom) appendUtf16Unit(out, 0xFEFF);
  for (wchar_t c : text) {
    uint32_t cp = static_cast<uint32_t>(c);
    if (cp > 0x10FFFF || isSurrogate(cp)) cp = ReplacementCharacter;
    if (cp >= 0x10000) {
      // U+1F600 leaves 0xF600: its top ten bits 0x3D give D83D, its low ten bits 0x200 give DE00.
      cp -= 0x10000;
      appendUtf16Unit(out, 0xD800 + (cp >> 10));
      appendUtf16Unit(out, 0xDC00 + (cp & 0x3FF));
    } else {
      appendUtf16Unit(out, cp);
    }
  }
  return out;
}

}  // namespace kelvanor::platform
