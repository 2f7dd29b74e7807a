// Procedures, their parameters and calls, and the declarations Const, Dim, Static, ReDim,
// Erase, Option Base and Randomize.
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "formulas/tests/formula_test_support.h"
#include "formulas/zan_evaluate.h"

namespace korvo::declarations_test {
namespace {

namespace tc = token_code;
namespace rt = platform::rt;
using formula_test::error_of;
using formula_test::expect_compile_error;
using formula_test::expect_program_code;
using formula_test::listing;
using formula_test::operand_text;
using P = zanEvaluate_Probe;

// Searches the procedure table from front to back and gives the first entry with this exact name,
// or nullptr if there is none. The result points into the evaluator's own table, so use it before
// the evaluator compiles again or goes out of scope.
const Procedure_Entry* unit_named(const zanEvaluate& e, std::string_view name) {
  for (const Procedure_Entry& u : P::procedures(e)) {
    if (u.Name == name) return &u;
  }
  return nullptr;
}

// One header line and the parameters it must give. The header stands without its End line, which
// the test adds, and each expected string has the form that describe builds.
struct ParameterCase {
  const char* name;
  const char* header;
  std::vector<std::string> parameters;  // name, kind in hex, default
};

// Makes one comparable string from a parameter. The kind is padded to six hex digits, so 0x3000
// appears as 003000, and an optional b with default 2 reads "b 003000 2&". The buffer has room for
// 15 characters and the terminator, more than the kinds in the table need.
std::string describe(const Parameter_Entry& p) {
  char kind[16];
  std::snprintf(kind, sizeof kind, "%06X", p.Passing_Kind);
  return p.Name + " " + kind + " " + operand_text(p.Default_Value);
}

// A parameter declared without a default still holds 1& as its value, so the value alone cannot
// tell whether a default was given. The kind does: an optional ByVal parameter has 000000 without
// a default and 003000 with one. Required parameters show 100000 for ByVal and 110000 for ByRef,
// which is also what a parameter with neither word gets.
TEST(FormulaDeclarations, ParameterListsGiveKindsAndDefaults) {
  const ParameterCase rows[] = {
      {"by_reference_and_optional_default",
       "Function F(a, Optional ByVal b = 2)",
       {"a 110000 1&", "b 003000 2&"}},
      {"explicit_passing_words", "Sub S(ByVal a, ByRef b)", {"a 100000 1&", "b 110000 1&"}},
      {"optional_without_default", "Sub S(Optional ByVal a)", {"a 000000 1&"}},
      {"named_constant_default_is_its_value",
       "Sub S(Optional ByVal a = vbCrLf, Optional ByVal b = True)",
       {"a 003000 \"\\r\\n\"", "b 003000 True"}},
      {"literal_defaults",
       "Sub S(Optional ByVal a = \"x\", Optional ByVal b = 2.5)",
       {"a 003000 \"x\"", "b 003000 2.5#"}},
      {"no_parameters", "Function F()", {}},
  };
  for (const ParameterCase& row : rows) {
    SCOPED_TRACE(row.name);
    zanEvaluate e;
    // The first letter of the header decides the End line, the name looked up and the kind
    // expected. New rows therefore have to begin with Function or Sub and name the procedure F or
    // S; a header starting with Private would be closed as a Sub.
    const std::string kind = row.header[0] == 'F' ? "Function" : "Sub";
    ASSERT_TRUE(e.Program(std::string(row.header) + "\nEnd " + kind)) << error_of(e).text;
    const Procedure_Entry* u = unit_named(e, row.header[0] == 'F' ? "F" : "S");
    // A fatal check, because the lines after it read through the pointer.
    ASSERT_NE(u, nullptr);
    std::vector<std::string> got;
    for (const Parameter_Entry& p : u->Parameters) got.push_back(describe(p));
    EXPECT_EQ(got, row.parameters);
    EXPECT_EQ(u->Variables.size(), row.parameters.size());  // each parameter is a variable
    EXPECT_EQ(u->Kind, row.header[0] == 'F' ? tc::Kw_FUNCTION : tc::Kw_SUB);
    // The procedure is the first thing in the source, so its Unit_Enter is the first code word,
    // and addresses count from 1.
    EXPECT_EQ(u->Entry_Address, 1);
  }
}

// A source and the code words it must compile to, one string for each word in program order.
struct LayoutCase {
  const char* name;
  const char* source;
  std::vector<std::string> code;
};

// The way an argument is passed follows the header even when that stands below the call: S(x)
// becomes Name_Argument since a is by reference, while y goes to the undefined G as Load_Variable.
// A call pushes its argument count before Call_Unit, and a call used as a statement drops the
// result with Value_Discard. In these rows a procedure's Unit_Return is followed by a Program_End
// of its own, so a source that ends with a procedure shows two.
TEST(FormulaDeclarations, CallsAndDeclarationsCompileToTheirCode) {
  // ReDim pushes the bounds of each dimension with their count, then the number of dimensions. For
  // a(1 To n, 3) that is 1, n, count 2, then 3, count 1, then 2 dimensions. Push_Constant marks a
  // value the compiler filled in, from a Const or a left-off argument, while Number_Literal is one
  // written at that spot.
  const LayoutCase rows[] = {
      {"left_off_argument_takes_the_declared_default",
       "Function F(Optional ByVal b = 7)\nEnd Function\nx = F()",
       {"Unit_Enter \"F\"", "Unit_Return 0%", "Program_End 0%", "Push_Constant 7&",
        "Push_Number 1&", "Call_Unit \"F\"", "Assign_Variable \"x\"", "Program_End 0%"}},
      {"call_above_the_definition_passes_by_reference",
       "S(x)\nSub S(a)\na = 1\nEnd Sub",
       {"Name_Argument \"x\"", "Push_Number 1&", "Call_Unit \"S\"", "Value_Discard 0%",
        "Unit_Enter \"S\"", "Number_Literal 1&", "Assign_Variable \"a\"", "Unit_Return 0%",
        "Program_End 0%", "Program_End 0%"}},
      {"call_of_a_procedure_defined_nowhere",
       "x = G(1, y)",
       {"Number_Literal 1&", "Load_Variable \"y\"", "Push_Number 2&", "Call_Unit \"G\"",
        "Assign_Variable \"x\"", "Program_End 0%"}},
      {"private_function",
       "Private Function F()\nEnd Function",
       {"Unit_Enter \"F\"", "Unit_Return 0%", "Program_End 0%", "Program_End 0%"}},
      {"constant_replaced_by_its_value",
       "Const Rate = 5\nx = Rate * 2",
       {"Push_Constant 5&", "Number_Literal 2&", "* 2&", "Assign_Variable \"x\"",
        "Program_End 0%"}},
      {"procedure_constant_before_main_constant",
       "Const k = 1\nFunction F()\nConst k = \"inner\"\nF = k\nEnd Function\nx = k",
       {"Unit_Enter \"F\"", "Push_Constant \"inner\"", "Assign_Result \"F\"", "Unit_Return 0%",
        "Program_End 0%", "Push_Constant 1&", "Assign_Variable \"x\"", "Program_End 0%"}},
      {"dim_and_static_emit_nothing", "Dim a, b()\nStatic c", {"Program_End 0%"}},
      {"redim_preserve",
       "ReDim Preserve a(5)",
       {"Number_Literal 5&", "Push_Number 1&", "Push_Number 1&", "REDIM PRESERVE \"a\"",
        "Program_End 0%"}},
      {"redim_with_bounds",
       "ReDim a(1 To n, 3)",
       {"Number_Literal 1&", "Load_Variable \"n\"", "Push_Number 2&", "Number_Literal 3&",
        "Push_Number 1&", "Push_Number 2&", "REDIM \"a\"", "Program_End 0%"}},
      {"erase_with_trailing_comma",
       "Erase a, b,\n",
       {"ERASE \"a\"", "ERASE \"b\"", "Program_End 0%"}},
      {"randomize_with_seed",
       "Randomize 5",
       {"Number_Literal 5&", "RANDOMIZE 1&", "Program_End 0%"}},
      {"randomize_alone", "Randomize", {"RANDOMIZE 0&", "Program_End 0%"}},
      {"declarations_end_the_program", "Dim a\nErase a", {"ERASE \"a\"", "Program_End 0%"}},
  };
  for (const LayoutCase& row : rows) {
    SCOPED_TRACE(row.name);
    expect_program_code(row.source, row.code);
  }
}

// Declarations outside a procedure go to the main program's entry, and those inside go to the
// procedure they stand in. F lists its parameter a together with its local, and S, which declares
// nothing, stays empty.
TEST(FormulaDeclarations, DeclarationsAtTheTopBelongToTheMainProgram) {
  zanEvaluate e;
  ASSERT_TRUE(
      e.Program("Dim total\nStatic kept\nConst Rate = 5\nDim names()\n"
                "Function F(a)\nDim local\nEnd Function\nSub S()\nEnd Sub"));
  // Entry 0 is the main program. It is stored as "@Main", which sorts ahead of the other names.
  const Procedure_Entry& main = P::procedures(e)[0];
  std::vector<std::string> names;
  for (const Variable_Entry& v : main.Variables) names.push_back(v.Name);
  EXPECT_EQ(names, (std::vector<std::string>{"kept", "names", "total"}));
  // The variables are sorted by name and not kept in source order, so index 0 is kept and index 1
  // is names, although total was declared first.
  EXPECT_EQ(main.Variables[0].Flags, Static_Flag);
  EXPECT_EQ(main.Variables[1].Array_Marker, 1);
  ASSERT_EQ(main.Constants.size(), 1u);
  EXPECT_EQ(main.Constants[0].Name, "Rate");
  const Procedure_Entry* f = unit_named(e, "F");
  ASSERT_NE(f, nullptr);
  names.clear();
  for (const Variable_Entry& v : f->Variables) names.push_back(v.Name);
  EXPECT_EQ(names, (std::vector<std::string>{"a", "local"}));
  EXPECT_TRUE(unit_named(e, "S")->Variables.empty());
  // Index 0 again: after the last End Sub the compiler has to return to the main program, or later
  // declarations would land in the wrong procedure.
  EXPECT_EQ(P::current_procedure(e), 0);
}

// The order ignores case: by plain character codes Mid3 would come before beta. A call is enough
// to create an entry, so Mid3 and beta are in the table without a definition.
TEST(FormulaDeclarations, ProceduresAreKeptSortedByName) {
  zanEvaluate e;
  ASSERT_TRUE(e.Program("Sub zeta()\nEnd Sub\nx = Mid3(1)\nSub Alpha()\nbeta(1)\nEnd Sub"));
  std::vector<std::string> names;
  for (const Procedure_Entry& u : P::procedures(e)) names.push_back(u.Name);
  EXPECT_EQ(names, (std::vector<std::string>{"@Main", "Alpha", "beta", "Mid3", "zeta"}));
  // A procedure only called has no kind and no body.
  EXPECT_EQ(unit_named(e, "beta")->Kind, 0u);
  // A missing body is marked by -1, unlike a label without a place, whose address is 0.
  EXPECT_EQ(unit_named(e, "beta")->Entry_Address, -1);
}

// The base belongs to the evaluator and not to one program. Nothing is run here, so the statement
// takes effect during the compile. It lasts through compiles that do not mention it, whether of an
// expression or a program, until another Option Base changes it; labels, by contrast, are cleared
// by each compile.
TEST(FormulaDeclarations, OptionBaseStaysForLaterCompiles) {
  zanEvaluate e;
  EXPECT_EQ(P::option_base(e), 0);
  ASSERT_TRUE(e.Program("Option Base 1"));
  EXPECT_EQ(P::option_base(e), 1);
  ASSERT_TRUE(e.Expression("1"));
  ASSERT_TRUE(e.Program("x = 1"));
  EXPECT_EQ(P::option_base(e), 1);
  ASSERT_TRUE(e.Program("Option Base 0"));
  EXPECT_EQ(P::option_base(e), 0);
}

// A call is checked against the header whether that stands above or below it. Without a header
// only the limit of 127 arguments applies. Too many arguments give different texts: a header with
// parameters reports "Too many parameters", an empty list asks for the right paren. A by-reference
// parameter does not accept a plain value such as 1.
TEST(FormulaDeclarations, CallsCheckTheArgumentsOfKnownHeaders) {
  // The text starts with one argument and the loop adds 126, which makes 127. The closing paren is
  // left off so that one row can close the list there and the next can add a 128th argument first.
  std::string many = "x = G(1";
  for (int i = 2; i <= 127; ++i) many += ",1";
  // The source is a std::string here, not a pointer, because two rows are put together at run
  // time.
  struct Row {
    const char* name;
    std::string source;
    const char* error;  // nullptr: compiles
  };
  const Row rows[] = {
      {"unknown_procedure_takes_127", many + ")", nullptr},
      {"unknown_procedure_not_128", many + ",1)", "Too many parameters"},
      {"missing_required_argument_above", "Function F(ByVal a, ByVal b)\nEnd Function\nx = F(1)",
       "Too few parameters"},
      {"missing_required_argument_below", "x = F(1)\nFunction F(ByVal a, ByVal b)\nEnd Function",
       "Too few parameters"},
      {"extra_argument_below", "x = F(1, 2)\nFunction F(ByVal a)\nEnd Function",
       "Too many parameters"},
      {"no_arguments_allowed", "x = F(1)\nFunction F()\nEnd Function", "Expecting right paren"},
      {"value_for_a_reference_parameter", "Sub S(a)\nEnd Sub\nS(1)", "Error in Function call"},
      {"optional_arguments_may_be_left_off",
       "x = F(1)\nFunction F(ByVal a, Optional ByVal b)\nEnd Function", nullptr},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    zanEvaluate e;
    // One check covers both directions: a row without an error text must compile, and a row with
    // one must fail.
    EXPECT_EQ(e.Program(row.source), row.error == nullptr) << error_of(e).text;
    if (row.error) {
      EXPECT_EQ(error_of(e).text, row.error);
    }
  }
}

// A malformed declaration and its error; the position counts characters from 1, newlines included.
struct ErrorCase {
  const char* name;
  const char* source;
  std::int32_t number;
  const char* text;
  std::int32_t position;
};

// The position usually marks the token that could not be used: in "Const x = -1" it is 11, the
// minus sign, because a constant takes a literal and not an expression. Some checks come later or
// point elsewhere. Four ReDim dimensions are reported at 24, the closing paren, after the list has
// been read, and a procedure defined twice is reported at 17, where its second header begins.
TEST(FormulaDeclarations, MalformedDeclarationsGiveTheirError) {
  const ErrorCase rows[] = {
      {"function_without_name", "Function 1()\nEnd Function", 1,
       "Expecting Function or Sub and identifier", 10},
      {"function_without_parameter_list", "Function F\nEnd Function", 1,
       "Expecting left paren and argument list or right paren", 11},
      {"required_after_optional", "Function F(Optional ByVal a, b)\nEnd Function", 1,
       "All arguments following first optional argument must be optional", 30},
      {"optional_by_reference", "Function F(Optional b)\nEnd Function", 1,
       "ByRef arguments (arguments not explicitly ByVal) may not be optional", 21},
      {"parameter_without_name", "Function F(ByVal 1)\nEnd Function", 1, "Expected argument name",
       18},
      {"default_of_a_required_parameter", "Function F(ByVal a = 1)\nEnd Function", 1,
       "Only Optional arguments can have default values", 20},
      {"default_that_is_no_constant", "Sub S(Optional ByVal a = x)\nEnd Sub", 1,
       "Expecting constant value as default", 26},
      {"parameters_without_comma", "Sub S(a b)\nEnd Sub", 1,
       "Expecting comma and argument or right paren", 9},
      {"text_after_the_header", "Function F() x\nEnd Function", 1,
       "Function or Sub statement syntax error", 14},
      {"wrong_closing_kind", "Sub S()\nEnd Function", 1,
       "Expecting End and Function or Sub (as appropriate)", 13},
      {"procedure_not_closed", "Sub S()\nx = 1", 1,
       "Expecting End and Function or Sub (as appropriate)", 14},
      {"procedure_defined_twice", "Sub S()\nEnd Sub\nSub S()\nEnd Sub", 1,
       "Function or Sub already defined", 17},
      {"constant_without_name", "Const 1 = 2", 1, "Expecting constant name", 7},
      {"constant_declared_twice", "Const x = 1\nConst x = 2", 1, "Constant already declared", 19},
      {"constant_without_equal_sign", "Const x 1", 1, "Expecting equal sign and value", 9},
      {"constant_from_a_name", "Const x = y", 1, "Expecting value for constant", 11},
      {"constant_from_a_negative_number", "Const x = -1", 1, "Expecting value for constant", 11},
      {"one_constant_per_statement", "Const a = 1, b = 2", 1, "Unknown statement type", 12},
      {"dim_without_name", "Dim 1", 1, "Expecting variable name", 5},
      {"variable_declared_twice", "Dim a\nDim A", 1, "Variable already declared", 11},
      {"parameter_declared_again", "Sub S(a)\nDim a\nEnd Sub", 1, "Variable already declared", 14},
      {"dim_with_bounds", "Dim a(10)", 1, "Expecting right paren", 7},
      {"dim_with_a_type", "Dim x As String", 1, "Expecting comma or end of line", 7},
      {"redim_without_name", "ReDim 1", 1, "Expecting array identifier", 7},
      {"redim_without_bounds", "ReDim a", 1, "Expecting left paren and array dimension", 8},
      {"redim_bound_not_closed", "ReDim a(1\nx = 1", 1, "Expecting comma and bound or right paren",
       10},
      {"redim_list_not_closed", "ReDim a(1,", 1, "Expecting right paren", 11},
      {"redim_four_dimensions", "ReDim a(1 To 2, 3, 4, 5)", 1,
       "Arrays may have a minimum of one and a maximum of three dimensions", 24},
      {"erase_without_name", "Erase 1", 1, "Expecting array variable name", 7},
      {"erase_list_with_a_number", "Erase a, 1", 1, "Expecting array variable name", 10},
      {"erase_names_without_comma", "Erase a b", 1, "Expecting comma or end of line", 9},
      {"option_explicit", "Option Explicit", 1, "Expecting Base", 8},
      {"option_base_two", "Option Base 2", 1, "Expecting 0 or 1", 13},
  };
  for (const ErrorCase& row : rows) {
    SCOPED_TRACE(row.name);
    expect_compile_error(row.source, row.number, row.text, row.position);
  }
}

// Constant names are unique within one procedure only. The same name twice in one place is the
// error "Constant already declared".
TEST(FormulaDeclarations, SameConstantNameInTwoProceduresIsAllowed) {
  zanEvaluate e;
  EXPECT_TRUE(e.Program("Sub A()\nConst x = 1\nEnd Sub\nSub B()\nConst x = 2\nEnd Sub"))
      << error_of(e).text;
}

}  // namespace
}  // namespace korvo::declarations_test
