#pragma once
// The sky's own clock: a calendar date and time that runs at a time scale of its own. Setting it
// normalises what overflows, so 25:00 is 01:00 of the next day.
#include <cstdint>

namespace kelvanor::sky {

struct DateTime {
  int year = 2000, month = 1, day = 1, hour = 0, minute = 0;
  double second = 0;
};

class UniversalClock {
 public:
  // Any values: overflowing (or negative) hours, minutes, seconds, days and months carry over.
  void setGregorianDateTime(int year, int month, int day, int hour, int minute, double second);
  DateTime getGregorianDateTime() const;

  void setTimeScale(double scale) { timeScale_ = scale; }
  double getTimeScale() const { return timeScale_; }

  // Advances by a span of real time, in seconds, times the time scale.
  void update(double realSeconds);

  // Days since the start of the Julian period, with the fraction of the day.
  double getJulianDay() const;
  // Seconds since midnight of the current day, 0 … 86400.
  double getSecondsOfDay() const { return secondsOfDay_; }
  // The day of the year, 1 … 366.
  int getDayOfYear() const;

 private:
  void normalise();
  int64_t dayNumber_ = 2451545;  // the Julian day number of the date
  double secondsOfDay_ = 0;
  double timeScale_ = 1;
};

// The Julian day number of a Gregorian date (the day beginning at noon of that date); months and
// days outside their ranges carry over.
int64_t julianDayNumber(int year, int month, int day);
void gregorianDate(int64_t dayNumber, int& year, int& month, int& day);

}  // namespace kelvanor::sky
