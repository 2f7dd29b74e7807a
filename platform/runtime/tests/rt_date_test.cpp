/*
 * Checks date conversion, arithmetic, parsing and printing against tables of expected serials,
 * texts and error numbers. A serial is a double that counts days from 30 December 1899; its whole
 * part gives the day and the size of its fraction the time, below zero too, so -1.25 is 29
 * December at 06:00. Tables are walked in loops that attach the case name to a failure, with at()
 * building many of the expected serials. Error 5 marks a bad argument or result, 6 a serial out of
 * range and 13 text that is no date.
 */
#include "platform/runtime/rt_date.h"

#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "platform/runtime/rt_error.h"
#include "platform/runtime/tests/rt_raised.h"

namespace platform::rt {
namespace {

// Seconds are the runtime's resolution; serials compare to well below one.
constexpr double kTolerance = 1e-9;

using test::raised;

// A serial from calendar fields, built without the functions under test.
double at(int y, int m, int d, int h = 0, int n = 0, int s = 0) {
  // Goes through Parts_To_Date, so each expectation built with at() depends on that conversion.
  // The literal serials in FieldsRoundTripAndRejectImpossibleDates anchor it.
  return Parts_To_Date({y, m, d, h, n, s});
}

TEST(RtDateParts, SplitsSerialsIntoCalendarFields) {
  struct Case {
    const char* name;
    double serial;
    DateParts parts;
  };
  // Seconds are rounded before the split: the fraction of 46368.7654 is 66130.56 seconds, so
  // 66131, or 18:22:11. The day comes from truncation, not floor, which would put -1.25 on day -2.
  // So -0.5 and 0.5 are both noon of day zero, and a carry from -1.99999999 moves forward to day
  // zero.
  const Case cases[] = {
      {"day zero", 0.0, {1899, 12, 30, 0, 0, 0}},
      {"no-date value of the file lists", 2.0, {1900, 1, 1, 0, 0, 0}},
      {"evening in 2026", 46368.7654, {2026, 12, 12, 18, 22, 11}},
      {"before 1900 the fraction counts forward", -1.25, {1899, 12, 29, 6, 0, 0}},
      {"time alone above -1 stays on day zero", -0.5, {1899, 12, 30, 12, 0, 0}},
      {"first valid day", -657434.5, {100, 1, 1, 12, 0, 0}},
      {"last valid day", 2958465.75, {9999, 12, 31, 18, 0, 0}},
      {"below half a second rounds down", 0.5 + 0.4 / 86400, {1899, 12, 30, 12, 0, 0}},
      {"above half a second rounds up", 0.5 + 0.6 / 86400, {1899, 12, 30, 12, 0, 1}},
      {"rounding carries into the next day", 1 - 0.2 / 86400, {1899, 12, 31, 0, 0, 0}},
      {"negative serial carries forward too", -1 - 0.99999999, {1899, 12, 30, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Date_To_Parts(c.serial), c.parts) << c.name;
    EXPECT_EQ(Year(c.serial), c.parts.year) << c.name;
    EXPECT_EQ(Month(c.serial), c.parts.month) << c.name;
    EXPECT_EQ(Day(c.serial), c.parts.day) << c.name;
    EXPECT_EQ(Hour(c.serial), c.parts.hour) << c.name;
    EXPECT_EQ(Minute(c.serial), c.parts.minute) << c.name;
    EXPECT_EQ(Second(c.serial), c.parts.second) << c.name;
  }
}

TEST(RtDateParts, FieldsRoundTripAndRejectImpossibleDates) {
  // The two limits are the midnights of the first and last valid day. Times on those days lie
  // beyond them and are still valid, as -657434.5 and 2958465.75 show above.
  EXPECT_DOUBLE_EQ(at(2026, 12, 12), 46368.0);
  EXPECT_DOUBLE_EQ(at(1899, 12, 29, 6), -1.25);
  EXPECT_DOUBLE_EQ(at(100, 1, 1), kMinDateSerial);
  EXPECT_DOUBLE_EQ(at(9999, 12, 31), kMaxDateSerial);
  struct Bad {
    const char* name;
    DateParts parts;
  };
  // Parts_To_Date carries nothing: 29 February 2023 is an error and does not become 1 March, and
  // year 99 gets no century. DateSerial does both.
  const Bad bad[] = {
      {"29 February of a common year", {2023, 2, 29, 0, 0, 0}},
      {"hour 24", {2024, 1, 1, 24, 0, 0}},
      {"year 99", {99, 1, 1, 0, 0, 0}},
      {"year 10000", {10000, 1, 1, 0, 0, 0}},
      {"month 13", {2024, 13, 1, 0, 0, 0}},
  };
  for (const auto& b : bad) EXPECT_EQ(raised([&] { Parts_To_Date(b.parts); }), 5) << b.name;
}

TEST(RtDateParts, SerialsOutsideTheValidRangeOverflow) {
  // A whole day past a limit must fail, as fractions of the limit days are valid. NaN compares
  // false with both limits, so a check that only asks for too small or too large would let it
  // pass.
  const double cases[] = {kMaxDateSerial + 1, kMinDateSerial - 1, 1e300,
                          std::numeric_limits<double>::quiet_NaN(),
                          std::numeric_limits<double>::infinity()};
  for (double serial : cases) {
    EXPECT_FALSE(Is_Valid_Date_Serial(serial)) << serial;
    EXPECT_EQ(raised([&] { Year(serial); }), 6) << serial;
    EXPECT_EQ(raised([&] { CDate(serial); }), 6) << serial;
  }
  EXPECT_DOUBLE_EQ(CDate(46368.5), 46368.5) << "a number is its own serial";
}

TEST(RtDateSerial, CarriesMonthAndDayOverflow) {
  struct Case {
    const char* name;
    int y, m, d;
    double serial;
  };
  // The day counts from the first of the carried month: for 2024, 2, -1, day 0 is 31 January and
  // day -1 is 30 January. The two-digit window has to come before the carry. Carrying 99, 13 first
  // would give January of year 100, a valid date, so no error would show the mistake.
  const Case cases[] = {
      {"month 13 is January of the next year", 2024, 13, 1, at(2025, 1, 1)},
      {"day 0 is the last day of the previous month", 2024, 3, 0, at(2024, 2, 29)},
      {"day -1 counts back further", 2024, 2, -1, at(2024, 1, 30)},
      {"day 32 runs into the next month", 2024, 1, 32, at(2024, 2, 1)},
      {"month 0 is December of the previous year", 2024, 0, 1, at(2023, 12, 1)},
      {"negative month", 2024, -1, 1, at(2023, 11, 1)},
      {"two-digit year 26 is 2026", 26, 12, 12, 46368.0},
      {"two-digit year 29 is 2029", 29, 1, 1, at(2029, 1, 1)},
      {"two-digit year 30 is 1930", 30, 1, 1, at(1930, 1, 1)},
      {"two-digit year 99 is 1999", 99, 12, 31, at(1999, 12, 31)},
      {"window applies before the month carry", 99, 13, 1, at(2000, 1, 1)},
      {"first valid day", 100, 1, 1, kMinDateSerial},
      {"last valid day", 9999, 12, 31, kMaxDateSerial},
  };
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(DateSerial(c.y, c.m, c.d), c.serial) << c.name;

  // The limits apply after the carry: 9999, 12, 32 is one day too late and 100, 1, 0 one day too
  // early, though both years are in range.
  EXPECT_EQ(raised([] { DateSerial(10000, 1, 1); }), 5);
  EXPECT_EQ(raised([] { DateSerial(9999, 12, 32); }), 5);
  EXPECT_EQ(raised([] { DateSerial(100, 1, 0); }), 5);
  EXPECT_EQ(raised([] { DateSerial(32767, 32767, 32767); }), 5);
  EXPECT_EQ(raised([] { DateSerial(-32768, -32768, -32768); }), 5);
}

TEST(RtDateSerial, TimeSerialCarriesAndReachesBackBefore1900) {
  struct Case {
    const char* name;
    int h, n, s;
    double serial;
  };
  // The fields act as one signed sum, placed as a clock time on its day. Minus one hour is 23:00
  // on 29 December, serial -1 - 23/24. A plain -1/24 would read back as 01:00 on day zero.
  const Case cases[] = {
      {"noon", 12, 0, 0, 0.5},
      {"25 hours is 1 am the next day", 25, 0, 0, at(1899, 12, 31, 1)},
      {"90 minutes", 0, 90, 0, at(1899, 12, 30, 1, 30)},
      {"seconds carry into minutes", 0, 0, 3725, at(1899, 12, 30, 1, 2, 5)},
      {"an hour before day zero is 11 pm on 29 December", -1, 0, 0, at(1899, 12, 29, 23)},
      {"a second before day zero", 0, 0, -1, at(1899, 12, 29, 23, 59, 59)},
      {"mixed signs", 1, -30, 0, at(1899, 12, 30, 0, 30)},
  };
  for (const auto& c : cases) EXPECT_NEAR(TimeSerial(c.h, c.n, c.s), c.serial, kTolerance) << c.name;
  // The product, 98301000 hours, still fits a 32-bit int but makes 4095875 days, past the last
  // valid day. Counted in seconds it would no longer fit 32 bits.
  EXPECT_EQ(raised([] { TimeSerial(32767 * 3000, 0, 0); }), 5);
}

TEST(RtDateWeekday, CountsFromTheFirstDayOfTheWeek) {
  struct Case {
    const char* name;
    double serial;
    int first;
    int weekday;
  };
  // The day named by first counts as 1, so Saturday is 7, 6 or 1 here. Serials below zero need
  // care because the C++ remainder takes the sign of the dividend: day -657434 leaves -1 modulo 7,
  // one day before the Saturday of day zero.
  const Case cases[] = {
      {"Saturday, Sunday first", 46368.7654, vbSunday, 7},
      {"Saturday, Monday first", 46368.7654, vbMonday, 6},
      {"Saturday, Saturday first", 46368.7654, vbSaturday, 1},
      {"Sunday, Sunday first", 46369, vbSunday, 1},
      {"Sunday, Monday first", 46369, vbMonday, 7},
      {"system setting is Sunday", 46369, vbUseSystem, 1},
      {"day zero was a Saturday", 0, vbSunday, 7},
      {"Friday before 1900", -1.25, vbSunday, 6},
      {"1 January 100 was a Friday", kMinDateSerial, vbSunday, 6},
  };
  for (const auto& c : cases) EXPECT_EQ(Weekday(c.serial, c.first), c.weekday) << c.name;
  EXPECT_EQ(Weekday(46368), 7) << "Sunday is the default first day";
  EXPECT_EQ(raised([] { Weekday(0, 8); }), 5);
  EXPECT_EQ(raised([] { Weekday(0, -1); }), 5);
}

// Weekday positions count from the given first day: with vbSaturday first, position 3 is Monday. A
// position from Weekday therefore needs the same first day here.
TEST(RtDateNames, EnglishMonthAndDayNames) {
  EXPECT_EQ(MonthName(1), "January");
  EXPECT_EQ(MonthName(9), "September");
  EXPECT_EQ(MonthName(12, true), "Dec");
  EXPECT_EQ(WeekdayName(1), "Sunday");
  EXPECT_EQ(WeekdayName(7, true), "Sat");
  EXPECT_EQ(WeekdayName(1, false, vbMonday), "Monday");
  EXPECT_EQ(WeekdayName(7, true, vbMonday), "Sun");
  EXPECT_EQ(WeekdayName(3, false, vbSaturday), "Monday");
  for (int bad : {0, 13}) EXPECT_EQ(raised([&] { MonthName(bad); }), 5) << bad;
  for (int bad : {0, 8}) EXPECT_EQ(raised([&] { WeekdayName(bad); }), 5) << bad;
  EXPECT_EQ(raised([] { WeekdayName(1, false, 8); }), 5);
}

TEST(RtDateAdd, AddsIntervalsAndClampsToTheMonthEnd) {
  struct Case {
    const char* name;
    const char* interval;
    double number;
    double serial;
    double expected;
  };
  // Month-based intervals keep the day number and clamp it, so 30 November plus a quarter is 28
  // February. The shorter units move along real time, which is not plain addition below zero: 18
  // hours after -1.25 is midnight, 0.0, while -1.25 + 0.75 gives -0.5, noon of day zero.
  const Case cases[] = {
      {"31 Jan + 1 month is 29 Feb in a leap year", "m", 1, at(2024, 1, 31), at(2024, 2, 29)},
      {"31 Jan + 1 month is 28 Feb otherwise", "m", 1, at(2023, 1, 31), at(2023, 2, 28)},
      {"31 Mar - 1 month", "m", -1, at(2024, 3, 31), at(2024, 2, 29)},
      {"29 Feb + 1 year", "yyyy", 1, at(2024, 2, 29), at(2025, 2, 28)},
      {"quarter", "q", 1, at(2024, 11, 30), at(2025, 2, 28)},
      {"month keeps the time of day", "m", 1, at(2024, 1, 31, 18), at(2024, 2, 29, 18)},
      {"month before 1900 keeps the time", "m", -1, at(1899, 12, 29, 6), at(1899, 11, 29, 6)},
      {"days", "d", 3, at(2024, 2, 28), at(2024, 3, 2)},
      {"day of year adds days", "y", 1, at(2024, 12, 31), at(2025, 1, 1)},
      {"weekday adds days", "w", 1, at(2026, 12, 12), at(2026, 12, 13)},
      {"weeks", "ww", 2, at(2026, 12, 12), at(2026, 12, 26)},
      {"days across day zero keep the time", "d", 1, at(1899, 12, 29, 6), at(1899, 12, 30, 6)},
      {"hours cross midnight", "h", 1, at(2024, 1, 1, 23, 30), at(2024, 1, 2, 0, 30)},
      {"hours cross day zero", "h", 18, at(1899, 12, 29, 6), 0.0},
      {"minutes back before 1900", "n", -30, at(1899, 12, 29, 6), at(1899, 12, 29, 5, 30)},
      {"seconds", "s", 59, at(2024, 1, 1, 0, 0, 1), at(2024, 1, 1, 0, 1, 0)},
      {"number rounds half to even (0.5 -> 0)", "d", 0.5, at(2024, 1, 1), at(2024, 1, 1)},
      {"number rounds half to even (1.5 -> 2)", "d", 1.5, at(2024, 1, 1), at(2024, 1, 3)},
      {"interval is case-blind", "YYYY", 1, at(2024, 1, 1), at(2025, 1, 1)},
  };
  for (const auto& c : cases) {
    EXPECT_NEAR(DateAdd(c.interval, c.number, c.serial), c.expected, kTolerance) << c.name;
  }
}

// A bad number, interval or result gives 5; only the serial passed in gives 6. NaN and 1e300 fit
// no integer type and converting them is undefined in C++, so they must be caught before that
// step.
TEST(RtDateAdd, ResultsOutsideTheRangeAndUnknownIntervalsAreInvalid) {
  EXPECT_EQ(raised([] { DateAdd("m", 1, at(9999, 12, 15)); }), 5);
  EXPECT_EQ(raised([] { DateAdd("d", -1, kMinDateSerial); }), 5);
  EXPECT_EQ(raised([] { DateAdd("s", 1e15, 0); }), 5);
  EXPECT_EQ(raised([] { DateAdd("yyyy", 1e300, 0); }), 5);
  EXPECT_EQ(raised([] { DateAdd("d", std::numeric_limits<double>::quiet_NaN(), 0); }), 5);
  EXPECT_EQ(raised([] { DateAdd("x", 1, 0); }), 5);
  EXPECT_EQ(raised([] { DateAdd("", 1, 0); }), 5);
  EXPECT_EQ(raised([] { DateAdd("d", 1, 1e9); }), 6);
}

TEST(RtDateDiff, CountsBoundariesCrossed) {
  struct Case {
    const char* name;
    const char* interval;
    double date1;
    double date2;
    int first;
    // Needs more than 32 bits: the seconds between the first and last valid day come to about
    // 3.1e11.
    long long expected;
  };
  const double sat = at(2026, 12, 12), sun = at(2026, 12, 13);
  // Units crossed are counted, not time elapsed. With ww, each first weekday after date1 counts,
  // up to and including date2; with w, blocks of seven days count, truncated towards zero, so -8
  // days give -1. Serials cannot simply be subtracted across day zero: -1.25 to 0.25 would give 36
  // hours, but the two mornings are 24 hours apart.
  const Case cases[] = {
      {"one minute over midnight is a day", "d", at(2024, 1, 1, 23, 59), at(2024, 1, 2, 0, 1), vbSunday, 1},
      {"one day over new year is a year", "yyyy", at(2023, 12, 31), at(2024, 1, 1), vbSunday, 1},
      {"months", "m", at(2024, 1, 31), at(2024, 2, 1), vbSunday, 1},
      {"quarters", "q", at(2024, 3, 31), at(2025, 4, 1), vbSunday, 5},
      {"backwards is negative", "d", at(2024, 1, 10), at(2024, 1, 1), vbSunday, -9},
      {"days across day zero", "d", at(1899, 12, 29, 18), 0.0, vbSunday, 1},
      {"ww: Saturday to Sunday passes a Sunday", "ww", sat, sun, vbSunday, 1},
      {"ww: the first Sunday itself is not counted", "ww", sun, at(2026, 12, 19), vbSunday, 0},
      {"ww: the last Sunday is counted", "ww", sun, at(2026, 12, 20), vbSunday, 1},
      {"ww: Monday weeks", "ww", sat, at(2026, 12, 14), vbMonday, 1},
      {"ww: Sunday is no Monday", "ww", sat, sun, vbMonday, 0},
      {"ww: backwards", "ww", sun, sat, vbSunday, -1},
      {"ww: before 1900", "ww", at(1899, 12, 23), at(1899, 12, 31), vbSunday, 2},
      {"w: six days are no week", "w", sat, at(2026, 12, 18), vbSunday, 0},
      {"w: seven days are a week", "w", sat, at(2026, 12, 19), vbSunday, 1},
      {"w: backwards truncates", "w", at(2026, 12, 19), at(2026, 12, 11), vbSunday, -1},
      {"hours count the hour boundaries", "h", at(2024, 1, 1, 10, 59), at(2024, 1, 1, 11, 1), vbSunday, 1},
      {"hours across day zero", "h", at(1899, 12, 29, 6), at(1899, 12, 30, 6), vbSunday, 24},
      {"minutes", "n", at(2024, 1, 1, 10, 0, 59), at(2024, 1, 1, 10, 1, 0), vbSunday, 1},
      {"seconds", "s", at(2024, 1, 1), at(2024, 1, 2), vbSunday, 86400},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DateDiff(c.interval, c.date1, c.date2, c.first), c.expected) << c.name;
  }
  EXPECT_EQ(raised([] { DateDiff("fortnight", 0, 1); }), 5);
  // The first day is checked even for an interval that has no use for it.
  EXPECT_EQ(raised([] { DateDiff("d", 0, 1, 9); }), 5);
}

TEST(RtDatePart, ReadsEachIntervalAndTheWeekRules) {
  struct Case {
    const char* name;
    const char* interval;
    double serial;
    int first;
    // Selects which week is week 1. Under vbFirstFourDays with Monday first, 1 January 2026 is a
    // Thursday and its week has four days in the new year, so it is week 1. In 2027 it is a Friday
    // with three days left, so it stays in week 53.
    int week_rule;
    int expected;
  };
  const double evening = 46368.7654;  // Saturday 12 December 2026, 18:22:11
  // For vbFirstJan1, 1 January 2026 is a Thursday, four days after the Sunday that opens its week.
  // Day 346 is then in week (345 + 4) / 7 + 1 = 50.
  const Case cases[] = {
      {"year", "yyyy", evening, vbSunday, vbFirstJan1, 2026},
      {"quarter", "q", evening, vbSunday, vbFirstJan1, 4},
      {"month", "m", evening, vbSunday, vbFirstJan1, 12},
      {"day of year", "y", evening, vbSunday, vbFirstJan1, 346},
      {"day", "d", evening, vbSunday, vbFirstJan1, 12},
      {"weekday", "w", evening, vbMonday, vbFirstJan1, 6},
      {"hour", "h", evening, vbSunday, vbFirstJan1, 18},
      {"minute", "n", evening, vbSunday, vbFirstJan1, 22},
      {"second", "s", evening, vbSunday, vbFirstJan1, 11},
      {"week of 1 January", "ww", evening, vbSunday, vbFirstJan1, 50},
      {"1 January is week 1", "ww", at(2026, 1, 1), vbSunday, vbFirstJan1, 1},
      {"31 December is week 53", "ww", at(2026, 12, 31), vbSunday, vbFirstJan1, 53},
      {"system week rules", "ww", evening, vbUseSystem, vbUseSystemDayOfWeek, 50},
      {"four days: Thursday 1 Jan is week 1", "ww", at(2026, 1, 1), vbMonday, vbFirstFourDays, 1},
      {"four days: Friday 1 Jan is last year's 53", "ww", at(2027, 1, 1), vbMonday, vbFirstFourDays, 53},
      {"four days: year-end days stay in week 53", "ww", at(2003, 12, 29), vbMonday, vbFirstFourDays, 53},
      {"full week: days before it are last year's", "ww", at(2026, 1, 1), vbSunday, vbFirstFullWeek, 52},
      {"full week: first Sunday starts week 1", "ww", at(2026, 1, 4), vbSunday, vbFirstFullWeek, 1},
      {"first valid day", "ww", kMinDateSerial, vbMonday, vbFirstFullWeek, 52},
  };
  for (const auto& c : cases) {
    // A day before week 1 takes its number from the previous year. For kMinDateSerial that is year
    // 99, which has no valid serials, so this count must not raise a range error.
    EXPECT_EQ(DatePart(c.interval, c.serial, c.first, c.week_rule), c.expected) << c.name;
  }
  EXPECT_EQ(raised([] { DatePart("ww", 0, vbSunday, 4); }), 5);
  EXPECT_EQ(raised([] { DatePart("yy", 0); }), 5);
}

TEST(RtDateParse, ReadsTheEnUsForms) {
  struct Case {
    const char* name;
    const char* text;
    double serial;
  };
  // Two-digit years use the same window as DateSerial, while 100 is taken as written. A time
  // joined to a date before day zero is subtracted: 12/29/1899 6:00 AM is -1 - 0.25, as -0.75
  // would read as 18:00 on day zero.
  const Case cases[] = {
      {"M/d/yyyy", "12/12/2026", 46368},
      {"M/d/yyyy single digits", "1/2/2026", at(2026, 1, 2)},
      {"M/d/yy, 29 is 2029", "1/2/29", at(2029, 1, 2)},
      {"M/d/yy, 30 is 1930", "1/2/30", at(1930, 1, 2)},
      {"d-MMM-yy", "12-Dec-26", 46368},
      {"d-MMM-yy, 00 is 2000", "5-Mar-00", at(2000, 3, 5)},
      {"d-MMMM-yyyy", "5-March-2026", at(2026, 3, 5)},
      {"month names are case-blind", "5-MAR-26", at(2026, 3, 5)},
      {"MMMM d, yyyy", "December 12, 2026", 46368},
      {"MMM d yyyy without comma", "dec 12 2026", 46368},
      {"yyyy-mm-dd", "2026-12-12", 46368},
      {"yyyy-m-d", "2026-1-2", at(2026, 1, 2)},
      {"first valid day", "1/1/100", kMinDateSerial},
      {"last valid day", "9999-12-31", kMaxDateSerial},
      {"29 February in a leap year", "2/29/2024", at(2024, 2, 29)},
      {"24-hour time", "18:22", at(1899, 12, 30, 18, 22)},
      {"time with seconds", "18:22:11", at(1899, 12, 30, 18, 22, 11)},
      {"PM", "6:22:11 PM", at(1899, 12, 30, 18, 22, 11)},
      {"12 AM is midnight", "12:00 AM", 0},
      {"12 PM is noon", "12:00 pm", 0.5},
      {"AM glued to the time", "9:05am", at(1899, 12, 30, 9, 5)},
      {"date and time", "12/12/2026 6:22:11 PM", at(2026, 12, 12, 18, 22, 11)},
      {"long date and time", "December 12, 2026 18:22", at(2026, 12, 12, 18, 22)},
      {"date and time before 1900", "12/29/1899 6:00 AM", -1.25},
      {"blanks around", "  2026-12-12\t", 46368},
  };
  for (const auto& c : cases) {
    // Both functions have to agree on each text, so that a caller can ask IsDate first and then
    // convert.
    EXPECT_TRUE(IsDate(c.text)) << c.name;
    EXPECT_NEAR(CDate(c.text), c.serial, kTolerance) << c.name;
  }
}

TEST(RtDateParse, RejectsEverythingElseWithTypeMismatch) {
  struct Case {
    const char* name;
    const char* text;
  };
  // The separator fixes the field order, so 13/1/2026 is not retried with the day first. With AM
  // or PM the hour must lie in 1 to 12, which rules out both 13 and 0. Year 10000 gives 13 here,
  // not the 6 of a serial out of range.
  const Case cases[] = {
      {"empty", ""},
      {"blanks", "   "},
      {"a number", "46368"},
      {"month 13", "13/1/2026"},
      {"31 April", "4/31/2026"},
      {"29 February in a common year", "2/29/2023"},
      {"year 10000", "1/1/10000"},
      {"three-digit year below 100", "1/1/099"},
      {"d/M with dashes", "12-12-2026"},
      {"unknown month", "12-Dex-26"},
      {"two-letter month", "12-De-26"},
      {"month name too long", "12-Decembers-26"},
      {"missing year", "12/12"},
      {"hour 24", "24:00"},
      {"minute 60", "10:60"},
      {"13 PM", "13:00 PM"},
      {"0 AM", "0:30 AM"},
      {"time without minutes", "10:"},
      {"trailing words", "12/12/2026 tomorrow"},
      {"date glued to time", "12/12/202618:22"},
      {"long year run", "12/12/20260"},
      {"month name without day", "December, 2026"},
      {"month name and day glued", "December12, 2026"},
  };
  for (const auto& c : cases) {
    EXPECT_FALSE(IsDate(c.text)) << c.name;
    EXPECT_EQ(raised([&] { CDate(c.text); }), 13) << c.name;
  }
}

TEST(RtDateParse, DateValueAndTimeValueTakeOnePart) {
  EXPECT_DOUBLE_EQ(DateValue("12/12/2026 6:00 PM"), 46368);
  EXPECT_DOUBLE_EQ(DateValue("6:00 PM"), 0);
  // The day keeps its sign but the time is positive: -1.25 splits into -1 and 0.25. Adding these
  // gives -0.75, so the parts cannot be summed again before day zero.
  EXPECT_DOUBLE_EQ(DateValue(-1.25), -1);
  EXPECT_NEAR(TimeValue("12/12/2026 6:00 PM"), 0.75, kTolerance);
  EXPECT_NEAR(TimeValue(-1.25), 0.25, kTolerance);
  EXPECT_DOUBLE_EQ(TimeValue("12/12/2026"), 0);
  EXPECT_EQ(raised([] { DateValue("soon"); }), 13);
  EXPECT_EQ(raised([] { TimeValue(1e9); }), 6);
}

TEST(RtDateText, GeneralDateLeavesOutTheZeroPart) {
  struct Case {
    const char* name;
    double serial;
    const char* text;
  };
  // Rounding comes before the choice of parts, so the serial just under 1 prints as a bare
  // 12/31/1899. Midnight drops the time and day zero drops the date; when both apply the time is
  // kept, so 0 gives 12:00:00 AM.
  const Case cases[] = {
      {"whole date gives only the date", 46368, "12/12/2026"},
      {"date and time", 46368.7654, "12/12/2026 6:22:11 PM"},
      {"morning", at(2026, 1, 2, 9, 5, 7), "1/2/2026 9:05:07 AM"},
      {"time alone", 0.5, "12:00:00 PM"},
      {"midnight of day zero is a time", 0, "12:00:00 AM"},
      {"time alone written as a negative serial", -0.25, "6:00:00 AM"},
      {"before 1900", -1.25, "12/29/1899 6:00:00 AM"},
      {"day before day zero", -1, "12/29/1899"},
      {"no-date value", 2, "1/1/1900"},
      {"rounded to the next day", 1 - 0.2 / 86400, "12/31/1899"},
      {"year below 1000", kMinDateSerial, "1/1/0100"},
      {"last second", at(9999, 12, 31, 23, 59, 59), "12/31/9999 11:59:59 PM"},
  };
  for (const auto& c : cases) EXPECT_EQ(General_Date_Text(c.serial), c.text) << c.name;
  EXPECT_EQ(raised([] { General_Date_Text(kMaxDateSerial + 1); }), 6);
}

TEST(RtDateText, GeneralDateTextReadsBack) {
  // The text holds whole seconds, so up to half a second is lost: 46368.7654 comes back 0.44
  // seconds later. The serial -657433.75 also proves that CDate reads the padded year 0100.
  for (double serial : {46368.7654, -1.25, 0.5, 2.0, -657433.75, 2958465.5}) {
    const std::string text = General_Date_Text(serial);
    EXPECT_NEAR(CDate(text), serial, 0.5 / 86400) << text;
  }
}

}  // namespace
}  // namespace platform::rt
