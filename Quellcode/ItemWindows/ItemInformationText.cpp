/*
 * Turns an item into positioned texts and its description into lines, without touching the GUI.
 * itemInformationRows() collects the rows in drawing order, each label before the value that lies
 * over it, and leaves out bonuses and requirements too low to matter. descriptionLines() scans the
 * text with a running character count and does not depend on the rows.
 */
#include "ItemWindows/ItemInformationText.h"

#include <initializer_list>

#include "Base/StringConverter.h"
#include "Items/Item.h"
#include "Platform/Numbers.h"

namespace kelvanor {

namespace {

constexpr std::size_t LineLength = 80;

class Rows {
 public:
  void add(int x, int y, int width, std::string caption) { rows_.push_back({x, y, width, std::move(caption)}); }
  void number(int x, int y, int width, long long value) { add(x, y, width, std::to_string(value)); }
  // Moves the list out instead of copying it, so this is the last call on the object.
  std::vector<InfoText> take() { return std::move(rows_); }

 private:
  std::vector<InfoText> rows_;
};

bool anyAbove(std::initializer_list<int> values, int limit) {
  for (int v : values)
    if (v > limit) return true;
  return false;
}

}  // namespace

std::vector<InfoText> itemInformationRows(const Item& item) {
  Rows rows;
  rows.add(20, 30, 80, "Name:");
  rows.add(100, 30, 200, wideToUtf8(item.Name));
  rows.add(300, 30, 100, "Wert:");
  // Prices are unsigned: one above 2^31 is shown as it is, not as a negative number.
  rows.number(350, 30, 120, item.preis);
  rows.add(450, 30, 100, "Gewicht:");
  rows.number(540, 30, 120, platform::truncateToInt32(item.gewicht));

  struct Bonus {
    int y;
    const char* label;
    int16_t value;
  };
  for (const Bonus& b : {Bonus{70, "    +         Schaden", item.addSchaden}, Bonus{90, "    +         Blitz", item.schadenBlitz},
                         Bonus{110, "    +         Feuer", item.schadenFeuer}, Bonus{130, "    +         Gift", item.schadenGift},
                         Bonus{150, "    +         Frost", item.schadenKaelte},
                         Bonus{170, "    +         Magie", item.schadenMagie}}) {
    // Zero and negative bonuses get no row. For a Schaden of 5 the label goes to x 20 and the 5 to
    // x 60, into the label's blanks.
    if (b.value <= 0) continue;
    rows.add(20, b.y, 150, b.label);
    rows.number(60, b.y, 50, b.value);
  }

  // The armour value heads the resistance column, so it is shown as soon as one resistance is
  // positive, even when addRK itself is 0.
  if (anyAbove({item.addRK, item.addResBlitz, item.addResFeuer, item.addResKaelte, item.addResGift, item.addResMagie}, 0)) {
    rows.add(200, 70, 80, "R\xC3\xBCstung:");
    rows.number(280, 70, 30, item.addRK);
  }
  for (const Bonus& b : {Bonus{90, "    +      %   Blitz", item.addResBlitz}, Bonus{110, "    +      %   Feuer", item.addResFeuer},
                         Bonus{130, "    +      %   Gift", item.addResGift}, Bonus{150, "    +      %   Frost", item.addResKaelte},
                         Bonus{170, "    +      %   Magie", item.addResMagie}}) {
    if (b.value <= 0) continue;
    rows.add(170, b.y, 150, b.label);
    rows.number(200, b.y, 50, b.value);
  }

  struct Attribute {
    int y;
    const char* label;
    int16_t bonus;
    uint16_t requirement;
    int bonusX;
  };
  const Attribute attributes[] = {
      {90, "+         St\xC3\xA4rke", item.addStr, item.anfStr, 360},
      {110, "+         Geschick", item.addDex, item.anfDex, 380},
      {130, "+         Konstitution", item.addCon, item.anfCon, 380},
      {150, "+         Konzentration", item.addCtr, item.anfCtr, 380},
      {170, "+         Weisheit", item.addWis, item.anfWis, 380},
      {190, "+         Charisma", item.addCha, item.anfCha, 380},
  };
  // One label serves both the bonus and the requirement. With addStr 0 and anfStr 12, the label
  // stands at x 350 and the 12 at x 560, and the bonus place stays blank. A requirement of 0 or 1
  // is not shown.
  for (const Attribute& a : attributes)
    if (a.bonus > 0 || a.requirement > 1) rows.add(350, a.y, 150, a.label);
  for (const Attribute& a : attributes)
    if (a.bonus > 0) rows.number(a.bonusX, a.y, 50, a.bonus);
  if (anyAbove({item.anfStr, item.anfDex, item.anfCon, item.anfCtr, item.anfWis, item.anfCha}, 1)) {
    rows.add(500, 70, 150, "Anforderungen:");
    for (const Attribute& a : attributes)
      if (a.requirement > 1) rows.number(560, a.y, 50, a.requirement);
  }
  return rows.take();
}

std::vector<std::wstring> descriptionLines(const std::wstring& d) {
  std::vector<std::wstring> lines;
  std::size_t start = 0;
  std::size_t count = 0;
  for (std::size_t i = 0; i < d.size(); ++i) {
    ++count;
    // The 81st character forces a cut at a blank even if it is a '#' itself; that '#' is then met
    // again in the next line.
    if (count <= LineLength && d[i] != L'#') continue;
    std::size_t cut;
    if (count <= LineLength) {
      cut = i;
    } else {
      const std::size_t blank = d.rfind(L' ', i);
      // A blank before start belongs to a line already cut off; taking it would make cut - start
      // wrap around.
      if (blank == std::wstring::npos || blank < start) break;
      cut = blank;
    }
    if (cut == 0) break;
    lines.push_back(d.substr(start, cut - start));
    // Scanning resumes right after the cut. With the last blank at 75 and i at 80, the line holds
    // characters 0 to 74, start becomes 76, and the characters from 76 on are counted anew.
    start = cut + 1;
    count = 0;
    i = cut;
  }
  // A text that ends in '#' gets an empty last line, because start then equals the size.
  lines.push_back(start < d.size() ? d.substr(start) : std::wstring());
  return lines;
}

}  // namespace kelvanor
