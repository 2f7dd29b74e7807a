// The rename-formula editor's check of a formula, run as the person leaves its cell.
#include <algorithm>

#include "formulas/window_host/window_formula_services.h"
#include "formulas/zan_evaluate.h"
#include "platform/core/text.h"
#include "platform/runtime/rt_convert.h"
#include "rename_describe/dialog_values.h"
#include "rename_describe/rename_describe_form.h"

namespace korvo {

namespace {

using platform::rt::Variant;

// The date of 1 January 1900.
constexpr double First_Of_1900 = 2.0;

}  // namespace

bool Rename_Describe_Form::Validate_Rename_Formula(std::int32_t Formula_Row) {
  Formula_Error_Frame->set_Visible(false);
  zanGrid& grid = *Rename_Describe_zanGrid;
  const std::string formula = grid.CellText(2, grid.Return_Domain_Row(Formula_Row, 0));
  // Empty rows are dropped on "Done"; an empty text is no formula with an error.
  if (formula.find_first_not_of(" \t\r\n") == std::string::npos) return false;

  Window_Formula_Services services;
  zanEvaluate evaluate;
  evaluate.set_Services(&services);
  evaluate.set_PromptUninitialized(false);
  if (evaluate.Expression(formula)) {
    // A trial run over stand-ins of the variables the rename dialog sets, so that a formula
    // reading anything else fails here rather than at every rename.
    for (const char* name : {"FilePath", "FileName", "FileExt", "ChangeTo"}) {
      evaluate.set_Variable(Variant(std::string(name)), Variant(std::string(" ")));
    }
    evaluate.set_Variable(Variant(std::string("FileDate")),
                          Variant(platform::rt::DateTime{First_Of_1900}));
    evaluate.set_Variable(Variant(std::string("FileHPix")), Variant(platform::rt::Long{0}));
    evaluate.set_Variable(Variant(std::string("FileSerial")), Variant(platform::rt::Long{0}));
    evaluate.Value("");
  }
  std::int32_t code = 0, position = 0;
  std::string description;
  if (!evaluate.Error(code, description, position)) return false;

  Formula_Error_Label->set_Caption(Formula_Error_Message(description, Formula_Row, position));
  Formula_Error_Frame->set_Visible(true);
  platform::TextBox& text = *Formula_Error_Text;
  text.set_Text(formula);
  const int length = static_cast<int>(platform::text::to_u32(formula).size());
  const int start = std::clamp(position - 1, 0, length);
  text.set_SelStart(start);
  text.set_SelLength(length - start);
  text.SetFocus();
  return true;
}

}  // namespace korvo
