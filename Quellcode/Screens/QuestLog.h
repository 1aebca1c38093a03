#pragma once
// The quest log: the quests the player is on (status 3), at most ten, with their rewards, id
// and step. Toggled by Q; rebuilt once a second, so a dialog's change shows within a second.
#include <vector>

#include "Quests/Quest.h"
#include "Screens/InformationScreen.h"

namespace kelvanor {

// Registered as "QUESTLOG" (not modal).
class QuestLog : public InformationScreen {
 public:
  explicit QuestLog(Game* game);

  static constexpr QuestStatus ShownStatus = 3;
  static constexpr std::size_t MaxRows = 10;

  // The quests of status 3 in list order, the first ten of them.
  static std::vector<const Quest*> shownQuests(const std::vector<Quest*>& quests);
  // The header row, then five texts per shown quest: name, gold, experience (truncated), id and
  // step. The id and the step stand 30 apart and overlap, as they always have.
  static std::vector<ScreenText> lines(const std::vector<Quest*>& quests, const ViewScale& view);

  ScreenRect placement(const ViewScale& view) const override { return centredScreen(view); }
  // Only the header while the game has no quests.
  std::vector<ScreenText> texts(const ViewScale& view) const override;
};

}  // namespace kelvanor
