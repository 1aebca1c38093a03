#include "Screens/StatusLeiste.h"

#include <charconv>

#include <OgreRenderWindow.h>

#include "Shell/Game.h"
#include "Items/Item.h"
#include "Shell/MessageLog.h"
#include "OgreFramework/OgreFramework.h"
#include "Platform/Numbers.h"
#include "Player/Player.h"
#include "Base/StringConverter.h"

namespace kelvanor {

namespace {

using platform::truncateToInt32;

// The fraction is dropped, not rounded: 27 at a factor of 1.5 is 40.5 and gives 40.
int scaled(int value, float factor) { return truncateToInt32(static_cast<float>(value) * factor); }

std::string whole(int value) { return stringConverter->toString(value); }

// A real rounded to a whole number, at least two characters wide, blank-padded.
std::string twoWide(double value) {
  // The largest double has 309 digits before the point, so 400 characters hold any finite value
  // with its sign.
  char buffer[400];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 0);
  std::string text = result.ec == std::errc() ? std::string(buffer, result.ptr) : std::string();
  // 5 becomes " 5", while 30 stays as it is; longer texts are not cut.
  if (text.size() < 2) text.insert(0, 2 - text.size(), ' ');
  return text;
}

// The MyGUI window's name, which create and the destructor must share. The WindowManager knows the
// bar as "STATUSLEISTE" instead.
const char* const WidgetName = "StatusLeiste";

// The player's part of the bar; all 0 and no weapon while the game has no player.
void readPlayerValues(const Game& game, StatusLeiste::Values& v) {
  const Player* player = game.player.get();
  if (!player) return;
  v.hitPoints = player->Trefferpunkte;
  v.maxHitPoints = player->maxHitPoints;
  v.weaponDamage = player->Waffenschaden;
  v.armourClass = player->RK;
  v.stamina = player->Ausdauer;
  v.maxStamina = player->maxStamina;
  v.weaponTraining = player->Waffentraining;
  v.hasWeapon = player->Waffe != nullptr;
  if (player->Waffe) v.weaponName = player->Waffe->Name;
  v.heading = player->Kurs;
  const Ogre::Vector3 p = player->getPosition();
  v.x = p.x;
  v.y = p.y;
  v.z = p.z;
}

}  // namespace

StatusLeiste::StatusLeiste(Game* shown) : game(shown) { name = "statusleiste"; }

StatusLeiste::~StatusLeiste() {
  destroyWindowWidget(WidgetName);
  removeCheckGui();
}

void StatusLeiste::init() {
  WidgetWindow::init();
  setOwnStyle({"StatusLeiste", "font_DejaVuSans.17", "", ""});
  registerCheckGui("StatusLeisteCheckGui");
}

void StatusLeiste::create() {
  // The scale is asked for anew at each build, so the bar follows a changed view at its next
  // rebuild. The place is set before the widget is made, since createWindowWidget is passed only
  // the name.
  beginRebuild(WidgetName);
  ViewScale view = WindowManager::getInstance().viewScale();
  Placement bar = placement(view);
  x = bar.x;
  y = bar.y;
  width = bar.width;
  height = bar.height;
  if (!createWindowWidget(WidgetName)) return;
  for (const Line& line : lines(readValues(), view))
    addText(line.x, line.y, line.width, line.height, style->font, line.caption, line.colour);
}

StatusLeiste::Values StatusLeiste::readValues() const {
  Values values;
  if (game) {
    readPlayerValues(*game, values);
    values.messages = newestMessages(game->messages, 2);
  }
  if (const OgreFramework* framework = OgreFramework::getSingletonPtr()) {
    values.hour = framework->hour;
    values.minute = framework->minute;
    if (framework->renderWindow) values.fps = framework->renderWindow->getStatistics().lastFPS;
  }
  return values;
}

StatusLeiste::Placement StatusLeiste::placement(const ViewScale& view) {
  // With sy at 1.5 the bar starts at 996 and is 150 high.
  return {0, scaled(664, view.sy), scaled(1024, view.sx), scaled(100, view.sy)};
}

std::string StatusLeiste::formatCoordinate(float value) {
  // The text is cut, not rounded: 12.5 is "12.500000" and gives "  12.50", and -12.5 gives
  // "-12.50". The two blanks stand before values without a minus sign, zero included.
  std::string text = stringConverter->toString(static_cast<double>(value));
  if (value < 0) return text.substr(0, 6);
  return "  " + text.substr(0, 5);
}

std::string StatusLeiste::formatClock(float hour, float minute) {
  // A minute from 59.5 up to 60 would round to ":60"; the clock shows 59 until the hour turns.
  double shownMinute = minute;
  if (shownMinute >= 59.5 && shownMinute <= 60.0) shownMinute = 59.0;
  // The game's hours run from 1 to 24, so taking one off shows 0 to 23.
  return twoWide(static_cast<double>(hour) - 1.0) + ":" + twoWide(shownMinute);
}

std::vector<StatusLeiste::Line> StatusLeiste::lines(const Values& v, const ViewScale& view) {
  std::vector<Line> out;
  // Positions grow with the view, but widths and heights are passed on unscaled.
  auto add = [&](int x, int y, int width, int height, std::string caption, const char* colour = "black") {
    out.push_back({scaled(x, view.sx), scaled(y, view.sy), width, height, std::move(caption), colour});
  };
  // Hit points are shown as a tenth of the stored number, cut by the integer division: 137 of 200
  // reads "13 / 20", and anything from 1 to 9 reads 0.
  add(50, 27, 80, 15, whole(v.hitPoints / 10) + " / " + whole(v.maxHitPoints / 10));
  add(130, 27, 80, 15, whole(v.weaponDamage));
  add(215, 27, 80, 15, whole(v.armourClass));
  add(10, 60, 200, 15,
      "Ausdauer " + whole(truncateToInt32(v.stamina)) + " / " +
          whole(truncateToInt32(v.maxStamina)));
  std::string weapon = "Waffe:   ";
  if (v.hasWeapon) weapon += wideToUtf8(v.weaponName) + " (training " + whole(v.weaponTraining) + ")";
  add(263, 27, 260, 15, weapon);
  add(530, 27, 150, 15, "Zauber:  " + std::string(8, ' '));
  add(794, 25, 50, 15, "Uhrzeit");
  add(845, 25, 80, 15, formatClock(v.hour, v.minute));
  add(794, 55, 100, 15, "Kurs: " + whole(truncateToInt32(v.heading)));
  add(924, 25, 20, 15, "X");
  add(955, 25, 80, 15, formatCoordinate(v.x));
  add(924, 40, 20, 15, "Y");
  add(955, 40, 80, 15, formatCoordinate(v.y));
  add(924, 55, 20, 15, "Z");
  add(955, 55, 80, 15, formatCoordinate(v.z));
  add(924, 70, 40, 30, "FPS");
  add(955, 70, 80, 30, formatCoordinate(v.fps));
  // The newest message stands at 55 and the one before it at 70, in design units. The limit of two
  // is checked here as well, because lines accepts any Values.
  for (std::size_t i = 0; i < v.messages.size() && i < 2; ++i)
    add(275, 55 + 15 * static_cast<int>(i), 400, 20, wideToUtf8(v.messages[i]), "white");
  return out;
}

void openStatusLeiste(Game& game) {
  auto* statusBar = new StatusLeiste(&game);
  if (!WindowManager::getInstance().addWindow(StatusLeisteName, statusBar, false)) return;
  statusBar->init();
  statusBar->create();
}

void closeStatusLeiste() { WindowManager::getInstance().closeWindow(StatusLeisteName); }

}  // namespace kelvanor
