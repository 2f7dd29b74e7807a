// Date built-ins and the Format family at run time, over the runtime's dates and Format
// (en-US names and forms). A Null date gives Null where the runtime's functions do.
#include <cmath>
#include <string>

#include "formulas/builtins_eval.h"
#include "formulas/token_codes.h"
#include "platform/runtime/rt_convert.h"
#include "platform/runtime/rt_date.h"
#include "platform/runtime/rt_format.h"
#include "platform/runtime/rt_variant.h"

namespace korvo::builtins {

namespace rt = platform::rt;
namespace tc = token_code;
using rt::Variant;

namespace {

// A value as a Date serial: texts are read as dates, numbers are serials.
double date_serial(const Variant& v) {
  // There is no test for Null here, so a function that answers Null for a Null date must test
  // before it calls this.
  if (const auto* t = v.get_if<rt::DateTime>()) return t->serial;
  if (const auto* s = v.get_if<std::string>()) return rt::CDate(*s);
  return rt::CDate(rt::CDbl(v));
}

Variant date_value(double serial) { return Variant(rt::DateTime{serial}); }

// The first day of the week and the first week of the year; 0 is the system's (en-US:
// Sunday, the week of 1 January).
int first_day(Args args, std::size_t i) {
  // An argument left out and an explicit 0 both end as Sunday, and anything outside 0 to 7 raises
  // 5. The index differs between functions: 1 for Weekday, 2 for Format and DatePart, 3 for
  // DateDiff.
  const std::int64_t d = i < args.size() ? rt::CLng(args[i]) : rt::vbSunday;
  if (d < 0 || d > 7) Raise(5);
  return d == 0 ? rt::vbSunday : static_cast<int>(d);
}

int first_week(Args args, std::size_t i) {
  const std::int64_t w = i < args.size() ? rt::CLng(args[i]) : rt::vbFirstJan1;
  // The range is shorter than for the day: 0 to 3, with 0 and a missing argument both meaning the
  // week of 1 January.
  if (w < 0 || w > 3) Raise(5);
  return w == 0 ? rt::vbFirstJan1 : static_cast<int>(w);
}

// Raises an overflow instead of letting the cast below drop the upper bits: 32768 would otherwise
// come out as -32768.
rt::Integer integer(std::int64_t v) {
  if (v < -32768 || v > 32767) Raise(6);
  return static_cast<rt::Integer>(v);
}

// The type of the value picks the formatter, so each special type has to be caught before the last
// line, where CDbl would turn it into a plain number and lose what it was.
std::string format_value(const Variant& v, std::string_view format, int day, int week) {
  if (v.is_null()) return rt::Format_Null(format);
  if (v.is_empty()) return rt::Format_Empty(format);
  if (const bool* b = v.get_if<bool>()) return rt::Format_Bool(*b, format);
  if (const auto* t = v.get_if<rt::DateTime>()) return rt::Format_Date(t->serial, format, day, week);
  if (const auto* s = v.get_if<std::string>()) return rt::Format_String(*s, format, day, week);
  // A Single has a branch of its own because the flag after the format is true for it and false
  // for all other numbers; after CDbl the two could not be told apart.
  if (const auto* f = v.get_if<rt::Single>()) return rt::Format(*f, format, true, day, week);
  return rt::Format(rt::CDbl(v), format, false, day, week);
}

// FormatNumber, FormatCurrency and FormatPercent: a user format built from the options
// (digits after the point, a leading zero, parentheses for negative values, grouping),
// where -1 for the digits and -2 for the others mean the en-US defaults.
Variant format_amount(std::uint32_t code, Args args) {
  const double value = rt::CDbl(args[0]);
  // Empty counts as left out, so a caller can skip an option in the middle. The default is -1 for
  // the digits at index 1 and -2 for the options after them.
  auto option = [&](std::size_t i) -> std::int64_t {
    return i < args.size() && !args[i].is_empty() ? rt::CLng(args[i]) : (i == 1 ? -1 : -2);
  };
  const std::int64_t digits = option(1);
  if (digits < -1 || digits > 99) Raise(5);
  auto flag = [&](std::size_t i, bool fallback) {
    // Any number but 0 and -2 switches the option on, so True, which is -1, works as expected.
    const std::int64_t f = option(i);
    return f == -2 ? fallback : f != 0;
  };
  const bool leading_zero = flag(2, true);
  // Only currency puts negative amounts in parentheses unless told otherwise.
  const bool parentheses = flag(3, code == tc::Kw_FORMATCURRENCY);
  const bool grouping = flag(4, true);
  // The body grows from left to right: whole part, decimal places, then the currency or percent
  // sign. Without a leading zero, the last 0 of the whole part becomes #, which shows nothing for
  // 0.5 before the point.
  std::string body = grouping ? (leading_zero ? "#,##0" : "#,###") : (leading_zero ? "0" : "#");
  const std::int64_t places = digits == -1 ? 2 : digits;
  // With no places the point is left out as well, so 3 is shown as "3" and not as "3."
  if (places > 0) body += "." + std::string(static_cast<std::size_t>(places), '0');
  if (code == tc::Kw_FORMATCURRENCY) body = "$" + body;
  // In a user format the percent sign also multiplies by 100, so the value is passed on unscaled:
  // 0.25 is shown as 25.00%.
  if (code == tc::Kw_FORMATPERCENT) body += "%";
  // A second section after the semicolon applies to negative values. It repeats the finished body,
  // so the signs added above appear in both: default currency gives "$#,##0.00;($#,##0.00)". Signs
  // have to be added before this line for that reason.
  const std::string format = parentheses ? body + ";(" + body + ")" : body;
  return Variant(rt::Format(value, format));
}

Variant format_date_time(Args args) {
  const double serial = date_serial(args[0]);
  // The second argument selects one of five fixed forms, 0 to 4; other numbers raise 5 in the
  // default case.
  const std::int64_t named = args.size() > 1 ? rt::CLng(args[1]) : 0;
  switch (named) {
    case 0: return Variant(rt::General_Date_Text(serial));
    case 1: return Variant(rt::Format_Date(serial, "Long Date"));
    case 2: return Variant(rt::Format_Date(serial, "Short Date"));
    case 3: return Variant(rt::Format_Date(serial, "Long Time"));
    case 4: return Variant(rt::Format_Date(serial, "Short Time"));
    default: Raise(5);
  }
}

}  // namespace

std::optional<Variant> Date_Function(std::uint32_t code, Args args) {
  switch (code) {
    // CDate goes straight to the conversion with no Null answer, unlike DateValue and TimeValue
    // below.
    case tc::Kw_CDATE: return date_value(date_serial(args[0]));
    case tc::Kw_DATEVALUE:
    case tc::Kw_TIMEVALUE: {
      const Variant& v = args[0];
      if (v.is_null()) return null_value();
      const bool time = code == tc::Kw_TIMEVALUE;
      // Texts go to the runtime's own text versions, which read the date or time part directly.
      // Other values become a serial first, from which the wanted part is then taken.
      if (const auto* s = v.get_if<std::string>())
        return date_value(time ? rt::TimeValue(*s) : rt::DateValue(*s));
      const double serial = date_serial(v);
      return date_value(time ? rt::TimeValue(serial) : rt::DateValue(serial));
    }
    case tc::Kw_ISDATE:
      if (args[0].get_if<rt::DateTime>()) return Variant(true);
      if (const auto* s = args[0].get_if<std::string>()) return Variant(rt::IsDate(*s));
      // A number is not a date for IsDate, although CDate would accept it as a serial.
      return Variant(false);
    case tc::Kw_YEAR:
    case tc::Kw_MONTH:
    case tc::Kw_DAY:
    case tc::Kw_HOUR:
    case tc::Kw_MINUTE:
    case tc::Kw_SECOND:
    // The seven functions share the Null answer and the conversion to a serial; the inner switch
    // picks the part, and Weekday is its default, so a further case label here needs its own line
    // there.
    case tc::Kw_WEEKDAY: {
      if (args[0].is_null()) return null_value();
      const double s = date_serial(args[0]);
      int part = 0;
      switch (code) {
        case tc::Kw_YEAR: part = rt::Year(s); break;
        case tc::Kw_MONTH: part = rt::Month(s); break;
        case tc::Kw_DAY: part = rt::Day(s); break;
        case tc::Kw_HOUR: part = rt::Hour(s); break;
        case tc::Kw_MINUTE: part = rt::Minute(s); break;
        case tc::Kw_SECOND: part = rt::Second(s); break;
        default: part = rt::Weekday(s, first_day(args, 1)); break;
      }
      return Variant(static_cast<rt::Integer>(part));
    }
    case tc::Kw_DATEADD: {
      // Only the date decides about Null; a Null interval raises 94 through Text_Argument.
      if (args[2].is_null()) return null_value();
      return date_value(rt::DateAdd(Text_Argument(args[0]), rt::CDbl(args[1]), date_serial(args[2])));
    }
    case tc::Kw_DATEDIFF: {
      // Either date being Null makes the answer Null, before the interval text is looked at.
      if (args[1].is_null() || args[2].is_null()) return null_value();
      const long long d = rt::DateDiff(Text_Argument(args[0]), date_serial(args[1]),
                                       date_serial(args[2]), first_day(args, 3), first_week(args, 4));
      // The difference comes back in 64 bits and is tested before it is narrowed. Counted in
      // seconds, two dates about 69 years apart no longer fit a Long and raise 6.
      if (d < -2147483648LL || d > 2147483647LL) Raise(6);
      return Variant(static_cast<rt::Long>(d));
    }
    case tc::Kw_DATEPART: {
      if (args[1].is_null()) return null_value();
      return Variant(integer(rt::DatePart(Text_Argument(args[0]), date_serial(args[1]),
                                          first_day(args, 2), first_week(args, 3))));
    }
    case tc::Kw_DATESERIAL:
      // CInt bounds each part to the Integer range; what to do with a month 13 or a day 0 is left
      // to the runtime's DateSerial.
      return date_value(rt::DateSerial(rt::CInt(args[0]), rt::CInt(args[1]), rt::CInt(args[2])));
    case tc::Kw_TIMESERIAL:
      return date_value(rt::TimeSerial(rt::CInt(args[0]), rt::CInt(args[1]), rt::CInt(args[2])));
    case tc::Kw_MONTHNAME: {
      const bool abbreviate = args.size() > 1 ? rt::CBool(args[1]) : false;
      return Variant(rt::MonthName(rt::CLng(args[0]), abbreviate));
    }
    case tc::Kw_WEEKDAYNAME: {
      const bool abbreviate = args.size() > 1 ? rt::CBool(args[1]) : false;
      return Variant(rt::WeekdayName(rt::CLng(args[0]), abbreviate, first_day(args, 2)));
    }
    case tc::Kw_FORMAT: {
      const std::string format = args.size() > 1 ? Text_Argument(args[1]) : std::string();
      return Variant(format_value(args[0], format, first_day(args, 2), first_week(args, 3)));
    }
    case tc::Kw_FORMATCURRENCY:
    case tc::Kw_FORMATNUMBER:
    case tc::Kw_FORMATPERCENT: return format_amount(code, args);
    case tc::Kw_FORMATDATETIME: return format_date_time(args);
    default: return std::nullopt;
  }
}

}  // namespace korvo::builtins
