/*
 * Reads integers digit by digit and reals through strtod_l in a fixed "C" locale, and escapes text
 * for writing. Parsing ends at the first character that does not fit and reports no error, so
 * unusable text becomes 0. floatValue narrows what realValue returns.
 */
#include "Serializer/ValueText.h"

#include <cfloat>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <locale.h>

namespace kelvanor::serialize::valuetext {
namespace {

bool isBlank(wchar_t c) {
  return c == L' ' || c == L'\t' || c == L'\n' || c == L'\v' || c == L'\f' || c == L'\r';
}

std::size_t skipBlanks(const std::wstring& text) {
  std::size_t i = 0;
  while (i < text.size() && isBlank(text[i])) ++i;
  return i;
}

bool isDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }

// Created on the first call and kept for the life of the process, so each parse reuses it.
locale_t classicLocale() {
  static const locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  return locale;
}

}  // namespace

int32_t wholeValue(const std::wstring& text) {
  std::size_t i = skipBlanks(text);
  bool negative = false;
  if (i < text.size() && (text[i] == L'+' || text[i] == L'-')) negative = text[i++] == L'-';
  // The negative limit is 2147483648, one more than the positive, which is why it needs 64 bits.
  const int64_t limit = negative ? -static_cast<int64_t>(INT32_MIN) : INT32_MAX;
  int64_t magnitude = 0;
  for (; i < text.size() && isDigit(text[i]); ++i) {
    magnitude = magnitude * 10 + (text[i] - L'0');
    // Clamping at every digit keeps the 64-bit value from overflowing, however long the text.
    if (magnitude > limit) {
      magnitude = limit;
      // the rest of the digits change nothing any more
    }
  }
  return static_cast<int32_t>(negative ? -magnitude : magnitude);
}

uint32_t unsignedValue(const std::wstring& text) {
  std::size_t i = skipBlanks(text);
  bool negative = false;
  if (i < text.size() && (text[i] == L'+' || text[i] == L'-')) negative = text[i++] == L'-';
  uint64_t magnitude = 0;
  bool overflow = false;
  for (; i < text.size() && isDigit(text[i]); ++i) {
    magnitude = magnitude * 10 + static_cast<uint64_t>(text[i] - L'0');
    // The flag is kept apart from the clamped value because the sign must not apply to it:
    // "-4294967296" gives 4294967295, while "-1" wraps to that same number.
    if (magnitude > UINT32_MAX) {
      overflow = true;
      magnitude = UINT32_MAX;
    }
  }
  if (overflow) return UINT32_MAX;
  const auto value = static_cast<uint32_t>(magnitude);
  return negative ? 0u - value : value;
}

double realValue(const std::wstring& text) {
  // Only ASCII can be part of a number; the first other character ends it.
  std::string ascii;
  ascii.reserve(text.size());
  for (wchar_t c : text) {
    if (c <= 0 || c >= 0x80) break;
    ascii.push_back(static_cast<char>(c));
  }
  return strtod_l(ascii.c_str(), nullptr, classicLocale());
}

float floatValue(const std::wstring& text) {
  const double value = realValue(text);
  // Converting a double beyond the float range is undefined, so 1e39 is caught before the cast;
  // NaN and infinities pass through it.
  if (std::isfinite(value) && std::fabs(value) > FLT_MAX) {
    return value > 0 ? std::numeric_limits<float>::infinity()
                     : -std::numeric_limits<float>::infinity();
  }
  return static_cast<float>(value);
}

std::wstring escape(const std::wstring& text) {
  std::wstring out;
  out.reserve(text.size() + 2);
  for (wchar_t c : text) {
    // For example, a"b becomes a\"b.
    if (c == L'"' || c == L'\\') out.push_back(L'\\');
    out.push_back(c);
  }
  return out;
}

}  // namespace kelvanor::serialize::valuetext
