// Where the information screens and the quest log stand on views of several sizes, and what
// their texts say, without a GUI.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Creatures/Lebewesen.h"
#include "Screens/AttributeLeiste.h"
#include "Screens/Credits.h"
#include "Screens/HelpScreen.h"
#include "Screens/Picture.h"
#include "Screens/QuestLog.h"
#include "Screens/WorldMap.h"

namespace kelvanor::test {
namespace {

// The expected rectangle is left, top, width and height in pixels of the view, so left and top may
// be negative.
struct PlacementCase {
  const char* screen;
  int viewWidth, viewHeight;
  ScreenRect expected;
};

// The screens are built with a null game, so placement must work from the view alone. A name that
// matches none of the five falls through to the picture; a new screen needs its own line here.
ScreenRect placementOf(const std::string& screen, const ViewScale& view) {
  if (screen == "AttributeLeiste") return AttributeLeiste::placementOn(view);
  if (screen == "HelpScreen") return HelpScreen(nullptr).placement(view);
  if (screen == "Credits") return Credits(nullptr).placement(view);
  if (screen == "WorldMap") return WorldMap(nullptr).placement(view);
  if (screen == "QuestLog") return QuestLog(nullptr).placement(view);
  return Picture(nullptr, "RIP.jpg").placement(view);
}

class Placement : public ::testing::TestWithParam<PlacementCase> {};

TEST_P(Placement, OnTheView) {
  const PlacementCase& c = GetParam();
  EXPECT_EQ(placementOf(c.screen, ViewScale::of(c.viewWidth, c.viewHeight)), c.expected);
}

// At 2048 × 1528 both scales are 2, so the panel's 904, 120 and 664 double. The centred windows
// fit left = (width − 900) / 2: widths of 1024, 1280 and 800 give 62, 190 and −50. Their top also
// scales with the height: (324 · 1024 / 764) / 2 gives 217, and (−100 · 600 / 764) / 2 gives −39,
// the fraction dropped towards zero. The picture keeps its size and corner on both views.
const PlacementCase kPlacements[] = {
    // The panel fills the right edge above the status bar (which starts at 664).
    {"AttributeLeiste", 1024, 764, {904, 0, 120, 664}},
    {"AttributeLeiste", 2048, 1528, {1808, 0, 240, 1328}},
    // The centred windows: (68 · 768 / 764) / 2 gives 34.
    {"HelpScreen", 1024, 768, {62, 34, 800, 600}},
    {"Credits", 1024, 768, {62, 34, 800, 600}},
    {"WorldMap", 1024, 768, {62, 34, 800, 600}},
    {"QuestLog", 1024, 768, {62, 34, 800, 600}},
    {"QuestLog", 1280, 1024, {190, 217, 800, 600}},
    // On a small view they reach past its top and left edges.
    {"HelpScreen", 800, 600, {-50, -39, 800, 600}},
    {"QuestLog", 800, 600, {-50, -39, 800, 600}},
    {"Picture", 1024, 768, {0, 0, 1024, 768}},
    {"Picture", 1280, 1024, {0, 0, 1024, 768}},
};

INSTANTIATE_TEST_SUITE_P(Screens, Placement, ::testing::ValuesIn(kPlacements),
                         [](const auto& info) {
                           // Gives names such as QuestLog_1280x1024. Test names must be unique and
                           // made of letters, digits and underscores, so a screen may be listed
                           // once per view size.
                           return std::string(info.param.screen) + "_" + std::to_string(info.param.viewWidth) +
                                  "x" + std::to_string(info.param.viewHeight);
                         });

// Lets a test ask for the text at a position instead of relying on the order. If two texts share a
// position, the first one stays and the later one is dropped.
std::map<std::pair<int, int>, ScreenText> byPlace(const std::vector<ScreenText>& texts) {
  std::map<std::pair<int, int>, ScreenText> out;
  for (const ScreenText& t : texts) out.emplace(std::make_pair(t.x, t.y), t);
  return out;
}

// Texts come in pairs, label then value, so eleven values give 22 texts. A view of 1024 × 764 has
// scale 1, and the positions here are the unscaled ones. The values include both ends of the
// 16-bit range.
TEST(AttributePanel, EveryValueBesideItsLabel) {
  const AttributeLeiste::Values values = {12, 7, -3, 100, 32767, -32768, 0, 1, 2, 3, 4};
  const auto texts = AttributeLeiste::lines(values, ViewScale::of(1024, 764));
  ASSERT_EQ(texts.size(), 22u);
  const char* labels[] = {"Strength", "Dexterity", "Constit.", "Concent.", "Wisdom", "Charisma",
                          "ResFeuer", "ResKaelte", "ResBlitz", "ResGift",  "ResMagie"};
  // Rows are 20 apart, except for the step from 140 to 180, which leaves a gap between the six
  // attributes and the five resistances.
  const int ys[] = {40, 60, 80, 100, 120, 140, 180, 200, 220, 240, 260};
  const char* shown[] = {"12", "7", "-3", "100", "32767", "-32768", "0", "1", "2", "3", "4"};
  for (std::size_t i = 0; i < 11; ++i) {
    const ScreenText& label = texts[2 * i];
    const ScreenText& value = texts[2 * i + 1];
    EXPECT_EQ(label.caption, labels[i]);
    EXPECT_EQ(label.x, 15);
    EXPECT_EQ(label.y, ys[i]);
    EXPECT_EQ(label.width, 70);
    EXPECT_EQ(value.caption, shown[i]);
    // The value starts where the label's box ends: 15 + 70.
    EXPECT_EQ(value.x, 85);
    EXPECT_EQ(value.y, ys[i]);
    EXPECT_EQ(value.width, AttributeLeiste::ValueWidth);
    for (const ScreenText* t : {&label, &value}) {
      EXPECT_EQ(t->height, 15);
      EXPECT_EQ(t->font, "font_DejaVuSans.17");
      EXPECT_EQ(t->colour, "black");
    }
  }
}

// The eleven values all differ, so two swapped fields would show. The order in the result is the
// order of the panel's rows.
TEST(AttributePanel, ReadsTheCreaturesFields) {
  Lebewesen creature;
  creature.Kraft = 12;
  creature.Gewandtheit = 11;
  creature.Konstitution = 10;
  creature.Konzentration = 9;
  creature.Weisheit = 8;
  creature.Charisma = 7;
  creature.Feuerresistenz = 1;
  creature.Frostresistenz = 2;
  creature.Blitzresistenz = 3;
  creature.Giftresistenz = 4;
  creature.Magieresistenz = 5;
  EXPECT_EQ(AttributeLeiste::read(creature), (AttributeLeiste::Values{12, 11, 10, 9, 8, 7, 1, 2, 3, 4, 5}));
}

// Both scales are 2 here: the first value moves from (85, 40) to (170, 80) and the last label from
// (15, 260) to (30, 520). The box widths stay as they were at scale 1.
TEST(AttributePanel, PositionsScaleWhileWidthsStay) {
  const auto texts = byPlace(AttributeLeiste::lines({}, ViewScale::of(2048, 1528)));
  ASSERT_TRUE(texts.count({170, 80}));
  EXPECT_EQ(texts.at({170, 80}).caption, "0");
  EXPECT_EQ(texts.at({170, 80}).width, AttributeLeiste::ValueWidth);
  ASSERT_TRUE(texts.count({30, 520}));
  EXPECT_EQ(texts.at({30, 520}).caption, "ResMagie");
  EXPECT_EQ(texts.at({30, 520}).width, 70);
}

TEST(KeyHelp, TwentyOneKeysInThreeBlocks) {
  const auto texts = HelpScreen::lines(ViewScale::of(1024, 764));
  ASSERT_EQ(texts.size(), 42u);
  // Key first, then its explanation; one row of each block and the wide text.
  struct Row {
    // Counts keys, not texts: index 11 means texts 22 and 23.
    std::size_t index;
    int keyX, keyWidth, explanationX, explanationWidth, y;
    const char* key;
    const char* explanation;
  };
  const Row rows[] = {
      {0, 20, 120, 180, 300, 30, "Maus bewegen", "Spieler drehen, umschauen und zielen"},
      {3, 20, 120, 180, 300, 90, "Mausrad", "Kamera zoomen bis Ego-Perspektive"},
      {6, 20, 180, 100, 220, 200, "Enter", "Ansprechen, \xC3\x96" "ffnen, Einkaufen"},
      {11, 20, 180, 100, 220, 300, "T", "Eine Stunde warten"},
      {12, 320, 180, 380, 180, 140, "ESC", "Spiel beenden"},
      {20, 320, 180, 380, 180, 300, "F12", "Credits"},
  };
  for (const Row& r : rows) {
    const ScreenText& key = texts[2 * r.index];
    const ScreenText& explanation = texts[2 * r.index + 1];
    EXPECT_EQ(key.caption, r.key);
    EXPECT_EQ(explanation.caption, r.explanation);
    EXPECT_EQ(key.x, r.keyX) << r.key;
    EXPECT_EQ(key.width, r.keyWidth) << r.key;
    EXPECT_EQ(explanation.x, r.explanationX) << r.key;
    EXPECT_EQ(explanation.width, r.explanationWidth) << r.key;
    EXPECT_EQ(key.y, r.y) << r.key;
    EXPECT_EQ(explanation.y, r.y) << r.key;
  }
  // Every key the game binds to a window or a command is explained.
  std::vector<std::string> keys;
  // Steps by two to collect the keys and skip the explanations. The search below then needs a
  // caption equal to the key, so F1 is not satisfied by F12.
  for (std::size_t i = 0; i < texts.size(); i += 2) keys.push_back(texts[i].caption);
  for (const char* key : {"C", "I", "T", "ESC", "F1", "F2", "F3", "F4", "F5", "Q", "M", "F12"})
    EXPECT_NE(std::find(keys.begin(), keys.end(), key), keys.end()) << key;
}

// The 26 texts are one headline, twelve rows of name and contribution, and one wide text without a
// partner.
TEST(TheCredits, TwentySixTextsInTheirRows) {
  const auto texts = Credits::lines(ViewScale::of(1024, 764));
  ASSERT_EQ(texts.size(), 26u);
  EXPECT_EQ(texts[0].caption, "Kontaktinformationen und weitere Entwickler sind in der Readme-Datei zu finden!");
  EXPECT_EQ(texts[0].width, 600);
  const int ys[] = {90, 110, 170, 190, 230, 270, 290, 310, 350, 370, 390, 430};
  // Starts at 1 because the headline is text 0, then moves on by one with each text read.
  std::size_t at = 1;
  for (int y : ys) {
    const ScreenText& name = texts[at++];
    const ScreenText& contribution = texts[at++];
    EXPECT_EQ(name.y, y);
    EXPECT_EQ(name.x, 20);
    EXPECT_EQ(name.width, 120);
    EXPECT_EQ(contribution.y, y);
    EXPECT_EQ(contribution.x, 180);
    // Two rows have longer contributions and wider boxes: 400 at y = 270 and 500 at y = 370.
    EXPECT_EQ(contribution.width, y == 270 ? 400 : y == 370 ? 500 : 300) << y;
    EXPECT_FALSE(name.caption.empty());
    EXPECT_FALSE(contribution.caption.empty());
    // The wide text follows the row at 110. It has to be consumed here, or each later name would
    // be read as a contribution.
    if (y == 110) {
      const ScreenText& items = texts[at++];
      EXPECT_EQ(items.x, 20);
      EXPECT_EQ(items.y, 140);
      EXPECT_EQ(items.width, 700);
    }
  }
  EXPECT_EQ(texts[1].caption, "Kelvanor");
}

// --- the quest log's rows ---------------------------------------------------------------------

struct QuestList {
  std::vector<Quest*> quests;
  // The pointer returned is for looking at or changing the quest; the list still owns it and
  // deletes it at the end.
  Quest* add(int32_t id, QuestStatus status, std::wstring name = L"", float experience = 0, int32_t gold = 0,
             int16_t progress = 0) {
    auto* q = new Quest;
    q->id = id;
    q->status = status;
    q->name = std::move(name);
    q->experience = experience;
    q->gold = gold;
    q->progress = progress;
    quests.push_back(q);
    return q;
  }
  ~QuestList() {
    for (Quest* q : quests) delete q;
  }
};

// Status 3 is what makes a quest open, and it is the one missing from the statuses here. The four
// headings remain even when no row follows.
TEST(QuestRows, NoOpenQuestShowsOnlyTheHeader) {
  QuestList list;
  for (QuestStatus status : {0, 1, 2, 4, 5, -1}) list.add(status + 10, status);
  EXPECT_TRUE(QuestLog::shownQuests(list.quests).empty());
  const auto texts = QuestLog::lines(list.quests, ViewScale::of(1024, 764));
  ASSERT_EQ(texts.size(), 4u);
  const char* headers[] = {"Quest", "Gold", "XP", "..."};
  const int xs[] = {50, 450, 550, 650};
  const int widths[] = {350, 90, 90, 90};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(texts[i].caption, headers[i]);
    EXPECT_EQ(texts[i].x, xs[i]);
    EXPECT_EQ(texts[i].y, 30);
    EXPECT_EQ(texts[i].width, widths[i]);
    EXPECT_EQ(texts[i].font, "font_Tristram.19");
    EXPECT_EQ(texts[i].height, 20) << "taller than 15, for the font's line";
  }
}

// The third and eighth of the 14 quests have status 4, which leaves twelve open. The ten shown run
// from id 101 to 112 without 103 and 108; 113 and 114 no longer fit.
TEST(QuestRows, TwelveOpenQuestsShowTheFirstTenInListOrder) {
  QuestList list;
  for (int i = 1; i <= 14; ++i) list.add(100 + i, i == 3 || i == 8 ? 4 : 3);
  const auto shown = QuestLog::shownQuests(list.quests);
  ASSERT_EQ(shown.size(), 10u);
  const int32_t ids[] = {101, 102, 104, 105, 106, 107, 109, 110, 111, 112};
  for (std::size_t i = 0; i < 10; ++i) EXPECT_EQ(shown[i]->id, ids[i]) << i;
  const auto texts = QuestLog::lines(list.quests, ViewScale::of(1024, 764));
  // Four headings and five texts for each row, 54 in all.
  ASSERT_EQ(texts.size(), 4u + 5u * 10u);
  EXPECT_EQ(texts[4].y, 80);
  // Rows start at 80 and are 30 apart, so the tenth stands at 80 + 9 · 30.
  EXPECT_EQ(texts.back().y, 350);
}

// Quest 7 has status 1 and gives no row, so there are 4 + 2 · 5 texts. Experience loses its
// fraction towards zero: 12.9 shows as 12 and −0.5 as 0, without a minus sign. Negative gold and
// progress are shown as they are, and an empty name still takes up its text, which keeps five
// texts to a row.
TEST(QuestRows, ARowShowsNameRewardsIdAndStep) {
  QuestList list;
  list.add(7, 1);
  list.add(42, 3, L"Kr\u00E4uter f\u00FCr die Heilerin", 12.9f, 75, 2);
  list.add(43, 3, L"", -0.5f, -3, -1);
  const auto texts = QuestLog::lines(list.quests, ViewScale::of(1024, 764));
  ASSERT_EQ(texts.size(), 14u);
  struct Expected {
    int x, y, width;
    const char* caption;
  };
  // The columns are name, gold, experience, id and progress. Gold and experience stand 15 to the
  // right of their headings at 450 and 550; id and progress share the space under the last
  // heading.
  const Expected expected[] = {
      {50, 80, 350, "Kr\xC3\xA4uter f\xC3\xBCr die Heilerin"},
      {465, 80, 90, "75"},
      {565, 80, 90, "12"},
      {650, 80, 90, "42"},
      {680, 80, 90, "2"},
      {50, 110, 350, ""},
      {465, 110, 90, "-3"},
      {565, 110, 90, "0"},
      {650, 110, 90, "43"},
      {680, 110, 90, "-1"},
  };
  for (std::size_t i = 0; i < 10; ++i) {
    const ScreenText& t = texts[4 + i];
    EXPECT_EQ(t.x, expected[i].x) << i;
    EXPECT_EQ(t.y, expected[i].y) << i;
    EXPECT_EQ(t.width, expected[i].width) << i;
    EXPECT_EQ(t.caption, expected[i].caption) << i;
    EXPECT_EQ(t.font, "font_DumbeldorWide.23") << i;
    EXPECT_EQ(t.height, 25) << i;
    EXPECT_EQ(t.colour, "black") << i;
  }
}

// The two directions scale separately, and fractions are cut, not rounded: 50 · 1.25 is 62.5 and
// gives 62. The name's box keeps its width of 350.
TEST(QuestRows, RowsScaleWithTheView) {
  QuestList list;
  list.add(1, 3, L"A");
  const auto texts = QuestLog::lines(list.quests, ViewScale::of(1280, 1024));
  ASSERT_EQ(texts.size(), 9u);
  EXPECT_EQ(texts[0].x, 62);   // 50 · 1.25
  EXPECT_EQ(texts[0].y, 40);   // 30 · 1024 / 764
  EXPECT_EQ(texts[4].y, 107);  // 80 · 1024 / 764
  EXPECT_EQ(texts[5].x, 581);  // 465 · 1.25
  EXPECT_EQ(texts[0].width, 350);
}

}  // namespace
}  // namespace kelvanor::test
