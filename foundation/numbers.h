// Small value functions: checks that a typed text is a number of a given form, percentage
// texts, colour components and averages, signs and flags, a safe upper bound of a runtime
// array, file dates whose two-digit year may sit in the wrong century, the program's
// version texts, and the stock message for a command without a function.
//
// Colours are 32-bit values with red in the low byte, green in the second and blue in the
// third; a value with the top bit set names a system colour and is translated before any
// arithmetic that needs the real colour. Dates are runtime dates (days since 30 December
// 1899); the date 2.0, 1 January 1900 at midnight, stands for no date in file lists.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/runtime/rt_variant.h"

namespace korvo {

// The no-date value of file lists: 1 January 1900, midnight.
inline constexpr double No_File_Date = 2.0;

// Not empty, and every character a digit 0-9.
bool Is_All_Digits(std::string_view text);
// Not empty, the first character a digit, "+" or "-", every other one a digit (a lone sign
// passes).
bool Is_Signed_Integer(std::string_view text);
// Not empty; an optional sign first, then digits with at most one "." among them. No digit is
// needed: "-", "." and "-." pass.
bool Is_Decimal_Number(std::string_view text);
// Not empty; every character a digit, the text's only "." or its only "%" (anywhere).
bool Is_Percent_Number(std::string_view text);

// A percentage text as a fraction: with a "%", the number before the first "%" times 0.01
// (what follows is ignored); without, the number itself, or times 0.01 when it is above limit,
// so that with limit 1 the texts 50%, 50 and 0.5 all give one half. Numbers are read as the
// runtime reads them ("." decimal point); a text that is no number raises RuntimeError 13.
float Percent_Text_To_Fraction(std::string_view text, float limit);

// Reads a text as the runtime's CLng reads it (whole numbers round half to even) without
// raising: true and the value when it converts and fits in 32 bits; false, and value left as it
// was, for a text that is no number ("", "abc") or a number that does not fit.
bool Read_Long_Text(std::string_view text, std::int32_t& value);
// The same as CSng reads it: false for a text that is no number or beyond a Single's range.
bool Read_Single_Text(std::string_view text, float& value);

// The colour's low byte; (colour \ 256) and 255; (colour \ 65536) and 255, the division
// truncating toward zero (a negative value is not translated first).
std::uint8_t Red_Component(std::int32_t color);
std::uint8_t Green_Component(std::int32_t color);
std::uint8_t Blue_Component(std::int32_t color);

// Both colours translated (a system colour becomes its colour; one that cannot be translated
// counts as black), then each component the truncated mean of the two.
std::int32_t Average_Colors(std::int32_t color_a, std::int32_t color_b);

// 1 for a value of 0 or above, else -1.
std::int32_t Sign_Of(double value);
// 1 when the value is not 0 (a true flag of -1 gives 1), else 0: for counting true flags and
// building bit masks.
std::int32_t Is_Nonzero(std::int16_t value);
// True for the variant type codes 2 to 5: Integer, Long, Single, Double.
bool Is_Numeric_Var_Type(std::int32_t type_code);

// The upper bound of the dimension (from 1) of the array the value holds; -1 when it holds no
// array, the array has no storage yet, or the dimension does not exist.
std::int32_t Safe_Ubound(const platform::rt::Variant& array, int dimension);
std::int32_t Safe_Ubound(const platform::rt::Array& array, int dimension);

// The century window of Normalize_File_Date. Its pivot year is 0 until the first call,
// which sets it to the current year less 50; it then stays for the rest of the run.
struct File_Date_Window {
  std::int32_t Pivot_Year = 0;
};
// The window of the running program.
File_Date_Window& Program_File_Date_Window();

// Corrects a date read from a file or typed into a grid, where a two-digit year may have
// landed in the wrong century, with "now" from the current clock:
// the pivot is raised by whole centuries while it is below 1930; the no-date value becomes
// the current date and time; a year below the pivot or above pivot + 100 moves forward by
// whole centuries until it reaches the pivot, unless it lies more than 100 years after the
// pivot, which gives the no-date value; date_only drops the time of day. Any failure on the
// way (a date out of range) gives the no-date value.
double Normalize_File_Date(double date, bool date_only,
                           File_Date_Window& window = Program_File_Date_Window());

// The program's version: 3.3, revision 1.
inline constexpr int Version_Major = 3;
inline constexpr int Version_Minor = 3;
inline constexpr int Version_Revision = 1;

// Major, ".", minor with two digits, ".", revision with four: "3.03.0001". Written into every
// file the program saves.
std::string Return_Version_Text();
std::string Version_Text(int major, int minor, int revision);
// Major, ".", minor \ 10 with one digit, then the letter whose code is 96 + (minor mod 10), so
// minor 3 gives "3.0c" (1 is "a"). The about text shows it before the full version text.
std::string Return_Version_Letter_Text();
std::string Version_Letter_Text(int major, int minor);

// Tells the user "Feature Not Implemented" (OK button, exclamation icon, application title).
void Feature_Not_Implemented();

}  // namespace korvo
