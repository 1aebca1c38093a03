/*
 * Feeds short texts to the sector reader and checks what comes back: a result that is 0 on success
 * or the number of the faulty line, and the records read up to there. One table holds a valid
 * example of the record keywords with single lines to swap in, and a second holds whole texts that
 * pin down how lines are split, skipped and counted. Records are flattened to short strings so
 * that two readings can be compared in one step, and most texts are read again with "\r\n" line
 * ends. The last tests cover opening real files and the mapping from sector coordinates to file
 * names.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "World/SectorFile.h"
#include "support/TestSupport.h"

using namespace kelvanor::sector;

namespace {

// Puts the end after the last line too, so {"a", "b"} gives "a\nb\n" and two joined texts can be
// appended without gluing lines together. Cases about a last line without an end have to write
// their text by hand.
std::string joined(const std::vector<std::string>& lines, const char* end = "\n") {
  std::string text;
  for (const std::string& line : lines) text += line + end;
  return text;
}

// "a\nb" becomes "a\r\nb". A last line without a line end stays without one, so that case is kept
// in the second reading as well.
std::string withCrLf(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

// What a record is, where it stands and its words: enough to tell two readings apart.
std::string describe(const SectorRecord& record) {
  // std::visit needs an overload for each alternative of the body, so a new record type does not
  // compile here until it is given its words.
  struct Words {
    std::string operator()(const SzeneRecord& r) const { return "SZENE " + r.sceneFile; }
    std::string operator()(const MusikRecord& r) const {
      // std::to_string writes a real with six decimals, which is why the expected strings say
      // "0.500000" for a volume of 0.5 while the loop value stays a plain "1".
      return "MUSIK " + r.file + " " + std::to_string(r.volume) + " " + std::to_string(r.loop);
    }
    std::string operator()(const ModellRecord& r) const { return "MODELL " + r.name + " " + r.mesh; }
    std::string operator()(const SkyDomeRecord& r) const { return "SKYDOME " + r.material; }
    std::string operator()(const InventarRecord& r) const {
      return "INVENTAR " + std::to_string(r.items.size());
    }
    std::string operator()(const CreatureRecord& r) const {
      // The kind is an index into creatureKinds(), so a wrong kind shows up as a wrong keyword.
      // The index is not checked here.
      return std::string(creatureKinds()[r.kind].keyword) + " " + r.name + " " +
             std::to_string(r.items.size());
    }
    std::string operator()(const KisteRecord& r) const {
      return "KISTE " + r.mesh + " " + std::to_string(r.items.size());
    }
    std::string operator()(const FigurRecord& r) const { return "FIGUR " + r.name + " " + r.dialogFile; }
    std::string operator()(const ScriptRecord& r) const { return "SCRIPT " + r.path; }
    std::string operator()(const Aggregation3DRecord& r) const {
      return "AGGREGATION3D " + r.mesh + " " + std::to_string(r.circles.size());
    }
    std::string operator()(const Aggregation2DRecord& r) const { return "AGGREGATION2D " + r.material; }
    std::string operator()(const AtmosphaereRecord&) const { return "ATMOSPHAERE"; }
    std::string operator()(const ElevatorRecord&) const { return "ELEVATOR"; }
  };
  return std::to_string(record.line) + ":" + std::visit(Words{}, record.body);
}

// Keeps the order of the records and gives an empty list for none. The result code is not part of
// it, so callers compare that separately.
std::vector<std::string> describe(const SectorFileContents& contents) {
  std::vector<std::string> out;
  for (const SectorRecord& r : contents.records) out.push_back(describe(r));
  return out;
}

// Unpacks the single record a text is expected to hold. It returns a copy because callers pass a
// temporary, and a reference into that would dangle once the statement ends. The checks are
// EXPECT, since gtest's ASSERT macros can't be used in a function that returns a value; after a
// failure a default record comes back and the test runs on.
template <typename Record>
Record only(const SectorFileContents& contents) {
  EXPECT_EQ(contents.result, 0);
  EXPECT_EQ(contents.records.size(), 1u);
  // front() on an empty vector is undefined, and the failed count check above does not stop the
  // function.
  if (contents.records.empty()) return Record{};
  const Record* r = std::get_if<Record>(&contents.records.front().body);
  EXPECT_NE(r, nullptr);
  return r ? *r : Record{};
}

// A valid record, and lines of it that are replaced by a value that must fail (or pass).
struct Replacement {
  // Counts from 1 within the values, so line k of the values is line KeywordLine + k of the text.
  std::size_t line;  // 1 = the first value line
  std::string text;
  // When true, the new text must also leave the number of lines the record takes unchanged,
  // because another record is expected right after it.
  bool passes;
};
// The values must be valid as they stand and end with a line the record needs, because the test
// also drops the last one and expects a fault there. Item counts among them have to match the item
// lines that follow.
struct RecordCase {
  std::string keyword;
  std::vector<std::string> values;
  std::vector<Replacement> replacements;
};

// The order matters: ValuesReachTheirRecords picks ATMOSPHAERE, FIGUR, KISTE and AGGREGATION3D by
// the positions 0, 8, 11 and 12, so new cases belong at the end. The replacements sit mostly in
// pairs around a limit, such as 10000 passing and 10001 failing for the fifth line of
// AGGREGATION3D.
const std::vector<RecordCase>& recordCases() {
  static const std::vector<RecordCase> cases = {
      {"ATMOSPHAERE",
       {"1500", "0", "0.35 0.35 0.4", "1", "0", "0.0015", "0.7 0.75 0.8"},
       {{1, "-1", false}, {1, "0", true}, {2, "2", false}, {3, "-5 2 9", true},
        {4, "2", false}, {4, "-1", false}, {5, "2", false}, {6, "-0.001", false},
        {7, "1.5 0.5 0.5", false}, {7, "0.5 0.5 -0.1", false}, {7, "0 1 1", true}}},
      {"SKYDOME",
       {"Kelvanor/Himmel", "4000", "10", "8"},
       {{2, "-1", false}, {3, "-0.5", false}, {4, "-2", false}, {4, "0", true}}},
      {"SZENE", {"dorf_1000_1000.scene"}, {}},
      {"MODELL",
       {"Fass_x", "Fass.mesh", "5 0 5", "1 1 1", "0 90 0", "0", "1", "0 0 0", "50"},
       {{3, "-5 -3 -5", true}, {4, "1 -1 1", false}, {5, "0 -90 0", false},
        {5, "0 270 0", true}, {6, "2", false}, {7, "2", false}, {7, "-1", false},
        {8, "-1 -2 -3", true}, {9, "-1", false}, {9, "200000", true}}},
      {"ELEVATOR", {"30 0.9 30 1.5", "30 20.9 30 1.5"}, {{2, "-30 -1 -3 -1", true}}},
      {"INVENTAR",
       {"1", "Items/unbenutzt.txt"},
       {{1, "21", false}, {1, "-1", false}}},
      {"SCRIPT", {"Scripts/a.lua", "1", "6 0 7 30", "0 0"}, {{3, "-6 -1 99 99", true}}},
      {"MUSIK",
       {"Data/SFX/Musik/dorf.ogg", "0.6", "1"},
       {{2, "1.01", false}, {2, "-0.1", false}, {2, "1", true}, {2, "0", true}, {3, "2", false}}},
      {"FIGUR",
       {"Mensch.mesh", "Bauer_Hans", "10 10 12 8 9 11", "20 0 15", "0", "90 0", "1 1 1",
        "1.8 0.6 80", "1.5 4", "10 2", "0 0 0 0 0", "3 4 2", "0", "Dialoge/bauer.xml"},
       {{3, "0 10 10 10 10 10", false}, {3, "10 10 10 10 10 101", false},
        {3, "100 1 100 1 100 1", true}, {6, "360 -720", true}, {6, "360.5 0", false},
        {6, "-1 0", false}, {7, "1 -1 1", false}, {8, "1.8 -0.6 80", false},
        {8, "-1 0.6 80", false}, {9, "-1 4", false}, {10, "10 -2", false},
        {11, "0 0 0 0 -1", false}, {12, "3 -4 2", false}, {12, "-3 4 -2", true},
        {13, "2", false}}},
      {"SPINNE",
       {"Spinne_a", "40 0 -30", "20 -50 60 -10", "2", "Items/a.txt", "Items/b.txt"},
       {{4, "21", false}, {4, "-2", false}}},
      {"WESPE", {"Wespe_a", "1 2 3", "0 0 1 1", "-1"}, {}},
      {"KISTE",
       {"Kiste.mesh", "-12.5 0 8", "1 1 1", "0 45 0", "2 0", "Items/a.txt", "Items/b.txt"},
       {{3, "-1 -1 -1", true}, {4, "0 -45 0", false}, {5, "2 -1", false},
        {5, "2 10000000", false}, {5, "21 0", false}, {5, "-1 0", false},
        {5, "2 9999999", true}}},
      {"AGGREGATION3D",
       {"Tanne.mesh", "0", "0", "0", "200", "42", "0.8 1.3", "-95 -5 5 95", "-95 -5 5 95",
        "-10 -5 50 60", "0", "1", "0 0 15 0"},
       {{5, "10001", false}, {5, "-1", false}, {5, "10000", true}, {6, "10001", false},
        {6, "-1", false}, {7, "-0.1 1", false}, {7, "1 -0.1", false}, {12, "21", false},
        {12, "-1", false}}},
      {"AGGREGATION2D",
       {"Kelvanor/Gras", "gras_dichte.png", "50", "80", "0.5 0.4", "0.9 0.7", "1", "0.3",
        "1.5", "10", "0.5", "1", "0"},
       {{3, "0", true}, {7, "2", false}, {12, "2", false}, {13, "2", false}, {13, "-1", false}}},
  };
  return cases;
}

// Two comment lines come first, so the keyword stands on line 3.
constexpr int32_t KeywordLine = 3;

std::string recordText(const RecordCase& c, const std::vector<std::string>& values) {
  return joined({"# test", "", c.keyword}) + joined(values);
}

// Compares the result and the descriptions, so a difference in a value that describe() leaves out,
// such as a position, would not show here.
void expectSameWithCrLf(const std::string& text) {
  const SectorFileContents lf = readSectorText(text);
  const SectorFileContents crlf = readSectorText(withCrLf(text));
  EXPECT_EQ(lf.result, crlf.result) << text;
  EXPECT_EQ(describe(lf), describe(crlf)) << text;
}

// Takes each case through three stages: the valid text, one changed line at a time, and the text
// without its last line.
TEST(SectorFile, EveryRecordReadsAndChecksItsLines) {
  for (const RecordCase& c : recordCases()) {
    SCOPED_TRACE(c.keyword);
    const std::string valid = recordText(c, c.values);
    const SectorFileContents contents = readSectorText(valid);
    EXPECT_EQ(contents.result, 0);
    // ASSERT, because records[0] is read next.
    ASSERT_EQ(contents.records.size(), 1u);
    EXPECT_EQ(contents.records[0].line, KeywordLine);
    expectSameWithCrLf(valid);

    for (const Replacement& r : c.replacements) {
      // A fresh copy for each replacement, so that one bad line can't hide behind an earlier one.
      std::vector<std::string> values = c.values;
      values.at(r.line - 1) = r.text;
      // The SZENE record behind it tests where the reader stands afterwards. After a good value it
      // must be found as the second record; after a bad one reading must have stopped before it.
      const std::string text = recordText(c, values) + joined({"SZENE", "after.scene"});
      const SectorFileContents got = readSectorText(text);
      SCOPED_TRACE("line " + std::to_string(r.line) + " = " + r.text);
      if (r.passes) {
        EXPECT_EQ(got.result, 0);
        EXPECT_EQ(got.records.size(), 2u);
      } else {
        EXPECT_EQ(got.result, KeywordLine + static_cast<int32_t>(r.line));
        EXPECT_TRUE(got.records.empty()) << "a failing record makes nothing, and nothing after it";
      }
      expectSameWithCrLf(text);
    }

    // Cut off by the end of the file before its last line: the missing line is the fault.
    std::vector<std::string> cut = c.values;
    cut.pop_back();
    const SectorFileContents cutOff = readSectorText(recordText(c, cut));
    EXPECT_EQ(cutOff.result, KeywordLine + static_cast<int32_t>(c.values.size()));
    EXPECT_TRUE(cutOff.records.empty());
  }
}

// Checks single fields, which the descriptions mostly leave out. The records are copies returned
// by only(), and binding them to const references keeps them alive to the end of the test.
TEST(SectorFile, ValuesReachTheirRecords) {
  const SectorFileContents atmosphere = readSectorText(recordText(recordCases()[0], recordCases()[0].values));
  const auto& a = only<AtmosphaereRecord>(atmosphere);
  EXPECT_FLOAT_EQ(a.farClipDistance, 1500);
  EXPECT_FLOAT_EQ(a.ambient.b, 0.4f);
  EXPECT_EQ(a.fog, 1);
  EXPECT_FLOAT_EQ(a.fogDensity, 0.0015f);
  EXPECT_FLOAT_EQ(a.fogColour.g, 0.75f);

  // Not taken from the table, where the scale is "1 1 1" and swapped components would go
  // unnoticed. Here the three numbers of the position, the scale and the rotation differ from each
  // other.
  const auto& m = only<ModellRecord>(readSectorText(joined(
      {"MODELL", "Fass_x", "Fass.mesh", "5 -1 6", "1 2 3", "0 90 270", "1", "1", "1 1.2 1", "50"})));
  EXPECT_EQ(m.name, "Fass_x");
  EXPECT_EQ(m.mesh, "Fass.mesh");
  EXPECT_FLOAT_EQ(m.position.y, -1);
  EXPECT_FLOAT_EQ(m.scale.z, 3);
  EXPECT_FLOAT_EQ(m.rotation.z, 270);
  EXPECT_EQ(m.collision, 1);
  EXPECT_FLOAT_EQ(m.box.y, 1.2f);
  EXPECT_FLOAT_EQ(m.mass, 50);

  // Four numbers to a line: three for the centre, then the half size, so the first line gives the
  // centre (30, 0.9, -30) and 1.5.
  const auto& e = only<ElevatorRecord>(readSectorText(joined({"ELEVATOR", "30 0.9 -30 1.5", "31 20.9 32 2.5"})));
  EXPECT_FLOAT_EQ(e.firstCentre.z, -30);
  EXPECT_FLOAT_EQ(e.firstHalfSize, 1.5f);
  EXPECT_FLOAT_EQ(e.secondCentre.y, 20.9f);
  EXPECT_FLOAT_EQ(e.secondHalfSize, 2.5f);

  const auto& k = only<KisteRecord>(readSectorText(recordText(recordCases()[11], recordCases()[11].values)));
  EXPECT_EQ(k.items, (std::vector<std::string>{"Items/a.txt", "Items/b.txt"}));
  // The fifth value line is "2 0": the item count first, then the money.
  EXPECT_EQ(k.money, 0);
  EXPECT_FLOAT_EQ(k.position.x, -12.5f);

  const auto& f = only<FigurRecord>(readSectorText(recordText(recordCases()[8], recordCases()[8].values)));
  EXPECT_EQ(f.mesh, "Mensch.mesh");
  EXPECT_EQ(f.name, "Bauer_Hans");
  // The last of the six numbers in "10 10 12 8 9 11".
  EXPECT_EQ(f.charisma, 11);
  EXPECT_FLOAT_EQ(f.breite, 0.6f);
  EXPECT_EQ(f.dialogFile, "Dialoge/bauer.xml");

  const auto& g = only<Aggregation3DRecord>(readSectorText(recordText(recordCases()[12], recordCases()[12].values)));
  EXPECT_EQ(g.attempts, 200);
  EXPECT_EQ(g.seed, 42);
  EXPECT_FLOAT_EQ(g.heightLimits[3], 60);
  // ASSERT, because circles[0] is read next. The circle's line is "0 0 15 0", with r in third
  // place.
  ASSERT_EQ(g.circles.size(), 1u);
  EXPECT_FLOAT_EQ(g.circles[0].r, 15);
}

TEST(SectorFile, CreatureKeywordsCarryTheirKindAndItems) {
  const auto& kinds = creatureKinds();
  // ASSERT, because kinds[2] is read by position after the loop.
  ASSERT_EQ(kinds.size(), 7u);
  for (std::size_t i = 0; i < kinds.size(); ++i) {
    const auto& c = only<CreatureRecord>(
        readSectorText(joined({kinds[i].keyword, "Tier_x", "1 2 3", "4 5 6 7", "1", "Items/x.txt"})));
    // The kind must be the keyword's position in creatureKinds(), which is how describe() finds
    // the keyword again.
    EXPECT_EQ(c.kind, i) << kinds[i].keyword;
    EXPECT_EQ(c.items, std::vector<std::string>{"Items/x.txt"});
  }
  EXPECT_STREQ(kinds[2].creatureFile, "XML\\Figuren\\Ameise.xml");
  EXPECT_STREQ(kinds[2].kindKey, "AmeiseSchwarz");

  // n = -1 and 0 read no item lines: the next keyword comes right after the count.
  for (const char* n : {"-1", "0"}) {
    const SectorFileContents got =
        readSectorText(joined({"BAER", "Baer_x", "1 2 3", "4 5 6 7", n, "MUSIK", "m.ogg", "1", "0"}));
    EXPECT_EQ(got.result, 0);
    EXPECT_EQ(describe(got), (std::vector<std::string>{"1:BAER Baer_x 0", "6:MUSIK m.ogg 1.000000 0"}));
  }
}

// Reals are cut towards zero, not rounded or floored: 1.9 gives 1 and -1.5 gives -1. Values beyond
// 32 bits stop at the nearest limit, so 3e9 gives 2147483647.
TEST(SectorFile, ScriptRealsLoseTheirFraction) {
  struct Case {
    std::string kind;
    // The smallest value is written as -2147483647 - 1 because 2147483648 does not fit a 32-bit
    // int before the minus is applied.
    int32_t expected;
  } cases[] = {{"1.9", 1}, {"-1.5", -1}, {"2", 2}, {"0.99", 0}, {"3e9", 2147483647}, {"-3e9", -2147483647 - 1}};
  for (const Case& c : cases) {
    const auto& s = only<ScriptRecord>(readSectorText(joined({"SCRIPT", "Scripts/a.lua", c.kind, "6.5 0.9 7 30.2", "-0.5 8.8"})));
    EXPECT_EQ(s.kind, c.expected) << c.kind;
    EXPECT_EQ(s.startHour, 6);
    EXPECT_EQ(s.startMinute, 0);
    EXPECT_EQ(s.endMinute, 30);
    // -0.5 becomes 0; rounding down would give -1.
    EXPECT_EQ(s.extra1, 0);
    EXPECT_EQ(s.extra2, 8);
  }
}

// Each case: a file's text, the reader's result and the records it gives (line:what).
struct FileCase {
  const char* name;
  std::string text;
  // 0 when the text was read to its end, otherwise the faulty line counted from 1 in the whole
  // text.
  int32_t result;
  // Expected after a failure too: records completed before the faulty line are kept.
  std::vector<std::string> records;
};

std::vector<FileCase> fileCases() {
  const std::string modell9 = joined({"Fass_a", "Fass.mesh", "0 0 0", "1 1 1"});
  return {
      {"empty file", "", 0, {}},
      {"comments and empty lines only", joined({"# a", "", "#", "   ", "# MODELL"}), 0, {}},
      {"MODELL on line 10 with rotation -90 fails at 15",
       joined({"#", "#", "#", "#", "#", "#", "#", "#", "#", "MODELL"}) + modell9 +
           joined({"0 -90 0", "0", "1", "0 0 0", "0"}),
       15,
       {}},
      {"lower-case keyword is ignored, its value lines read as keyword lines",
       joined({"modell", "MUSIK", "m.ogg", "0.5", "1", "Fass.mesh"}), 0, {"2:MUSIK m.ogg 0.500000 1"}},
      {"two MUSIK records, in file order",
       joined({"MUSIK", "a.ogg", "0.5", "1", "MUSIK", "b.mp3", "0.25", "0"}),
       0,
       {"1:MUSIK a.ogg 0.500000 1", "5:MUSIK b.mp3 0.250000 0"}},
      {"records before a faulty line stay",
       joined({"SZENE", "a.scene", "MUSIK", "a.ogg", "2", "1", "SZENE", "b.scene"}),
       5,
       {"1:SZENE a.scene"}},
      {"a value line is taken as it comes, a comment too",
       joined({"MUSIK", "# no file", "0.5", "1"}), 0, {"1:MUSIK # 0.500000 1"}},
      {"a comment where a number belongs fails", joined({"ATMOSPHAERE", "# far", "0"}), 2, {}},
      {"an empty line where a word belongs fails", joined({"SZENE", "", "SZENE", "b.scene"}), 2, {}},
      {"a line of blanks where a keyword belongs does not repeat the record",
       joined({"SZENE", "a.scene", "   ", "\t", "SZENE", "b.scene"}),
       0,
       {"1:SZENE a.scene", "5:SZENE b.scene"}},
      {"keyword after blanks and before other words",
       joined({"   SZENE trailing words", "a.scene"}), 0, {"1:SZENE a.scene"}},
      {"words after the values are ignored", joined({"MUSIK", "a.ogg b.ogg", "0.5 0.7", "1 0"}), 0,
       {"1:MUSIK a.ogg 0.500000 1"}},
      {"too few values fail", joined({"ELEVATOR", "1 2 3 4", "1 2 3"}), 3, {}},
      {"text that is no number fails", joined({"MUSIK", "a.ogg", "0,5", "1"}), 3, {}},
      {"a number with more after it fails", joined({"MUSIK", "a.ogg", "0.5x", "1"}), 3, {}},
      {"a short outside 16 bits fails", joined({"INVENTAR", "65535"}), 2, {}},
      {"a fraction where a short belongs fails", joined({"MUSIK", "a.ogg", "0.5", "1.0"}), 4, {}},
      {"not a finite real fails", joined({"MUSIK", "a.ogg", "nan", "1"}), 3, {}},
      {"a plus sign is a number", joined({"MUSIK", "a.ogg", "+0.5", "+1"}), 0, {"1:MUSIK a.ogg 0.500000 1"}},
      {"the last line without a line end", "SZENE\na.scene", 0, {"1:SZENE a.scene"}},
      {"a record cut off by the end fails at the missing line", joined({"SZENE", "a.scene", "MUSIK", "a.ogg"}), 5,
       {"1:SZENE a.scene"}},
      {"an item line cut off", joined({"KISTE", "Kiste.mesh", "0 0 0", "1 1 1", "0 0 0", "3 5", "a", "b"}), 9, {}},
      {"a 298-character line is one line",
       std::string(298, '#') + "\n" + joined({"MUSIK", "a.ogg", "2", "1"}), 4, {}},
      {"a 299-character line counts as two lines",
       std::string(299, '#') + "\n" + joined({"MUSIK", "a.ogg", "2", "1"}), 5, {}},
      {"a 598-character line counts as three lines",
       std::string(598, '#') + "\n" + joined({"MUSIK", "a.ogg", "2", "1"}), 6, {}},
      {"the rest of a long line is a line of its own",
       std::string(299, '#') + "SZENE\nx.scene\n", 0, {"2:SZENE x.scene"}},
      {"a 299-character word leaves an empty piece for the next value",
       joined({"MUSIK", std::string(299, 'w'), "0.5", "1"}), 3, {}},
      {"a NUL ends the line", std::string("SZENE\na.scene\0junk\n", 19), 0, {"1:SZENE a.scene"}},
  };
}

// Runs the whole-text cases; the trace names the one that failed.
TEST(SectorFile, LineRules) {
  for (const FileCase& c : fileCases()) {
    SCOPED_TRACE(c.name);
    const SectorFileContents got = readSectorText(c.text);
    EXPECT_EQ(got.result, c.result);
    EXPECT_EQ(describe(got), c.records);
    // This matters for the long lines as well: 298 characters and a '\r' make 299, yet the line
    // must still count as one, so the '\r' may not add to its length.
    expectSameWithCrLf(c.text);
  }
}

TEST(SectorFile, CrLfAndLfReadAlike) {
  // A whole file with every record, once with each line end.
  std::string text = "# all records\r\n";
  // The records follow one another in a single text, so one that took a line too many or too few
  // would upset those after it. The empty line between them has to be skipped.
  for (const RecordCase& c : recordCases()) text += "\r\n" + joined({c.keyword}, "\r\n") + joined(c.values, "\r\n");
  const SectorFileContents got = readSectorText(text);
  EXPECT_EQ(got.result, 0);
  EXPECT_EQ(got.records.size(), recordCases().size());
  expectSameWithCrLf(text);
}

TEST(SectorFile, FileThatCannotBeOpened) {
  EXPECT_EQ(readSectorFile("Level/nowhere/L_1_1.txt").result, -1);
  const auto folder = kelvanor::test::scratchFolder("sectorfile");
  kelvanor::test::writeFileBytes(folder / "L.txt", "SZENE\r\na.scene\r\nMUSIK\r\n");
  const SectorFileContents got = readSectorFile((folder / "L.txt").string());
  EXPECT_EQ(got.result, 4);
  EXPECT_EQ(describe(got), std::vector<std::string>{"1:SZENE a.scene"});
}

// The rows stand in neighbours on both sides of a border: (1002, 1002) lies in the Holzfaellerdorf
// folder, while (1002, 1003) and (1003, 1000) fall back to plain "Level". The row (995, 993) gives
// a fixed name without coordinates, and the next one east is back to the usual pattern. A negative
// coordinate keeps its sign in the name.
TEST(SectorFileName, TableWithItsBorders) {
  struct Case {
    int32_t x, z;
    const char* file;
  } cases[] = {
      {995, 993, "Level/Generic_Wald/nord_wall_blk.txt"},
      {996, 993, "Level/Generic_Wald/L_996_993.txt"},
      {993, 997, "Level/Generic_Wald/L_993_997.txt"},
      {1003, 1000, "Level/L_1003_1000.txt"},
      {1000, 1000, "Level/Holzfaellerdorf/L_1000_1000.txt"},
      {998, 998, "Level/Holzfaellerdorf/L_998_998.txt"},
      {997, 998, "Level/Waldkreuzung/L_997_998.txt"},
      {1002, 1002, "Level/Holzfaellerdorf/L_1002_1002.txt"},
      {1002, 1003, "Level/L_1002_1003.txt"},
      {997, 1003, "Level/Waldweg/L_997_1003.txt"},
      {997, 1007, "Level/Waldweg/L_997_1007.txt"},
      {997, 1008, "Level/Fichtenburg/L_997_1008.txt"},
      {998, 1008, "Level/Fichtenburg_Ost/L_998_1008.txt"},
      {998, 1007, "Level/L_998_1007.txt"},
      {995, 1010, "Level/Fichtenburg/L_995_1010.txt"},
      {993, 1012, "Level/Fichtenburg/L_993_1012.txt"},
      {993, 1013, "Level/L_993_1013.txt"},
      {1002, 1012, "Level/Fichtenburg_Ost/L_1002_1012.txt"},
      {1003, 1012, "Level/L_1003_1012.txt"},
      {992, 1000, "Level/L_992_1000.txt"},
      {993, 1002, "Level/Waldkreuzung/L_993_1002.txt"},
      {993, 992, "Level/L_993_992.txt"},
      {-5, 7, "Level/L_-5_7.txt"},
  };
  // EXPECT lets the loop go on, so a shifted border shows all the rows it breaks, each with its
  // coordinates.
  for (const Case& c : cases) EXPECT_EQ(sectorFileName(c.x, c.z), c.file) << c.x << "," << c.z;
}

}  // namespace
