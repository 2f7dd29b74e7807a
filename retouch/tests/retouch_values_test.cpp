// The Retouch window's plain values: the percentage slider's byte, the cut of a painted
// rectangle to the picture, and the help topics.
#include "retouch/retouch_values.h"

#include <gtest/gtest.h>

#include <climits>

namespace korvo {
namespace {

TEST(RetouchValues, APercentageSliderBecomesAByteRoundedHalfToEven) {
  struct Row {
    std::int32_t value, minimum, maximum, byte;
  };
  const Row rows[] = {{100, 0, 100, 255}, {50, 0, 100, 128}, {0, 0, 100, 0},
                      {1, 0, 100, 3},     {2, 0, 2, 255},    {1, 0, 2, 128},
                      {-50, -100, 100, 64}, {5, 5, 5, 0}};
  for (const Row& row : rows) {
    EXPECT_EQ(Slider_Byte(row.value, row.minimum, row.maximum), row.byte)
        << row.value << " of " << row.minimum << ".." << row.maximum;
  }
}

TEST(RetouchValues, APaintedRectangleIsCutToThePicture) {
  struct Row {
    Painted_Rectangle painted;
    bool inside;
    Painted_Rectangle cut;
  };
  const Row rows[] = {
      {{10, 10, 20, 20}, true, {10, 10, 20, 20}},     // wholly inside a 64 x 48 picture
      {{54, 38, 21, 21}, true, {54, 38, 10, 10}},     // across the right and bottom edges
      {{-5, -3, 10, 10}, true, {0, 0, 5, 7}},         // across the left and top edges
      {{-10, 5, 200, 4}, true, {0, 5, 64, 4}},        // wider than the picture
      {{64, 0, 5, 5}, false, {}},                     // just right of it
      {{0, -5, 5, 5}, false, {}},                     // just above it
      {{10, 10, 0, 5}, false, {}},                    // no width
      {{INT_MAX - 1, 0, INT_MAX, 5}, false, {}},      // no overflow past the edge
      {{INT_MIN, 0, INT_MAX, 5}, false, {}},
  };
  for (const Row& row : rows) {
    Painted_Rectangle r = row.painted;
    EXPECT_EQ(Cut_To_Picture(r, 64, 48), row.inside) << row.painted.left << "," << row.painted.top;
    EXPECT_EQ(r.left, row.cut.left);
    EXPECT_EQ(r.top, row.cut.top);
    EXPECT_EQ(r.width, row.cut.width);
    EXPECT_EQ(r.height, row.cut.height);
  }
}

TEST(RetouchValues, EachFunctionHasItsHelpTopicAndOthersNoFrame) {
  for (std::int32_t function = 1; function <= 14; ++function) {
    EXPECT_EQ(Retouch_Help_Context(function), 3000 + 10 * function);
    EXPECT_NE(Retouch_Function(function).frame, Retouch_Frame::None);
  }
  for (const std::int32_t outside : {0, 15}) {
    EXPECT_EQ(Retouch_Function(outside).frame, Retouch_Frame::None);
    EXPECT_STREQ(Retouch_Function(outside).title, "");
  }
}

}  // namespace
}  // namespace korvo
