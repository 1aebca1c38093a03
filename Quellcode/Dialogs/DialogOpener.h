#pragma once
// Return near a talking character: the dialog with it opens, unless a dialog or another modal
// window is open already.
namespace kelvanor {

class Game;

// The body of Player::openDialog. Does nothing without a partner within its talk radius, while
// "DIALOG" is open or while another modal window is; a dialog whose first step finds no node
// closes again at once.
void openDialogNearPlayer(Game& game);

// Makes Player::openDialog open the dialog; for the game's window binding, once the player exists.
void bindDialog(Game& game);

}  // namespace kelvanor
