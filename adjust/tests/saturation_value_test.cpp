// Saturation and value in a small host window on pictures made pixel by pixel: the slider
// positions and legends of factors, the identity that makes no bitmap, the tables at the
// ends of the sliders, drags against releases, and stored factors the sliders cannot show.
#include "adjust/saturation_value.h"

#include <gtest/gtest.h>

#include "adjust/testing/function_test_window.h"
#include "foundation/geometry.h"
#include "main_window/testing/bitmap_pixels.h"
#include "picture_ops/color_tables.h"
#include "picture_ops/testing/test_bitmaps.h"
#include "platform/forms/testing/forms_gtest.h"

namespace korvo {
namespace {

using testing::RGB;

// The expected values fit a power curve with its own base on each side of 0: position 50 gives
// 9.9^0.5, about 3.15, and -50 gives 0.1^0.5, about 0.32. Equal slider steps multiply the factor
// by equal amounts.
TEST(SaturationValueSliders, PositionsAndLegendsOfFactors) {
  const struct {
    std::int32_t position;
    const char* legend;
  } legends[] = {{-100, "0.1"}, {-50, "0.32"}, {0, "1.0"}, {1, "1.02"}, {50, "3.15"}, {100, "9.9"}};
  for (const auto& l : legends) {
    EXPECT_EQ(Format_Factor_Legend(-100, 100, l.position), l.legend) << l.position;
  }
  // The way back rounds to a whole position, so a legend need not lead back to where it came from:
  // -50 reads 0.32, but 0.32 lies near -49.49 and gives -49. Factors beyond an end stop there, as
  // do zero and negatives, which have no logarithm.
  const struct {
    float factor;
    std::int32_t position;
  } positions[] = {{1, 0},   {1.5f, 18}, {9.9f, 100}, {12, 100}, {0.1f, -100},
                   {0.05f, -100}, {0, -100}, {-3, -100}, {0.32f, -49}};
  for (const auto& p : positions) {
    EXPECT_EQ(Factor_To_Slider_Position(p.factor, -100, 100), p.position) << p.factor;
  }
  // 1.5 lands on 18, yet 18 reads 1.51: a slider read back does not return the exact stored
  // factor.
  EXPECT_EQ(Format_Factor_Legend(-100, 100, 18), "1.51");
}

platform::HBITMAP Colours() {
  return testing::Make_Bitmap(8, 8, 3, [](std::int32_t x, std::int32_t y) {
    // Red runs from 20 to 216 and the other channels stay in range too. No pixel is grey, so a
    // saturation change has something to act on everywhere.
    return RGB{20 + 28 * x, 200 - 20 * y, 30 + 10 * (x + y)};
  });
}

class SaturationValue : public platform::test::FormsTest {
 protected:
  // Unloads while the function still exists; the window is declared after it and so is also
  // destroyed first.
  ~SaturationValue() override { window.Unload(); }
  Saturation_Value_Function function;
  testing::Function_Test_Window window{function};
};

TEST_F(SaturationValue, UnchangedFactorsMakeNoBitmap) {
  window.Open(Colours());
  EXPECT_EQ(window.history.front(), "SatVal(1,1)");
  EXPECT_EQ(window.Pictures().Adjusted(), nullptr);
  EXPECT_EQ(window.Pictures().Preview_Count(), 0);
  EXPECT_EQ(window.Adjusted_Histogram->Bins().Counts, window.Original_Histogram->Bins().Counts);
  EXPECT_EQ(function.SatVal_Saturation_zanSlider->Value(), 0);
}

TEST_F(SaturationValue, TheSliderEndsMapSaturationAndValueThroughTheirTables) {
  // Pure red has saturation 255 and value 255. A tenth of that saturation is 25.5, hence 26 below,
  // with a tolerance of 1 for the rounding on the way through RGB and back.
  window.Open(testing::Make_Solid(4, 4, {255, 0, 0}));
  function.SatVal_Saturation_zanSlider->set_Value(-100);
  EXPECT_FLOAT_EQ(function.Saturation_Factor, 0.1f);
  std::int32_t h = 0, s = 0, v = 0;
  const RGB red = testing::Pixel(window.Pictures().Adjusted(), 0, 0);
  RGB_To_HSV(red.red, red.green, red.blue, h, s, v);
  EXPECT_NEAR(s, 26, 1);
  EXPECT_EQ(v, 255);
  EXPECT_EQ(window.history.back(), "SatVal(0.1,1)");

  window.Unload();
  window.Open(testing::Make_Bitmap(4, 4, 3, [](std::int32_t x, std::int32_t y) {
    const std::int32_t level = 20 + 4 * (4 * y + x);  // 20 .. 80
    return RGB{level, level, level};
  }));
  function.SatVal_Value_zanSlider->set_Value(100);
  EXPECT_FLOAT_EQ(function.Value_Factor, 9.9f);
  for (std::int32_t i = 0; i < 16; ++i) {
    const std::int32_t level = 20 + 4 * i;
    // Integer form of level * 9.9, rounded and limited to 255: 24 gives 2376 tenths, so 237 plus 1
    // is 238, while 28 would give 277 and stops at 255.
    EXPECT_EQ(testing::Pixel(window.Pictures().Adjusted(), i % 4, i / 4).red,
              level >= 26 ? 255 : level * 99 / 10 + (level * 99 % 10 >= 5 ? 1 : 0))
        << level;
  }
}

TEST_F(SaturationValue, ADragMovesTheLegendAndTheReleaseComputesOnce) {
  window.Open(Colours());
  zanSlider& slider = *function.SatVal_Saturation_zanSlider;
  const std::size_t states = window.history.size();
  std::string legend;
  slider.set_Value(50);  // as the window writes it: a finished change
  slider.RequestLegendValueString.raise(legend);
  EXPECT_EQ(legend, " 3.15");
  EXPECT_EQ(window.history.size(), states + 1);
  EXPECT_EQ(window.Pictures().Preview_Count(), 1);

  // A change that is not final (the pointer still down) computes nothing.
  slider.Change.raise(false);
  EXPECT_EQ(window.history.size(), states + 1);
  EXPECT_EQ(window.Pictures().Preview_Count(), 1);
  // The slider still stands at 50, so it is the final flag, not a new value, that records a state
  // and computes a preview.
  slider.Change.raise(true);
  EXPECT_EQ(window.history.size(), states + 2);
  EXPECT_EQ(window.Pictures().Preview_Count(), 2);
}

TEST_F(SaturationValue, StoredFactorsOutsideTheRangeShowAtTheEndsAndKeepTheResult) {
  window.Open(Colours(), "SatVal(1.5,1)");
  EXPECT_EQ(function.SatVal_Saturation_zanSlider->Value(), 18);
  const platform::HBITMAP before = window.Pictures().Adjusted();
  ASSERT_NE(before, nullptr);
  // The pixels are copied because the later preview could replace the bitmap behind the handle.
  const std::vector<std::int32_t> pixels = testing::Bitmap_Pixels(before);

  // As undo brings back a state with the factor 12.
  ASSERT_TRUE(function.Parse_Item("SatVal(12,1)"));
  // The flag marks the slider writes as the window's own. Taken for a user's change, the move to
  // 100 would turn the factor 12 into 9.9 and the preview would change the pixels.
  window.setting_controls = true;
  function.Show_Settings(window);
  window.setting_controls = false;
  function.Preview(window);
  EXPECT_EQ(function.SatVal_Saturation_zanSlider->Value(), 100);
  // These are still the pixels of factor 1.5: a factor out of range leaves the earlier result in
  // place.
  EXPECT_EQ(testing::Bitmap_Pixels(window.Pictures().Adjusted()), pixels);

  // After a fresh load there is no earlier result to keep, so the same kind of factor leaves no
  // adjusted bitmap at all.
  for (const char* stored : {"SatVal(0,1)", "SatVal(-5,-5)", "SatVal(1,1000000000000)"}) {
    window.Unload();
    window.Open(Colours(), stored);
    EXPECT_FALSE(window.setting_controls) << stored;
    EXPECT_EQ(window.Pictures().Adjusted(), nullptr) << stored;
  }
  // The sliders show the last item of the loop: a saturation of 1 in the middle, and the huge
  // value factor at the upper end.
  EXPECT_EQ(function.SatVal_Saturation_zanSlider->Value(), 0);
  EXPECT_EQ(function.SatVal_Value_zanSlider->Value(), 100);
}

}  // namespace
}  // namespace korvo
