/*
 * Runs the picture wrappers on tiny bitmaps made in memory and checks handles, pixels, masks,
 * measurements and saved texts against values worked out by hand. The wrappers keep one running
 * count of live bitmaps for the whole process, so the tests read it first and check differences,
 * not fixed totals. Pixel checks compare a result with its source through a coordinate formula.
 * The file tests write into a temporary directory of their own and read the result back through
 * separate calls.
 */
#include "picture_ops/wrappers.h"

#include <stdlib.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "picture_ops/components.h"
#include "picture_ops/testing/test_bitmaps.h"
#include "platform/core/handles.h"

namespace korvo {
namespace {

using testing::Make_Bitmap;
using testing::Make_Solid;
using testing::Owned;
using testing::Pixel;
using testing::RGB;

// A 3 x 2 picture whose pixels all differ, to show where each one went.
platform::HBITMAP Make_Numbered() {
  // Red encodes the column and green the row, so a pixel tells where it came from: (2, 1) is red
  // 21, green 12, blue 100.
  return Make_Bitmap(3, 2, 3, [](std::int32_t x, std::int32_t y) {
    return RGB{10 * x + 1, 10 * y + 2, 100};
  });
}

// Gives a test a fresh directory and removes it with everything in it when the test's scope ends,
// also when an ASSERT returns early.
class TempDir {
 public:
  TempDir() {
    // mkdtemp replaces the six X characters in place, so this must be a writable array and not a
    // pointer to a literal.
    char name[] = "/tmp/picture_ops_wrappers_XXXXXX";
    // Throwing from the constructor means the destructor does not run, so nothing is removed when
    // no directory was made.
    if (::mkdtemp(name) == nullptr) throw std::runtime_error("mkdtemp");
    path_ = name;
  }
  ~TempDir() { std::filesystem::remove_all(path_); }
  std::string File(const std::string& name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

TEST(LiveBitmapCount, CreateHandOverAndDeleteLeaveOneMore) {
  // Taken before the first creation; the totals below are relative to it, whatever other tests
  // have left alive.
  const std::int32_t before = Get_Bitmap_Count();
  platform::HBITMAP a = Create_Empty_Bitmap(4, 4, 3);
  platform::HBITMAP b = Create_Empty_Bitmap(4, 4, 1);
  platform::HBITMAP c = Create_Bitmap_Copy(a);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(Get_Bitmap_Count(), before + 3);

  // With true the picture takes the bitmap over. It leaves the count at this moment, although the
  // bitmap itself still exists.
  std::shared_ptr<platform::Picture> picture = Bitmap_To_Picture(b, true);
  ASSERT_NE(picture, nullptr);
  EXPECT_TRUE(picture->owns_handle());
  // Delete_Bitmap returns the count after the deletion. Three were made, b was handed over and c
  // goes here, which leaves one: before + 1.
  EXPECT_EQ(Delete_Bitmap(c), before + 1);
  EXPECT_EQ(c, nullptr);
  EXPECT_EQ(Get_Bitmap_Count(), before + 1);

  // The picture deletes the bitmap it was handed with its last reference.
  picture.reset();
  // GetObjectType gives 0 for a handle that no longer names an object, which shows that the
  // picture deleted b. The count is not touched a second time: deleting a below brings it exactly
  // back to before.
  EXPECT_EQ(platform::GetObjectType(b), 0u);
  EXPECT_EQ(Delete_Bitmap(a), before);
}

TEST(LiveBitmapCount, DeleteOfNullAndTwiceDeletesOnce) {
  platform::HBITMAP a = Create_Empty_Bitmap(2, 2, 3);
  const std::int32_t with_a = Get_Bitmap_Count();
  // The call takes its handle by reference to be able to null it, so even a null handle has to be
  // passed as a variable.
  platform::HBITMAP none = nullptr;
  EXPECT_EQ(Delete_Bitmap(none), with_a);
  EXPECT_EQ(Delete_Bitmap(a), with_a - 1);
  EXPECT_EQ(Delete_Bitmap(a), with_a - 1);  // the first call zeroed the handle
}

TEST(LiveBitmapCount, RefusedDeleteKeepsHandleAndCount) {
  platform::HBITMAP a = Create_Empty_Bitmap(2, 2, 3);
  // Keeps the handle value, because Delete_Bitmap nulls only the variable it is given. This makes
  // a handle that is not null but names a deleted bitmap.
  platform::HBITMAP stale = a;
  Delete_Bitmap(a);
  const std::int32_t count = Get_Bitmap_Count();
  // A refused deletion answers -1, unlike a null handle, which answers the current count. The
  // variable keeps its value, so a caller can tell the two cases apart.
  EXPECT_EQ(Delete_Bitmap(stale), -1);
  EXPECT_NE(stale, nullptr);
  EXPECT_EQ(Get_Bitmap_Count(), count);
}

TEST(LiveBitmapCount, PictureWithoutHandOverLeavesBitmapToCaller) {
  Owned a(Create_Empty_Bitmap(2, 2, 3));
  const std::int32_t count = Get_Bitmap_Count();
  // With false the caller stays the owner: the bitmap remains counted, and it must outlive the
  // release of the picture.
  std::shared_ptr<platform::Picture> picture = Bitmap_To_Picture(a.get(), false);
  ASSERT_NE(picture, nullptr);
  EXPECT_FALSE(picture->owns_handle());
  EXPECT_EQ(Get_Bitmap_Count(), count);
  picture.reset();
  EXPECT_NE(platform::GetObjectType(a.get()), 0u);
  // Asking for a hand-over of no bitmap must not lower the count, or it would drift below the
  // number of bitmaps alive.
  EXPECT_EQ(Bitmap_To_Picture(nullptr, true), nullptr);
  EXPECT_EQ(Get_Bitmap_Count(), count);
}

TEST(LiveBitmapCount, FailedCreationsCountNothing) {
  Owned picture(Make_Numbered());
  // Has to be read before the table below, whose initializers already run the creations.
  const std::int32_t count = Get_Bitmap_Count();
  struct Case {
    const char* name;
    platform::HBITMAP result;
  };
  // Each creation runs while this array is initialized; the loop only looks at the results. Left 3
  // is the first column outside a picture 3 wide. INT32_MAX plus a width of 1 would overflow 32
  // bits if a bounds check simply added them. A size of 70000 x 70000 is 4.9 billion pixels, more
  // than a 32-bit number can count.
  const Case cases[] = {
      {"empty bitmap of no size", Create_Empty_Bitmap(0, 5, 3)},
      {"empty bitmap of two bytes per pixel", Create_Empty_Bitmap(5, 5, 2)},
      {"flip code 0", Create_Flipped_Bitmap(picture.get(), 0)},
      {"crop outside", Create_Cropped_Bitmap(picture.get(), 3, 0, 1, 1)},
      {"crop at the largest left", Create_Cropped_Bitmap(picture.get(), INT32_MAX, 0, 1, 1)},
      {"crop from a negative top", Create_Cropped_Bitmap(picture.get(), 0, -1, 1, 1)},
      {"scale past the section limit", Create_Scaled_Bitmap(picture.get(), 70000, 70000, 1)},
      {"scale to nothing", Create_Scaled_Bitmap(picture.get(), 0, 10, 1)},
      {"rotation by 45 as a right angle", Create_Rectilinearly_Rotated_Bitmap(picture.get(), 45)},
      {"copy of no bitmap", Create_Bitmap_Copy(nullptr)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.result, nullptr);
  }
  // Checked once for the whole table, so a difference here does not say which case caused it.
  EXPECT_EQ(Get_Bitmap_Count(), count);
}

TEST(ImageOperations, FlipCodes) {
  Owned picture(Make_Numbered());
  struct Case {
    const char* name;
    std::int32_t flip;
    bool left_right;
  };
  // Code 0 is absent because it gives no bitmap at all; the other codes tried here, 3 and -1, fall
  // back to turning upside down.
  const Case cases[] = {{"code 1 mirrors left to right", 1, true},
                        {"code 2 turns upside down", 2, false},
                        {"code 3 acts as 2", 3, false},
                        {"code -1 acts as 2", -1, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Read anew in each pass, so the check does not depend on what earlier passes created.
    const std::int32_t count = Get_Bitmap_Count();
    Owned flipped(Create_Flipped_Bitmap(picture.get(), c.flip));
    ASSERT_NE(flipped.get(), nullptr);
    EXPECT_EQ(Get_Bitmap_Count(), count + 1);
    for (std::int32_t y = 0; y < 2; ++y) {
      for (std::int32_t x = 0; x < 3; ++x) {
        // Column x comes from column 2 - x, or row y from row 1 - y. With code 1, pixel (0, 0) is
        // the source's (2, 0), red 21; with code 2 it is (0, 1), green 12.
        const RGB expected =
            c.left_right ? Pixel(picture.get(), 2 - x, y) : Pixel(picture.get(), x, 1 - y);
        EXPECT_EQ(Pixel(flipped.get(), x, y), expected) << x << "," << y;
      }
    }
  }
}

TEST(ImageOperations, CropCountsFromTheTopLeftPixelAtZero) {
  Owned picture(Make_Numbered());
  struct Case {
    const char* name;
    std::int32_t left, top, width, height;
  };
  // The last case reaches the exact limits: left + width may equal the picture's width, here 3,
  // and top + height its height, here 2.
  const Case cases[] = {{"top-left pixel", 0, 0, 1, 1},
                        {"second row's last two", 1, 1, 2, 1},
                        {"whole picture", 0, 0, 3, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Owned cropped(Create_Cropped_Bitmap(picture.get(), c.left, c.top, c.width, c.height));
    ASSERT_NE(cropped.get(), nullptr);
    for (std::int32_t y = 0; y < c.height; ++y) {
      for (std::int32_t x = 0; x < c.width; ++x) {
        // The result starts again at (0, 0). For the crop at (1, 1), its first pixel is the
        // source's (1, 1), red 11 and green 12.
        EXPECT_EQ(Pixel(cropped.get(), x, y), Pixel(picture.get(), c.left + x, c.top + y));
      }
    }
  }
}

TEST(ImageOperations, RotationByAQuarterTurnIsCounterClockwise) {
  Owned picture(Make_Numbered());
  // The 3 x 2 picture becomes 2 wide and 3 high, and source pixel (x, y) moves to (y, 2 - x).
  Owned turned(Create_Rectilinearly_Rotated_Bitmap(picture.get(), 90));
  ASSERT_NE(turned.get(), nullptr);
  // The top-right pixel comes to the top-left.
  EXPECT_EQ(Pixel(turned.get(), 0, 0), Pixel(picture.get(), 2, 0));
  // The bottom-left pixel comes to the bottom-right. A clockwise turn would exchange the two
  // source pixels expected here, so these checks settle the direction.
  EXPECT_EQ(Pixel(turned.get(), 1, 2), Pixel(picture.get(), 0, 1));
}

TEST(ImageOperations, TableMappingTakesTheRedTableForGreyPictures) {
  Owned grey(Make_Bitmap(2, 1, 1, [](std::int32_t x, std::int32_t) {
    return RGB{x == 0 ? 10 : 200, 0, 0};
  }));
  Owned colour(Make_Solid(1, 1, RGB{10, 20, 30}));
  // The three tables differ so that a mix-up shows: red inverts, green halves and blue is
  // constant.
  Level_Table red{}, green{}, blue{};
  for (std::int32_t i = 0; i < 256; ++i) {
    red[static_cast<std::size_t>(i)] = 255 - i;
    green[static_cast<std::size_t>(i)] = i / 2;
    blue[static_cast<std::size_t>(i)] = 7;
  }
  Owned mapped_grey(Create_Table_Mapped_Bitmap(grey.get(), 7, red, green, blue));
  ASSERT_NE(mapped_grey.get(), nullptr);
  // The red table gives 255 - 10 = 245. The green table would have given 5 and the blue one 7.
  EXPECT_EQ(Pixel(mapped_grey.get(), 0, 0), (RGB{245, 245, 245}));
  EXPECT_EQ(Pixel(mapped_grey.get(), 1, 0), (RGB{55, 55, 55}));

  Owned mapped_colour(Create_Table_Mapped_Bitmap(colour.get(), 7, red, green, blue));
  ASSERT_NE(mapped_colour.get(), nullptr);
  // Each component goes through its own table: 255 - 10 = 245, 20 / 2 = 10, and 7 whatever blue
  // was.
  EXPECT_EQ(Pixel(mapped_colour.get(), 0, 0), (RGB{245, 10, 7}));
}

TEST(ImageOperations, BlurWeightBeyondAByteActsAsFullWeight) {
  // A single white pixel on black makes a blur visible around the centre, while an unblurred copy
  // stays exact.
  Owned picture(Make_Bitmap(9, 9, 3, [](std::int32_t x, std::int32_t y) {
    return (x == 4 && y == 4) ? RGB{255, 255, 255} : RGB{0, 0, 0};
  }));
  Owned full(Create_Blurred_Bitmap(picture.get(), 1.5f, 255, 7));
  // Shows that the weight is clamped and not cut to its low byte: 100000 would become 160 that
  // way, and -5 would become 251, close to a full blur instead of none.
  Owned beyond(Create_Blurred_Bitmap(picture.get(), 1.5f, 100000, 7));
  Owned below(Create_Blurred_Bitmap(picture.get(), 1.5f, -5, 7));
  ASSERT_NE(full.get(), nullptr);
  ASSERT_NE(beyond.get(), nullptr);
  ASSERT_NE(below.get(), nullptr);
  for (std::int32_t y = 0; y < 9; ++y) {
    for (std::int32_t x = 0; x < 9; ++x) {
      EXPECT_EQ(Pixel(beyond.get(), x, y), Pixel(full.get(), x, y));
      EXPECT_EQ(Pixel(below.get(), x, y), Pixel(picture.get(), x, y));  // weight 0: a copy
    }
  }
  // Without this check the comparisons above would also pass if the blur never changed anything.
  EXPECT_NE(Pixel(full.get(), 4, 4), Pixel(picture.get(), 4, 4));
}

TEST(ImageOperations, TruthValuesReachTheLibrary) {
  Owned picture(Make_Numbered());
  // The flag chooses the direction: true enlarges by the factor, 3 to 6 columns, and false
  // reduces, 6 back to 3. A flag lost on the way would give the wrong width.
  Owned larger(Create_Integrally_Scaled_Bitmap(picture.get(), 2, true));
  Owned smaller(Create_Integrally_Scaled_Bitmap(larger.get(), 2, false));
  ASSERT_NE(larger.get(), nullptr);
  ASSERT_NE(smaller.get(), nullptr);
  EXPECT_EQ(testing::Object(larger.get()).width(), 6);
  EXPECT_EQ(testing::Object(smaller.get()).width(), 3);

  // Two red squares apart on black: only the clicked one when adjacent_only.
  Owned squares(Make_Bitmap(7, 3, 3, [](std::int32_t x, std::int32_t) {
    return (x <= 1 || x >= 5) ? RGB{255, 0, 0} : RGB{0, 0, 0};
  }));
  for (const bool adjacent_only : {true, false}) {
    SCOPED_TRACE(adjacent_only);
    // Made anew for each pass, so that flags set in one pass cannot show up in the other.
    std::vector<std::uint8_t> mask(7 * 3, 0);
    ASSERT_TRUE(Calculate_RGB_Tolerance_Mask_From_Point(squares.get(), 0, 1, 0, 10, 10, 10,
                                                        mask.data(), 1, adjacent_only));
    // Indexes 0, 3 and 6 lie in the top row: in the clicked square, in the black gap and in the
    // far square. Only the lowest bit is compared, as other bits of a mask byte may carry other
    // flags.
    EXPECT_EQ(mask[0] & 1, 1);
    EXPECT_EQ(mask[3] & 1, 0);
    EXPECT_EQ(mask[6] & 1, adjacent_only ? 0 : 1);
  }
}

TEST(ImageOperations, HSVRangeOperationsCountTheirResults) {
  Owned picture(Make_Solid(4, 4, RGB{200, 50, 50}));
  const std::int32_t count = Get_Bitmap_Count();
  // Every hue, saturation and value in the core: the hue turns by 120 degrees.
  Owned turned(Create_HSV_Scaled_Masked_Bitmap(picture.get(), nullptr, 0, 0, 359, 359, 0, 0, 255,
                                               255, 0, 0, 255, 255, 120, 0.0f, 0.0f));
  ASSERT_NE(turned.get(), nullptr);
  const RGB c = Pixel(turned.get(), 1, 1);
  // The source is a red of hue 0, so 120 degrees makes it green. Only the order of the components
  // is checked, which leaves room for rounding in the conversion.
  EXPECT_GT(c.green, c.red);
  // The 2.0 is refused. The call gives no bitmap and must not count one, which is why three calls
  // end at count + 2 below.
  EXPECT_EQ(Create_HSV_Scaled_Masked_Bitmap(picture.get(), nullptr, 0, 0, 359, 359, 0, 0, 255, 255,
                                            0, 0, 255, 255, 0, 2.0f, 0.0f),
            nullptr);
  Owned compressed(Create_Range_Compressed_Masked_Bitmap(picture.get(), nullptr, 0, 0, 359, 359, 0,
                                                         0, 255, 255, 0, 0, 255, 255, 0, 1.0f, 128,
                                                         1.0f, 128, 1.0f));
  ASSERT_NE(compressed.get(), nullptr);
  EXPECT_EQ(Pixel(compressed.get(), 0, 0), Pixel(picture.get(), 0, 0));  // scales of 1 keep it
  EXPECT_EQ(Get_Bitmap_Count(), count + 2);
}

TEST(Masks, OperationsThroughTheWrappers) {
  constexpr std::int32_t w = 4, h = 3;
  // Filled with ones so that Clear_Mask has to write every byte to pass.
  std::vector<std::uint8_t> mask(w * h, 0xFF);
  Clear_Mask(mask.data(), w, h);
  EXPECT_EQ(mask, std::vector<std::uint8_t>(w * h, 0));

  // A closed square around the pixels (1, 1) and (2, 1).
  const std::int32_t square[] = {1, 1, 2, 1, 2, 1, 1, 1, 1, 1};
  Calculate_Mask_From_Polyline(square, 5, mask.data(), w, h, 1, true);
  EXPECT_EQ(Get_Mask_Point_Value(1, 1, mask.data(), w, h) & 1, 1);
  // A point outside the 4 x 3 mask reads as 0 and is not looked up in the buffer.
  EXPECT_EQ(Get_Mask_Point_Value(9, 9, mask.data(), w, h), 0);

  Invert_Mask(mask.data(), w, h);
  // The corner lies outside the outline, so inverting sets its flag; one step back then clears it
  // again.
  EXPECT_EQ(Get_Mask_Point_Value(0, 0, mask.data(), w, h) & 1, 1);
  Cycle_Flag_Mask_State(mask.data(), w, h, -1);  // back one state
  EXPECT_EQ(Get_Mask_Point_Value(0, 0, mask.data(), w, h) & 1, 0);

  // Starts at 7, which is neither expected result, so both 255 and 0 below must have been written
  // by the call.
  std::vector<std::uint8_t> weights(w * h, 7);
  Create_Weighted_Mask_From_Flag_Mask(mask.data(), weights.data(), w, h, 255, 0, false);
  EXPECT_EQ(weights[static_cast<std::size_t>(1 * w + 1)], 255);
  EXPECT_EQ(weights[0], 0);

  // A quarter turn makes the mask 3 wide and 4 high. It is not read again below, so w and h can
  // stay as they are.
  EXPECT_TRUE(Rectilinearly_Rotate_Mask(mask.data(), w, h, 90));
  EXPECT_FALSE(Rectilinearly_Rotate_Mask(nullptr, w, h, 90));

  std::vector<std::uint8_t> fill(w * h, 0);
  std::vector<std::uint8_t> blocking(w * h, 0);
  // With a width of 4, indexes 2, 6 and 10 are column 2 of the three rows. The barrier is
  // unbroken, so a fill from (0, 0) cannot get round it to column 3.
  blocking[2] = blocking[6] = blocking[10] = 1;  // column 2 blocks
  EXPECT_TRUE(Paint_Fill_To_Blocking_Mask_From_Point(0, 0, fill.data(), blocking.data(), w, h));
  EXPECT_EQ(fill[0] & 1, 1);
  EXPECT_EQ(fill[3] & 1, 0);
  // A starting point outside the mask is refused with false.
  EXPECT_FALSE(Paint_Fill_Mask_From_Point(-1, 0, fill.data(), w, h));
}

TEST(Patches, CopyAndPasteBack) {
  Owned picture(Make_Numbered());
  std::vector<std::uint8_t> patch(2 * 2 * 3, 0);
  // Takes 2 x 2 pixels from left 1, top 0. The first is source pixel (1, 0), with red 11, green 2
  // and blue 100, so byte 0 is 100 and byte 2 is 11.
  Copy_Patch_From_Bitmap(picture.get(), patch.data(), 1, 0, 2, 2);
  // Rows from the top, pixels as the section stores them (blue first).
  EXPECT_EQ(patch[0], 100);
  EXPECT_EQ(patch[2], 11);
  Owned blank(Make_Solid(3, 2, RGB{0, 0, 0}));
  // Pastes to the place the patch came from, so (2, 1) must match the source, while (0, 0) lies
  // outside the patch and stays black.
  Paste_Patch_Into_Bitmap(blank.get(), patch.data(), 0, 1, 0, 2, 2);
  EXPECT_EQ(Pixel(blank.get(), 2, 1), Pixel(picture.get(), 2, 1));
  EXPECT_EQ(Pixel(blank.get(), 0, 0), (RGB{0, 0, 0}));
}

TEST(Statistics, HistogramTotalsAndRefusals) {
  Owned picture(Make_Solid(4, 2, RGB{0, 0, 0}));
  Histogram histogram{};
  // The result is the number of pixels counted, 4 x 2 = 8, and black falls into bin 0. Refusals
  // answer -1, which no count can equal.
  EXPECT_EQ(Compute_Luminance_Histogram(picture.get(), histogram), 8);
  EXPECT_EQ(histogram[0], 8);
  EXPECT_EQ(Compute_Component_Histogram(picture.get(), 9, histogram), -1);
  EXPECT_EQ(Compute_Luminance_Histogram(nullptr, histogram), -1);
}

TEST(Statistics, MaskedRangeReturnsTheWholePixelCount) {
  // 65,536 pixels: a count whose low 16 bits are all zero.
  Owned picture(Make_Solid(256, 256, RGB{40, 80, 120}));
  std::vector<std::uint8_t> mask(256 * 256, 1);
  RGB_HSV_Range range{};
  // A result cut to 16 bits would read as 0 here, the same answer as for a mask that selects
  // nothing.
  EXPECT_EQ(Compute_Masked_Area_RGB_HSV_Range(picture.get(), mask.data(), range), 65536);
  EXPECT_EQ(range.red_median, 40);
  std::int32_t red = 0, green = 0, blue = 0, hue = 0, saturation = 0, value = 0;
  Compute_Area_Average_RGB_HSV(picture.get(), 10, 10, 2, red, green, blue, hue, saturation, value);
  EXPECT_EQ((RGB{red, green, blue}), (RGB{40, 80, 120}));
  // The HSV value is the largest component, here the blue 120.
  EXPECT_EQ(value, 120);
  EXPECT_EQ(range.blue_high, 120);

  Histogram histogram{};
  std::int32_t pixels = 0;
  // The 1 selects the red component: the pixels fall into bin 40, not 80 or 120.
  ASSERT_TRUE(Compute_Masked_Area_Histogram(picture.get(), mask.data(), 1, histogram, pixels));
  EXPECT_EQ(pixels, 65536);
  EXPECT_EQ(histogram[40], 65536);

  std::vector<std::uint8_t> none(256 * 256, 0);
  // Nothing selected gives 0, and the lows come back at the top of their scales, 255 and 359,
  // where any pixel would pull them down. The range held the levels of the uniform picture before,
  // so the call also resets old values.
  EXPECT_EQ(Compute_Masked_Area_RGB_HSV_Range(picture.get(), none.data(), range), 0);
  EXPECT_EQ(range.red_low, 255);
  EXPECT_EQ(range.hue_low, 359);
}

// The area mask holds bytes that are not 0 exactly where the weight mask of the same outline
// holds 255, so a measurement over it counts the same pixels: inside, crossing the picture's
// edges, crossing itself (where the two rules differ), and an outline left open, which the
// measurement closes.
TEST(Statistics, AnAreaMaskCountsThePixelsOfTheOutlinesWeightMask) {
  constexpr std::int32_t width = 40, height = 30;
  Owned picture(Make_Bitmap(width, height, 3, [](std::int32_t x, std::int32_t y) {
    // The levels change from pixel to pixel, so measuring a different set of pixels is likely to
    // show in the range.
    return RGB{(x * 37 + y * 11) % 256, (x * 5 + y * 71) % 256, (x * y) % 256};
  }));
  // The star's centre is wound round twice: inside under the nonzero rule, outside under even-odd.
  // The outline across the edges has corners at negative coordinates and beyond 40 x 30.
  const struct {
    const char* name;
    std::vector<std::int32_t> points;  // x, y pairs, closed
  } outlines[] = {
      {"inside", {3, 4, 30, 6, 25, 20, 5, 18, 3, 4}},
      {"across_the_edges", {-10, -5, 50, 10, 20, 45, -10, -5}},
      {"crossing_itself", {20, 1, 8, 28, 38, 10, 2, 10, 32, 28, 20, 1}},
      {"the_whole_picture", {0, 0, width - 1, 0, width - 1, height - 1, 0, height - 1, 0, 0}},
  };
  for (const auto& [name, points] : outlines) {
    for (const bool nonzero : {false, true}) {
      SCOPED_TRACE(::testing::Message() << name << (nonzero ? " nonzero" : " even-odd"));
      // Counts points, not numbers: the first outline has 10 numbers and so 5 points, the closing
      // one included.
      const auto count = static_cast<std::int32_t>(points.size() / 2);
      std::vector<std::uint8_t> weights(width * height);
      Clear_Mask(weights.data(), width, height);
      Calculate_Mask_From_Polyline(points.data(), count, weights.data(), width, height, 2,
                                   nonzero);
      // Source and target are the same buffer, so the flags are replaced by weights in place.
      Create_Weighted_Mask_From_Flag_Mask(weights.data(), weights.data(), width, height, 255, 0,
                                          false);
      const std::vector<std::uint8_t> area =
          Polygon_Area_Mask(points.data(), count, width, height, nonzero);
      ASSERT_EQ(area.size(), weights.size());
      for (std::size_t i = 0; i < area.size(); ++i) {
        // ASSERT stops the test at the first pixel that differs, instead of reporting up to 1200
        // of them.
        ASSERT_EQ(area[i] != 0, weights[i] == 255) << "pixel " << i;
      }

      RGB_HSV_Range want{};
      // Must select something, or the comparison below could pass on two empty measurements.
      ASSERT_GT(Compute_Masked_Area_RGB_HSV_Range(picture.get(), weights.data(), want), 0);
      // Measured from the outline with its last point left off.
      const std::vector<std::int32_t> open(points.begin(), points.end() - 2);
      const RGB_HSV_Range got =
          Measure_Polygon_Area(picture.get(), width, height, open, count - 1, nonzero);
      // Comparing bytes covers every field at once, but it only works while the struct has no
      // padding between its fields.
      EXPECT_EQ(std::memcmp(&got, &want, sizeof got), 0) << "all eighteen levels alike";
    }
  }
  // With a width of 0 the result is empty, even though no points are given.
  EXPECT_TRUE(Polygon_Area_Mask(nullptr, 0, 0, 5, false).empty()) << "no pixels, no mask";
}

TEST(FileTexts, CommentsAndScriptsOfAnyLengthReadWhole) {
  TempDir dir;
  Owned picture(Make_Solid(4, 4, RGB{90, 90, 90}));
  struct Case {
    const char* name;
    std::int32_t type;
    std::string comment;
    std::string script;
  };
  // The lengths straddle a first buffer of 1024 bytes: 1023 characters leave room for the closing
  // zero, 1024 do not, and 5000 need a larger buffer. The tails "end" and ";Blur(1,2,K)" would be
  // missing from a cut text.
  const Case cases[] = {
      {"empty texts", Image_Type_JPEG, "", ""},
      {"comment filling the first buffer but its last byte", Image_Type_JPEG,
       std::string(1023, 'c'), "ConOpt(0.005,0.005,LUM)"},
      {"comment of exactly the first buffer", Image_Type_JPEG, std::string(1024, 'd'), ""},
      {"comment longer than the first buffer", Image_Type_TIFF, std::string(5000, 'e') + "end", ""},
      {"accented comment", Image_Type_JPEG, "Caf\xc3\xa9 au lait", ""},
      {"script of tens of thousands of bytes", Image_Type_TIFF, "x",
       std::string(60000, 's') + ";Blur(1,2,K)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Cases of one type reuse the same file, so the short accented comment is saved over one of
    // 1024 characters and must not bring back any of it.
    const std::string file = dir.File(c.type == Image_Type_JPEG ? "p.jpg" : "p.tif");
    std::int32_t size = 0;
    ASSERT_TRUE(
        Save_Bitmap(picture.get(), file, c.type, c.comment, c.script, "", -1, -1, size, 90));
    EXPECT_EQ(Get_Image_File_Type(file), c.type);
    // Compared by length first: a cut text would otherwise print thousands of characters.
    const std::string comment = Get_File_Comment_Text(file, c.type);
    const std::string script = Get_File_Script_Text(file, c.type);
    EXPECT_EQ(comment.size(), c.comment.size());
    EXPECT_TRUE(comment == c.comment);
    EXPECT_EQ(script.size(), c.script.size());
    EXPECT_TRUE(script == c.script);
  }
}

TEST(FileTexts, LegacySingleByteCommentsReadAsUTF8) {
  TempDir dir;
  Owned picture(Make_Solid(2, 2, RGB{90, 90, 90}));
  const std::string file = dir.File("old.jpg");
  std::int32_t size = 0;
  // A description written by a program that stored its texts in the Western code page.
  ASSERT_TRUE(Save_Bitmap(picture.get(), file, Image_Type_JPEG, "Caf\xe9 \x80 5", "", "", -1, -1,
                          size, 90));
  EXPECT_EQ(Get_File_Comment_Text(file, Image_Type_JPEG), "Caf\xc3\xa9 \xe2\x82\xac 5");
}

TEST(FileTexts, UnreadableFilesGiveNothing) {
  TempDir dir;
  const std::string missing = dir.File("missing.jpg");
  EXPECT_EQ(Get_File_Comment_Text(missing, Image_Type_JPEG), "");
  EXPECT_EQ(Get_File_Script_Text(missing, Image_Type_TIFF), "");
  EXPECT_EQ(Get_Image_File_Type(missing), 0);
  // Set to 7 so that the check below can see that a failed call leaves the caller's width alone.
  std::int32_t w = 7, h = 7, bits = 7, xr = 7, yr = 7;
  EXPECT_FALSE(Get_File_Size_In_Pixels(missing, Image_Type_JPEG, w, h, bits, xr, yr));
  EXPECT_EQ(w, 7);
  const std::int32_t count = Get_Bitmap_Count();
  EXPECT_EQ(Load_Bitmap(missing, Image_Type_JPEG, 1, 0), nullptr);
  EXPECT_EQ(Get_Bitmap_Count(), count);
}

TEST(FileTexts, LoadCountsAndReadsTheSize) {
  TempDir dir;
  const std::string file = dir.File("p.tif");
  Owned picture(Make_Numbered());
  std::int32_t size = 0;
  ASSERT_TRUE(Save_Bitmap(picture.get(), file, Image_Type_TIFF, "", "", "", 300, 300, size, -1));
  std::int32_t w = 0, h = 0, bits = 0, xr = 0, yr = 0;
  ASSERT_TRUE(Get_File_Size_In_Pixels(file, Image_Type_TIFF, w, h, bits, xr, yr));
  EXPECT_EQ(w, 3);
  EXPECT_EQ(h, 2);
  // Three bytes per pixel, 3 x 8 bits.
  EXPECT_EQ(bits, 24);
  const std::int32_t count = Get_Bitmap_Count();
  Owned loaded(Load_Bitmap(file, Image_Type_TIFF, 1, 0));
  ASSERT_NE(loaded.get(), nullptr);
  EXPECT_EQ(Get_Bitmap_Count(), count + 1);
  // The last pixel, red 21, green 12 and blue 100, has to come back exactly, which a lossy format
  // would not promise.
  EXPECT_EQ(Pixel(loaded.get(), 2, 1), Pixel(picture.get(), 2, 1));
}

TEST(FontNames, NamesEachFollowedByATab) {
  // Both start with values the call must replace, even when it finds nothing.
  std::string names = "stale";
  std::int32_t count = -5;
  EXPECT_EQ(Get_TrueType_Font_Names(nullptr, names, count), 0);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(names, "");  // the text is stored whatever the result

  const auto device = platform::handle_from_value<platform::HDC>(1);
  ASSERT_GT(Get_TrueType_Font_Names(device, names, count), 0);
  ASSERT_FALSE(names.empty());
  EXPECT_EQ(names.back(), '\t');
  // The tab ends each name and does not merely separate them, so there are as many tabs as names,
  // and the last character is one too.
  EXPECT_EQ(static_cast<std::int32_t>(std::count(names.begin(), names.end(), '\t')), count);
  EXPECT_NE(names.find("Arial\t"), std::string::npos);
}

TEST(LibrarySettings, CMYKParametersAreKeptForTheProgramsTables) {
  Set_CMYK_Parameters(0.75f, 12, 600);
  const CMYK_Parameters kept = Kept_CMYK_Parameters();
  // 0.75 has an exact binary form, so comparing floats for equality is sound here.
  EXPECT_EQ(kept.gamma, 0.75f);
  EXPECT_EQ(kept.black_start, 12);
  EXPECT_EQ(kept.removal_threshold, 600);
  // The parameters stay in force after the call, so without this the values above would reach
  // tests that run later in the same process.
  Set_CMYK_Parameters(0.5f, 0, 765);
}

}  // namespace
}  // namespace korvo
