#pragma once
// The windows the player asks for: its window keys, Return and its death. The player knows no
// window; the program installs one implementation over the rooms of the windows.
namespace kelvanor {

class Player;

class PlayerWindows {
 public:
  virtual ~PlayerWindows() = default;
  // Return asks these in this order and stops at the first that opens or closes a window: the
  // dialog with the character within reach, the chest, the corpse.
  virtual void openDialog(Player& player) = 0;
  virtual void toggleKiste(Player& player) = 0;
  virtual void toggleLeiche(Player& player) = 0;
  // I: the equipment window.
  virtual void toggleInventar(Player& player) = 0;
  // C, F1, F12, M, Q.
  virtual void toggleAttributeLeiste(Player& player) = 0;
  virtual void toggleHelpScreen(Player& player) = 0;
  virtual void toggleCredits(Player& player) = 0;
  virtual void toggleWorldMap(Player& player) = 0;
  virtual void toggleQuestLog(Player& player) = 0;
  // The player died.
  virtual void showDeathPicture(Player& player) = 0;
};

}  // namespace kelvanor
