/*
 * Tests the small histogram window from outside: a picture goes in through SetImage, Show or
 * HistogramRefresh brings it to the surface, and single pixels of the control's backing are read
 * back. The fixture owns the form, which a test loads either by hand or through its first
 * SetImage. Setting a picture and painting it are separate steps, so a check on a replaced picture
 * has to come after the refresh.
 */
#include "controls/quick_histogram_form.h"

#include <cmath>

#include <gtest/gtest.h>

#include "controls/tests/histogram_pixels.h"
#include "picture_ops/testing/test_bitmaps.h"
#include "platform/core/colors.h"
#include "platform/forms/testing/forms_gtest.h"
#include "platform/runtime/rt_variant.h"

namespace korvo {
namespace {

using platform::COLORREF;
using platform::RGB;
using platform::test::backing_pixel;
using testing::Make_Bitmap;
using testing::Owned;

using testing::kBackground;
using testing::kGreyBar;

class QuickHistogramTest : public platform::test::FormsTest {
 protected:
  QuickHistogramTest() : form(platform::New<Quick_Histogram_Form>()) {}

  COLORREF Pixel(int x, int y) { return backing_pixel(*form->Quick_zanHistogram, x, y); }
  bool Only_Background() { return testing::Only_Background(*form->Quick_zanHistogram); }

  platform::FormPtr<Quick_Histogram_Form> form;
};

// A grey ramp: four rows in which pixel x has level x.
platform::HBITMAP Grey_Ramp() {
  // At 256 pixels wide, each level from 0 to 255 occurs once per row and four times in the
  // picture, so no part of the scale is left without a bar.
  return Make_Bitmap(256, 4, 3, [](std::int32_t x, std::int32_t) { return testing::RGB{x, x, x}; });
}

TEST_F(QuickHistogramTest, LaysOutTheHistogramAtItsDesignPlace) {
  form->Load();
  EXPECT_EQ(form->Caption(), "Histogram");
  EXPECT_EQ(form->client_width(), 212);  // 3,180 twips
  EXPECT_EQ(form->client_height(), 70);  // 1,056 twips
  zanHistogram& h = *form->Quick_zanHistogram;
  EXPECT_EQ(h.pixel_rect(), QRect(2, 2, 208, 66));
  EXPECT_EQ(h.ShadowClip(), -1) << "no marks";
  EXPECT_TRUE(h.HistogramTooltip());
  EXPECT_TRUE(form->SetCaption("beach.jpg").is_empty());
  EXPECT_EQ(form->Caption(), "beach.jpg");
}

TEST_F(QuickHistogramTest, ShowsBarsOverAGreyRampAndRepaintsANewPicture) {
  Owned ramp(Grey_Ramp());
  // The window loads itself when the main window first fills it.
  ASSERT_TRUE(form->SetImage(ramp.get(), 7));
  zanHistogram& h = *form->Quick_zanHistogram;
  EXPECT_TRUE(h.LuminanceScale());
  EXPECT_EQ(h.Column_Count(), 208);
  form->Show();
  platform::test::process_events();
  // 66 high with the ramp: baseline at y 59, ramp rows 60 to 65.
  EXPECT_EQ(Pixel(100, 59), RGB(255, 0, 0));
  EXPECT_EQ(Pixel(100, 58), kGreyBar);
  // Column 100 of 0 to 207 stands for level 100 * 255 / 207 = 123.19, rounded to 123, and the ramp
  // under the bars shows that grey.
  const int l = static_cast<int>(std::nearbyint(100 * 255.0 / 207));
  EXPECT_EQ(Pixel(100, 65), RGB(l, l, l));
  EXPECT_EQ(Pixel(100, 60), RGB(l, l, l));

  // A picture of one dark level: after the refresh only its column stands.
  Owned dark(Make_Bitmap(8, 8, 3, [](std::int32_t, std::int32_t) { return testing::RGB{20, 20, 20}; }));
  ASSERT_TRUE(form->SetImage(dark.get(), 7));
  EXPECT_EQ(Pixel(100, 58), kGreyBar) << "nothing repaints before the refresh";
  form->HistogramRefresh();
  EXPECT_EQ(Pixel(100, 58), kBackground);
  EXPECT_EQ(Pixel(16, 58), kGreyBar) << "most of level 20 falls in column 16";
  EXPECT_EQ(Pixel(16, 0), RGB(255, 0, 0)) << "a lone column stands clipped";
  EXPECT_EQ(Pixel(100, 65), RGB(l, l, l));

  // Pointing at a column shows its tooltip.
  platform::test::mouse_surface(h, QEvent::MouseMove, QPoint(16, 30), 0);
  // 60 of the picture's 64 pixels are 93.75%, and the other 4 make the 6.25%.
  EXPECT_EQ(h.Tooltip_Label().ToolTipText(), "19-20, 60, 93.75%, 6.25%");
}

TEST_F(QuickHistogramTest, ABitmapWithoutHistogramAnswersFalseAndShowsTheBackground) {
  Owned ramp(Grey_Ramp());
  form->SetImage(ramp.get(), 7);
  form->Show();
  platform::test::process_events();
  // Bars must stand here first, or the background check after the refresh would pass without the
  // null bitmap having cleared anything.
  EXPECT_FALSE(Only_Background());
  EXPECT_FALSE(form->SetImage(nullptr, 7));
  form->HistogramRefresh();
  EXPECT_TRUE(Only_Background());
}

}  // namespace
}  // namespace korvo
