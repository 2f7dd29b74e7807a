/*
 * Turns the item text of a function's settings into a short code. The item's type selects a
 * parser, and the parsed numbers are written by the two formatting helpers; a text that does not
 * parse gives an empty code. Function_Suffix feeds a function's own Build_Item through the same
 * path.
 */
#include "adjust/operation_code.h"

#include "adjust/adjust_function.h"
#include "picture_ops/script_items.h"
#include "platform/runtime/rt_format.h"

namespace korvo {

std::string Operation_Code_Real(float value) {
  return platform::rt::Format(static_cast<double>(value) * 100.0, "000", true);
}

std::string Operation_Code_Whole(std::int32_t value) {
  return platform::rt::Format(static_cast<double>(value), "000");
}

std::string Operation_Code_Of_Item(std::string_view item) {
  const auto G = Operation_Code_Real;
  const auto F = Operation_Code_Whole;
  float r[3] = {};
  std::int32_t w[6] = {};
  switch (Script_Item_Type(item)) {
    case 1:
      return Parse_ConOpt_Item(item, r[0], r[1], w[0]) ? "co" : "";
    case 2:
      if (!Parse_SatVal_Item(item, r[0], r[1])) return "";
      return "s" + G(r[0]) + "v" + G(r[1]);
    case 3: {
      if (!Parse_ColBal_Item(item, r[0], r[1], r[2])) return "";
      std::string code = "b";
      const char* letters = "rgb";
      for (int i = 0; i < 3; ++i) {
        // Exact comparison, so only a scale of exactly 1 is left out: 1, 0.95, 1 gives "bg095",
        // and three ones give just "b".
        if (r[i] != 1.0f) code += letters[i] + G(r[i]);
      }
      return code;
    }
    case 4:
      if (!Parse_Gamma_Item(item, w[0], r[0], w[1], w[2], r[1], w[3], w[4], r[2], w[5])) {
        return "";
      }
      return "gr" + G(r[0]) + "g" + G(r[1]) + "b" + G(r[2]);
    case 5:
      return Parse_Crop_Item(item, w[0], w[1], w[2], w[3]) ? "cr" : "";
    case 6:
      return Parse_Scale_Item(item, w[0], w[1], w[2], w[3], w[4]) ? "s" : "";
    case 7:
      if (!Parse_Unsharp_Item(item, r[0], r[1], r[2], w[0], w[1], w[2])) return "";
      // The third whole number is parsed but not part of the code, so settings differing only
      // there share one.
      return "umla" + G(r[0]) + "da" + G(r[1]) + "r" + G(r[2]) + "lt" + F(w[0]) + "dt" + F(w[1]);
    case 8:
      if (!Parse_Blur_Item(item, r[0], w[0], w[1])) return "";
      return "blr" + G(r[0]) + "w" + F(w[0]);
    default:
      return "";
  }
}

std::string Adjust_Function::Function_Suffix() const { return Operation_Code_Of_Item(Build_Item()); }

}  // namespace korvo
