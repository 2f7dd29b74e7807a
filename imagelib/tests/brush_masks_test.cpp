/*
 * Tests how Flag masks become Weighted masks by feathering, how round and polygon brushes fall off
 * from their centre, how outlines are filled, and how weights merge into a 16-bit Effect mask.
 * Masks are flat, row-major buffers, and small helpers turn them into grids of numbers or rows of
 * text, so that a mismatch prints as a picture. In a Flag mask bit 0 is the selection, and after a
 * polygon fill bit 1 holds the selection from before the call. Feathering is checked against fixed
 * numbers and also against a plain search written here, on random masks from fixed seeds. The
 * tests share no state: each builds its own buffers.
 */
#include "imagelib/brush_masks.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "imagelib/exports/pelorix.h"

namespace pelorix::brush_masks_test {
namespace {

using Bytes = std::vector<std::uint8_t>;
using Grid = std::vector<std::vector<int>>;  // rows, top first
using Picture = std::vector<std::string>;

// Cuts a row-major mask into rows. The width must be above 0 and divide the mask size: 0 would
// never advance the loop, and a partial last row would read past the end.
Grid To_Grid(const Bytes& mask, int width) {
  Grid grid;
  for (std::size_t i = 0; i < mask.size(); i += static_cast<std::size_t>(width)) {
    grid.emplace_back(mask.begin() + static_cast<std::ptrdiff_t>(i),
                      mask.begin() + static_cast<std::ptrdiff_t>(i) + width);
  }
  return grid;
}

// The inverse of To_Grid. Values are cut to a byte, so a grid entry must lie in 0 to 255 to
// survive the round trip.
Bytes From_Grid(const Grid& grid) {
  Bytes mask;
  for (const auto& row : grid) {
    for (const int v : row) mask.push_back(static_cast<std::uint8_t>(v));
  }
  return mask;
}

// A Flag mask drawn as text: '#' selected.
Bytes Mask_Of(const Picture& rows) {
  Bytes mask;
  for (const std::string& row : rows) {
    for (const char c : row) mask.push_back(c == '#' ? 0x01 : 0x00);
  }
  return mask;
}

// Draws bit 0 alone, so a pixel that holds only the previous selection (0x02) shows as '.'. The
// same limits on width apply as in To_Grid.
Picture Drawn(const Bytes& mask, int width) {
  Picture rows;
  for (std::size_t i = 0; i < mask.size(); i += static_cast<std::size_t>(width)) {
    std::string row;
    for (int x = 0; x < width; ++x) row += (mask[i + static_cast<std::size_t>(x)] & 1) ? '#' : '.';
    rows.push_back(row);
  }
  return rows;
}

// ---- Feathering -----------------------------------------------------------------------

// A 9 x 9 Flag mask with the 5 x 5 square of columns left to left + 4, rows 2 to 6.
Bytes Square_Mask(int left) {
  Bytes mask(81, 0);
  for (int y = 2; y <= 6; ++y) {
    // 0x03 sets a second bit beside the selection bit, so a conversion that took the byte's value
    // instead of bit 0 would be noticed.
    for (int x = left; x <= left + 4; ++x) mask[static_cast<std::size_t>(y * 9 + x)] = 0x03;
  }
  return mask;
}

TEST(Feathering, BorderRingsFadeByFeatherWidth) {
  // Ring k of a width-n feather gets 255 x k / (n + 1) in whole numbers: 255 x 1 / 3 = 85 on the
  // border and 255 x 2 / 3 = 170 one pixel further in. The middle pixel is 3 away from the nearest
  // unselected one, beyond the width, and keeps 255.
  const Grid centred_width_2{
      {0, 0, 0, 0, 0, 0, 0, 0, 0},       {0, 0, 0, 0, 0, 0, 0, 0, 0},
      {0, 0, 85, 85, 85, 85, 85, 0, 0},  {0, 0, 85, 170, 170, 170, 85, 0, 0},
      {0, 0, 85, 170, 255, 170, 85, 0, 0}, {0, 0, 85, 170, 170, 170, 85, 0, 0},
      {0, 0, 85, 85, 85, 85, 85, 0, 0},  {0, 0, 0, 0, 0, 0, 0, 0, 0},
      {0, 0, 0, 0, 0, 0, 0, 0, 0},
  };
  // Width 1: every border pixel 255 x 1 / 2.
  Grid centred_width_1 = centred_width_2;
  for (auto& row : centred_width_1) {
    // Only the outer ring is within reach of width 1, so 85 becomes 127 while 170 and 255 both
    // become the full value.
    for (int& v : row) v = v == 85 ? 127 : v == 0 ? 0 : 255;
  }
  Grid plain = centred_width_2;
  for (auto& row : plain) {
    for (int& v : row) v = v == 0 ? 0 : 255;
  }
  const struct {
    const char* name;
    int feather;
    Grid expected;
  } cases[] = {
      {"width_2_gives_85_170_255", 2, centred_width_2},
      {"width_1_gives_127_inside_255", 1, centred_width_1},
      {"width_0_is_a_plain_mask", 0, plain},
      {"negative_width_is_a_plain_mask", -3, plain},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Bytes flag = Square_Mask(2);
    // Filled with 0xEE, which is not among the expected weights, so an element the call fails to
    // write cannot pass for a result.
    Bytes weight(81, 0xEE);
    Create_Weighted_Mask_From_Flag_Mask_CPP(flag.data(), weight.data(), 9, 9, 255, c.feather, 0);
    EXPECT_EQ(To_Grid(weight, 9), c.expected);
    EXPECT_EQ(flag, Square_Mask(2)) << "the Flag mask is left alone";
  }
}

TEST(Feathering, EdgeOfTheMaskCountsAsOutsideOnlyWhenAsked) {
  const struct {
    const char* name;
    std::int32_t edge_outside;
    // Named at_x_y, while the index is y * 9 + x. The square touches the left edge here. (0, 4)
    // has only that edge within reach, (1, 4) has it at distance 2, and (0, 2) lies under an
    // unselected row, so it fades to 85 under either rule.
    int at_0_4, at_0_2, at_1_4;
  } cases[] = {
      {"edge_not_outside", 0, 255, 85, 255},
      {"edge_outside", -1, 85, 85, 170},
      {"low_16_bits_all_ones_is_true", 0xFFFF, 85, 85, 170},
      {"one_is_false", 1, 255, 85, 255},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Bytes mask = Square_Mask(0);
    // Converts in place, unlike the two-buffer call above. The edge rule counts as true only when
    // its low 16 bits are all ones, so both -1 and 0xFFFF turn it on while a plain 1 leaves it
    // off.
    Convert_Flag_Mask_To_Weighted_Mask_CPP(mask.data(), 9, 9, 255, 2, c.edge_outside);
    EXPECT_EQ(mask[4 * 9 + 0], c.at_0_4);
    EXPECT_EQ(mask[2 * 9 + 0], c.at_0_2);
    EXPECT_EQ(mask[4 * 9 + 1], c.at_1_4);
  }
}

TEST(Feathering, RingsHoldTheirOffsetCountsAndRingFiveIsNotSymmetric) {
  // Everything selected but one pixel: with width 5 each ring around the hole takes its own
  // weight, so the weights count the ring sizes.
  const int side = 21, hole = 10;
  // The hole is 10 pixels from each edge, so rings that reach 5 pixels fit whole and none of the
  // counts is cut short.
  Bytes mask(side * side, 1);
  mask[static_cast<std::size_t>(hole * side + hole)] = 0;
  Convert_Flag_Mask_To_Weighted_Mask_CPP(mask.data(), side, side, 255, 5, 0);
  std::map<int, int> counts;
  for (const std::uint8_t v : mask) ++counts[v];
  // value x k / 6 for rings 1 to 5.
  const std::map<int, int> expected{{0, 1},  {42, 8},   {85, 12},  {127, 16},
                                    {170, 24}, {212, 32}, {255, side * side - 1 - 92}};
  EXPECT_EQ(counts, expected);
  // The hole lies at (+2, +5) from (hole - 2, hole - 5) but at (+5, +2) from
  // (hole - 5, hole - 2): only the first is in ring 5.
  EXPECT_EQ(mask[static_cast<std::size_t>((hole - 5) * side + hole - 2)], 212);
  EXPECT_EQ(mask[static_cast<std::size_t>((hole - 2) * side + hole - 5)], 255);
}

// Widths above 5 must give the same result as 5, which has the outermost ring. The minimum weight
// matters because 0 means unselected: with value 3 the first ring would get 3 x 1 / 6 = 0 and drop
// out of the mask.
TEST(Feathering, WidthNineActsAsFiveAndWeightsNeverDropToZero) {
  std::mt19937 random(99);
  Bytes flag(40 * 30);
  for (auto& b : flag) b = random() % 5 != 0;
  Bytes five = flag, nine = flag;
  Convert_Flag_Mask_To_Weighted_Mask_CPP(five.data(), 40, 30, 200, 5, -1);
  Convert_Flag_Mask_To_Weighted_Mask_CPP(nine.data(), 40, 30, 200, 9, -1);
  EXPECT_EQ(nine, five);

  // A small value still leaves every selected pixel above 0.
  Bytes small = flag;
  Convert_Flag_Mask_To_Weighted_Mask_CPP(small.data(), 40, 30, 3, 5, -1);
  for (std::size_t i = 0; i < flag.size(); ++i) ASSERT_EQ(small[i] != 0, flag[i] != 0) << i;
}

// The feather search written out plainly: every selected element tries the rings in order.
Bytes Plain_Feather(Bytes mask, int w, int h, int n, int value, bool edge_outside) {
  // Offsets of each ring in one quadrant, nearest ring first; the sign loops below mirror them
  // into the others. Ring 5 holds (2, 5) without (5, 2), matching the asymmetry tested above, so
  // the table must not be tidied into a symmetric one.
  static const std::vector<std::vector<std::pair<int, int>>> kRings{
      {{0, 1}, {1, 0}, {1, 1}},
      {{0, 2}, {1, 2}, {2, 0}, {2, 1}},
      {{0, 3}, {1, 3}, {3, 0}, {3, 1}, {2, 2}},
      {{0, 4}, {1, 4}, {4, 0}, {4, 1}, {2, 3}, {3, 2}, {3, 3}},
      {{0, 5}, {1, 5}, {2, 5}, {2, 4}, {3, 4}, {4, 3}, {4, 2}, {5, 0}, {5, 1}},
  };
  for (auto& b : mask) b = (b & 1) ? static_cast<std::uint8_t>(value) : 0;
  // A snapshot of which elements are 0, so the search does not depend on weights already written.
  // A value of 0 makes the whole mask 0, and then nothing is searched at all.
  const Bytes zeros = mask;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      if (zeros[static_cast<std::size_t>(y * w + x)] == 0) continue;
      // Rings are tried from the nearest outwards and the first that reaches a hole decides, so an
      // element near several holes takes its lowest weight. If no ring up to n reaches one, the
      // element keeps the full value.
      for (int k = 1; k <= n; ++k) {
        bool reached = false;
        for (const auto& [bx, by] : kRings[static_cast<std::size_t>(k - 1)]) {
          for (const int sx : {1, -1}) {
            for (const int sy : {1, -1}) {
              const int ox = x + sx * bx, oy = y + sy * by;
              // The bounds test has to come before the lookup. An offset outside the mask counts
              // as a hole under the edge rule and is otherwise ignored.
              if (ox < 0 || oy < 0 || ox >= w || oy >= h) {
                reached = reached || edge_outside;
              } else if (zeros[static_cast<std::size_t>(oy * w + ox)] == 0) {
                reached = true;
              }
            }
          }
        }
        if (reached) {
          // With value 200 and n 5, ring 1 gives 200 x 1 / 6 = 33 and ring 5 gives 200 x 5 / 6 =
          // 166, so even the outermost ring stays below the full value.
          mask[static_cast<std::size_t>(y * w + x)] =
              static_cast<std::uint8_t>(std::max(1, value * k / (n + 1)));
          break;
        }
      }
    }
  }
  return mask;
}

// A random mask size, feather width, edge rule and value: width 1 to widest, height from
// lowest to below lowest + heights, value from least to 255.
struct Feather_Round {
  int w, h, n;
  bool edge_outside;
  int value;
};
// The draws are separate statements in a fixed order, so a seed gives the same rounds each run;
// adding or moving one changes all that follow. Called with 30, 1, 25, 0 it gives widths 1 to 30,
// heights 1 to 25 and values 0 to 255. The feather width is 1 to 5.
Feather_Round Draw_Feather_Round(std::mt19937& random, int widest, int lowest, int heights,
                                 int least_value) {
  Feather_Round r{};
  r.w = 1 + static_cast<int>(random() % static_cast<unsigned>(widest));
  r.h = lowest + static_cast<int>(random() % static_cast<unsigned>(heights));
  r.n = 1 + static_cast<int>(random() % 5);
  r.edge_outside = random() % 2 == 0;
  r.value = least_value + static_cast<int>(random() % static_cast<unsigned>(256 - least_value));
  return r;
}

// The library's feathering of the Flag mask against Plain_Feather's.
void Expect_Plain_Feather(const Bytes& flag, const Feather_Round& r) {
  // The library converts in place, so it works on a copy and the untouched Flag mask goes to the
  // plain search. Truth is passed as -1, since 1 would count as false.
  Bytes weight = flag;
  Convert_Flag_Mask_To_Weighted_Mask_CPP(weight.data(), r.w, r.h, r.value, r.n,
                                         r.edge_outside ? -1 : 0);
  EXPECT_EQ(weight, Plain_Feather(flag, r.w, r.h, r.n, r.value, r.edge_outside));
}

TEST(Feathering, AgreesWithThePlainRingSearchOnRandomMasks) {
  std::mt19937 random(4242);
  for (int round = 0; round < 150; ++round) {
    const auto [w, h, n, edge_outside, value] = Draw_Feather_Round(random, 30, 1, 25, 0);
    // Mostly selected, with blobs of holes: large insides and ragged borders.
    Bytes flag(static_cast<std::size_t>(w * h), 1);
    // Zero to three blobs of at most 5 x 3 pixels, cut at the mask edges. Inside a blob about one
    // pixel in three stays selected, which gives the ragged border. With no blob only the edge
    // rule can cause fading.
    for (int holes = static_cast<int>(random() % 4); holes > 0; --holes) {
      const int hx = static_cast<int>(random() % w), hy = static_cast<int>(random() % h);
      for (int y = std::max(0, hy - 1); y <= std::min(h - 1, hy + 1); ++y) {
        for (int x = std::max(0, hx - 2); x <= std::min(w - 1, hx + 2); ++x) {
          flag[static_cast<std::size_t>(y * w + x)] = random() % 3 == 0;
        }
      }
    }
    SCOPED_TRACE(::testing::Message() << "round " << round << " " << w << "x" << h << " n " << n);
    Expect_Plain_Feather(flag, {w, h, n, edge_outside, value});
  }
}

// Tall masks whose holes lie on a few rows far apart, or that have none at all: the search
// passes over the rows that no hole is within reach of, and must leave them as they were
// while the rows around each hole still fade.
TEST(Feathering, RowsOutOfReachOfEveryHoleKeepTheirValue) {
  std::mt19937 random(977);
  for (int round = 0; round < 60; ++round) {
    // Heights run from 30 to 119, far more than the 5 rows a ring can reach up or down. The value
    // starts at 1 because 0 would turn the whole mask to 0 and hide any difference between rows.
    const auto [w, h, n, edge_outside, value] = Draw_Feather_Round(random, 40, 30, 90, 1);
    Bytes flag(static_cast<std::size_t>(w * h), 1);
    // Round 0 is the whole mask selected; the others have up to three holes.
    for (int holes = round == 0 ? 0 : 1 + static_cast<int>(random() % 3); holes > 0; --holes) {
      flag[static_cast<std::size_t>(static_cast<int>(random() % h) * w +
                                    static_cast<int>(random() % w))] = 0;
    }
    SCOPED_TRACE(::testing::Message() << "round " << round << " " << w << "x" << h << " n " << n);
    Expect_Plain_Feather(flag, {w, h, n, edge_outside, value});
  }
}

// ---- Round brushes and profile shaping ------------------------------------------------

TEST(RoundBrush, WeightsByDistanceProfileAndHardness) {
  // The weights at distances 0, 1, 1.41, 2, 2.24 and 2.83 of a radius-2 brush of value 255.
  const struct {
    const char* name;
    int hardness, profile;
    // The numbers fit a brush that reaches radius + 0.5 = 2.5, so 2.83 gets 0. At distance 1,
    // profile 1 gives 255 x (1 - (1 / 2.5)^2) = 214, profile 3 gives 255 x (1 - 1 / 2.5)^2 = 92,
    // and linear gives 255 x (1 - 1 / 3.5) = 182. Hardness sets the full core as a share of the
    // reach: 2.5 x 128 / 255 = 1.25, so distance 1 stays at 255.
    std::vector<int> weights;
  } cases[] = {
      {"linear_soft", 0, 2, {255, 182, 152, 109, 92, 0}},
      {"inverse_square_soft", 0, 1, {255, 214, 173, 92, 51, 0}},
      {"square_soft", 0, 3, {255, 92, 48, 10, 3, 0}},
      {"cube_soft", 0, 4, {255, 55, 21, 2, 0, 0}},
      {"linear_half_hard", 128, 2, {255, 255, 237, 170, 144, 0}},
      {"hard_edge_at_two_and_a_half", 255, 2, {255, 255, 255, 255, 255, 0}},
      {"profile_taken_from_the_low_byte", 0, 0x102, {255, 182, 152, 109, 92, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Bytes brush(25, 0xEE);
    Calculate_Weighted_Brush_Mask_CPP(brush.data(), 2, c.hardness, 255, c.profile);
    const Grid grid = To_Grid(brush, 5);
    // Picks one element per distance as grid[row][column], the centre being [2][2]; [3][4], for
    // example, is 1 down and 2 across, at distance 2.24.
    EXPECT_EQ((std::vector<int>{grid[2][2], grid[2][3], grid[3][3], grid[2][4], grid[3][4],
                                grid[4][4]}),
              c.weights);
    // Round: the same weight at each of the eight symmetric places.
    for (int y = 0; y < 5; ++y) {
      for (int x = 0; x < 5; ++x) {
        // Flipping the rows, flipping the columns and swapping the two axes together generate all
        // eight symmetric places.
        ASSERT_EQ(grid[y][x], grid[4 - y][x]);
        ASSERT_EQ(grid[y][x], grid[y][4 - x]);
        ASSERT_EQ(grid[y][x], grid[x][y]);
      }
    }
  }
}

TEST(RoundBrush, LargerBrushWithValueAndHardness) {
  Bytes brush(49, 0);
  // The core reaches 3.5 x 100 / 255 = 1.37. At distance 2 the share of the band used is (2 -
  // 1.37) / (3.5 - 1.37) = 0.295, so the weight is 200 x (1 - 0.295^2) = 183.
  Calculate_Weighted_Brush_Mask_CPP(brush.data(), 3, 100, 200, 1);
  EXPECT_EQ(To_Grid(brush, 7), (Grid{
                                   {0, 0, 58, 83, 58, 0, 0},
                                   {0, 106, 167, 183, 167, 106, 0},
                                   {58, 167, 200, 200, 200, 167, 58},
                                   {83, 183, 200, 200, 200, 183, 83},
                                   {58, 167, 200, 200, 200, 167, 58},
                                   {0, 106, 167, 183, 167, 106, 0},
                                   {0, 0, 58, 83, 58, 0, 0},
                               }));
  // Value and hardness are bytes too: 0x1C8 is 200 and 0x164 is 100.
  Bytes same(49, 0);
  Calculate_Weighted_Brush_Mask_CPP(same.data(), 3, 0x164, 0x1C8, 1);
  EXPECT_EQ(same, brush);
}

TEST(RoundBrush, UnknownProfileStopsAtTheFirstFallOffElement) {
  // Element (0, 0) lies beyond the brush and is written; (1, 0) is the first in the band.
  for (const int profile : {0, 5, 0x100}) {
    SCOPED_TRACE(profile);
    Bytes brush(25, 0xEE);
    Calculate_Weighted_Brush_Mask_CPP(brush.data(), 2, 0, 255, profile);
    // The 0xEE fill shows where the walk ended: (0, 0), at distance 2.83, is cleared to 0 without
    // needing a profile, and everything from (1, 0) on is untouched. Profile 0x100 is unknown too,
    // as its low byte is 0.
    Bytes expected(25, 0xEE);
    expected[0] = 0;
    EXPECT_EQ(brush, expected);
  }
  Bytes brush(1, 0xEE);
  Calculate_Weighted_Brush_Mask_CPP(brush.data(), -1, 0, 255, 2);
  EXPECT_EQ(brush[0], 0xEE) << "a negative radius writes nothing";
  Calculate_Weighted_Brush_Mask_CPP(brush.data(), 0, 0, 77, 2);
  EXPECT_EQ(brush[0], 77) << "radius 0 is one element";
  // These two calls have no result to compare; the check is that they return. The buffer holds a
  // single element, so a brush of radius 40000 would write far beyond it.
  Calculate_Weighted_Brush_Mask_CPP(nullptr, 2, 0, 255, 2);
  Calculate_Weighted_Brush_Mask_CPP(brush.data(), 40000, 0, 255, 2);  // beyond the limit
}

// Here the reach is the distance to the farthest element that is not 0, with no half pixel added.
// In the first case that is the corner at 2.83, so distance 1 gives 200 x (1 - 1 / 3.83) = 148 and
// the corner 200 x (1 - 2.83 / 3.83) = 52. In the third the core becomes 200 x 128 / 255 = 100.
// With width 4 the centre is column 1, so column 3 is the farthest.
TEST(ProfileShaping, ScalesAnExistingMaskAroundItsCentre) {
  const struct {
    const char* name;
    int width, height, fill, hardness, value, profile;
    Grid expected;
  } cases[] = {
      {"linear_soft_five_square", 5, 5, 200, 0, 255, 2,
       {{52, 83, 96, 83, 52},
        {83, 126, 148, 126, 83},
        {96, 148, 200, 148, 96},
        {83, 126, 148, 126, 83},
        {52, 83, 96, 83, 52}}},
      {"even_width_centres_left_of_the_middle", 4, 3, 100, 0, 255, 3,
       {{14, 31, 14, 0}, {31, 100, 31, 1}, {14, 31, 14, 0}}},
      {"core_scaled_by_value_over_255", 5, 5, 200, 100, 128, 1,
       {{0, 57, 73, 57, 0},
        {57, 97, 100, 97, 57},
        {73, 100, 100, 100, 73},
        {57, 97, 100, 97, 57},
        {0, 57, 73, 57, 0}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Bytes mask(static_cast<std::size_t>(c.width * c.height), static_cast<std::uint8_t>(c.fill));
    Apply_Brush_Function_To_Mask_CPP(mask.data(), c.width, c.height, c.hardness, c.value,
                                     c.profile);
    EXPECT_EQ(To_Grid(mask, c.width), c.expected);
  }

  // The reach is measured over elements that are not 0 only; zeros stay 0.
  Grid sparse{{0, 0, 0}, {0, 90, 0}, {0, 0, 0}};
  Bytes mask = From_Grid(sparse);
  Apply_Brush_Function_To_Mask_CPP(mask.data(), 3, 3, 0, 255, 2);
  EXPECT_EQ(To_Grid(mask, 3), sparse) << "a lone centre has no reach: nothing changes";
}

// ---- Polygon brushes ------------------------------------------------------------------

TEST(PolygonBrush, SquareAroundItsCentreFallsOffTowardsTheEdges) {
  // A 7 x 7 selection with two unselected pixels, the square (1, 1) - (5, 5) closed by the
  // caller, the hot spot in its middle. Weights fall off by the distance from the edge, two
  // pixels at most: C = 0 at the hot spot, 1 in the middle ring, 2 on the edge.
  const struct {
    const char* name;
    int hardness, profile;
    // Linear loses a third of 200 per ring, giving 133 and 67. Profiles 1 and 3 fit a distance of
    // C - 0.5 over 2, so the middle ring gets 200 x (1 - 0.25^2) = 187.5, rounded to 188, and 200
    // x (1 - 0.25)^2 = 112.5, rounded to 113.
    int edge, middle;
  } cases[] = {
      {"linear_soft", 0, 2, 67, 133},
      {"inverse_square_soft", 0, 1, 88, 188},
      {"square_soft", 0, 3, 13, 113},
      {"cube_soft", 0, 4, 3, 84},
      {"half_hard_keeps_the_middle_ring_full", 128, 2, 100, 200},
  };
  const std::vector<std::int32_t> square{1, 1, 5, 1, 5, 5, 1, 5, 1, 1};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Bytes mask(49, 0x01);
    mask[0] = 0;          // (0, 0): outside every triangle and unselected
    mask[3 * 7 + 2] = 0;  // (2, 3): inside, but unselected
    Convert_Flag_Mask_To_Weighted_Polyline_Brush_Mask_CPP(mask.data(), 7, 7, square.data(), 5, 3,
                                                          3, c.hardness, 200, c.profile);
    const int e = c.edge, m = c.middle;
    // A selected pixel outside the polygon keeps its 1 and is not given a weight. The unselected
    // (2, 3) stays 0 although it lies in the middle ring.
    EXPECT_EQ(To_Grid(mask, 7), (Grid{
                                    {0, 1, 1, 1, 1, 1, 1},
                                    {1, e, e, e, e, e, 1},
                                    {1, e, m, m, m, e, 1},
                                    {1, e, 0, 200, m, e, 1},
                                    {1, e, m, m, m, e, 1},
                                    {1, e, e, e, e, e, 1},
                                    {1, 1, 1, 1, 1, 1, 1},
                                }));
  }
}

TEST(PolygonBrush, RefusalsAndUnknownProfiles) {
  const std::vector<std::int32_t> square{1, 1, 5, 1, 5, 5, 1, 5, 1, 1};
  // Both low bits are set, so the later 1s also show that an accepted call reduces each pixel to
  // its selection bit before the walk, while a refused call leaves 0x03 as it was.
  Bytes mask(49, 0x03);
  Convert_Flag_Mask_To_Weighted_Polyline_Brush_Mask_CPP(mask.data(), 7, 7, square.data(), -1, 3,
                                                        3, 0, 200, 2);
  Convert_Flag_Mask_To_Weighted_Polyline_Brush_Mask_CPP(mask.data(), 7, 7, nullptr, 5, 3, 3, 0,
                                                        200, 2);
  // This refusal is for the hot spot, whose x of 1 << 29 is too large; the outline itself is a
  // valid one.
  Convert_Flag_Mask_To_Weighted_Polyline_Brush_Mask_CPP(mask.data(), 7, 7, square.data(), 5,
                                                        1 << 29, 3, 0, 200, 2);
  EXPECT_EQ(mask, Bytes(49, 0x03)) << "refused before anything changes";

  // An unknown profile leaves selected pixels at 1 from the first fall-off pixel on.
  Convert_Flag_Mask_To_Weighted_Polyline_Brush_Mask_CPP(mask.data(), 7, 7, square.data(), 5, 3, 3,
                                                        0, 200, 9);
  const Grid grid = To_Grid(mask, 7);
  EXPECT_EQ(grid[1][1], 1);
  EXPECT_EQ(grid[0][0], 1);
  EXPECT_EQ(grid[3][3], 1) << "the walk stopped before the hot spot's row";
}

// ---- Polygon fills --------------------------------------------------------------------

std::vector<std::int32_t> Flat(const std::vector<Polygon_Point>& points) {
  std::vector<std::int32_t> flat;
  for (const auto& p : points) {
    flat.push_back(p.x);
    flat.push_back(p.y);
  }
  return flat;
}

// The cases show that outlines are filled with their border included: corners 2 and 6 give 5
// columns. Operation 1 replaces the selection, 2 adds, 3 subtracts and 5 toggles. An outline whose
// last point differs from its first fills nothing.
TEST(PolygonFill, ScanConvertsClosedOutlines) {
  const Picture empty(8, "........");
  const Picture some{"#.......", "........", "........", "........",
                     "........", "........", "........", ".......#"};
  const std::vector<Polygon_Point> square{{2, 2}, {6, 2}, {6, 6}, {2, 6}, {2, 2}};
  // The winding number inside is 2, so the nonzero rule fills it, while even-odd sees an even
  // count and leaves it open. Under even-odd the top row is still expected whole, but the bottom
  // row shows only its two ends.
  const std::vector<Polygon_Point> twice{{2, 2}, {6, 2}, {6, 6}, {2, 6}, {2, 2},
                                         {6, 2}, {6, 6}, {2, 6}, {2, 2}};
  const struct {
    const char* name;
    std::vector<Polygon_Point> polygon;
    Picture before;
    int operation;
    std::int32_t nonzero;
    Picture after;
  } cases[] = {
      {"square_as_new_selection", square, some, 1, -1,
       {"........", "........", "..#####.", "..#####.", "..#####.", "..#####.", "..#####.",
        "........"}},
      {"square_added", square, some, 2, 0,
       {"#.......", "........", "..#####.", "..#####.", "..#####.", "..#####.", "..#####.",
        ".......#"}},
      {"open_outline_changes_only_the_history", {{2, 2}, {6, 2}, {6, 6}, {2, 6}}, some, 1, -1,
       empty},
      {"triangle",
       {{1, 1}, {7, 1}, {1, 7}, {1, 1}}, empty, 2, -1,
       {"........", ".#######", ".######.", ".#####..", ".####...", ".###....", ".##.....",
        ".#......"}},
      {"outline_round_twice_fills_by_nonzero_winding", twice, empty, 2, -1,
       {"........", "........", "..#####.", "..#####.", "..#####.", "..#####.", "..#####.",
        "........"}},
      {"outline_round_twice_leaves_only_its_sides_even_odd", twice, empty, 2, 0,
       {"........", "........", "..#####.", "..#...#.", "..#...#.", "..#...#.", "..#...#.",
        "........"}},
      {"flat_outline_fills_its_row", {{5, 3}, {1, 3}, {3, 3}, {5, 3}}, empty, 2, -1,
       {"........", "........", "........", ".#####..", "........", "........", "........",
        "........"}},
      {"flat_outline_below_the_mask_fills_nothing", {{1, 9}, {5, 9}, {1, 9}}, empty, 2, -1,
       empty},
      {"outline_reaching_past_the_corner_is_cut", {{-3, -3}, {3, -3}, {3, 3}, {-3, 3}, {-3, -3}},
       empty, 2, -1,
       {"####....", "####....", "####....", "####....", "........", "........", "........",
        "........"}},
      {"outline_left_of_the_mask_fills_nothing", {{-9, 1}, {-2, 1}, {-2, 5}, {-9, 5}, {-9, 1}},
       empty, 2, -1, empty},
      {"subtract", square, Picture(8, "########"), 3, -1,
       {"########", "########", "##.....#", "##.....#", "##.....#", "##.....#", "##.....#",
        "########"}},
      {"toggle", square, Picture(8, "####...."), 5, -1,
       {"####....", "####....", "##..###.", "##..###.", "##..###.", "##..###.", "##..###.",
        "####...."}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Bytes mask = Mask_Of(c.before);
    const std::vector<std::int32_t> points = Flat(c.polygon);
    Calculate_Mask_From_Polyline_CPP(points.data(), static_cast<std::int32_t>(c.polygon.size()),
                                     mask.data(), 8, 8, c.operation, c.nonzero);
    EXPECT_EQ(Drawn(mask, 8), c.after);
    const Bytes before = Mask_Of(c.before);
    // After the shift only the former selection may remain, so this checks both that bit 1 holds
    // it and that no higher bit is set. It must hold for each operation, and also when the outline
    // fills nothing.
    for (std::size_t i = 0; i < mask.size(); ++i) ASSERT_EQ(mask[i] >> 1, before[i]) << i;
  }
}

TEST(PolygonFill, ThousandsOfChainsAndCrossingsOnARow) {
  // A comb of 1500 one-pixel teeth hanging from a spine: 3000 chains, and 3000 crossings on
  // every row below the spine.
  const int teeth = 1500, width = 2 * teeth, height = 11;
  std::vector<Polygon_Point> comb{{0, 0}, {width - 2, 0}};
  // Each tooth runs down to row 10 and back up the same column, so it encloses no area, adding two
  // crossings to each row it passes. The gaps between teeth are outside under both winding rules,
  // which is why one expected picture serves both.
  for (int c = width - 2; c >= 0; c -= 2) {
    comb.push_back({c, 10});
    comb.push_back({c, 1});
    if (c > 0) comb.push_back({c - 2, 1});
  }
  comb.back() = {0, 0};  // the last tooth goes back up to the start
  const std::vector<std::int32_t> points = Flat(comb);
  for (const std::int32_t nonzero : {-1, 0}) {
    SCOPED_TRACE(nonzero);
    Bytes mask(static_cast<std::size_t>(width * height), 0);
    Calculate_Mask_From_Polyline_CPP(points.data(), static_cast<std::int32_t>(comb.size()),
                                     mask.data(), width, height, 1, nonzero);
    std::string spine(static_cast<std::size_t>(width), '#');
    // The spine ends at column width - 2, so the last column stays clear. The links between teeth
    // along row 1 are not expected to fill anything either, which makes rows 1 to 10 alike.
    spine.back() = '.';
    std::string toothed;
    for (int x = 0; x < width; ++x) toothed += x % 2 == 0 ? '#' : '.';
    Picture expected{spine};
    expected.insert(expected.end(), 10, toothed);
    ASSERT_EQ(Drawn(mask, width), expected);
  }
}

TEST(PolygonFill, RefusedPolygonsChangeNothingAtAll) {
  // Closed and otherwise ordinary, but one x of 1 << 29 is enough to have the whole polygon
  // refused.
  const std::vector<std::int32_t> far{0, 0, 1 << 29, 0, 0, 5, 0, 0};
  const std::vector<std::int32_t> square{2, 2, 6, 2, 6, 6, 2, 6, 2, 2};
  Bytes mask(64, 0x01);
  Calculate_Mask_From_Polyline_CPP(far.data(), 4, mask.data(), 8, 8, 1, -1);
  Calculate_Mask_From_Polyline_CPP(square.data(), -5, mask.data(), 8, 8, 1, -1);
  Calculate_Mask_From_Polyline_CPP(nullptr, 5, mask.data(), 8, 8, 1, -1);
  Calculate_Mask_From_Polyline_CPP(square.data(), 5, nullptr, 8, 8, 1, -1);
  Calculate_Mask_From_Polyline_CPP(square.data(), 5, mask.data(), -8, 8, 1, -1);
  // Still 0x01 and not 0x02: a refused call does not even move the selection into the history bit.
  // A count of 0 below is accepted, so there the old selection does move to bit 1 and the new one
  // is empty.
  EXPECT_EQ(mask, Bytes(64, 0x01));
  Calculate_Mask_From_Polyline_CPP(square.data(), 0, mask.data(), 8, 8, 1, -1);
  EXPECT_EQ(mask, Bytes(64, 0x02)) << "no points: only the history";
}

// ---- Effect masks ---------------------------------------------------------------------

TEST(EffectMerge, KeepsTheGreaterOfEffectAndWeightTimes257) {
  const struct {
    const char* name;
    std::uint16_t effect;
    std::uint8_t weight;
    std::uint16_t expected;
  } cases[] = {
      {"weaker_weight_keeps_the_effect", 40000, 100, 40000},
      {"stronger_weight_raises_it", 40000, 200, 51400},
      {"full_weight_is_65535", 0, 255, 65535},
      {"zero_weight_changes_nothing", 7, 0, 7},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::uint16_t effect = c.effect;
    const std::uint8_t weight = c.weight;
    Apply_Weight_Mask_To_Effect_Mask_CPP(&effect, 1, 1, 0, 0, &weight, 1, 1);
    EXPECT_EQ(effect, c.expected);
  }
}

TEST(EffectMerge, PlacementIsClippedToBothMasks) {
  // A 2 x 2 weight mask of 1, 2, 3, 4 placed on a 3 x 3 Effect mask of zeros.
  const Bytes weight{1, 2, 3, 4};
  const struct {
    const char* name;
    // Where the weight mask's top left element lands on the Effect mask; it may be negative. At
    // (-1, -1) only the weight 4 falls on the mask, at (0, 0), giving 4 x 257 = 1028. At x = 3 the
    // weights start one column past the last.
    int x, y;
    std::vector<std::uint16_t> expected;
  } cases[] = {
      {"inside", 1, 0, {0, 257, 514, 0, 771, 1028, 0, 0, 0}},
      {"over_the_left_and_top_edges", -1, -1, {1028, 0, 0, 0, 0, 0, 0, 0, 0}},
      {"over_the_bottom_right_corner", 2, 2, {0, 0, 0, 0, 0, 0, 0, 0, 257}},
      {"missing_the_mask", 3, 0, {0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {"far_away", -2000000000, 2000000000, {0, 0, 0, 0, 0, 0, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::uint16_t> effect(9, 0);
    Apply_Weight_Mask_To_Effect_Mask_CPP(effect.data(), 3, 3, c.x, c.y, weight.data(), 2, 2);
    EXPECT_EQ(effect, c.expected);
  }
  // A null mask on either side or a negative height must leave the Effect mask at 0. The first
  // call has no buffer to compare, so it passes by returning.
  std::vector<std::uint16_t> effect(9, 0);
  Apply_Weight_Mask_To_Effect_Mask_CPP(nullptr, 3, 3, 0, 0, weight.data(), 2, 2);
  Apply_Weight_Mask_To_Effect_Mask_CPP(effect.data(), 3, 3, 0, 0, nullptr, 2, 2);
  Apply_Weight_Mask_To_Effect_Mask_CPP(effect.data(), 3, -3, 0, 0, weight.data(), 2, 2);
  EXPECT_EQ(effect, std::vector<std::uint16_t>(9, 0));
}

}  // namespace
}  // namespace pelorix::brush_masks_test
