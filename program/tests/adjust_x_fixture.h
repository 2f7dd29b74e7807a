// The Adjust window on a real X server for its real-X tests: three photographs picked in the
// main window and the window opened from Edit › Adjust Selected with real clicks.
#pragma once

#include <memory>

#include <gtest/gtest.h>

#include "adjust/adjust_form.h"
#include "main_window/saving/testing/saving_x_fixture.h"
#include "platform/xtest/xdriver_gtest.h"

namespace korvo::testing {

using platform::xtest::eventually;

class AdjustOnX : public SavingOnX {
 protected:
  ~AdjustOnX() override {
    if (adjust_ && adjust_->Loaded()) {
      if (adjust_->Held_Pictures().Modified_Picture_Count() > 0) {
        script().expect_msgbox("abandon adjustments", platform::vbYes);
      }
      adjust_->Unload();
    }
    commands_.Windows().Adjust = nullptr;
  }
  // Three photographs picked, all selected, and the window opened with real clicks from
  // Edit › Adjust Selected on the item of the function; the program's functions unless
  // functions makes others.
  void Open(int item, Adjust_Functions::Factory functions = {}) {
    for (const char* name : {"a.jpg", "b.jpg", "c.jpg"}) {
      Write_Picture(Folder() + name, 480, 360, Image_Type_JPEG, "Photo", "");
    }
    Start_And_Pick(3);
    adjust_ = std::make_unique<Adjust_Form>(form().Interface(),
                                            Editing_Window_Needs{},
                                            std::move(functions));
    commands_.Windows().Adjust = adjust_.get();
    ASSERT_TRUE(x_.bring_to_front(form().window_widget()));
    ASSERT_TRUE(Choose("Select_Menu", "Select_Menu_Item", 102));
    ASSERT_TRUE(eventually("the pictures selected", [&] { return list().Selected_Count == 3; }));
    ASSERT_TRUE(Choose("Edit_Menu", "Edit_Menu_Item", 102, "Adjust_Menu_Item", item));
    ASSERT_TRUE(eventually("the Adjust window open",
                           [&] { return window().Loaded() && window().Visible(); }));
    ASSERT_TRUE(x_.bring_to_front(window().window_widget()));
  }
  Adjust_Form& window() { return *adjust_; }
  std::int32_t Shown_Key() { return window().Held_Pictures().Current_Key(); }
  // The middle of a panel's button, in the panel's own pixels.
  static QPoint Button_Middle(zanButtonPanel& panel, std::int32_t id) {
    std::int32_t left = 0, top = 0, right = 0, bottom = 0;
    panel.Get_Button_Rectangle(id, left, top, right, bottom);
    return {(left + right) / 2, (top + bottom) / 2};
  }
  void Click_Button(zanButtonPanel& panel, std::int32_t id) {
    x_.click(panel.surface(), Button_Middle(panel, id));
  }

  std::unique_ptr<Adjust_Form> adjust_;
};

}  // namespace korvo::testing
