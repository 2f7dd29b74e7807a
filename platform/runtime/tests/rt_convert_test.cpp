/*
 * Checks the conversions between runtime types: to whole numbers, Currency, Single, Double,
 * Boolean and text, along with Round, IsNumeric, Val and parse_decimal. Two rules recur: ties go
 * to the even neighbour, and the range is checked on the rounded value. The text readers differ in
 * strictness, from Val, which takes what it can from the front, through CDbl, which accepts en-US
 * number forms, to parse_decimal, which accepts a bare decimal only. Several tests feed the same
 * text to different readers, so a change in one reader's grammar should be weighed against the
 * others' tables.
 */
#include "platform/runtime/rt_convert.h"

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "platform/runtime/rt_date.h"
#include "platform/runtime/tests/rt_raised.h"

namespace platform::rt {
namespace {

using test::cur;
using test::raised;

// One row for the three whole-number conversions. Results are widened to 64 bits so that Byte,
// Integer and Long rows fit one table.
struct WholeCase {
  const char* name;
  std::function<std::int64_t(const Variant&)> convert;
  Variant input;
  std::int64_t expected;
};

// These wrappers take a const Variant&, so an input such as 2.5 or "2.5" is converted from a
// Variant and not from the bare C++ type.
const auto cint = [](const Variant& v) -> std::int64_t { return CInt(v); };
const auto clng = [](const Variant& v) -> std::int64_t { return CLng(v); };
const auto cbyte = [](const Variant& v) -> std::int64_t { return CByte(v); };

// A tie goes to the even neighbour: 2.5 gives 2 and 3.5 gives 4, while 2.5000000000000004 is past
// the half and gives 3. Rounding comes before the range check, so -32768.5 rounds to -32768 and
// still fits an Integer.
TEST(RtConvertRounding, WholeNumberConversionsRoundHalfToEven) {
  const WholeCase cases[] = {
      {"CInt 2.5", cint, 2.5, 2},
      {"CInt 3.5", cint, 3.5, 4},
      {"CInt -2.5", cint, -2.5, -2},
      {"CInt -3.5", cint, -3.5, -4},
      {"CInt 0.5", cint, 0.5, 0},
      {"CInt just above a half", cint, 2.5000000000000004, 3},
      {"CInt just below a half", cint, 2.4999999999999996, 2},
      {"CInt Single 1.5", cint, 1.5f, 2},
      {"CInt Currency 2.5", cint, cur(2.5), 2},
      {"CInt Currency -3.5", cint, cur(-3.5), -4},
      {"CInt Currency 2.5001", cint, cur(2.5001), 3},
      {"CInt text 2.5", cint, "2.5", 2},
      {"CInt lowest", cint, -32768.5, -32768},
      {"CInt True", cint, true, -1},
      {"CInt Empty", cint, Variant(), 0},
      {"CInt Date", cint, DateTime{2.5}, 2},
      {"CLng 32767.5", clng, 32767.5, 32768},
      {"CLng 2.5", clng, 2.5, 2},
      {"CLng lowest", clng, -2147483648.5, -2147483647 - 1},
      {"CLng text with exponent", clng, "1E3", 1000},
      {"CLng text 6.5", clng, " 6.5 ", 6},
      {"CByte 254.5", cbyte, 254.5, 254},
      {"CByte 255.4", cbyte, 255.4, 255},
  };
  for (const auto& c : cases) {
    // Keeps 0 when the conversion raises, so for a row that expects 0, such as CInt Empty, only
    // the check on raised can notice the failure.
    std::int64_t got = 0;
    EXPECT_EQ(raised([&] { got = c.convert(c.input); }), 0) << c.name;
    EXPECT_EQ(got, c.expected) << c.name;
  }
}

// The digits are taken as a bit pattern of the target's width: &HFFFF is 65535, which as 16 bits
// is 65535 - 65536 = -1 for CInt but stays 65535 for CLng. A pattern too wide for the target
// raises 6, as the &H10000 row of the error test shows.
TEST(RtConvertRounding, HexAndOctalTextsWrapIntoTheTargetType) {
  const WholeCase cases[] = {
      {"CInt &HFFFF is -1", cint, "&HFFFF", -1},
      {"CInt &H8000", cint, "&H8000", -32768},
      {"CInt &O177777", cint, "&O177777", -1},
      {"CLng &HFFFF is a Long", clng, "&HFFFF", 65535},
      {"CLng &HFFFFFFFF is -1", clng, "&hffffffff", -1},
      {"CLng &O17", clng, "&o17", 15},
      {"CByte &HFF", cbyte, "&HFF", 255},
  };
  for (const auto& c : cases) {
    std::int64_t got = 0;
    EXPECT_EQ(raised([&] { got = c.convert(c.input); }), 0) << c.name;
    EXPECT_EQ(got, c.expected) << c.name;
  }
  // For a Double the pattern is still read as 32 bits, so eight F digits give -1 and not
  // 4294967295.
  EXPECT_EQ(CDbl("&HFFFFFFFF"), -1);
  EXPECT_EQ(CDbl("&H10"), 16);
}

// Overflow is 6, an unreadable text or an array is 13, and Null is 94. Upper limits are tested
// after rounding: 32767.5 ties to the even 32768 and 255.5 to 256, both out of range. The Currency
// text ending in .58075 lies half a step above the largest amount, and its even neighbour, .5808,
// no longer fits.
TEST(RtConvertErrors, ConversionsRaiseOverflowMismatchAndNullErrors) {
  const struct {
    const char* name;
    std::function<void()> call;
    int error;
  } cases[] = {
      {"CInt 32768", [] { CInt(32768); }, 6},
      {"CInt 32767.5 rounds out of range", [] { CInt(32767.5); }, 6},
      {"CInt -32769", [] { CInt(-32769.0); }, 6},
      {"CInt text &H10000", [] { CInt("&H10000"); }, 6},
      {"CInt NaN", [] { CInt(std::numeric_limits<double>::quiet_NaN()); }, 6},
      {"CInt Currency 40000", [] { CInt(cur(40000)); }, 6},
      {"CLng 2147483647.5", [] { CLng(2147483647.5); }, 6},
      {"CLng text above 32 bits", [] { CLng("&H100000000"); }, 6},
      {"CByte -1", [] { CByte(-1); }, 6},
      {"CByte 255.5 rounds to 256", [] { CByte(255.5); }, 6},
      {"CByte True is -1", [] { CByte(true); }, 6},
      {"CSng 1E39", [] { CSng(1e39); }, 6},
      {"CSng text 1E39", [] { CSng("1E39"); }, 6},
      {"CDbl text 1E400", [] { CDbl("1E400"); }, 6},
      {"CDbl text with 400 digits", [] { CDbl(std::string(400, '9')); }, 6},
      {"CCur 1E15", [] { CCur(1e15); }, 6},
      {"CCur text one step past the largest", [] { CCur("922337203685477.5808"); }, 6},
      {"CCur text rounding past the largest", [] { CCur("922337203685477.58075"); }, 6},
      {"CCur text 1E20", [] { CCur("1E20"); }, 6},
      {"CInt text abc", [] { CInt("abc"); }, 13},
      {"CDbl empty text", [] { CDbl(""); }, 13},
      {"CBool text maybe", [] { CBool("maybe"); }, 13},
      {"CDbl array", [] { CDbl(Array{{0, 0}}); }, 13},
      {"CStr array", [] { CStr(Array{{0, 0}}); }, 13},
      {"CInt Null", [] { CInt(Null{}); }, 94},
      {"CDbl Null", [] { CDbl(Null{}); }, 94},
      {"CStr Null", [] { CStr(Null{}); }, 94},
      {"CBool Null", [] { CBool(Null{}); }, 94},
      {"CCur Null", [] { CCur(Null{}); }, 94},
  };
  for (const auto& c : cases) EXPECT_EQ(raised(c.call), c.error) << c.name;
}

// Commas are skipped without regard to groups of three, so "1,2,3" is 123. Parentheses negate, and
// a dollar sign may stand on either side of the minus. D works as an exponent letter like E. A
// value too small for a Double becomes 0, whereas one too large raises 6.
TEST(RtConvertText, ReadsEnUsNumberTexts) {
  const struct {
    const char* text;
    double value;
  } cases[] = {
      {"12", 12},
      {"  12\t", 12},
      {"-1.5", -1.5},
      {"+3", 3},
      {"1,234.5", 1234.5},
      {"1,2,3", 123},
      {"$1,000", 1000},
      {"-$2", -2},
      {"$-2", -2},
      {"($5.25)", -5.25},
      {"( 7 )", -7},
      {"1e3", 1000},
      {"1.5E-2", 0.015},
      {"1D2", 100},
      {"2.5e+1", 25},
      {".5", 0.5},
      {"5.", 5},
      {"&H10", 16},
      {"&O17", 15},
      {"-0", 0},
      {"0.1", 0.1},
      {"1e-400", 0},
  };
  for (const auto& c : cases) {
    // No row expects -999, so a value left over from a raised error cannot pass for a result.
    double got = -999;
    EXPECT_EQ(raised([&] { got = CDbl(c.text); }), 0) << c.text;
    EXPECT_EQ(got, c.value) << c.text;
    // -0 equals 0 in the check above, so only the sign bit can show that the text "-0" came back
    // as negative zero.
    EXPECT_FALSE(std::signbit(got) && got == 0) << c.text << " gives -0";
    EXPECT_TRUE(IsNumeric(c.text)) << c.text;
  }
}

// CDbl and IsNumeric must agree on these refusals. Some rows are one step from an accepted form:
// ",5" has a comma before any digit, "(-5)" negates twice, and "&O8" uses a digit octal lacks.
// Others, such as "0x10", "inf" and "nan", are spellings that C number parsers accept, so handing
// the text straight to one would let them through.
TEST(RtConvertText, RejectsTextsThatAreNoNumber) {
  const char* const cases[] = {
      "", " ", "abc", "1.2.3", "1e", "1e+", ",5", "(-5)", "(5", "5)", "--5", "$",
      "1 2", "0x10", "inf", "nan", "Infinity", "&H", "&HG", "&H1G", "1,5.5.", "12abc",
      "- 5", "&O8", "1_000",
  };
  for (const char* text : cases) {
    EXPECT_EQ(raised([&] { CDbl(text); }), 13) << text;
    EXPECT_FALSE(IsNumeric(text)) << text;
  }
}

// The answer is not the same as whether a conversion succeeds. A Date is not numeric although CInt
// converts one, and "1E400" is numeric although CDbl raises 6 for it, because the form of the text
// counts and not its range.
TEST(RtConvertText, IsNumericByValueType) {
  const struct {
    const char* name;
    Variant value;
    bool numeric;
  } cases[] = {
      {"Empty", Variant(), true},
      {"Boolean", true, true},
      {"Currency", cur(1), true},
      {"Byte", Byte{1}, true},
      {"Date", DateTime{1}, false},
      {"Null", Null{}, false},
      {"array", Array{{0, 1}}, false},
      {"text beyond the Double range", "1E400", true},
  };
  for (const auto& c : cases) EXPECT_EQ(IsNumeric(c.value), c.numeric) << c.name;
}

TEST(RtConvertText, CSngReadsTextStraightToSingle) {
  // Through a Double first, 1.00000005960464477539062500001 would round twice and land
  // on 1; read directly it is just above the half and rounds up.
  EXPECT_EQ(CSng("1.00000005960464477539062500001"), std::nextafter(1.0f, 2.0f));
  // Text must give the same Single as the literal 0.1f, with the surrounding blanks ignored.
  EXPECT_EQ(CSng(" 0.1 "), 0.1f);
  EXPECT_EQ(CSng(Variant(2.5)), 2.5f);
}

// The words are matched without regard to case or outer blanks. Other text is read as a number,
// where zero in any of the tested spellings, "0", "0.0" or "&H0", is False and the nonzero -1 and
// 2.5 are True.
TEST(RtConvertText, CBoolReadsTrueFalseAndNumbers) {
  const struct {
    const char* name;
    Variant value;
    bool expected;
  } cases[] = {
      {"True", "True", true},
      {"true lower case", "true", true},
      {"FALSE with blanks", " FALSE ", false},
      {"text 0", "0", false},
      {"text -1", "-1", true},
      {"text 0.0", "0.0", false},
      {"text &H0", "&H0", false},
      {"Double 2.5", 2.5, true},
      {"Currency 0", Currency{0}, false},
      {"Empty", Variant(), false},
  };
  for (const auto& c : cases) EXPECT_EQ(CBool(c.value), c.expected) << c.name;
}

// One step is 0.0001, and ties are judged in steps: 1.23455 is 12345.5 steps and goes to 12346,
// while 1.23445 is 12344.5 and goes to 12344. The text ending in .58065 ties between the last two
// steps and takes the even one, which is the maximum minus 1.
TEST(RtConvertCurrency, KeepsFourDecimalsRoundedHalfToEven) {
  const struct {
    const char* name;
    Variant value;
    // Compared as the raw integer, because near the limits neighbouring steps would collapse into
    // one double.
    std::int64_t scaled;
  } cases[] = {
      {"1.23455 rounds up to even 6", 1.23455, 12346},
      {"1.23445 rounds down to even 4", 1.23445, 12344},
      {"text 0.00005 rounds to 0", "0.00005", 0},
      {"text 0.00015 rounds to 0.0002", "0.00015", 2},
      {"-2.5", -2.5, -25000},
      {"Long", 7, 70000},
      {"True", true, -10000},
      {"text ($1,234.56)", "($1,234.56)", -12345600},
      {"text of the largest", "922337203685477.5807", std::numeric_limits<std::int64_t>::max()},
      {"text of the lowest", "-922337203685477.5808", std::numeric_limits<std::int64_t>::min()},
      {"text rounding into the last step", "922337203685477.58065", std::numeric_limits<std::int64_t>::max() - 1},
      {"text with an exponent", "1.5E3", 15000000},
      {"text below half a step", "0.00004999", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(CCur(c.value).scaled, c.scaled) << c.name;
}

// Ties are judged on the decimal as written, not on the stored binary value. 2.675 is stored
// slightly below itself, yet it counts as 267.5 hundredths and goes to the even 268, giving 2.68;
// 1.005 counts as 100.5 and goes to 100. Doubles from 2^53 up have no fraction, so they must come
// back unchanged, without loss from scaling.
TEST(RtConvertRound, RoundsAtDecimalsHalfToEven) {
  const struct {
    const char* name;
    double x;
    int digits;
    double expected;
  } cases[] = {
      {"2.5", 2.5, 0, 2},
      {"3.5", 3.5, 0, 4},
      {"-2.5", -2.5, 0, -2},
      {"0.5", 0.5, 0, 0},
      {"9.5", 9.5, 0, 10},
      {"-0.4 gives 0", -0.4, 0, 0},
      {"0.125 to 2", 0.125, 2, 0.12},
      {"0.135 to 2", 0.135, 2, 0.14},
      {"2.675 as written ties up to 2.68", 2.675, 2, 2.68},
      {"2.665 as written ties down to 2.66", 2.665, 2, 2.66},
      {"1.005 to 2", 1.005, 2, 1.0},
      {"1234.5678 to 2", 1234.5678, 2, 1234.57},
      {"99.95 carries to 100", 99.95, 1, 100},
      {"0.04 to 0", 0.04, 0, 0},
      {"0.06 to 1 decimal", 0.06, 1, 0.1},
      {"beyond 15 digits unchanged", 0.1 + 0.2, 16, 0.1 + 0.2},
      {"large whole number unchanged", 1e20, 2, 1e20},
      {"2^53 + 2 unchanged", 9007199254740994.0, 0, 9007199254740994.0},
  };
  for (const auto& c : cases) {
    const double got = Round(c.x, c.digits);
    EXPECT_EQ(got, c.expected) << c.name;
    // Rounding -0.4 must give plain 0, which the equality check alone cannot tell from -0.
    EXPECT_FALSE(std::signbit(got) && got == 0) << c.name << " gives -0";
  }
  // A Single argument is rounded to the nearest Single, so the expected values carry the f suffix;
  // 0.12f and 0.12 are different numbers.
  EXPECT_EQ(Round(2.5f), 2.0f);
  EXPECT_EQ(Round(0.125f, 2), 0.12f);
  // A negative digit count raises 5 instead of rounding to tens or hundreds.
  EXPECT_EQ(raised([] { Round(1.5, -1); }), 5);
}

// The result keeps the argument's type, except that text becomes a Double. A Currency is rounded
// in its own steps: 1.2345 to three decimals is 1234.5 thousandths and goes to the even 1234, or
// 1.234. Asking for more than its four decimals leaves it unchanged.
TEST(RtConvertRound, VariantRoundKeepsTheValueType) {
  const struct {
    const char* name;
    Variant value;
    int digits;
    int var_type;
    double expected;
  } cases[] = {
      {"Single", 2.5f, 0, vbSingle, 2},
      {"Double", 3.5, 0, vbDouble, 4},
      {"Currency tie to even 4", cur(1.2345), 3, vbCurrency, 1.234},
      {"Currency tie to even 6", cur(1.2355), 3, vbCurrency, 1.236},
      {"negative Currency", cur(-2.5), 0, vbCurrency, -2},
      {"Currency digits past its scale", cur(1.2345), 6, vbCurrency, 1.2345},
      {"Integer", Integer{7}, 0, vbInteger, 7},
      {"text becomes Double", "2.5", 0, vbDouble, 2},
      {"Date", DateTime{45000.75}, 0, vbDate, 45001},
  };
  for (const auto& c : cases) {
    const Variant r = Round(c.value, c.digits);
    EXPECT_EQ(VarType(r), c.var_type) << c.name;
    EXPECT_EQ(CDbl(r), c.expected) << c.name;
  }
  // Null passes through here, unlike in CDbl or CStr, which raise 94.
  EXPECT_TRUE(Round(Variant(Null{})).is_null());
}

// Reading stops at the first character that cannot continue the number, and blanks, tabs and line
// feeds between digits are skipped, but a carriage return ends it. Hex and octal values up to
// 65535 wrap as 16 bits, so &H8000 is -32768, while &H10000 is 65536. Larger ones keep their low
// 32 bits, so &H1FFFFFFFF is -1. An incomplete exponent, as in "1e+", is dropped and the 1 kept.
TEST(RtConvertVal, ReadsTheLeadingNumber) {
  const struct {
    const char* text;
    double value;
  } cases[] = {
      {"  12 34abc", 1234},
      {"&H10", 16},
      {"&HFFFF", -1},
      {"&H7FFF", 32767},
      {"&H8000", -32768},
      {"&H10000", 65536},
      {"&HFFFFFFFF", -1},
      {"&H1FFFFFFFF", -1},
      {"&O17", 15},
      {"&o177777", -1},
      {"&H1G", 1},
      {"1D3", 1000},
      {"1d-2", 0.01},
      {"-.5e1", -5},
      {"", 0},
      {"abc", 0},
      {"1e", 1},
      {"1e+", 1},
      {"2E 1", 20},
      {"3.14.15", 3.14},
      {"1\t2\n3", 123},
      {"1\r2", 1},
      {"+7", 7},
      {"- 7", -7},
      {"--7", 0},
      {"1,000", 1},
      {"$5", 0},
      {"&H", 0},
      {"&", 0},
      {".", 0},
      {"-0", 0},
      {"12abc34", 12},
      {"1e-999", 0},
      {"0.1", 0.1},
  };
  for (const auto& c : cases) {
    const double got = Val(c.text);
    EXPECT_EQ(got, c.value) << '"' << c.text << '"';
    EXPECT_FALSE(std::signbit(got) && got == 0) << c.text << " gives -0";
  }
  // Overflow gives a signed infinity here, where CDbl raises 6.
  EXPECT_EQ(Val("1e999"), std::numeric_limits<double>::infinity());
  EXPECT_EQ(Val("-1" + std::string(400, '0')), -std::numeric_limits<double>::infinity());
  // The exponent itself does not fit 64 bits, so it must saturate; wrapping round could turn it
  // into a small or negative one.
  EXPECT_EQ(Val("1e99999999999999999999999"), std::numeric_limits<double>::infinity());
}

// The whole text must be a decimal: blanks, commas, a D exponent and words such as "inf" are
// refused. Overflow also gives no value, but underflow gives 0, even for an exponent too long for
// an integer type.
TEST(RtConvertParse, StrictDecimalReading) {
  const struct {
    const char* text;
    // Separates a refusal from a real 0, which "1e-400" yields.
    std::optional<double> value;
  } cases[] = {
      {"1.5", 1.5},
      {"-2", -2},
      {"+2", 2},
      {".5", 0.5},
      {"5.", 5},
      {"1e3", 1000},
      {"1E-3", 0.001},
      {"1e+3", 1000},
      {"0.30000000000000004", 0.30000000000000004},
      {"1.7976931348623157e308", 1.7976931348623157e308},
      {"1e-400", 0},
      {"1e-99999999999999999999999", 0},
      {"", std::nullopt},
      {" 1", std::nullopt},
      {"1 ", std::nullopt},
      {"inf", std::nullopt},
      {"-inf", std::nullopt},
      {"nan", std::nullopt},
      {"infinity", std::nullopt},
      {"0x1p3", std::nullopt},
      {"1e", std::nullopt},
      {"1e400", std::nullopt},
      {"-1e400", std::nullopt},
      {"1.8e308", std::nullopt},
      {"1e99999999999999999999999", std::nullopt},
      {"1,000", std::nullopt},
      {"$1", std::nullopt},
      {"1d3", std::nullopt},
      {".", std::nullopt},
      {"-", std::nullopt},
      {"1.2.3", std::nullopt},
      {"1e5x", std::nullopt},
      {"&H10", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(parse_decimal(c.text), c.value) << '"' << c.text << '"';
}

// Fifteen significant digits hide binary noise, so 0.1 + 0.2, stored as 0.30000000000000004, shows
// as 0.3. An exponent appears when the whole part needs more than fifteen digits or the value is
// below 0.0001: 1E+15 and 1E-05 have one, 0.0001 does not. It carries a sign and at least two
// digits.
TEST(RtConvertText, DoubleTextsShowFifteenDigitsAndGeneralExponents) {
  const struct {
    const char* name;
    double x;
    const char* text;
  } cases[] = {
      {"half", 0.5, "0.5"},
      {"negative quarter", -0.25, "-0.25"},
      {"0.1 + 0.2", 0.1 + 0.2, "0.3"},
      {"negative zero", -0.0, "0"},
      {"one third", 1.0 / 3, "0.333333333333333"},
      {"two thirds rounds the last digit", 2.0 / 3, "0.666666666666667"},
      {"whole", 100, "100"},
      {"fifteen nines", 999999999999999.0, "999999999999999"},
      {"1E+15 takes an exponent", 1e15, "1E+15"},
      {"1E+16", 1e16, "1E+16"},
      {"rounds to fifteen digits", 123456789012345678.0, "1.23456789012346E+17"},
      {"1E-04 stays fixed", 0.0001, "0.0001"},
      {"1E-05", 0.00001, "1E-05"},
      {"1.5E-05", 1.5e-5, "1.5E-05"},
      {"three-digit exponent", 1e100, "1E+100"},
      {"largest", 1.7976931348623157e308, "1.79769313486232E+308"},
      {"smallest", 4.9406564584124654e-324, "4.94065645841247E-324"},
      {"negative with fraction", -1234.5, "-1234.5"},
      {"rounding carries into a new digit", 9.9999999999999999e14, "1E+15"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CStr(c.x), c.text) << c.name;
    EXPECT_EQ(number_text(c.x), c.text) << c.name;
  }
}

// The switch to an exponent follows the seven digits: 1234567 fits and stays fixed, while 16777216
// has eight and becomes 1.677722E+07, losing its last digit.
TEST(RtConvertText, SingleTextsShowSevenDigits) {
  const struct {
    const char* name;
    Single x;
    const char* text;
  } cases[] = {
      {"9.9^0.5 as a Single", CSng(std::pow(9.9, 0.5)), "3.146426"},
      {"0.1", 0.1f, "0.1"},
      {"one third", 1.0f / 3, "0.3333333"},
      {"seven digits", 1234567.0f, "1234567"},
      {"2^24 takes an exponent", 16777216.0f, "1.677722E+07"},
      {"1E-05", 1e-5f, "1E-05"},
      {"largest", std::numeric_limits<Single>::max(), "3.402823E+38"},
      {"negative zero", -0.0f, "0"},
      {"Single 0.1 + 0.2", 0.1f + 0.2f, "0.3"},
  };
  for (const auto& c : cases) EXPECT_EQ(CStr(c.x), c.text) << c.name;
}

// CStr cuts a Single to seven digits, which may not read back to the same value. Here one third
// needs eight, 0.33333334, while 0.1 still needs just one.
TEST(RtConvertText, RoundTripSingleTextsTakeTheDigitsTheyNeed) {
  const struct {
    Single x;
    const char* text;
  } cases[] = {
      {0.1f, "0.1"},
      {1.0f / 3, "0.33333334"},
      {123456.79f, "123456.79"},
      {16777216.0f, "1.6777216E+07"},
      {1e-7f, "1E-07"},
      {0.0001f, "0.0001"},
      {std::numeric_limits<Single>::max(), "3.4028235E+38"},
      {-0.0f, "0"},
      {-2.5f, "-2.5"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(round_trip_text(c.x), c.text);
    // Reading the text again must restore the Single. The -0.0f row passes because 0 equals -0, so
    // its sign is not kept.
    EXPECT_EQ(CSng(Variant(std::string(c.text))), c.x) << c.text;
  }
}

// Currency text drops trailing zeros. Two rows guard the sign: -1 step has a whole part of 0,
// which cannot carry the minus by itself, and the lowest amount has no positive counterpart in 64
// bits, so negating it before printing would overflow.
TEST(RtConvertText, OtherValueTexts) {
  const struct {
    const char* name;
    Variant value;
    const char* text;
  } cases[] = {
      {"Empty", Variant(), ""},
      {"True", true, "True"},
      {"False", false, "False"},
      {"Integer", Integer{-32768}, "-32768"},
      {"Long", 2147483647, "2147483647"},
      {"Byte", Byte{255}, "255"},
      {"Currency fraction", cur(1.5), "1.5"},
      {"Currency smallest step", Currency{-1}, "-0.0001"},
      {"Currency whole", cur(10000), "10000"},
      {"Currency all four decimals", Currency{123456789}, "12345.6789"},
      {"Currency lowest", Currency{std::numeric_limits<std::int64_t>::min()}, "-922337203685477.5808"},
      {"text stays", "a b", "a b"},
  };
  for (const auto& c : cases) EXPECT_EQ(CStr(c.value), c.text) << c.name;
  // Compared with General_Date_Text instead of a fixed string, so this test ties the two together
  // without fixing the date format.
  EXPECT_EQ(CStr(DateTime{45000.25}), General_Date_Text(45000.25)) << "dates read as General Date";
}

}  // namespace
}  // namespace platform::rt
