#pragma once
// The player's windows as a test wants them: each does what the test gives it in `on`, and
// nothing when it gives none.
#include <functional>

#include "Player/PlayerWindows.h"

namespace kelvanor::test {

class PlayerWindowsFake final : public PlayerWindows {
 public:
  using Action = std::function<void(Player&)>;
  struct Actions {
    Action openDialog, toggleKiste, toggleLeiche, toggleInventar, toggleAttributeLeiste,
        toggleHelpScreen, toggleCredits, toggleWorldMap, toggleQuestLog, showDeathPicture;
  };
  Actions on;

  void openDialog(Player& p) override { run(on.openDialog, p); }
  void toggleKiste(Player& p) override { run(on.toggleKiste, p); }
  void toggleLeiche(Player& p) override { run(on.toggleLeiche, p); }
  void toggleInventar(Player& p) override { run(on.toggleInventar, p); }
  void toggleAttributeLeiste(Player& p) override { run(on.toggleAttributeLeiste, p); }
  void toggleHelpScreen(Player& p) override { run(on.toggleHelpScreen, p); }
  void toggleCredits(Player& p) override { run(on.toggleCredits, p); }
  void toggleWorldMap(Player& p) override { run(on.toggleWorldMap, p); }
  void toggleQuestLog(Player& p) override { run(on.toggleQuestLog, p); }
  void showDeathPicture(Player& p) override { run(on.showDeathPicture, p); }

 private:
  static void run(const Action& action, Player& p) {
    if (action) action(p);
  }
};

}  // namespace kelvanor::test
