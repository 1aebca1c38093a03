/*
 * Lays out the key help from a fixed table, independent of the game's state. Each row names its
 * block, and columns turns that block into the X positions and widths of the key and its
 * explanation, while the row itself gives the y. A row can thus move to another block by its
 * number alone.
 */
#include "Screens/HelpScreen.h"

#include "Base/StringConverter.h"

namespace kelvanor {

namespace {

struct Row {
  int block;
  int y;
  const char* key;
  // Null makes lines use its wide literal, whatever the row's key is, so one row at most can use
  // it.
  const char* explanation;  // UTF-8
};

const Row rows[] = {
    {1, 30, "Maus bewegen", "Spieler drehen, umschauen und zielen"},
    {1, 50, "Linke Maustaste", "Mit Waffe zuschlagen, Gegenstand nehmen"},
    {1, 70, "Rechte Maustaste", "Gegenstand identifizieren"},
    {1, 90, "Mausrad", "Kamera zoomen bis Ego-Perspektive"},
    {2, 140, "W,A,S,D", "Spieler bewegen"},
    {2, 160, "Shift", "Rennen"},
    {2, 200, "Enter", nullptr},  // the wide text below
    {2, 220, "Strg", "Spieler betrachten"},
    {2, 240, "1-9", "Antworten"},
    {2, 260, "C", "Charakterbogen"},
    {2, 280, "I", "Inventar"},
    {2, 300, "T", "Eine Stunde warten"},
    {3, 140, "ESC", "Spiel beenden"},
    {3, 160, "F1", "Diese Hilfe"},
    {3, 180, "F2", "Spielstand speichern"},
    {3, 200, "F3", "Spielstand laden"},
    {3, 220, "F4", "Teleportieren Dorf"},
    {3, 240, "F5", "Teleportieren Stadt"},
    {3, 260, "Q", "Questlogbuch"},
    {3, 280, "M", "Landkarte"},
    {3, 300, "F12", "Credits"},
};

// The X values are scaled with the view later; the widths are used as they are.
struct Columns {
  int keyX, keyWidth, explanationX, explanationWidth;
};

// Block 1 explains the mouse with a wider text; blocks 2 and 3 stand side by side. Block 2's
// explanations reach up to block 3's keys: at 180 "Ansprechen, Öffnen, Einkaufen" lost its end.
Columns columns(int block) {
  if (block == 1) return {20, 120, 180, 300};
  // At scale 1 the explanations run from 100 to 320, exactly where block 3's keys begin. The key
  // boxes run from 20 to 200, so a key's text has to end before 100.
  if (block == 2) return {20, 180, 100, 220};
  return {320, 180, 380, 180};
}

}  // namespace

HelpScreen::HelpScreen(Game* shown)
    : InformationScreen(shown, {"HelpScreen", "HelpScreen", {"KelvanorDialog", screenFont, "", ""},
                                "HelpScreenCheckGui"}) {}

std::vector<ScreenText> HelpScreen::lines(const ViewScale& view) {
  ScreenTextList out(view, screenFont);
  for (const Row& row : rows) {
    const Columns c = columns(row.block);
    out.add(c.keyX, row.y, c.keyWidth, row.key);
    out.add(c.explanationX, row.y, c.explanationWidth,
            row.explanation ? std::string(row.explanation) : wideToUtf8(L"Ansprechen, \u00D6ffnen, Einkaufen"));
  }
  return out.take();
}

}  // namespace kelvanor
