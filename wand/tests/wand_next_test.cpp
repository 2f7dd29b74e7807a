// The Wand window's Next onto a picture larger than its view: shown from a reduced read without
// waiting for the whole picture, while the window measures the whole picture's size at once,
// every edit lands on the whole picture, and the view then holds the same pixels as the main
// window's full-size read, at every thread count of the image library; and a picture shown
// again holds what it held when it was left: an edited one its edit, its original and its undo
// copy, an unedited one the file's pixels once more.
#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "main_window/testing/bitmap_pixels.h"
#include "picture_ops/dib_access.h"
#include "picture_ops/wrappers.h"
#include "platform/forms/testing/test_support.h"
#include "wand/tests/wand_form_fixture.h"

namespace korvo::test {
namespace {

using korvo::testing::Bitmap_Pixels;

class WandNext : public WandFormFixture {
 protected:
  WandNext()
      : WandFormFixture({{.name = "a.jpg", .width = 64, .height = 48},
                         {.name = "wide.jpg", .width = 1600, .height = 1200},
                         {.name = "grey.jpg", .width = 1200, .height = 1600, .bytes_per_pixel = 1}}) {}
  // Opens on the first picture and presses Next once.
  void Next_From_First(std::int32_t to) {
    Open(1, {program.Key(1), program.Key(to)}, false);
    form->Navigate_ButtonPressed(3);
  }
  bool Awaited() {
    std::int32_t width = 0, height = 0, bytes = 0;
    return real_view().Awaited_Picture_Format(width, height, bytes);
  }
  std::vector<std::int32_t> Full_Read(std::int32_t index) {
    return testing::Full_Picture_Pixels(program.form, program.Key(index));
  }
};

TEST_F(WandNext, NextShowsAReducedReadAndTheWindowMeasuresTheWholePictureAtOnce) {
  const struct {
    std::int32_t index;
    std::int32_t rotate;  // the record's turn
    std::int32_t width, height, bytes;
  } cases[] = {
      {2, 0, 1600, 1200, 3},
      {2, 90, 1200, 1600, 3},
      {3, 0, 1200, 1600, 1},
  };
  for (const auto& c : cases) {
    program.list.Picture_Records[static_cast<std::size_t>(c.index)].Picture_Rotate = c.rotate;
    Next_From_First(c.index);
    EXPECT_NE(form->Caption().find("(2 of 2)"), std::string::npos) << form->Caption();
    // Next did not wait for the whole picture.
    EXPECT_TRUE(Awaited()) << c.index << " " << c.rotate;
    EXPECT_EQ(form->Picture_Width(), c.width) << c.index << " " << c.rotate;
    EXPECT_EQ(form->Picture_Height(), c.height) << c.index << " " << c.rotate;
    EXPECT_EQ(form->Picture_Bytes_Per_Pixel(), c.bytes) << c.index << " " << c.rotate;
    // Whatever then reads the picture gets the whole of it.
    EXPECT_EQ(Bitmap_Pixels(real_view().BitmapHandle(Original_Layer_ID)), Full_Read(c.index))
        << c.index << " " << c.rotate;
    EXPECT_FALSE(Awaited());
    EXPECT_EQ(form->Picture_Width(), c.width);
    Close();
    program.list.Picture_Records[static_cast<std::size_t>(c.index)].Picture_Rotate = 0;
  }
}

TEST_F(WandNext, AnEditAfterNextLandsOnTheWholePicture) {
  Next_From_First(2);
  ASSERT_TRUE(Awaited());
  real_view().SelectAll();
  form->saving.Save_Undo_ButtonPressed(7);
  ASSERT_TRUE(form->saving.Return_Picture_Edited());
  std::int32_t width = 0, height = 0, bytes = 0;
  ASSERT_TRUE(Get_DIB_Format(real_view().BitmapHandle(Image_Layer_ID), width, height, bytes));
  EXPECT_EQ(width, 1600);
  EXPECT_EQ(height, 1200);
  // The edit changed the picture; its original is still the file's whole picture.
  EXPECT_NE(Bitmap_Pixels(real_view().BitmapHandle(Image_Layer_ID)), Full_Read(2));
  EXPECT_EQ(Bitmap_Pixels(real_view().BitmapHandle(Original_Layer_ID)), Full_Read(2));
}

TEST_F(WandNext, TheWholePictureArrivesWithTheFullReadsPixelsAtEveryThreadCount) {
  const char* const saved = std::getenv("PELORIX_THREADS");
  const std::string before = saved ? saved : "";
  for (const char* threads : {"1", "4"}) {
    setenv("PELORIX_THREADS", threads, 1);
    program.list.Picture_Records[2].Picture_Rotate = 270;
    Next_From_First(2);
    ASSERT_TRUE(Awaited()) << threads;
    // The window's own messages bring it in.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (Awaited() && std::chrono::steady_clock::now() < deadline) {
      platform::test::process_events();
    }
    ASSERT_FALSE(Awaited()) << threads;
    EXPECT_EQ(form->Picture_Width(), 1200);
    EXPECT_EQ(Bitmap_Pixels(real_view().BitmapHandle(Image_Layer_ID)), Full_Read(2)) << threads;
    EXPECT_EQ(Bitmap_Pixels(real_view().BitmapHandle(Original_Layer_ID)), Full_Read(2)) << threads;
    Close();
  }
  if (saved) {
    setenv("PELORIX_THREADS", before.c_str(), 1);
  } else {
    unsetenv("PELORIX_THREADS");
  }
}

TEST_F(WandNext, APictureShownAgainHoldsWhatItHeldWhenLeftAtEveryThreadCount) {
  const char* const saved = std::getenv("PELORIX_THREADS");
  const std::string before = saved ? saved : "";
  const auto layer = [this](std::int32_t id) {
    return Bitmap_Pixels(real_view().Read_Only_BitmapHandle(id));
  };
  for (const char* threads : {"1", "4"}) {
    setenv("PELORIX_THREADS", threads, 1);
    Open(1, {program.Key(1), program.Key(2), program.Key(3)}, false);
    form->Navigate_ButtonPressed(3);
    real_view().SelectAll();
    form->saving.Save_Undo_ButtonPressed(7);
    const std::vector<std::int32_t> edited = layer(Image_Layer_ID);
    const std::vector<std::int32_t> undo = layer(Undo_Layer_ID);
    ASSERT_NE(edited, Full_Read(2)) << threads;
    script().expect_msgbox("abandon edits?", platform::vbYes);
    form->Navigate_ButtonPressed(3);
    EXPECT_EQ(layer(Original_Layer_ID), Full_Read(3)) << threads;
    // Round to the first picture and back: the unedited picture is read again, the edited one
    // kept.
    form->Navigate_ButtonPressed(3);
    form->Navigate_ButtonPressed(2);
    EXPECT_EQ(layer(Image_Layer_ID), Full_Read(3)) << threads;
    EXPECT_EQ(layer(Original_Layer_ID), Full_Read(3)) << threads;
    EXPECT_EQ(layer(Undo_Layer_ID), Full_Read(3)) << threads;
    form->Navigate_ButtonPressed(2);
    EXPECT_EQ(layer(Image_Layer_ID), edited) << threads;
    EXPECT_EQ(layer(Undo_Layer_ID), undo) << threads;
    EXPECT_EQ(layer(Original_Layer_ID), Full_Read(2)) << threads;
    Close();
  }
  if (saved) {
    setenv("PELORIX_THREADS", before.c_str(), 1);
  } else {
    unsetenv("PELORIX_THREADS");
  }
}

}  // namespace
}  // namespace korvo::test
