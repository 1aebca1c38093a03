/*
 * Picks the path of a sector's text file and parses such text into typed records. The text is
 * first cut into numbered lines; the main loop looks up a line's first word in a keyword table,
 * and the reader found there takes its value lines from the same cursor. Readers are chains of
 * reads and checks joined by &&, so the first bad line ends the chain and its number becomes the
 * result, while the records before it are kept. Line views point into the text, but the records
 * copy what they store.
 */
#include "World/SectorFile.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <limits>
#include <map>
#include <sstream>

namespace kelvanor::sector {

// The ranges include both ends and are tested from the top, the first match winning. Sector (995,
// 1005) gives Level/Waldweg/L_995_1005.txt; a sector outside all of them is looked for directly in
// Level/.
std::string sectorFileName(int32_t x, int32_t z) {
  auto in = [](int32_t v, int32_t low, int32_t high) { return low <= v && v <= high; };
  const char* folder = "Level/";
  if (in(x, 998, 1002) && in(z, 998, 1002)) {
    folder = "Level/Holzfaellerdorf/";
  } else if (in(x, 993, 997) && in(z, 1008, 1012)) {
    folder = "Level/Fichtenburg/";
  } else if (in(x, 998, 1002) && in(z, 1008, 1012)) {
    folder = "Level/Fichtenburg_Ost/";
  } else if (in(x, 993, 997) && in(z, 1003, 1007)) {
    folder = "Level/Waldweg/";
  } else if (in(x, 993, 997) && in(z, 998, 1002)) {
    // The test after this one must stay ahead of the last range: (995, 993) also lies within 993
    // to 997 on both axes and would otherwise get an ordinary L_ name.
    folder = "Level/Waldkreuzung/";
  } else if (x == 995 && z == 993) {
    return "Level/Generic_Wald/nord_wall_blk.txt";
  } else if (in(x, 993, 997) && in(z, 993, 997)) {
    folder = "Level/Generic_Wald/";
  }
  char name[64];
  // Two 32-bit numbers take at most 11 characters each with their sign, so the name always fits in
  // the 64 bytes.
  std::snprintf(name, sizeof name, "L_%d_%d.txt", static_cast<int>(x), static_cast<int>(z));
  return folder + std::string(name);
}

// The order counts: CreatureRecord::kind is a position in this list, so moving an entry changes
// what a stored index means. recordReaders takes its creature keywords from here too, so a new
// entry becomes readable without a change there.
const std::vector<CreatureKind>& creatureKinds() {
  static const std::vector<CreatureKind> kinds = {
      {"SPINNE", "XML\\Figuren\\Spinne.xml", "Waldspinne"},
      {"GOBLIN", "XML\\Figuren\\Goblin.xml", "Goblin"},
      {"AMEISE", "XML\\Figuren\\Ameise.xml", "AmeiseSchwarz"},
      {"BAER", "XML\\Figuren\\Baer.xml", "Waldbaer"},
      {"ZOMBIE", "XML\\Figuren\\Zombie.xml", "Zombie"},
      {"TANNEBLAU", "XML\\Figuren\\TanneBlau.xml", "TanneBlau"},
      {"WESPE", "XML\\Figuren\\Wespe.xml", "Riesenwespe"},
  };
  return kinds;
}

// The views point into the given text, which must outlive them. A line end at the very end of the
// text adds no further empty line.
std::vector<std::string_view> sectorLines(std::string_view text) {
  // The reader takes 300-byte pieces (299 characters and the terminator); the CR of a CR LF
  // goes first so that both line ends cut a long line at the same place.
  constexpr std::size_t piece = 299;
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    const bool hasEnd = end != std::string_view::npos;
    if (!hasEnd) end = text.size();
    std::string_view content = text.substr(start, end - start);
    if (!content.empty() && content.back() == '\r') content.remove_suffix(1);
    // With its line end the line needs content + 1 bytes; every full piece is a line.
    const std::size_t bytes = content.size() + (hasEnd ? 1 : 0);
    // An empty line still has its line end to count, so it yields one empty piece and the
    // numbering holds. A line of 298 characters plus line end makes 299 bytes and one piece; 299
    // characters plus line end make 300 bytes and so a second, empty piece.
    for (std::size_t at = 0; at < bytes; at += piece) {
      const std::size_t length = std::min(piece, content.size() - std::min(at, content.size()));
      lines.push_back(content.substr(std::min(at, content.size()), length));
    }
    start = end + 1;
  }
  return lines;
}

namespace {

// A fixed list instead of the library's test, so neither the locale nor bytes above 127 change
// where words end.
bool isBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// The blank-separated values of a line; a NUL ends the line as it would a C string.
std::vector<std::string_view> valuesOf(std::string_view line) {
  const std::size_t nul = line.find('\0');
  if (nul != std::string_view::npos) line = line.substr(0, nul);
  std::vector<std::string_view> values;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && isBlank(line[i])) ++i;
    const std::size_t begin = i;
    while (i < line.size() && !isBlank(line[i])) ++i;
    if (i > begin) values.push_back(line.substr(begin, i - begin));
  }
  return values;
}

// std::from_chars takes no leading plus, so "+5" becomes "5" here. A second sign keeps the plus in
// place: "+-5" goes on unchanged and then fails to parse, where stripping would have made it -5.
std::string_view withoutPlus(std::string_view text) {
  if (text.size() > 1 && text.front() == '+' && text[1] != '-' && text[1] != '+') {
    text.remove_prefix(1);
  }
  return text;
}

// Numbers in the "C" form whatever the locale; a value must be the whole word.
bool parseValue(std::string_view text, float& out) {
  text = withoutPlus(text);
  float value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars also accepts "inf" and "nan", hence the finite check. Comparing the end refuses
  // words such as "1.5x", which would otherwise read as 1.5. On failure out keeps its old value.
  if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) {
    return false;
  }
  out = value;
  return true;
}

// The range of the target type is enforced as well: "40000" fails for int16_t but passes for
// int32_t. A fraction is refused, since parsing "1.5" stops at the point.
template <typename Int>
bool parseWhole(std::string_view text, Int& out) {
  text = withoutPlus(text);
  Int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return false;
  out = value;
  return true;
}

bool parseValue(std::string_view text, int16_t& out) { return parseWhole(text, out); }
bool parseValue(std::string_view text, int32_t& out) { return parseWhole(text, out); }
// Copies the word, so the record stays valid after the text is gone. A string value is one word:
// anything after a blank counts as a further value.
bool parseValue(std::string_view text, std::string& out) {
  out.assign(text);
  return true;
}

// A real that the record keeps as a whole number: the fraction dropped, saturated at the
// limits of 32 bits (a cast of a larger value would be undefined).
struct Truncated {
  // A reference, so the wrapper can be passed by value and still write into the record.
  int32_t& target;
};
bool parseValue(std::string_view text, Truncated out) {
  float value = 0;
  if (!parseValue(text, value)) return false;
  // Compared in double, because a float cannot hold 2147483647 exactly. "-1.9" gives -1, and
  // "1e10" gives 2147483647.
  const double t = std::trunc(static_cast<double>(value));
  if (t >= 2147483647.0) {
    out.target = std::numeric_limits<int32_t>::max();
  } else if (t <= -2147483648.0) {
    out.target = std::numeric_limits<int32_t>::min();
  } else {
    out.target = static_cast<int32_t>(t);
  }
  return true;
}

// The one cursor over the lines, shared by the keyword loop and the record readers. take() does
// not check bounds, so atEnd() must be asked first. next_ has already moved on after a take, which
// makes number() count from 1.
class Lines {
 public:
  explicit Lines(std::string_view text) : lines_(sectorLines(text)) {}

  bool atEnd() const { return next_ >= lines_.size(); }
  std::string_view take() { return lines_[next_++]; }
  int32_t number() const { return static_cast<int32_t>(next_); }  // of the line last taken

 private:
  std::vector<std::string_view> lines_;
  std::size_t next_ = 0;
};

// The value lines of one record: each read takes the next line, a failed read or check marks
// that line. A record cut off by the end of the file fails at the line that is missing.
class RecordLines {
 public:
  explicit RecordLines(Lines& lines) : lines_(lines) {}

  // One call reads one line, and words beyond those asked for are ignored. Inside a record nothing
  // is skipped: an empty line fails, and a line starting with # is read as values.
  template <typename... T>
  bool read(T&&... values) {
    if (lines_.atEnd()) {
      // No line was taken, so the number is one past the last: a record needing an eleventh line
      // in a text of ten reports 11.
      failedLine_ = lines_.number() + 1;
      return false;
    }
    const std::vector<std::string_view> found = valuesOf(lines_.take());
    if (found.size() < sizeof...(T)) return fail();
    std::size_t i = 0;
    // The && fold runs left to right, so words and targets stay paired, and it stops at the first
    // bad word. Targets before that word are already written by then.
    const bool ok = (parseValue(found[i++], std::forward<T>(values)) && ...);
    return ok || fail();
  }

  // Blames the line last taken, so a check has to follow the read of its values before another
  // read is made.
  bool require(bool condition) { return condition || fail(); }

  int32_t failedLine() const { return failedLine_; }

 private:
  bool fail() {
    failedLine_ = lines_.number();
    return false;
  }

  // Held by reference so that the keyword loop continues right after the record's last value line.
  Lines& lines_;
  int32_t failedLine_ = 0;
};

bool flag(int16_t v) { return v == 0 || v == 1; }
bool nonNegative(const Vec3& v) { return v.x >= 0 && v.y >= 0 && v.z >= 0; }
bool unit(float v) { return v >= 0 && v <= 1; }

// The pattern of the record readers: the order of the reads is the layout of the file, one line
// per read, and && stops at the first failure. Unused values must still be read, or the lines
// after them would land in the wrong fields. Here the fog colour is held to 0 to 1, the ambient
// colour is not.
bool readAtmosphaere(RecordLines& in, AtmosphaereRecord& r) {
  return in.read(r.farClipDistance) && in.require(r.farClipDistance >= 0) &&
         in.read(r.unused1) && in.require(flag(r.unused1)) &&
         in.read(r.ambient.r, r.ambient.g, r.ambient.b) &&
         in.read(r.fog) && in.require(flag(r.fog)) &&
         in.read(r.unused2) && in.require(flag(r.unused2)) &&
         in.read(r.fogDensity) && in.require(r.fogDensity >= 0) &&
         in.read(r.fogColour.r, r.fogColour.g, r.fogColour.b) &&
         in.require(unit(r.fogColour.r) && unit(r.fogColour.g) && unit(r.fogColour.b));
}

bool readSkyDome(RecordLines& in, SkyDomeRecord& r) {
  return in.read(r.material) &&
         in.read(r.distance) && in.require(r.distance >= 0) &&
         in.read(r.curvature) && in.require(r.curvature >= 0) &&
         in.read(r.tiling) && in.require(r.tiling >= 0);
}

bool readSzene(RecordLines& in, SzeneRecord& r) { return in.read(r.sceneFile); }

// Nine lines. Scale and rotation may not be negative, so a turn to the left has to be written as
// its positive counterpart, 270 instead of -90.
bool readModell(RecordLines& in, ModellRecord& r) {
  return in.read(r.name) && in.read(r.mesh) &&
         in.read(r.position.x, r.position.y, r.position.z) &&
         in.read(r.scale.x, r.scale.y, r.scale.z) && in.require(nonNegative(r.scale)) &&
         in.read(r.rotation.x, r.rotation.y, r.rotation.z) && in.require(nonNegative(r.rotation)) &&
         in.read(r.unused) && in.require(flag(r.unused)) &&
         in.read(r.collision) && in.require(flag(r.collision)) &&
         in.read(r.box.x, r.box.y, r.box.z) &&
         in.read(r.mass) && in.require(r.mass >= 0);
}

bool readElevator(RecordLines& in, ElevatorRecord& r) {
  return in.read(r.firstCentre.x, r.firstCentre.y, r.firstCentre.z, r.firstHalfSize) &&
         in.read(r.secondCentre.x, r.secondCentre.y, r.secondCentre.z, r.secondHalfSize);
}

// One line per item. A count of 0 or below leaves the list empty and takes no line, which lets a
// creature's -1 pass through.
bool readItemLines(RecordLines& in, int count, std::vector<std::string>& items) {
  items.resize(static_cast<std::size_t>(count > 0 ? count : 0));
  for (std::string& item : items) {
    if (!in.read(item)) return false;
  }
  return true;
}

bool readInventar(RecordLines& in, InventarRecord& r) {
  int16_t n = 0;
  return in.read(n) && in.require(n >= 0 && n <= 20) && readItemLines(in, n, r.items);
}

bool readScript(RecordLines& in, ScriptRecord& r) {
  return in.read(r.path) && in.read(Truncated{r.kind}) &&
         in.read(Truncated{r.startHour}, Truncated{r.startMinute}, Truncated{r.endHour},
                 Truncated{r.endMinute}) &&
         in.read(Truncated{r.extra1}, Truncated{r.extra2});
}

bool readMusik(RecordLines& in, MusikRecord& r) {
  return in.read(r.file) && in.read(r.volume) && in.require(unit(r.volume)) &&
         in.read(r.loop) && in.require(flag(r.loop));
}

// The six attributes share a line and must lie in 1 to 100. yaw is limited to 0 to 360, yawOffset
// is free. The dialogue line comes last and needs a word on it, as an empty line would fail the
// record.
bool readFigur(RecordLines& in, FigurRecord& r) {
  auto attribute = [](int16_t v) { return v >= 1 && v <= 100; };
  return in.read(r.mesh) && in.read(r.name) &&
         in.read(r.kraft, r.gewandtheit, r.konstitution, r.konzentration, r.weisheit,
                 r.charisma) &&
         in.require(attribute(r.kraft) && attribute(r.gewandtheit) &&
                    attribute(r.konstitution) && attribute(r.konzentration) &&
                    attribute(r.weisheit) && attribute(r.charisma)) &&
         in.read(r.position.x, r.position.y, r.position.z) &&
         in.read(r.yOffset) &&
         in.read(r.yaw, r.yawOffset) && in.require(r.yaw >= 0 && r.yaw <= 360) &&
         in.read(r.scale.x, r.scale.y, r.scale.z) && in.require(nonNegative(r.scale)) &&
         in.read(r.groesse, r.breite, r.gewicht) &&
         in.require(r.groesse >= 0 && r.breite >= 0 && r.gewicht >= 0) &&
         in.read(r.walkSpeed, r.runSpeed) && in.require(r.walkSpeed >= 0 && r.runSpeed >= 0) &&
         in.read(r.viewRange, r.hitRange) && in.require(r.viewRange >= 0 && r.hitRange >= 0) &&
         in.read(r.feuerresistenz, r.frostresistenz, r.blitzresistenz, r.giftresistenz,
                 r.magieresistenz) &&
         in.require(r.feuerresistenz >= 0 && r.frostresistenz >= 0 && r.blitzresistenz >= 0 &&
                    r.giftresistenz >= 0 && r.magieresistenz >= 0) &&
         in.read(r.waffentraining, r.waffenschaden, r.rk) && in.require(r.waffenschaden >= 0) &&
         in.read(r.hostile) && in.require(flag(r.hostile)) &&
         in.read(r.dialogFile);
}

// Both -1 and 0 are followed by no item lines; itemCount keeps the two apart for whoever uses the
// record.
bool readCreature(RecordLines& in, CreatureRecord& r) {
  return in.read(r.name) && in.read(r.position.x, r.position.y, r.position.z) &&
         in.read(r.x1, r.z1, r.x2, r.z2) &&
         in.read(r.itemCount) && in.require(r.itemCount >= -1 && r.itemCount <= 20) &&
         readItemLines(in, r.itemCount, r.items);
}

// The item count and the money share one line: "2 500" means 500 money and two item lines to
// follow.
bool readKiste(RecordLines& in, KisteRecord& r) {
  int16_t n = 0;
  return in.read(r.mesh) && in.read(r.position.x, r.position.y, r.position.z) &&
         in.read(r.scale.x, r.scale.y, r.scale.z) &&
         in.read(r.rotation.x, r.rotation.y, r.rotation.z) && in.require(nonNegative(r.rotation)) &&
         in.read(n, r.money) && in.require(n >= 0 && n <= 20 && r.money >= 0 && r.money <= 9999999) &&
         readItemLines(in, n, r.items);
}

// Twelve fixed lines, the last of them the circle count, then one line per circle: a count of 3
// makes 15 lines.
bool readAggregation3D(RecordLines& in, Aggregation3DRecord& r) {
  int16_t k = 0;
  // Takes the array by reference, which keeps its length of four in the type and reads all four
  // values from one line.
  auto four = [&in](float (&v)[4]) { return in.read(v[0], v[1], v[2], v[3]); };
  if (!(in.read(r.mesh) && in.read(r.unused[0]) && in.read(r.unused[1]) && in.read(r.unused[2]) &&
        in.read(r.attempts) && in.require(r.attempts >= 0 && r.attempts <= 10000) &&
        in.read(r.seed) && in.require(r.seed >= 0 && r.seed <= 10000) &&
        in.read(r.minScale, r.maxScale) && in.require(r.minScale >= 0 && r.maxScale >= 0) &&
        four(r.xRanges) && four(r.zRanges) && four(r.heightLimits) &&
        in.read(r.heightAdded) &&
        in.read(k) && in.require(k >= 0 && k <= 20))) {
    return false;
  }
  r.circles.resize(static_cast<std::size_t>(k));
  for (FreeCircle& c : r.circles) {
    if (!in.read(c.cx, c.cz, c.r, c.m)) return false;
  }
  return true;
}

bool readAggregation2D(RecordLines& in, Aggregation2DRecord& r) {
  return in.read(r.material) && in.read(r.densityMap) && in.read(r.pageSize) &&
         in.read(r.viewRange) && in.read(r.minWidth, r.minHeight) &&
         in.read(r.maxWidth, r.maxHeight) &&
         in.read(r.sway) && in.require(flag(r.sway)) &&
         in.read(r.swayLength) && in.read(r.swaySpeed) && in.read(r.swayDistribution) &&
         in.read(r.density) &&
         in.read(r.fadeByAlpha) && in.require(flag(r.fadeByAlpha)) &&
         in.read(r.fadeByShrinking) && in.require(flag(r.fadeByShrinking));
}

// One entry per keyword: the reader of its value lines, making the record it stands for.
using RecordReader = bool (*)(RecordLines&, const std::string& keyword, RecordBody&);

// Gives the typed readers one common signature so that a table of plain function pointers can hold
// them. The body is set only after the whole record was read, so a failure leaves it as it was.
template <typename Record, bool (*Read)(RecordLines&, Record&)>
bool readAs(RecordLines& in, const std::string&, RecordBody& body) {
  Record record;
  if (!Read(in, record)) return false;
  body = std::move(record);
  return true;
}

// The creature keywords share one record type, so this reader, unlike readAs, needs the keyword to
// set the kind. If none matched, kind would stay 0; the table sends only keywords from
// creatureKinds() here.
bool readCreatureAs(RecordLines& in, const std::string& keyword, RecordBody& body) {
  CreatureRecord record;
  const auto& kinds = creatureKinds();
  for (std::size_t i = 0; i < kinds.size(); ++i) {
    if (keyword == kinds[i].keyword) record.kind = i;
  }
  if (!readCreature(in, record)) return false;
  body = std::move(record);
  return true;
}

// Built once, at the first call. std::less<> lets find take a string_view without making a
// std::string for each line.
const std::map<std::string, RecordReader, std::less<>>& recordReaders() {
  static const std::map<std::string, RecordReader, std::less<>> readers = [] {
    std::map<std::string, RecordReader, std::less<>> m = {
        {"ATMOSPHAERE", readAs<AtmosphaereRecord, readAtmosphaere>},
        {"SKYDOME", readAs<SkyDomeRecord, readSkyDome>},
        {"SZENE", readAs<SzeneRecord, readSzene>},
        {"MODELL", readAs<ModellRecord, readModell>},
        {"ELEVATOR", readAs<ElevatorRecord, readElevator>},
        {"INVENTAR", readAs<InventarRecord, readInventar>},
        {"SCRIPT", readAs<ScriptRecord, readScript>},
        {"MUSIK", readAs<MusikRecord, readMusik>},
        {"FIGUR", readAs<FigurRecord, readFigur>},
        {"KISTE", readAs<KisteRecord, readKiste>},
        {"AGGREGATION3D", readAs<Aggregation3DRecord, readAggregation3D>},
        {"AGGREGATION2D", readAs<Aggregation2DRecord, readAggregation2D>},
    };
    // emplace keeps an existing entry, so a creature keyword equal to one listed above would not
    // replace its reader.
    for (const CreatureKind& kind : creatureKinds()) m.emplace(kind.keyword, readCreatureAs);
    return m;
  }();
  return readers;
}

}  // namespace

SectorFileContents readSectorText(std::string_view text) {
  SectorFileContents contents;
  Lines lines(text);
  while (!lines.atEnd()) {
    const std::string_view line = lines.take();
    // Comments, empty lines and lines of blanks only are no keyword lines.
    if (!line.empty() && line.front() == '#') continue;
    const std::vector<std::string_view> words = valuesOf(line);
    if (words.empty()) continue;
    const auto reader = recordReaders().find(words.front());
    // Only this line is skipped. The value lines of an unknown keyword then come up as keyword
    // lines themselves and are passed over too, unless one begins with a known keyword.
    if (reader == recordReaders().end()) continue;

    SectorRecord record;
    // Must be noted before the values are read, because number() moves on with each line taken.
    record.line = lines.number();
    RecordLines values(lines);
    if (!reader->second(values, reader->first, record.body)) {
      // The first fault ends the whole reading, since it is unclear where the next record would
      // start. The half-read record is dropped.
      contents.result = values.failedLine();
      return contents;
    }
    contents.records.push_back(std::move(record));
  }
  contents.result = 0;
  return contents;
}

SectorFileContents readSectorFile(const std::string& path) {
  // Binary mode hands over the bytes unchanged on every platform; sectorLines removes the CR
  // itself.
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    SectorFileContents contents;
    contents.result = -1;
    return contents;
  }
  // The text has to live until readSectorText returns, as the line views point into it. An empty
  // file gives result 0 and no records.
  const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  return readSectorText(text);
}

}  // namespace kelvanor::sector
