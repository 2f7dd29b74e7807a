// For real-X tests that rename a.jpg through the Rename dialog as a person does: in the dialog
// shown, the formula "(none)" chosen, so that the name stands as typed, "b" typed with real
// keys over a's name, which the dialog gives selected, and the grid's new name read back.
#pragma once

#include <gtest/gtest.h>

#include "platform/xtest/xdriver_gtest.h"
#include "rename_describe/rename_describe_form.h"

namespace korvo::testing {

inline void Type_B_Over_A(platform::xtest::XDriver& x, Rename_Describe_Form& f) {
  platform::ComboBox& formulas = *f.Rename_Formula_Combo;
  formulas.set_ListIndex(formulas.ListCount() - 1);  // "(none)": the name as typed
  EXPECT_TRUE(platform::xtest::eventually("To focused with a's name selected", [&] {
    return f.ActiveControl() == f.Rename_Change_To_Text.get() &&
           f.Rename_Change_To_Text->SelLength() == 1;
  }));
  x.type("b");
  EXPECT_TRUE(platform::xtest::eventually("the new name b.jpg", [&] {
    return f.Rename_Describe_zanGrid->CellText(2, 1) == "b.jpg";
  })) << f.Rename_Describe_zanGrid->CellText(2, 1);
}

}  // namespace korvo::testing
