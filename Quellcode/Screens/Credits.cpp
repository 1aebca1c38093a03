/*
 * Builds the credits from a fixed table; nothing in them depends on the game's state. The list
 * starts with a heading, then each table row gives a name at X 20 and its contribution at X 180.
 * One further sentence is slipped in after the row at y 110.
 */
#include "Screens/Credits.h"

#include "Base/StringConverter.h"

namespace kelvanor {

namespace {

struct Row {
  int y;
  const char* name;
  const char* contribution;  // UTF-8; null for the wide one below
  // Not scaled with the view, and a text is cut to its box, so the longer contributions need 400
  // or 500 instead of 300.
  int contributionWidth;
};

const Row rows[] = {
    {90, "Kelvanor", "Ein Rollenspiel in C++ mit eigener kleiner Welt", 300},
    {110, "Spielwelt", "Modelle, Bilder und Musik: selbst erzeugt", 300},
    {170, "Ogre 3D", "Grafik-Engine, Darstellung der Welt", 300},
    {190, "MyGUI", "Fenster, Texte und Mauszeiger", 300},
    {230, "Bullet", nullptr, 300},
    {270, "SDL2_mixer", "Musik und Klänge aus MP3-, OGG- und WAV-Dateien", 400},
    {290, "OIS", "Tastatur und Maus", 300},
    {310, "Lua, tolua++", "Skripte der Figuren und Dialoge", 300},
    {350, "TinyXML, Irrlicht", "Quests, Dialoge, Spieler und Kreaturen", 300},
    {370, "DejaVu", "Schriften: DejaVu Sans, DejaVu Sans Bold und DejaVu Serif", 500},
    {390, "Debian", "Betriebssystem, Compiler und alle Pakete", 300},
    {430, "Python, LAME", "Werkzeuge für Modelle, Bilder und Klänge", 300},
};

}  // namespace

Credits::Credits(Game* shown)
    : InformationScreen(shown, {"Credits", "Credits", {"KelvanorDialog", screenFont, "", ""}, "CreditsCheckGui"}) {}

std::vector<ScreenText> Credits::lines(const ViewScale& view) {
  ScreenTextList out(view, screenFont);
  out.add(20, 30, 600, "Kontaktinformationen und weitere Entwickler sind in der Readme-Datei zu finden!");
  for (const Row& row : rows) {
    out.add(20, row.y, 120, row.name);
    // The row without a contribution takes this wide literal, converted to UTF-8 like the table's
    // texts.
    out.add(180, row.y, row.contributionWidth,
            row.contribution ? std::string(row.contribution)
                             : wideToUtf8(L"Physik: Kollisionen und Strahlen f\u00FCr Treffer"));
    // The sentence at 140 fills the gap between the rows at 110 and 170. It hangs on this y value:
    // if the row moves, the sentence disappears.
    if (row.y == 110)
      out.add(20, 140, 700, "Zu kaufen gibt es Gegenstände bei Bruno im Holzfällerdorf und beim Schmied Oswin in Fichtenburg.");
  }
  return out.take();
}

}  // namespace kelvanor
