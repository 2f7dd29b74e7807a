// The picture information under the pointer, on a 16 x 3 picture of known pixels and an
// edited copy that differs in the blue of one pixel.
#include "controls/editing_window_texts.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "picture_ops/testing/test_bitmaps.h"

namespace korvo::picture_information_test {
namespace {

using testing::RGB;

constexpr std::int32_t Width = 16, Height = 3;

// Red grows along x, green along y; blue 40 everywhere, 100 at the edited pixel (5, 1).
RGB Original_Pixel(std::int32_t x, std::int32_t y) { return {10 * x, 60 * y, 40}; }
RGB Edited_Pixel(std::int32_t x, std::int32_t y) {
  RGB c = Original_Pixel(x, y);
  if (x == 5 && y == 1) c.blue = 100;
  return c;
}

class PictureInformation : public ::testing::Test {
 protected:
  ~PictureInformation() override {
    Delete_Bitmap(original);
    Delete_Bitmap(edited);
  }
  Picture_Information_Text At(std::int32_t x, std::int32_t y, std::int32_t range = 0,
                              bool with_edit = true) {
    return Picture_Information(original, with_edit ? edited : nullptr, Width, Height, x, y,
                                     range);
  }
  platform::HBITMAP original = testing::Make_Bitmap(Width, Height, 3, Original_Pixel);
  platform::HBITMAP edited = testing::Make_Bitmap(Width, Height, 3, Edited_Pixel);
};

TEST_F(PictureInformation, PointsOutsideThePictureShowOnlyTheFramesName) {
  struct Case {
    const char* name;
    std::int32_t x, y;
  };
  for (const Case& c : {Case{"right of the last column", Width, 0}, Case{"left", -1, 0},
                        Case{"below the last row", 0, Height}, Case{"above", 0, -1}}) {
    const Picture_Information_Text text = At(c.x, c.y);
    EXPECT_EQ(text.caption, "Picture Information") << c.name;
    EXPECT_EQ(text.rgb, "") << c.name;
    EXPECT_EQ(text.hsv, "") << c.name;
  }
  EXPECT_NE(At(Width - 1, 0).rgb, "") << "the last column is inside";
}

TEST_F(PictureInformation, TheCaptionRightAlignsEachCoordinateInFiveCharacters) {
  EXPECT_EQ(At(12, 2).caption, "X:    12, Y:     2");
  EXPECT_EQ(At(0, 0).caption, "X:     0, Y:     0");
}

TEST_F(PictureInformation, OneValueALineUntilAnyValueDiffersThenPairsOnEveryLine) {
  const Picture_Information_Text same = At(12, 2);
  EXPECT_EQ(same.rgb, "R: 120\r\nG: 120\r\nB: 40");
  EXPECT_EQ(same.hsv.substr(0, 3), "H: ");
  EXPECT_EQ(same.hsv.find('/'), std::string::npos);

  const Picture_Information_Text edited_blue = At(5, 1);
  EXPECT_EQ(edited_blue.rgb, "R: 50 / 50\r\nG: 60 / 60\r\nB: 40 / 100");
  EXPECT_EQ(std::count(edited_blue.hsv.begin(), edited_blue.hsv.end(), '/'), 3)
      << edited_blue.hsv;

  EXPECT_EQ(At(5, 1, 0, false).rgb, "R: 50\r\nG: 60\r\nB: 40") << "no edited layer";
}

TEST_F(PictureInformation, TheSampleSquareIsCutAtThePicturesEdges) {
  // 5 x 5 at the top-left corner: the 3 x 3 pixels inside (x 0..2, y 0..2).
  EXPECT_EQ(At(0, 0, 2, false).rgb, "R: 10\r\nG: 60\r\nB: 40");
  // 3 x 3 around (1, 1): x 0..2, y 0..2 as well.
  EXPECT_EQ(At(1, 1, 1, false).rgb, "R: 10\r\nG: 60\r\nB: 40");
}

}  // namespace
}  // namespace korvo::picture_information_test
