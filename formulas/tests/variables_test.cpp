// The public members over variables and runs, as the rename dialogs and the captions use
// them: host variables set after a compile and kept across runs, the prompt for a value
// the formula reads but nobody set, the globals after a run, and the errors a host gets.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formulas/tests/formula_run_support.h"
#include "formulas/zan_evaluate.h"

namespace korvo::variables_test {
namespace {

using namespace formula_run_test;

// The serial counts days, with the time of day as its fraction: 46086.5 is noon on 5 March 2026.
rt::Variant date(double serial) { return rt::Variant(rt::DateTime{serial}); }

// The formula is compiled once and then run for each picture with new host values, so nothing from
// one picture may show up in the next name.
TEST(FormulaHosts, ARenameFormulaGivesEachPicturesNewName) {
  zanEvaluate e;
  Test_Services services;
  e.set_Services(&services);
  // With the prompt off, a variable that was not set would end the run with an error instead of
  // opening a box.
  e.set_PromptUninitialized(false);
  ASSERT_TRUE(e.Expression(
      "Format(FileDate, \"yyyymmdd\") & \"_\" & UCase(Left(FileName, 3)) & FileSerial & FileExt"));
  // For sea, serial 45000 formats as 20230315, the first three letters become SEA, and 003 and
  // .jpg follow. The part before the colon in expected is the type of the result.
  const struct {
    const char* name;
    double date;
    const char* serial;
    const char* expected;
  } pictures[] = {
      {"beach", 46086.5, "001", "String:20260305_BEA001.jpg"},
      {"dune", 46087.25, "002", "String:20260306_DUN002.jpg"},
      {"sea", 45000.0, "003", "String:20230315_SEA003.jpg"},
  };
  // ChangeTo, FilePath and FileHPix are not read by the formula; setting them must do no harm.
  for (const auto& p : pictures) {
    e.set_Variable(rt::Variant("ChangeTo"), rt::Variant(" "));
    e.set_Variable(rt::Variant("FilePath"), rt::Variant(std::string("/photos/") + p.name + ".jpg"));
    e.set_Variable(rt::Variant("FileName"), rt::Variant(p.name));
    e.set_Variable(rt::Variant("FileExt"), rt::Variant(".jpg"));
    e.set_Variable(rt::Variant("FileDate"), date(p.date));
    e.set_Variable(rt::Variant("FileHPix"), rt::Variant(rt::Long{4000}));
    e.set_Variable(rt::Variant("FileSerial"), rt::Variant(p.serial));
    // The empty text runs the formula that is already compiled. A formula text here would compile
    // again and drop the values just set.
    EXPECT_EQ(shown(e.Value("")), p.expected) << p.name;
  }
  EXPECT_TRUE(services.boxes.empty());
}

// The description part depends on its length: Harbour adds a dash and the text, while an empty
// description adds nothing, not even the dash.
TEST(FormulaHosts, ACaptionFormulaOverTheFileDataVariables) {
  zanEvaluate e;
  ASSERT_TRUE(e.Expression(
      "FileName & \".\" & FileExt & IIf(Len(FileDescr) > 0, \" - \" & FileDescr, \"\") & "
      "\" (\" & Format(FileDate, \"Medium Date\") & \")\""));
  e.set_Variable(rt::Variant("FilePath"), rt::Variant("/photos/IMG_0042.jpg"));
  e.set_Variable(rt::Variant("FileName"), rt::Variant("IMG_0042"));
  e.set_Variable(rt::Variant("FileExt"), rt::Variant("jpg"));
  e.set_Variable(rt::Variant("FileDate"), date(kNow));
  e.set_Variable(rt::Variant("FileDescr"), rt::Variant("Harbour"));
  EXPECT_EQ(shown(e.Value("")), "String:IMG_0042.jpg - Harbour (05-Mar-26)");
  // The same formula again, for the next picture.
  e.set_Variable(rt::Variant("FileDescr"), rt::Variant(""));
  EXPECT_EQ(shown(e.Value("")), "String:IMG_0042.jpg (05-Mar-26)");
  // A repeated run without new values must give the same result, so a run may not use up the host
  // values.
  EXPECT_EQ(shown(e.Value("")), "String:IMG_0042.jpg (05-Mar-26)");
}

// Compiling discards the host variables, so a host has to compile first and set its values
// afterwards.
TEST(FormulaHosts, HostVariablesSetBeforeTheCompileAreGone) {
  zanEvaluate e;
  e.set_Variable(rt::Variant("FileName"), rt::Variant("lost"));
  ASSERT_TRUE(e.Expression("FileName & \"!\""));
  e.set_PromptUninitialized(false);
  EXPECT_EQ(shown(e.Value("")), "Null");
  EXPECT_EQ(error_of(e).number, Run_Error_Unknown_Variable);
  EXPECT_EQ(error_of(e).text, "Unknown variable");
  // FileName is the first thing in the formula, so the error points at character 1.
  EXPECT_EQ(error_of(e).position, 1);
  // Value with a text compiles it first, and so loses them too.
  e.set_Variable(rt::Variant("FileName"), rt::Variant("kept"));
  EXPECT_EQ(shown(e.Value("")), "String:kept!");
  EXPECT_EQ(shown(e.Value("FileName")), "Null");
}

// The program changes its own input. If the second run went on from the first one's result, it
// would give axx instead of ax.
TEST(FormulaHosts, EachRunStartsFromTheHostValues) {
  zanEvaluate e;
  ASSERT_TRUE(e.Program("FileName = FileName & \"x\""));
  e.AddVariable("FileName", rt::Variant("a"));
  ASSERT_TRUE(e.Execute(""));
  EXPECT_EQ(shown(e.VariableValue(rt::Variant("FileName"))), "String:ax");
  ASSERT_TRUE(e.Execute(""));
  EXPECT_EQ(shown(e.VariableValue(rt::Variant("FileName"))), "String:ax");
  // Variable reads the declaration, VariableValue the run's global.
  EXPECT_EQ(shown(e.Variable(rt::Variant("FileName"))), "String:a");
}

TEST(FormulaHosts, StaticMainVariablesCarryOverToTheNextRun) {
  zanEvaluate e;
  // The first run finds k Empty, sets it to 0 and counts to 1; the second finds 1 and counts to 2.
  // The IsEmpty test keeps the start value from being applied again.
  ASSERT_TRUE(e.Program("Static k\nIf IsEmpty(k) Then k = 0\nk = k + 1\nj = k"));
  ASSERT_TRUE(e.Execute(""));
  ASSERT_TRUE(e.Execute(""));
  EXPECT_EQ(shown(e.VariableValue(rt::Variant("j"))), "Long:2");
  // For a Static variable the declaration shows the carried value too, unlike the host value that
  // stays in place for FileName above.
  EXPECT_EQ(shown(e.Variable(rt::Variant("k"))), "Long:2");
}

// The three spellings of the name must meet in one declaration, which keeps the spelling Size.
TEST(FormulaHosts, AddVariableKeepsOneDeclarationAndTheLastValue) {
  zanEvaluate e;
  ASSERT_TRUE(e.Expression("Size"));
  EXPECT_TRUE(e.AddVariable("Size", rt::Variant(rt::Long{1})));
  EXPECT_TRUE(e.AddVariable("SIZE", rt::Variant(rt::Long{2})));
  EXPECT_EQ(e.VariableCount(), 1);
  EXPECT_EQ(e.VariableName(1), "Size");
  EXPECT_EQ(shown(e.Value("")), "Long:2");
  // An Empty value declares without a host value: the earlier one applies at the next run.
  EXPECT_TRUE(e.AddVariable("size", rt::Variant()));
  // Until the next run the declaration reads as Empty; that run then brings back the 2 set
  // earlier.
  EXPECT_EQ(shown(e.Variable(rt::Variant("Size"))), "Empty");
  EXPECT_EQ(shown(e.Value("")), "Long:2");
  // A name that is no text is ignored.
  e.set_Variable(rt::Variant(rt::Long{7}), rt::Variant("x"));
  EXPECT_EQ(e.VariableCount(), 1);
  // Index 0 names the main unit, variables count from 1, and an index past the last one gives an
  // empty name.
  EXPECT_EQ(e.VariableName(0), "@Main");
  EXPECT_EQ(e.VariableName(2), "");
}

// The same refusal reaches the host in two ways: as a thrown error while RaiseErrors is on, and as
// a false result once it is off.
TEST(FormulaHosts, AnArrayCannotTakeAHostValue) {
  zanEvaluate e;
  ASSERT_TRUE(e.Program("Dim pics()"));
  EXPECT_EQ(thrown_by([&] { e.AddVariable("pics", rt::Variant("x")); }),
            Run_Error_Invalid_Array_Assignment);
  e.set_RaiseErrors(false);
  EXPECT_FALSE(e.AddVariable("pics", rt::Variant("x")));
}

TEST(FormulaHosts, RemovingAVariableByIndexRemovesItsHostValueToo) {
  zanEvaluate e;
  // The compile has to come before AddVariable, or it would discard both variables.
  ASSERT_TRUE(e.Expression("1"));
  e.AddVariable("alpha", rt::Variant("a"));
  e.AddVariable("beta", rt::Variant("b"));
  EXPECT_TRUE(e.RemoveVariable(rt::Variant(rt::Long{2})));  // beta, in name order
  EXPECT_EQ(e.VariableCount(), 1);
  // The next run stores only alpha's host value and does not fail on beta's.
  EXPECT_EQ(shown(e.Value("")), "Long:1");
  EXPECT_EQ(error_of(e).number, 0);
  // Names are matched without regard to case. An index out of range only returns false, whereas an
  // unknown name throws.
  EXPECT_TRUE(e.RemoveVariable(rt::Variant("ALPHA")));
  EXPECT_FALSE(e.RemoveVariable(rt::Variant(rt::Long{5})));
  EXPECT_EQ(thrown_by([&] { e.RemoveVariable(rt::Variant("gamma")); }),
            Run_Error_Unknown_Variable);
}

TEST(FormulaHosts, RemovingEveryVariableMakesTheFormulaAskAgain) {
  zanEvaluate e;
  Test_Services services;
  services.answers = {"typed"};
  e.set_Services(&services);
  ASSERT_TRUE(e.Expression("Title & \"!\""));
  e.AddVariable("Title", rt::Variant("set"));
  // An empty name removes all variables at once.
  EXPECT_TRUE(e.RemoveVariable(rt::Variant("")));
  EXPECT_EQ(e.VariableCount(), 0);
  EXPECT_EQ(shown(e.Value("")), "String:typed!");
  ASSERT_EQ(services.boxes.size(), 1u);
  // The box text contains the variable's name, so the user can tell which value is wanted.
  EXPECT_EQ(services.boxes[0], "InputBox Title | Supply Value For Title | ");
  // Without the prompt the run ends with the error instead.
  e.set_PromptUninitialized(false);
  EXPECT_EQ(shown(e.Value("")), "Null");
  EXPECT_EQ(error_of(e).number, Run_Error_Unknown_Variable);
}

TEST(FormulaHosts, TheUninitialisedValuePromptAsksOncePerRunAtTheTopLevelOnly) {
  zanEvaluate e;
  Test_Services services;
  services.answers = {"first", "second"};
  e.set_Services(&services);
  // Unset is read twice but asked for once, which gives firstfirst. Other is read inside F, where
  // no prompt appears, so the run fails there with the unknown variable error.
  ASSERT_TRUE(e.Program("a = Unset & Unset\nb = F()\nEnd\nFunction F()\nF = Other\nEnd Function"));
  EXPECT_FALSE(e.Execute(""));
  // Globals stored before the failure can still be read after it.
  EXPECT_EQ(shown(e.VariableValue(rt::Variant("a"))), "String:firstfirst");
  EXPECT_EQ(error_of(e).number, Run_Error_Unknown_Variable);
  ASSERT_EQ(services.boxes.size(), 1u);
  // The asked value lives for one run: the next run asks again.
  EXPECT_FALSE(e.Execute(""));
  EXPECT_EQ(shown(e.VariableValue(rt::Variant("a"))), "String:secondsecond");
  // Without RaiseErrors an unknown name reads as Null and a failed store is skipped.
  e.set_RaiseErrors(false);
  e.set_PromptUninitialized(false);
  EXPECT_TRUE(e.Execute(""));
  // Both reads of Unset give Null, and joining Null with Null stays Null.
  EXPECT_EQ(shown(e.VariableValue(rt::Variant("a"))), "Null");
}

// A program that only assigns leaves no result. Value and ProgramValue both throw for it, with
// different error numbers, while a text that starts with an equals sign does give its value.
TEST(FormulaHosts, ValueAfterAProgramHasNoValueToGive) {
  zanEvaluate e;
  ASSERT_TRUE(e.Program("x = 1"));
  EXPECT_EQ(thrown_by([&] { e.Value(""); }), Run_Error_Execution_Engine);
  EXPECT_EQ(shown(e.ProgramValue("=2*3")), "Long:6");
  EXPECT_EQ(thrown_by([&] { e.ProgramValue("x = 1"); }), Run_Error_Unknown_Variable);
  e.set_RaiseErrors(false);
  EXPECT_EQ(shown(e.ProgramValue("x = 1")), "Null");
}

// A compile error is reported through the false result and the stored error, not by throwing.
// Value then returns Null and must leave that error as it was.
TEST(FormulaHosts, ACompileErrorStaysAndNothingRuns) {
  zanEvaluate e;
  EXPECT_FALSE(e.Expression("1 +"));
  Run_Error first = error_of(e);
  EXPECT_EQ(first.number, 1);
  EXPECT_EQ(shown(e.Value("")), "Null");
  const Run_Error second = error_of(e);
  EXPECT_EQ(second.number, first.number);
  EXPECT_EQ(second.text, first.text);
  EXPECT_EQ(second.position, first.position);
  EXPECT_FALSE(e.Execute("x = (1"));
  EXPECT_EQ(error_of(e).number, 1);
  EXPECT_FALSE(e.ExecuteStep());
  EXPECT_EQ(shown(e.Value("1 +")), "Null");
}

TEST(FormulaHosts, UndefinedAndPublicProceduresAreListed) {
  zanEvaluate e;
  ASSERT_TRUE(e.Program("x = Helper(1)\nEnd\nFunction Beta()\nEnd Function\n"
                        "Private Sub Hidden()\nEnd Sub\nSub Alpha()\nEnd Sub"));
  // The old entry shows that the call replaces the list's contents instead of adding to them.
  std::vector<std::string> undefined{"stale"};
  EXPECT_EQ(e.Undefined(undefined), 1);
  EXPECT_EQ(undefined, std::vector<std::string>{"Helper"});
  // Beta is declared first but Alpha is listed first, and the private Hidden is left out. Each
  // name has a blank on both sides, hence the two blanks in the middle.
  EXPECT_EQ(e.ProgramPublic(), " Alpha  Beta ");
}

TEST(FormulaHosts, VariablesAreFoundWithoutRegardToCase) {
  zanEvaluate e;
  ASSERT_TRUE(e.Execute("Total = 1\nTOTAL = total + 1"));
  EXPECT_EQ(e.VariableCount(), 1);
  EXPECT_EQ(e.VariableName(1), "Total");
  EXPECT_EQ(shown(e.VariableValue(rt::Variant("tOtAl"))), "Long:2");
  EXPECT_EQ(shown(e.VariableValue(rt::Variant(rt::Long{1}))), "Long:2");
  // A number given as text works as an index too.
  EXPECT_EQ(shown(e.VariableValue(rt::Variant("1"))), "Long:2");
}

TEST(FormulaHosts, ReferenceTestsOutsideARunFollowRaiseErrors) {
  zanEvaluate e;
  ASSERT_TRUE(e.Execute("a = Array(1)"));
  EXPECT_TRUE(e.c_IsArray(Make_Variable_Reference(0, "a")));
  EXPECT_FALSE(e.c_IsEmpty(Make_Variable_Reference(0, "a")));
  EXPECT_EQ(thrown_by([&] { e.c_IsArray(Make_Variable_Reference(0, "none")); }),
            Run_Error_Unknown_Variable);
  // With RaiseErrors off, an unknown name counts as not empty in the test, while Variable returns
  // Null for it.
  e.set_RaiseErrors(false);
  EXPECT_FALSE(e.c_IsEmpty(Make_Variable_Reference(0, "none")));
  EXPECT_EQ(shown(e.Variable(rt::Variant("none"))), "Null");
}

}  // namespace
}  // namespace korvo::variables_test
