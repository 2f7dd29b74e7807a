// The forms runtime's Format: named formats and user formats for numbers, dates and texts,
// in the en-US forms ("." decimal point, "," thousands, m/d/yyyy, AM/PM).
//
// User formats for numbers have up to four sections, positive;negative;zero;null. A missing
// or empty negative section formats the value with the first section and a leading "-"; a
// missing or empty zero section uses the first. Tokens: 0 and # digit placeholders, "."
// decimal point, "," thousands separator (commas right before the decimal point divide by
// 1000 each), % (multiplies by 100), E- E+ e- e+ exponent. Dates: d dd ddd dddd ddddd dddddd
// w ww m mm mmm mmmm q y yy yyyy h hh n nn s ss ttttt AM/PM am/pm A/P a/p AMPM c, "/" and
// ":"; m after h is the minute. Texts: @ (character or blank) & (character or nothing),
// < lower case, > upper case, ! fill from the left; a second section serves "" and Null.
// Everywhere: "\" escapes one character, "..." is literal text, other characters stand
// for themselves.
//
// Rounding: the value is first written with 15 significant digits (7 for a Single), then
// rounded half away from zero at the last digit shown, so 0.125 with "0.00" gives "0.13".
#pragma once

#include <string>
#include <string_view>

#include "platform/runtime/rt_date.h"

namespace platform::rt {

// A number. An empty format gives the number's plain text (15 or 7 significant digits).
// A format with date tokens shows the number as a date serial (6 outside the date range).
std::string Format(double value, std::string_view format, bool is_single = false,
                   int firstdayofweek = vbSunday, int firstweekofyear = vbFirstJan1);
// A Date. An empty format gives the General Date text; number formats show the serial.
std::string Format_Date(double serial, std::string_view format, int firstdayofweek = vbSunday,
                        int firstweekofyear = vbFirstJan1);
// A text. Text formats apply as they stand; under number or date formats a text that reads
// as a number or a date is formatted as one, any other text comes back unchanged.
std::string Format_String(std::string_view text, std::string_view format,
                          int firstdayofweek = vbSunday, int firstweekofyear = vbFirstJan1);
// A Boolean: "True"/"False" with an empty format, Yes/No, True/False and On/Off by name,
// and -1 or 0 under number formats.
std::string Format_Bool(bool value, std::string_view format);
// Null: the fourth section of a number format, the second of a text format, otherwise "".
std::string Format_Null(std::string_view format);
// Empty: "" with an empty format or a text format, otherwise formatted as 0.
std::string Format_Empty(std::string_view format);

}  // namespace platform::rt
