/*
 * Turns a creature's eleven attribute values into label and number texts for the panel at the
 * right edge. On each build, texts reads the player through read, and lines pairs the values with
 * the row table by index. The order in read and the order of the rows must therefore change
 * together, or numbers appear beside the wrong labels.
 */
#include "Screens/AttributeLeiste.h"

#include "Base/StringConverter.h"
#include "Creatures/Lebewesen.h"
#include "Player/Player.h"
#include "Shell/Game.h"

namespace kelvanor {

namespace {

struct Row {
  int y;
  const char* label;
};

// The labels are English, as the panel has always shown them.
const Row rows[] = {{40, "Strength"},   {60, "Dexterity"},  {80, "Constit."},  {100, "Concent."},
                    {120, "Wisdom"},    {140, "Charisma"},  {180, "ResFeuer"}, {200, "ResKaelte"},
                    {220, "ResBlitz"},  {240, "ResGift"},   {260, "ResMagie"}};

}  // namespace

AttributeLeiste::AttributeLeiste(Game* shown)
    : InformationScreen(shown, {"attributeleiste", "AttributeLeiste",
                                {"AttributeLeiste", screenFont, "", ""},
                                "AttributeLeisteCheckGui"}) {}

AttributeLeiste::Values AttributeLeiste::read(const Lebewesen& c) {
  return {c.Kraft,          c.Gewandtheit,    c.Konstitution,   c.Konzentration,
          c.Weisheit,       c.Charisma,       c.Feuerresistenz, c.Frostresistenz,
          c.Blitzresistenz, c.Giftresistenz,  c.Magieresistenz};
}

ScreenRect AttributeLeiste::placementOn(const ViewScale& view) {
  // Position and size both scale here: at sx 1.25, x is 1130 and the width 150, which end at 1280.
  return {scaledPosition(904, view.sx), 0, scaledPosition(120, view.sx), scaledPosition(664, view.sy)};
}

std::vector<ScreenText> AttributeLeiste::lines(const Values& values, const ViewScale& view) {
  ScreenTextList out(view, screenFont);
  // The loop runs over the values, so the table needs a row for each of them.
  for (std::size_t i = 0; i < values.size(); ++i) {
    out.add(15, rows[i].y, 70, rows[i].label);
    out.add(85, rows[i].y, ValueWidth, stringConverter->toString(static_cast<int>(values[i])));
  }
  return out.take();
}

std::vector<ScreenText> AttributeLeiste::texts(const ViewScale& view) const {
  Values values{};
  if (game && game->player) values = read(*game->player);
  return lines(values, view);
}

}  // namespace kelvanor
