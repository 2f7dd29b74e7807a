#include "foundation/windows/fitted_drawing.h"

#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "foundation/windows/tests/sections.h"
#include "platform/core/bitmap.h"
#include "platform/core/colors.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/testing/forms_gtest.h"
#include "platform/gdi/dc.h"

namespace korvo {
namespace {

using platform::COLORREF;
using platform::RGB;

constexpr COLORREF Back = RGB(255, 255, 255);
constexpr COLORREF Left_Colour = RGB(200, 0, 0);
constexpr COLORREF Right_Colour = RGB(0, 0, 200);

// A bitmap whose left half is red and right half blue.
platform::HBITMAP Two_Halves(int width, int height) {
  return test::Make_Section(width, height, [width](int x, int) { return x < width / 2 ? 0x00C80000u : 0x000000C8u; });
}

class Preview_Form : public platform::Form {
 public:
  Preview_Form() : Form("Preview_Form") {}
  platform::Ctl<platform::PictureBox> Preview_Picture;
  // A box of the given inside in pixels, in the scale mode.
  void Make(int width, int height, int scale_mode) {
    Load();
    Preview_Picture = add<platform::PictureBox>(*this, "Preview_Picture");
    Preview_Picture->set_BorderStyle(0);
    Preview_Picture->set_BackColor(Back);
    Preview_Picture->Move(0, 0, static_cast<float>(width * 15), static_cast<float>(height * 15));
    Preview_Picture->set_ScaleMode(scale_mode);
    Preview_Picture->Cls();
  }
};

class FittedDrawing : public platform::test::FormsTest {
 protected:
  ~FittedDrawing() override { form_.Unload(); }

  // Every pixel of the box: the bitmap's colour inside the drawn rectangle (its left half red),
  // the back colour outside it. The rectangle may reach past the box.
  void Expect_Drawn(int left, int top, int width, int height) {
    platform::PictureBox& box = *form_.Preview_Picture;
    const int middle = left + width / 2;
    int wrong = 0;
    for (int y = 0; y < box.client_height(); ++y) {
      for (int x = 0; x < box.client_width(); ++x) {
        const bool inside = x >= left && x < left + width && y >= top && y < top + height;
        const COLORREF want = !inside ? Back : x < middle ? Left_Colour : Right_Colour;
        const COLORREF got = platform::test::backing_pixel(box, x, y);
        if (got != want && ++wrong <= 5) ADD_FAILURE() << "pixel " << x << "," << y << " is " << std::hex << got;
      }
    }
    EXPECT_EQ(wrong, 0);
  }

  Preview_Form form_;
};

TEST_F(FittedDrawing, AWideBitmapIsCentredInTheRectangle) {
  struct Case {
    const char* what;
    int scale_mode;
    std::int32_t x, y, width, height;
  } const cases[] = {
      {"pixels", platform::vbPixels, 0, 0, 100, 100},
      {"twips", platform::vbTwips, 0, 0, 1500, 1500},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    form_.Make(200, 150, c.scale_mode);
    const platform::HBITMAP bitmap = Two_Halves(400, 200);
    EXPECT_TRUE(Stretch_Bitmap_To_DC(bitmap, *form_.Preview_Picture, c.x, c.y, c.width, c.height));
    Expect_Drawn(0, 25, 100, 50);
    EXPECT_TRUE(platform::DeleteObject(bitmap));  // still the caller's, selected nowhere
    form_.Unload();
  }
}

TEST_F(FittedDrawing, RectanglesAreCutToTheBox) {
  struct Case {
    const char* what;
    int bitmap_width, bitmap_height;
    std::int32_t x, y, width, height;
    int left, top, drawn_width, drawn_height;
  } const cases[] = {
      // Cut to 200 x 150 at (1, 1): half scale, 200 x 100 from (1, 26); column 200 is outside.
      {"larger than the box", 400, 200, 0, 0, 500, 500, 1, 26, 200, 100},
      {"wider only: cut to 200 at 1, scaled to its height", 400, 200, 30, 10, 900, 60, 41, 10, 120, 60},
      {"a tall bitmap in a square", 100, 400, 50, 0, 100, 100, 87, 0, 25, 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    form_.Make(200, 150, platform::vbPixels);
    const platform::HBITMAP bitmap = Two_Halves(c.bitmap_width, c.bitmap_height);
    EXPECT_TRUE(Stretch_Bitmap_To_DC(bitmap, *form_.Preview_Picture, c.x, c.y, c.width, c.height));
    Expect_Drawn(c.left, c.top, c.drawn_width, c.drawn_height);
    platform::DeleteObject(bitmap);
    form_.Unload();
  }
}

TEST_F(FittedDrawing, GrowthStopsAt375Times) {
  form_.Make(500, 500, platform::vbPixels);
  platform::PictureBox& box = *form_.Preview_Picture;
  // One pixel into a 400-pixel square would be 400 times; 375 pixels are drawn, centred at
  // 0 + N(400 - 375) \ 2 = 12.
  const platform::HBITMAP one = Two_Halves(1, 1);
  ASSERT_TRUE(Stretch_Bitmap_To_DC(one, box, 0, 0, 400, 400));
  EXPECT_EQ(platform::test::backing_pixel(box, 12, 12), Right_Colour);
  EXPECT_EQ(platform::test::backing_pixel(box, 386, 386), Right_Colour);
  EXPECT_EQ(platform::test::backing_pixel(box, 11, 12), Back);
  EXPECT_EQ(platform::test::backing_pixel(box, 387, 386), Back);
  platform::DeleteObject(one);
}

TEST_F(FittedDrawing, BitmapsThatCannotBeDrawnAreRefused) {
  form_.Make(200, 150, platform::vbPixels);
  platform::PictureBox& box = *form_.Preview_Picture;
  EXPECT_FALSE(Stretch_Bitmap_To_DC(nullptr, box, 0, 0, 100, 100));
  // A deleted bitmap has no size to read.
  const platform::HBITMAP gone = Two_Halves(4, 4);
  platform::DeleteObject(gone);
  EXPECT_FALSE(Stretch_Bitmap_To_DC(gone, box, 0, 0, 100, 100));
  // A bitmap selected into another context stays there, untouched.
  const platform::HBITMAP held = Two_Halves(4, 4);
  const platform::HDC other = platform::CreateCompatibleDC(nullptr);
  const platform::HGDIOBJ before = platform::SelectObject(other, held);
  EXPECT_FALSE(Stretch_Bitmap_To_DC(held, box, 0, 0, 100, 100));
  EXPECT_EQ(platform::test::backing_pixel(box, 50, 50), Back);
  platform::SelectObject(other, before);
  platform::DeleteDC(other);
  EXPECT_TRUE(platform::DeleteObject(held));
}

}  // namespace
}  // namespace korvo
