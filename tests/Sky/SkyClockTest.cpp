/*
 * Sets a clock to chosen moments and checks first the calendar arithmetic, then the sky worked out
 * from it. The clock takes values outside their ranges, gives back a normal date and moves on by
 * real seconds times its scale. Sun, dome opacity and cloud drift are asked for with that clock as
 * input, so a test sets the time first and then computes the sky anew.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "Sky/SkyClock.h"
#include "Sky/SkyModel.h"

using kelvanor::sky::DateTime;
using kelvanor::sky::UniversalClock;

namespace {

// The five numbers are handed to the clock as they are, in range or not; expected holds the
// normalised date, and what names the case when a check fails.
struct DateCase {
  const char* what;
  int year, month, day, hour, minute;
  DateTime expected;
};

TEST(UniversalClock, OverflowingValuesCarryOver) {
  const DateCase cases[] = {
      {"hour 25 is 01:00 of the next day", 2000, 6, 20, 25, 0, {2000, 6, 21, 1, 0, 0}},
      {"the game clock's start", 2000, 6, 20, 6, 30, {2000, 6, 20, 6, 30, 0}},
      {"hour 24 of the year's last day", 2000, 12, 31, 24, 30, {2001, 1, 1, 0, 30, 0}},
      {"two days from 28 February of a leap year", 2000, 2, 28, 48, 0, {2000, 3, 1, 0, 0, 0}},
      {"no 29 February in 1900", 1900, 2, 28, 24, 0, {1900, 3, 1, 0, 0, 0}},
      {"minute 90", 2000, 6, 20, 23, 90, {2000, 6, 21, 0, 30, 0}},
      {"month 13", 2000, 13, 1, 0, 0, {2001, 1, 1, 0, 0, 0}},
      {"hour −1", 2000, 1, 1, -1, 0, {1999, 12, 31, 23, 0, 0}},
  };
  for (const DateCase& c : cases) {
    // A fresh clock for each case, so no earlier date can influence the result.
    UniversalClock clock;
    clock.setGregorianDateTime(c.year, c.month, c.day, c.hour, c.minute, 0);
    const DateTime t = clock.getGregorianDateTime();
    EXPECT_EQ(t.year, c.expected.year) << c.what;
    EXPECT_EQ(t.month, c.expected.month) << c.what;
    EXPECT_EQ(t.day, c.expected.day) << c.what;
    EXPECT_EQ(t.hour, c.expected.hour) << c.what;
    EXPECT_EQ(t.minute, c.expected.minute) << c.what;
    // Only the seconds get a tolerance. The other fields must match exactly, so a moment read back
    // a hair before the full minute would fail: 00:59:59.9999999 instead of 01:00 shows the wrong
    // hour and minute.
    EXPECT_NEAR(t.second, 0, 1e-6) << c.what;
  }
}

TEST(UniversalClock, JulianDayOfKnownMoments) {
  UniversalClock clock;
  // Julian days begin at noon, so noon gives a whole number and midnight a half. The midnight
  // below lies a day and a half before this noon: 2451545 − 1.5 = 2451543.5.
  clock.setGregorianDateTime(2000, 1, 1, 12, 0, 0);
  EXPECT_DOUBLE_EQ(clock.getJulianDay(), 2451545.0);
  clock.setGregorianDateTime(1999, 12, 31, 0, 0, 0);
  EXPECT_DOUBLE_EQ(clock.getJulianDay(), 2451543.5);
  clock.setGregorianDateTime(2000, 6, 20, 6, 30, 0);
  // Counted from 1 in a leap year: 31 + 29 + 31 + 30 + 31 + 20 = 172.
  EXPECT_EQ(clock.getDayOfYear(), 172);
}

TEST(UniversalClock, RunsAtItsTimeScaleAcrossMidnight) {
  UniversalClock clock;
  // One real second counts as 20 of the sky's, so the two updates take 23:59:00 to 23:59:30 and
  // then to 00:00:30 of the 21st.
  clock.setTimeScale(20);
  clock.setGregorianDateTime(2000, 6, 20, 23, 59, 0);
  clock.update(1.5);  // 30 seconds of sky time
  DateTime t = clock.getGregorianDateTime();
  EXPECT_EQ(t.minute, 59);
  EXPECT_NEAR(t.second, 30, 1e-6);
  clock.update(3.0);  // 60 more: past midnight
  t = clock.getGregorianDateTime();
  EXPECT_EQ(t.day, 21);
  EXPECT_EQ(t.hour, 0);
  EXPECT_EQ(t.minute, 0);
  EXPECT_NEAR(t.second, 30, 1e-6);
}

TEST(SkyModel, TheSunRisesInTheEastAndStandsHighestAtNoon) {
  using kelvanor::sky::computeSky;
  UniversalClock clock;
  clock.setGregorianDateTime(2000, 6, 20, 12, 0, 0);
  const auto noon = computeSky(clock);
  // 90° − 45° latitude + 23.4° declination at the solstice.
  EXPECT_NEAR(noon.sunElevation, 68.4, 0.6);
  clock.setGregorianDateTime(2000, 6, 20, 0, 0, 0);
  const auto midnight = computeSky(clock);
  // At midnight the sun stands about as far below the horizon as 90 − 45 − 23.4 = 21.6 degrees,
  // under the −18 where the last twilight ends.
  EXPECT_LT(midnight.sunElevation, -18);
  clock.setGregorianDateTime(2000, 6, 20, 6, 30, 0);
  const auto morning = computeSky(clock);
  EXPECT_GT(morning.sunElevation, 5);
  EXPECT_GT(morning.sunDirection.x, 0.5) << "east is +x";
  clock.setGregorianDateTime(2000, 6, 20, 18, 0, 0);
  EXPECT_LT(computeSky(clock).sunDirection.x, -0.5) << "west is −x";

  // Day and night: the light, the stars and the colour of the sky.
  EXPECT_GT(noon.sunLight.r, 0.9f);
  // Compared with exactly zero: by night no colour channel of the sunlight may keep a remainder.
  EXPECT_EQ(midnight.sunLight.r + midnight.sunLight.g + midnight.sunLight.b, 0.0f);
  EXPECT_EQ(noon.starVisibility, 0.0f);
  EXPECT_EQ(midnight.starVisibility, 1.0f);
  EXPECT_GT(noon.zenith.b, 4 * midnight.zenith.b);
}

// Over a sector's dome: clear high up by day, whole at night and toward the ground, partly
// there at dusk; the horizon's haze thickens downwards.
TEST(SkyModel, TheDomeCoversASectorsSkyByTheTimeOfDay) {
  using kelvanor::sky::computeSky;
  using kelvanor::sky::domeOpacity;
  // Directions of length 1, so y is the sine of the elevation: high is 30 degrees up, horizon
  // about 1 degree and below about 17 degrees under it.
  const Ogre::Vector3 up = Ogre::Vector3::UNIT_Y, high = Ogre::Vector3(0, 0.5f, -0.866f),
                      horizon = Ogre::Vector3(0, 0.02f, -1).normalisedCopy(),
                      below = Ogre::Vector3(0, -0.3f, -0.954f);
  struct Case {
    int hour, minute;
    Ogre::Vector3 direction;
    float least, most;
  } cases[] = {
      {12, 30, up, 0, 0.001f},      {12, 30, high, 0, 0.001f},  {12, 30, horizon, 0.8f, 1},
      {12, 30, below, 1, 1},        {6, 30, high, 0, 0.001f},   {19, 45, high, 0.3f, 0.8f},
      {20, 30, high, 0.95f, 1},     {0, 30, up, 1, 1},          {0, 30, high, 1, 1},
  };
  UniversalClock clock;
  // The bounds are inclusive, so a case with 1 and 1 demands full opacity. One clock serves all
  // the cases because setting the date replaces the previous moment entirely.
  for (const Case& c : cases) {
    clock.setGregorianDateTime(2000, 6, 20, c.hour, c.minute, 0);
    const float opacity = domeOpacity(computeSky(clock), c.direction);
    EXPECT_GE(opacity, c.least) << c.hour << ":" << c.minute << " toward " << c.direction;
    EXPECT_LE(opacity, c.most) << c.hour << ":" << c.minute << " toward " << c.direction;
  }
}

// The clouds go where the clock says: an hour on moves them, the same moment finds them again.
TEST(SkyModel, TheCloudsDriftWithTheClock) {
  using kelvanor::sky::cloudDrift;
  UniversalClock clock;
  clock.setGregorianDateTime(2000, 6, 20, 12, 30, 0);
  const Ogre::Vector2 noon = cloudDrift(clock);
  clock.setGregorianDateTime(2000, 6, 20, 13, 30, 0);
  const Ogre::Vector2 later = cloudDrift(clock);
  // Across the wrap at 1: the shorter way round.
  auto apart = [](float a, float b) { return std::min(std::abs(a - b), 1 - std::abs(a - b)); };
  // From 0.95 to 0.05 the plain difference is 0.9, but across the wrap it is only 0.1. The two
  // axes are added so that a drift along either one counts.
  EXPECT_GT(apart(noon.x, later.x) + apart(noon.y, later.y), 0.1f);
  clock.setGregorianDateTime(2000, 6, 20, 12, 30, 0);
  // Exact equality holds only if the drift comes from the moment itself and is not summed up from
  // frame to frame.
  EXPECT_EQ(cloudDrift(clock), noon);
  // A few seconds move them a little, and the drift stays within one texture length.
  clock.update(5);
  const Ogre::Vector2 soon = cloudDrift(clock);
  EXPECT_NEAR(apart(soon.x, noon.x), 0.02f, 1e-3f);
  for (const Ogre::Vector2& d : {noon, later, soon}) {
    // Zero is allowed and 1 is not, since 1 would be the same place in the texture as 0.
    EXPECT_GE(d.x, 0);
    EXPECT_LT(d.x, 1);
    EXPECT_GE(d.y, 0);
    EXPECT_LT(d.y, 1);
  }
}

}  // namespace
