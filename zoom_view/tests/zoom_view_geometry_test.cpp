// The plain rules of the scale, rotate and perspective modes, as tables: the proportional side,
// the size and resolution boxes, the angle of a drawn line and the spans of a trapezoid.
#include "zoom_view/zoom_view_geometry.h"

#include <array>
#include <cstdint>
#include <limits>
#include <string>

#include <gtest/gtest.h>

namespace korvo {
namespace {

TEST(ZoomViewGeometry, TheFilterListOffersSevenFiltersWithoutBox) {
  const auto filters = Interpolation_Filters();
  ASSERT_EQ(filters.size(), 7u);
  const char* texts[] = {"Triangle", "Bell", "Hermite", "B-Spline", "Lanczos2", "Lanczos3", "Mitchell"};
  for (std::size_t i = 0; i < filters.size(); ++i) {
    EXPECT_STREQ(filters[i].Text, texts[i]);
    EXPECT_EQ(filters[i].Code, static_cast<std::int32_t>(i) + 2);
  }
}

TEST(ZoomViewGeometry, TheProportionalSideRoundsAndNeverOverflows) {
  struct Case {
    const char* typed;
    std::int32_t own, other;
    std::int64_t expected;
  };
  const Case cases[] = {
      {"1000", 4000, 3000, 750},
      {"1001", 4000, 3000, 751},  // (1001 x 3000 + 2000) \ 4000
      {"750", 3000, 4000, 1000},  // from the height back to the width
      {"751", 3000, 4000, 1001},
      {"-1000", 4000, 3000, 750},  // the sign is dropped
      {"", 4000, 3000, 0},
      {"abc", 4000, 3000, 0},
      // 32 bits would overflow: 2,000,000,000 x 3000.
      {"2000000000", 4000, 3000, 1500000000},
      {"2147483647", 1, 3000, 6442450941000},
      {"-2147483648", 4000, 4000, 2147483648},
      {"100", 0, 3000, 0},  // no picture
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    EXPECT_EQ(Proportional_Side(c.typed, c.own, c.other), c.expected);
  }
}

TEST(ZoomViewGeometry, ASideMustBeAWholeNumberOfAtLeastOne) {
  struct Case {
    const char* text;
    std::optional<std::int32_t> expected;
  };
  const Case cases[] = {
      {"1", 1},          {"2000", 2000},        {" 640 ", 640},   {"+12", 12},
      {"2147483647", std::numeric_limits<std::int32_t>::max()},
      {"0", {}},         {"-5", {}},            {"abc", {}},      {"", {}},
      {"12.5", {}},      {"2147483648", {}},    {"1e3", {}},      {"+", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Read_Picture_Side(c.text), c.expected);
  }
}

TEST(ZoomViewGeometry, ResolutionBoxesReadFromOneTo65535AndShowNothingBelowOne) {
  struct Case {
    const char* text;
    std::int32_t expected;
  };
  const Case cases[] = {
      {"300", 300}, {"1", 1},         {"65535", 65535}, {"70000", 65535},
      {"1e12", 65535}, {"", -1},      {"abc", -1},      {"0", -1},
      {"-72", -1},  {"72.4", 72},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Read_Resolution_Text(c.text), c.expected);
  }
  EXPECT_EQ(Resolution_Text(72), "72");
  EXPECT_EQ(Resolution_Text(0), "");
  EXPECT_EQ(Resolution_Text(-1), "");
}

TEST(ZoomViewGeometry, ALineGivesTheAngleThatStraightensIt) {
  struct Case {
    std::int32_t x1, y1, x2, y2;
    const char* expected;
  };
  const Case cases[] = {
      // Rows count downward: a line falling to the right is turned back counter-clockwise.
      {0, 0, 100, 10, "5.710593"},
      {100, 10, 0, 0, "5.710593"},   // drawn from the other end
      {0, 0, 100, -10, "354.2894"},  // rising to the right: turned clockwise
      {0, 0, 10, 100, "354.2894"},   // nearer the vertical, its foot to the right
      {0, 0, 10, -100, "5.710594"},  // nearer the vertical, its head to the right
      {0, 0, 100, -100, "315"},      // 45 degrees counts as horizontal
      {0, 5, 100, 5, "0"},           // already horizontal
      {7, 0, 7, 100, "0"},           // already vertical
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.x1 << "," << c.y1 << " to " << c.x2 << "," << c.y2);
    EXPECT_EQ(Angle_Text(Rotation_From_Line(c.x1, c.y1, c.x2, c.y2)), c.expected);
  }
}

TEST(ZoomViewGeometry, CroppingStretchesTheTrapezoidOverTheWholeWidth) {
  const Perspective_Spans whole = Crop_Spans(400, {0, 399, 0, 399});
  EXPECT_EQ((std::array{whole.S1, whole.S2, whole.S3, whole.S4}), (std::array{0, 399, 0, 399}));
  EXPECT_EQ((std::array{whole.D1, whole.D2, whole.D3, whole.D4}), (std::array{0, 399, 0, 399}));
  const Perspective_Spans slanted = Crop_Spans(400, {50, 350, 0, 399});
  EXPECT_EQ((std::array{slanted.S1, slanted.S2, slanted.S3, slanted.S4}), (std::array{50, 350, 0, 399}));
  EXPECT_EQ((std::array{slanted.D1, slanted.D2, slanted.D3, slanted.D4}), (std::array{0, 399, 0, 399}));
}

TEST(ZoomViewGeometry, ExpandingWidensEachRowByItsOwnFactor) {
  struct Case {
    const char* what;
    std::int32_t width;
    Trapezoid_Corners corners;
    std::array<std::int32_t, 4> destination;
  };
  const Case cases[] = {
      // A rectangle narrower than the picture: equal factors (2), no offset, both rows alike.
      {"rectangle", 400, {100, 299, 100, 299}, {0, 599, 0, 599}},
      // The whole picture maps onto itself.
      {"whole picture", 400, {0, 399, 0, 399}, {0, 399, 0, 399}},
      // Converging verticals: the narrow top is widened twice; the bottom row, kept as it is,
      // starts 200 pixels in, under the top's left corner.
      {"converging", 400, {100, 299, 0, 399}, {0, 799, 200, 599}},
      // Diverging: the narrow bottom is widened and the top gets the offset instead.
      {"diverging", 400, {0, 399, 100, 299}, {200, 599, 0, 799}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::optional<Perspective_Spans> spans = Expand_Spans(c.width, c.corners);
    ASSERT_TRUE(spans);
    EXPECT_EQ((std::array{spans->S1, spans->S2, spans->S3, spans->S4}),
              (std::array{0, c.width - 1, 0, c.width - 1}));
    EXPECT_EQ((std::array{spans->D1, spans->D2, spans->D3, spans->D4}), c.destination);
  }
}

TEST(ZoomViewGeometry, ExpandingRefusesAnEmptyOrBackwardEdgeAndSpansBeyond32Bits) {
  const Trapezoid_Corners refused[] = {
      {100, 99, 0, 399},   // top edge of width 0
      {0, 399, 300, 100},  // bottom edge backward
      {-5, -10, 0, 399},
      // An edge of one pixel on a very wide picture: a span far beyond 32 bits.
      {1000000000, 1000000000, 0, 2000000000},
  };
  for (const Trapezoid_Corners& corners : refused) {
    SCOPED_TRACE(corners.Top_Left);
    EXPECT_FALSE(Expand_Spans(2000000001, corners));
  }
  EXPECT_TRUE(Expand_Spans(400, {200, 200, 0, 399})) << "an edge of one pixel is an edge";
}

}  // namespace
}  // namespace korvo
