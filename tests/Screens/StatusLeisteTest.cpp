// What the status bar shows and where, for a given state of the game.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "Shell/Game.h"
#include "Items/Item.h"
#include "Screens/StatusLeiste.h"
#include "support/GameDirectory.h"
#include "support/PlayerForTheRoad.h"

namespace kelvanor::test {
namespace {

StatusLeiste::Values sample() {
  StatusLeiste::Values v;
  v.hitPoints = 95;
  v.maxHitPoints = 120;
  v.weaponDamage = 7;
  v.armourClass = 12;
  v.stamina = 37.9f;
  v.maxStamina = 80.0f;
  v.weaponTraining = 3;
  v.hasWeapon = true;
  v.weaponName = L"Kurzschwert des Jägers";
  v.heading = 359.9f;
  v.x = 12.345678f;
  v.y = -3.5f;
  v.z = 0.0f;
  v.hour = 6;
  v.minute = 30;
  v.fps = 59.75f;
  v.messages = {L"Eine Stunde gewartet!", L"F1 ruft eine hilfreiche Schriftrolle auf."};
  return v;
}

// The caption shown at a design position.
std::map<std::pair<int, int>, std::string> byPosition(const std::vector<StatusLeiste::Line>& lines) {
  std::map<std::pair<int, int>, std::string> out;
  for (const auto& line : lines) out[{line.x, line.y}] = line.caption;
  return out;
}

TEST(StatusLeiste, ShowsEveryValue) {
  auto shown = byPosition(StatusLeiste::lines(sample(), ViewScale::of(1024, 764)));
  std::map<std::pair<int, int>, std::string> expected = {
      {{50, 27}, "9 / 12"},
      {{130, 27}, "7"},
      {{215, 27}, "12"},
      {{10, 60}, "Ausdauer 37 / 80"},
      {{263, 27}, "Waffe:   Kurzschwert des J\xC3\xA4gers (training 3)"},
      {{530, 27}, "Zauber:          "},
      {{794, 25}, "Uhrzeit"},
      {{845, 25}, " 5:30"},
      {{794, 55}, "Kurs: 359"},
      {{924, 25}, "X"},
      {{955, 25}, "  12.34"},
      {{924, 40}, "Y"},
      {{955, 40}, "-3.500"},
      {{924, 55}, "Z"},
      {{955, 55}, "  0.000"},
      {{924, 70}, "FPS"},
      {{955, 70}, "  59.75"},
      {{275, 55}, "Eine Stunde gewartet!"},
      {{275, 70}, "F1 ruft eine hilfreiche Schriftrolle auf."},
  };
  EXPECT_EQ(shown, expected);
}

TEST(StatusLeiste, EdgeValues) {
  struct Case {
    const char* what;
    void (*change)(StatusLeiste::Values&);
    std::pair<int, int> at;
    const char* caption;
  };
  const Case cases[] = {
      {"no weapon", [](StatusLeiste::Values& v) { v.hasWeapon = false; }, {263, 27}, "Waffe:   "},
      {"last hour of the day", [](StatusLeiste::Values& v) { v.hour = 24; v.minute = 5; }, {845, 25}, "23: 5"},
      {"midnight", [](StatusLeiste::Values& v) { v.hour = 1; v.minute = 0; }, {845, 25}, " 0: 0"},
      {"minute rounds up", [](StatusLeiste::Values& v) { v.minute = 30.6f; }, {845, 25}, " 5:31"},
      {"minute about to turn", [](StatusLeiste::Values& v) { v.minute = 59.7f; }, {845, 25}, " 5:59"},
      {"minute exactly 60", [](StatusLeiste::Values& v) { v.minute = 60.0f; }, {845, 25}, " 5:59"},
      {"no render window", [](StatusLeiste::Values& v) { v.fps = 0; }, {955, 70}, "  0.000"},
      {"negative hit points", [](StatusLeiste::Values& v) { v.hitPoints = -15; }, {50, 27}, "-1 / 12"},
      {"heading 0", [](StatusLeiste::Values& v) { v.heading = 0.4f; }, {794, 55}, "Kurs: 0"},
      {"large coordinate", [](StatusLeiste::Values& v) { v.x = 123456.0f; }, {955, 25}, "  12345"},
      {"large negative", [](StatusLeiste::Values& v) { v.y = -123456.0f; }, {955, 40}, "-12345"},
  };
  for (const Case& c : cases) {
    StatusLeiste::Values v = sample();
    c.change(v);
    auto shown = byPosition(StatusLeiste::lines(v, ViewScale::of(1024, 764)));
    EXPECT_EQ(shown[c.at], c.caption) << c.what;
  }
}

TEST(StatusLeiste, MessageLines) {
  StatusLeiste::Values v = sample();
  struct Case {
    std::vector<std::wstring> messages;
    std::size_t whiteLines;
  };
  for (const Case& c : {Case{{}, 0}, Case{{L"eins"}, 1}, Case{{L"zwei", L"eins"}, 2}}) {
    v.messages = c.messages;
    std::vector<StatusLeiste::Line> lines = StatusLeiste::lines(v, ViewScale::of(1024, 764));
    ASSERT_EQ(lines.size(), 17 + c.whiteLines);
    for (std::size_t i = 0; i < lines.size(); ++i) {
      bool message = i >= 17;
      EXPECT_EQ(lines[i].colour, message ? "white" : "black") << i;
      if (message) {
        EXPECT_EQ(lines[i].width, 400);
        EXPECT_EQ(lines[i].height, 20);
      }
    }
  }
}

TEST(StatusLeiste, PlacementScalesWithTheView) {
  struct Case {
    int width, height;
    StatusLeiste::Placement bar;
    int staminaX, staminaY, messageY;
  };
  for (const Case& c : {Case{1024, 764, {0, 664, 1024, 100}, 10, 60, 70},
                        Case{2048, 1528, {0, 1328, 2048, 200}, 20, 120, 140},
                        Case{1024, 768, {0, 667, 1024, 100}, 10, 60, 70},
                        Case{1280, 1024, {0, 889, 1280, 134}, 12, 80, 93}}) {
    ViewScale view = ViewScale::of(c.width, c.height);
    StatusLeiste::Placement bar = StatusLeiste::placement(view);
    EXPECT_EQ(bar.x, c.bar.x);
    EXPECT_EQ(bar.y, c.bar.y) << c.width << "x" << c.height;
    EXPECT_EQ(bar.width, c.bar.width) << c.width << "x" << c.height;
    EXPECT_EQ(bar.height, c.bar.height) << c.width << "x" << c.height;
    std::vector<StatusLeiste::Line> lines = StatusLeiste::lines(sample(), view);
    EXPECT_EQ(lines[3].x, c.staminaX);
    EXPECT_EQ(lines[3].y, c.staminaY);
    EXPECT_EQ(lines[3].width, 200) << "widths are not scaled";
    EXPECT_EQ(lines[18].y, c.messageY) << "the scale applies to 55 + 15";
  }
}

TEST(StatusLeiste, CoordinateColumns) {
  struct Case {
    float value;
    const char* text;
  };
  for (Case c : {Case{12.345678f, "  12.34"}, Case{-3.5f, "-3.500"}, Case{0.0f, "  0.000"},
                 Case{-0.25f, "-0.250"}, Case{1000.0f, "  1000."}, Case{5.0f, "  5.000"}}) {
    EXPECT_EQ(StatusLeiste::formatCoordinate(c.value), c.text) << c.value;
  }
}

}  // namespace
}  // namespace kelvanor::test

namespace kelvanor::test {
namespace {

TEST(StatusLeiste, ReadsThePlayersValues) {
  InGameDirectory inGame;
  Game game;
  EXPECT_FALSE(StatusLeiste(&game).readValues().hasWeapon) << "no player, no values";
  auto made = playerFromTheGamesFile();
  Player* player = made.get();
  player->equipByName(player->Waffe, L"Items/Kurzschwert.txt");
  player->Trefferpunkte = 55;
  player->Ausdauer = 12.5f;
  player->Kurs = 123.5f;
  game.player = std::move(made);
  const StatusLeiste::Values v = StatusLeiste(&game).readValues();
  EXPECT_EQ(v.hitPoints, 55);
  EXPECT_EQ(v.maxHitPoints, player->maxHitPoints);
  EXPECT_EQ(v.weaponDamage, player->Waffenschaden);
  EXPECT_EQ(v.armourClass, player->RK);
  EXPECT_EQ(v.stamina, 12.5f);
  EXPECT_EQ(v.maxStamina, player->maxStamina);
  EXPECT_EQ(v.weaponTraining, player->Waffentraining);
  EXPECT_TRUE(v.hasWeapon);
  EXPECT_EQ(v.weaponName, player->Waffe->Name);
  EXPECT_EQ(v.heading, 123.5f);
}

}  // namespace
}  // namespace kelvanor::test
