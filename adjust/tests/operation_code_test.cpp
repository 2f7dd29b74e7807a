// The operation codes that name a saved copy's adjustment: every function's code with its
// defaults, and the rounding and signs of the values in them.
#include "adjust/operation_code.h"

#include <gtest/gtest.h>

#include "adjust/adjust_functions.h"
#include "picture_ops/script_items.h"

namespace korvo {
namespace {

TEST(OperationCode, EachFunctionWithItsDefaults) {
  const char* const expected[] = {"",  "co",   "gr100g100b100", "cr", "s",
                                  "s100v100", "b", "umla075da075r150lt002dt002", "blr150w153"};
  const Adjust_Functions functions;
  for (std::int32_t number = 1; number <= 8; ++number) {
    Adjust_Function* function = functions.Function(number);
    ASSERT_NE(function, nullptr) << number;
    function->Set_Default_Settings({3000, 2000, 72, 72});
    EXPECT_EQ(function->Function_Suffix(), expected[number]) << number;
  }
}

TEST(OperationCode, ValuesRoundAndKeepTheirSign) {
  struct Row {
    std::string item;
    std::string code;
  };
  const Row rows[] = {
      {Build_ColBal_Item(1.0f, 0.95f, 1.05f), "bg095b105"},
      {Build_ColBal_Item(1.2f, 1.0f, 1.0f), "br120"},
      {Build_SatVal_Item(-0.5f, 9.9f), "s-050v990"},
      {Build_SatVal_Item(0.125f, 0.005f), "s013v001"},  // halves away from zero
      {Build_Gamma_Item(0, 0.33f, 255, 0, 1.5f, 255, 0, 10.0f, 255), "gr033g150b1000"},
      {Build_Unsharp_Item(1.25f, 0.1f, 3.0f, 15, 0, 7), "umla125da010r300lt015dt000"},
      {Build_Blur_Item(0.5f, 7, 7), "blr050w007"},
      {"Text(\"x\")", ""},
      {"Crop(1,2)", ""},
  };
  for (const Row& row : rows) EXPECT_EQ(Operation_Code_Of_Item(row.item), row.code) << row.item;
}

}  // namespace
}  // namespace korvo
