/*
 * Checks number formatting and the conversion between 8-bit game text, wide strings and UTF-8.
 * Numbers must look the same under any locale, and 8-bit text must come back byte for byte.
 * Failures show as an empty string and not as an exception, so the tests compare with "" where a
 * character has no byte.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <climits>
#include <cstdlib>
#include <string>

#include "Base/StringConverter.h"

using kelvanor::StringConverter;

namespace {

TEST(StringConverter, NumbersAsTheSaveFilesWriteThem) {
  StringConverter c;
  // The edges: INT_MIN has no positive counterpart in an int, the largest unsigned value must not
  // turn into −1, and reals get six decimals, so 1e-7 prints as zero.
  struct Case { std::string got, want; } cases[] = {
      {c.toString(0), "0"},
      {c.toString(-17), "-17"},
      {c.toString(INT_MIN), "-2147483648"},
      {c.toString(INT_MAX), "2147483647"},
      {c.toString(4294967295u), "4294967295"},
      {c.toString(0.5), "0.500000"},
      {c.toString(-1.25), "-1.250000"},
      {c.toString(1e-7), "0.000000"},
      {c.toString(123456789.0), "123456789.000000"},
  };
  for (const auto& k : cases) EXPECT_EQ(k.got, k.want);
  EXPECT_EQ(c.toWString(INT_MIN), L"-2147483648");
  EXPECT_EQ(c.toWString(7u), L"7");
  EXPECT_EQ(c.toWString(2.0), L"2.000000");
  EXPECT_EQ(c.toWString(true), L"1");
  EXPECT_EQ(c.toWString(false), L"0");
  // Huge reals print in full rather than being cut at a buffer.
  EXPECT_EQ(c.toString(1e300).size(), 301u + 7u);
}

TEST(StringConverter, RealsKeepThePointUnderAGermanLocale) {
  // Set before setlocale, which uses this path to find the German locale.
  ASSERT_EQ(setenv("LOCPATH", KELVANOR_TEST_LOCPATH, 1), 0);
  ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr) << "German locale not built";
  char probe[32];
  // Without this probe, a locale that still wrote a point would let the test pass and prove
  // nothing.
  std::snprintf(probe, sizeof probe, "%f", 0.5);
  ASSERT_STREQ(probe, "0,500000");  // the locale is really in effect
  StringConverter c;
  EXPECT_EQ(c.toString(0.5), "0.500000");
  EXPECT_EQ(c.toWString(0.5), L"0.500000");
  EXPECT_EQ(c.toString(1234567), "1234567");
  // The locale belongs to the whole process, so later tests need the plain one back.
  std::setlocale(LC_ALL, "C");
}

TEST(StringConverter, NarrowAndWide) {
  StringConverter c;
  const std::string holz = "Holzf\xE4llerdorf";
  const std::wstring wide = c.toWString(holz.c_str());
  // One wide character for each byte: 5 before the umlaut, the umlaut at index 5, and 8 after it.
  ASSERT_EQ(wide.size(), 14u);
  EXPECT_EQ(wide[5], L'\u00E4');
  EXPECT_EQ(c.toWString(holz), wide);
  EXPECT_EQ(c.toString(wide), holz);
  EXPECT_EQ(c.toString(std::wstring(L"abc")), "abc");
  EXPECT_EQ(c.toString(std::wstring(L"\u00FF")), "\xFF");
  // A byte widens unsigned: 0xE4 is U+00E4, not a sign-extended U+FFE4.
  EXPECT_EQ(c.toWString('\xE4'), std::wstring(1, L'\u00E4'));
  // 8-bit game text is Windows-1252: the euro sign and the German quotes have bytes.
  EXPECT_EQ(c.toWString(std::string("\x80 \x84x\x93")), L"\u20AC \u201Ex\u201C");
  EXPECT_EQ(c.toString(std::wstring(L"\u20AC")), "\x80");
  // A character without a byte empties the whole result, as the callers expect.
  EXPECT_EQ(c.toString(std::wstring(L"ab\u0394c")), "");
  // A character beyond U+FFFF has no byte either, so even the x before it is lost.
  EXPECT_EQ(c.toString(std::wstring(L"x\U0001F600")), "");
  EXPECT_EQ(c.toWString(static_cast<const char*>(nullptr)), L"");
  EXPECT_EQ(c.toWString(L"wide"), L"wide");
  EXPECT_EQ(c.toWString(L'\u00DF'), L"\u00DF");
}

TEST(StringConverter, EveryByteSurvivesTheWayThereAndBack) {
  StringConverter c;
  std::string all;
  // Starts at 1, leaving out the zero byte. The range includes the few bytes to which Windows-1252
  // gives no character; they must survive as well.
  for (int b = 1; b < 256; ++b) all.push_back(static_cast<char>(b));
  EXPECT_EQ(c.toString(c.toWString(all)), all);
}

TEST(StringConverter, EachSourceFileHasItsOwnConverter) {
  // The pointer is ready for use without any set-up by the test.
  ASSERT_NE(stringConverter, nullptr);
  EXPECT_EQ(stringConverter->toString(42), "42");
}

TEST(WideToUtf8, GuiText) {
  EXPECT_EQ(kelvanor::wideToUtf8(L"Holzf\u00E4llerdorf"), "Holzf\xC3\xA4llerdorf");
  // The umlaut takes two bytes in UTF-8, so 14 characters become 15 bytes.
  EXPECT_EQ(kelvanor::wideToUtf8(L"Holzf\u00E4llerdorf").size(), 15u);
  EXPECT_EQ(kelvanor::wideToUtf8(L""), "");
}

}  // namespace
