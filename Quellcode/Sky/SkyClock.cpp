/*
 * Keeps a time as a whole day number plus the seconds since its midnight, and converts it to and
 * from Gregorian dates with integer arithmetic. Setting and advancing both end in normalise, which
 * carries whole days into the day number, so the getters can rely on seconds from 0 to below
 * 86400.
 */
#include "Sky/SkyClock.h"

#include <cmath>

namespace kelvanor::sky {
namespace {
// Rounds down where C++ division rounds toward zero: -1 by 12 gives -1, so month 0 falls in the
// previous year's December.
int64_t floorDiv(int64_t a, int64_t b) {
  int64_t q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return q;
}
}  // namespace

int64_t julianDayNumber(int year, int month, int day) {
  // Months outside 1 … 12 move the year; the day count is linear, so days may overflow freely.
  const int64_t month0 = static_cast<int64_t>(month) - 1;  // no overflow at the int's ends
  int64_t y = year + floorDiv(month0, 12);
  int64_t m = month0 - 12 * floorDiv(month0, 12) + 1;
  // 1 for January and February, else 0: the year is counted from March, which puts the leap day at
  // its end.
  const int64_t a = (14 - m) / 12;
  y = y + 4800 - a;
  m = m + 12 * a - 3;
  return 1 + (153 * m + 2) / 5 + 365 * y + floorDiv(y, 4) - floorDiv(y, 100) + floorDiv(y, 400) -
         32045 + (static_cast<int64_t>(day) - 1);
}

void gregorianDate(int64_t dayNumber, int& year, int& month, int& day) {
  const int64_t a = dayNumber + 32044;
  const int64_t b = floorDiv(4 * a + 3, 146097);
  const int64_t c = a - floorDiv(146097 * b, 4);
  const int64_t d = floorDiv(4 * c + 3, 1461);
  const int64_t e = c - floorDiv(1461 * d, 4);
  const int64_t m = floorDiv(5 * e + 2, 153);
  day = static_cast<int>(e - floorDiv(153 * m + 2, 5) + 1);
  // Undoes the count from March: m = 10 becomes month 1, and the year below gains one.
  month = static_cast<int>(m + 3 - 12 * floorDiv(m, 10));
  year = static_cast<int>(100 * b + d - 4800 + floorDiv(m, 10));
}

void UniversalClock::setGregorianDateTime(int year, int month, int day, int hour, int minute,
                                          double second) {
  dayNumber_ = julianDayNumber(year, month, day);
  secondsOfDay_ = hour * 3600.0 + minute * 60.0 + second;
  normalise();
}

DateTime UniversalClock::getGregorianDateTime() const {
  DateTime t;
  gregorianDate(dayNumber_, t.year, t.month, t.day);
  const int64_t whole = static_cast<int64_t>(std::floor(secondsOfDay_));
  t.hour = static_cast<int>(whole / 3600);
  t.minute = static_cast<int>((whole / 60) % 60);
  t.second = secondsOfDay_ - static_cast<double>(t.hour * 3600 + t.minute * 60);
  return t;
}

void UniversalClock::update(double realSeconds) {
  secondsOfDay_ += realSeconds * timeScale_;
  normalise();
}

void UniversalClock::normalise() {
  // A NaN or infinity could not be cast to a day count; the day stays and the time returns to
  // midnight.
  if (!std::isfinite(secondsOfDay_)) secondsOfDay_ = 0;
  // Flooring also handles time running backwards: -1 second becomes 86399 on the day before.
  const double days = std::floor(secondsOfDay_ / 86400.0);
  if (days != 0) {
    dayNumber_ += static_cast<int64_t>(days);
    secondsOfDay_ -= days * 86400.0;
  }
  if (secondsOfDay_ >= 86400.0) {  // rounding at the very end of a day
    secondsOfDay_ = 0;
    ++dayNumber_;
  }
}

double UniversalClock::getJulianDay() const {
  // Julian days begin at noon, hence the half: noon on 1 January 2000 gives 2451545.0.
  return static_cast<double>(dayNumber_) - 0.5 + secondsOfDay_ / 86400.0;
}

int UniversalClock::getDayOfYear() const {
  int year, month, day;
  gregorianDate(dayNumber_, year, month, day);
  return static_cast<int>(dayNumber_ - julianDayNumber(year, 1, 1)) + 1;
}

}  // namespace kelvanor::sky
