/*
 * Exercises copying rectangles of pixels out of a bitmap, into a new bitmap or a byte buffer, and
 * putting them back by weights, flags or quarter turns, and then the pipeline that joins copying,
 * an operation and weighted painting. The tests build small pictures, run a function on them and
 * compare pixels read back from the bitmap. A Picture owns its bitmap handle while a Bitmap_Object
 * is a view that does not free it, so several views may share one picture's pixels. The _CPP
 * functions that return a number give -1 for success and 0 for a refusal, and those that return a
 * bitmap give null. The forms that take spans can also refuse a mask or buffer that is too short.
 */
#include "imagelib/patches.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "imagelib/exports/pelorix.h"
#include "imagelib/hsv_range.h"
#include "imagelib/tone_tables.h"
#include "imagelib/tests/small_pictures.h"
#include "platform/core/handles.h"

namespace pelorix::patches_test {
namespace {

using testing::Make_Grey;
using testing::Make_Numbered;
using testing::Make_Plain;
using testing::Picture;
using testing::Pixel;
using testing::Pixels;
using testing::Quarter_Turn;

// Tests take this count before and after a pipeline run; a difference means that a temporary
// bitmap was left behind or one too many was deleted.
std::size_t Live_Bitmaps() { return platform::live_objects(platform::ObjectKind::Bitmap); }

// Builds a uniform mask of one 16-bit weight per pixel, rows one after the other, so the weight of
// (x, y) is at y * width + x.
std::vector<std::uint16_t> Effect(int width, int height, std::uint16_t e) {
  // The cast comes before the multiplication so that the product is formed in size_t, not in int.
  return std::vector<std::uint16_t>(static_cast<std::size_t>(width) * height, e);
}

// The rectangle must lie wholly inside the 4 x 3 picture: it is refused, not clipped, when it
// sticks out. For example left 0 and width 5 end at column 5, past 4, and top 1 and height 3 end
// at row 4, past 3.
TEST(PatchCopy, NewBitmapOnlyForARectangleInsideTheBitmap) {
  const struct {
    const char* name;
    bool rgb;
    // The sum of left and width can exceed 32 bits: 2 + 2147483647 would wrap to a negative number
    // in std::int32_t and seem to end inside the picture, so the bounds test must hold without
    // that wrap.
    std::int32_t left, top, width, height;
    bool made;
  } cases[] = {
      {"whole_rgb_picture", true, 0, 0, 4, 3, true},
      {"whole_grey_picture", false, 0, 0, 4, 3, true},
      {"inner_rectangle", true, 1, 1, 2, 2, true},
      {"one_column_too_wide", true, 0, 0, 5, 3, false},
      {"one_row_too_tall", false, 1, 1, 3, 3, false},
      {"negative_left", true, -1, 0, 2, 2, false},
      {"negative_top", true, 0, -1, 2, 2, false},
      {"zero_width", true, 0, 0, 0, 2, false},
      {"zero_height", false, 0, 0, 2, 0, false},
      {"sum_past_32_bits", true, 2, 0, 2147483647, 1, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Picture picture = Make_Numbered(4, 3, c.rgb);
    // The Picture takes over the new handle and frees it at the end of the round; a refused copy
    // gives a null handle, which tests as false.
    const Picture copy(Copy_Bitmap_Patch_From_Bitmap_CPP(picture.Get(), c.left, c.top, c.width,
                                                         c.height));
    ASSERT_EQ(static_cast<bool>(copy), c.made);
    if (!c.made) continue;
    const Bitmap_Object patch(copy.Get());
    EXPECT_EQ(patch.Width(), c.width);
    EXPECT_EQ(patch.Height(), c.height);
    // The patch keeps the colour type of its origin, grey or RGB.
    EXPECT_EQ(patch.Is_RGB(), c.rgb);
    // Patch pixel (0, 0) is picture pixel (left, top), so the inner rectangle's (1, 1) must equal
    // (2, 2) of the picture.
    for (int y = 0; y < c.height; ++y)
      for (int x = 0; x < c.width; ++x)
        EXPECT_EQ(Pixel(copy.Get(), x, y), Pixel(picture.Get(), c.left + x, c.top + y));
  }
}

// The rectangle is the whole 8 x 2 bitmap, so its position cannot be the reason for the null
// result; one bit per sample is.
TEST(PatchCopy, BilevelBitmapsAreRefused) {
  Bitmap_Object bilevel;
  ASSERT_TRUE(bilevel.Create(8, 2, 1, 1));
  // Create made the section but the Bitmap_Object does not free it, so a Picture takes it over.
  // Without this the bitmap would stay alive and add to the count of live bitmaps.
  const Picture owned(bilevel.Section());
  EXPECT_EQ(Copy_Bitmap_Patch(bilevel, 0, 0, 8, 2), nullptr);
}

// The result is (patch x effect + source x (65535 - effect)) / 65535, truncated. Effect 32768
// gives (200 x 32768 + 100 x 32767) / 65535 = 150.0007, stored as 150. Effect 0 is a case of its
// own: the destination keeps its 7 and does not receive the source's 100, whereas effect 1 already
// writes 100.
TEST(PatchWeightedPaint, EachByteBlendsPatchAndSourceByTheEffect) {
  // Patch 200 over source 100; the destination starts at 7 so an untouched byte shows.
  const struct {
    const char* name;
    bool rgb;
    std::uint16_t effect;
    std::uint8_t expected;
  } cases[] = {
      {"full_effect_copies_the_patch", true, 65535, 200},
      {"no_effect_leaves_the_destination", true, 0, 7},
      {"half_effect_gives_the_mean", true, 32768, 150},
      {"smallest_effect_keeps_the_source", false, 1, 100},
      {"grey_half_effect", false, 32768, 150},
      // (200 x 16384 + 100 x 49151) / 65535 = 125.0003
      {"quarter_effect_truncates", false, 16384, 125},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Picture source = Make_Plain(3, 2, c.rgb, {100, 100, 100});
    const Picture destination = Make_Plain(3, 2, c.rgb, {7, 7, 7});
    const Picture patch = Make_Plain(3, 2, c.rgb, {200, 200, 200});
    std::vector<std::uint16_t> effect = Effect(3, 2, c.effect);
    // Success is reported for effect 0 as well, although no pixel is written then.
    EXPECT_EQ(Paint_Weighted_Bitmap_Into_Bitmap_CPP(source.Get(), destination.Get(), effect.data(),
                                                    patch.Get(), 0, 0),
              -1);
    for (const Color_Bytes& p : Pixels(destination.Get()))
      EXPECT_EQ(p, (Color_Bytes{c.expected, c.expected, c.expected}));
  }
}

// Unlike the plain patch copy, painting accepts a patch that sticks out. The 3 x 3 patch at (2,
// -1) would cover columns 2 to 4 and rows -1 to 1; on the 4 x 4 destination columns 2 to 3 and
// rows 0 to 1 remain.
TEST(PatchWeightedPaint, PatchIsPlacedAtItsCornerAndClippedToTheDestination) {
  const Picture source = Make_Grey(4, 4, 0);
  const Picture destination = Make_Grey(4, 4, 0);
  const Picture patch = Make_Numbered(3, 3, false);
  std::vector<std::uint16_t> effect = Effect(4, 4, 65535);
  ASSERT_EQ(Paint_Weighted_Bitmap_Into_Bitmap_CPP(source.Get(), destination.Get(), effect.data(),
                                                  patch.Get(), 2, -1),
            -1);
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 4; ++x) {
      SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
      // Clipping must not shift the patch: destination (2, 0) takes patch pixel (0, 1), because
      // the patch's row 0 lies above the picture.
      const bool covered = x >= 2 && y <= 1;
      EXPECT_EQ(Pixel(destination.Get(), x, y).red,
                covered ? Pixel(patch.Get(), x - 2, y + 1).red : 0);
    }
  }
}

// Source, destination and patch must agree in colour type, the source must have the destination's
// size, and the mask needs a weight for each of the 3 x 3 pixels. Each case breaks one of these
// rules or leaves an argument out.
TEST(PatchWeightedPaint, RefusedCombinationsChangeNothing) {
  const Picture grey = Make_Grey(3, 3, 100);
  const Picture rgb = Make_Plain(3, 3, true, {100, 100, 100});
  const Picture small_source = Make_Grey(2, 3, 100);
  const Picture destination = Make_Grey(3, 3, 7);
  const Picture rgb_patch = Make_Plain(3, 3, true, {200, 200, 200});
  const Picture grey_patch = Make_Grey(3, 3, 200);
  std::vector<std::uint16_t> effect = Effect(3, 3, 65535);
  // This view shares its pixels with the destination picture, so whatever is painted through it
  // shows when the picture is read below.
  Bitmap_Object target(destination.Get());

  const struct {
    const char* name;
    HBITMAP source;
    HBITMAP patch;
    // A span carries its length, so a mask of 8 elements for 9 pixels can be recognised; the raw
    // pointer of the _CPP form could not show that.
    std::span<const std::uint16_t> mask;
  } cases[] = {
      {"rgb_patch_on_grey", grey.Get(), rgb_patch.Get(), effect},
      {"rgb_source_for_grey", rgb.Get(), grey_patch.Get(), effect},
      {"source_of_another_size", small_source.Get(), grey_patch.Get(), effect},
      {"no_source", nullptr, grey_patch.Get(), effect},
      {"no_patch", grey.Get(), nullptr, effect},
      {"no_mask", grey.Get(), grey_patch.Get(), {}},
      {"mask_one_element_short", grey.Get(), grey_patch.Get(), std::span(effect).first(8)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Bitmap_Object from(c.source);
    const Bitmap_Object patch(c.patch);
    EXPECT_FALSE(Paint_Weighted_Bitmap(from, target, c.mask, patch, 0, 0));
    // The destination is shared by the cases and not refilled, which works because a refusal
    // leaves it at 7.
    for (const Color_Bytes& p : Pixels(destination.Get())) EXPECT_EQ(p.red, 7);
  }
}

// Here the blend is with the destination itself, there is no separate source, and the weights have
// 8 bits: (pasted x weight + destination x (255 - weight)) / 255, truncated. With replace set the
// weight is just a yes or no: 1 copies the pasted 200 in full, and 0 still keeps the destination.
TEST(PatchWeightedPaste, WeightedPixelsAreReplacedOrBlended) {
  const struct {
    const char* name;
    bool rgb;
    std::uint8_t weight;
    bool replace;
    std::uint8_t expected;
  } cases[] = {
      {"weight_zero_keeps_the_destination", true, 0, false, 100},
      {"weight_zero_keeps_it_when_replacing", false, 0, true, 100},
      {"full_weight_blend_copies", true, 255, false, 200},
      // (200 x 128 + 100 x 127) / 255 = 150.2
      {"half_weight_blends", true, 128, false, 150},
      {"any_weight_replaces", false, 1, true, 200},
      // (200 + 100 x 254) / 255 = 100.4
      {"weight_one_blends_little", false, 1, false, 100},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Picture destination = Make_Plain(2, 2, c.rgb, {100, 100, 100});
    const Picture pasted = Make_Plain(2, 2, c.rgb, {200, 200, 200});
    const std::vector<std::uint8_t> weight(4, c.weight);
    // The last argument is a flag in the form of an integer, -1 for replacing and 0 for blending.
    EXPECT_EQ(Paste_Weighted_Bitmap_Into_Bitmap_CPP(destination.Get(), pasted.Get(), 0, 0,
                                                    weight.data(), c.replace ? -1 : 0),
              -1);
    for (const Color_Bytes& p : Pixels(destination.Get()))
      EXPECT_EQ(p, (Color_Bytes{c.expected, c.expected, c.expected}));
  }
}

TEST(PatchWeightedPaste, WeightsAreReadAtThePastedBitmapsOwnPositions) {
  // A 2 x 2 paste at (2, 1) on a 3 x 3 destination: only its left column lands, and the
  // weights of that column (rows of the pasted bitmap's width) decide.
  const Picture destination = Make_Grey(3, 3, 10);
  const Picture pasted = Make_Numbered(2, 2, false);
  // Row by row for the 2 x 2 paste: the left column has the weights 255 at (0, 0) and 0 at (0, 1).
  // The 255 at (1, 1) belongs to the column that falls off the destination and must have no
  // effect.
  const std::vector<std::uint8_t> weight = {255, 0, 0, 255};
  ASSERT_EQ(Paste_Weighted_Bitmap_Into_Bitmap_CPP(destination.Get(), pasted.Get(), 2, 1,
                                                  weight.data(), -1),
            -1);
  EXPECT_EQ(Pixel(destination.Get(), 2, 1).red, Pixel(pasted.Get(), 0, 0).red);
  EXPECT_EQ(Pixel(destination.Get(), 2, 2).red, 10) << "weight (0, 1) is 0";
  // Counting the changed pixels over the whole destination catches a write that wrapped round to
  // another row, which the two checks above would miss.
  int changed = 0;
  for (const Color_Bytes& p : Pixels(destination.Get())) changed += p.red != 10;
  EXPECT_EQ(changed, 1);

  // An RGB paste on a grey destination is refused, and so is a missing weight array.
  const Picture rgb = Make_Plain(2, 2, true, {1, 2, 3});
  EXPECT_EQ(Paste_Weighted_Bitmap_Into_Bitmap_CPP(destination.Get(), rgb.Get(), 0, 0,
                                                  weight.data(), -1),
            0);
  EXPECT_EQ(Paste_Weighted_Bitmap_Into_Bitmap_CPP(destination.Get(), pasted.Get(), 0, 0, nullptr,
                                                  -1),
            0);
}

// The flag decides both how large the mask is and which picture its values weigh. A mask of the
// base also darkens the base outside the paste, since nothing else contributes there; a mask of
// the paste leaves that part as it was.
TEST(PatchPastedMasks, TheTwoMaskFormsWeighOppositeSides) {
  // Base 100, pasted 200 at (1, 0) on a 3 x 1 base; mask value 51 everywhere.
  const Picture base = Make_Plain(3, 1, true, {100, 100, 100});
  const Picture pasted = Make_Plain(2, 1, true, {200, 200, 200});
  // Three values serve both forms: the mask of the base needs 3 x 1 of them, the mask of the paste
  // the first 2 x 1.
  const std::vector<std::uint8_t> mask(3, 51);
  const struct {
    const char* name;
    bool covers_base;
    std::uint8_t outside, inside;
  } cases[] = {
      // Whole-base mask: outside 100 x 51 / 255 = 20; inside (200 x 204 + 100 x 51) / 255 = 180.
      {"mask_of_the_base_weighs_the_base", true, 20, 180},
      // Pasted-size mask: outside the base as it is; inside (200 x 51 + 100 x 204) / 255 = 120.
      {"mask_of_the_paste_weighs_the_paste", false, 100, 120},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Picture result(Create_Pasted_Masked_Bitmap_CPP(base.Get(), pasted.Get(), 1, 0,
                                                         mask.data(), c.covers_base ? -1 : 0));
    ASSERT_TRUE(result);
    // Column 0 lies outside the paste, columns 1 and 2 inside. The pictures are plain greys stored
    // as RGB, so one channel is enough to check.
    EXPECT_EQ(Pixel(result.Get(), 0, 0).green, c.outside);
    EXPECT_EQ(Pixel(result.Get(), 1, 0).green, c.inside);
    EXPECT_EQ(Pixel(result.Get(), 2, 0).green, c.inside);
  }
  // A grey paste on an RGB base and a missing mask both give null, so there is no handle to free.
  const Picture grey = Make_Grey(2, 1, 200);
  EXPECT_EQ(Create_Pasted_Masked_Bitmap_CPP(base.Get(), grey.Get(), 1, 0, mask.data(), 0), nullptr);
  EXPECT_EQ(Create_Pasted_Masked_Bitmap_CPP(base.Get(), pasted.Get(), 1, 0, nullptr, 0), nullptr);
}

// The choice looks at bit 0 by itself, not at the whole flag being nonzero: 2 keeps the base's 10,
// while 3, with both bits set, takes the other picture's 90.
TEST(PatchPastedMasks, FlagPasteTakesTheOtherPictureWhereBitZeroIsSet) {
  const Picture base = Make_Grey(2, 2, 10);
  const Picture other = Make_Grey(2, 2, 90);
  // Bit 1 alone is only an earlier selection, not the current one.
  const std::vector<std::uint8_t> flags = {1, 0, 2, 3};
  const Picture result(Create_Pasted_Flag_Masked_Bitmap_CPP(base.Get(), other.Get(), flags.data()));
  ASSERT_TRUE(result);
  std::vector<int> levels;
  for (const Color_Bytes& p : Pixels(result.Get())) levels.push_back(p.red);
  EXPECT_EQ(levels, (std::vector<int>{90, 10, 10, 90}));

  // Both pictures are read at the same positions, so a difference in size or in colour type is
  // refused, as is a missing flag array.
  const Picture wider = Make_Grey(3, 2, 90);
  const Picture rgb = Make_Plain(2, 2, true, {90, 90, 90});
  EXPECT_EQ(Create_Pasted_Flag_Masked_Bitmap_CPP(base.Get(), wider.Get(), flags.data()), nullptr);
  EXPECT_EQ(Create_Pasted_Flag_Masked_Bitmap_CPP(base.Get(), rgb.Get(), flags.data()), nullptr);
  EXPECT_EQ(Create_Pasted_Flag_Masked_Bitmap_CPP(base.Get(), other.Get(), nullptr), nullptr);
}

// Copies a patch out of a picture, scribbles over the picture, and pastes the patch back.
TEST(PatchBuffer, CopyThenPasteRestoresThePixelsExactly) {
  for (const bool rgb : {true, false}) {
    SCOPED_TRACE(rgb ? "rgb" : "grey");
    const Picture original = Make_Numbered(5, 4, rgb);
    // A second picture with the same content, because this one is blackened below and the first
    // must remain for the comparison.
    const Picture picture = Make_Numbered(5, 4, rgb);
    const int bytes = rgb ? 3 : 1;
    // The exact size for 3 x 2 pixels: 18 bytes for RGB, 6 for grey, with no padding between rows.
    std::vector<std::uint8_t> buffer(3 * 2 * bytes, 0xEE);
    ASSERT_EQ(Copy_Patch_From_Bitmap_CPP(picture.Get(), buffer.data(), 1, 2, 3, 2), -1);
    // Rows from the top, as the section stores the pixels.
    const Color_Bytes first = Pixel(picture.Get(), 1, 2);
    // RGB pixels lie in the buffer as blue, green, red, so the first byte is the blue of the
    // patch's first pixel and the last byte the red of its last one, (3, 3).
    EXPECT_EQ(buffer[0], rgb ? first.blue : first.red);
    const Color_Bytes last = Pixel(picture.Get(), 3, 3);
    EXPECT_EQ(buffer.back(), last.red);

    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 5; ++x) testing::Set_Pixel(picture.Get(), x, y, {0, 0, 0});
    // The third argument is the angle the picture has been turned by since the copy; 0 puts the
    // patch back where it was.
    ASSERT_EQ(Paste_Patch_Into_Bitmap_CPP(picture.Get(), buffer.data(), 0, 1, 2, 3, 2), -1);
    for (int y = 0; y < 4; ++y) {
      for (int x = 0; x < 5; ++x) {
        // The patch covers columns 1 to 3 and rows 2 to 3, the last row of the picture. Outside it
        // the black must remain, which shows that the paste writes nothing beyond its rectangle.
        const bool inside = x >= 1 && x <= 3 && y >= 2;
        EXPECT_EQ(Pixel(picture.Get(), x, y),
                  inside ? Pixel(original.Get(), x, y) : Color_Bytes{})
            << x << "," << y;
      }
    }
  }
}

// The turn takes (x, y) of a picture of width 4 to (y, 3 - x). So (0, 0) lands on (0, 3) and (1,
// 0) on (0, 2): a row from left to right becomes a column from bottom to top.
TEST(PatchBuffer, TwoPixelsCopiedBeforeAQuarterTurnLandOnTheLeftColumn) {
  const Picture picture = Make_Numbered(4, 3, true);
  std::vector<std::uint8_t> buffer(2 * 3);
  ASSERT_EQ(Copy_Patch_From_Bitmap_CPP(picture.Get(), buffer.data(), 0, 0, 2, 1), -1);
  const Picture turned = Make_Plain(3, 4, true, {0, 0, 0});
  // The rectangle is still given as it was in the unturned picture, 2 x 1 at (0, 0), although the
  // target is now 3 x 4.
  ASSERT_EQ(Paste_Patch_Into_Bitmap_CPP(turned.Get(), buffer.data(), 90, 0, 0, 2, 1), -1);
  EXPECT_EQ(Pixel(turned.Get(), 0, 3), Pixel(picture.Get(), 0, 0));
  EXPECT_EQ(Pixel(turned.Get(), 0, 2), Pixel(picture.Get(), 1, 0));
  int changed = 0;
  for (const Color_Bytes& p : Pixels(turned.Get())) changed += !(p == Color_Bytes{});
  EXPECT_EQ(changed, 2);
}

// The undo history takes a patch, the picture is turned, and the patch goes back: it must land
// on the same picture pixels whichever way the picture now lies.
TEST(PatchBuffer, PatchFollowsThePictureThroughQuarterTurns) {
  // The angle counts modulo 360, also when negative: -90 acts as 270 and 450 as 90. An angle that
  // is not a multiple of 90 is taken as no turn.
  const struct {
    const char* name;
    int angle;
    int quarter_turns;
  } cases[] = {
      {"unturned", 0, 0},         {"quarter_turn", 90, 1},     {"half_turn", 180, 2},
      {"three_quarters", 270, 3}, {"full_turn_as_360", 360, 0}, {"minus_90_is_270", -90, 3},
      {"450_is_90", 450, 1},      {"minus_270_is_90", -270, 1}, {"odd_angle_as_unturned", 45, 0},
  };
  for (const bool rgb : {true, false}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (rgb ? " rgb" : " grey"));
      const Picture original = Make_Numbered(5, 3, rgb);
      // The patch is the 3 x 2 corner at (2, 1), away from the centre, so that a wrong turn puts
      // it in a visibly wrong place.
      std::vector<std::uint8_t> buffer(3 * 2 * (rgb ? 3 : 1));
      ASSERT_EQ(Copy_Patch_From_Bitmap_CPP(original.Get(), buffer.data(), 2, 1, 3, 2), -1);

      // The picture as it lies now, and the same picture scribbled over.
      Picture expected = Make_Numbered(5, 3, rgb);
      for (int t = 0; t < c.quarter_turns; ++t) expected = Quarter_Turn(expected.Get());
      // The size is read after turning, since an odd number of quarter turns makes the 5 x 3
      // picture 3 x 5.
      const Bitmap_Object now(expected.Get());
      const Picture current = Make_Plain(now.Width(), now.Height(), rgb, {0, 0, 0});
      ASSERT_EQ(Paste_Patch_Into_Bitmap_CPP(current.Get(), buffer.data(), c.angle, 2, 1, 3, 2), -1);

      // Mark the patch in a picture of the original's size and turn it the same way.
      Picture marks = testing::Make_Picture(5, 3, false, [](int x, int y) {
        const std::uint8_t v = x >= 2 && y >= 1 ? 1 : 0;
        return Color_Bytes{v, v, v};
      });
      // The marks go through the same turns as the picture, so the test finds the patch's new
      // place without repeating the coordinate arithmetic it is meant to check.
      for (int t = 0; t < c.quarter_turns; ++t) marks = Quarter_Turn(marks.Get());
      for (int y = 0; y < now.Height(); ++y) {
        for (int x = 0; x < now.Width(); ++x) {
          const bool in_patch = Pixel(marks.Get(), x, y).red == 1;
          EXPECT_EQ(Pixel(current.Get(), x, y),
                    in_patch ? Pixel(expected.Get(), x, y) : Color_Bytes{})
              << x << "," << y;
        }
      }
    }
  }
}

TEST(PatchBuffer, ARectanglePastTheEdgeIsCutTheSameWayBothTimes) {
  // 4 x 3 wanted at (2, 1) on a 4 x 3 picture: 2 x 2 remain, rows of two pixels.
  const Picture original = Make_Numbered(4, 3, true);
  std::vector<std::uint8_t> buffer(4 * 3 * 3, 0xEE);
  // The call succeeds although the rectangle sticks out on the right and at the bottom; for
  // buffers it is cut, not refused.
  ASSERT_EQ(Copy_Patch_From_Bitmap_CPP(original.Get(), buffer.data(), 2, 1, 4, 3), -1);
  // The cut rectangle takes 2 x 2 x 3 = 12 bytes, so byte 12 is the first that must still hold the
  // filler.
  EXPECT_EQ(buffer[2 * 3 * 2], 0xEE) << "only the cut rectangle is written";
  const Color_Bytes second_row = Pixel(original.Get(), 2, 2);
  // Byte 6 starts the second row. With rows of the wanted width of 4 it would have started at byte
  // 12.
  EXPECT_EQ(buffer[2 * 3], second_row.blue) << "rows have the cut width";

  const Picture picture = Make_Plain(4, 3, true, {0, 0, 0});
  // The caller passes the uncut rectangle again. The paste has to cut it by the same rule as the
  // copy, or it would read the rows at the wrong distance and shear the patch.
  ASSERT_EQ(Paste_Patch_Into_Bitmap_CPP(picture.Get(), buffer.data(), 0, 2, 1, 4, 3), -1);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 4; ++x)
      EXPECT_EQ(Pixel(picture.Get(), x, y),
                x >= 2 && y >= 1 ? Pixel(original.Get(), x, y) : Color_Bytes{})
          << x << "," << y;
}

// Records of the undo history can meet a bitmap that no longer matches them (cropped or
// scaled since): the paste must stay inside the bitmap and inside the record's buffer, which
// the address sanitizer checks here, with buffers exactly as large as the record says.
TEST(PatchBuffer, PastesThatDoNotFitStayInsideBitmapAndBuffer) {
  // A rectangle partly or wholly past the right or bottom edge, or an empty one, counts as success
  // with less or nothing to do. A negative left or height is refused with 0.
  const struct {
    const char* name;
    int width, height;  // the bitmap now
    // The rectangle is meant in the unturned picture, while the width and height above are those
    // of the bitmap as it lies now.
    int angle, left, top, patch_width, patch_height;
    int expected;
  } cases[] = {
      {"patch_wider_than_the_bitmap", 3, 3, 0, 1, 1, 9, 2, -1},
      {"turned_patch_past_the_bottom", 3, 2, 90, 0, 0, 4, 2, -1},
      {"half_turn_past_both_edges", 2, 2, 180, 1, 1, 5, 5, -1},
      {"three_quarters_past_the_right", 2, 5, 270, 3, 0, 3, 3, -1},
      {"left_beyond_the_bitmap", 3, 3, 0, 10, 0, 2, 2, -1},
      {"negative_left_refused", 3, 3, 0, -1, 0, 2, 2, 0},
      {"negative_height_refused", 3, 3, 90, 0, 0, 2, -2, 0},
      {"empty_patch_pastes_nothing", 3, 3, 0, 0, 0, 0, 2, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Picture picture = Make_Plain(c.width, c.height, true, {1, 2, 3});
    // A negative side is raised to 0 first; multiplied as size_t, a height of -2 would turn into
    // an enormous size.
    const std::size_t size = static_cast<std::size_t>(std::max(c.patch_width, 0)) *
                             std::max(c.patch_height, 0) * 3;
    std::vector<std::uint8_t> buffer(size, 0x55);
    EXPECT_EQ(Paste_Patch_Into_Bitmap_CPP(picture.Get(), buffer.data(), c.angle, c.left, c.top,
                                          c.patch_width, c.patch_height),
              c.expected);
    // Copying the same rectangle back must succeed or be refused exactly as the paste was, and
    // must also stay within the buffer.
    EXPECT_EQ(Copy_Patch_From_Bitmap_CPP(picture.Get(), buffer.data(), c.left, c.top,
                                         c.patch_width, c.patch_height),
              c.expected);
  }
}

// The picture is grey, so 2 x 2 pixels need 4 bytes: 9 are plenty and the first 3 are too few. A
// short buffer is refused as a whole, not filled as far as it goes.
TEST(PatchBuffer, RefusedArgumentsLeaveBufferAndBitmapAlone) {
  const Picture picture = Make_Numbered(3, 3, false);
  Bitmap_Object bitmap(picture.Get());
  std::vector<std::uint8_t> buffer(9, 0xEE);
  EXPECT_FALSE(Copy_Patch(bitmap, buffer, -1, 0, 2, 2));
  EXPECT_FALSE(Copy_Patch(bitmap, buffer, 0, 0, 2, -2));
  EXPECT_FALSE(Copy_Patch(bitmap, std::span(buffer).first(3), 0, 0, 2, 2)) << "short buffer";
  EXPECT_EQ(buffer, std::vector<std::uint8_t>(9, 0xEE));
  // Taken after the refused copies and before the refused paste, so that a partial paste would
  // show up as a difference.
  const std::vector<Color_Bytes> before = Pixels(picture.Get());
  EXPECT_FALSE(Paste_Patch(bitmap, std::span(buffer).first(3), 0, 0, 0, 2, 2));
  EXPECT_EQ(Pixels(picture.Get()), before);

  Bitmap_Object bilevel;
  ASSERT_TRUE(bilevel.Create(8, 2, 1, 1));
  const Picture owned(bilevel.Section());
  // One pixel would fit both the bitmap and the buffer, so it is the one-bit format that is
  // refused here.
  EXPECT_FALSE(Copy_Patch(bilevel, buffer, 0, 0, 1, 1));
  EXPECT_FALSE(Paste_Patch(bilevel, buffer, 0, 0, 0, 1, 1));
}

// An operation that inverts its patch and records what it was given.
struct Inverter {
  int calls = 0;
  std::int32_t width = 0, height = 0;
  // Row by row from the top left, so the first element tells where in the source the patch began.
  std::vector<Color_Bytes> given;
  // Returns a new bitmap which the caller must delete; the handle outlives the local view. The
  // first byte of each pixel is inverted and no other is written, so this suits grey pictures, as
  // the tests use it.
  HBITMAP operator()(const Bitmap_Object& patch) {
    ++calls;
    width = patch.Width();
    height = patch.Height();
    given = Pixels(patch.Section());
    Bitmap_Object out;
    // A null result tells the pipeline that the operation failed.
    if (!out.Create(patch.Width(), patch.Height(), patch.Samples(), patch.Sample_Bits()))
      return nullptr;
    for (int y = 0; y < patch.Height(); ++y)
      for (int x = 0; x < patch.Width(); ++x)
        out.Pixel_Address(x, y)[0] = static_cast<std::uint8_t>(255 - patch.Pixel_Address(x, y)[0]);
    return out.Section();
  }
};

TEST(PatchPipeline, ProcessesTheSourcePatchAndPaintsItByTheEffect) {
  const Picture source = Make_Numbered(6, 5, false);
  const Picture destination = Make_Grey(6, 5, 3);
  // The mask has the size of the whole picture, not of the patch, and is read at picture
  // positions.
  std::vector<std::uint16_t> effect = Effect(6, 5, 65535);
  effect[2 * 6 + 2] = 0;  // (2, 2) keeps the destination
  const Bitmap_Object from(source.Get());
  Bitmap_Object to(destination.Get());
  // Passed by std::ref below, so that the size and pixels it records end up in this object even if
  // the pipeline copies its operation.
  Inverter inverter;
  // Counted once the fixtures exist, so a difference can only come from the pipeline: its copy of
  // the patch or the operation's result.
  const std::size_t live = Live_Bitmaps();
  // A 3 x 3 patch centred on (2, 2) covers 1 to 3 both ways.
  ASSERT_TRUE(Run_Patch(from, to, 2, 2, 3, 3, effect, std::ref(inverter)));
  EXPECT_EQ(Live_Bitmaps(), live) << "temporary bitmaps are deleted";
  EXPECT_EQ(inverter.width, 3);
  EXPECT_EQ(inverter.height, 3);
  EXPECT_EQ(inverter.given.front(), Pixel(source.Get(), 1, 1));
  for (int y = 0; y < 5; ++y) {
    for (int x = 0; x < 6; ++x) {
      const bool painted = x >= 1 && x <= 3 && y >= 1 && y <= 3 && !(x == 2 && y == 2);
      EXPECT_EQ(Pixel(destination.Get(), x, y).red,
                painted ? 255 - Pixel(source.Get(), x, y).red : 3)
          << x << "," << y;
    }
  }
}

// Unlike Paint_Weighted_Bitmap, which returns false without a source or mask, the pipeline treats
// these as nothing to do and returns true without calling the operation. It returns false when the
// operation was called and gave null.
TEST(PatchPipeline, NothingToDoSucceedsAndAFailedOperationFails) {
  const Picture source = Make_Numbered(4, 4, true);
  const Picture destination = Make_Plain(4, 4, true, {9, 9, 9});
  std::vector<std::uint16_t> effect = Effect(4, 4, 65535);
  const Bitmap_Object from(source.Get());
  const Bitmap_Object no_source;
  Bitmap_Object to(destination.Get());
  const struct {
    const char* name;
    const Bitmap_Object* source;
    std::span<const std::uint16_t> mask;
    // The centre's column and the width vary, while the row stays 1 and the height 2. Column 10
    // puts the rectangle wholly to the right of the 4 x 4 picture.
    std::int32_t cx, w;
    bool operation_fails;
    bool result;
    bool operation_runs;
  } cases[] = {
      {"missing_source", &no_source, effect, 1, 2, false, true, false},
      {"missing_mask", &from, {}, 1, 2, false, true, false},
      {"rectangle_off_the_picture", &from, effect, 10, 2, false, true, false},
      {"zero_width", &from, effect, 1, 0, false, true, false},
      {"operation_fails", &from, effect, 1, 2, true, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    int runs = 0;
    const std::size_t live = Live_Bitmaps();
    const bool result = Run_Patch(*c.source, to, c.cx, 1, c.w, 2, c.mask,
                                  [&](const Bitmap_Object& patch) -> HBITMAP {
                                    ++runs;
                                    // Copy_Bitmap makes a new handle, as the pipeline deletes what
                                    // the operation returns.
                                    return c.operation_fails ? nullptr : Copy_Bitmap(patch);
                                  });
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(runs > 0, c.operation_runs);
    EXPECT_EQ(Live_Bitmaps(), live);
    // The destination must be untouched in the failing case too, where a patch had already been
    // copied out.
    for (const Color_Bytes& p : Pixels(destination.Get())) EXPECT_EQ(p, (Color_Bytes{9, 9, 9}));
  }
}

// The margin is added on each side: 3 + 2 x 2 = 7 pixels both ways are copied and processed, then
// just the inner 3 x 3 part of the result is painted. An operation that looks at neighbours so
// gets real ones at the rim of the painted area.
TEST(PatchPipeline, MarginWidensWhatTheOperationSeesButNotWhatIsPainted) {
  const Picture source = Make_Numbered(9, 9, false);
  const Picture destination = Make_Grey(9, 9, 3);
  std::vector<std::uint16_t> effect = Effect(9, 9, 65535);
  const Bitmap_Object from(source.Get());
  Bitmap_Object to(destination.Get());
  Inverter inverter;
  // Inner 3 x 3 around (4, 4) is 3 to 5; a margin of 2 makes the operation see 1 to 7.
  ASSERT_TRUE(Run_Patch(from, to, 4, 4, 3, 3, effect, std::ref(inverter), 2));
  EXPECT_EQ(inverter.width, 7);
  EXPECT_EQ(inverter.height, 7);
  EXPECT_EQ(inverter.given.front(), Pixel(source.Get(), 1, 1));
  for (int y = 0; y < 9; ++y) {
    for (int x = 0; x < 9; ++x) {
      const bool painted = x >= 3 && x <= 5 && y >= 3 && y <= 5;
      EXPECT_EQ(Pixel(destination.Get(), x, y).red,
                painted ? 255 - Pixel(source.Get(), x, y).red : 3)
          << x << "," << y;
    }
  }

  // At the picture's edge the margin is cut, and the inner part still lines up.
  const Picture edge = Make_Grey(9, 9, 3);
  Bitmap_Object edge_target(edge.Get());
  Inverter at_edge;
  ASSERT_TRUE(Run_Patch(from, edge_target, 0, 0, 3, 3, effect, std::ref(at_edge), 2));
  EXPECT_EQ(at_edge.width, 4);  // columns 0 to 3 of the outer -3 to 3
  // The inner rectangle around (0, 0) is -1 to 1, so (1, 1) is its last painted pixel and (2, 2)
  // is margin. With the outer part cut at column 0, the inner part's offset in the result shrinks
  // too; using the full margin as offset would paint the wrong pixels.
  EXPECT_EQ(Pixel(edge.Get(), 1, 1).red, 255 - Pixel(source.Get(), 1, 1).red);
  EXPECT_EQ(Pixel(edge.Get(), 2, 2).red, 3);

  // The outer rectangle reaches the picture but the inner one does not.
  Inverter outside;
  // Around column -3 the outer rectangle spans -6 to 0 and touches column 0, but the inner one
  // spans -4 to -2 and misses the picture. This gives false, whereas a rectangle wholly off the
  // picture without a margin gives true.
  EXPECT_FALSE(Run_Patch(from, edge_target, -3, 4, 3, 3, effect, std::ref(outside), 2));
}

// The per-pixel brush effects paint row by row without copying the patch; they must paint
// what the copying pipeline paints with the effect's whole-bitmap form, refuse what it
// refuses, and do so at any thread count.
TEST(PatchPipeline, PixelPatchesPaintWhatTheCopyingPipelinePaintsAtEveryThreadCount) {
  constexpr int width = 300, height = 210;
  testing::Noise noise(11);
  const Picture rgb_source = noise.Picture_Of(width, height, true);
  const Picture rgb_base = noise.Picture_Of(width, height, true);
  const Picture grey_source = noise.Picture_Of(width, height, false);
  const Picture grey_base = noise.Picture_Of(width, height, false);
  const Picture small_source = Make_Plain(20, 20, true, {1, 2, 3});
  std::vector<std::uint16_t> effect = noise.Effect_Mask(static_cast<std::size_t>(width) * height, 50);
  // The short table has 255 entries, one less than the 256 values a byte can take.
  std::vector<std::int32_t> saturation(256), value(256), short_table(255, 0);
  for (int i = 0; i < 256; ++i) {
    saturation[static_cast<std::size_t>(i)] = 255 - i;
    // A curve that keeps both ends and darkens the middle: 0 stays 0, 255 stays 255 and 128
    // becomes 16384 / 255 = 64.
    value[static_cast<std::size_t>(i)] = (i * i) / 255;
  }
  const HSV_Ranges window{300, 330, 40, 70, 20, 40, 230, 250, 10, 30, 220, 240};
  const HSV_Scaling scaling{35, 0.4f, -0.3f}, bad_scaling{400, 0.0f, 0.0f};
  const Range_Compression compression{10, 0.5f, 120, 0.25f, 128, 0.75f};
  // Differs from the set above in one value, 1.5 in place of 0.25, so a different outcome can be
  // put down to that value.
  const Range_Compression bad_compression{10, 0.5f, 120, 1.5f, 128, 0.75f};
  using Pixel_Patch = std::function<bool(const Bitmap_Object&, Bitmap_Object&, std::int32_t,
                                         std::int32_t, std::int32_t, std::int32_t)>;
  const struct {
    const char* name;
    bool rgb;
    // Holds the form that paints straight into the destination and has the effect mask bound in.
    Pixel_Patch patch;
    // The same effect as an operation on a copied patch. Where it takes a mask it gets an empty
    // one, because Run_Patch applies the effect mask afterwards and the weights must not count
    // twice.
    Patch_Operation whole;
  } effects[] = {
      {"colour_shift", true,
       [&](const Bitmap_Object& s, Bitmap_Object& d, auto cx, auto cy, auto w, auto h) {
         return HSV_Scale_Bitmap_Patch(s, d, cx, cy, w, h, effect, window, scaling);
       },
       [&](const Bitmap_Object& p) { return Create_HSV_Scaled_Masked_Bitmap(p, {}, window, scaling); }},
      {"colour_shift_refused", true,
       [&](const Bitmap_Object& s, Bitmap_Object& d, auto cx, auto cy, auto w, auto h) {
         return HSV_Scale_Bitmap_Patch(s, d, cx, cy, w, h, effect, window, bad_scaling);
       },
       [&](const Bitmap_Object& p) {
         return Create_HSV_Scaled_Masked_Bitmap(p, {}, window, bad_scaling);
       }},
      {"noise_reduction", true,
       [&](const Bitmap_Object& s, Bitmap_Object& d, auto cx, auto cy, auto w, auto h) {
         return Range_Compress_Bitmap_Patch(s, d, cx, cy, w, h, effect, window, compression);
       },
       [&](const Bitmap_Object& p) {
         return Create_Range_Compressed_Masked_Bitmap(p, {}, window, compression);
       }},
      {"noise_reduction_refused", true,
       [&](const Bitmap_Object& s, Bitmap_Object& d, auto cx, auto cy, auto w, auto h) {
         return Range_Compress_Bitmap_Patch(s, d, cx, cy, w, h, effect, window, bad_compression);
       },
       [&](const Bitmap_Object& p) {
         return Create_Range_Compressed_Masked_Bitmap(p, {}, window, bad_compression);
       }},
      {"tone_tables", true,
       [&](const Bitmap_Object& s, Bitmap_Object& d, auto cx, auto cy, auto w, auto h) {
         return HSV_Table_Map_Bitmap_Patch(s, d, cx, cy, w, h, effect, saturation, value);
       },
       [&](const Bitmap_Object& p) { return Create_HSV_Table_Mapped_Bitmap(p, saturation, value); }},
      {"tone_tables_grey", false,
       [&](const Bitmap_Object& s, Bitmap_Object& d, auto cx, auto cy, auto w, auto h) {
         // The same short saturation table as in the last RGB case, here on grey pictures: both
         // ways must agree on whether its missing entry matters.
         return HSV_Table_Map_Bitmap_Patch(s, d, cx, cy, w, h, effect, short_table, value);
       },
       [&](const Bitmap_Object& p) { return Create_HSV_Table_Mapped_Bitmap(p, short_table, value); }},
      {"tone_tables_short", true,
       [&](const Bitmap_Object& s, Bitmap_Object& d, auto cx, auto cy, auto w, auto h) {
         return HSV_Table_Map_Bitmap_Patch(s, d, cx, cy, w, h, effect, short_table, value);
       },
       [&](const Bitmap_Object& p) { return Create_HSV_Table_Mapped_Bitmap(p, short_table, value); }},
  };
  const struct {
    const char* name;
    // For the whole picture the size is two more than needed, 302 x 212, so that it reaches both
    // edges even though an even size cannot be centred exactly on a pixel.
    std::int32_t cx, cy, w, h;
    bool small_source;
  } rectangles[] = {
      {"whole_picture", width / 2, height / 2, width + 2, height + 2, false},
      {"inside", 100, 80, 61, 33, false},
      {"cut_by_the_corner", 2, 3, 40, 40, false},
      {"outside", -100, -100, 10, 10, false},
      {"source_smaller_than_the_picture", 50, 50, 30, 30, true},
  };
  // Set changes PELORIX_THREADS, which Worker_Threads follows from one call to the next, so the
  // thread count can vary within one process.
  testing::Thread_Count_Setting thread_count;
  for (const char* threads : {"1", "3", "8"}) {
    thread_count.Set(threads);
    for (const auto& e : effects) {
      for (const auto& r : rectangles) {
        // The leading colons are needed: inside this namespace plain testing means the library's
        // own helpers, not Google Test.
        SCOPED_TRACE(::testing::Message() << e.name << " " << r.name << " threads " << threads);
        const HBITMAP base = e.rgb ? rgb_base.Get() : grey_base.Get();
        // The small source is RGB for the grey effect as well, so there it differs from the
        // destination in colour type and not just in size.
        const HBITMAP source_picture =
            r.small_source ? small_source.Get() : e.rgb ? rgb_source.Get() : grey_source.Get();
        const Bitmap_Object source(source_picture);
        // Both ways start from a fresh copy of the same base, so the comparison is not disturbed
        // by earlier rounds and the shared base stays as it was.
        const Picture painted(Copy_Bitmap(Bitmap_Object(base)));
        const Picture copied(Copy_Bitmap(Bitmap_Object(base)));
        Bitmap_Object to_painted(painted.Get()), to_copied(copied.Get());
        // The return values are compared as well as the pixels, so both ways must also agree on
        // which calls fail and what a failed call leaves behind.
        EXPECT_EQ(e.patch(source, to_painted, r.cx, r.cy, r.w, r.h),
                  Run_Patch(source, to_copied, r.cx, r.cy, r.w, r.h, effect, e.whole));
        EXPECT_EQ(Pixels(painted.Get()), Pixels(copied.Get()));
      }
    }
  }
}

}  // namespace
}  // namespace pelorix::patches_test
