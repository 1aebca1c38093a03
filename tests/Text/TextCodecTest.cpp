/*
 * Pushes tables of byte strings and wide strings through the UTF-8, UTF-16LE and Windows-1252
 * conversions and compares the results exactly, the ill-formed input included. Wide text is the
 * common middle form, so one encoding is checked against another by way of it. The tables need a
 * wchar_t of 32 bits: in 16 bits, 0x110000 would become 0 and no longer be an invalid code point.
 */
#include <gtest/gtest.h>

#include <string>

#include "Platform/TextCodec.h"

using namespace kelvanor::platform;

namespace {

// Built byte by byte so that zero bytes survive: {'H', 0, 0xE4, 0} gives four bytes, where a plain
// literal would end at its first zero.
std::string bytes(std::initializer_list<int> list) {
  std::string s;
  for (int b : list) s.push_back(static_cast<char>(b));
  return s;
}

// The euro sign 0x20AC splits into the bits 0010, 000010 and 101100, which gives E2 82 AC. A value
// that is no valid code point becomes U+FFFD, EF BF BD, and a zero character stays one zero byte.
TEST(Utf8, Encoding) {
  struct Case { std::wstring in; std::string out; } cases[] = {
      {L"A", "A"},
      {L"\u00E4\u00F6\u00FC\u00DF", "\xC3\xA4\xC3\xB6\xC3\xBC\xC3\x9F"},
      {L"\u20AC", "\xE2\x82\xAC"},
      {L"\U0001F600", "\xF0\x9F\x98\x80"},
      {std::wstring(1, static_cast<wchar_t>(0xD800)), "\xEF\xBF\xBD"},  // lone surrogate
      {std::wstring(1, static_cast<wchar_t>(0xDFFF)), "\xEF\xBF\xBD"},
      {std::wstring(1, static_cast<wchar_t>(0x110000)), "\xEF\xBF\xBD"},
      {std::wstring(1, static_cast<wchar_t>(-1)), "\xEF\xBF\xBD"},
      {std::wstring(1, L'\0'), std::string(1, '\0')},
  };
  for (const auto& c : cases) EXPECT_EQ(wideToUtf8(c.in), c.out);
}

TEST(Utf8, DecodingReplacesWhatIsIllFormed) {
  const std::wstring R(1, ReplacementCharacter);
  // How many replacements come out is part of the contract. C0 AF starts nothing valid, so both
  // bytes count; E2 82 is a good beginning cut short and counts once, and the A after it is still
  // decoded. Split literals keep a following hex digit out of the escape.
  struct Case { std::string in; std::wstring out; } cases[] = {
      {"Stra\xC3\x9F" "e", L"Stra\u00DFe"},
      {"\xF0\x9F\x98\x80", L"\U0001F600"},
      {"\xC0\xAF", R + R},              // overlong
      {"\xED\xA0\x80", R + R + R},      // encoded surrogate
      {"\xF4\x90\x80\x80", R + R + R + R},  // above U+10FFFF
      {"\xE2\x82", R},                  // cut off
      {"\xE2\x82" "A", R + L"A"},
      {"\x80\xFF", R + R},
  };
  for (const auto& c : cases) EXPECT_EQ(utf8ToWide(c.in), c.out) << c.in;
}

TEST(Utf16, DecodingJoinsPairsAndReplacesLoneSurrogates) {
  const std::wstring R(1, ReplacementCharacter);
  // Low byte first: 3D D8 00 DE is D83D, DE00, and 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. A
  // unit that fails to complete a pair is decoded on its own.
  struct Case { std::string in; std::wstring out; } cases[] = {
      {bytes({'H', 0, 0xE4, 0}), L"H\u00E4"},
      {bytes({0x3D, 0xD8, 0x00, 0xDE}), L"\U0001F600"},
      {bytes({0x00, 0xD8, 'x', 0}), R + L"x"},          // high without low
      {bytes({0x00, 0xDC, 'x', 0}), R + L"x"},          // low alone
      {bytes({0x00, 0xD8}), R},                         // high at the end
      {bytes({'a', 0, 'b'}), L"a"},                     // odd last byte dropped
      {bytes({0xAC, 0x20}), L"\u20AC"},
  };
  for (const auto& c : cases) EXPECT_EQ(utf16leToWide(c.in), c.out);
  EXPECT_TRUE(hasUtf16leBom(bytes({0xFF, 0xFE, 'a', 0})));
  EXPECT_FALSE(hasUtf16leBom(bytes({0xFE, 0xFF})));
  EXPECT_FALSE(hasUtf16leBom(bytes({0xFF})));
}

TEST(Utf16, RoundTripWithByteOrderMark) {
  const std::wstring text = L"Qu\u00E4ste \u201EAlt\u201C \U0001F600";
  // With true, the two mark bytes come first; the test cuts them off itself before decoding.
  const std::string encoded = wideToUtf16le(text, true);
  ASSERT_TRUE(hasUtf16leBom(encoded));
  EXPECT_EQ(utf16leToWide(encoded.substr(2)), text);
  EXPECT_EQ(utf16leToUtf8(encoded.substr(2)), wideToUtf8(text));
  EXPECT_EQ(wideToUtf16le(std::wstring(1, static_cast<wchar_t>(0xD800)), false), bytes({0xFD, 0xFF}));
}

TEST(Cp1252, TableAndOpenPlaces) {
  struct Case { int byte; wchar_t wide; } cases[] = {
      {0x41, L'A'}, {0xE4, L'\u00E4'}, {0xDF, L'\u00DF'}, {0x80, L'\u20AC'}, {0x84, L'\u201E'},
      {0x9F, L'\u0178'}, {0x81, L'\u0081'}, {0x8D, L'\u008D'}, {0x8F, L'\u008F'},
      {0x90, L'\u0090'}, {0x9D, L'\u009D'}, {0xA0, L'\u00A0'}, {0xFF, L'\u00FF'},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(cp1252ToWide(static_cast<unsigned char>(c.byte)), c.wide) << c.byte;
    unsigned char back = 0;
    ASSERT_TRUE(wideToCp1252(c.wide, back)) << c.byte;
    EXPECT_EQ(back, c.byte);
  }
  unsigned char unused = 0;
  EXPECT_FALSE(wideToCp1252(L'\u0080', unused));  // its byte already means the euro sign
  EXPECT_FALSE(wideToCp1252(L'\u0394', unused));
  std::string out = "kept";
  // Failure on the second character must not leave the converted "a" behind in the output.
  EXPECT_FALSE(wideToCp1252(std::wstring(L"a\u0394"), out));
  EXPECT_EQ(out, "kept");
  EXPECT_EQ(cp1252ToUtf8("M\xFC" "hle \x80"), "M\xC3\xBChle \xE2\x82\xAC");
}

}  // namespace
