// Programs compile statement by statement to the code layouts of each statement, and every
// statement that cannot compile ends the compile with its error.
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "formulas/tests/formula_test_support.h"
#include "formulas/zan_evaluate.h"

namespace korvo::statements_test {
namespace {

namespace tc = token_code;
using formula_test::error_of;
using formula_test::expect_compile_error;
using formula_test::expect_program_code;
using formula_test::listing;
using P = zanEvaluate_Probe;

// Renders a keyword code the way a listing shows a Long operand, with a closing &, so the rows can
// name the keyword instead of its number.
std::string word(std::uint32_t code) { return std::to_string(code) + "&"; }

// head must end with its open parenthesis, which is closed here: list_of("x = Array(", 3) gives "x
// = Array(1, 2, 3)".
std::string list_of(const char* head, int count) {
  std::string s = head;
  for (int i = 1; i <= count; ++i) s += (i > 1 ? ", " : "") + std::to_string(i);
  return s + ")";
}

// code is the listing of the whole program down to its last Program_End, so extra instructions
// fail a row too.
struct LayoutCase {
  const char* name;
  std::string source;
  std::vector<std::string> code;
};

TEST(FormulaStatements, CompileToTheirCodeLayouts) {
  // Operands come before the instruction that uses them. Element and list instructions carry their
  // count as +n, while a call pushes it with Push_Number, and a call used as a statement discards
  // its result. Mid_Assign counts the target and the numbers but not the new text: Mid(s, 2) gives
  // 2 and MidB(s, 2, 1) gives 3. End adds a Program_End of its own ahead of the final one. An
  // expression program stores into "=Value", a name no source text can spell, because the reader
  // takes = as a token by itself.
  const LayoutCase rows[] = {
      {"assignment", "x = 1", {"Number_Literal 1&", "Assign_Variable \"x\"", "Program_End 0%"}},
      {"element_assignment",
       "Dim a()\na(1, 2) = 3",
       {"Number_Literal 1&", "Number_Literal 2&", "Number_Literal 3&", "Assign_Element+2 \"a\"",
        "Program_End 0%"}},
      {"element_read",
       "Dim a()\nx = a(1, 2)",
       {"Number_Literal 1&", "Number_Literal 2&", "Load_Element+2 \"a\"", "Assign_Variable \"x\"",
        "Program_End 0%"}},
      {"array_list",
       "x = Array(5, 6, 7)",
       {"Number_Literal 5&", "Number_Literal 6&", "Number_Literal 7&", "Assign_List+3 \"x\"",
        "Program_End 0%"}},
      {"mid_statement",
       "Mid(s, 2) = \"ab\"",
       {"Name_Argument \"s\"", "Number_Literal 2&", "String_Literal \"ab\"", "Mid_Assign 2&",
        "Program_End 0%"}},
      {"midb_statement_with_length",
       "MidB(s, 2, 1) = \"a\"",
       {"Name_Argument \"s\"", "Number_Literal 2&", "Number_Literal 1&", "String_Literal \"a\"",
        "MidB_Assign 3&", "Program_End 0%"}},
      {"beep", "Beep", {"BEEP 0%", "Program_End 0%"}},
      {"end",
       "x = 1\nEnd\nx = 2",
       {"Number_Literal 1&", "Assign_Variable \"x\"", "Program_End 0%", "Number_Literal 2&",
        "Assign_Variable \"x\"", "Program_End 0%"}},
      {"call_statement",
       "Call S(1)",
       {"Number_Literal 1&", "Push_Number 1&", "Call_Unit \"S\"", "Value_Discard 0%",
        "Program_End 0%"}},
      {"call_without_call_word",
       "S(1, \"a\")",
       {"Number_Literal 1&", "String_Literal \"a\"", "Push_Number 2&", "Call_Unit \"S\"",
        "Value_Discard 0%", "Program_End 0%"}},
      {"function_result",
       "Function F()\nF = 1\nEnd Function",
       {"Unit_Enter \"F\"", "Number_Literal 1&", "Assign_Result \"F\"", "Unit_Return 0%",
        "Program_End 0%", "Program_End 0%"}},
      {"exits",
       "Sub S()\nExit Sub\nExit Function\nEnd Sub",
       {"Unit_Enter \"S\"", "Block_Exit " + word(tc::Kw_SUB), "Block_Exit " + word(tc::Kw_FUNCTION),
        "Unit_Return 0%", "Program_End 0%", "Program_End 0%"}},
      {"blank_lines_before_and_after",
       "\n\n  \r\nx = 1\n\n \n",
       {"Number_Literal 1&", "Assign_Variable \"x\"", "Program_End 0%"}},
      {"statements_without_line_breaks_between",
       "Beep Beep",
       {"BEEP 0%", "BEEP 0%", "Program_End 0%"}},
      {"expression_program",
       "=2*3",
       {"Number_Literal 2&", "Number_Literal 3&", "* 2&", "Assign_Variable \"=Value\"",
        "Program_End 0%", "Program_End 0%"}},
      {"expression_program_with_its_function",
       "\n= F(2)\nFunction F(ByVal v)\nF = v * 2\nEnd Function",
       {"Number_Literal 2&", "Push_Number 1&", "Call_Unit \"F\"", "Assign_Variable \"=Value\"",
        "Program_End 0%", "Unit_Enter \"F\"", "Load_Variable \"v\"", "Number_Literal 2&", "* 2&",
        "Assign_Result \"F\"", "Unit_Return 0%", "Program_End 0%", "Program_End 0%"}},
  };
  for (const LayoutCase& row : rows) {
    SCOPED_TRACE(row.name);
    expect_program_code(row.source, row.code);
  }
}

TEST(FormulaStatements, UndeclaredTargetsBecomeMainProgramVariables) {
  zanEvaluate e;
  // x is assigned inside S and y in the main program, neither of them declared. Unit 0 is the main
  // program and receives both, in the order in which they are met; S keeps no variable of its own.
  ASSERT_TRUE(e.Program("Sub S()\nx = 1\nEnd Sub\ny = Array(1)"));
  const auto& units = P::procedures(e);
  ASSERT_EQ(units.size(), 2u);
  ASSERT_EQ(units[0].Variables.size(), 2u);
  EXPECT_EQ(units[0].Variables[0].Name, "x");
  EXPECT_EQ(units[0].Variables[0].Array_Marker, 0);
  EXPECT_EQ(units[0].Variables[1].Name, "y");
  // The array list on the right side is what marks y as an array, while x from a plain assignment
  // keeps 0.
  EXPECT_EQ(units[0].Variables[1].Array_Marker, 1);
  EXPECT_TRUE(units[1].Variables.empty());
}

TEST(FormulaStatements, EveryStatementOpensAStatementMark) {
  zanEvaluate e;
  ASSERT_TRUE(e.Program("a = 1\r\nb = 22\r\nBeep"));
  std::vector<std::pair<int, int>> marks;
  for (const Statement_Mark& m : P::statements(e))
    marks.emplace_back(m.Source_Position, m.Code_Address);
  // Each pair is a source position and a code address, both counted from 1. "a = 1" and its CRLF
  // fill 1 to 7, so b stands at 8, and Beep follows at 16. Each assignment takes two code words, a
  // value and a store, so the addresses are 1, 3 and 5.
  const std::vector<std::pair<int, int>> expected{{1, 1}, {8, 3}, {16, 5}};
  EXPECT_EQ(marks, expected);
}

TEST(FormulaStatements, IndexAndElementCountsAreBoundedByTheirInstructions) {
  // Starts with one index and adds 126 more. The read rows join two of these and add single ones:
  // 127 + 127 + 1 is 255, and one more is 256.
  std::string indices127 = "1";
  for (int i = 2; i <= 127; ++i) indices127 += ",1";
  struct Row {
    const char* name;
    std::string source;
    const char* error;  // nullptr: compiles
  };
  // Each limit is tried on both sides. An assignment to an element allows 127 indices, while a
  // read and an array list allow 255, the largest number that fits the low byte; 256 would spill
  // into the bits above it. The first letter of a row's name matters: r, a or l selects the
  // instruction checked further down.
  const Row rows[] = {
      {"assign_127_indices", "Dim a()\na(" + indices127 + ") = 1", nullptr},
      {"assign_128_indices", "Dim a()\na(" + indices127 + ",1) = 1",
       "Too many array indices (maximum of 127)"},
      {"read_255_indices", "Dim a()\nx = a(" + indices127 + "," + indices127 + ",1)", nullptr},
      {"read_256_indices", "Dim a()\nx = a(" + indices127 + "," + indices127 + ",1,1)",
       "Too many array indices (maximum of 255)"},
      {"list_of_255", list_of("x = Array(", 255), nullptr},
      {"list_of_256", list_of("x = Array(", 256), "Too many array elements (maximum of 255)"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    zanEvaluate e;
    EXPECT_EQ(e.Program(row.source), row.error == nullptr);
    if (row.error) {
      EXPECT_EQ(error_of(e).text, row.error);
    } else {
      // The count stays in the low byte: the instruction keeps its class and operation.
      const bool read = row.name[0] == 'r';
      // Finds the counted instruction from the end of the code. In a read, Assign_Variable and
      // Program_End follow it, so it is third from last; in the other two Program_End alone
      // follows, so it is second from last.
      const Code_Record& counted = P::code(e)[P::code(e).size() - (read ? 3 : 2)];
      EXPECT_EQ(counted.Code & 0xFFFFFF00u, read                 ? tc::Load_Element
                                            : row.name[0] == 'a' ? tc::Assign_Element
                                                                 : tc::Assign_List)
          << std::hex << counted.Code;
    }
  }
}

// number separates errors in the source text, 1, from the general "Compiler error", 2, which the
// rows for stray block words expect. position counts from 1 and may be one past the end when
// something is missing there: "x =" gives 4.
struct ErrorCase {
  const char* name;
  std::string source;
  std::int32_t number;
  const char* text;
  std::int32_t position;
};

TEST(FormulaStatements, StatementsThatCannotCompileGiveTheirError) {
  // One index more than an element assignment allows. After the 8 characters of "Dim a()" with its
  // line break and the 2 of "a(", the list fills 11 to 265, so the error at 266 is on the closing
  // parenthesis, once the last index has been read.
  std::string indices128 = "1";
  for (int i = 2; i <= 128; ++i) indices128 += ",1";
  // Some errors show up later than their cause. Without a Dim, "a(1, 2) = 3" is taken as a call
  // that ends at the parenthesis, so the complaint is about a new statement that begins with the =
  // at 9. In the last row the stray Next would give number 2 by itself; the compile has ended at
  // the first error and keeps that one.
  const ErrorCase rows[] = {
      {"sub_result", "Sub S()\nEnd Sub\nS = 1", 1, "Subs may not return values", 17},
      {"function_word_statement", "Left(a, 1)", 1, "Unknown statement", 1},
      {"stray_next", "x = 1\nNext", 2, "Compiler error", 7},
      {"stray_loop", "Loop", 2, "Compiler error", 1},
      {"stray_wend", "Wend", 2, "Compiler error", 1},
      {"stray_else", "Else", 2, "Compiler error", 1},
      {"stray_elseif", "ElseIf x Then", 2, "Compiler error", 1},
      {"stray_case", "Case 1", 2, "Compiler error", 1},
      {"literal_statement", "1 = x", 1, "Unknown statement type", 1},
      {"operator_statement", "+x", 1, "Unknown statement type", 1},
      {"parenthesis_statement", "(x) = 1", 1, "Unknown statement type", 1},
      {"named_constant_statement", "True = 1", 1, "Unknown statement type", 1},
      {"clock_word_statement", "Date = 1", 1, "Unknown statement type", 1},
      {"object_word_statement", "QUANDEL.LISTS", 1, "Unknown statement type", 1},
      {"member_word_statement", "Count = 1", 1, "Unknown statement type", 1},
      {"mid_with_a_value_for_its_target", "Mid(1, 2) = \"a\"", 1, "Error in Mid statement syntax",
       5},
      {"assignment_without_equal_sign", "x + 1", 1, "Expecting equal sign and expression", 3},
      {"mid_without_equal_sign", "Mid(s, 1) & 1", 1, "Expecting equal sign and expression", 11},
      {"assignment_without_value", "x =", 1, "Error in expression syntax", 4},
      {"mid_without_value", "Mid(s, 1) = ", 1, "Error in expression syntax", 13},
      {"too_many_indices", "Dim a()\na(" + indices128 + ") = 1", 1,
       "Too many array indices (maximum of 127)", 266},
      {"unclosed_element", "Dim a()\na(1,", 1, "Expecting right paren", 13},
      {"element_index_without_comma", "Dim a()\na(1", 1, "Expecting comma and index or right paren",
       12},
      {"unclosed_array_list", "x = Array(1, 2,", 1, "Expecting right paren and other statements",
       16},
      {"array_list_into_an_element", "Dim a()\na(1) = Array(1)", 1,
       "Array lists can be assigned only to a variable", 16},
      {"call_without_a_name", "Call 1", 1, "Expecting Function or Sub name", 6},
      {"exit_while", "Exit While", 1, "Expecting Exit and Do, For, Function, or Sub", 6},
      {"private_variable", "Private x", 1, "Private or Public applies olny to Function or Sub", 1},
      {"element_of_an_undeclared_name_is_a_call", "a(1, 2) = 3", 1, "Unknown statement type", 9},
      {"second_error_is_not_reported", "Exit While\nNext", 1,
       "Expecting Exit and Do, For, Function, or Sub", 6},
  };
  for (const ErrorCase& row : rows) {
    SCOPED_TRACE(row.name);
    expect_compile_error(row.source, row.number, row.text, row.position);
  }
}

TEST(FormulaStatements, WordsWithoutAStatementFormFailInsteadOfHanging) {
  // No position here: these rows check that the compile ends and with which message.
  struct Row {
    const char* source;
    const char* text;
  };
  // The words stand alone first and then inside Do, If, Function, For and While bodies. There the
  // compile must stop with the inner word's message and not go on looking for the end of the
  // block, such as the Loop behind "Select Case x".
  const Row rows[] = {
      {"Select Case x", "Select Case is not supported"},
      {"Base 1", "Unknown statement"},
      {"ByRef x", "Unknown statement"},
      {"ByVal x", "Unknown statement"},
      {"Optional x", "Unknown statement"},
      {"Preserve x", "Unknown statement"},
      {"Step 2", "Unknown statement"},
      {"Then", "Unknown statement"},
      {"To 3", "Unknown statement"},
      {"Until x", "Unknown statement"},
      {"Do\nSelect Case x\nLoop", "Select Case is not supported"},
      {"If a Then\nStep\nEnd If", "Unknown statement"},
      {"If a Then Until", "Unknown statement"},
      {"Function F()\nThen\nEnd Function", "Unknown statement"},
      {"For i = 1 To 2\nTo\nNext", "Unknown statement"},
      {"While x\nBase\nWend", "Unknown statement"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.source);
    zanEvaluate e;
    // A word that is refused without being read past would be met again and again, so returning at
    // all is part of what is tested.
    EXPECT_FALSE(e.Program(row.source));
    EXPECT_EQ(error_of(e).number, 1);
    EXPECT_EQ(error_of(e).text, row.text);
  }
}

}  // namespace
}  // namespace korvo::statements_test
