// The Retouch window's Next onto pictures larger than its view: shown from a reduced read
// without waiting for the whole picture, the window's size, depth and cursor colour those of
// the whole picture at once, and a stamp then applied to the whole picture.
#include <gtest/gtest.h>

#include <vector>

#include "edit_view/zan_zoom.h"
#include "foundation/windows/form_scaling.h"
#include "main_window/testing/bitmap_pixels.h"
#include "main_window/testing/window_test_host.h"
#include "picture_model/geometric_selection.h"
#include "picture_ops/dib_access.h"
#include "picture_ops/wrappers.h"
#include "platform/forms/testing/forms_gtest.h"
#include "retouch/retouch_form.h"

namespace korvo::test {
namespace {

using testing::Bitmap_Pixels;

// Runs a Retouch window over one small picture and two much larger ones, so that Next can land on
// a picture whose whole read is still outstanding. Each test opens the dialog with two keys and
// steps to the second with button 3; the destructor unloads whatever a test left open.
class RetouchNext : public platform::test::FormsTest {
 protected:
  RetouchNext() { Set_Design_Size(800, 600, 12); }
  ~RetouchNext() override {
    if (!form.Loaded()) return;
    // Unloading with patches or committed edits raises a question, so its Yes is scripted before
    // Unload.
    if (form.Patches().Return_PatchCount() > 0 || form.Edits_Committed()) {
      script().expect_msgbox("abandon edits?", platform::vbYes);
    }
    form.Unload();
  }
  zanZoom& view() { return *form.Preview_zanZoom; }
  bool Awaited() {
    std::int32_t width = 0, height = 0, bytes = 0;
    // The format is discarded; the returned flag alone tells whether the whole picture is still
    // outstanding.
    return view().Awaited_Picture_Format(width, height, bytes);
  }
  std::vector<std::int32_t> Full_Read(std::int32_t index) {
    return testing::Full_Picture_Pixels(program.form, program.Key(index));
  }

  // Keys count from 1 in this order, so Key(2) is wide.jpg. Declared before the form, which is
  // built on it, so it is also destroyed after it.
  testing::Window_Test_Host program{
      env().temp_dir(),
      {{.name = "a.jpg", .width = 64, .height = 48},
       {.name = "wide.jpg", .width = 1600, .height = 1200},
       {.name = "grey.jpg", .width = 1200, .height = 1600, .bytes_per_pixel = 1}}};
  Retouch_Form form{program.form};
};

TEST_F(RetouchNext, NextShowsAReducedReadWhileTheWindowKnowsTheWholePicture) {
  const struct {
    std::int32_t index;
    std::int32_t width, height;
    // The colour picture expects 0xFFFFFF and the one-byte grey picture 0xFFFF00. Since the first
    // picture always gives 0xFFFFFF, the grey case proves that Next changes the cursor.
    std::int32_t cursor_color;
  } cases[] = {{2, 1600, 1200, 0xFFFFFF}, {3, 1200, 1600, 0xFFFF00}};
  for (const auto& c : cases) {
    form.Retouch_Dialog(1, {program.Key(1), program.Key(c.index)});
    const std::int32_t first_cursor = view().CursorColor();
    form.Navigate_ButtonPressed(3);
    // Asked before the original layer's bitmap is fetched: by the end of that comparison nothing
    // is awaited any more, so a later check here would fail.
    EXPECT_TRUE(Awaited()) << c.index;
    EXPECT_EQ(form.Picture_Width(), c.width) << c.index;
    EXPECT_EQ(form.Picture_Height(), c.height) << c.index;
    EXPECT_EQ(view().CursorColor(), c.cursor_color) << c.index;
    EXPECT_EQ(first_cursor, 0xFFFFFF);
    EXPECT_EQ(Bitmap_Pixels(view().BitmapHandle(Original_Layer_ID)), Full_Read(c.index)) << c.index;
    EXPECT_FALSE(Awaited()) << c.index;
    form.Unload();
  }
}

TEST_F(RetouchNext, AStampAfterNextIsAppliedToTheWholePicture) {
  form.Retouch_Dialog(3, {program.Key(1), program.Key(2)});
  form.Navigate_ButtonPressed(3);
  // Without this the stamp could start on a picture already read whole, and the test would prove
  // nothing about the reduced read.
  ASSERT_TRUE(Awaited());
  form.Stamp_Definition_zanButtonPanel->set_ButtonState(4, 2);
  form.Stamp_Definition_zanButtonPanel->ButtonPressed.raise(1, 0, 4, 4);
  view().SetRectangle(100, 100, 400, 300);
  form.Stamp_Operation_ButtonPressed(1);
  view().zanZoomView_Selection()->Displace_Selection(900, 700);
  form.Stamp_Operation_ButtonPressed(2);
  std::int32_t width = 0, height = 0, bytes = 0;
  ASSERT_TRUE(Get_DIB_Format(view().BitmapHandle(Image_Layer_ID), width, height, bytes));
  EXPECT_EQ(width, 1600);
  EXPECT_EQ(height, 1200);
  EXPECT_GT(form.Patches().Return_PatchCount(), 0);
  // The stamp must alter the image layer while the original layer still equals a full read of the
  // file.
  EXPECT_NE(Bitmap_Pixels(view().BitmapHandle(Image_Layer_ID)), Full_Read(2));
  EXPECT_EQ(Bitmap_Pixels(view().BitmapHandle(Original_Layer_ID)), Full_Read(2));
}

}  // namespace
}  // namespace korvo::test
