// Loops, If, GoTo and labels compile to their code layouts with resolved jump targets.
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "formulas/tests/formula_test_support.h"
#include "formulas/zan_evaluate.h"

namespace korvo::control_flow_test {
namespace {

namespace tc = token_code;
using formula_test::error_of;
using formula_test::expect_compile_error;
using formula_test::expect_program_code;
using formula_test::listing;
using P = zanEvaluate_Probe;

// Block_Leave and Block_Exit carry the token code of their loop keyword as operand, and the
// listing shows it in decimal with "&" after it. Taking it from the constant keeps the rows free
// of the bare number.
const std::string kDo = std::to_string(tc::Kw_DO) + "&";
const std::string kFor = std::to_string(tc::Kw_FOR) + "&";

// One row of the layout table. Each string in code is one code word with its operand, in program
// order, and the position in the list is its address counted from 1. To check a jump operand,
// count entries: in the row "while", "Jump 1&" returns to the load of x and "Jump_If_False 10&"
// lands on Program_End.
struct LayoutCase {
  const char* name;
  const char* source;
  std::vector<std::string> code;
};

// Loop conditions turn into jumps around the body. In the first row the top test at 2 to 5 leaves
// for Block_Leave at 14 when false, and the bottom test at 13 goes back to 2, so the top test runs
// again before each further pass. Changing how many words a construct emits shifts the operands
// behind it, so such a row must be recounted as a whole.
TEST(FormulaControlFlow, CompilesToItsCodeLayout) {
  // A For pushes the counter's name, start, limit and step, then has For_Next twice: once before
  // the body, so a loop may run no pass, and once after it. With the default step, 8 leaves for 13
  // and 12 returns to 9, the first word of the body. The name after Next does not have to match,
  // as "Next j" closes the loop over i. An If without Else still emits its Jump, which then leads
  // just to the following word.
  const LayoutCase rows[] = {
      {"do_with_top_and_bottom_tests",
       "Do While x < 3\nx = x + 1\nLoop Until x = 0",
       {"Block_Enter(Do) 14&", "Load_Variable \"x\"", "Number_Literal 3&", "< 2&",
        "Jump_If_False 14&", "Load_Variable \"x\"", "Number_Literal 1&", "+ 2&",
        "Assign_Variable \"x\"", "Load_Variable \"x\"", "Number_Literal 0&", "= 2&",
        "Jump_If_False 2&", "Block_Leave " + kDo, "Program_End 0%"}},
      {"do_until_and_loop_while",
       "Do Until x\nLoop While y",
       {"Block_Enter(Do) 6&", "Load_Variable \"x\"", "Jump_If_True 6&", "Load_Variable \"y\"",
        "Jump_If_True 2&", "Block_Leave " + kDo, "Program_End 0%"}},
      {"do_without_conditions_and_exit",
       "Do\nExit Do\nLoop",
       {"Block_Enter(Do) 4&", "Block_Exit " + kDo, "Jump 2&", "Block_Leave " + kDo,
        "Program_End 0%"}},
      {"for_with_default_step",
       "For i = 1 To 3\nx = i\nNext j",
       {"Block_Enter(For) 13&", "String_Literal \"i\"", "Number_Literal 1&", "Number_Literal 3&",
        "Push_Number 1%", "For_Start 13&", "For_Next 13&", "Jump_If_False 13&",
        "Load_Variable \"i\"", "Assign_Variable \"x\"", "For_Next 13&", "Jump_If_True 9&",
        "Block_Leave " + kFor, "For_Finish 13&", "Program_End 0%"}},
      {"for_with_negative_step",
       "For i = 3 To 1 Step -1\nNext",
       {"Block_Enter(For) 12&", "String_Literal \"i\"", "Number_Literal 3&", "Number_Literal 1&",
        "Number_Literal 1&", "Negate 1&", "For_Start 12&", "For_Next 12&", "Jump_If_False 12&",
        "For_Next 12&", "Jump_If_True 10&", "Block_Leave " + kFor, "For_Finish 12&",
        "Program_End 0%"}},
      {"while",
       "While x < 3\nx = x + 1\nWend",
       {"Load_Variable \"x\"", "Number_Literal 3&", "< 2&", "Jump_If_False 10&",
        "Load_Variable \"x\"", "Number_Literal 1&", "+ 2&", "Assign_Variable \"x\"", "Jump 1&",
        "Program_End 0%"}},
      {"single_line_if_else",
       "If a Then b = 1 Else b = 2",
       {"Load_Variable \"a\"", "Jump_If_False 6&", "Number_Literal 1&", "Assign_Variable \"b\"",
        "Jump 8&", "Number_Literal 2&", "Assign_Variable \"b\"", "Program_End 0%"}},
      {"single_line_if_with_an_else_statement",
       "If a Then Beep Else GoTo x",
       {"Load_Variable \"a\"", "Jump_If_False 5&", "BEEP 0%", "Jump 6&", "Jump 0&",
        "Program_End 0%"}},
      {"single_line_if_ends_at_the_line_end",
       "If a Then b = 1\nb = 2",
       {"Load_Variable \"a\"", "Jump_If_False 6&", "Number_Literal 1&", "Assign_Variable \"b\"",
        "Jump 6&", "Number_Literal 2&", "Assign_Variable \"b\"", "Program_End 0%"}},
      {"block_if_elseif_else",
       "If a Then\nb = 1\nElseIf c Then\nb = 2\nElse\nb = 3\nEnd If",
       {"Load_Variable \"a\"", "Jump_If_False 6&", "Number_Literal 1&", "Assign_Variable \"b\"",
        "Jump 13&", "Load_Variable \"c\"", "Jump_If_False 11&", "Number_Literal 2&",
        "Assign_Variable \"b\"", "Jump 13&", "Number_Literal 3&", "Assign_Variable \"b\"",
        "Program_End 0%"}},
      {"block_if_with_blank_lines",
       "If a Then\n\n \nb = 1\n \n\nEnd If",
       {"Load_Variable \"a\"", "Jump_If_False 6&", "Number_Literal 1&", "Assign_Variable \"b\"",
        "Jump 6&", "Program_End 0%"}},
      {"goto_forward",
       "GoTo Done\nx = 1\nDone: x = 2",
       {"Jump 4&", "Number_Literal 1&", "Assign_Variable \"x\"", "Number_Literal 2&",
        "Assign_Variable \"x\"", "Program_End 0%"}},
      {"label_defined_twice_takes_the_last",
       "L: x = 1\nl: x = 2\nGoTo L",
       {"Number_Literal 1&", "Assign_Variable \"x\"", "Number_Literal 2&", "Assign_Variable \"x\"",
        "Jump 3&", "Program_End 0%"}},
      {"goto_an_undefined_label", "GoTo Nowhere", {"Jump 0&", "Program_End 0%"}},
      {"exit_do_inside_for_inside_do",
       "Do\nFor i = 1 To 2\nExit Do\nNext\nLoop",
       {"Block_Enter(Do) 16&", "Block_Enter(For) 13&", "String_Literal \"i\"", "Number_Literal 1&",
        "Number_Literal 2&", "Push_Number 1%", "For_Start 13&", "For_Next 13&", "Jump_If_False 13&",
        "Block_Exit " + kDo, "For_Next 13&", "Jump_If_True 10&", "Block_Leave " + kFor,
        "For_Finish 13&", "Jump 2&", "Block_Leave " + kDo, "Program_End 0%"}},
      {"loops_nest_in_bodies",
       "While a\nDo\nLoop\nWend",
       {"Load_Variable \"a\"", "Jump_If_False 7&", "Block_Enter(Do) 5&", "Jump 4&",
        "Block_Leave " + kDo, "Jump 1&", "Program_End 0%"}},
  };
  for (const LayoutCase& row : rows) {
    // The trace adds the row's name to a failure reported inside the shared helper, which would
    // otherwise not tell which row failed.
    SCOPED_TRACE(row.name);
    expect_program_code(row.source, row.code);
  }
}

// Loops get their own entries in the same label table as the user's labels. Here Block_Enter is at
// 1, "@1" marks the jump back at 2, "@2" the Block_Leave at 3, and x the GoTo at 4, which jumps to
// itself. The program is compiled but not run, so that endless jump does no harm.
TEST(FormulaControlFlow, GeneratedLabelsAreDistinctAndCannotMeetUserLabels) {
  zanEvaluate e;
  ASSERT_TRUE(e.Program("Do\nLoop\nx: GoTo x"));
  std::vector<std::pair<std::string, int>> labels;
  for (const Label_Entry& l : P::labels(e)) labels.emplace_back(l.Name, l.Address);
  // The comparison covers order as well as content, so the table must list the loop's labels
  // before x.
  const std::vector<std::pair<std::string, int>> expected{{"@1", 2}, {"@2", 3}, {"x", 4}};
  EXPECT_EQ(labels, expected);
  EXPECT_EQ(e.c_Label_Get("X"), 4);  // label names are case-blind
}

// Address 0 stands for a label that has no place yet, and c_Label_Get gives the same 0 for a name
// that is not in the table. That is why a GoTo to an undefined label compiles to "Jump 0&" and
// fails only when it runs.
TEST(FormulaControlFlow, LabelMembersFindAndPlaceLabels) {
  zanEvaluate e;
  EXPECT_EQ(e.c_Label_Get("Start"), 0);
  EXPECT_TRUE(e.c_Label_Let("Start", 0));
  EXPECT_EQ(e.c_Label_Get("start"), 0);
  EXPECT_TRUE(e.c_Label_Let("START", 12));
  EXPECT_EQ(e.c_Label_Get("Start"), 12);
  EXPECT_TRUE(e.c_Label_Let("Start", -4));  // not above 0: the address stays
  EXPECT_EQ(e.c_Label_Get("Start"), 12);
  // The three Let calls used two spellings of one name, so a second entry here would mean that the
  // lookup had become case-sensitive.
  ASSERT_EQ(P::labels(e).size(), 1u);
  EXPECT_TRUE(e.Program("x = 1"));
  EXPECT_EQ(e.c_Label_Get("Start"), 0);  // a compile clears the labels
}

// One malformed source with its error. The position counts characters from 1, and a newline counts
// as one character: in "Do While\nLoop" the missing condition is reported at 9, the newline
// itself.
struct ErrorCase {
  const char* name;
  const char* source;
  const char* text;
  std::int32_t position;
};

// A block left open is reported one past the end of the source: "Do\nx = 1" has 8 characters and
// the error stands at 9. An open If block has two texts, depending on whether an End was read
// before the source ran out.
TEST(FormulaControlFlow, MalformedConstructsGiveTheirError) {
  const ErrorCase rows[] = {
      {"do_condition_missing", "Do While\nLoop", "Error in expression syntax", 9},
      {"text_after_do", "Do x\nLoop", "Do statement syntax error", 4},
      {"do_not_closed", "Do\nx = 1", "Expecting Loop and While, Until, or other statements", 9},
      {"for_without_counter", "For 1 = 1 To 2\nNext", "Expecting counter variable", 5},
      {"for_without_equal_sign", "For i 1 To 2\nNext", "Expecting equal sign and expression", 7},
      {"for_without_to", "For i = 1\nNext", "Expecting To and expression", 10},
      {"text_after_for", "For i = 1 To 2)\nNext", "For statement syntax error", 15},
      {"for_not_closed", "For i = 1 To 2\nx = 1",
       "Expecting Next and counter variable or other statements", 21},
      {"text_after_while", "While x)\nWend", "While statement syntax error", 8},
      {"while_not_closed", "While x\ny = 1", "Expecting Wend and other statements", 14},
      {"if_without_then", "If x\ny = 1", "Expecting Then and statements", 5},
      {"block_if_not_closed", "If a Then\nb = 1", "Expecting End If", 16},
      {"block_if_closed_by_end_alone", "If a Then\nb = 1\nEnd",
       "Expecting End If and other statements", 20},
      {"goto_a_number", "GoTo 10", "Expecting GoTo label name", 6},
      {"single_line_if_with_a_stray_elseif", "If a Then b = 1 ElseIf c Then b = 2",
       "Compiler error", 17},
  };
  for (const ErrorCase& row : rows) {
    SCOPED_TRACE(row.name);
    // The 0 is the expected error number. These constructs report 0, while the malformed
    // declarations report 1.
    expect_compile_error(row.source, 0, row.text, row.position);
  }
}

// Nesting 100 deep compiles, 300 deep passes the limit of 256 and is refused with its own text.
// One evaluator serves the three compiles, so a failed compile has to leave it able to take the
// next source.
TEST(FormulaControlFlow, DeeplyNestedStatementsAreBounded) {
  std::string within;
  std::string beyond;
  for (int i = 0; i < 100; ++i) within += "If a Then\n";
  // The closing lines come in a second loop because they must follow the whole run of openings;
  // adding them in the first loop would give 100 blocks side by side, with a depth of one.
  for (int i = 0; i < 100; ++i) within += "End If\n";
  for (int i = 0; i < 300; ++i) beyond += "Do\n";
  for (int i = 0; i < 300; ++i) beyond += "Loop\n";
  zanEvaluate e;
  EXPECT_TRUE(e.Program(within)) << error_of(e).text;
  EXPECT_FALSE(e.Program(beyond));
  EXPECT_EQ(error_of(e).text, "Nesting too deep (maximum of 256 levels)");
  // Only the refusal is checked here, not its text. The 5,000 parentheses are never closed, and
  // the compile has to come back with false however deep the expression goes.
  EXPECT_FALSE(e.Program(std::string(60000, '\n') + std::string(5000, '(')));
}

}  // namespace
}  // namespace korvo::control_flow_test
