/*
 * Checks the bitmap geometry operations on small pictures whose results can be worked out by hand,
 * and on random ones compared with a second way to the same result. A test typically builds its
 * source with Make_Picture, passes it to an operation as a Bitmap_Object, reads the new section
 * with Read_Picture and leaves deletion to Owned. A refused request gives a null handle, which the
 * tables write as an empty expected picture. The background colour is shared state read during a
 * call, so tests set it beforehand. The last two tests go through the exported functions.
 */
#include "imagelib/geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "imagelib/exports/pelorix.h"
#include "imagelib/resample.h"
#include "platform/core/bitmap.h"
#include "platform/core/handles.h"

namespace pelorix::geometry_test {
namespace {

using Bytes = std::vector<std::uint8_t>;
using Rows = std::vector<Bytes>;  // picture rows from the top; RGB rows as red, green, blue

// Deletes the sections a test makes.
struct Owned {
  // May be null, which is how an operation reports that it made nothing; the destructor then has
  // nothing to delete.
  HBITMAP handle = nullptr;
  explicit Owned(HBITMAP h) : handle(h) {}
  ~Owned() {
    if (handle != nullptr) platform::DeleteObject(handle);
  }
  // A copy would hold the same handle, and the section would be deleted twice.
  Owned(const Owned&) = delete;
  Owned& operator=(const Owned&) = delete;
};

// The width comes from the first row, so there must be at least one row and they must all be
// equally long. The returned section stays valid after the local Bitmap_Object is gone, and the
// caller has to delete it, normally through Owned.
HBITMAP Make_Picture(const Rows& rows, int samples) {
  Bitmap_Object bitmap;
  const auto width = static_cast<std::int32_t>(rows[0].size() / samples);
  if (!bitmap.Create(width, static_cast<std::int32_t>(rows.size()), samples, samples == 1 ? 8 : 8))
    return nullptr;
  // Picture rows count from 1 at the top, vector rows from 0.
  for (std::size_t r = 0; r < rows.size(); ++r) bitmap.Put_Row(static_cast<std::int32_t>(r + 1), rows[r]);
  return bitmap.Section();
}

Rows Read_Picture(HBITMAP handle) {
  const Bitmap_Object bitmap(handle);
  Rows rows;
  for (std::int32_t r = 1; r <= bitmap.Height(); ++r) {
    Bytes row(static_cast<std::size_t>(bitmap.Width()) * bitmap.Samples());
    bitmap.Get_Row(r, row);
    rows.push_back(row);
  }
  return rows;
}

// The engine's raw output is used instead of a distribution, because the standard fixes the
// former's sequence for a given seed but not the latter's. A failing case therefore fails with the
// same bytes on the next run.
Rows Random_Rows(std::int32_t width, std::int32_t height, int samples, unsigned seed) {
  std::mt19937 engine(seed);
  Rows rows(static_cast<std::size_t>(height), Bytes(static_cast<std::size_t>(width) * samples));
  for (auto& row : rows)
    for (auto& b : row) b = static_cast<std::uint8_t>(engine() & 0xFF);
  return rows;
}

// Sets the library's background colour for one test and puts white back afterwards.
class Geometry : public ::testing::Test {
 protected:
  void SetUp() override { Background_Color() = Color_Bytes{255, 255, 255}; }
  void TearDown() override { Background_Color() = Color_Bytes{255, 255, 255}; }
};

// Tests compare two of these counts rather than expecting zero, since their own source picture is
// alive at the time.
std::size_t Live_Bitmaps() { return platform::live_objects(platform::ObjectKind::Bitmap); }

// A rectangle that leaves the picture is refused, not clipped: left 2 with width 3 would reach
// column 4 of 3. In the last case left is 2147483647 and width 2, so the right edge is 2147483648;
// computed in 32 bits it would wrap to a negative number and slip past a check against the width.
TEST_F(Geometry, CropTakesTheRectangleCountedFromOne) {
  const Rows source = {{1, 2, 3}, {4, 5, 6}};
  Owned picture(Make_Picture(source, 1));
  const struct {
    const char* name;
    std::int32_t left, top, width, height;
    Rows expected;  // empty: no bitmap
  } cases[] = {
      {"whole_picture_is_a_copy", 1, 1, 3, 2, source},
      {"inner_corner", 2, 2, 2, 1, {{5, 6}}},
      {"one_pixel", 3, 1, 1, 1, {{3}}},
      {"one_column_too_wide", 2, 1, 3, 1, {}},
      {"one_row_too_high", 1, 2, 1, 2, {}},
      {"left_zero", 0, 1, 1, 1, {}},
      {"empty_width", 1, 1, 0, 1, {}},
      {"right_edge_wraps_32_bits", std::numeric_limits<std::int32_t>::max(), 1, 2, 1, {}},
  };
  const Bitmap_Object object(picture.handle);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Owned crop(Crop_Bitmap(object, c.left, c.top, c.width, c.height));
    if (c.expected.empty()) {
      EXPECT_EQ(crop.handle, nullptr);
    } else {
      ASSERT_NE(crop.handle, nullptr);
      EXPECT_EQ(Read_Picture(crop.handle), c.expected);
    }
  }
}

// With H rows counted from 0 at the bottom, row k moves right by shift * k / H for a positive
// shift and by |shift| * (H - k) / H for a negative one. With four rows and shift 1 the top row
// moves 3/4, so a sample of 100 over background 0 becomes 25 and 75. The result is shift samples
// longer and trim samples shorter than the source: 4 + 2 - 2 = 4 in the trimmed case, and 2 + 1 -
// 3 = 0 where nothing is made.
TEST_F(Geometry, SkewsBlendEachSampleWithTheOneBefore) {
  const struct {
    const char* name;
    Rows source;
    int samples;
    std::int64_t shift, trim;
    bool horizontal;
    Color_Bytes background;
    Rows expected;
  } cases[] = {
      {"whole_shift_moves_the_top_row_furthest", {{1, 2, 3, 4}, {5, 6, 7, 8}}, 1, 2, 0, true,
       {200, 0, 0}, {{200, 1, 2, 3, 4, 200}, {5, 6, 7, 8, 200, 200}}},
      // The top row moves half a sample: halves of each sample and the one on its left (the
      // background for the first), and one more blended sample after the last; 105.5 and
      // 120.5 round up.
      {"half_sample_blends_and_adds_a_sample", {{11, 21, 31, 41}, {51, 61, 71, 81}}, 1, 1, 0,
       true, {200, 0, 0}, {{106, 16, 26, 36, 121}, {51, 61, 71, 81, 200}}},
      {"negative_shift_moves_the_bottom_row_furthest", {{11, 21, 31, 41}, {51, 61, 71, 81}}, 1,
       -1, 0, true, {200, 0, 0}, {{106, 16, 26, 36, 121}, {200, 51, 61, 71, 81}}},
      {"quarter_steps_down_one_column", {{100}, {100}, {100}, {100}}, 1, 1, 0, true, {0, 0, 0},
       {{25, 75}, {50, 50}, {75, 25}, {100, 0}}},
      // Trimming 2 pulls every row one sample left; the bottom row loses its first sample.
      {"trim_drops_the_samples_before_the_edge", {{1, 2, 3, 4}, {5, 6, 7, 8}}, 1, 2, 2, true,
       {200, 0, 0}, {{1, 2, 3, 4}, {6, 7, 8, 200}}},
      {"rgb_background_per_component", {{10, 20, 30}}, 3, 1, 0, true, {200, 100, 0},
       {{10, 20, 30, 200, 100, 0}}},
      {"rgb_negative_shift", {{10, 20, 30}}, 3, -1, 0, true, {200, 100, 0},
       {{200, 100, 0, 10, 20, 30}}},
      // Columns: the left one moves up by 2, the right one by 1 and gains a blended sample
      // above it.
      {"vertical_whole_shift_moves_the_left_column_furthest",
       {{1, 2}, {3, 4}, {5, 6}, {7, 8}}, 1, 2, 0, false, {200, 0, 0},
       {{1, 200}, {3, 2}, {5, 4}, {7, 6}, {200, 8}, {200, 200}}},
      {"vertical_negative_shift_moves_the_right_column_furthest",
       {{1, 2}, {3, 4}, {5, 6}, {7, 8}}, 1, -2, 0, false, {200, 0, 0},
       {{200, 200}, {200, 2}, {1, 4}, {3, 6}, {5, 8}, {7, 200}}},
      // The right column moves half a sample up: each sample blends with the one below it.
      {"vertical_half_sample_blends_with_the_sample_below", {{10, 11}, {20, 21}}, 1, 1, 0, false,
       {200, 0, 0}, {{10, 106}, {20, 16}, {200, 111}}},
      {"vertical_negative_trim_makes_nothing", {{1, 2}, {3, 4}}, 1, 1, -1, false, {200, 0, 0},
       {}},
      {"trim_beyond_the_picture_makes_nothing", {{1, 2}, {3, 4}}, 1, 1, 3, true, {200, 0, 0},
       {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Has to come before the skew, which takes the colour for exposed samples from here.
    Background_Color() = c.background;
    Owned picture(Make_Picture(c.source, c.samples));
    Owned skewed(Skew_Bitmap(Bitmap_Object(picture.handle), c.shift, c.trim, c.horizontal));
    if (c.expected.empty()) {
      EXPECT_EQ(skewed.handle, nullptr);
      continue;
    }
    ASSERT_NE(skewed.handle, nullptr);
    EXPECT_EQ(Read_Picture(skewed.handle), c.expected);
  }
}

// Only 0, 90, 180 and 270 are accepted. A clockwise quarter turn has to be asked for as 270,
// because -90 gives no bitmap here, unlike in the arbitrary rotation.
TEST_F(Geometry, QuarterTurnsCountCounterClockwise) {
  const Rows source = {{1, 2, 3}, {4, 5, 6}};
  Owned picture(Make_Picture(source, 1));
  const struct {
    const char* name;
    std::int32_t angle;
    Rows expected;
  } cases[] = {
      {"zero_copies", 0, source},
      // The top-left pixel ends at the bottom left.
      {"ninety_counter_clockwise", 90, {{3, 6}, {2, 5}, {1, 4}}},
      {"half_turn", 180, {{6, 5, 4}, {3, 2, 1}}},
      {"two_seventy_clockwise", 270, {{4, 1}, {5, 2}, {6, 3}}},
      {"forty_five_is_not_a_quarter_turn", 45, {}},
      {"minus_ninety_is_not_accepted", -90, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Owned turned(Rotate_Bitmap_Rectilinearly(Bitmap_Object(picture.handle), c.angle));
    if (c.expected.empty()) {
      EXPECT_EQ(turned.handle, nullptr);
    } else {
      ASSERT_NE(turned.handle, nullptr);
      EXPECT_EQ(Read_Picture(turned.handle), c.expected);
    }
  }

  // RGB pixels move whole.
  Owned rgb(Make_Picture({{1, 2, 3, 4, 5, 6}}, 3));
  // The two pixels lie side by side, so after the turn the right one is on top. The order of the
  // components within a pixel must stay as it was.
  Owned turned(Rotate_Bitmap_Rectilinearly(Bitmap_Object(rgb.handle), 90));
  EXPECT_EQ(Read_Picture(turned.handle), (Rows{{4, 5, 6}, {1, 2, 3}}));
}

TEST_F(Geometry, SectionsStoredTopDownTurnLikeBottomUpOnes) {
  const Rows source = Random_Rows(5, 3, 3, 11);
  Owned bottom_up(Make_Picture(source, 3));
  // The same picture in a section whose first memory row is the top row.
  platform::BITMAPINFOHEADER header{};
  header.biSize = sizeof header;
  header.biWidth = 5;
  // A negative height is how a DIB header says that the first row in memory is the top one.
  header.biHeight = -3;
  header.biPlanes = 1;
  header.biBitCount = 24;
  header.biCompression = platform::BI_RGB;
  // A 24-bit section has no colour table, so the bare header is the complete description.
  std::vector<std::uint8_t> info(sizeof header);
  std::memcpy(info.data(), &header, sizeof header);
  void* bits = nullptr;
  Owned top_down(platform::CreateDIBSection(nullptr, info, platform::DIB_RGB_COLORS, &bits));
  ASSERT_NE(top_down.handle, nullptr);
  // Five pixels take 15 bytes and DIB rows are padded to a multiple of four, hence the step of 16.
  // The bytes of a pixel are stored blue, green, red, so component c is read from source position
  // 2 - c.
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x)
      for (int c = 0; c < 3; ++c)
        static_cast<std::uint8_t*>(bits)[y * 16 + x * 3 + c] = source[y][x * 3 + 2 - c];
  // Confirms that both sections hold the same picture, so a difference found below must come from
  // the operation and not from the setup.
  ASSERT_EQ(Read_Picture(top_down.handle), source);

  for (std::int32_t angle : {90, 180, 270}) {
    SCOPED_TRACE(angle);
    Owned a(Rotate_Bitmap_Rectilinearly(Bitmap_Object(bottom_up.handle), angle));
    Owned b(Rotate_Bitmap_Rectilinearly(Bitmap_Object(top_down.handle), angle));
    EXPECT_EQ(Read_Picture(a.handle), Read_Picture(b.handle));
  }
  // Five columns shrink to 3 and three rows grow to 7, so a single call covers reduction and
  // enlargement.
  Owned a(Scale_Bitmap(Bitmap_Object(bottom_up.handle), 3, 7, kFilter_Mitchell));
  Owned b(Scale_Bitmap(Bitmap_Object(top_down.handle), 3, 7, kFilter_Mitchell));
  EXPECT_EQ(Read_Picture(a.handle), Read_Picture(b.handle));
}

// Whole turns are taken off first, in either direction: 450 - 360 = 90, -90 + 360 = 270, and 3690
// is ten turns plus 90. What remains is a quarter turn, and the bytes must equal those of the
// rectilinear rotation, with no blending.
TEST_F(Geometry, ArbitraryRotationByQuarterAnglesIsTheQuarterTurn) {
  Owned picture(Make_Picture(Random_Rows(5, 3, 3, 5), 3));
  const Bitmap_Object source(picture.handle);
  const struct {
    const char* name;
    float angle;
    std::int32_t quarter;
  } cases[] = {
      {"zero", 0.0f, 0},          {"full_turn", 360.0f, 0},  {"two_full_turns", 720.0f, 0},
      {"minus_full_turn", -360.0f, 0}, {"ninety", 90.0f, 90},  {"one_eighty", 180.0f, 180},
      {"two_seventy", 270.0f, 270}, {"minus_ninety", -90.0f, 270}, {"four_fifty", 450.0f, 90},
      {"many_turns_on", 3690.0f, 90},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Owned arbitrary(Rotate_Bitmap_Arbitrarily(source, c.angle));
    Owned quarter(Rotate_Bitmap_Rectilinearly(source, c.quarter));
    ASSERT_NE(arbitrary.handle, nullptr);
    EXPECT_EQ(Read_Picture(arbitrary.handle), Read_Picture(quarter.handle));
  }
}

// For 40 x 20 at 30 degrees the width is 34.64 + 10 = 44.64, so 45, and the height 20 + 17.32 =
// 37.32, so 37. At 200 degrees the size is that of a 20 degree turn, since a half turn keeps both
// sides: 37.59 + 6.84 = 44.43 gives 44. The sign of the angle does not affect the size.
TEST_F(Geometry, ArbitraryRotationSizes) {
  const struct {
    const char* name;
    std::int32_t width, height;
    float angle;
    std::int32_t rotated_width, rotated_height;
  } cases[] = {
      // Round(W cos 30 + H sin 30) x Round(W sin 30 + H cos 30).
      {"thirty_clockwise", 40, 20, -30.0f, 45, 37},
      {"thirty_counter_clockwise", 40, 20, 30.0f, 45, 37},
      {"seven_degrees", 100, 60, 7.0f, 107, 72},
      {"forty_four_degrees", 30, 10, 44.0f, 29, 28},
      // Beyond 45 degrees the quarter turn comes first, then -44 degrees.
      {"forty_six_degrees", 30, 10, 46.0f, 28, 29},
      {"two_hundred_degrees", 40, 20, 200.0f, 44, 32},
      // Rows hardly move: the second shear's amount is 0, yet the turn is made.
      {"second_shear_of_zero", 10, 100, 0.7f, 11, 100},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Owned picture(Make_Picture(Random_Rows(c.width, c.height, 1, 3), 1));
    Owned rotated(Rotate_Bitmap_Arbitrarily(Bitmap_Object(picture.handle), c.angle));
    ASSERT_NE(rotated.handle, nullptr);
    const Bitmap_Object r(rotated.handle);
    EXPECT_EQ(r.Width(), c.rotated_width);
    EXPECT_EQ(r.Height(), c.rotated_height);
  }
}

// A dark dot right of the centre rises for a positive angle and sinks for a negative one.
TEST_F(Geometry, PositiveAnglesTurnCounterClockwise) {
  // In 61 pixels the centre is index 30. The 3 x 3 dot is centred on column 50 and row 30, so it
  // starts 20 pixels to the right at the same height.
  Rows light(61, Bytes(61, 255));
  for (int y = 29; y <= 31; ++y)
    for (int x = 49; x <= 51; ++x) light[y][x] = 0;
  Owned picture(Make_Picture(light, 1));
  for (float angle : {20.0f, -20.0f}) {
    SCOPED_TRACE(angle);
    Owned rotated(Rotate_Bitmap_Arbitrarily(Bitmap_Object(picture.handle), angle));
    const Rows out = Read_Picture(rotated.handle);
    // 256 is above any byte value, so the first pixel read replaces it.
    int dark_x = 0, dark_y = 0, darkest = 256;
    for (int y = 0; y < static_cast<int>(out.size()); ++y)
      for (int x = 0; x < static_cast<int>(out[y].size()); ++x)
        if (out[y][x] < darkest) darkest = out[y][x], dark_x = x, dark_y = y;
    // The turned picture is larger than 61 x 61, so the centre is worked out again from its own
    // size.
    const double cx = (out[0].size() - 1) / 2.0, cy = (out.size() - 1) / 2.0;
    // 20 pixels right of the centre turn to (18.8, -6.8) or (18.8, 6.8), y counting down.
    EXPECT_NEAR(dark_x - cx, 18.8, 1.5);
    // The tolerance allows for the dot being three pixels wide, as the search may settle on a
    // pixel beside its middle, and for the blending done by the shears.
    EXPECT_NEAR(dark_y - cy, angle > 0 ? -6.8 : 6.8, 1.5);
    // The corners the turned picture leaves are background.
    EXPECT_EQ(out[0][0], 255);
  }
}

// At 0.01 degrees the far end of 50 pixels moves by about 50 * 0.000175 = 0.009 pixels. Such
// shifts round to nothing, so size and bytes must both come out unchanged.
TEST_F(Geometry, TinyRotationsLeaveThePictureAsItWas) {
  const Rows source = Random_Rows(50, 40, 3, 9);
  Owned picture(Make_Picture(source, 3));
  Owned rotated(Rotate_Bitmap_Arbitrarily(Bitmap_Object(picture.handle), 0.01f));
  ASSERT_NE(rotated.handle, nullptr);
  EXPECT_EQ(Read_Picture(rotated.handle), source);
}

TEST_F(Geometry, UnusableAnglesMakeNothing) {
  Owned picture(Make_Picture(Random_Rows(4, 3, 1, 1), 1));
  const Bitmap_Object source(picture.handle);
  for (float angle : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                      -std::numeric_limits<float>::infinity()}) {
    Owned rotated(Rotate_Bitmap_Arbitrarily(source, angle));
    EXPECT_EQ(rotated.handle, nullptr);
  }
  // A huge but finite angle still comes down to one turn quickly.
  Owned huge(Rotate_Bitmap_Arbitrarily(source, 1e30f));
  // Near 1e30 neighbouring float values lie more than 1e22 apart, so taking 360 off again and
  // again would leave the angle as it is and a loop doing so would not end.
  EXPECT_NE(huge.handle, nullptr);
}

// A rotation goes through several temporary bitmaps, and each has to be gone by the time the call
// returns, whether it succeeds or is refused.
TEST_F(Geometry, IntermediatesAreDeletedOnEveryPath) {
  Owned picture(Make_Picture(Random_Rows(30, 20, 3, 2), 3));
  const Bitmap_Object source(picture.handle);
  // Taken after the source is made, so the source is part of the baseline.
  const std::size_t before = Live_Bitmaps();
  {
    Owned rotated(Rotate_Bitmap_Arbitrarily(source, 100.0f));  // quarter turn plus three shears
    Owned scaled(Scale_Bitmap(source, 7, 9, kFilter_Lanczos3));
    // Just the two results may be added; a higher count means that a quarter turn, a shear or the
    // half-finished scale was left behind.
    EXPECT_EQ(Live_Bitmaps(), before + 2);
  }
  Owned refused(Scale_Bitmap(source, 70000, 70000, kFilter_Box));
  EXPECT_EQ(refused.handle, nullptr);
  EXPECT_EQ(Live_Bitmaps(), before);
}

// True swaps left and right by whole pixels, so red, green and blue keep their places; false
// reverses the order of the rows.
TEST_F(Geometry, FlipsMirrorRowsOrReverseThem) {
  Owned picture(Make_Picture({{1, 2, 3, 4, 5, 6}, {7, 8, 9, 10, 11, 12}}, 3));
  Owned mirrored(Flip_Bitmap(Bitmap_Object(picture.handle), true));
  EXPECT_EQ(Read_Picture(mirrored.handle), (Rows{{4, 5, 6, 1, 2, 3}, {10, 11, 12, 7, 8, 9}}));
  Owned upside_down(Flip_Bitmap(Bitmap_Object(picture.handle), false));
  EXPECT_EQ(Read_Picture(upside_down.handle), (Rows{{7, 8, 9, 10, 11, 12}, {1, 2, 3, 4, 5, 6}}));
}

// The scale as the plain runs give it: every row into an intermediate, then every column of
// that counted from the bottom row.
Rows Scaled_By_Runs(const Rows& source, int samples, std::int32_t new_width,
                    std::int32_t new_height, int filter) {
  const auto width = static_cast<std::int32_t>(source[0].size() / samples);
  const auto height = static_cast<std::int32_t>(source.size());
  // Each direction gets its own resampler, because contributions are built for one pair of old and
  // new lengths.
  Resampler across(filter), down(filter);
  EXPECT_TRUE(across.Build_Contributions(width, new_width));
  EXPECT_TRUE(down.Build_Contributions(height, new_height));
  // These rows are packed without the padding of a DIB, so this is also the distance between
  // vertically adjacent samples.
  const std::size_t row_bytes = static_cast<std::size_t>(new_width) * samples;
  // Intermediate rows from the bottom up, one after the other.
  Bytes middle(row_bytes * height);
  for (std::int32_t k = 0; k < height; ++k) {
    const Bytes& row = source[height - 1 - k];
    if (samples == 1)
      across.Resample_Grey_Run(row.data(), middle.data() + k * row_bytes, new_width, 1);
    else
      across.Resample_RGB_Run(row.data(), middle.data() + k * row_bytes, new_width, 3);
  }
  Bytes result(row_bytes * new_height);
  // Within a column the step is a whole row of bytes, for both input and output. Since the first
  // row in memory is the bottom one, the run goes upward through the picture.
  for (std::int32_t x = 0; x < new_width; ++x) {
    if (samples == 1)
      down.Resample_Grey_Run(middle.data() + x, result.data() + x, new_height,
                             static_cast<std::ptrdiff_t>(row_bytes));
    else
      down.Resample_RGB_Run(middle.data() + x * 3, result.data() + x * 3, new_height,
                            static_cast<std::ptrdiff_t>(row_bytes));
  }
  Rows rows;
  for (std::int32_t y = 0; y < new_height; ++y) {
    // Turns the bottom-first rows back into the top-first order that Read_Picture gives.
    const auto* first = result.data() + (new_height - 1 - y) * row_bytes;
    rows.emplace_back(first, first + row_bytes);
  }
  return rows;
}

// Comparing with the plain runs ties the scaler to the resampler byte for byte, whatever weights a
// filter has. The cases mix enlarging and reducing between the two directions and include a
// picture of a single row, where the column pass has just one input sample to draw on.
TEST_F(Geometry, FilteredScaleIsRowRunsThenColumnRunsFromTheBottom) {
  const struct {
    const char* name;
    int filter, samples;
    std::int32_t width, height, new_width, new_height;
  } cases[] = {
      {"box_halves_grey", kFilter_Box, 1, 8, 6, 4, 3},
      {"triangle_enlarges_rgb", kFilter_Triangle, 3, 3, 4, 7, 9},
      {"bell_mixed", kFilter_Bell, 3, 12, 5, 5, 12},
      {"hermite_rgb", kFilter_Hermite, 3, 9, 9, 4, 13},
      {"bspline_grey", kFilter_BSpline, 1, 10, 7, 23, 3},
      {"lanczos2_rgb", kFilter_Lanczos2, 3, 17, 11, 6, 5},
      {"lanczos3_quarter_rgb", kFilter_Lanczos3, 3, 40, 32, 10, 8},
      {"mitchell_single_row", kFilter_Mitchell, 3, 9, 1, 4, 3},
      {"filter_zero_is_box", 0, 1, 7, 7, 3, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Rows source = Random_Rows(c.width, c.height, c.samples, c.width * 7 + c.height);
    Owned picture(Make_Picture(source, c.samples));
    Owned scaled(Scale_Bitmap(Bitmap_Object(picture.handle), c.new_width, c.new_height, c.filter));
    ASSERT_NE(scaled.handle, nullptr);
    EXPECT_EQ(Read_Picture(scaled.handle),
              Scaled_By_Runs(source, c.samples, c.new_width, c.new_height, c.filter));
  }
}

TEST_F(Geometry, FilteredScaleCentresColumnsOnTheBottomRow) {
  // From the bottom: 40, 30, 20, 10. Box halving gives the means of rows (1, 0) and (1, 2)
  // from the bottom: 35 and 25.
  Owned picture(Make_Picture({{10}, {20}, {30}, {40}}, 1));
  Owned scaled(Scale_Bitmap(Bitmap_Object(picture.handle), 1, 2, kFilter_Box));
  // The order of counting is visible here: centring on the top row instead would pair 20 with 10
  // and 20 with 30 and give 15 and 25.
  EXPECT_EQ(Read_Picture(scaled.handle), (Rows{{25}, {35}}));
}

// Smoothing filters such as a B-spline normally blur even when the size stays the same, so an
// exact copy is not a matter of course. The loop relies on the filter constants being consecutive
// from Box to Mitchell.
TEST_F(Geometry, FilteredScaleToTheSameSizeChangesNothing) {
  const Rows source = Random_Rows(9, 7, 3, 4);
  Owned picture(Make_Picture(source, 3));
  for (int filter = kFilter_Box; filter <= kFilter_Mitchell; ++filter) {
    SCOPED_TRACE(filter);
    Owned scaled(Scale_Bitmap(Bitmap_Object(picture.handle), 9, 7, filter));
    EXPECT_EQ(Read_Picture(scaled.handle), source);
  }
}

TEST_F(Geometry, IntegralScaling) {
  Rows tens(5, Bytes(5));
  // Each value shows its place, tens for the row and units for the column, so a wrong block is
  // easy to spot. Reducing by 2 averages 10, 11, 20 and 21 to 15.5, stored as 15, while the short
  // block 14 and 24 is divided by its own two pixels and gives 19.
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 5; ++x) tens[y][x] = static_cast<std::uint8_t>(10 * y + x);
  const struct {
    const char* name;
    Rows source;
    int samples;
    std::int32_t factor;
    bool enlarge;
    Rows expected;
  } cases[] = {
      // Blocks start at the bottom-left: the top row and right column hold the short blocks;
      // means are truncated (15.5 gives 15).
      {"reduce_5x5_by_2", tens, 1, 2, false, {{0, 2, 4}, {15, 17, 19}, {35, 37, 39}}},
      {"reduce_by_more_than_the_picture", tens, 1, 7, false, {{22}}},
      {"reduce_rgb_components_apart", {{10, 20, 30, 11, 23, 31}}, 3, 2, false, {{10, 21, 30}}},
      {"reduce_by_1_copies", {{1, 2}, {3, 4}}, 1, 1, false, {{1, 2}, {3, 4}}},
      {"enlarge_by_2", {{1, 2}}, 1, 2, true, {{1, 1, 2, 2}, {1, 1, 2, 2}}},
      {"enlarge_rgb_by_2", {{1, 2, 3}}, 3, 2, true, {{1, 2, 3, 1, 2, 3}, {1, 2, 3, 1, 2, 3}}},
      {"enlarge_by_1_copies", {{1, 2}, {3, 4}}, 1, 1, true, {{1, 2}, {3, 4}}},
      {"factor_0_makes_nothing", {{1, 2}}, 1, 0, true, {}},
      {"negative_factor_makes_nothing", {{1, 2}}, 1, -2, false, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Owned picture(Make_Picture(c.source, c.samples));
    Owned scaled(Scale_Bitmap_Integrally(Bitmap_Object(picture.handle), c.factor, c.enlarge));
    if (c.expected.empty()) {
      EXPECT_EQ(scaled.handle, nullptr);
    } else {
      ASSERT_NE(scaled.handle, nullptr);
      EXPECT_EQ(Read_Picture(scaled.handle), c.expected);
    }
  }
}

// The eight numbers are start and end pairs, counted from 0 with the end included: source at the
// top, source at the bottom, destination at the top, destination at the bottom. Row y of H lies y
// / H of the way from the top pair to the bottom one. The result is as wide as the largest
// destination end plus 1, so an end of 4 gives five columns, and columns outside a row's span take
// the background.
TEST_F(Geometry, DistortionMovesSpansRowByRow) {
  Background_Color() = Color_Bytes{200, 0, 0};
  const Rows source = {{10, 11, 12, 13, 14, 15},
                       {20, 21, 22, 23, 24, 25},
                       {30, 31, 32, 33, 34, 35},
                       {40, 41, 42, 43, 44, 45}};
  const struct {
    const char* name;
    Distortion_Spans spans;
    int filter;
    Rows expected;
  } cases[] = {
      {"spans_onto_themselves", {1, 4, 1, 4, 1, 4, 1, 4}, kFilter_Lanczos3,
       {{200, 11, 12, 13, 14}, {200, 21, 22, 23, 24}, {200, 31, 32, 33, 34}, {200, 41, 42, 43, 44}}},
      {"whole_rows_moved_right", {0, 5, 0, 5, 2, 7, 2, 7}, kFilter_Mitchell,
       {{200, 200, 10, 11, 12, 13, 14, 15},
        {200, 200, 20, 21, 22, 23, 24, 25},
        {200, 200, 30, 31, 32, 33, 34, 35},
        {200, 200, 40, 41, 42, 43, 44, 45}}},
      // The destination start rounds up from row 2 on while its length does not shrink, so
      // the span would end one column past the bitmap: that sample is dropped.
      {"destination_end_past_the_bitmap", {0, 5, 0, 5, 0, 5, 1, 5}, kFilter_Box,
       {{10, 11, 12, 13, 14, 15},
        {20, 21, 22, 23, 24, 25},
        {200, 30, 31, 32, 33, 34},
        {200, 40, 41, 42, 43, 44}}},
      // Likewise the source span of row 2 starts at 1 and keeps 6 samples: the one past the
      // row's end is mirrored back. Half a sample of offset shifts Box by one sample.
      {"source_end_past_the_row", {0, 5, 1, 5, 0, 5, 0, 5}, kFilter_Box,
       {{10, 11, 12, 13, 14, 15},
        {20, 21, 22, 23, 24, 25},
        {32, 31, 32, 33, 34, 35},
        {41, 42, 43, 44, 45, 45}}},
      {"source_start_beyond_its_end", {3, 2, 3, 3, 0, 5, 0, 5}, kFilter_Box, {}},
      {"source_end_outside_the_picture", {0, 6, 0, 5, 0, 5, 0, 5}, kFilter_Box, {}},
      {"moving_end_outside_the_picture", {0, 5, 0, 6, 0, 5, 0, 5}, kFilter_Box, {}},
      {"destination_start_beyond_its_end", {0, 5, 0, 5, 4, 3, 0, 5}, kFilter_Box, {}},
      {"negative_destination", {0, 5, 0, 5, 0, 5, -1, 5}, kFilter_Box, {}},
  };
  Owned picture(Make_Picture(source, 1));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Owned distorted(Distort_Bitmap_Horizontally(Bitmap_Object(picture.handle), c.spans, c.filter));
    // Spans are checked against columns 0 to 5 of the source, so an end of 6 is refused, as are a
    // start beyond its end and a negative destination.
    if (c.expected.empty()) {
      EXPECT_EQ(distorted.handle, nullptr);
    } else {
      ASSERT_NE(distorted.handle, nullptr);
      EXPECT_EQ(Read_Picture(distorted.handle), c.expected);
    }
  }
}

TEST_F(Geometry, DistortionNarrowsTheSpanTowardTheBottom) {
  // The destination span of 8 at the top narrows toward [2, 5] one row below the bottom.
  Rows ramp(4, Bytes(8));
  // The ramp runs from 100 to 170 and so stays clear of 255, the background set by the fixture.
  // That lets the checks below tell picture from background by value.
  for (auto& row : ramp)
    for (int x = 0; x < 8; ++x) row[x] = static_cast<std::uint8_t>(x * 10 + 100);
  Owned picture(Make_Picture(ramp, 1));
  Owned distorted(Distort_Bitmap_Horizontally(Bitmap_Object(picture.handle),
                                              {0, 7, 0, 7, 0, 7, 2, 5}, kFilter_Triangle));
  ASSERT_NE(distorted.handle, nullptr);
  const Rows out = Read_Picture(distorted.handle);
  // At the top the span goes from 8 samples to 8 without moving, so the row comes through
  // unchanged.
  EXPECT_EQ(out[0], ramp[0]);
  // Row 2 starts at Round(2 x 2 / 4) = 1 and is Round(2 x -4 / 4) + 8 = 7 long: Round(-2)
  // is -1, halves going up and then toward zero. Its Triangle weights from 8 to 7 are not
  // normalised (outputs 0 and 1 sum to 71680 and 64512), so the ramp dips after its start.
  EXPECT_EQ(out[2], (Bytes{255, 112, 110, 121, 132, 143, 154, 165}));
  // Row 3 starts at Round(1.5) = 2 and is Round(-3) + 8 = 6 long.
  EXPECT_EQ(out[3][0], 255);
  EXPECT_EQ(out[3][1], 255);
  // Starting at 2 with length 6, the span fills columns 2 to 7 and ends exactly at the right edge.
  for (int x = 2; x < 8; ++x) EXPECT_NE(out[3][x], 255) << x;
}

// The first amount is added at the left and right, the second at the top and bottom: 1 and 2 turn
// a 2 x 1 picture into 4 x 5. A grey picture takes its border from the red component, here 9. Zero
// borders still give a new bitmap, while a negative one gives none.
TEST_F(Geometry, BordersSurroundThePicture) {
  Owned grey(Make_Picture({{5, 6}}, 1));
  Owned edged(Edge_Bitmap(Bitmap_Object(grey.handle), 1, 2, Color_Bytes{9, 8, 7}));
  EXPECT_EQ(Read_Picture(edged.handle), (Rows{{9, 9, 9, 9}, {9, 9, 9, 9}, {9, 5, 6, 9},
                                               {9, 9, 9, 9}, {9, 9, 9, 9}}));
  Owned rgb(Make_Picture({{1, 2, 3}}, 3));
  Owned framed(Edge_Bitmap(Bitmap_Object(rgb.handle), 1, 0, Color_Bytes{9, 8, 7}));
  EXPECT_EQ(Read_Picture(framed.handle), (Rows{{9, 8, 7, 1, 2, 3, 9, 8, 7}}));
  Owned none(Edge_Bitmap(Bitmap_Object(rgb.handle), 0, 0, Color_Bytes{9, 8, 7}));
  EXPECT_EQ(Read_Picture(none.handle), (Rows{{1, 2, 3}}));
  Owned negative(Edge_Bitmap(Bitmap_Object(rgb.handle), -1, 0, Color_Bytes{9, 8, 7}));
  EXPECT_EQ(negative.handle, nullptr);
}

// Work split among threads gives the same bytes as work done on one.
TEST_F(Geometry, ThreadCountChangesNoResult) {
  Background_Color() = Color_Bytes{30, 60, 90};
  Owned picture(Make_Picture(Random_Rows(640, 400, 3, 21), 3));
  const Bitmap_Object source(picture.handle);
  const auto run_all = [&] {
    std::vector<Rows> results;
    const HBITMAP made[] = {
        Scale_Bitmap(source, 160, 100, kFilter_Lanczos3),
        Scale_Bitmap(source, 901, 555, kFilter_Mitchell),
        Rotate_Bitmap_Arbitrarily(source, 7.0f),
        Rotate_Bitmap_Arbitrarily(source, -131.5f),
        Rotate_Bitmap_Rectilinearly(source, 90),
        Scale_Bitmap_Integrally(source, 3, false),
        Distort_Bitmap_Horizontally(source, {10, 600, 40, 560, 0, 630, 30, 600}, kFilter_Lanczos2),
    };
    for (HBITMAP h : made) {
      // Deletes the result once it has been read, so neither run leaves sections behind.
      Owned owned(h);
      results.push_back(Read_Picture(h));
    }
    return results;
  };
  const char* saved = std::getenv("PELORIX_THREADS");
  // The text is copied before the first setenv, since changing the environment may invalidate the
  // pointer from getenv. Later that pointer is merely compared with null, to tell an unset
  // variable from an empty one.
  const std::string restore = saved != nullptr ? saved : "";
  setenv("PELORIX_THREADS", "1", 1);
  const auto single = run_all();
  setenv("PELORIX_THREADS", "5", 1);
  const auto several = run_all();
  if (saved != nullptr)
    setenv("PELORIX_THREADS", restore.c_str(), 1);
  else
    unsetenv("PELORIX_THREADS");
  // Follows the restoring of the variable, because a failed ASSERT returns at once and would
  // otherwise leave the thread setting changed for later tests.
  ASSERT_EQ(single.size(), several.size());
  // Comparing inside EXPECT_TRUE keeps a failure down to the index of the operation instead of
  // printing two whole pictures.
  for (std::size_t i = 0; i < single.size(); ++i) EXPECT_TRUE(single[i] == several[i]) << i;
}

// The sizes are chosen to exceed a section or to overflow 32-bit arithmetic on the way. 70000 x
// 70000 pixels of 3 bytes are 14.7 billion bytes, and a border of 1 << 30 on both sides of 4
// columns gives 2147483652, beyond the largest signed 32-bit number. The width must be refused
// before it wraps to something that looks usable.
TEST_F(Geometry, SizesBeyondTheSectionLimitMakeNothing) {
  Owned picture(Make_Picture(Random_Rows(4, 4, 3, 8), 3));
  const Bitmap_Object source(picture.handle);
  constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
  const std::size_t before = Live_Bitmaps();
  const struct {
    const char* name;
    HBITMAP made;
  } cases[] = {
      {"scale_to_70000_square", Scale_Bitmap(source, 70000, 70000, kFilter_Lanczos3)},
      {"scale_to_the_widest_row", Scale_Bitmap(source, kMax, 1, kFilter_Box)},
      {"enlarge_by_50000", Scale_Bitmap_Integrally(source, 50000, true)},
      {"enlarge_by_the_largest_factor", Scale_Bitmap_Integrally(source, kMax, true)},
      {"border_of_a_billion", Edge_Bitmap(source, 1 << 30, 0, Color_Bytes{})},
      {"largest_border", Edge_Bitmap(source, kMax, kMax, Color_Bytes{})},
      {"skew_by_the_largest_shift", Skew_Bitmap(source, kMax, 0, true)},
      {"vertical_skew_by_the_largest_shift", Skew_Bitmap(source, -std::int64_t{kMax}, 0, false)},
      {"distortion_to_the_widest_row", Distort_Bitmap_Horizontally(source, {0, 3, 0, 3, 0, kMax - 1, 0, 3}, 1)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Takes charge of a bitmap that should not exist, so that one failing case does not also spoil
    // the final count.
    Owned made(c.made);
    EXPECT_EQ(made.handle, nullptr);
  }
  EXPECT_EQ(Live_Bitmaps(), before);
}

// Through the C exports: bitmaps that are missing or bilevel make nothing, and each export
// reads its truth values and colour bytes as the library's callers pass them.
TEST(GeometryExports, RefuseBilevelAndMissingBitmaps) {
  // One sample of one bit per pixel. The other arguments below suit an 8 x 8 picture, so a refusal
  // can be put down to the bitmap alone.
  Owned bilevel(Create_Empty_Bitmap_CPP(8, 8, 1, 1));
  ASSERT_NE(bilevel.handle, nullptr);
  // The cast gives both list entries the same type; with a bare nullptr the loop could not deduce
  // one.
  for (PelorixBitmap bitmap : {bilevel.handle, static_cast<PelorixBitmap>(nullptr)}) {
    const HBITMAP made[] = {
        Create_Cropped_Bitmap_CPP(bitmap, 1, 1, 2, 2),
        Create_Skewed_Bitmap_CPP(bitmap, 2, 0, -1),
        Create_Rectilinearly_Rotated_Bitmap_CPP(bitmap, 90),
        Create_Arbitrarily_Rotated_Bitmap_CPP(bitmap, 10.0f),
        Create_Flipped_Bitmap_CPP(bitmap, -1),
        Create_Scaled_Bitmap_CPP(bitmap, 4, 4, 7),
        Create_Integrally_Scaled_Bitmap_CPP(bitmap, 2, -1),
        Create_Horizontally_Distorted_Bitmap_CPP(bitmap, 0, 7, 0, 7, 0, 7, 0, 7, 1),
        Create_Edged_Bitmap_CPP(bitmap, 1, 1, 0, 0, 0),
    };
    for (HBITMAP h : made) EXPECT_EQ(h, nullptr);
  }
}

// The exports differ in how they read truth: the flip wants the low 16 bits set, so 1 counts as
// false, while integral scaling looks for a bit in the low byte, so 1 is true and 0x100 false. In
// the vertical skew the right pixel blends with white above and below, (2 + 255) / 2 = 128.5,
// stored as 129. This test has no fixture, so it depends on the background being white when it
// starts.
TEST(GeometryExports, TruthValuesAndColourBytes) {
  Owned picture(Make_Picture({{1, 2}}, 1));
  const struct {
    const char* name;
    HBITMAP made;
    Rows expected;
  } cases[] = {
      {"flip_low_16_bits_set_mirrors", Create_Flipped_Bitmap_CPP(picture.handle, 0xFFFF), {{2, 1}}},
      {"flip_1_turns_upside_down", Create_Flipped_Bitmap_CPP(picture.handle, 1), {{1, 2}}},
      {"integral_any_low_byte_enlarges", Create_Integrally_Scaled_Bitmap_CPP(picture.handle, 2, 1),
       {{1, 1, 2, 2}, {1, 1, 2, 2}}},
      {"integral_high_byte_only_reduces",
       Create_Integrally_Scaled_Bitmap_CPP(picture.handle, 2, 0x100), {{1}}},
      {"skew_true_is_horizontal", Create_Skewed_Bitmap_CPP(picture.handle, 0, 0, -1), {{1, 2}}},
            // The left column rises a whole row, the right one half a row over white.
      {"skew_false_is_vertical", Create_Skewed_Bitmap_CPP(picture.handle, 1, 0, 0),
       {{1, 129}, {255, 129}}},
      {"border_takes_the_low_byte_of_red", Create_Edged_Bitmap_CPP(picture.handle, 1, 0, 0x1FF, 0, 0),
       {{255, 1, 2, 255}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Owned made(c.made);
    ASSERT_NE(made.handle, nullptr);
    EXPECT_EQ(Read_Picture(made.handle), c.expected);
  }
}

}  // namespace
}  // namespace pelorix::geometry_test
