// For the Retouch window's real-X tests: the program started on a folder under a real X
// server, the window opened from Edit › Retouch Selected on the folder's one photograph, and
// buttons of its panels clicked with the real pointer.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "main_window/saving/testing/saving_x_fixture.h"
#include "platform/xtest/xdriver_gtest.h"
#include "program/tests/registered_windows_fixture.h"
#include "retouch/retouch_form.h"

namespace korvo::testing {

class RetouchOnX : public With_Registered_Windows<SavingOnX> {
 protected:
  Retouch_Form& window() { return dynamic_cast<Retouch_Form&>(*commands_.Windows().Retouch); }
  // Clicks a button of a panel of the window with the real pointer.
  void Click_Button(zanButtonPanel& panel, std::int32_t id) {
    std::int32_t left = 0, top = 0, right = 0, bottom = 0;
    panel.Get_Button_Rectangle(id, left, top, right, bottom);
    x_.click(panel.surface(), {(left + right) / 2, (top + bottom) / 2});
  }
  // Writes photo.jpg (480 x 360, or with write_photo at the path it is given), starts the
  // program on it, selects it and opens the window with the Retouch menu's item (101 + the
  // function's place in the menu).
  void Open_From_Menu(std::int32_t item,
                      const std::function<void(const std::string&)>& write_photo = {}) {
    if (write_photo) {
      write_photo(Folder() + "photo.jpg");
    } else {
      Write_Picture(Folder() + "photo.jpg", 480, 360, Image_Type_JPEG, "Photo", "");
    }
    Start_And_Pick(1);
    Register_Windows();
    ASSERT_TRUE(x_.bring_to_front(form().window_widget()));
    ASSERT_TRUE(Choose("Select_Menu", "Select_Menu_Item", 102));
    ASSERT_TRUE(platform::xtest::eventually("the picture selected",
                                            [&] { return list().Selected_Count == 1; }));
    ASSERT_TRUE(Choose("Edit_Menu", "Edit_Menu_Item", 101, "Retouch_Menu_Item", item));
    ASSERT_TRUE(platform::xtest::eventually(
        "the Retouch window open", [&] { return window().Loaded() && window().Visible(); }));
    ASSERT_TRUE(x_.bring_to_front(window().window_widget()));
  }
};

}  // namespace korvo::testing
