// The program's formula services: a formula's Beep is heard, and a long run lets waiting
// window messages through, from where a host may end it; a runaway formula still ends at the
// run's budget.
#include "formulas/window_host/window_formula_services.h"

#include <string>

#include <gtest/gtest.h>

#include "formulas/zan_evaluate.h"
#include "platform/forms/application.h"
#include "platform/forms/beep.h"
#include "platform/forms/testing/forms_gtest.h"

namespace korvo {
namespace {

class WindowFormulaServicesTest : public platform::test::FormsTest {
 protected:
  WindowFormulaServicesTest() { evaluate.set_Services(&services); }

  std::int32_t Error_Number() {
    std::int32_t number = 0, position = 0;
    std::string description;
    evaluate.Error(number, description, position);
    return number;
  }

  Window_Formula_Services services;
  zanEvaluate evaluate;
};

TEST_F(WindowFormulaServicesTest, BeepSoundsTheSystemBeep) {
  const int before = platform::beep_count();
  ASSERT_TRUE(evaluate.Execute("Beep\nIf 1 < 2 Then Beep"));
  EXPECT_EQ(platform::beep_count() - before, 2);
}

TEST_F(WindowFormulaServicesTest, ALongRunLetsWaitingMessagesThroughAndTheirHandlerMayEndIt) {
  bool delivered = false;
  platform::post_to_ui([&] {
    delivered = true;
    evaluate.ExecutionTerminate();
  });
  // A short run does not pump: the message waits.
  ASSERT_TRUE(evaluate.Execute("n = 0\nFor i = 1 To 100\nn = n + 1\nNext"));
  EXPECT_FALSE(delivered);
  // A long one lets it through while it runs, and the handler's end is a normal end.
  EXPECT_TRUE(evaluate.Execute("n = 0\nDo\nn = n + 1\nLoop"));
  EXPECT_TRUE(delivered);
  EXPECT_EQ(Error_Number(), 0);
}

TEST_F(WindowFormulaServicesTest, ARunawayFormulaStillEndsAtTheBudget) {
  EXPECT_FALSE(evaluate.Execute("Do\nLoop"));
  EXPECT_EQ(Error_Number(), Run_Error_Limit_Exceeded);
}

}  // namespace
}  // namespace korvo
