/*
 * Checks the table of reference hue, saturation and value ranges and the sample bars drawn from
 * it. The fixture loads the table before each test, and the tests then read rows by an index that
 * starts at 1. Bars come back as bitmaps held by Owned, and their pixels are compared with colours
 * computed from the same rows through HSV_To_RGB. The global bitmap count shows whether a call
 * created a bitmap.
 */
#include "picture_ops/reference_ranges.h"

#include <cstdint>
#include <unordered_set>

#include <gtest/gtest.h>

#include "picture_ops/color_tables.h"
#include "picture_ops/testing/test_bitmaps.h"
#include "picture_ops/wrappers.h"

namespace korvo {
namespace {

using testing::Owned;
using testing::Pixel;
using testing::RGB;

class ReferenceRangesTest : public ::testing::Test {
 protected:
  void SetUp() override { Load_Reference_Color_Ranges(); }
};

TEST_F(ReferenceRangesTest, TableRows) {
  const Reference_Color_Range_Table& ranges = Reference_Color_Ranges();
  const Reference_Color_Range& first = ranges[1];
  EXPECT_EQ(first.Name, "African skin, light (highlight)");
  EXPECT_EQ(first.Hue_Minimum, 19);
  EXPECT_EQ(first.Hue_Maximum, 32);
  EXPECT_EQ(first.Saturation_Minimum, 63);
  EXPECT_EQ(first.Saturation_Maximum, 129);
  EXPECT_EQ(first.Value_Minimum, 180);
  EXPECT_EQ(first.Value_Maximum, 233);
  EXPECT_EQ(ranges[12].Name, "Caucasian lips (no makeup)");
  const Reference_Color_Range& last = ranges[14];
  EXPECT_EQ(last.Name, "Spring Leaves (highlight)");
  EXPECT_EQ(last.Hue_Minimum, 73);
  EXPECT_EQ(last.Saturation_Maximum, 255);
  EXPECT_EQ(last.Value_Maximum, 157);
  // Rows run from 1 to the count inclusive. The strict comparisons demand at least two distinct
  // values on each axis.
  for (std::int32_t i = 1; i <= Reference_Color_Range_Count; ++i) {
    SCOPED_TRACE(i);
    const Reference_Color_Range& r = ranges[static_cast<std::size_t>(i)];
    EXPECT_FALSE(r.Name.empty());
    EXPECT_LT(r.Hue_Minimum, r.Hue_Maximum);
    EXPECT_LT(r.Saturation_Minimum, r.Saturation_Maximum);
    EXPECT_LT(r.Value_Minimum, r.Value_Maximum);
  }
  // Loading again changes nothing.
  const std::string name = ranges[7].Name;
  // The name was copied before this call, so the check compares the old text with the reloaded
  // row, not a row with itself.
  Load_Reference_Color_Ranges();
  EXPECT_EQ(Reference_Color_Ranges()[7].Name, name);
}

RGB Colour(std::int32_t h, std::int32_t s, std::int32_t v) {
  RGB c;
  HSV_To_RGB(h, s, v, c.red, c.green, c.blue);
  return c;
}

// Packs a colour into one integer so that a set can hold it: (1, 2, 3) becomes 66051. Colours stay
// distinct only while each component is 0 to 255.
std::int32_t Packed(const RGB& c) { return (c.red << 16) | (c.green << 8) | c.blue; }

TEST_F(ReferenceRangesTest, SampleBarsStayInsideTheirRange) {
  for (const std::int32_t index : {1, 13, 14}) {
    SCOPED_TRACE(index);
    const Reference_Color_Range& r = Reference_Color_Ranges()[static_cast<std::size_t>(index)];
    const std::int32_t count = Get_Bitmap_Count();
    Owned bar(Create_Color_Range_Bitmap(index));
    ASSERT_NE(bar.get(), nullptr);
    // A rise of exactly one also shows that drawing leaves no extra bitmap registered.
    EXPECT_EQ(Get_Bitmap_Count(), count + 1);
    const RGB low_corner = Colour(r.Hue_Minimum, r.Saturation_Minimum, r.Value_Minimum);
    // Every sample is the colour of some hue, saturation and value inside the range.
    std::unordered_set<std::int32_t> inside;
    // The bounds are inclusive. Row 1 gives 14 hues, 67 saturations and 54 values, so 50652
    // conversions, and equal results collapse in the set.
    for (std::int32_t h = r.Hue_Minimum; h <= r.Hue_Maximum; ++h) {
      for (std::int32_t s = r.Saturation_Minimum; s <= r.Saturation_Maximum; ++s) {
        for (std::int32_t v = r.Value_Minimum; v <= r.Value_Maximum; ++v) {
          inside.insert(Packed(Colour(h, s, v)));
        }
      }
    }
    for (std::int32_t y = 0; y < 64; ++y) {
      // Column 0 holds the low corner in every row, which is why the comparisons between bars
      // start at column 1.
      EXPECT_EQ(Pixel(bar.get(), 0, y), low_corner) << "row " << y;
      for (std::int32_t x = 0; x < 128; ++x) {
        EXPECT_TRUE(inside.contains(Packed(Pixel(bar.get(), x, y)))) << x << "," << y;
      }
    }
  }
}

TEST_F(ReferenceRangesTest, EveryBarIsDrawnAfresh) {
  Owned a(Create_Color_Range_Bitmap(14));
  Owned b(Create_Color_Range_Bitmap(14));
  ASSERT_NE(a.get(), nullptr);
  ASSERT_NE(b.get(), nullptr);
  std::int32_t differing = 0;
  for (std::int32_t y = 0; y < 64; ++y) {
    for (std::int32_t x = 1; x < 128; ++x)
      differing += Pixel(a.get(), x, y) == Pixel(b.get(), x, y) ? 0 : 1;
  }
  // 8128 pixels are compared; the low threshold leaves room for samples that happen to coincide.
  EXPECT_GT(differing, 1000);
  // Rows differ from one another too.
  std::int32_t row_differences = 0;
  for (std::int32_t x = 1; x < 128; ++x)
    row_differences += Pixel(a.get(), x, 0) == Pixel(a.get(), x, 1) ? 0 : 1;
  EXPECT_GT(row_differences, 10);
}

TEST_F(ReferenceRangesTest, IndexesOutsideTheTable) {
  const std::int32_t count = Get_Bitmap_Count();
  // -1 is refused outright, while other indexes below the table are not.
  EXPECT_EQ(Create_Color_Range_Bitmap(-1), nullptr);
  EXPECT_EQ(Get_Bitmap_Count(), count);

  struct Case {
    const char* name;
    std::int32_t index, as_index;
  };
  // These indexes are moved to the nearest row, and column 0 then shows that row's low corner.
  const Case cases[] = {{"0 as 1", 0, 1}, {"15 as 14", 15, 14}, {"far negative as 1", -500, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Owned bar(Create_Color_Range_Bitmap(c.index));
    ASSERT_NE(bar.get(), nullptr);
    const Reference_Color_Range& r = Reference_Color_Ranges()[static_cast<std::size_t>(c.as_index)];
    EXPECT_EQ(Pixel(bar.get(), 0, 10),
              Colour(r.Hue_Minimum, r.Saturation_Minimum, r.Value_Minimum));
  }
}

}  // namespace
}  // namespace korvo
