// The item windows' rules that need no window: class keywords, the cell under a point, the
// money of a trade, the popup's rows and description lines and the windows' places.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "ItemWindows/ItemInformation.h"
#include "ItemWindows/ItemInformationText.h"
#include "ItemWindows/ItemRules.h"
#include "ItemWindows/ItemWindow.h"
#include "Items/Item.h"
#include "support/TestSupport.h"

namespace kelvanor {
namespace {

// Every keyword is tried against all thirteen codes, so a code wrongly taken fails just as one
// wrongly refused. Keywords may share a class: code 1 passes under ALL, JEWELLERY and RING. The
// lower-case "all" takes nothing, which pins the comparison as case-sensitive.
TEST(ItemClasses, EachKeywordTakesItsClassesOnly) {
  // Codes 1 … 13 that each keyword takes.
  struct Case {
    const char* keyword;
    std::vector<int> takes;
  };
  const Case cases[] = {
      {"ALL", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}},
      {"ARMOR", {2, 4, 5, 8, 9}},
      {"CLOTHES", {6, 7, 10, 12}},
      {"JEWELLERY", {1, 11}},
      {"WAFFE", {3}},
      {"RING", {1}},
      {"SCHILD", {4}},
      {"NICHTS", {13}},
      {"HOSE", {12}},
      {"all", {}},
  };
  for (const Case& c : cases)
    for (int code = 1; code <= 13; ++code) {
      const bool expected = std::find(c.takes.begin(), c.takes.end(), code) != c.takes.end();
      EXPECT_EQ(acceptsItemClass(c.keyword, code), expected) << c.keyword << " " << code;
    }
}

TEST(ItemClasses, ACodeWithoutASlotIsRefusedEverywhereAndSaidSo) {
  for (int code : {0, 14, -3}) {
    // The capture has to start before the call and be read once per pass, because GoogleTest
    // allows one stdout capture at a time.
    testing::internal::CaptureStdout();
    EXPECT_FALSE(acceptsItemClass("ALL", code)) << code;
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "_itemKlasse not defined !!!\n");
  }
}

TEST(GridPoints, TheCellUnderAPointIsTheCellDrawnThere) {
  // Drawn cells start at left 100, top 200; 3 x 2 cells.
  const GridArea area{100, 200, 3, 2, false};
  struct Case {
    int x, y;
    bool inside;
    int column, row;
  };
  const Case cases[] = {
      {100, 200, true, 0, 0},   {139, 239, true, 0, 0},  {140, 200, true, 1, 0},
      {219, 279, true, 2, 1},   {220, 250, false, 0, 0}, {150, 280, false, 0, 0},
      {99, 210, false, 0, 0},   {150, 199, false, 0, 0},  // no strip left of or above the grid
      {0, 210, false, 0, 0},
  };
  for (const Case& c : cases) {
    const auto cell = cellAt(area, c.x, c.y);
    EXPECT_EQ(areaContains(area, c.x, c.y), c.inside) << c.x << ", " << c.y;
    ASSERT_EQ(cell.has_value(), c.inside) << c.x << ", " << c.y;
    if (cell) {
      EXPECT_EQ(*cell, (Cell{c.column, c.row})) << c.x << ", " << c.y;
    }
  }
  EXPECT_FALSE(areaContains({0, 0, 2, 2, false}, 0, 10)) << "x = 0 is never inside";
  EXPECT_FALSE(areaContains({0, 0, 2, 2, false}, 10, 0)) << "y = 0 is never inside";
  const GridArea slot{100, 200, 2, 3, true};
  EXPECT_EQ(cellAt(slot, 175, 315), (Cell{0, 0})) << "a slot is one place";
}

TEST(TradeMoney, GoldAndPricesAreComparedAndAddedWithoutWrapping) {
  EXPECT_TRUE(canAfford(100, 100));
  EXPECT_FALSE(canAfford(99, 100));
  EXPECT_FALSE(canAfford(-60, 10)) << "negative gold buys nothing";
  EXPECT_FALSE(canAfford(-60, 0)) << "not even what costs nothing";
  // The price does not fit 32 signed bits. Narrowed to int32_t it would be -294967296 and look
  // affordable, so the comparison has to be made in a wider type.
  EXPECT_FALSE(canAfford(INT32_MAX, 4000000000u));
  EXPECT_EQ(addMoney(10, -25), -15);
  // The true sum is about 6 billion; it stops at the upper bound, and the next line stops at the
  // lower one, instead of wrapping to the other sign.
  EXPECT_EQ(addMoney(INT32_MAX - 1, 4000000000LL), INT32_MAX);
  EXPECT_EQ(addMoney(INT32_MIN + 1, -5), INT32_MIN);
  EXPECT_EQ(saleLimit(100), 100u);
  EXPECT_EQ(saleLimit(0), 0u);
  EXPECT_EQ(saleLimit(-5), 0u) << "a merchant in debt buys nothing";
}

TEST(WriteBack, ItemsWithoutACellStayInTheList) {
  Item a, b, c;
  // The items with a cell come first in their given order, then those without one, so nothing
  // drops out of the list.
  EXPECT_EQ(writtenBack({&b, &a}, {&c}), (std::vector<Item*>{&b, &a, &c}));
  a.gewicht = 1.5f;
  c.gewicht = 2.0f;
  // 1.5 + 2.0 is already 3.5, so this also relies on a freshly made item, here b, weighing 0.
  EXPECT_FLOAT_EQ(weightOf({&a, &b, &c}), 3.5f);
}

TEST(ItemPopupRows, OnlyTheValuesAnItemHasAreShown) {
  Item plain;
  plain.Name = L"Kieselstein";
  plain.preis = 4000000000u;
  plain.gewicht = 2.9f;
  // The whole list is compared, so an additional row for an unset value fails too. The price lies
  // above INT32_MAX and must be printed as unsigned.
  EXPECT_EQ(itemInformationRows(plain),
            (std::vector<InfoText>{{20, 30, 80, "Name:"}, {100, 30, 200, "Kieselstein"}, {300, 30, 100, "Wert:"},
                                   {350, 30, 120, "4000000000"}, {450, 30, 100, "Gewicht:"}, {540, 30, 120, "2"}}))
      << "the first row only; the price as it is, the weight cut to a whole number";

  struct Case {
    const char* what;
    // A lambda without captures converts to this plain function pointer, so a case can change
    // nothing but the item it is given.
    void (*set)(Item&);
    std::vector<InfoText> extra;  // after the first row
  };
  const Case cases[] = {
      {"fire resistance without armour", [](Item& i) { i.addResFeuer = 5; },
       {{200, 70, 80, "R\xC3\xBCstung:"}, {280, 70, 30, "0"}, {170, 110, 150, "    +      %   Feuer"}, {200, 110, 50, "5"}}},
      {"a requirement of 1 is none", [](Item& i) { i.anfStr = 1; }, {}},
      {"strength required", [](Item& i) { i.anfStr = 12; },
       {{350, 90, 150, "+         St\xC3\xA4rke"}, {500, 70, 150, "Anforderungen:"}, {560, 90, 50, "12"}}},
      {"damage and a dexterity bonus", [](Item& i) {
         i.addSchaden = 4;
         // A negative schadenGift gives no row: the expected list holds just the damage and the
         // dexterity.
         i.schadenGift = -2;
         i.addDex = 3;
       },
       {{20, 70, 150, "    +         Schaden"}, {60, 70, 50, "4"}, {350, 110, 150, "+         Geschick"}, {380, 110, 50, "3"}}},
  };
  for (const Case& c : cases) {
    Item item;
    c.set(item);
    std::vector<InfoText> rows = itemInformationRows(item);
    // Stops the test here if the first row is incomplete, since begin() + 6 would otherwise run
    // past the end.
    ASSERT_GE(rows.size(), 6u) << c.what;
    EXPECT_EQ(std::vector<InfoText>(rows.begin() + 6, rows.end()), c.extra) << c.what;
  }
}

TEST(ItemPopupRows, TheDescriptionBreaksAtHashesAndBlanks) {
  const std::wstring noBlank(100, L'x');
  const std::wstring word(60, L'w');
  struct Case {
    const char* what;
    std::wstring text;
    std::vector<std::wstring> lines;
  };
  // The joined words make 60 + 1 + 60 = 121 characters and are cut at the blank, which belongs to
  // neither line. A text without a blank stays whole at 100 characters, and so does the
  // 105-character line behind "kurz#".
  const Case cases[] = {
      {"two words joined by #", L"Scharf#leicht", {L"Scharf", L"leicht"}},
      {"empty", L"", {L""}},
      {"100 characters without a blank", noBlank, {noBlank}},
      {"cut at the last blank", word + L" " + word, {word, word}},
      {"a second line without a blank", L"kurz#" + noBlank + L" Ende", {L"kurz", noBlank + L" Ende"}},
      {"a trailing #", L"Ende#", {L"Ende", L""}},
      {"a leading # stops at once", L"#a#b", {L"#a#b"}},
  };
  for (const Case& c : cases) EXPECT_EQ(descriptionLines(c.text), c.lines) << c.what;
}

TEST(ItemWindowPlaces, WindowsSitAsTheViewAllows) {
  struct Case {
    int width, height;
    int windowX, windowY, popupX, popupY;
  };
  // At 800 x 600 the window sits at the corner while the popup gets negative coordinates, so its
  // place is not clamped to the view.
  for (const Case& c : {Case{1024, 768, 22, 4, 62, 34}, Case{800, 600, 0, 0, -50, -39},
                        Case{1280, 1024, 150, 176, 190, 217}}) {
    const ViewScale view = ViewScale::of(c.width, c.height);
    const auto window = ItemWindow::placement(view);
    const auto popup = ItemInformation::placement(view);
    EXPECT_EQ(window.x, c.windowX) << c.width;
    EXPECT_EQ(window.y, c.windowY) << c.width;
    EXPECT_EQ(popup.x, c.popupX) << c.width;
    EXPECT_EQ(popup.y, c.popupY) << c.width;
  }
}

}  // namespace
}  // namespace kelvanor
