// The forms runtime's dates. A Date is a double: whole days since 30 December 1899, the
// fraction the time of day. Before that day the whole part counts back while the fraction
// still counts forward from the day's midnight, so -1.25 is 29 December 1899, 06:00.
// Valid dates run from 1 January 100 to 31 December 9999. Names and texts are en-US.
// Functions raise RuntimeError (rt_error.h): 5 for an argument the call cannot take or a
// result outside the valid range, 6 for a serial outside it, 13 for a text that is no date.
#pragma once

#include <string>
#include <string_view>

namespace platform::rt {

// First day of the week (Weekday, WeekdayName, DatePart, DateDiff, Format).
inline constexpr int vbUseSystem = 0;  // en-US: Sunday
inline constexpr int vbSunday = 1;
inline constexpr int vbMonday = 2;
inline constexpr int vbTuesday = 3;
inline constexpr int vbWednesday = 4;
inline constexpr int vbThursday = 5;
inline constexpr int vbFriday = 6;
inline constexpr int vbSaturday = 7;

// First week of the year (DatePart "ww", Format "ww").
inline constexpr int vbUseSystemDayOfWeek = 0;  // en-US: the week of 1 January
inline constexpr int vbFirstJan1 = 1;
inline constexpr int vbFirstFourDays = 2;
inline constexpr int vbFirstFullWeek = 3;

// The serials of the first and last valid day.
inline constexpr double kMinDateSerial = -657434.0;  // 1 January 100
inline constexpr double kMaxDateSerial = 2958465.0;  // 31 December 9999

// A date's calendar fields, the time rounded to the nearest second.
struct DateParts {
  int year = 1899;
  int month = 12;
  int day = 30;
  int hour = 0;
  int minute = 0;
  int second = 0;
  friend bool operator==(const DateParts&, const DateParts&) = default;
};

// True when the serial is a valid Date.
bool Is_Valid_Date_Serial(double serial);

// The fields of a serial; raises 6 outside the valid range.
DateParts Date_To_Parts(double serial);
// The serial of exact fields (no carry); raises 5 for a field out of its range.
double Parts_To_Date(const DateParts& parts);

// Month and day overflow carries (month 13 is January of the next year, day 0 the last day
// of the previous month); years 0-29 mean 2000-2029 and 30-99 mean 1930-1999.
double DateSerial(int year, int month, int day);
// Hours, minutes and seconds with carry; a negative total reaches back before 30 Dec 1899.
double TimeSerial(int hour, int minute, int second);

int Year(double serial);
int Month(double serial);
int Day(double serial);
int Hour(double serial);
int Minute(double serial);
int Second(double serial);
// 1 for the given first day of the week (default Sunday) up to 7.
int Weekday(double serial, int firstdayofweek = vbSunday);

// English names; abbreviate gives the three-letter form. Out of range raises 5.
std::string MonthName(int month, bool abbreviate = false);
// weekday counts from firstdayofweek: WeekdayName(1, false, vbMonday) is "Monday".
std::string WeekdayName(int weekday, bool abbreviate = false, int firstdayofweek = vbUseSystem);

// Intervals: yyyy q m y d w ww h n s (case-blind); anything else raises 5.
// number is rounded half to even; months clamp to the month's last day (31 Jan + 1 month is
// the last day of February).
double DateAdd(std::string_view interval, double number, double serial);
// Counts the interval's boundaries crossed from date1 to date2 (negative when date2 is the
// earlier); "w" counts whole weeks, "ww" the first days of the week passed.
long long DateDiff(std::string_view interval, double date1, double date2,
                   int firstdayofweek = vbSunday, int firstweekofyear = vbFirstJan1);
int DatePart(std::string_view interval, double serial, int firstdayofweek = vbSunday,
             int firstweekofyear = vbFirstJan1);

// Reads M/d/yyyy, d-MMM-yy, MMMM d, yyyy, yyyy-mm-dd and h:mm[:ss] [AM|PM], or a date
// followed by a time. Two-digit years 00-29 mean 20xx, others 19xx. Anything else raises 13.
double CDate(std::string_view text);
// A number is its own serial; raises 6 outside the valid range.
double CDate(double serial);
bool IsDate(std::string_view text);

// The date part (time dropped) and the time part (date 0) of a text or a serial.
double DateValue(std::string_view text);
double DateValue(double serial);
double TimeValue(std::string_view text);
double TimeValue(double serial);

// The "General Date" text, m/d/yyyy h:mm:ss AM/PM: a whole date gives only the date, a time
// on 30 December 1899 (the serials of a time alone) only the time. Raises 6 out of range.
std::string General_Date_Text(double serial);

}  // namespace platform::rt
