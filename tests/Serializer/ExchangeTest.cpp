// Single fields and child objects through the two exchangers.
#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <string>

#include "Serializer/InputLoader.h"
#include "Serializer/OutputWriter.h"
#include "Serializer/Probe.h"
#include "Serializer/Serializer.h"
#include "Serializer/TreeDump.h"
#include "support/LogEntries.h"
#include "support/TestSupport.h"

using kelvanor::Serializer;
using kelvanor::serialize::Exchanger;
using kelvanor::serialize::InputLoader;
using kelvanor::serialize::OutputWriter;
using kelvanor::serialize::SerialNode;
using kelvanor::test::dump;
using kelvanor::test::LogEntry;
using kelvanor::test::LogWatch;
using kelvanor::test::Probe;
using kelvanor::test::scratchFolder;
using kelvanor::test::warning;

namespace {

// Pins down how single values and child objects pass between typed fields and the attribute texts
// of a tree. loadAs and writeAs push one value through one exchanger on a lone node, which gives
// the conversion tables. The later tests wrap lambdas in Probe objects, so the same list of fields
// can serve for writing and for loading. One of them goes through a real file with saveSingle and
// loadSingle; the others compare tree dumps, field values and exact log entries.
const char* const kLoader = "serializer\\InputLoader";
const char* const kWriter = "serializer\\OutputWriter";

// The start value shows whether the loader wrote at all: loadAs<int32_t>(L"abc", 7) has to give 0,
// and a 7 would mean that the field was left alone.
template <typename T>
T loadAs(const std::wstring& text, T start = T{}) {
  SerialNode node(L"N");
  node.addAttribute(L"v", text);
  InputLoader<wchar_t> loader(&node);
  T value = start;
  loader.exchange(value, L"v");
  return value;
}

// Reads the text from the node and not from a file, so the escapes the writer added are still in
// it. T follows the argument, which is why the 16-bit cases name their type: a plain writeAs(-5)
// would test int.
template <typename T>
std::wstring writeAs(T value) {
  SerialNode node(L"N");
  OutputWriter<wchar_t> writer(&node);
  writer.exchange(value, L"v");
  return node.getAttribute(L"v")->getValue();
}

TEST(FieldExchange, TextsLoadAsTheirTypes) {
  EXPECT_FALSE(loadAs<bool>(L"", true));
  EXPECT_FALSE(loadAs<bool>(L"0", true));
  // A text of one NUL character needs the length constructor. Made from a literal, it would end at
  // the NUL and repeat the empty case.
  EXPECT_FALSE(loadAs<bool>(std::wstring(1, L'\0'), true));
  EXPECT_TRUE(loadAs<bool>(L"1"));
  EXPECT_TRUE(loadAs<bool>(L"true"));
  EXPECT_TRUE(loadAs<bool>(L"false"));  // only the first character counts

  // Blanks and tabs in front are skipped, a sign is taken, and reading stops at the first
  // character that is no digit: "+5x" gives 5 and "1.9" gives 1. Text without a number gives 0,
  // and numbers out of range stop at the limit.
  struct Whole { const wchar_t* text; int32_t want; } wholes[] = {
      {L"42", 42}, {L"  -17", -17}, {L"+5x", 5}, {L"abc", 0}, {L"", 0}, {L"1.9", 1},
      {L"99999999999", INT_MAX}, {L"-99999999999", INT_MIN}, {L"\t 3", 3},
  };
  // The start value 7 is none of the wanted results, so a field left unchanged fails in each row.
  for (const auto& c : wholes) EXPECT_EQ(loadAs<int32_t>(c.text, 7), c.want) << c.text;

  // The 16-bit types wrap where int32_t stops at its limit: 70000 - 65536 = 4464, and below 65537
  // becomes 1 in the same way.
  EXPECT_EQ(loadAs<int16_t>(L"70000"), 4464);  // the low 16 bits
  EXPECT_EQ(loadAs<int16_t>(L"-2"), -2);
  EXPECT_EQ(loadAs<uint16_t>(L"-1"), 65535);
  EXPECT_EQ(loadAs<uint16_t>(L"65537"), 1);
  EXPECT_EQ(loadAs<uint32_t>(L"abc", 9u), 0u);
  EXPECT_EQ(loadAs<uint32_t>(L"", 9u), 0u);
  // A minus sign wraps around, so -1 becomes the largest value. 99999999999 ends at the same
  // number by another way, because it is cut to the limit.
  EXPECT_EQ(loadAs<uint32_t>(L"-1"), 4294967295u);
  EXPECT_EQ(loadAs<uint32_t>(L" 4294967295"), 4294967295u);
  EXPECT_EQ(loadAs<uint32_t>(L"99999999999"), 4294967295u);

  EXPECT_FLOAT_EQ(loadAs<float>(L"2.500000"), 2.5f);
  EXPECT_FLOAT_EQ(loadAs<float>(L" -0.25e1"), -2.5f);
  EXPECT_FLOAT_EQ(loadAs<float>(L"abc", 3.0f), 0.0f);
  EXPECT_FLOAT_EQ(loadAs<float>(L"2,5"), 2.0f);  // a comma is not a decimal point
  // 1e300 is far above the largest float, about 3.4e38, and turns into infinity; a double still
  // holds it.
  EXPECT_TRUE(std::isinf(loadAs<float>(L"1e300")));
  EXPECT_DOUBLE_EQ(loadAs<double>(L"1e300"), 1e300);
  EXPECT_DOUBLE_EQ(loadAs<double>(L"12.5\u00E4"), 12.5);

  // A char takes the first character as its Windows-1252 byte, so the euro sign becomes 0x80. A
  // character without such a byte gives 0 here, unlike the question mark that stands for it when a
  // tree is written.
  EXPECT_EQ(loadAs<char>(L"\u00E4bc"), '\xE4');
  EXPECT_EQ(loadAs<char>(L"\u20AC"), '\x80');
  EXPECT_EQ(loadAs<char>(L"\u4E2D", 'x'), '\0');
  EXPECT_EQ(loadAs<char>(L"", 'x'), '\0');
  EXPECT_EQ(loadAs<wchar_t>(L"\u4E2Dx"), L'\u4E2D');
  EXPECT_EQ(loadAs<wchar_t>(L"", L'x'), L'\0');
  EXPECT_EQ(loadAs<std::string>(L"K\u00F6hler"), "K\xF6hler");
}

TEST(FieldExchange, ValuesAsTheyAreWritten) {
  // Reals get six digits after the point and no exponent, so anything much smaller is lost: 1e-7
  // is written as zero.
  EXPECT_EQ(writeAs(2.5f), L"2.500000");
  EXPECT_EQ(writeAs(1e-7), L"0.000000");
  EXPECT_EQ(writeAs(true), L"1");
  EXPECT_EQ(writeAs(false), L"0");
  EXPECT_EQ(writeAs<int16_t>(-5), L"-5");
  EXPECT_EQ(writeAs<uint16_t>(65535), L"65535");
  EXPECT_EQ(writeAs<int32_t>(INT_MIN), L"-2147483648");
  EXPECT_EQ(writeAs<uint32_t>(4294967295u), L"4294967295");
  // A huge real from a damaged save is written in full, not cut at a buffer.
  EXPECT_EQ(writeAs(1e300).size(), 301u + 7u);
  // FLT_MAX is about 3.402823466e38, so its text starts with these ten digits when no exponent is
  // used.
  EXPECT_EQ(writeAs(FLT_MAX).substr(0, 10), L"3402823466");
  EXPECT_EQ(writeAs('\xE4'), L"\u00E4");
  // Texts, characters and character strings carry the escapes the reader removes.
  EXPECT_EQ(writeAs(std::wstring(L"a\"b\\c")), L"a\\\"b\\\\c");
  EXPECT_EQ(writeAs(std::string("\"\xE4")), L"\\\"\u00E4");
  EXPECT_EQ(writeAs('"'), L"\\\"");
  EXPECT_EQ(writeAs(L'\\'), L"\\\\");
}

// Every kind of single field, through a file and back.
struct AllFields {
  std::wstring wide;
  std::string narrow;
  double real64 = 0;
  float real32 = 0;
  int32_t whole = 0;
  uint32_t unsigned32 = 0;
  uint16_t unsigned16 = 0;
  int16_t whole16 = 0;
  bool truth = false;
  wchar_t wideChar = 0;
  char narrowChar = 0;
  // Null until the loader supplies a text. For writing, the two pointers refer to arrays that the
  // test owns.
  wchar_t* wideText = nullptr;
  char* narrowText = nullptr;

  // One list of fields for both directions. A key may stand here once only, since a second
  // attribute of the same name is refused on writing.
  void exchange(Exchanger<wchar_t>& e) {
    e.exchange(wide, L"wide");
    e.exchange(narrow, L"narrow");
    e.exchange(real64, L"real64");
    e.exchange(real32, L"real32");
    e.exchange(whole, L"whole");
    e.exchange(unsigned32, L"unsigned32");
    e.exchange(unsigned16, L"unsigned16");
    e.exchange(whole16, L"whole16");
    e.exchange(truth, L"truth");
    e.exchange(wideChar, L"wideChar");
    e.exchange(narrowChar, L"narrowChar");
    e.exchange(wideText, L"wideText");
    e.exchange(narrowText, L"narrowText");
  }
};

TEST(FieldExchange, EveryFieldKindSurvivesAFile) {
  const auto folder = scratchFolder("fields");
  const std::wstring file = folder.wstring() + L"/Fields.XML";
  // Quotes and backslashes everywhere, umlauts, a line break in a text.
  wchar_t wideText[] = L"C:\\Spiele\\\"Kelvanor\"";
  char narrowText[] = "\"\xE4\\";
  AllFields out;
  // "Gott" is followed by a backslash and then a quote. Both need their own escape, or the quote
  // would end the value early when the file is read.
  out.wide = L"Er sagte: \"Gr\u00FC\u00DF Gott\\\" und ging.\nZweite Zeile";
  out.narrow = "\\\"\xFC\x80";
  // Both reals are exact in binary and need one decimal, so they can be compared below without a
  // tolerance.
  out.real64 = -12345.5;
  out.real32 = 2.5f;
  out.whole = INT_MIN;
  // Too large for int32_t, so a detour through a signed conversion would change it.
  out.unsigned32 = 4000000000u;
  out.unsigned16 = 65535;
  out.whole16 = -32768;
  out.truth = true;
  out.wideChar = L'"';
  out.narrowChar = '\\';
  out.wideText = wideText;
  out.narrowText = narrowText;
  Probe writer([&](Exchanger<wchar_t>& e) { out.exchange(e); });
  ASSERT_TRUE(Serializer::saveSingle(file, &writer, L"Fields"));

  // Every field starts empty, zero or null and so differs from its partner in out; a field the
  // loader skipped cannot pass unnoticed.
  AllFields in;
  Probe reader([&](Exchanger<wchar_t>& e) { in.exchange(e); });
  LogWatch log;
  ASSERT_TRUE(Serializer::loadSingle(file, &reader));
  EXPECT_TRUE(log.entries().empty());
  EXPECT_EQ(in.wide, out.wide);
  EXPECT_EQ(in.narrow, out.narrow);
  EXPECT_EQ(in.real64, out.real64);
  EXPECT_EQ(in.real32, out.real32);
  EXPECT_EQ(in.whole, out.whole);
  EXPECT_EQ(in.unsigned32, out.unsigned32);
  EXPECT_EQ(in.unsigned16, out.unsigned16);
  EXPECT_EQ(in.whole16, out.whole16);
  EXPECT_EQ(in.truth, out.truth);
  EXPECT_EQ(in.wideChar, out.wideChar);
  EXPECT_EQ(in.narrowChar, out.narrowChar);
  // Must come before the comparison, because a std::wstring cannot be built from null. The texts
  // are compared as strings since == on the pointers would compare addresses.
  ASSERT_NE(in.wideText, nullptr);
  EXPECT_EQ(std::wstring(in.wideText), std::wstring(wideText));
  ASSERT_NE(in.narrowText, nullptr);
  EXPECT_EQ(std::string(in.narrowText), std::string(narrowText));
}

TEST(FieldExchange, KeyWrittenTwiceKeepsTheFirstValueWithOneWarning) {
  SerialNode root(L"Spieler");
  int32_t first = 1, second = 2;
  Probe object([&](Exchanger<wchar_t>& e) {
    e.exchange(first, L"Geld");
    e.exchange(second, L"Geld");
  });
  OutputWriter<wchar_t> writer(&root);
  LogWatch log;
  object.serialize(writer);
  EXPECT_EQ(dump(root), "Spieler[Geld=1]");
  EXPECT_EQ(log.entries(),
            (std::vector<LogEntry>{warning(
                kWriter, 29, "OutputWriter - Das Attribut Geld existiert bereits im Element Spieler.")}));
}

TEST(FieldExchange, MissingTextsAndElementsKeepTheFieldsAndWarn) {
  // The file has "Level" and one "Kamera" child; the object asks for more.
  SerialNode root(L"Spieler");
  root.addAttribute(L"Level", L"3");
  root.addChild(L"Kamera")->addAttribute(L"Abstand", L"4.500000");
  // Level has to change from 1 to 3, while the name and the height must keep their start values
  // because the tree has nothing for them.
  int16_t level = 1;
  std::wstring name = L"Start";
  float distance = 0, height = 7;
  Probe camera([&](Exchanger<wchar_t>& e) {
    e.exchange(distance, L"Abstand");
    e.exchange(height, L"Hoehe");
  });
  Probe second;
  Probe player([&](Exchanger<wchar_t>& e) {
    e.exchange(level, L"Level");
    e.exchange(name, L"Name");
    e.exchange(camera, L"Kamera", 0);
    // The index counts children of one name from 0, so this asks for a second "Kamera". That gets
    // another warning than a name that is not there at all, as in the next line.
    e.exchange(second, L"Kamera", 1);
    e.exchange(second, L"Sonne", 0);
  });
  InputLoader<wchar_t> loader(&root);
  LogWatch log;
  player.serialize(loader);
  EXPECT_EQ(level, 3);
  EXPECT_EQ(name, L"Start");
  EXPECT_FLOAT_EQ(distance, 4.5f);
  EXPECT_FLOAT_EQ(height, 7.0f);
  // serialize must not run for an object whose element was not found, neither for the high index
  // nor for the missing name.
  EXPECT_EQ(second.calls, 0);
  // The entries follow the order of the calls. "Hoehe" is reported in "Kamera" and "Sonne" in
  // "Spieler" again, so the loader went into the child and came back.
  EXPECT_EQ(log.entries(),
            (std::vector<LogEntry>{
                warning(kLoader, 35,
                        "InputLoader - Das Attribut Name konnte nicht im Element Spieler gefunden "
                        "werden."),
                warning(kLoader, 35,
                        "InputLoader - Das Attribut Hoehe konnte nicht im Element Kamera gefunden "
                        "werden."),
                warning(kLoader, 52,
                        "InputLoader - Das Element Kamera wurde zwar gefunden, jedoch ist eine zu "
                        "hohe Spezialisierung als Index mit dem Wert 1 angegeben worden."),
                warning(kLoader, 57,
                        "InputLoader - Das Element Sonne konnte nicht im Element Spieler gefunden "
                        "werden."),
            }));
}

TEST(FieldExchange, ChildrenNestAndTheCurrentElementComesBack) {
  int32_t outer = 1, inner = 2, after = 3;
  // Declared from the inside out, since each lambda holds a reference to the probe it passes on.
  Probe deepest([&](Exchanger<wchar_t>& e) { e.exchange(inner, L"x"); });
  Probe middle([&](Exchanger<wchar_t>& e) { e.exchange(deepest, L"C", 0); });
  Probe top([&](Exchanger<wchar_t>& e) {
    e.exchange(outer, L"a");
    e.exchange(middle, L"B", 0);
    e.exchange(middle, L"B", 0);  // always a new element when writing
    e.exchange(after, L"z");      // back on the root after the children
  });
  SerialNode root(L"R");
  OutputWriter<wchar_t> writer(&root);
  top.serialize(writer);
  // The dump lists attributes before children, so z stands beside a although it was written after
  // both B elements. Had the writer stayed in a child, z would show up further inside.
  EXPECT_EQ(dump(root), "R[a=1,z=3]{B[]{C[x=2]}B[]{C[x=2]}}");

  // Cleared so that the values must come from the tree. Both loads of B use index 0 and read the
  // first B twice, which gives the same 2.
  outer = inner = after = 0;
  InputLoader<wchar_t> loader(&root);
  top.serialize(loader);
  EXPECT_EQ(outer, 1);
  EXPECT_EQ(inner, 2);
  EXPECT_EQ(after, 3);
}

}  // namespace
