/*
 * Checks how numbers, dates, texts, Booleans, Null and Empty are turned into text by a format
 * string. The kind of format decides the path as much as the kind of value: a number under a date
 * format is read as a serial, a date under a number format shows its serial, and text that reads
 * as a number or date is converted first. Number tables go through expect_numbers, the others
 * through their own loops. Values that cannot be shown as a number or date raise error 6.
 */
#include "platform/runtime/rt_format.h"

#include <functional>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "platform/runtime/rt_date.h"
#include "platform/runtime/rt_error.h"
#include "platform/runtime/tests/rt_raised.h"

namespace platform::rt {
namespace {

using test::raised;

struct NumberCase {
  const char* name;
  double value;
  const char* format;
  const char* text;
};

void expect_numbers(const NumberCase* begin, const NumberCase* end) {
  for (const NumberCase* c = begin; c != end; ++c) {
    EXPECT_EQ(Format(c->value, c->format), c->text) << c->name;
  }
}

// Deduces the table length from the array type, so a new row needs no count. The call inside
// passes two pointers and therefore reaches the plain overload, not this template again.
template <std::size_t N>
void expect_numbers(const NumberCase (&cases)[N]) {
  expect_numbers(cases, cases + N);
}

TEST(RtFormatNumber, FormatsTheFoundationUses) {
  // Percent scales before rounding: 0.123456 becomes 12.3456 and then 12.35%. The sign is taken
  // from the value and not from the rounded digits, so -0.0004 prints as -0.000.
  const NumberCase cases[] = {
      {"0: half rounds up", 2.5, "0", "3"},
      {"0: below half rounds down", 1234.4, "0", "1234"},
      {"0: negative", -2.5, "0", "-3"},
      {"0: zero", 0, "0", "0"},
      {"0.000: pads", 2.2, "0.000", "2.200"},
      {"0.000: rounds the written digits", 1.0005, "0.000", "1.001"},
      {"0.000: a negative rounding to zero keeps its sign", -0.0004, "0.000", "-0.000"},
      {"#0.00: below one", 0.5, "#0.00", "0.50"},
      {"#0.00: binary value below the half", 12.345, "#0.00", "12.35"},
      {"#0.00: negative", -0.125, "#0.00", "-0.13"},
      {"#0.0: carry into a new digit", 99.96, "#0.0", "100.0"},
      {"#0.0: tiny", 0.04, "#0.0", "0.0"},
      {"0.0##: trailing # dropped", 1.5, "0.0##", "1.5"},
      {"0.0##: all places", 1.23456, "0.0##", "1.235"},
      {"0.0##: whole number", 2, "0.0##", "2.0"},
      {"0.0##: binary noise is not shown", 0.1 + 0.2, "0.0##", "0.3"},
      {"###0.00: below one keeps the 0", 0.5, "###0.00", "0.50"},
      {"###0.00: more digits than placeholders", 12345.678, "###0.00", "12345.68"},
      {"#0.00%: scaled by 100", 0.0125, "#0.00%", "1.25%"},
      {"#0.00%: one", 1, "#0.00%", "100.00%"},
      {"#0.00%: rounds after scaling", 0.123456, "#0.00%", "12.35%"},
  };
  expect_numbers(cases);
}

TEST(RtFormatNumber, RoundsTheFifteenDigitTextHalfAwayFromZero) {
  // Rounding works on the decimal text with 15 significant digits, not on the binary value. The
  // double for 1.005 lies slightly below it and would round to 1.00; its 15-digit text ends in a
  // true half and gives 1.01. The same limit turns the digits of 123456789012345678 after the
  // fifteenth into zeros.
  const NumberCase cases[] = {
      {"percent with optional digit", 0.0125, "0.0#%", "1.25%"},
      {"2.5 to a whole number", 2.5, "0", "3"},
      {"3.5 to a whole number", 3.5, "0", "4"},
      {"-2.5 to a whole number", -2.5, "0", "-3"},
      {"0.125 is exact in binary", 0.125, "0.00", "0.13"},
      {"1.005 is written 1.00500000000000", 1.005, "0.00", "1.01"},
      {"2.675 is written 2.67500000000000", 2.675, "0.00", "2.68"},
      {"only 15 digits are significant", 123456789012345678.0, "0", "123456789012346000"},
      {"large whole number", 1e20, "0", "100000000000000000000"},
      {"rounding to nothing", 0.0004, "0.00", "0.00"},
      {"half of the last place shown", 0.005, "0.00", "0.01"},
  };
  expect_numbers(cases);
}

// The third argument marks a value that came from a float. Widened to double, 0.1f is about
// 0.10000000149, and 15 digits would show that noise; with the flag only seven digits count and
// the rest are filled with zeros.
TEST(RtFormatNumber, SinglesKeepSevenDigits) {
  const float tenth = 0.1f;
  EXPECT_EQ(Format(tenth, "0.000000000"), "0.100000001") << "as a Double";
  EXPECT_EQ(Format(tenth, "0.000000000", true), "0.100000000");
  EXPECT_EQ(Format(1.1f, "0.0000000000", true), "1.1000000000");
  EXPECT_EQ(Format(1.0f / 3.0f, "", true), "0.3333333");
  EXPECT_EQ(Format(1.0 / 3.0, ""), "0.333333333333333");
  EXPECT_EQ(Format(2.5f, "0", true), "3");
}

TEST(RtFormatNumber, EmptyFormatGivesThePlainText) {
  const NumberCase cases[] = {
      {"fraction", 1234.5, "", "1234.5"},
      {"below one", 0.5, "", "0.5"},
      {"negative", -3, "", "-3"},
      {"large gets an exponent", 1e20, "", "1E+20"},
      {"tiny gets an exponent", 0.00001, "", "1E-05"},
  };
  expect_numbers(cases);
}

TEST(RtFormatNumber, PicksTheSectionBySign) {
  // Sections stand for positive, negative and zero. A negative section replaces the minus sign, so
  // -5 under 0;(0) is (5) without one. An empty section falls back to the first, and then the sign
  // returns: -5 under 0;; is -5. The automatic sign precedes the whole section, literals included.
  const NumberCase cases[] = {
      {"positive, two sections", 5, "0;(0)", "5"},
      {"negative, two sections", -5, "0;(0)", "(5)"},
      {"zero, two sections", 0, "0;(0)", "0"},
      {"zero section", 0, R"(0.00;(0.00);\z\e\r\o)", "zero"},
      {"negative, three sections", -1.5, R"(0.00;(0.00);\z\e\r\o)", "(1.50)"},
      {"empty negative section uses the first with a sign", -5, "0;;", "-5"},
      {"empty zero section uses the first", 0, "0.0;-0.0;", "0.0"},
      {"leading blank sections", -5, " ##0; -##0", " -5"},
      {"leading blank sections, positive", 5, " ##0; -##0", " 5"},
      {"negative section of literals", -1, R"(0;\N\e\g)", "Neg"},
      {"sign goes before leading literals", -5, R"(\$0.00)", "-$5.00"},
  };
  expect_numbers(cases);
}

TEST(RtFormatNumber, PlacesDigitsThousandsAndScaling) {
  // A comma between digit placeholders groups, while commas right before the point or the end each
  // divide by 1000. Scaling precedes rounding: 1234567 under #,##0, is 1234.567 and prints 1,235.
  // Each percent sign multiplies by 100, so 0.5 with two of them is 5000. Digits that exceed the
  // placeholders are still written.
  const NumberCase cases[] = {
      {"grouping", 1234567, "#,##0", "1,234,567"},
      {"grouping short number", 123, "#,##0", "123"},
      {"grouping zero", 0, "#,##0", "0"},
      {"grouping negative", -1234, "#,##0", "-1,234"},
      {"grouping with decimals", 1234.5, "#,##0.00", "1,234.50"},
      {"grouping covers zero placeholders", 5, "0,000", "0,005"},
      {"one comma before the point divides by 1000", 1234567, "#,##0,", "1,235"},
      {"two commas divide by a million", 1234567890, "0,,", "1235"},
      {"scaling before decimals", 1234567, "0,,.0", "1.2"},
      {"scaled half rounds up", 500, "0,", "1"},
      {"# shows nothing for zero", 0, "#", ""},
      {"# before the point drops the zero", 0.5, "#.##", ".5"},
      {"point stays without decimals", 1, "0.##", "1."},
      {"no integer placeholders still shows the integer", 12.5, ".00", "12.50"},
      {"no integer placeholders below one", 0.5, ".00", ".50"},
      {"digits fill from the right around literals", 5551234567.0, "(###) ###-####", "(555) 123-4567"},
      {"percent multiplies each time", 0.5, "0%%", "5000%%"},
      {"escaped percent does not scale", 50, R"(  0\%)", "  50%"},
      {"literal-only format shows no digits", 5, "zero", "zero"},
  };
  expect_numbers(cases);
}

TEST(RtFormatNumber, WritesScientificNotation) {
  // The integer placeholders set how many digits stand before the point, and the exponent follows:
  // 12345 under 00.0E+0 is 12.3E+3. Rounding can add a digit, so 9.96 becomes 10.0 and has to be
  // shifted to 1.0e+1.
  const NumberCase cases[] = {
      {"E+", 12345, "0.00E+00", "1.23E+04"},
      {"E+ small", 0.00012345, "0.00E+00", "1.23E-04"},
      {"E+ zero", 0, "0.00E+00", "0.00E+00"},
      {"E+ negative value", -12345, "0.00E+00", "-1.23E+04"},
      {"E- hides a plus", 12345, "0.00E-00", "1.23E04"},
      {"E- shows a minus", 0.00012345, "0.00E-00", "1.23E-04"},
      {"lower case e", 9.96, "0.0e+0", "1.0e+1"},
      {"two integer digits", 12345, "00.0E+0", "12.3E+3"},
      {"three-digit exponent", 1e100, "0E+0", "1E+100"},
      {"# in the exponent", 1.5, "0.0E+#", "1.5E+0"},
      {"Scientific", 1234.5, "Scientific", "1.23E+03"},
      {"e without a sign is literal", 5, "0e", "5e"},
  };
  expect_numbers(cases);
}

TEST(RtFormatNumber, LiteralsEscapesAndQuotes) {
  // Escapes and quotes must be recognised before sections are split and placeholders counted. In
  // 0\;0 both zeros belong to one section, and 5 fills the right one, giving 0;5.
  const NumberCase cases[] = {
      {"escaped dollar", 5, R"(\$0.00)", "$5.00"},
      {"quoted text", 5, R"("Total: "0)", "Total: 5"},
      {"letters stand for themselves next to digits", 5, "0 days", "5 days"},
      {"escaped semicolon splits no section", 5, R"(0\;0)", "0;5"},
      {"quoted semicolon splits no section", 5, R"(0" ; "0)", "0 ; 5"},
      {"quoted digits are literal", 5, R"("0#"0)", "0#5"},
      {"unterminated quote runs to the end", 5, R"(0" units)", "5 units"},
      {"trailing backslash is dropped", 5, R"(0\)", "5"},
      {"second point is literal", 1.5, "0.0.0", "1.5.0"},
  };
  expect_numbers(cases);
}

TEST(RtFormatNamed, EveryNamedFormat) {
  const double evening = 46368.7654;  // Saturday 12 December 2026, 18:22:11
  // Date names read the number as a serial. The three two-word switches such as Yes/No only ask
  // whether the value is zero, so 5 is Yes as well as -1.
  const NumberCase cases[] = {
      {"General Number", 1234.5, "General Number", "1234.5"},
      {"General Number large", 1e20, "General Number", "1E+20"},
      {"Currency", 1234.5, "Currency", "$1,234.50"},
      {"Currency negative", -1234.5, "Currency", "($1,234.50)"},
      {"Currency zero", 0, "Currency", "$0.00"},
      {"Fixed", 1234.567, "Fixed", "1234.57"},
      {"Fixed below one", 0.5, "Fixed", "0.50"},
      {"Standard", 1234567.891, "Standard", "1,234,567.89"},
      {"Percent", 0.1234, "Percent", "12.34%"},
      {"Scientific", 1234.5, "Scientific", "1.23E+03"},
      {"Yes/No zero", 0, "Yes/No", "No"},
      {"Yes/No non-zero", 5, "Yes/No", "Yes"},
      {"True/False", -1, "True/False", "True"},
      {"On/Off", 0, "On/Off", "Off"},
      {"General Date", evening, "General Date", "12/12/2026 6:22:11 PM"},
      {"Long Date", evening, "Long Date", "Saturday, December 12, 2026"},
      {"Medium Date", evening, "Medium Date", "12-Dec-26"},
      {"Short Date", evening, "Short Date", "12/12/2026"},
      {"Long Time", evening, "Long Time", "6:22:11 PM"},
      {"Medium Time", evening, "Medium Time", "06:22 PM"},
      {"Short Time", evening, "Short Time", "18:22"},
      {"names are case-blind", evening, "medium date", "12-Dec-26"},
  };
  expect_numbers(cases);
  // Adding the time works because the date lies after day zero; before it the time would have to
  // be subtracted. Day 5 and hour 2 show the leading zeros that the evening value cannot.
  const double afternoon = DateSerial(2026, 3, 5) + TimeSerial(14, 7, 0);
  EXPECT_EQ(Format_Date(afternoon, "Medium Date"), "05-Mar-26");
  EXPECT_EQ(Format_Date(afternoon, "Medium Time"), "02:07 PM");
  EXPECT_EQ(Format_Date(afternoon, "Long Date"), "Thursday, March 05, 2026");
}

TEST(RtFormatDate, EveryDateToken) {
  struct Case {
    const char* name;
    double serial;
    const char* format;
    const char* text;
  };
  const double evening = 46368.7654;  // Saturday 12 December 2026, 18:22:11
  // Day 2, month 1 and 03:04:05 are all single digits and all different, so a swapped token or a
  // missing zero shows up.
  const double morning = DateSerial(2026, 1, 2) + TimeSerial(3, 4, 5);  // a Friday
  const double old = -1.25;                                           // Friday 29 Dec 1899, 06:00
  // The letter m means the minute directly after an hour token and the month elsewhere: h:mm:ss m
  // ends in 12, the month, not 22. An AM/PM marker also changes hours written before it, as h
  // AM/PM gives 6 PM, so the format must be known as a whole before the hour is written.
  const Case cases[] = {
      {"d", evening, "d", "12"},
      {"d without zero", morning, "d", "2"},
      {"dd", morning, "dd", "02"},
      {"ddd", evening, "ddd", "Sat"},
      {"dddd", evening, "dddd", "Saturday"},
      {"ddddd", evening, "ddddd", "12/12/2026"},
      {"dddddd", evening, "dddddd", "Saturday, December 12, 2026"},
      {"w", evening, "w", "7"},
      {"ww", evening, "ww", "50"},
      {"m", morning, "m", "1"},
      {"mm", morning, "mm", "01"},
      {"mmm", evening, "mmm", "Dec"},
      {"mmmm", evening, "mmmm", "December"},
      {"q", evening, "q", "4"},
      {"y is the day of the year", evening, "y", "346"},
      {"yy", morning, "yy", "26"},
      {"yyyy", evening, "yyyy", "2026"},
      {"h", morning, "h", "3"},
      {"hh", morning, "hh", "03"},
      {"h 24-hour", evening, "h", "18"},
      {"n", morning, "n", "4"},
      {"nn", morning, "nn", "04"},
      {"s", morning, "s", "5"},
      {"ss", morning, "ss", "05"},
      {"ttttt", evening, "ttttt", "6:22:11 PM"},
      {"AM/PM", evening, "AM/PM", "PM"},
      {"am/pm", morning, "am/pm", "am"},
      {"A/P", evening, "A/P", "P"},
      {"a/p", morning, "a/p", "a"},
      {"AMPM", morning, "AMPM", "AM"},
      {"AM/PM makes hours 12-hour", evening, "h AM/PM", "6 PM"},
      {"midnight is 12 AM", 0.02, "hh AM/PM", "12 AM"},
      {"noon is 12 PM", 0.52, "hh A/P", "12 P"},
      {"c", evening, "c", "12/12/2026 6:22:11 PM"},
      {"c of a whole date", 46368, "c", "12/12/2026"},
      {"m after h is the minute", evening, "h:m", "18:22"},
      {"mm after hh is the minute", morning, "hh:mm", "03:04"},
      {"m after h:mm:ss is the month again", evening, "h:mm:ss m", "18:22:11 12"},
      {"sortable stamp", evening, "yyyy-mm-dd hh:nn:ss", "2026-12-12 18:22:11"},
      {"file name stamp", evening, "-yyyymmdd-hhnnss", "-20261212-182211"},
      {"upper-case tokens", evening, "YYYY-MM-DD", "2026-12-12"},
      {"escaped and quoted letters", evening, R"(\d "day" d)", "d day 12"},
      {"before 1900", old, "yyyy-mm-dd hh:nn dddd", "1899-12-29 06:00 Friday"},
      {"c before 1900", old, "c", "12/29/1899 6:00:00 AM"},
      {"first valid year", kMinDateSerial, "yyyy yy", "0100 00"},
      {"time alone", 0.75, "hh:nn", "18:00"},
  };
  for (const auto& c : cases) EXPECT_EQ(Format_Date(c.serial, c.format), c.text) << c.name;

  EXPECT_EQ(Format_Date(evening, "w", vbMonday), "6");
  EXPECT_EQ(Format_Date(DateSerial(2027, 1, 1), "ww", vbMonday, vbFirstFourDays), "53");
  EXPECT_EQ(Format(evening, "yyyy-mm-dd"), "2026-12-12") << "a number under a date format";
  EXPECT_EQ(raised([] { Format(1e9, "yyyy"); }), 6);
}

TEST(RtFormatDate, DatesUnderOtherFormats) {
  EXPECT_EQ(Format_Date(46368.7654, ""), "12/12/2026 6:22:11 PM");
  EXPECT_EQ(Format_Date(0.5, ""), "12:00:00 PM");
  // A number format sees the bare serial, a text format the General Date text. The range check
  // holds without a format too, as the last line shows.
  EXPECT_EQ(Format_Date(46368.75, "0.00"), "46368.75");
  EXPECT_EQ(Format_Date(46368, ">@"), "12/12/2026") << "text formats take the General Date text";
  EXPECT_EQ(raised([] { Format_Date(kMaxDateSerial + 1, ""); }), 6);
}

TEST(RtFormatText, PlaceholdersCaseAndFill) {
  struct Case {
    const char* name;
    const char* text;
    const char* format;
    const char* result;
  };
  // Placeholders fill from the right unless ! is given, and spare ones become blanks. Width counts
  // characters: C3 A9 is one UTF-8 character in two bytes, so @@ adds one blank. The literal
  // before "a" is split because a hex escape would take that letter as another digit.
  const Case cases[] = {
      {"@ pads on the left", "ab", "@@@", " ab"},
      {"& adds nothing", "ab", "&&&", "ab"},
      {"! fills from the left", "ab", "!@@@", "ab "},
      {"extra characters come first", "abcd", "@@", "abcd"},
      {"extra characters come last with !", "abcd", "!@@", "abcd"},
      {"literals between placeholders", "ab", "@-@", "a-b"},
      {"literals around", "ab", "(@@@)", "( ab)"},
      {"> upper case without placeholders", "Photo", ">", "PHOTO"},
      {"< lower case", "Photo", "<@@@@@@", " photo"},
      {"upper case beyond ASCII", "\xC3\xA9" "a", ">@@@@", "  \xC3\x89" "A"},
      {"placeholders count characters, not bytes", "\xC3\xA9", "@@", " \xC3\xA9"},
      {"second section for empty text", "", R"(@;\(\n\o\n\e\))", "(none)"},
      {"first section for other text", "x", R"(@;\(\n\o\n\e\))", "x"},
      {"letters beside placeholders are literal", "5", "@ days", "5 days"},
      {"empty format", "as is", "", "as is"},
  };
  for (const auto& c : cases) EXPECT_EQ(Format_String(c.text, c.format), c.result) << c.name;
  EXPECT_EQ(Format(5, "@@@"), "  5") << "numbers under text formats use their plain text";
}

TEST(RtFormatText, TextsThatReadAsNumbersOrDates) {
  struct Case {
    const char* name;
    const char* text;
    const char* format;
    const char* result;
  };
  // The text is converted before a section is picked, which is why "-5" reaches the negative
  // section. Text that does not convert is returned as it is, without an error.
  const Case cases[] = {
      {"number text", "12.5", "0.00", "12.50"},
      {"number text with grouping", "1,234.5", "#,##0.0", "1,234.5"},
      {"negative number text takes the negative section", "-5", "0;(0)", "(5)"},
      {"number text under a named format", "0.25", "Percent", "25.00%"},
      {"date text", "12/12/2026", "yyyy-mm-dd", "2026-12-12"},
      {"date text under a named format", "2026-12-12", "Long Date", "Saturday, December 12, 2026"},
      {"other text is unchanged", "abc", "0.00", "abc"},
      {"other text under a date format", "abc", "yyyy", "abc"},
      {"empty text is no number", "", "0", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(Format_String(c.text, c.format), c.result) << c.name;
}

TEST(RtFormatOther, BooleansNullAndEmpty) {
  EXPECT_EQ(Format_Bool(true, ""), "True");
  EXPECT_EQ(Format_Bool(false, ""), "False");
  EXPECT_EQ(Format_Bool(true, "Yes/No"), "Yes");
  EXPECT_EQ(Format_Bool(false, "On/Off"), "Off");
  EXPECT_EQ(Format_Bool(true, "True/False"), "True");
  // Under number formats True counts as -1, so it takes the negative section where there is one.
  EXPECT_EQ(Format_Bool(true, "0"), "-1");
  EXPECT_EQ(Format_Bool(true, "0;(0)"), "(1)");
  EXPECT_EQ(Format_Bool(false, R"(0;0;\n\o)"), "no");

  // Null uses the fourth section of a number format and the second of a text format. Without such
  // a section the result is an empty text, even under a named format.
  EXPECT_EQ(Format_Null(R"(0;-0;0;\N\/\A)"), "N/A");
  EXPECT_EQ(Format_Null("0.00"), "");
  EXPECT_EQ(Format_Null(R"(@;\-)"), "-");
  EXPECT_EQ(Format_Null("Short Date"), "");
  EXPECT_EQ(Format_Null(""), "");

  // Empty counts as zero under number formats and as empty text under text formats, where the
  // second section applies.
  EXPECT_EQ(Format_Empty(""), "");
  EXPECT_EQ(Format_Empty("0.00"), "0.00");
  EXPECT_EQ(Format_Empty(R"(@;\n\o\n\e)"), "none");
  EXPECT_EQ(Format_Empty("Yes/No"), "No");
}

TEST(RtFormatOther, ValuesNoDoubleCanHoldOverflow) {
  // Infinity and NaN have no digits to place, so they raise an error under any format here, with
  // or without placeholders.
  EXPECT_EQ(raised([] { Format(std::numeric_limits<double>::infinity(), "0"); }), 6);
  EXPECT_EQ(raised([] { Format(std::numeric_limits<double>::quiet_NaN(), ""); }), 6);
}

}  // namespace
}  // namespace platform::rt
