/*
 * Does calendar arithmetic on date serials, doubles whose whole part counts days from 30 December
 * 1899 and whose fraction is the time of day. The fraction keeps its meaning below zero, so -1.25
 * is 06:00 on 29 December 1899 and plain addition across zero goes wrong. Queries break a serial
 * into a day and whole seconds with split, then into year, month and day with civil_date; results
 * return through day_number and make_serial. Adding hours, minutes or seconds detours through a
 * linear count instead. Texts are parsed by DateReader, which reports failure as false and leaves
 * raising to CDate. Bad arguments raise 5, invalid serials 6 and unreadable texts 13.
 */
#include "platform/runtime/rt_date.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "platform/runtime/rt_error.h"

namespace platform::rt {
namespace {

using i64 = std::int64_t;

constexpr i64 kSecondsPerDay = 86400;
constexpr i64 kMinDay = -657434;   // 1 January 100
constexpr i64 kMaxDay = 2958465;   // 31 December 9999

// Three-letter forms are the first three letters of these entries, both when month_name reads them
// and when MonthName writes them.
constexpr const char* kMonthNames[12] = {"January", "February", "March",     "April",
                                         "May",     "June",     "July",      "August",
                                         "September", "October", "November", "December"};
// The order must match day_of_week, where Sunday is 0.
constexpr const char* kDayNames[7] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                      "Thursday", "Friday", "Saturday"};

// Rounds toward minus infinity, where the built-in division truncates toward zero. Month and era
// arithmetic needs this for negative counts: floor_div(-1, 12) is -1, so month index -1 falls in
// the previous year.
i64 floor_div(i64 a, i64 b) {
  i64 q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return q;
}

// Days between 30 December 1899 and a date of the proleptic Gregorian calendar.
i64 day_number(i64 y, i64 m, i64 d) {
  // Years are counted from March, so a leap day comes last and cannot shift the months before it;
  // January and February belong to the previous year.
  y -= m <= 2;
  const i64 era = floor_div(y, 400);
  const i64 yoe = y - era * 400;
  // The 153 / 5 step reproduces the 31 and 30 day pattern of the months from March on: January is
  // month 10 of such a year, and (153 * 10 + 2) / 5 gives the 306 days before it.
  const i64 doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
  const i64 doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // An era of 400 years has 146097 days. 719468 moves the origin from 1 March of year 0 to 1
  // January 1970, and 25569 moves it on to 30 December 1899, so 1 January 1900 comes out as 2.
  return era * 146097 + doe - 719468 + 25569;
}

struct Civil {
  i64 year;
  int month;
  int day;
};

// The inverse of day_number, using the same March-based years and 400-year eras; the two must be
// changed together. Day 0 gives 30 December 1899.
Civil civil_date(i64 day) {
  const i64 z = day - 25569 + 719468;
  const i64 era = floor_div(z, 146097);
  const i64 doe = z - era * 146097;
  // Takes out the leap days passed so far in the era, so that dividing by 365 gives the right year
  // even on the last day of a leap year.
  const i64 yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const i64 doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const i64 mp = (5 * doy + 2) / 153;
  const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  return {yoe + era * 400 + (m <= 2), m, d};
}

bool is_leap(i64 y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// The month must already be 1 to 12, because it indexes the table; callers check it first.
int days_in_month(i64 y, int m) {
  static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && is_leap(y) ? 29 : kDays[m - 1];
}

// Sunday = 0. 30 December 1899 (day 0) was a Saturday.
int day_of_week(i64 day) { return static_cast<int>(((day + 6) % 7 + 7) % 7); }

bool day_in_range(i64 day) { return day >= kMinDay && day <= kMaxDay; }

// A serial split into its calendar day and the seconds since that day's midnight, rounded
// to the nearest second; 23:59:59.5 and later carry into the next day.
struct Moment {
  i64 day;
  i64 seconds;
};

Moment split(double serial) {
  if (!Is_Valid_Date_Serial(serial)) raise(6);
  const double whole = std::trunc(serial);
  const double fraction = std::fabs(serial - whole);
  Moment m{static_cast<i64>(whole), std::llround(fraction * kSecondsPerDay)};
  // Rounding can reach a full 86400 seconds: 1.999999 becomes day 2 at midnight. Adding one is
  // also right for negative days, since their seconds run forward too.
  if (m.seconds >= kSecondsPerDay) {
    ++m.day;
    m.seconds -= kSecondsPerDay;
  }
  return m;
}

// The serial of a day and a time fraction in [0, 1).
double make_serial(i64 day, double fraction) {
  const double d = static_cast<double>(day);
  // For a negative day the fraction is subtracted, moving away from zero: day -1 at 06:00 is
  // -1.25, not -0.75.
  return day >= 0 ? d + fraction : d - fraction;
}

// Serials are not monotonic below zero; time arithmetic works on a linear day count.
double to_linear(double serial) {
  if (serial >= 0) return serial;
  const double whole = std::trunc(serial);
  // Mirrors the fraction to the other side of the whole day, so -1.25 becomes -0.75. On this scale
  // a later moment is always a larger number, and from_linear turns it back.
  return whole + (whole - serial);
}

double from_linear(double linear) {
  const double day = std::floor(linear);
  return make_serial(static_cast<i64>(day), linear - day);
}

// Applies the two-digit year window of the runtime.
i64 window_year(i64 year) {
  // 29 becomes 2029 and 30 becomes 1930. Negative years and those of 100 and above pass through.
  if (year >= 0 && year <= 29) return year + 2000;
  if (year >= 30 && year <= 99) return year + 1900;
  return year;
}

int check_first_day(int firstdayofweek) {
  if (firstdayofweek < vbUseSystem || firstdayofweek > vbSaturday) raise(5);
  return firstdayofweek == vbUseSystem ? vbSunday : firstdayofweek;
}

int check_first_week(int firstweekofyear) {
  if (firstweekofyear < vbUseSystemDayOfWeek || firstweekofyear > vbFirstFullWeek) raise(5);
  return firstweekofyear == vbUseSystemDayOfWeek ? vbFirstJan1 : firstweekofyear;
}

// The first day of week 1 of a year.
i64 first_week_start(i64 year, int firstdayofweek, int firstweekofyear) {
  const i64 jan1 = day_number(year, 1, 1);
  // How many days 1 January lies past the first day of its week, 0 to 6. If weeks start on Sunday
  // and 1 January is a Monday, this is 1.
  const int into_week = (day_of_week(jan1) - (firstdayofweek - 1) + 7) % 7;
  const i64 week_of_jan1 = jan1 - into_week;
  switch (firstweekofyear) {
    // 7 - into_week is the number of days of that week falling in the new year. With fewer than
    // four, week 1 starts a week later.
    case vbFirstFourDays: return 7 - into_week >= 4 ? week_of_jan1 : week_of_jan1 + 7;
    case vbFirstFullWeek: return into_week == 0 ? jan1 : week_of_jan1 + 7;
    default: return week_of_jan1;
  }
}

// Days before week 1 belong to the previous year's last week. Days at the end of a year are
// never counted into the next year's week 1: the runtime gives them week 53 instead.
int week_of_year(i64 day, int firstdayofweek, int firstweekofyear) {
  const i64 year = civil_date(day).year;
  i64 start = first_week_start(year, firstdayofweek, firstweekofyear);
  // With Monday weeks and the four-day rule, week 1 of 2023 starts on 2 January. Sunday 1 January
  // 2023 is therefore counted from 3 January 2022: 363 / 7 + 1 gives week 52.
  if (day < start) start = first_week_start(year - 1, firstdayofweek, firstweekofyear);
  return static_cast<int>((day - start) / 7 + 1);
}

enum class Interval { Year, Quarter, Month, DayOfYear, Day, Weekday, Week, Hour, Minute, Second };

// Matches the whole text, folding only ASCII letters so that the locale plays no part. "m" means
// months and "n" minutes; an unknown text raises 5.
Interval parse_interval(std::string_view text) {
  std::string t;
  for (char c : text) t += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  if (t == "yyyy") return Interval::Year;
  if (t == "q") return Interval::Quarter;
  if (t == "m") return Interval::Month;
  if (t == "y") return Interval::DayOfYear;
  if (t == "d") return Interval::Day;
  if (t == "w") return Interval::Weekday;
  if (t == "ww") return Interval::Week;
  if (t == "h") return Interval::Hour;
  if (t == "n") return Interval::Minute;
  if (t == "s") return Interval::Second;
  raise(5);
}

std::string two_digits(int v) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "%02d", v);
  return buf;
}

// ---- Reading date texts ----

class DateReader {
 public:
  explicit DateReader(std::string_view text) : s_(text) {}

  // The serial of the whole text, or false.
  bool read(double* serial) {
    skip_blanks();
    const std::size_t start = pos_;
    i64 day = 0;
    bool have_date = read_date(&day);
    // A failed date attempt may have consumed characters: "10:30" gets as far as the colon before
    // it proves not to be a date, so the time must be read from the start again.
    if (!have_date) pos_ = start;
    i64 seconds = 0;
    bool have_time = false;
    if (have_date) {
      const std::size_t after_date = pos_;
      // A time counts only if a blank separates it from the date. Otherwise the position goes back
      // to the end of the date, and the end check below rejects whatever is left.
      if (skip_blanks() > 0 && read_time(&seconds)) {
        have_time = true;
      } else {
        pos_ = after_date;
      }
    } else {
      have_time = read_time(&seconds);
    }
    skip_blanks();
    // A time alone is accepted and keeps day 0, so "06:00" reads as 0.25.
    if ((!have_date && !have_time) || pos_ != s_.size()) return false;
    *serial = make_serial(day, static_cast<double>(seconds) / kSecondsPerDay);
    return true;
  }

 private:
  bool at_end() const { return pos_ >= s_.size(); }
  char peek() const { return at_end() ? '\0' : s_[pos_]; }
  static bool is_blank(char c) { return c == ' ' || c == '\t'; }
  static bool is_digit(char c) { return c >= '0' && c <= '9'; }
  static char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

  std::size_t skip_blanks() {
    const std::size_t from = pos_;
    while (!at_end() && is_blank(s_[pos_])) ++pos_;
    return pos_ - from;
  }

  bool take(char c) {
    if (peek() != c) return false;
    ++pos_;
    return true;
  }

  // A number of 1 to max_digits digits; *digits gets how many there were.
  bool number(int max_digits, i64* value, int* digits = nullptr) {
    int n = 0;
    i64 v = 0;
    while (!at_end() && is_digit(s_[pos_])) {
      // Too many digits is a failure, not a stop after max_digits. The position has moved by then
      // and *value is unset, so a caller that wants to try another form must restore the position
      // itself.
      if (++n > max_digits) return false;
      v = v * 10 + (s_[pos_] - '0');
      ++pos_;
    }
    if (n == 0) return false;
    *value = v;
    if (digits) *digits = n;
    return true;
  }

  // A full or three-letter English month name, case-blind.
  bool month_name(int* month) {
    std::size_t end = pos_;
    while (end < s_.size() && ((s_[end] >= 'a' && s_[end] <= 'z') || (s_[end] >= 'A' && s_[end] <= 'Z'))) {
      ++end;
    }
    const std::size_t len = end - pos_;
    if (len < 3) return false;
    for (int m = 0; m < 12; ++m) {
      const std::string_view name = kMonthNames[m];
      // The run of letters must be exactly three long or the full name, so "Sept" is refused.
      if (len != 3 && len != name.size()) continue;
      bool same = true;
      for (std::size_t i = 0; i < len && same; ++i) same = lower(s_[pos_ + i]) == lower(name[i]);
      if (same) {
        *month = m + 1;
        pos_ = end;
        return true;
      }
    }
    return false;
  }

  // A year of 1 to 4 digits; one or two digits take the two-digit window.
  bool year(i64* y) {
    int digits = 0;
    if (!number(4, y, &digits)) return false;
    // The window depends on the digits written, not on the value: "24" becomes 2024, while "0024"
    // stays 24 and make_day rejects it.
    if (digits <= 2) *y = window_year(*y);
    return true;
  }

  static bool make_day(i64 y, i64 m, i64 d, i64* day) {
    // The month test must come before days_in_month, which indexes a table by month.
    if (y < 100 || y > 9999 || m < 1 || m > 12 || d < 1 || d > days_in_month(y, static_cast<int>(m))) {
      return false;
    }
    *day = day_number(y, m, d);
    return true;
  }

  bool read_date(i64* day) {
    const std::size_t start = pos_;
    i64 a = 0, b = 0, c = 0, y = 0;
    int digits = 0;
    int month = 0;
    if (number(4, &a, &digits)) {
      // The digit count of the first number selects the form: four digits can only begin
      // yyyy-mm-dd, and fewer are a month before "/" or a day before "-".
      if (digits == 4) {  // yyyy-mm-dd
        return take('-') && number(2, &b) && take('-') && number(2, &c) && make_day(a, b, c, day);
      }
      if (take('/')) {  // M/d/yyyy
        return number(2, &b) && take('/') && year(&y) && make_day(y, a, b, day);
      }
      if (take('-')) {  // d-MMM-yy
        return month_name(&month) && take('-') && year(&y) && make_day(y, month, a, day);
      }
      return false;
    }
    pos_ = start;
    if (month_name(&month)) {  // MMMM d, yyyy
      if (skip_blanks() == 0 || !number(2, &b)) return false;
      const bool comma = take(',');
      // The year must be set apart by a blank, a comma or both: "May 5,2024" and "May 5 2024" are
      // read.
      if (skip_blanks() == 0 && !comma) return false;
      return year(&y) && make_day(y, month, b, day);
    }
    return false;
  }

  bool read_time(i64* seconds) {
    i64 h = 0, n = 0, s = 0;
    if (!number(2, &h) || !take(':') || !number(2, &n)) return false;
    // Seconds may be left out and stay 0, but a second colon must be followed by digits.
    if (take(':') && !number(2, &s)) return false;
    if (n > 59 || s > 59) return false;
    const std::size_t before_suffix = pos_;
    skip_blanks();
    const char c0 = lower(peek());
    if ((c0 == 'a' || c0 == 'p') && pos_ + 1 < s_.size() && lower(s_[pos_ + 1]) == 'm') {
      pos_ += 2;
      if (h < 1 || h > 12) return false;
      // 12 AM is hour 0 and 12 PM hour 12, so 12 is reduced to 0 before the afternoon's 12 hours
      // are added.
      h %= 12;
      if (c0 == 'p') h += 12;
    } else {
      pos_ = before_suffix;
      if (h > 23) return false;
    }
    *seconds = h * 3600 + n * 60 + s;
    return true;
  }

  std::string_view s_;
  std::size_t pos_ = 0;
};

}  // namespace

// Both bounds are exclusive and one day beyond the limits, so -657434.75, which is 18:00 on 1
// January 100, is valid. NaN fails both comparisons and is refused.
bool Is_Valid_Date_Serial(double serial) {
  // Any time on the last day is valid; on the first day the time counts back from -657434.
  return serial > static_cast<double>(kMinDay - 1) && serial < static_cast<double>(kMaxDay + 1);
}

DateParts Date_To_Parts(double serial) {
  const Moment m = split(serial);
  const Civil c = civil_date(m.day);
  return {static_cast<int>(c.year), c.month, c.day, static_cast<int>(m.seconds / 3600),
          static_cast<int>(m.seconds / 60 % 60), static_cast<int>(m.seconds % 60)};
}

// Accepts only real calendar dates and times and raises 5 otherwise; unlike DateSerial and
// TimeSerial, nothing carries over into the next unit.
double Parts_To_Date(const DateParts& p) {
  i64 day = 0;
  if (p.year < 100 || p.year > 9999 || p.month < 1 || p.month > 12 || p.day < 1 ||
      p.day > days_in_month(p.year, p.month) || p.hour < 0 || p.hour > 23 || p.minute < 0 ||
      p.minute > 59 || p.second < 0 || p.second > 59) {
    raise(5);
  }
  day = day_number(p.year, p.month, p.day);
  const i64 seconds = p.hour * 3600 + p.minute * 60 + p.second;
  return make_serial(day, static_cast<double>(seconds) / kSecondsPerDay);
}

// Months and days outside their usual range carry over: DateSerial(2024, 14, 0) takes February
// 2025 and steps back one day to 31 January 2025. The two-digit window applies before the carry,
// so year 29 with month 13 is January 2030.
double DateSerial(int year, int month, int day) {
  i64 y = window_year(year);
  const i64 m0 = static_cast<i64>(month) - 1;
  y += floor_div(m0, 12);
  const i64 m = m0 - floor_div(m0, 12) * 12 + 1;
  // Years far outside the range cannot come back into it through the day count.
  if (y < -100000 || y > 100000) raise(5);
  const i64 result = day_number(y, m, 1) + static_cast<i64>(day) - 1;
  if (!day_in_range(result)) raise(5);
  return static_cast<double>(result);
}

// Out-of-range parts carry into each other and into the day. TimeSerial(-1, 0, 0) totals -3600
// seconds, which is day -1 with 82800 seconds left, or 23:00 on 29 December 1899.
double TimeSerial(int hour, int minute, int second) {
  const i64 total = static_cast<i64>(hour) * 3600 + static_cast<i64>(minute) * 60 + second;
  const i64 day = floor_div(total, kSecondsPerDay);
  if (!day_in_range(day)) raise(5);
  const i64 rest = total - day * kSecondsPerDay;
  return make_serial(day, static_cast<double>(rest) / kSecondsPerDay);
}

int Year(double serial) { return Date_To_Parts(serial).year; }
int Month(double serial) { return Date_To_Parts(serial).month; }
int Day(double serial) { return Date_To_Parts(serial).day; }
int Hour(double serial) { return Date_To_Parts(serial).hour; }
int Minute(double serial) { return Date_To_Parts(serial).minute; }
int Second(double serial) { return Date_To_Parts(serial).second; }

// Numbers the days from 1 at the chosen first day: with Monday first, a Sunday gives (0 - 1 + 7) %
// 7 + 1 = 7.
int Weekday(double serial, int firstdayofweek) {
  const int first = check_first_day(firstdayofweek);
  return (day_of_week(split(serial).day) - (first - 1) + 7) % 7 + 1;
}

std::string MonthName(int month, bool abbreviate) {
  if (month < 1 || month > 12) raise(5);
  const std::string name = kMonthNames[month - 1];
  return abbreviate ? name.substr(0, 3) : name;
}

// Undoes Weekday's numbering, so both calls need the same firstdayofweek for the name to fit the
// number.
std::string WeekdayName(int weekday, bool abbreviate, int firstdayofweek) {
  const int first = check_first_day(firstdayofweek);
  if (weekday < 1 || weekday > 7) raise(5);
  const std::string name = kDayNames[(weekday - 1 + first - 1) % 7];
  return abbreviate ? name.substr(0, 3) : name;
}

// Calendar intervals move the day and keep the time of day; hours, minutes and seconds are added
// on the linear scale. An invalid starting serial raises 6, a result outside the range 5.
double DateAdd(std::string_view interval, double number, double serial) {
  const Interval what = parse_interval(interval);
  if (!Is_Valid_Date_Serial(serial)) raise(6);
  if (!std::isfinite(number)) raise(5);
  const double n = std::nearbyint(number);  // half to even in the default rounding mode
  // Beyond this no interval can stay inside the valid range (about 3.6 million days).
  if (std::fabs(n) > 1e12) raise(5);
  // The bound above keeps this cast and the multiplications by 12 and 7 below from overflowing.
  const i64 count = static_cast<i64>(n);

  const double whole = std::trunc(serial);
  const i64 day = static_cast<i64>(whole);
  const double fraction = std::fabs(serial - whole);

  i64 months = 0;
  i64 days = 0;
  double seconds = 0;
  switch (what) {
    case Interval::Year: months = count * 12; break;
    case Interval::Quarter: months = count * 3; break;
    case Interval::Month: months = count; break;
    case Interval::DayOfYear:
    case Interval::Day:
    case Interval::Weekday: days = count; break;
    case Interval::Week: days = count * 7; break;
    case Interval::Hour: seconds = n * 3600; break;
    case Interval::Minute: seconds = n * 60; break;
    case Interval::Second: seconds = n; break;
  }
  if (what == Interval::Hour || what == Interval::Minute || what == Interval::Second) {
    const double linear = to_linear(serial) + seconds / kSecondsPerDay;
    // Written as a negated range test so that the upper limit stays exclusive and all of 31
    // December 9999 is allowed.
    if (!(linear >= static_cast<double>(kMinDay) && linear < static_cast<double>(kMaxDay + 1))) {
      raise(5);
    }
    return from_linear(linear);
  }
  if (std::llabs(months) > 1'000'000 || std::llabs(days) > 10'000'000) raise(5);
  i64 target = day + days;
  if (months != 0) {
    const Civil c = civil_date(day);
    const i64 m0 = c.month - 1 + months;
    const i64 y = c.year + floor_div(m0, 12);
    const int m = static_cast<int>(m0 - floor_div(m0, 12) * 12 + 1);
    if (y < 100 || y > 9999) raise(5);
    // Keeps the result in the target month: 31 January 2024 plus one month is 29 February 2024.
    const int d = std::min(c.day, days_in_month(y, m));
    target = day_number(y, m, d);
  }
  if (!day_in_range(target)) raise(5);
  // Rebuilding from day and fraction keeps the time when the sign changes: -1.25 plus two days is
  // 1.25, still 06:00, where plain addition would give 0.75.
  return make_serial(target, fraction);
}

// Apart from "w", counts the unit boundaries crossed, not the time elapsed: 31 December 2023 to 1
// January 2024 is one year, and 10:59 to 11:00 is one hour. The result is negative when date2 is
// earlier.
long long DateDiff(std::string_view interval, double date1, double date2, int firstdayofweek,
                   int firstweekofyear) {
  const Interval what = parse_interval(interval);
  const int first = check_first_day(firstdayofweek);
  // Called only to raise 5 for a bad argument; the week rule does not affect the count.
  check_first_week(firstweekofyear);
  const Moment a = split(date1);
  const Moment b = split(date2);
  const Civil ca = civil_date(a.day);
  const Civil cb = civil_date(b.day);
  // Seconds from midnight of day 0, linear on both sides of zero because split counts seconds
  // forward within each day. They are negative before then, hence floor_div for hours and minutes.
  const i64 sa = a.day * kSecondsPerDay + a.seconds;
  const i64 sb = b.day * kSecondsPerDay + b.seconds;
  switch (what) {
    case Interval::Year: return cb.year - ca.year;
    case Interval::Quarter:
      return (cb.year * 4 + (cb.month - 1) / 3) - (ca.year * 4 + (ca.month - 1) / 3);
    case Interval::Month: return (cb.year * 12 + cb.month) - (ca.year * 12 + ca.month);
    case Interval::DayOfYear:
    case Interval::Day: return b.day - a.day;
    // Whole seven-day spans, truncated toward zero, so six days in either direction give 0. The
    // first day of the week plays no part.
    case Interval::Weekday: return (b.day - a.day) / 7;
    // Day `first` (1 = Sunday) is a first day of the week: 31 December 1899 was a Sunday.
    case Interval::Week: return floor_div(b.day - first, 7) - floor_div(a.day - first, 7);
    case Interval::Hour: return floor_div(sb, 3600) - floor_div(sa, 3600);
    case Interval::Minute: return floor_div(sb, 60) - floor_div(sa, 60);
    case Interval::Second: return sb - sa;
  }
  return 0;
}

// Reads one part after split has rounded to whole seconds. The first day of the week matters only
// to "w" and "ww" and the week rule only to "ww", but bad values raise 5 for each interval.
int DatePart(std::string_view interval, double serial, int firstdayofweek, int firstweekofyear) {
  const Interval what = parse_interval(interval);
  const int first = check_first_day(firstdayofweek);
  const int week_rule = check_first_week(firstweekofyear);
  const Moment m = split(serial);
  const Civil c = civil_date(m.day);
  switch (what) {
    case Interval::Year: return static_cast<int>(c.year);
    case Interval::Quarter: return (c.month - 1) / 3 + 1;
    case Interval::Month: return c.month;
    case Interval::DayOfYear: return static_cast<int>(m.day - day_number(c.year, 1, 1) + 1);
    case Interval::Day: return c.day;
    case Interval::Weekday: return (day_of_week(m.day) - (first - 1) + 7) % 7 + 1;
    case Interval::Week: return week_of_year(m.day, first, week_rule);
    case Interval::Hour: return static_cast<int>(m.seconds / 3600);
    case Interval::Minute: return static_cast<int>(m.seconds / 60 % 60);
    case Interval::Second: return static_cast<int>(m.seconds % 60);
  }
  return 0;
}

double CDate(std::string_view text) {
  double serial = 0;
  if (!DateReader(text).read(&serial)) raise(13);
  return serial;
}

// Only checks the range; the serial comes back unchanged, without rounding to seconds.
double CDate(double serial) {
  if (!Is_Valid_Date_Serial(serial)) raise(6);
  return serial;
}

bool IsDate(std::string_view text) {
  double serial = 0;
  return DateReader(text).read(&serial);
}

double DateValue(std::string_view text) { return DateValue(CDate(text)); }

// Cuts off the time without rounding. Day() rounds to seconds first, so for a serial within half a
// second of midnight it can name the following day while this keeps the earlier one.
double DateValue(double serial) {
  if (!Is_Valid_Date_Serial(serial)) raise(6);
  return std::trunc(serial) + 0.0;  // + 0.0 turns -0 into 0
}

double TimeValue(std::string_view text) { return TimeValue(CDate(text)); }

// The fraction without its sign, so -1.25 gives 0.25; it is not rounded to seconds.
double TimeValue(double serial) {
  if (!Is_Valid_Date_Serial(serial)) raise(6);
  return std::fabs(serial - std::trunc(serial));
}

// Leaves out the date on day 0 and the time at midnight on other days, so 0 is "12:00:00 AM",
// 45292 is "1/1/2024" and 45292.5 is "1/1/2024 12:00:00 PM".
std::string General_Date_Text(double serial) {
  const Moment m = split(serial);
  std::string out;
  if (m.day != 0) {
    const Civil c = civil_date(m.day);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%d/%d/%04d", c.month, c.day, static_cast<int>(c.year));
    out = buf;
  }
  if (m.day == 0 || m.seconds != 0) {
    const int h = static_cast<int>(m.seconds / 3600);
    // Hours 0 and 12 are both written as 12; the suffix tells them apart.
    const int h12 = h % 12 == 0 ? 12 : h % 12;
    if (!out.empty()) out += ' ';
    out += std::to_string(h12) + ':' + two_digits(static_cast<int>(m.seconds / 60 % 60)) + ':' +
           two_digits(static_cast<int>(m.seconds % 60)) + (h < 12 ? " AM" : " PM");
  }
  return out;
}

}  // namespace platform::rt
