/*
 * Shows the running quests as a table under a fixed header. texts takes the game's list,
 * shownQuests filters and limits it, and lines places five texts for each quest that remains. The
 * quests are only read here, and the pointers are used just while the texts are built.
 */
#include "Screens/QuestLog.h"

#include "Base/StringConverter.h"
#include "Platform/Numbers.h"
#include "Shell/Game.h"

namespace kelvanor {

namespace {

const char* const HeaderFont = "font_Tristram.19";
const char* const RowFont = "font_DumbeldorWide.23";
constexpr int RowStep = 30;
// Taller than the usual 15: the lines of these two fonts are 17 and 19 high, and MyGUI cuts a
// text to its box. Rows are 30 apart, so they still do not touch.
constexpr int HeaderHeight = 20;
constexpr int RowHeight = 25;

std::string whole(int value) { return stringConverter->toString(value); }

}  // namespace

QuestLog::QuestLog(Game* shown)
    : InformationScreen(shown, {"QuestLog", "QuestLog", {"KelvanorDialog", screenFont, HeaderFont, RowFont},
                                "QuestLogCheckGui"}) {}

std::vector<const Quest*> QuestLog::shownQuests(const std::vector<Quest*>& quests) {
  std::vector<const Quest*> out;
  for (const Quest* quest : quests) {
    if (!quest || quest->status != ShownStatus) continue;
    // Checked after the status, so only quests that would be shown count towards the ten.
    if (out.size() == MaxRows) break;
    out.push_back(quest);
  }
  return out;
}

std::vector<ScreenText> QuestLog::lines(const std::vector<Quest*>& quests, const ViewScale& view) {
  // Font and height here are the defaults for the quest rows; the header passes its own.
  ScreenTextList out(view, RowFont, "black", RowHeight);
  out.add(50, 30, 350, HeaderHeight, HeaderFont, "Quest");
  out.add(450, 30, 90, HeaderHeight, HeaderFont, "Gold");
  out.add(550, 30, 90, HeaderHeight, HeaderFont, "XP");
  out.add(650, 30, 90, HeaderHeight, HeaderFont, "...");
  int row = 0;
  for (const Quest* quest : shownQuests(quests)) {
    row += RowStep;
    // The first quest stands at 80 and a tenth at 350, before scaling.
    const int y = row + 50;
    out.add(50, y, 350, wideToUtf8(quest->name));
    out.add(465, y, 90, whole(quest->gold));
    // Cuts off the fraction: 12.9 is shown as 12.
    out.add(565, y, 90, whole(platform::truncateToInt32(quest->experience)));
    out.add(650, y, 90, whole(quest->id));
    out.add(680, y, 90, whole(quest->progress));
  }
  return out.take();
}

std::vector<ScreenText> QuestLog::texts(const ViewScale& view) const {
  // An empty list lets a screen without a game still show its header.
  static const std::vector<Quest*> none;
  return lines(game ? game->quests : none, view);
}

}  // namespace kelvanor
