// Conversions between runtime values and the en-US number texts the runtime reads and
// writes. No call here depends on the machine's locale.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/runtime/rt_variant.h"

namespace platform::rt {

// Typed conversions. Empty converts to 0, "" or False; Null raises 94; an array raises 13.
// Texts are read as en-US numbers (blanks around, sign, "$", "," between integer digits,
// ".", an E or D exponent, parentheses for a negative amount, &H and &O whole numbers);
// anything else raises 13. Whole-number conversions round half to even and raise 6 when
// the result does not fit; so do CSng, CDbl and CCur for texts beyond their range.
Integer CInt(const Variant& v);
Long CLng(const Variant& v);
Byte CByte(const Variant& v);
Single CSng(const Variant& v);
double CDbl(const Variant& v);
Currency CCur(const Variant& v);
// Also reads "True" and "False" in any case.
bool CBool(const Variant& v);
// Numbers as number_text writes them, Booleans "True"/"False", Dates as General Date.
std::string CStr(const Variant& v);

// True for numbers, Booleans and Empty, and for texts the typed conversions read
// (a text too large for a Double still counts); false for Dates, Null and arrays.
bool IsNumeric(const Variant& v);

// Rounds to `digits` decimals, half to even, keeping the value's type. Doubles are taken
// at the 15 significant digits their text shows (Singles at 7), so Round(2.675, 2) is
// 2.68 although the binary value lies just below the half. Negative digits raise 5.
double Round(double x, int digits = 0);
Single Round(Single x, int digits = 0);
Variant Round(const Variant& v, int digits = 0);

// The leading number of a text: blanks, tabs and line feeds are skipped anywhere in it;
// a sign, digits, ".", and an E or D exponent, or &H / &O digits (up to 16 bits read as an
// Integer, so "&HFFFF" is -1; wider ones as a Long). Stops at the first other character,
// returns 0 when there is no number and an infinity for a number beyond the Double range.
// Never raises.
double Val(std::string_view text);

// The strict reading for program files: an optional sign, digits with an optional ".",
// an optional E exponent, nothing else (no blanks, inf, nan or hexadecimal floats).
// nullopt for anything else or a number beyond the Double range.
std::optional<double> parse_decimal(std::string_view text);

// Number texts as CStr writes them: at most 15 (Double) or 7 (Single) significant digits,
// no trailing zeros, "0." before a fraction, an E+nn exponent only where %G would use one.
std::string number_text(double x);
std::string number_text(Single x);
std::string number_text(Currency x);
// The form of number_text(Single) with as many significant digits as it takes to read back
// the same Single (seven do not always suffice, nine always do); the exponent form begins
// where it does at seven digits.
std::string round_trip_text(Single x);

}  // namespace platform::rt
