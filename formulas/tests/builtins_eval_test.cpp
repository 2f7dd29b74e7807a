// Built-in functions as a run evaluates them: texts, numbers, dates and formats, the
// program's own scans, searches, sorts and matches, the placeholders, the argument counts
// each accepts, and the functions that reach outside through the services.
#include <gtest/gtest.h>

#include <string>

#include "formulas/tests/formula_run_support.h"
#include "formulas/tests/formula_test_support.h"
#include "formulas/token_codes.h"
#include "formulas/zan_evaluate.h"

namespace korvo::builtins_eval_test {
namespace {

using namespace formula_run_test;
namespace tc = token_code;

// The name becomes the last part of the test's name, and the formula is used as the right side of
// an assignment. The expected text carries the type as well as the value, so "Long:5" and
// "Integer:5" are different results and a function that returns the right number in the wrong type
// fails its row.
struct Case {
  const char* name;
  const char* formula;
  const char* expected;  // shown(value), or "error n" for a run error
};

// A formula over the host variables D (a date: 5 March 2026, 14:07:09) and N (Null) and
// the array a (1, 3, 5, 7 from 0), run with the test services.
std::string evaluate(const char* formula, Test_Services& services) {
  // A new evaluator per call keeps the variables of one formula out of the next. What a test wants
  // to share between formulas, such as queued answers or recorded boxes, lives in the services the
  // caller passes.
  zanEvaluate e;
  e.set_Services(&services);
  // The formula is pasted behind "r = " as the last line of the program, so it has to be a single
  // expression. Its value is read back through r, and it can use the array that the line before
  // has filled.
  if (!e.Program(std::string("a = Array(1, 3, 5, 7)\nr = ") + formula)) {
    // A formula that does not compile also comes back as text, so the failed comparison shows the
    // compiler's message next to the expected value.
    return "compile error " + error_of(e).text;
  }
  // The host variables are added once the program is set and before it runs, so D and N have their
  // values when the line with the formula is evaluated.
  e.AddVariable("D", rt::Variant(rt::DateTime{kNow}));
  e.AddVariable("N", rt::Variant(rt::Null{}));
  // Execute with an empty text runs the program set above. A run error turns into a text with its
  // number, for example "error 32771" for UBound(a, 2), which lets rows for values and rows for
  // errors share one table and one comparison.
  if (!e.Execute("")) return "error " + std::to_string(error_of(e).number);
  return shown(e.VariableValue(rt::Variant("r")));
}

std::string evaluate(const char* formula) {
  // These services outlive the evaluator, which holds only a pointer to them and is gone when the
  // inner call returns.
  Test_Services services;
  return evaluate(formula, services);
}

class FormulaBuiltins : public testing::TestWithParam<Case> {};

TEST_P(FormulaBuiltins, GiveTheirValues) {
  EXPECT_EQ(evaluate(GetParam().formula), GetParam().expected) << GetParam().formula;
}

// Texts are UTF-8 in the source, but lengths and positions count characters. The byte functions
// count two bytes per unit: "c" in "abc" starts at byte (3 - 1) * 2 + 1 = 5, and MidB("abcd", 3,
// 4) takes bytes 3 to 6, "bc". Replace drops what lies before its start: "a-b-c-d" from 3 is
// "b-c-d", and one replacement leaves "bc-d". A literal is split after a hex escape when the next
// letter is a hex digit, because "\x9F" followed directly by "e" would be read as one longer
// escape.
const Case kTexts[] = {
    {"len_counts_characters", "Len(\"h\xC3\xA9llo\")", "Long:5"},
    {"lenb_counts_two_bytes_per_unit", "LenB(\"abc\")", "Long:6"},
    {"len_of_a_number_is_its_texts", "Len(12.5)", "Long:4"},
    {"left_mid_right", "Left(\"photo\", 2) & Mid(\"photo\", 2, 3) & Right(\"photo\", 1)",
     "String:phhoto"},
    {"mid_without_length_runs_to_the_end", "Mid(\"IMG_0042\", 5)", "String:0042"},
    {"mid_beyond_the_end_is_empty", "Mid(\"abc\", 9)", "String:"},
    {"left_longer_than_the_text", "Left(\"ab\", 5)", "String:ab"},
    {"midb_counts_bytes", "MidB(\"abcd\", 3, 4)", "String:bc"},
    {"ucase_and_lcase", "UCase(\"stra\xC3\x9F" "e\") & LCase(\"\xC3\x84X\")", "String:STRA\xC3\x9F" "E\xC3\xA4x"},
    {"trims_take_blanks_only", "\"[\" & Trim(\"  a b  \") & LTrim(\" c\") & RTrim(\"d \") & \"]\"",
     "String:[a bcd]"},
    {"space_and_string", "Space(2) & String(3, \"xy\") & String(2, 65)", "String:  xxxAA"},
    {"strreverse_reverses_characters", "StrReverse(\"ab\xC3\xA9\")", "String:\xC3\xA9" "ba"},
    {"instr_from_the_start", "InStr(\"abcabc\", \"c\")", "Long:3"},
    {"instr_with_a_start", "InStr(4, \"abcabc\", \"c\")", "Long:6"},
    {"instr_third_number_is_compare_mode", "InStr(\"abcabc\", \"c\", 1)", "Long:3"},
    {"instr_text_compare_ignores_case", "InStr(1, \"abcABC\", \"C\", 1)", "Long:3"},
    {"instr_of_an_empty_text_is_the_start", "InStr(3, \"abc\", \"\")", "Long:3"},
    {"instr_not_found", "InStr(\"abc\", \"x\")", "Long:0"},
    {"instr_of_null_is_null", "InStr(N, \"x\")", "Null"},
    {"instrb_gives_byte_positions", "InStrB(\"abc\", \"c\")", "Long:5"},
    {"instrrev_from_the_end", "InStrRev(\"a.b.c\", \".\")", "Long:4"},
    {"instrrev_before_a_start", "InStrRev(\"a.b.c\", \".\", 3)", "Long:2"},
    {"replace_every_match", "Replace(\"a-b-c\", \"-\", \"+\")", "String:a+b+c"},
    {"replace_from_start_and_count", "Replace(\"a-b-c-d\", \"-\", \"\", 3, 1)", "String:bc-d"},
    {"replace_text_compare", "Replace(\"aAa\", \"a\", \"x\", 1, -1, 1)", "String:xxx"},
    {"split_and_join", "Join(Split(\"a,b,,c\", \",\"), \"|\")", "String:a|b||c"},
    {"split_with_a_limit", "Join(Split(\"a b c\", \" \", 2), \"|\")", "String:a|b c"},
    {"split_of_an_empty_text_is_an_empty_array", "TypeName(Split(\"\")) & Join(Split(\"\"), \",\")",
     "String:Variant()"},
    {"filter_keeps_matches", "Join(Filter(Split(\"cat dog cow\"), \"c\"), \",\")", "String:cat,cow"},
    {"filter_drops_matches", "Join(Filter(Split(\"cat dog cow\"), \"c\", False), \",\")",
     "String:dog"},
    {"strcomp_binary_by_default", "StrComp(\"a\", \"B\")", "Integer:1"},
    {"strcomp_text", "StrComp(\"a\", \"A\", 1)", "Integer:0"},
    {"strconv_proper_case", "StrConv(\"hello wORLD\", 3)", "String:Hello World"},
    {"asc_chr_and_wide_forms", "Asc(\"A\") & Chr(66) & AscW(\"\xE2\x82\xAC\") & ChrW(8364)",
     "String:65B8364\xE2\x82\xAC"},
    {"chr_above_127_is_windows_1252", "AscW(Chr(128))", "Integer:8364"},
    {"hex_and_oct", "Hex(255) & \" \" & Hex(-1) & \" \" & Oct(8)", "String:FF FFFFFFFF 10"},
    // The program's own text functions.
    {"scan_finds_a_member_of_the_set", "Scan(\"a,b;c\", \",;\")", "Long:2"},
    {"scanrev_finds_the_last_member", "ScanRev(\"a,b;c\", \",;\")", "Long:4"},
    {"span_skips_members", "Span(\"   x\", \" \")", "Long:4"},
    {"spanrev_skips_trailing_members", "SpanRev(\"x   \", \" \")", "Long:1"},
    {"scan_counts_characters", "Scan(\"\xC3\xA9t\xC3\xA9_1\", \"_\")", "Long:4"},
    {"scan_digits_of_a_file_name", "Scan(\"photo_2003.jpg\", \"0123456789\")", "Long:7"},
    {"quoted_doubles_the_quote", "Quoted(\"it's\", \"'\")", "String:it''s"},
    {"firstlikebegin_is_case_blind", "FirstLikeBegin(\"xAbc\", \"a*\")", "Long:2"},
    {"firstlikeend", "FirstLikeEnd(\"xxabyy\", \"a?\")", "Long:4"},
    {"lastlikebegin", "LastLikeBegin(\"a1 a2 a3\", \"a#\")", "Long:7"},
    {"selectbox_is_empty", "SelectBox(\"a\", \"b\", \"c\")", "String:"},
    {"absoluteexe_is_empty", "AbsoluteEXE(\"x\") & Brasko.AbsoluteFilePath(\"y\")", "String:"},
};

// Halves go to the even neighbour: Round(2.5) is 2, CInt(2.5) is 2 and CLng("3.5") is 4.
// Round(2.675, 2) must give 2.68 although the nearest double lies just below 2.675. Partition pads
// both bounds to the width of stop plus one: a stop of 99 gives 100, three characters, hence "  0:
// 9". Match returns an index of the array a, counted from 0: at most 4 is the 3 at index 1, at
// least 6 is the 7 at index 3, and -1 means no element fits.
const Case kNumbers[] = {
    {"abs_keeps_the_type", "Abs(-3)", "Long:3"},
    {"int_and_fix_differ_below_zero", "Int(-2.5) & \" \" & Fix(-2.5)", "String:-3 -2"},
    {"sgn", "Sgn(-4) & Sgn(0) & Sgn(2)", "String:-101"},
    {"sqr_exp_log", "Sqr(16) + Exp(0) + Log(1)", "Double:5"},
    {"round_to_even", "Round(2.5) & \" \" & Round(2.675, 2)", "String:2 2.68"},
    {"conversions", "CInt(2.5) & CLng(\"3.5\") & CStr(True) & CDbl(\"1.25\")", "String:24True1.25"},
    {"cbool_of_a_number", "CBool(5)", "Boolean:True"},
    {"val_reads_the_leading_number", "Val(\" 12 34abc\")", "Double:1234"},
    {"isnumeric_and_isnull", "IsNumeric(\"1e3\") & IsNumeric(\"x\") & IsNull(N)",
     "String:TrueFalseTrue"},
    {"typename_and_vartype", "TypeName(1.5) & VarType(\"x\") & TypeName(a)", "String:Double8Variant()"},
    {"iif_takes_a_part", "IIf(1 > 2, \"yes\", \"no\")", "String:no"},
    {"iif_with_null_takes_the_false_part", "IIf(N, \"yes\", \"no\")", "String:no"},
    {"partition_finds_the_range", "Partition(267, 0, 500, 50)", "String:250:299"},
    {"partition_pads_to_the_stop", "Partition(5, 0, 99, 10)", "String:  0:  9"},
    {"partition_below_the_start", "Partition(-1, 0, 99, 10)", "String:   : -1"},
    {"max_first_of_equal", "Max(3, 7, 7, 1)", "Long:7"},
    {"min_of_texts", "Min(\"b\", \"a\")", "String:a"},
    // Arrays named by a variable.
    {"isarray_and_isempty", "IsArray(a) & IsEmpty(a) & IsArray(D)", "String:TrueFalseFalse"},
    {"bounds", "LBound(a) & UBound(a)", "String:03"},
    {"ubound_of_a_missing_dimension", "UBound(a, 2)", "error 32771"},
    {"match_at_most", "Match(5, a)", "Long:2"},
    {"match_below", "Match(4, a)", "Long:1"},
    {"match_exact_not_found", "Match(4, a, 0)", "Long:-1"},
    {"match_at_least", "Match(6, a, -1)", "Long:3"},
    {"match_of_an_unknown_variable", "Match(4, nothing)", "error 32774"},
};

// The expected values depend on D being a Thursday: Weekday counts it as 5 from Sunday and 4 from
// Monday. Texts such as "3/5/2026" are read month first, or CDate would not equal DateValue(D). In
// a format, nn stands for minutes, since mm is the month. A date at midnight is shown without a
// time and a bare time without a date. DateAdd from 31 January stops at 28 February, while
// DateSerial carries month 13 into January 2027.
const Case kDates[] = {
    {"date_parts", "Year(D) & \"/\" & Month(D) & \"/\" & Day(D) & \" \" & Hour(D) & \":\" & "
     "Minute(D) & \":\" & Second(D)",
     "String:2026/3/5 14:7:9"},
    {"weekday_from_sunday", "Weekday(D) & WeekdayName(Weekday(D))", "String:5Thursday"},
    {"weekday_from_monday", "Weekday(D, 2)", "Integer:4"},
    {"monthname_abbreviated", "MonthName(3, True)", "String:Mar"},
    {"dateadd_clamps_to_the_month", "DateAdd(\"m\", 1, #1/31/2026#)", "Date:2/28/2026"},
    {"datediff_in_days", "DateDiff(\"d\", #3/1/2026#, D)", "Long:4"},
    {"datepart_quarter", "DatePart(\"q\", D)", "Integer:1"},
    {"dateserial_carries", "DateSerial(2026, 13, 1)", "Date:1/1/2027"},
    {"timeserial", "TimeSerial(14, 7, 9)", "Date:2:07:09 PM"},
    {"cdate_and_datevalue", "CDate(\"3/5/2026\") = DateValue(D)", "Boolean:True"},
    {"timevalue_keeps_the_time", "TimeValue(\"2:07 PM\")", "Date:2:07:00 PM"},
    {"isdate", "IsDate(\"3/5/2026\") & IsDate(\"soon\") & IsDate(D)", "String:TrueFalseTrue"},
    {"year_of_null_is_null", "Year(N)", "Null"},
    {"format_fixed_decimals", "Format(3.14159, \"#0.000\")", "String:3.142"},
    {"format_two_places", "Format(5, \"0.00\")", "String:5.00"},
    {"format_medium_date", "Format(D, \"Medium Date\")", "String:05-Mar-26"},
    {"format_medium_time", "Format(D, \"Medium Time\")", "String:02:07 PM"},
    {"format_stamp", "Format(D, \"-yyyymmdd-hhnnss\")", "String:-20260305-140709"},
    {"format_text", "Format(\"abc\", \">\")", "String:ABC"},
    {"format_null", "Format(N, \"0\")", "String:"},
    {"format_with_a_first_day", "Format(D, \"w\", 2)", "String:4"},
    {"formatnumber_defaults", "FormatNumber(1234.5)", "String:1,234.50"},
    {"formatnumber_options", "FormatNumber(-0.5, 1, 0, -1, 0)", "String:(.5)"},
    {"formatcurrency_negative", "FormatCurrency(-2)", "String:($2.00)"},
    {"formatpercent", "FormatPercent(0.125, 1)", "String:12.5%"},
    {"formatdatetime_named", "FormatDateTime(D, 2) & \" \" & FormatDateTime(D, 4)",
     "String:3/5/2026 14:07"},
};

// GoogleTest accepts only letters, digits and underscores in these generated names and refuses
// duplicates within one instantiation, so a new row needs a name not yet used in its table.
INSTANTIATE_TEST_SUITE_P(Texts, FormulaBuiltins, testing::ValuesIn(kTexts),
                         [](const auto& info) { return std::string(info.param.name); });
INSTANTIATE_TEST_SUITE_P(Numbers, FormulaBuiltins, testing::ValuesIn(kNumbers),
                         [](const auto& info) { return std::string(info.param.name); });
INSTANTIATE_TEST_SUITE_P(Dates, FormulaBuiltins, testing::ValuesIn(kDates),
                         [](const auto& info) { return std::string(info.param.name); });

// The formulas compile and fail only when they run. The exception is Len(N) & Trim(N), which ends
// with a value: joining with & gives Null only when both sides are Null, so the row shows that
// both functions pass Null on. In the last row, 3,000,000 characters take 6,000,000 bytes in
// UTF-8, as each one is two bytes long.
const Case kErrors[] = {
    {"mid_from_zero", "Mid(\"abc\", 0)", "error 5"},
    {"left_negative", "Left(\"abc\", -1)", "error 5"},
    {"space_negative", "Space(-1)", "error 5"},
    {"chr_out_of_range", "Chr(300)", "error 5"},
    {"asc_of_empty", "Asc(\"\")", "error 5"},
    {"sqr_of_negative", "Sqr(-1)", "error 5"},
    {"log_of_zero", "Log(0)", "error 5"},
    {"len_of_null_is_null_but_trim_of_text", "Len(N) & Trim(N)", "Null"},
    {"cstr_of_null", "CStr(N)", "error 94"},
    {"bad_compare_mode", "StrComp(\"a\", \"b\", 7)", "error 5"},
    {"cdate_of_no_date", "CDate(\"soon\")", "error 13"},
    {"bad_interval", "DateAdd(\"z\", 1, D)", "error 5"},
    {"join_of_no_array", "Join(\"abc\")", "error 13"},
    {"space_beyond_the_text_limit", "Space(5000000)", "error 14"},
    {"string_beyond_the_text_limit", "String(3000000, \"\xC3\xA9\")", "error 14"},
};

class FormulaBuiltinErrors : public testing::TestWithParam<Case> {};

TEST_P(FormulaBuiltinErrors, EndTheRunWithTheirNumber) {
  EXPECT_EQ(evaluate(GetParam().formula), GetParam().expected) << GetParam().formula;
}

INSTANTIATE_TEST_SUITE_P(Table, FormulaBuiltinErrors, testing::ValuesIn(kErrors),
                         [](const auto& info) { return std::string(info.param.name); });

// ASort changes the variable it is given and returns True, so both a and x are checked. Its start
// is a position counted from 1, whatever the lower bound. With Option Base 1, start 2 and count 3
// sort only the 4, 3, 2 inside 5, 4, 3, 2, 1, which gives 5, 2, 3, 4, 1. Without a count the range
// runs to the end: 3, 1, 2 from position 2 stays as it is, because 1, 2 is already in order.
TEST(FormulaArrayBuiltins, SortInPlaceAsTheShellSortOrdersThem) {
  const struct {
    const char* name;
    const char* program;
    const char* expected;
  } cases[] = {
      {"ascending", "a = Array(5, 3, 9, 1, 7)\nx = ASort(a)", "1,3,5,7,9"},
      {"descending", "a = Array(5, 3, 9, 1, 7)\nx = ASort(a, True)", "9,7,5,3,1"},
      {"by_length_first", "a = Array(\"bb\", \"a\", \"ccc\", \"b\")\nx = ASortLen(a)",
       "a,b,bb,ccc"},
      {"a_range_from_one_base",
       "Option Base 1\na = Array(5, 4, 3, 2, 1)\nx = ASort(a, False, 2, 3)", "5,2,3,4,1"},
      {"from_an_element_to_the_end", "a = Array(3, 1, 2)\nx = ASort(a, False, 2)", "3,1,2"},
  };
  for (const auto& c : cases) {
    zanEvaluate e;
    Test_Services services;
    e.set_Services(&services);
    // The Join line is appended to the row's program, so it sees the array after the sort. The
    // assertion stops the test here, since r and x mean nothing after a failed run.
    ASSERT_TRUE(e.Execute(std::string(c.program) + "\nr = Join(a, \",\")")) << c.name;
    EXPECT_EQ(shown(e.VariableValue(rt::Variant("r"))), std::string("String:") + c.expected)
        << c.name;
    EXPECT_EQ(shown(e.VariableValue(rt::Variant("x"))), "Boolean:True") << c.name;
  }
}

// A variable that exists but is no list, or a start outside the list, gives the array index error;
// a name the program does not know gives the unknown variable error.
TEST(FormulaArrayBuiltins, SortRefusesWhatIsNoListAndRangesOutsideIt) {
  const struct {
    const char* name;
    const char* program;
    std::int32_t number;
  } cases[] = {
      {"two_dimensions", "Dim a()\nReDim a(2, 2)\nx = ASort(a)", Run_Error_Array_Index_Invalid},
      {"no_array", "a = 5\nx = ASort(a)", Run_Error_Array_Index_Invalid},
      {"start_beyond_the_end", "a = Array(1, 2)\nx = ASort(a, False, 5)",
       Run_Error_Array_Index_Invalid},
      {"unknown_variable", "x = ASort(nothing)", Run_Error_Unknown_Variable},
  };
  for (const auto& c : cases) {
    zanEvaluate e;
    // Execute reports a failed run by returning false, and the number is then read from the
    // evaluator.
    EXPECT_FALSE(e.Execute(c.program)) << c.name;
    EXPECT_EQ(error_of(e).number, c.number) << c.name;
  }
}

// The compiler never writes a count a function does not take; the run refuses one, after
// the arguments have left the stack.
TEST(FormulaBuiltinCounts, AnUnacceptedCountIsAnEngineError) {
  const struct {
    const char* name;
    std::uint32_t function;
    std::int32_t count;
  } cases[] = {
      {"format_with_five", tc::Kw_FORMAT, 5},
      {"inputbox_with_six", tc::Kw_INPUTBOX, 6},
      {"msgbox_with_four", tc::Kw_MSGBOX, 4},
      {"mid_with_one", tc::Kw_MID, 1},
      {"array_at_run_time", tc::Kw_ARRAY, 1},
  };
  for (const auto& c : cases) {
    zanEvaluate e;
    Test_Services services;
    e.set_Services(&services);
    // Compiling a trivial expression first gives the evaluator a complete program, whose code is
    // then replaced by hand with a call that source text could not produce.
    ASSERT_TRUE(e.Expression("1"));
    auto& code = zanEvaluate_Probe::code_for_edit(e);
    code.clear();
    for (std::int32_t i = 0; i < c.count; ++i) {
      // The operands carry position 1 and the function record position 9, so the position check
      // below can tell which record the error was reported for.
      code.push_back(Code_Record{tc::String_Literal, rt::Variant("x"), 1});
    }
    // The record of a function carries its argument count as a Long value. Six is refused for
    // InputBox although seven is accepted elsewhere in these tests: the help file and the context
    // number come as a pair.
    code.push_back(Code_Record{c.function, rt::Variant(rt::Long{c.count}), 9});
    // Value does not throw here; it answers Null, and the details have to be fetched from the
    // evaluator's error.
    EXPECT_EQ(shown(e.Value("")), "Null") << c.name;
    EXPECT_EQ(error_of(e).number, Run_Error_Execution_Engine) << c.name;
    EXPECT_EQ(error_of(e).text, "Execution engine error") << c.name;
    EXPECT_EQ(error_of(e).position, 9) << c.name;
    // The refused arguments must be gone, otherwise they would stay behind as operands for
    // whatever is evaluated next.
    EXPECT_TRUE(zanEvaluate_Probe::stack(e).empty()) << c.name;
  }
}

// All the formulas share one services object, so the order of the calls matters: the box list is
// checked at the end in the order in which the boxes were asked for.
TEST(FormulaServices, BoxesEnvironmentFilesAndSettingsGoThroughTheServices) {
  Test_Services services;
  services.message_answer = 6;
  services.answers = {"typed"};
  services.environment["HOME"] = "/home/ann";
  services.files["/p/a.jpg"] = 4096;
  EXPECT_EQ(evaluate("MsgBox(\"Go on?\", 4, \"Check\")", services), "Integer:6");
  EXPECT_EQ(evaluate("InputBox(\"Name\", \"Ask\", \"def\")", services), "String:typed");
  // An unknown environment variable gives an empty text and no error, unlike FileLen below, which
  // ends the run with error 53 for a file the services do not have.
  EXPECT_EQ(evaluate("Environ(\"HOME\") & \"|\" & Environ(\"NOPE\")", services),
            "String:/home/ann|");
  EXPECT_EQ(evaluate("FileLen(\"/p/a.jpg\")", services), "Long:4096");
  EXPECT_EQ(evaluate("FileLen(\"/p/b.jpg\")", services), "error 53");
  EXPECT_EQ(evaluate("GetSetting(\"App\", \"Sec\", \"Key\", \"fallback\")", services),
            "String:fallback");
  EXPECT_EQ(evaluate("GetSetting(\"App\", \"Sec\", \"Key\")", services), "String:");
  EXPECT_EQ(evaluate("TypeName(GetAllSettings(\"App\", \"Sec\"))", services), "String:Empty");
  // Only MsgBox and InputBox leave an entry in boxes. The size is asserted first so that the
  // indexing below cannot run past the end. MsgBox takes its buttons before its title, while the
  // recorded text lists the title first.
  ASSERT_EQ(services.boxes.size(), 2u);
  EXPECT_EQ(services.boxes[0], "MsgBox Go on? | Check | 4");
  EXPECT_EQ(services.boxes[1], "InputBox Name | Ask | def");
}

// Left and top are converted to numbers before the box is asked for: the text "120.5" is accepted,
// while "left" ends the run with error 13 and no box appears. A top that is not given is recorded
// as "-", which keeps it apart from a top of 0.
TEST(FormulaServices, InputBoxPassesItsLeftAndTopInTwipsAndTakesTheHelpArguments) {
  const struct {
    const char* formula;
    const char* result;  // the value, or the error raised
    const char* box;     // the box asked for; "" when none was
  } cases[] = {
      {"InputBox(\"Name\", \"Ask\", \"def\", 1500, 750)", "String:typed",
       "InputBox Name | Ask | def | at 1500,750"},
      {"InputBox(\"Name\", \"Ask\", \"def\", 1500)", "String:typed",
       "InputBox Name | Ask | def | at 1500,-"},
      {"InputBox(\"Name\", \"Ask\", \"def\", \"120.5\", -30, \"korvo.hlp\", 12)",
       "String:typed", "InputBox Name | Ask | def | at 120.5,-30"},
      {"InputBox(\"Name\", \"Ask\", \"def\")", "String:typed", "InputBox Name | Ask | def"},
      {"InputBox(\"Name\", \"Ask\", \"def\", \"left\", 750)", "error 13", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.formula);
    // New services for each row, so that the list holds at most this row's box and the queued
    // answer is still there.
    Test_Services services;
    services.answers = {"typed"};
    EXPECT_EQ(evaluate(c.formula, services), c.result);
    if (*c.box == '\0') {
      EXPECT_TRUE(services.boxes.empty());
    } else {
      ASSERT_EQ(services.boxes.size(), 1u);
      EXPECT_EQ(services.boxes[0], c.box);
    }
  }
}

TEST(FormulaServices, ClockWordsReadTheServicesClock) {
  Test_Services services;
  EXPECT_EQ(evaluate("Now", services), "Date:3/5/2026 2:07:09 PM");
  EXPECT_EQ(evaluate("Date", services), "Date:3/5/2026");
  EXPECT_EQ(evaluate("Time", services), "Date:2:07:09 PM");
  // Timer counts the seconds since midnight: 14 * 3600 + 7 * 60 + 9 = 50829. The exact values in
  // this test hold only because the test clock stands still.
  EXPECT_EQ(evaluate("Timer", services), "Single:50829");
}

TEST(FormulaServices, RandomNumbersFollowTheRuntimesGenerator) {
  // The runtime's first number without a seed, and its number for Rnd(-1).
  EXPECT_EQ(evaluate("Rnd()"), "Single:0.7055475");
  // A negative argument picks the number by itself, so the result does not depend on what was
  // drawn before.
  EXPECT_EQ(evaluate("Rnd(-1)"), "Single:0.224007");
  // Rnd(0) repeats the last number; a seeded generator repeats its sequence.
  EXPECT_EQ(evaluate("Rnd() = Rnd(0)"), "Boolean:True");
  zanEvaluate e;
  Test_Services services;
  e.set_Services(&services);
  // Randomize 7 alone does not restart the sequence. The second call works on a generator that the
  // first Rnd has already moved on, so x and y differ.
  ASSERT_TRUE(e.Execute("Randomize 7\nx = Rnd()\nRandomize 7\ny = Rnd()\nr = (x = y)"));
  EXPECT_EQ(shown(e.VariableValue(rt::Variant("r"))), "Boolean:False");
  // With Rnd(-3) the number depends only on the argument, so the two draws agree although
  // Randomize stands between them and the evaluator has drawn numbers before.
  ASSERT_TRUE(e.Execute("x = Rnd(-3)\nRandomize 7\ny = Rnd(-3)\nr = (x = y)"));
  EXPECT_EQ(shown(e.VariableValue(rt::Variant("r"))), "Boolean:True");
}

TEST(FormulaServices, BeepGoesToTheServices) {
  zanEvaluate e;
  Test_Services services;
  e.set_Services(&services);
  // Beep is a statement without a value, so the count kept by the services is the only trace of
  // it.
  ASSERT_TRUE(e.Execute("Beep\nBeep"));
  EXPECT_EQ(services.beeps, 2);
}

}  // namespace
}  // namespace korvo::builtins_eval_test
