/*
 * Checks the number helpers: which typed texts are accepted, how texts become values, how colours
 * are split and averaged, and how file dates and version texts are formed. Tables of named rows
 * drive most tests. Failure shows in two ways that the tests keep apart: some functions raise a
 * runtime error with a number, others answer with a flag or a fixed value. The file date tests
 * install a fake clock first, because the window of accepted years is derived from the current
 * year and then kept. The last test scripts the message box it expects before causing it.
 */
#include "foundation/numbers.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "platform/core/clock.h"
#include "platform/core/prompter.h"
#include "platform/core/testing/fake_clock.h"
#include "platform/core/testing/scripted_prompts_gtest.h"
#include "platform/runtime/rt_date.h"
#include "platform/runtime/rt_error.h"
#include "platform/runtime/rt_variant.h"

namespace korvo {
namespace {

namespace rt = platform::rt;

// Picks the function a row is sent to, so that the four checks can share one table.
enum class Check { AllDigits, SignedInteger, DecimalNumber, PercentNumber };

struct NumberTextCase {
  const char* name;
  Check check;
  const char* text;
  bool expected;
};

// These checks judge form and not value: a lone sign or a lone point passes, though it is no
// number yet. A percent sign may stand inside, as in 5%3, but not twice, and the percent form
// takes no leading minus while the signed and decimal forms do. Exponents and decimal commas are
// refused, as is empty text.
TEST(NumbersTextChecks, TypedTextsPassOnlyInTheirForm) {
  const NumberTextCase rows[] = {
      {"digits_empty", Check::AllDigits, "", false},
      {"digits_leading_zeros", Check::AllDigits, "007", true},
      {"digits_with_a_point", Check::AllDigits, "7.0", false},
      {"digits_with_a_sign", Check::AllDigits, "-1", false},
      {"digits_with_a_blank", Check::AllDigits, " 1", false},
      {"digits_beyond_ascii", Check::AllDigits, "\xD9\xA1", false},
      {"signed_negative", Check::SignedInteger, "-12", true},
      {"signed_plus", Check::SignedInteger, "+7", true},
      {"signed_lone_sign", Check::SignedInteger, "-", true},
      {"signed_sign_inside", Check::SignedInteger, "1-2", false},
      {"signed_two_signs", Check::SignedInteger, "--1", false},
      {"signed_with_a_point", Check::SignedInteger, "1.0", false},
      {"signed_empty", Check::SignedInteger, "", false},
      {"decimal_negative_fraction", Check::DecimalNumber, "-12.5", true},
      {"decimal_leading_point", Check::DecimalNumber, ".5", true},
      {"decimal_lone_sign", Check::DecimalNumber, "-", true},
      {"decimal_lone_point", Check::DecimalNumber, ".", true},
      {"decimal_sign_and_point", Check::DecimalNumber, "-.", true},
      {"decimal_two_points", Check::DecimalNumber, "1.2.3", false},
      {"decimal_trailing_sign", Check::DecimalNumber, "1-", false},
      {"decimal_sign_after_point", Check::DecimalNumber, ".-5", false},
      {"decimal_two_signs", Check::DecimalNumber, "+-1", false},
      {"decimal_exponent", Check::DecimalNumber, "1e5", false},
      {"decimal_comma", Check::DecimalNumber, "1,5", false},
      {"decimal_empty", Check::DecimalNumber, "", false},
      {"percent_with_fraction", Check::PercentNumber, "12.5%", true},
      {"percent_sign_inside", Check::PercentNumber, "5%3", true},
      {"percent_plain_number", Check::PercentNumber, "50", true},
      {"percent_twice", Check::PercentNumber, "5%%", false},
      {"percent_two_points", Check::PercentNumber, "1.2.3%", false},
      {"percent_with_a_sign", Check::PercentNumber, "-5%", false},
      {"percent_empty", Check::PercentNumber, "", false},
  };
  for (const NumberTextCase& c : rows) {
    SCOPED_TRACE(c.name);
    bool got = false;
    switch (c.check) {
      case Check::AllDigits: got = Is_All_Digits(c.text); break;
      case Check::SignedInteger: got = Is_Signed_Integer(c.text); break;
      case Check::DecimalNumber: got = Is_Decimal_Number(c.text); break;
      case Check::PercentNumber: got = Is_Percent_Number(c.text); break;
    }
    EXPECT_EQ(got, c.expected);
  }
}

struct PercentCase {
  const char* name;
  const char* text;
  float limit;
  float expected;
};

// With a percent sign the number in front is always divided by 100. Without one it is divided only
// when it is above the limit: 50 against 1 gives 0.5, while 1 against 1 stays 1 and 150 against
// 200 stays 150.
TEST(NumbersPercentText, PercentagesWholeNumbersAndFractionsMeanTheSame) {
  const PercentCase rows[] = {
      {"percent_whatever_the_limit", "50%", 1000.0f, 0.5f},
      {"percent_with_limit_one", "50%", 1.0f, 0.5f},
      {"number_above_the_limit_is_a_percentage", "50", 1.0f, 0.5f},
      {"fraction_within_the_limit", "0.8", 1.0f, 0.8f},
      {"number_equal_to_the_limit_stays", "1", 1.0f, 1.0f},
      {"number_within_a_large_limit_stays", "150", 200.0f, 150.0f},
      {"text_after_the_percent_is_ignored", "5%3", 1.0f, 0.05f},
      {"fractional_percent", "12.5%", 1.0f, 0.125f},
  };
  for (const PercentCase& c : rows) {
    SCOPED_TRACE(c.name);
    EXPECT_FLOAT_EQ(Percent_Text_To_Fraction(c.text, c.limit), c.expected);
  }
  // With no number to read, even in front of a lone percent sign, the conversion raises error 13,
  // a type mismatch, and returns no default.
  for (const char* text : {"abc", "%", ""}) {
    SCOPED_TRACE(text);
    try {
      Percent_Text_To_Fraction(text, 1.0f);
      ADD_FAILURE() << "no conversion error";
    } catch (const rt::RuntimeError& e) {
      EXPECT_EQ(e.Number, 13);
    }
  }
}

// Rows for the colour component test further down; the test that follows directly has a table type
// of its own.
struct ComponentCase {
  const char* name;
  std::int32_t color;
  int red, green, blue;
};

// Halves round to the even neighbour: 2.5 reads as 2 and 3.5 as 4. Blanks around the number and an
// exponent are accepted. Text that is no number, or one too large for 32 bits, answers false and
// leaves the output alone, which is why those rows expect 99.
TEST(NumbersTextReader, ReadsWhatTheRuntimeReadsAndNeverRaises) {
  struct Case {
    std::string text;
    bool reads;
    std::int32_t whole;
  };
  const Case cases[] = {
      {"12", true, 12},   {"2.5", true, 2},  {"3.5", true, 4},        {"-7", true, -7},
      {" 40 ", true, 40}, {"", false, 99},   {"abc", false, 99},     {"99999999999", false, 99},
      {std::string(400, '9'), false, 99},    {"1e3", true, 1000},
  };
  for (const Case& c : cases) {
    // Cuts the 400-digit row down so that it does not flood the failure trace.
    SCOPED_TRACE(c.text.substr(0, 20));
    std::int32_t whole = 99;
    EXPECT_EQ(Read_Long_Text(c.text, whole), c.reads);
    EXPECT_EQ(whole, c.whole);
  }
  float single = 5;
  EXPECT_TRUE(Read_Single_Text("2.25", single));
  EXPECT_FLOAT_EQ(single, 2.25f);
  // 1e39 is beyond a Single but fits a Double, while 400 digits are beyond both, so the two
  // overflows arise at different sizes. After these failures the variable must still hold the 2.25
  // read before.
  EXPECT_FALSE(Read_Single_Text("1e39", single));
  EXPECT_FALSE(Read_Single_Text(std::string(400, '9'), single));
  EXPECT_FALSE(Read_Single_Text("x", single));
  EXPECT_FLOAT_EQ(single, 2.25f);
}

// Red is the lowest byte, then green, then blue. For -1 the divisions by 256 and 65536 truncate to
// 0, so green and blue are 0; an arithmetic right shift would give 255 for both, so the division
// cannot be swapped for one.
TEST(NumbersColorComponents, BytesComeFromTruncatingDivisions) {
  const ComponentCase rows[] = {
      {"three_bytes", 0x00332211, 0x11, 0x22, 0x33},
      {"pure_red", 255, 255, 0, 0},
      {"pure_green", 255 * 256, 0, 255, 0},
      {"pure_blue", 255 * 65536, 0, 0, 255},
      // A system colour is not translated: the divisions truncate toward zero, so the
      // button face (8000000F hexadecimal) gives 15, 1 and 1 rather than 15, 0 and 0.
      {"system_colour_value", static_cast<std::int32_t>(0x8000000Fu), 15, 1, 1},
      {"minus_one", -1, 255, 0, 0},
  };
  for (const ComponentCase& c : rows) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Red_Component(c.color), c.red);
    EXPECT_EQ(Green_Component(c.color), c.green);
    EXPECT_EQ(Blue_Component(c.color), c.blue);
  }
}

struct AverageCase {
  const char* name;
  std::int32_t a, b, expected;
};

// Red, green and blue are averaged apart and halves are dropped: 2 and 5 give 3, and 0 and 255
// give 127, or 7F. System colours are turned into real ones first, so the button face with white
// is (192 + 255) / 2 = 223, or DF. A value that cannot be translated goes in as 0.
TEST(NumbersAverageColors, ComponentsAreAveragedAfterTranslation) {
  const AverageCase rows[] = {
      {"black_and_white", 0x000000, 0xFFFFFF, 0x7F7F7F},
      {"red_and_blue", 0x0000FF, 0xFF0000, 0x7F007F},
      {"each_component_apart", 0x010203, 0x030507, 0x020305},
      {"same_colour", 0x123456, 0x123456, 0x123456},
      // The button face is 192 grey in the fixed table of system colours.
      {"system_colour_translated", static_cast<std::int32_t>(0x8000000Fu), 0xFFFFFF, 0xDFDFDF},
      {"untranslatable_counts_as_black", 0x01000005, 0xFFFFFF, 0x7F7F7F},
  };
  for (const AverageCase& c : rows) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Average_Colors(c.a, c.b), c.expected);
  }
}

TEST(NumbersSignsAndFlags, SignFlagAndTypeCodeAnswers) {
  // The answer is 1 or -1 and not 0 for zero; negative zero counts as zero and so gives 1.
  EXPECT_EQ(Sign_Of(0.0), 1);
  EXPECT_EQ(Sign_Of(-0.0), 1);
  EXPECT_EQ(Sign_Of(2.5), 1);
  EXPECT_EQ(Sign_Of(-1e-300), -1);

  EXPECT_EQ(Is_Nonzero(-1), 1) << "a true flag counts as one";
  EXPECT_EQ(Is_Nonzero(2), 1);
  EXPECT_EQ(Is_Nonzero(0), 0);

  // Runs past both ends of the numeric codes, so a widened or shifted range would show.
  for (int code = 0; code <= 20; ++code) {
    SCOPED_TRACE(code);
    EXPECT_EQ(Is_Numeric_Var_Type(code), code >= rt::vbInteger && code <= rt::vbDouble);
  }
}

struct UboundCase {
  const char* name;
  rt::Variant value;
  int dimension;
  std::int32_t expected;
};

// Dimensions count from 1, so 0 and a number beyond the array's dimensions both give -1, as do an
// array without bounds and a value that is no array. A real upper bound may itself be negative: -5
// to -2 answers -2.
TEST(NumbersSafeUbound, BoundOrMinusOneWhateverTheValueHolds) {
  // Sized first and then erased, a different history from the array that never had bounds; both
  // must answer alike.
  rt::Array erased({{0, 4}});
  erased.Erase();
  const UboundCase rows[] = {
      {"declared_but_never_sized", rt::Variant(rt::Array()), 1, -1},
      {"erased", rt::Variant(erased), 1, -1},
      {"no_array", rt::Variant(rt::Long{5}), 1, -1},
      {"empty_variant", rt::Variant(), 1, -1},
      {"one_dimension", rt::Variant(rt::Array({{0, 4}})), 1, 4},
      {"second_dimension", rt::Variant(rt::Array({{1, 3}, {0, 7}})), 2, 7},
      {"dimension_beyond_the_array", rt::Variant(rt::Array({{1, 3}, {0, 7}})), 3, -1},
      {"dimension_zero", rt::Variant(rt::Array({{1, 3}})), 0, -1},
      {"negative_bounds", rt::Variant(rt::Array({{-5, -2}})), 1, -2},
  };
  for (const UboundCase& c : rows) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Safe_Ubound(c.value, c.dimension), c.expected);
  }
}

// Builds a date as the runtime's number, with the time of day in its fraction and the seconds
// always 0.
double at(int year, int month, int day, int hour = 0, int minute = 0) {
  return rt::Parts_To_Date({year, month, day, hour, minute, 0});
}

struct FileDateCase {
  const char* name;
  double date;
  bool date_only;
  double expected;
};

// With the clock in 2004 the window starts at 1954 and its last accepted year is 2054. Earlier
// years gain centuries until they reach it: 1850 becomes 1950, still too early, and then 2050.
// Later years are not moved back but answer No_File_Date. That same value as input means no date
// was given and yields the current time, or the current day when date_only is set.
TEST(NumbersFileDate, TwoDigitYearsMoveIntoTheWindowAroundTheCurrentYear) {
  platform::FakeClock clock(at(2004, 6, 15, 10, 30));
  // Declared after the clock it installs, so it is destroyed first and never outlasts it.
  platform::ScopedClock installed(clock);
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const FileDateCase rows[] = {
      {"year_before_the_window_moves_a_century", at(1923, 5, 1), false, at(2023, 5, 1)},
      {"time_of_day_is_kept", at(1923, 5, 1, 13, 45), false, at(2023, 5, 1, 13, 45)},
      {"date_only_drops_the_time", at(1923, 5, 1, 13, 45), true, at(2023, 5, 1)},
      {"two_centuries_before", at(1850, 3, 1), false, at(2050, 3, 1)},
      {"leap_day_stays_a_leap_day", at(1924, 2, 29), false, at(2024, 2, 29)},
      {"just_before_the_pivot", at(1953, 12, 31), false, at(2053, 12, 31)},
      {"first_year_of_the_window_stays", at(1954, 1, 1), false, at(1954, 1, 1)},
      {"last_year_of_the_window_stays", at(2054, 12, 31), false, at(2054, 12, 31)},
      {"beyond_the_window_is_no_date", at(2060, 1, 1), false, No_File_Date},
      {"far_beyond_the_window_is_no_date", at(2155, 1, 1), false, No_File_Date},
      {"no_date_becomes_now", No_File_Date, false, at(2004, 6, 15, 10, 30)},
      {"no_date_becomes_today", No_File_Date, true, at(2004, 6, 15)},
      {"out_of_range_is_no_date", 1e9, false, No_File_Date},
      {"not_a_number_is_no_date", nan, false, No_File_Date},
  };
  for (const FileDateCase& c : rows) {
    SCOPED_TRACE(c.name);
    // A new window per row makes the call work out the pivot afresh, so the check below it proves
    // something for each row, including those that yield no date.
    File_Date_Window window;
    EXPECT_DOUBLE_EQ(Normalize_File_Date(c.date, c.date_only, window), c.expected);
    EXPECT_EQ(window.Pivot_Year, 1954);
  }
}

struct PivotCase {
  const char* name;
  int current_year;
  std::int32_t pivot;
};

// The pivot is the current year less 50, plus a century when that falls below 1930: 1975 gives
// 1925 and so 2025, while 1980 gives exactly 1930 and stays.
TEST(NumbersFileDate, PivotIsFiftyYearsBackRaisedByCenturiesToNineteenThirty) {
  const PivotCase rows[] = {
      {"fifty_years_back", 2004, 1954},
      {"later_year", 2025, 1975},
      {"exactly_nineteen_thirty", 1980, 1930},
      {"below_nineteen_thirty_raised_a_century", 1975, 2025},
  };
  for (const PivotCase& c : rows) {
    SCOPED_TRACE(c.name);
    platform::FakeClock clock(at(c.current_year, 3, 1));
    platform::ScopedClock installed(clock);
    File_Date_Window window;
    // Called for its effect on the window; the date it returns is of no interest here.
    Normalize_File_Date(at(c.current_year, 1, 1), false, window);
    EXPECT_EQ(window.Pivot_Year, c.pivot);
  }
}

// Covers the overload without a window argument, which uses the window shared by the whole
// program.
TEST(NumbersFileDate, PivotStaysForTheRestOfTheRun) {
  platform::FakeClock clock(at(2004, 6, 15));
  platform::ScopedClock installed(clock);
  // The shared window may already hold a pivot from an earlier call in this process, so it is
  // emptied before the clock's year can count.
  Program_File_Date_Window() = File_Date_Window{};
  EXPECT_DOUBLE_EQ(Normalize_File_Date(at(1923, 5, 1), false), at(2023, 5, 1));
  EXPECT_EQ(Program_File_Date_Window().Pivot_Year, 1954);

  // Worked out again in 2100, the pivot would be 2050 and 2060 would be accepted. Kept at 1954, it
  // leaves 2060 outside.
  clock.set_time(at(2100, 1, 1));
  EXPECT_DOUBLE_EQ(Normalize_File_Date(at(2060, 1, 1), false), No_File_Date);
  EXPECT_EQ(Program_File_Date_Window().Pivot_Year, 1954);
}

struct VersionCase {
  const char* name;
  int major, minor, revision;
  const char* full;
  const char* letter;
};

// The full form pads the minor number to two digits and the revision to four, and cuts nothing
// that is wider, as 12345 shows. The letter form keeps the tens digit of the minor number and
// turns its units into a letter: 12 gives 1b and 29 gives 2i.
TEST(NumbersVersionText, FullAndLetterForms) {
  // These two hold the program's own version, so they have to be changed along with it.
  EXPECT_EQ(Return_Version_Text(), "3.03.0001");
  EXPECT_EQ(Return_Version_Letter_Text(), "3.0c");
  const VersionCase rows[] = {
      {"minor_one_is_the_letter_a", 3, 1, 7, "3.01.0007", "3.0a"},
      {"two_digit_minor", 3, 12, 45, "3.12.0045", "3.1b"},
      {"wide_revision", 10, 29, 12345, "10.29.12345", "10.2i"},
  };
  for (const VersionCase& c : rows) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Version_Text(c.major, c.minor, c.revision), c.full);
    EXPECT_EQ(Version_Letter_Text(c.major, c.minor), c.letter);
  }
}

TEST(NumbersFeatureNotImplemented, TellsTheUserWithAnExclamationUnderTheProgramTitle) {
  platform::test::ScopedScriptedPrompts prompts;
  // The expected box and its answer must be in place before the call that shows it.
  prompts.expect_msgbox("Feature Not Implemented", platform::vbOK);
  Feature_Not_Implemented();
  // An assertion that ends the test, because the lines below index the first prompt.
  ASSERT_EQ(prompts.prompts().size(), 1u);
  EXPECT_EQ(prompts.prompts()[0].text, "Feature Not Implemented");
  EXPECT_EQ(prompts.prompts()[0].style, platform::vbOKOnly + platform::vbExclamation);
  EXPECT_EQ(prompts.prompts()[0].title, "Korvo");
}

}  // namespace
}  // namespace korvo
