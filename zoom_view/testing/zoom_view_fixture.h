// The Zoom View window offscreen over the common test host, on one TIFF picture whose pixels
// the test chooses exactly (a lossless file, so the window reads back the very colours); a
// click on a button of a button panel; and the window closed as a test ends.
#pragma once

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "controls/button_panel.h"
#include "main_window/testing/window_test_host.h"
#include "picture_ops/testing/test_bitmaps.h"
#include "picture_ops/wrappers.h"
#include "platform/forms/testing/forms_gtest.h"
#include "zoom_view/zoom_view_form.h"

namespace korvo::testing {

using Pixel_Rule = std::function<RGB(std::int32_t, std::int32_t)>;

// Writes a TIFF of width x height pixels coloured by the rule over the host's picture of that
// name.
inline void Write_Exact_Picture(const std::string& path, std::int32_t width, std::int32_t height,
                                const Pixel_Rule& rule, std::int32_t bytes_per_pixel = 3) {
  platform::HBITMAP bitmap = Make_Bitmap(width, height, bytes_per_pixel, rule);
  std::int32_t size = 0;
  const bool written =
      Save_Bitmap(bitmap, path, Image_Type_TIFF, "", "", "", 72, 72, size, -1);
  Delete_Bitmap(bitmap);
  if (!written) throw std::runtime_error("could not write " + path);
}

// Closes the window as a test ends, answering Yes when it asks about a result not saved.
inline void Close_Abandoning_Work(ZoomView_Form& zoom, platform::test::FormScript& script) {
  if (!zoom.Loaded()) return;
  if (zoom.Mode_Code != 11 && zoom.Result_Unsaved && zoom.Result_Bitmap != nullptr) {
    script.expect_msgbox("Picture been edited, do you wish to abandon edits?", platform::vbYes);
  }
  zoom.Close_Window();
}

// A click on the middle of the panel's button.
inline void Press(zanButtonPanel& panel, std::int32_t id) {
  std::int32_t left = -1, top = -1, right = -1, bottom = -1;
  panel.Get_Button_Rectangle(id, left, top, right, bottom);
  ASSERT_GE(left, 0) << "no button " << id << " on " << panel.Name();
  platform::test::click(panel, QPoint((left + right) / 2, (top + bottom) / 2));
}

class Exact_Picture_Window : public platform::test::FormsTest {
 protected:
  Exact_Picture_Window(std::int32_t width, std::int32_t height, const Pixel_Rule& rule,
                       std::int32_t bytes_per_pixel = 3)
      : program(env().temp_dir(),
                {{.name = "exact.tif", .width = width, .height = height,
                  .type = Image_Type_TIFF, .bytes_per_pixel = bytes_per_pixel}}) {
    Write_Exact_Picture(program.paths[0], width, height, rule, bytes_per_pixel);
    window = platform::New<ZoomView_Form>(program.form, []() -> zanExplorer_Form& {
      throw std::logic_error("the file chooser is not used here");
    });
  }
  ~Exact_Picture_Window() override { Close_Abandoning_Work(*window, script()); }

  Window_Test_Host program;
  platform::FormPtr<ZoomView_Form> window;
};

}  // namespace korvo::testing
