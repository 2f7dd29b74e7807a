// The brush record, its masks and the brush outline's clipping, without a display.
#include "edit_view/brush.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "platform/runtime/rt_error.h"

namespace korvo {
namespace {

// The mask is stored row by row with Brush_Width() weights to a row, so in a brush 22 wide (21, 1)
// is entry 43. Nothing checks the range here, so callers assert the size first and keep column and
// row inside it. The cast makes the product a std::size_t.
std::uint8_t Weight_At(const Brush_Record& b, int column, int row) {
  return b.Brush_Mask[static_cast<std::size_t>(row) * b.Brush_Width() + column];
}

// A default record still holds a mask, one weight of 0, so code that reads the 1 x 1 mask finds an
// entry even before a brush is built.
TEST(Brush, NewRecordIsPixelBrushThatPaintsNothing) {
  const Brush_Record brush;
  EXPECT_EQ(brush.Brush_Type, Pixel_Brush_Type);
  EXPECT_EQ(brush.Brush_Width(), 1);
  EXPECT_EQ(brush.Brush_Height(), 1);
  EXPECT_EQ(brush.Brush_Mask, std::vector<std::uint8_t>{0});
}

// The expected side is written out and not worked out from the radius, because a radius of -5 must
// give side 1 and not 2 * -5 + 1. The name becomes part of the test's name, so it may hold only
// letters, digits and underscores.
struct Round_Case {
  std::string name;
  std::int32_t radius;
  std::uint8_t opacity;
  std::int32_t profile;
  std::uint8_t hardness;
  std::int32_t side;
};

class Round_Brush : public ::testing::TestWithParam<Round_Case> {};

TEST_P(Round_Brush, MaskIsSquareOfTwiceTheRadiusPlusOne) {
  const Round_Case& c = GetParam();
  const Brush_Record brush = Make_Round_Brush(c.radius, c.opacity, c.profile, c.hardness);
  // These are ASSERTs because the loops below index the mask by c.side and would read past its end
  // if the brush were smaller.
  ASSERT_EQ(brush.Brush_Width(), c.side);
  ASSERT_EQ(brush.Brush_Height(), c.side);
  ASSERT_EQ(brush.Brush_Mask.size(), static_cast<std::size_t>(c.side) * c.side);
  // The extent is compared with the radius the record holds, not with c.radius, which is -5 in the
  // case that counts as 0.
  EXPECT_EQ(brush.Left_Extent, brush.Radius);
  EXPECT_EQ(brush.Bottom_Extent, brush.Radius);
  const int centre = c.side / 2;
  for (int row = 0; row < c.side; ++row)
    for (int column = 0; column < c.side; ++column) {
      // Hard brushes (and the one-weight brush) hold the opacity everywhere within the
      // outer radius.
      const double d = std::hypot(column - centre, row - centre);
      // For radius 10 the limit is 10.5: the weight 7 columns and 7 rows from the centre (distance
      // 9.9) holds the opacity, while the one at 8 and 7 (10.63) is 0. At radius 0 the only weight
      // has distance 0 and is always inside.
      EXPECT_EQ(Weight_At(brush, column, row), d <= brush.Radius + 0.5 ? c.opacity : 0)
          << column << "," << row;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, Round_Brush,
    ::testing::Values(Round_Case{"radius_0_is_one_weight", 0, 200, 1, 0, 1},
                      Round_Case{"negative_radius_counts_as_0", -5, 200, 1, 0, 1},
                      Round_Case{"hard_radius_10_is_a_disc", 10, 255, 2, 255, 21}),
    [](const auto& info) { return info.param.name; });

// The fall-off between the inner radius and the outer one, as each profile gives it.
double Profile_Weight(std::int32_t profile, double opacity, double d, double r0, double ri) {
  if (d > r0) return 0;
  // A distance equal to ri goes on to the formulas. They all give the full opacity there, so the
  // curve joins the flat inner part without a step.
  if (d < ri) return opacity;
  // t runs from 1 at the inner radius to 0 at the outer one. The inner radius must be smaller than
  // the outer one, or this divides by zero.
  const double t = (r0 - d) / (r0 - ri);
  switch (profile) {
    case 1: return opacity * (1 - (1 - t) * (1 - t));
    // This profile falls in a straight line over a span one wider than the ring, so it does not
    // reach 0 at the outer radius. With radius 5 and hardness 90, r0 is 5.5, ri about 1.94 and g
    // about 4.56: opacity 200 gives about 66 at distance 5 and still 44 at 5.5.
    case 2: {
      const double g = r0 - ri + 1;
      return opacity * (g - (d - ri)) / g;
    }
    case 3: return opacity * t * t;
    default: return opacity * t * t * t;
  }
}

TEST(Brush, EachProfileFallsOffAsItsFormulaGives) {
  for (std::int32_t profile = 1; profile <= 4; ++profile) {
    // The radius changes with the profile, from 4 to 7, so each formula is also tried on a mask of
    // another size.
    const std::int32_t radius = 3 + profile;
    const Brush_Record brush = Make_Round_Brush(radius, 200, profile, 90);
    // Hardness is a share of 255 of the outer radius: for radius 4 the inner radius is 4.5 * 90 /
    // 255, about 1.59, which leaves a ring wide enough to test the fall-off.
    const double r0 = radius + 0.5, ri = r0 * 90 / 255;
    // Counts the weights that lie in the ring. Without the check on it after the loops, the test
    // could pass on the flat inner part and the zeros outside alone.
    int in_between = 0;
    for (int row = 0; row < brush.Brush_Height(); ++row)
      for (int column = 0; column < brush.Brush_Width(); ++column) {
        const double d = std::hypot(column - radius, row - radius);
        const double expected = Profile_Weight(profile, 200, d, r0, ri);
        if (d > ri && d <= r0) ++in_between;
        // The mask holds whole numbers, so a correctly rounded weight may differ by up to 0.5 from
        // the formula; the 1e-6 allows for floating-point error at exact halves.
        EXPECT_NEAR(Weight_At(brush, column, row), expected, 0.5 + 1e-6)
            << "profile " << profile << " at " << column << "," << row;
      }
    EXPECT_GT(in_between, 10) << "profile " << profile;
  }
}

// Only the opacity is passed in; the profile 2 and hardness 255 are fixed values that the pixel
// brush must set itself.
TEST(Brush, PixelBrushIsOneWeightOfItsOpacity) {
  const Brush_Record brush = Make_Pixel_Brush(100);
  EXPECT_EQ(brush.Brush_Type, Pixel_Brush_Type);
  EXPECT_EQ(brush.Profile, 2);
  EXPECT_EQ(brush.Hardness, 255);
  EXPECT_EQ(brush.Brush_Mask, std::vector<std::uint8_t>{100});
}

// Corners as x, y pairs, so ten numbers make five points. The first corner is repeated at the end
// to close the square, and the point count passed with the list includes that repeat.
const std::vector<std::int32_t> Square_10_30_20_40 = {10, 20, 30, 20, 30, 40, 10, 40, 10, 20};

TEST(Brush, SelectionBrushSpansTheOutlinePlusOneColumnAndRow) {
  Brush_Record brush;
  // The centre lies inside the box, so it is kept as the hotspot in whole pixels: 20.5 and 30.4
  // give 20 and 30.
  const Brush_Point hot = Build_Brush_From_Outline(20.5f, 30.4f, 10, 20, 30, 40,
                                                   Square_10_30_20_40, 5, 255, 2, 255, brush);
  EXPECT_EQ(hot.X, 20);
  EXPECT_EQ(hot.Y, 30);
  EXPECT_EQ(brush.Brush_Type, Selection_Brush_Type);
  // The box 10 .. 30 gains one column and becomes 10 .. 31, so from the hotspot at 20 it reaches
  // 10 to the left and 11 to the right. With the hotspot's own column that makes 10 + 11 + 1 = 22.
  EXPECT_EQ(brush.Left_Extent, 10);
  EXPECT_EQ(brush.Top_Extent, 10);
  EXPECT_EQ(brush.Right_Extent, 11);
  EXPECT_EQ(brush.Bottom_Extent, 11);
  ASSERT_EQ(brush.Brush_Width(), 22);
  ASSERT_EQ(brush.Brush_Height(), 22);
  ASSERT_EQ(brush.Brush_Mask.size(), 22u * 22u);
  ASSERT_EQ(brush.Point_Count, 5);
  // Points are kept relative to the hotspot: the corner (10, 20) less (20, 30) is (-10, -10), and
  // the third corner (30, 40) becomes (10, 10).
  EXPECT_EQ(brush.Points[0].X, -10);
  EXPECT_EQ(brush.Points[2].Y, 10);
  // Full weight at the hotspot, nothing in the extra column and row beyond the outline.
  EXPECT_EQ(Weight_At(brush, 10, 10), 255);
  for (int i = 0; i < 22; ++i) {
    EXPECT_EQ(Weight_At(brush, 21, i), 0);
    EXPECT_EQ(Weight_At(brush, i, 21), 0);
  }
}

// Both coordinates miss the box, 100 to the right of it and -5 above it, so neither may be used as
// the hotspot. The extents must then be measured from the replacement, as the last two checks
// show.
TEST(Brush, CentreOutsideTheBoxGivesTheBoxMiddle) {
  Brush_Record brush;
  const Brush_Point hot = Build_Brush_From_Outline(100, -5, 10, 20, 30, 40, Square_10_30_20_40,
                                                   5, 255, 2, 255, brush);
  // The middle of 10 .. 31 and 20 .. 41, rounded down.
  EXPECT_EQ(hot.X, 20);
  EXPECT_EQ(hot.Y, 30);
  EXPECT_EQ(brush.Left_Extent, 10);
  EXPECT_EQ(brush.Top_Extent, 10);
}

TEST(Brush, OutlineOfTwoPointsGivesZeroMaskAndNoOutline) {
  Brush_Record brush;
  // The box is flat, 10 .. 20 by 20 .. 20. The extra column and row make it 10 .. 21 by 20 .. 21,
  // hence 12 x 2 weights, but two points enclose no area and none of them is set.
  Build_Brush_From_Outline(15, 20, 10, 20, 20, 20, {10, 20, 20, 20}, 2, 255, 2, 255, brush);
  EXPECT_EQ(brush.Brush_Mask.size(), 12u * 2u);
  EXPECT_TRUE(std::all_of(brush.Brush_Mask.begin(), brush.Brush_Mask.end(),
                          [](std::uint8_t w) { return w == 0; }));
  EXPECT_TRUE(Clipped_Brush_Outline(brush, {}).empty());
}

TEST(Brush, MasksTooLargeRaiseOutOfMemoryAndKeepTheBrush) {
  // Runs the call and gives the number of the runtime error it raises, or 0 if it raises none. An
  // exception of another type is not caught and fails the test.
  const auto error_number = [](auto&& make) {
    try {
      make();
    } catch (const platform::rt::RuntimeError& e) {
      return e.Number;
    }
    return 0;
  };
  // Twice this radius plus one does not fit in 32 bits, so the side must not be worked out in
  // std::int32_t before the size is checked.
  EXPECT_EQ(error_number([] { Make_Round_Brush(std::numeric_limits<std::int32_t>::max(), 255, 1, 0); }), 7);
  // Here the side, 80001, is small enough, but the 6,400,160,001 weights are more than 32 bits can
  // count.
  EXPECT_EQ(error_number([] { Make_Round_Brush(40000, 255, 1, 0); }), 7);
  Brush_Record brush = Make_Pixel_Brush(9);
  EXPECT_EQ(error_number([&] {
              // The box edges of 3e9 lie beyond the range of std::int32_t, so they must be refused
              // before they are converted to whole pixels.
              Build_Brush_From_Outline(0, 0, -3e9f, 0, 3e9f, 10, Square_10_30_20_40, 5, 255, 2,
                                       255, brush);
            }),
            7);
  // The old weight must still be there, so a build may not touch the caller's record until the new
  // size is accepted.
  EXPECT_EQ(brush.Brush_Mask, std::vector<std::uint8_t>{9});

  Effect_Mask_State mask;
  Reset_Effect_Mask(mask, 3, 2);
  // 70000 x 70000 is 4.9 billion entries. The refusal must leave both the recorded size and the
  // old 3 x 2 mask, or the two would no longer agree.
  EXPECT_EQ(error_number([&] { Reset_Effect_Mask(mask, 70000, 70000); }), 7);
  EXPECT_EQ(mask.Width, 3);
  EXPECT_EQ(mask.Effect_Mask.size(), 6u);
}

TEST(Brush, EffectMaskIsRemadeOnlyWhenThePictureSizeChanges) {
  Effect_Mask_State mask;
  Reset_Effect_Mask(mask, 4, 3);
  ASSERT_TRUE(mask.Valid);
  ASSERT_EQ(mask.Effect_Mask.size(), 12u);
  // The address is kept to show that a reset to the same size clears the existing buffer and does
  // not allocate another; the entry set next shows that it really is cleared.
  const std::uint16_t* kept = mask.Effect_Mask.data();
  mask.Effect_Mask[5] = 65535;
  Reset_Effect_Mask(mask, 4, 3);
  EXPECT_EQ(mask.Effect_Mask.data(), kept);
  EXPECT_EQ(mask.Effect_Mask[5], 0);
  Reset_Effect_Mask(mask, 5, 3);
  EXPECT_EQ(mask.Effect_Mask.size(), 15u);
  EXPECT_EQ(mask.Width, 5);
}

// ---- The outline cut to the picture ----

constexpr std::int32_t Image_Right = 99, Image_Bottom = 79;  // a 100 x 80 picture

struct Clip_Case {
  std::string name;
  float x, y;  // the cursor's picture point
  char side;   // 'L', 'T', 'R', 'B': the edge the outline is cut at; '-' for none
};

class Round_Outline : public ::testing::TestWithParam<Clip_Case> {};

TEST_P(Round_Outline, IsCutExactlyAtThePictureEdgeAndClosedAlongIt) {
  const Clip_Case& c = GetParam();
  const Brush_Record brush = Make_Round_Brush(10, 255, 1, 255);
  // The same point is passed twice, so the margins are those of a single cursor position.
  const Brush_Clip_Margins m =
      Get_Brush_Clip_Margins(brush, c.x, c.y, c.x, c.y, 0, 0, Image_Right, Image_Bottom);
  const std::vector<Outline_Vertex> outline = Clipped_Brush_Outline(brush, m);
  ASSERT_GE(outline.size(), 3u);
  // Outline vertices are relative to the middle of the pixel under the cursor. For x = 5.7 that
  // middle is 5.5, so the left edge of the picture lies at U = -5.5.
  const float cx = std::floor(c.x) + 0.5f, cy = std::floor(c.y) + 0.5f;
  // Every vertex lies in the picture; arcs run within a quarter circle between their ends,
  // so none reaches outside.
  for (const Outline_Vertex& p : outline) {
    EXPECT_GE(p.U + cx, 0.0f);
    EXPECT_LE(p.U + cx, Image_Right + 1.0f);
    EXPECT_GE(p.V + cy, 0.0f);
    EXPECT_LE(p.V + cy, Image_Bottom + 1.0f);
  }
  if (c.side == '-') {
    // An uncut circle is four vertices joined by quarter arcs; a cut that adds no margin must
    // leave them as they are.
    EXPECT_EQ(outline.size(), 4u);
    return;
  }
  // Exact comparison of floats works because the centres end in .5 and the edges are whole
  // numbers, so the sums carry no rounding error.
  const auto on_cut = [&](const Outline_Vertex& p) {
    switch (c.side) {
      case 'L': return p.U + cx == 0.0f;
      case 'R': return p.U + cx == Image_Right + 1.0f;
      case 'T': return p.V + cy == 0.0f;
      default: return p.V + cy == Image_Bottom + 1.0f;
    }
  };
  int straight_along_cut = 0;
  for (std::size_t k = 0; k < outline.size(); ++k) {
    const Outline_Vertex& from = outline[k];
    // The index wraps round so that the closing edge from the last vertex to the first is counted
    // too. Arc belongs to the edge that leads into a vertex, so it is read from the end point.
    const Outline_Vertex& to = outline[(k + 1) % outline.size()];
    if (on_cut(from) && on_cut(to) && !to.Arc) ++straight_along_cut;
  }
  // Exactly one straight edge must run along the cut: none would mean that the gap is open or
  // bridged by an arc, more that the cut is split into pieces.
  EXPECT_EQ(straight_along_cut, 1);
}

INSTANTIATE_TEST_SUITE_P(Edges, Round_Outline,
                         ::testing::Values(Clip_Case{"inside", 50, 40, '-'},
                                           Clip_Case{"left", 5.7f, 40, 'L'},
                                           Clip_Case{"right", 95.2f, 40, 'R'},
                                           Clip_Case{"top", 50, 3.9f, 'T'},
                                           Clip_Case{"bottom", 50, 77, 'B'}),
                         [](const auto& info) { return info.param.name; });

TEST(Brush_Outline, PolygonNearCornerIsCutByBothLines) {
  Brush_Record brush;
  Build_Brush_From_Outline(10, 10, 0, 0, 20, 20, {0, 0, 20, 0, 20, 20, 0, 20, 0, 0}, 5, 255, 2,
                           255, brush);
  ASSERT_EQ(brush.Left_Extent, 10);
  const Brush_Clip_Margins m = Get_Brush_Clip_Margins(brush, 3, 4, 3, 4, 0, 0, 99, 79);
  // The brush reaches 10 to the left of column 3 and 10 above row 4, so 7 columns and 6 rows fall
  // outside. To the right and below it ends far inside 99 and 79, which gives 0 and not a negative
  // margin.
  EXPECT_EQ(m.Left, 7);
  EXPECT_EQ(m.Top, 6);
  EXPECT_EQ(m.Right, 0);
  EXPECT_EQ(m.Bottom, 0);
  const std::vector<Outline_Vertex> outline = Clipped_Brush_Outline(brush, m);
  ASSERT_GE(outline.size(), 4u);
  float min_u = 1e9f, min_v = 1e9f, max_u = -1e9f, max_v = -1e9f;
  for (const Outline_Vertex& p : outline) {
    EXPECT_FALSE(p.Arc);
    min_u = std::min(min_u, p.U);
    min_v = std::min(min_v, p.V);
    max_u = std::max(max_u, p.U);
    max_v = std::max(max_v, p.V);
  }
  // The cut lines of a polygon: left cut - Left_Extent - 1 and top cut - Top_Extent - 1.
  EXPECT_EQ(min_u, -4.0f);
  // The top margin of 6 gives 6 - 10 - 1 = -5, as the left one of 7 gives 7 - 10 - 1 = -4.
  EXPECT_EQ(min_v, -5.0f);
  // The uncut sides keep the polygon's own edge at 10, not the mask's extent of 11 with its extra
  // column and row.
  EXPECT_EQ(max_u, 10.0f);
  EXPECT_EQ(max_v, 10.0f);
}

TEST(Brush_Outline, BrushWhollyOutsideHasNoOutline) {
  const Brush_Record brush = Make_Round_Brush(10, 255, 1, 255);
  // One position past each side, far enough that no part of the radius 10 brush touches the
  // picture: from -50, for example, it reaches only to -40.
  for (const auto& [x, y] : {std::pair{-50.0f, 40.0f}, std::pair{300.0f, 40.0f},
                             std::pair{50.0f, -40.0f}, std::pair{50.0f, 200.0f}}) {
    const Brush_Clip_Margins m = Get_Brush_Clip_Margins(brush, x, y, x, y, 0, 0, 99, 79);
    EXPECT_TRUE(Clipped_Brush_Outline(brush, m).empty()) << x << "," << y;
  }
  EXPECT_TRUE(Clipped_Brush_Outline(Make_Pixel_Brush(50), {}).empty());
}

TEST(Brush_Outline, TwoPositionsCutBySidesLargerMargins) {
  const Brush_Record brush = Make_Round_Brush(10, 255, 1, 255);
  // Each margin is the larger need of the two positions: 4 - 10 = -6 gives 6 on the left, 96 + 10
  // = 106 gives 7 on the right, and 75 + 10 = 85 gives 6 at the bottom. At the top the nearer one
  // reaches only row 30, so nothing is cut.
  const Brush_Clip_Margins m = Get_Brush_Clip_Margins(brush, 4, 40, 96, 75, 0, 0, 99, 79);
  EXPECT_EQ(m.Left, 6);
  EXPECT_EQ(m.Right, 7);
  EXPECT_EQ(m.Top, 0);
  EXPECT_EQ(m.Bottom, 6);
}

TEST(Brush_Outline, ArcCrossingKeepsItsArcFlagTowardsTheKeptSide) {
  // A circle of radius 2 cut at u = 1, keeping the smaller side: the two crossings lie on
  // the circle, the arc leading out of the kept part ends at a crossing flagged as arc.
  std::vector<Outline_Vertex> v = {{0, -2, true}, {-2, 0, true}, {0, 2, true}, {2, 0, true}};
  Clip_Outline_To_Line(1, false, v, 0, 0, 2);
  // The vertex (2, 0) lies beyond the line and is dropped, and the two crossings take its place: 4
  // - 1 + 2 = 5.
  ASSERT_EQ(v.size(), 5u);
  // A point of the circle at u = 1 has v = sqrt(2 * 2 - 1 * 1), about 1.73, above and below the
  // centre.
  const float s = std::sqrt(3.0f);
  EXPECT_FLOAT_EQ(v[3].U, 1);
  EXPECT_FLOAT_EQ(v[3].V, s);
  EXPECT_TRUE(v[3].Arc);  // from the bottom along the arc to the crossing
  EXPECT_FLOAT_EQ(v[4].U, 1);
  EXPECT_FLOAT_EQ(v[4].V, -s);
  EXPECT_FALSE(v[4].Arc);  // along the line
  EXPECT_TRUE(v[0].Arc);   // and from there along the arc to the top
}

}  // namespace
}  // namespace korvo
