#pragma once
// Return near a talking character: the dialog with it opens, unless a dialog or another modal
// window is open already.
#include "Dialogs/Dialog.h"

namespace kelvanor {

class Game;
struct DialogPartner;

// Opens "DIALOG" with the partner and its dialog file; true when it opened. Nothing opens
// without a partner, while "DIALOG" is open or while another modal window is; a dialog whose
// first step finds no node closes again at once.
bool openDialogWith(const DialogPartner* partner, DialogServices services);

// Return: the dialog with the partner within its talk radius of the game's player.
void openDialogNearPlayer(Game& game);

}  // namespace kelvanor
