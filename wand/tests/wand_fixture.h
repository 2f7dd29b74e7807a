// The fixture of the Wand selection tests: the test form on the recording view, shown
// offscreen over the main window's real interface and picture list, with its first function
// set up; and a press on a panel button where a person would click it.
#pragma once

#include <gtest/gtest.h>

#include <QPoint>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "edit_view/testing/fake_zoom.h"
#include "foundation/windows/form_scaling.h"
#include "main_window/testing/window_test_host.h"
#include "picture_ops/wrappers.h"
#include "platform/core/testing/test_bitmaps.h"
#include "platform/forms/testing/forms_gtest.h"
#include "wand/tests/wand_test_form.h"

namespace korvo::test {

inline void Press(zanButtonPanel& panel, std::int32_t id) {
  std::int32_t left = -1, top = -1, right = -1, bottom = -1;
  panel.Get_Button_Rectangle(id, left, top, right, bottom);
  ASSERT_GE(left, 0) << "no button " << id << " on " << panel.Name();
  platform::test::click(panel, QPoint((left + right) / 2, (top + bottom) / 2));
}

class WandFixture : public platform::test::FormsTest {
 protected:
  WandFixture() {
    Set_Design_Size(800, 600, 12);
    form->Show();
    form->Set_Up(1);
  }
  ~WandFixture() override {
    form->Unload();
    for (platform::HBITMAP& bitmap : shown_) Delete_Bitmap(bitmap);
  }

  // The arguments of the last SetWandProperties, as the fake wrote them.
  std::vector<std::string> Wand_Properties() const {
    return view.Last_Arguments("SetWandProperties");
  }

  // A picture of the size whose pixel (x, y) is colour's, as the view's picture layer.
  platform::HBITMAP Show_Picture(int width, int height,
                                 const std::function<platform::COLORREF(int, int)>& colour) {
    platform::HBITMAP bitmap = Count_New_Bitmap(platform::test::make_bitmap(width, height, colour));
    shown_.push_back(bitmap);
    form->picture_width = width;
    form->picture_height = height;
    view.Answer("BitmapHandle.-2", bitmap);
    return bitmap;
  }

  korvo::testing::Window_Test_Host program{env().temp_dir()};
  Fake_Zoom view;
  platform::FormPtr<Wand_Test_Form> form = platform::New<Wand_Test_Form>(&view, program.form);

 private:
  std::vector<platform::HBITMAP> shown_;
};

}  // namespace korvo::test
