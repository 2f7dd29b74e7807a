/*
 * Pins the numeric values of the token codes and checks the keyword lookup in both directions.
 * Some tests compare codes with numbers written out by hand, while one expands
 * KORVO_FORMULA_KEYWORDS, so a keyword added to that list is covered without a new row here.
 * Others check the precedence byte, which says how tightly an operator binds, and the names that
 * the lookup must refuse. The tests share no changing state and can run in any order.
 */
#include "formulas/token_codes.h"

#include <cstdint>
#include <map>
#include <set>
#include <string>

#include <gtest/gtest.h>

namespace korvo::token_codes_test {
namespace {

namespace tc = token_code;

// One constant to check; name serves only to label a failing row.
struct CodeRow {
  const char* name;
  std::uint32_t constant;
  std::uint32_t expected;
};

// Both sides are plain numbers, so a literal edited in the header alone fails here. Left_Paren,
// for example, is number 0x115 (277), class 0x8000 and precedence 0x0A (10), which gives
// 0x0115800A.
TEST(TokenCodes, InstructionAndPunctuationCodesHaveTheirFixedValues) {
  const CodeRow rows[] = {
      {"Identifier", tc::Identifier, 0x00520000},
      {"Colon", tc::Colon, 0x01138000},
      {"Comma", tc::Comma, 0x01148000},
      {"Left_Paren", tc::Left_Paren, 0x0115800A},
      {"Right_Paren", tc::Right_Paren, 0x01168000},
      {"Period", tc::Period, 0x01178000},
      {"End_Of_Statement", tc::End_Of_Statement, 0x01218000},
      {"End_Of_Program", tc::End_Of_Program, 0x01228000},
      {"power", tc::Op_Power, 0x00645196},
      {"multiply", tc::Op_Multiply, 0x0065518C},
      {"divide", tc::Op_Divide, 0x0066518C},
      {"integer divide", tc::Op_Integer_Divide, 0x00675182},
      {"add", tc::Op_Add, 0x0069516E},
      {"subtract", tc::Op_Subtract, 0x006A516E},
      {"Negate", tc::Negate, 0x006B516E},
      {"concatenate", tc::Op_Concatenate, 0x006C5264},
      {"equal", tc::Op_Equal, 0x006E5350},
      {"not equal", tc::Op_Not_Equal, 0x006F5350},
      {"less or equal", tc::Op_Less_Equal, 0x00705350},
      {"less", tc::Op_Less, 0x00715350},
      {"greater or equal", tc::Op_Greater_Equal, 0x00725350},
      {"greater", tc::Op_Greater, 0x00735350},
      {"Push_Constant", tc::Push_Constant, 0x00532000},
      {"Push_Boolean", tc::Push_Boolean, 0x00542200},
      {"Number_Literal", tc::Number_Literal, 0x00552200},
      {"Push_Number", tc::Push_Number, 0x00562200},
      {"Push_Double", tc::Push_Double, 0x00572300},
      {"String_Literal", tc::String_Literal, 0x00582400},
      {"Date_Literal", tc::Date_Literal, 0x00592500},
      {"Call_Unit", tc::Call_Unit, 0x00E96FC8},
      {"call statement", tc::Call_Statement, 0x00FD7000},
      {"label statement", tc::Label_Statement, 0x00FF7000},
      {"REDIM PRESERVE", tc::ReDim_Preserve, 0x01097000},
      {"Assignment_Target", tc::Assignment_Target, 0x0123A000},
      {"Load_Variable", tc::Load_Variable, 0x0124A100},
      {"Assign_Variable", tc::Assign_Variable, 0x0125A200},
      {"Assign_List", tc::Assign_List, 0x0126A300},
      {"Load_Element", tc::Load_Element, 0x0127A400},
      {"Element_Reference", tc::Element_Reference, 0x0127A4D2},
      {"Assign_Element", tc::Assign_Element, 0x0128A500},
      {"Assign_Result", tc::Assign_Result, 0x0129A600},
      {"Mid_Assign", tc::Mid_Assign, 0x012AA700},
      {"MidB_Assign", tc::MidB_Assign, 0x012BA700},
      {"Name_Argument", tc::Name_Argument, 0x012CA800},
      {"Lists_Member", tc::Lists_Member, 0x012EB000},
      {"List_Count_Member", tc::List_Count_Member, 0x012FB000},
      {"List_Items_Member", tc::List_Items_Member, 0x0130B000},
      {"List_Item_Member", tc::List_Item_Member, 0x0131B000},
      {"Jump", tc::Jump, 0x0133C000},
      {"Jump_If_True", tc::Jump_If_True, 0x0134C000},
      {"Jump_If_False", tc::Jump_If_False, 0x0135C000},
      {"For_Start", tc::For_Start, 0x0136C000},
      {"For_Next", tc::For_Next, 0x0137C000},
      {"For_Finish", tc::For_Finish, 0x0138C000},
      {"Unit_Enter", tc::Unit_Enter, 0x0139C000},
      {"Unit_Return", tc::Unit_Return, 0x013AC000},
      {"Block_Enter Do", tc::Block_Enter_Do, 0x013BC100},
      {"Block_Enter For", tc::Block_Enter_For, 0x013BC200},
      {"Block_Leave", tc::Block_Leave, 0x013CC000},
      {"Block_Exit", tc::Block_Exit, 0x013DC000},
      {"Value_Discard", tc::Value_Discard, 0x013EC000},
      {"Program_End", tc::Program_End, 0x013FC000},
      {"Nothing_Code", tc::Nothing_Code, 0x00010000},
  };
  // The trace tells which row a failure belongs to. EXPECT_EQ lets the loop go on, so one run
  // reports all the wrong rows.
  for (const CodeRow& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(row.constant, row.expected);
  }
}

// The text is in upper case, the form in which Keyword_Code compares it.
struct KeywordRow {
  const char* text;
  std::uint32_t code;
};

// The expected codes are written out in full, while the keyword table packs its own with
// Make_Code, so a change to the packing or to one of these keywords' numbers fails here. LEFT has
// number 185 (0xB9) and class word 0x62C8, hence 0x00B962C8.
TEST(TokenCodes, KeywordsOfEveryClassReadAsTheirCodes) {
  const KeywordRow rows[] = {
      {"FALSE", 0x00021100},
      {"TRUE", 0x00031100},
      {"VBCR", 0x00041400},
      {"VBTAB", 0x00081400},
      {"PI", 0x00091300},
      {"VBEMPTY", 0x000A1200},
      {"VBARRAY", 0x001A1200},
      {"VBFROMUNICODE", 0x00511200},
      {"DATE", 0x00603500},
      {"TIMER", 0x00633500},
      {"MOD", 0x00685178},
      {"LIKE", 0x006D525A},
      {"NOT", 0x00745446},
      {"AND", 0x0075543C},
      {"OR", 0x00765432},
      {"XOR", 0x00775428},
      {"EQV", 0x0077541E},
      {"IMP", 0x00775414},
      {"ABS", 0x007A61C8},
      {"CURDIR", 0x008B60C8},
      {"VARTYPE", 0x00B261C8},
      {"LEFT", 0x00B962C8},
      {"STRING", 0x00BF62C8},
      {"DATEADD", 0x00C263C8},
      {"TIMESERIAL", 0x00D363C8},
      {"PARTITION", 0x00DE64C8},
      {"ARRAY", 0x00E860C8},
      {"MAX", 0x00EA6FC8},
      {"MIN", 0x00EB6FC8},
      {"BASE", 0x00EC7000},
      {"BEEP", 0x00ED7000},
      {"ERASE", 0x00F57000},
      {"IF", 0x00FE7000},
      {"LOOP", 0x01007000},
      {"RANDOMIZE", 0x01077000},
      {"REDIM", 0x01087000},
      {"SELECT", 0x010A7000},
      {"WHILE", 0x01127000},
      {"QUANDEL", 0x01189000},
      {"BRASKO", 0x011E9000},
      {"ABSOLUTEEXE", 0x011F61C8},
      {"ABSOLUTEFILEPATH", 0x012061C8},
      // The date parts take the numbers the run time handles them under.
      {"DAY", 0x008D61C8},
      {"HOUR", 0x009561C8},
      {"MINUTE", 0x00A161C8},
      {"MONTH", 0x00A261C8},
      {"SECOND", 0x00A761C8},
      {"YEAR", 0x00B361C8},
      {"WEEKDAY", 0x00C160C8},
  };
  for (const KeywordRow& row : rows) {
    SCOPED_TRACE(row.text);
    EXPECT_EQ(Keyword_Code(row.text), row.code);
    // The way back must give the same text. For XOR, EQV and IMP this works because the search
    // compares the entire code: their number 0x77 alone could not tell them apart.
    EXPECT_EQ(Keyword_Text(row.code), row.text);
  }
}

// The names fail at different places. The empty name, _A and 1ABS are turned away by the
// first-letter check, while Timer passes it and then equals no upper-case text. TIMERS and A also
// reach the binary search, which stops at TIMESERIAL and ABS, and the final equality test rejects
// both.
TEST(TokenCodes, NamesThatAreNoKeywordAreIdentifiers) {
  // The caller upper-cases: the table itself compares exactly.
  for (const char* name : {"TIMERS", "TIME_", "FILENAME", "Timer", "", "_A", "1ABS", "A"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(Keyword_Code(name), tc::Identifier);
  }
}

TEST(TokenCodes, XorEqvAndImpShareANumberButAreThreeCodes) {
  EXPECT_EQ(tc::Number_Of(tc::Kw_XOR), tc::Number_Of(tc::Kw_EQV));
  EXPECT_EQ(tc::Number_Of(tc::Kw_XOR), tc::Number_Of(tc::Kw_IMP));
  EXPECT_NE(tc::Kw_XOR, tc::Kw_EQV);
  EXPECT_NE(tc::Kw_EQV, tc::Kw_IMP);
  // The low bytes are 0x28, 0x1E and 0x14, so the precedences are 40, 30 and 20.
  EXPECT_GT(tc::Precedence_Of(tc::Kw_XOR), tc::Precedence_Of(tc::Kw_EQV));
  EXPECT_GT(tc::Precedence_Of(tc::Kw_EQV), tc::Precedence_Of(tc::Kw_IMP));
}

TEST(TokenCodes, EveryKeywordHasAUniqueCodeAndOnlyTheLogicalOperatorsShareANumber) {
  // Every keyword the header declares, as a table: one loop checks each row, where a check
  // written out per keyword made this file take minutes to compile.
  struct DeclaredKeyword {
    const char* word;
    std::uint32_t code;
    std::uint32_t number;
  };
  // The number comes straight from the list and the code from the Kw_ constant, so numbers are
  // counted without relying on Number_Of.
  const DeclaredKeyword declared[] = {
#define KORVO_TEST_KEYWORD(word, number, class_word) {#word, tc::Kw_##word, number},
      KORVO_FORMULA_KEYWORDS(KORVO_TEST_KEYWORD)
#undef KORVO_TEST_KEYWORD
  };
  // The set holds complete codes, and insert returns false in second for one that is already
  // there. The map counts how many keywords use each number.
  std::set<std::uint32_t> codes;
  std::map<std::uint32_t, int> numbers;
  for (const DeclaredKeyword& row : declared) {
    SCOPED_TRACE(row.word);
    EXPECT_TRUE(codes.insert(row.code).second);
    EXPECT_EQ(Keyword_Code(row.word), row.code);
    ++numbers[row.number];
  }
  for (const auto& [number, count] : numbers) {
    // XOR, EQV and IMP are the three uses of 119. A new keyword that reuses a number fails here
    // even when its class word keeps the code unique.
    EXPECT_EQ(count, number == 119 ? 3 : 1) << "number " << number;
  }
}

TEST(TokenCodes, PrecedencesOrderTheOperatorsAsTheLanguageBindsThem) {
  // From tightest to loosest; each row binds tighter than the next.
  const std::uint32_t order[] = {
      tc::Kw_ABS,   tc::Op_Power, tc::Op_Multiply,    tc::Op_Integer_Divide,
      tc::Kw_MOD,   tc::Op_Add,   tc::Op_Concatenate, tc::Kw_LIKE,
      tc::Op_Equal, tc::Kw_NOT,   tc::Kw_AND,         tc::Kw_OR,
      tc::Kw_XOR,   tc::Kw_EQV,   tc::Kw_IMP,         tc::Left_Paren};
  // Comparing neighbours is enough, since greater-than carries along the chain, and the strict
  // test also rejects two equal levels. The values fall in steps of 10 from 150 for power to 10
  // for the left parenthesis; ABS stands above them at 200.
  for (std::size_t i = 1; i < std::size(order); ++i) {
    EXPECT_GT(tc::Precedence_Of(order[i - 1]), tc::Precedence_Of(order[i])) << i;
  }
  // Negate sits at 110 with add and subtract, below multiply (140) and power (150).
  EXPECT_EQ(tc::Precedence_Of(tc::Negate), tc::Precedence_Of(tc::Op_Subtract));
  EXPECT_EQ(tc::Precedence_Of(tc::Op_Divide), tc::Precedence_Of(tc::Op_Multiply));
}

}  // namespace
}  // namespace korvo::token_codes_test
