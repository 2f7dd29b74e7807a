// The fixture of the Wand window's own tests: the window offscreen over the main window's
// real interface and picture list, with its real editing view or the recording fake; a press
// on a panel button where a person would click it; and sizes in screen pixels.
#pragma once

#include <gtest/gtest.h>

#include <QPoint>

#include <cstdint>
#include <vector>

#include "edit_view/testing/fake_zoom.h"
#include "edit_view/zan_zoom.h"
#include "foundation/windows/form_scaling.h"
#include "main_window/testing/window_test_host.h"
#include "platform/forms/application.h"
#include "platform/forms/testing/forms_gtest.h"
#include "wand/wand_form.h"

namespace korvo::test {

inline void Press(zanButtonPanel& panel, std::int32_t id) {
  std::int32_t left = -1, top = -1, right = -1, bottom = -1;
  panel.Get_Button_Rectangle(id, left, top, right, bottom);
  ASSERT_GE(left, 0) << "no button " << id << " on " << panel.Name();
  platform::test::click(panel, QPoint((left + right) / 2, (top + bottom) / 2));
}

inline std::vector<testing::Test_Picture> Wand_Test_Pictures() {
  return {{.name = "a.jpg", .width = 64, .height = 48},
          {.name = "b.jpg", .width = 48, .height = 64},
          {.name = "c.tif", .width = 4, .height = 2, .type = Image_Type_TIFF}};
}

// Twips to screen pixels.
inline float Pixels(float twips) {
  return twips / static_cast<float>(platform::Screen::TwipsPerPixelX());
}

class WandFormFixture : public platform::test::FormsTest {
 protected:
  // The window over a list of the pictures given.
  explicit WandFormFixture(const std::vector<testing::Test_Picture>& pictures = Wand_Test_Pictures())
      : program(env().temp_dir(), pictures) {
    Set_Design_Size(800, 600, 12);
  }
  ~WandFormFixture() override { Close(); }

  // A new window opened on the keys with the function, on the fake view when asked.
  void Open(std::int32_t function, const std::vector<std::int32_t>& keys, bool fake_view) {
    Close();
    form = platform::New<Wand_Form>(program.form,
                                    Editing_Window_Needs{{}, fake_view ? &view : nullptr});
    form->Wand_Dialog(function, keys);
  }
  void Close() {
    if (!form || !form->Loaded()) return;
    if (form->saving.Return_Picture_Edited()) {
      script().expect_msgbox("abandon edits?", platform::vbYes);
    }
    form->Unload();
  }
  zanZoom& real_view() { return *form->Preview_zanZoom; }

  testing::Window_Test_Host program;
  Fake_Zoom view;  // outlives the window
  platform::FormPtr<Wand_Form> form;
};

}  // namespace korvo::test
