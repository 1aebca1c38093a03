#pragma once
// The keys' panels (C, F1, F12, M, Q) and the death picture: each panel opens when it is closed
// and closes when it is open, beside any other window; the console says which.
#include <string>

namespace kelvanor {

class Game;

enum class Panel { AttributeLeiste, HelpScreen, Credits, WorldMap, QuestLog };

// "ATTRIBUTELEISTE", "HELPSCREEN", "CREDITS", "WORLDMAP", "QUESTLOG".
const char* panelWindowName(Panel panel);

// Prints "… exist!" and closes the panel when it is open; otherwise prints "… doesn't exist!"
// and opens it (not modal; the modal flag is not looked at).
void togglePanel(Panel panel, Game* game);

// The player died: "RIP.jpg" as "PICTURE", replacing a picture that is shown already.
void showDeathPicture(Game* game);

}  // namespace kelvanor
