#pragma once
// The status bar along the bottom of the view: the player's values, the clock, the heading,
// the position, the frame rate and the two newest messages. Rebuilt once a second.
#include <cstdint>
#include <string>
#include <vector>

#include "OgreFramework/WidgetWindow.h"
#include "OgreFramework/WindowManager.h"

namespace kelvanor {

class Game;

inline constexpr const char* StatusLeisteName = "STATUSLEISTE";

// Registered as "STATUSLEISTE" (not modal) as the game starts, closed as it ends.
class StatusLeiste : public Gui::WidgetWindow {
 public:
  explicit StatusLeiste(Game* game);
  ~StatusLeiste() override;

  // Mouse handlers, the bar's own style (skin "StatusLeiste", font "font_DejaVuSans.17") and the
  // once-a-second rebuild "StatusLeisteCheckGui".
  void init() override;
  // Rebuilds the MyGUI window "StatusLeiste" from the game's state of the moment.
  void create() override;
  void mouseMoved(int, int) override {}
  void mouseClicked(std::string) override {}

  // What the bar shows, read from the game at each build.
  struct Values {
    int16_t hitPoints = 0;      // Trefferpunkte
    int16_t maxHitPoints = 0;
    int16_t weaponDamage = 0;   // Waffenschaden
    int16_t armourClass = 0;    // RK
    float stamina = 0;          // Ausdauer
    float maxStamina = 0;
    int16_t weaponTraining = 0;
    bool hasWeapon = false;
    std::wstring weaponName;
    float heading = 0;          // Kurs, degrees
    float x = 0, y = 0, z = 0;  // the player's position
    float hour = 0;             // the game clock, 1 … 24
    float minute = 0;
    float fps = 0;              // 0 without a render window
    std::vector<std::wstring> messages;  // the newest first, at most two
  };

  // One text of the bar, inside the bar's window.
  struct Line {
    int x, y, width, height;
    std::string caption;  // UTF-8
    std::string colour;
  };

  // What the game shows now: the clock, the frame rate, the two newest messages and, once the
  // game has a player, the player's values.
  Values readValues() const;

  // The bar's place on the view: the bottom 100 of 764 units, the whole width.
  struct Placement {
    int x, y, width, height;
  };
  static Placement placement(const ViewScale& view);

  // The texts, in the order they are added.
  static std::vector<Line> lines(const Values& values, const ViewScale& view);

  // "%f", then 6 characters of a negative value, or two blanks and 5 characters otherwise.
  static std::string formatCoordinate(float value);
  // " 5:30" for hour 6, minute 30: hour − 1 and minute, each two wide.
  static std::string formatClock(float hour, float minute);

  Game* game;  // not owned
};

// The status bar as the non-modal window "STATUSLEISTE", open for the whole game.
void openStatusLeiste(Game& game);
// Nothing when it is not open.
void closeStatusLeiste();

}  // namespace kelvanor
