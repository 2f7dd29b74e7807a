/*
 * Runs the masked colour operations on tiny pictures and compares single pixels with values worked
 * out by hand. Most tests use a 3 x 1 picture with kFlags, so one call shows both the change to
 * the selected pixel and that the other two are left alone; the blend test passes a mask of
 * weights instead, and the border test a 5 x 5 mask. Each operation returns a new bitmap, which a
 * Picture holds while it is examined. The last test puts all the operations through the same
 * unusable inputs and expects no bitmap.
 */
#include "imagelib/masked_adjust.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "imagelib/colour_models.h"
#include "imagelib/tests/small_pictures.h"

namespace pelorix::masked_adjust_test {
namespace {

using testing::Make_Grey;
using testing::Make_Numbered;
using testing::Make_Plain;
using testing::Picture;
using testing::Pixel;
using testing::Pixels;

// A 3 x 1 picture: pixel 0 is selected (bit 0 set), pixel 1 carries only history bits, pixel
// 2 is unselected.
const std::vector<std::uint8_t> kFlags = {0x01, 0xFE, 0x00};

// The pixel of hue 350 at full saturation and value.
constexpr Color_Bytes kHue350{255, 0, 42};

TEST(MaskedAdjust, RGBDeltasWrapRoundTheByte) {
  // Sums are kept modulo 256, not clamped: 250 + 10 = 260 becomes 4 and 5 - 10 becomes 251. The
  // deltas 256, -512 and 2560 are all multiples of 256 and change nothing. The two 99s in the grey
  // row must have no effect.
  const struct {
    const char* name;
    bool rgb;
    Color_Bytes colour;
    std::int32_t dr, dg, db;
    Color_Bytes out;
  } cases[] = {
      {"red_250_plus_10_is_4", true, {250, 20, 30}, 10, 0, 0, {4, 20, 30}},
      {"blue_5_minus_10_is_251", true, {250, 20, 5}, 0, 1, -10, {250, 21, 251}},
      {"deltas_of_whole_turns", true, {1, 2, 3}, 256, -512, 2560, {1, 2, 3}},
      {"grey_uses_the_red_delta", false, {250, 250, 250}, 10, 99, 99, {4, 4, 4}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Picture source = Make_Plain(3, 1, c.rgb, c.colour);
    const Picture result(Create_RGB_Adjusted_Masked_Bitmap(Bitmap_Object(source.Get()), kFlags,
                                                           c.dr, c.dg, c.db));
    ASSERT_TRUE(result);
    EXPECT_EQ(Pixel(result.Get(), 0, 0), c.out);
    // This pixel's mask byte is 0xFE, so it would change if the code tested for any non-zero byte
    // instead of bit 0.
    EXPECT_EQ(Pixel(result.Get(), 1, 0), Pixel(source.Get(), 1, 0));
    EXPECT_EQ(Pixel(result.Get(), 2, 0), Pixel(source.Get(), 2, 0));
    EXPECT_EQ(Pixel(source.Get(), 0, 0), c.colour);  // the source is kept
  }
}

TEST(MaskedAdjust, HSVDeltasWrapRoundTheirIntervals) {
  // Hue wraps at 360 and the other two at 256. Red turned back by 120 is hue 240, blue; 350 + 20
  // is hue 10, whose green is 255 x 10 / 60 = 42.5, given as 43. Saturation 255 + 1 becomes 0, and
  // with the value still 255 that is white.
  const struct {
    const char* name;
    Color_Bytes colour;
    std::int32_t dh, ds, dv;
    Color_Bytes out;
  } cases[] = {
      {"red_turned_to_green", {255, 0, 0}, 120, 0, 0, {0, 255, 0}},
      {"red_turned_back_to_blue", {255, 0, 0}, -120, 0, 0, {0, 0, 255}},
      {"hue_350_plus_20_is_10", kHue350, 20, 0, 0, {255, 43, 0}},
      {"value_lowered", {255, 0, 0}, 0, 0, -55, {200, 0, 0}},
      {"saturation_past_255_wraps_to_grey", {255, 0, 0}, 0, 1, 0, {255, 255, 255}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Picture source = Make_Plain(3, 1, true, c.colour);
    const Picture result(Create_HSV_Adjusted_Masked_Bitmap(Bitmap_Object(source.Get()), kFlags,
                                                           c.dh, c.ds, c.dv));
    ASSERT_TRUE(result);
    EXPECT_EQ(Pixel(result.Get(), 0, 0), c.out);
    EXPECT_EQ(Pixel(result.Get(), 1, 0), c.colour);
    EXPECT_EQ(Pixel(result.Get(), 2, 0), c.colour);
  }
}

TEST(MaskedAdjust, XORTwiceWithTheSameMaskRestoresThePicture) {
  for (const bool rgb : {true, false}) {
    SCOPED_TRACE(rgb ? "rgb" : "grey");
    const Picture source = Make_Numbered(3, 1, rgb);
    const Picture once(Create_XORed_Masked_Bitmap(Bitmap_Object(source.Get()), kFlags));
    ASSERT_TRUE(once);
    const Color_Bytes p = Pixel(source.Get(), 0, 0);
    // Taking a byte from 255 flips all its bits, the same as XOR with 0xFF.
    const Color_Bytes inverted{static_cast<std::uint8_t>(255 - p.red),
                               static_cast<std::uint8_t>(255 - p.green),
                               static_cast<std::uint8_t>(255 - p.blue)};
    // Checked before the second pass, since an operation that did nothing would also bring the
    // picture back.
    EXPECT_EQ(Pixel(once.Get(), 0, 0), inverted);
    EXPECT_EQ(Pixel(once.Get(), 1, 0), Pixel(source.Get(), 1, 0));
    const Picture twice(Create_XORed_Masked_Bitmap(Bitmap_Object(once.Get()), kFlags));
    ASSERT_TRUE(twice);
    // Comparing the whole pictures covers the unselected pixels as well as the restored one.
    EXPECT_EQ(Pixels(twice.Get()), Pixels(source.Get()));
  }
}

TEST(MaskedAdjust, RGBSetBlendsByTheWeightMask) {
  // Here the mask bytes are weights from 0 to 255, not flags: 0 keeps the old colour and 255
  // replaces it.
  const std::vector<std::uint8_t> weights = {128, 0, 255, 1};
  // Each channel is (old x (255 - weight) + new x weight) / 255, rounded down. From 100 to 0 at
  // weight 128 that is 12700 / 255 = 49.8, so 49; from 100 to 200 it is 38300 / 255 = 150.2, so
  // 150. At weight 1 a change of 100 moves a channel by less than one level: 100 to 0 gives 99,
  // but 100 to 200 stays at 100.
  const struct {
    const char* name;
    bool rgb;
    Color_Bytes colour;
    std::int32_t r, g, b;
    std::vector<Color_Bytes> out;
  } cases[] = {
      {"halfway_between_black_and_white", true, {0, 0, 0}, 255, 255, 255,
       {{128, 128, 128}, {0, 0, 0}, {255, 255, 255}, {1, 1, 1}}},
      {"each_channel_its_own_value", true, {100, 100, 100}, 0, 200, 100,
       {{49, 150, 100}, {100, 100, 100}, {0, 200, 100}, {99, 100, 100}}},
      {"grey_uses_red", false, {100, 100, 100}, 200, 0, 0,
       {{150, 150, 150}, {100, 100, 100}, {200, 200, 200}, {100, 100, 100}}},
      // Values are bytes: 0x1FF is 255.
      {"values_taken_as_bytes", true, {0, 0, 0}, 0x1FF, -1, 256,
       {{128, 128, 0}, {0, 0, 0}, {255, 255, 0}, {1, 1, 0}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Picture source = Make_Plain(4, 1, c.rgb, c.colour);
    const Picture result(Create_RGB_Set_Masked_Bitmap(Bitmap_Object(source.Get()), weights, c.r,
                                                      c.g, c.b));
    ASSERT_TRUE(result);
    EXPECT_EQ(Pixels(result.Get()), c.out);
  }
}

TEST(MaskedAdjust, RGBWeightSetBlendsEachChannelByItsOwnWeight) {
  const Picture source = Make_Numbered(3, 1, true);
  // Each pair is a value and its weight. With all three weights 0, even the selected pixel must
  // keep its colour, whatever the values 255 and 0 say.
  const Picture copy(Create_RGB_Weight_Set_Masked_Bitmap(Bitmap_Object(source.Get()), kFlags,
                                                         {255, 0}, {0, 0}, {255, 0}));
  ASSERT_TRUE(copy);
  EXPECT_EQ(Pixels(copy.Get()), Pixels(source.Get()));

  const Picture plain = Make_Plain(3, 1, true, {100, 100, 100});
  // Red has the full weight and becomes 7 outright, while the other two channels are mixed with
  // the old 100.
  const Picture set(Create_RGB_Weight_Set_Masked_Bitmap(Bitmap_Object(plain.Get()), kFlags,
                                                        {7, 255}, {200, 128}, {0, 0x100 | 64}));
  ASSERT_TRUE(set);
  // Green: (100 x 127 + 200 x 128) / 255; blue's weight 0x140 is the byte 64.
  EXPECT_EQ(Pixel(set.Get(), 0, 0), (Color_Bytes{7, 150, 74}));
  // Blue above is 100 x 191 / 255 = 74.9, rounded down to 74. This pixel has only the higher bits
  // of its flag set and so keeps its 100s.
  EXPECT_EQ(Pixel(set.Get(), 1, 0), (Color_Bytes{100, 100, 100}));
}

TEST(MaskedAdjust, HSVWeightSetMovesHueAcrossTheShorterArc) {
  // The way from 350 to 10 is +20 across the zero point, and 20 x 128 / 255 is about 10, which
  // lands on 360, that is 0. A hue of 370 is first brought to 10 and gives the same result. For
  // the value, 255 x 127 / 255 = 127. Where a weight is 0 the value beside it is ignored, as with
  // hue 200 in the third case.
  const struct {
    const char* name;
    Color_Bytes colour;
    Weighted_Value hue, saturation, value;
    Color_Bytes out;
  } cases[] = {
      // Hue 350 halfway to hue 10 lands on 0 (pure red), not on 180 (cyan).
      {"hue_350_towards_10_crosses_red", kHue350, {10, 128}, {0, 0}, {0, 0}, {255, 0, 0}},
      {"hue_value_beyond_the_circle_wraps", kHue350, {370, 128}, {0, 0}, {0, 0}, {255, 0, 0}},
      {"all_weights_zero_keep_the_colour", {255, 0, 0}, {200, 0}, {0, 0}, {0, 0}, {255, 0, 0}},
      {"saturation_set_to_zero", {255, 0, 0}, {0, 0}, {0, 255}, {0, 0}, {255, 255, 255}},
      {"value_halfway_to_black", {255, 0, 0}, {0, 0}, {0, 0}, {0, 128}, {127, 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Picture source = Make_Plain(3, 1, true, c.colour);
    const Picture result(Create_HSV_Weight_Set_Masked_Bitmap(Bitmap_Object(source.Get()), kFlags,
                                                             c.hue, c.saturation, c.value));
    ASSERT_TRUE(result);
    EXPECT_EQ(Pixel(result.Get(), 0, 0), c.out);
    EXPECT_EQ(Pixel(result.Get(), 2, 0), c.colour);
  }
}

// A 5 x 5 Flag mask with the given pixels selected.
std::vector<std::uint8_t> Square_Mask(int left, int top, int side) {
  // The mask is stored row by row, so Square_Mask(1, 1, 3) sets 6 to 8, 11 to 13 and 16 to 18. The
  // square must lie inside the 5 x 5 area: a column past 4 would run into the next row, and a row
  // past 4 beyond the end of the mask.
  std::vector<std::uint8_t> mask(25, 0);
  for (int y = top; y < top + side; ++y)
    for (int x = left; x < left + side; ++x) mask[static_cast<std::size_t>(y * 5 + x)] = 1;
  return mask;
}

TEST(MaskedAdjust, EdgeBorderDrawsTwoRingsInsideTheSelection) {
  // The fill is neither black nor white, so a pixel that was kept cannot be mistaken for one that
  // was drawn.
  constexpr Color_Bytes kGrey{90, 90, 90};
  constexpr Color_Bytes kWhite{255, 255, 255};
  constexpr Color_Bytes kBlack{0, 0, 0};
  const struct {
    const char* name;
    bool rgb;
    bool inner_white;
    // The adjacent literals join into one string of 25 characters, drawn as the picture looks. In
    // a selected square of side 3 the outer ring takes the eight border pixels and leaves just the
    // centre for the inner ring.
    const char* rows;  // o outer ring, i inner ring, . kept
    int left, top, side;
  } cases[] = {
      {"square_3_inner_white", true, true,
       "....."
       ".ooo."
       ".oio."
       ".ooo."
       ".....", 1, 1, 3},
      {"square_3_inner_black_on_grey", false, false,
       "....."
       ".ooo."
       ".oio."
       ".ooo."
       ".....", 1, 1, 3},
      // The picture's edge counts as outside; the third ring keeps its colour.
      {"whole_picture", true, true,
       "ooooo"
       "oiiio"
       "oi.io"
       "oiiio"
       "ooooo", 0, 0, 5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Picture source = Make_Plain(5, 5, c.rgb, kGrey);
    // The mask is a temporary that lives until the end of this declaration, long enough for the
    // call that reads it.
    const Picture result(Create_Edge_Masked_Bitmap(Bitmap_Object(source.Get()),
                                                   Square_Mask(c.left, c.top, c.side),
                                                   c.inner_white));
    ASSERT_TRUE(result);
    for (int y = 0; y < 5; ++y) {
      for (int x = 0; x < 5; ++x) {
        const char ring = c.rows[y * 5 + x];
        // The two rings have opposite colours, so the flag for a white inner ring also decides the
        // outer one: black around white, or white around black.
        const Color_Bytes expected = ring == 'o'   ? (c.inner_white ? kBlack : kWhite)
                                     : ring == 'i' ? (c.inner_white ? kWhite : kBlack)
                                                   : kGrey;
        EXPECT_EQ(Pixel(result.Get(), x, y), expected) << x << "," << y;
      }
    }
  }
}

TEST(MaskedAdjust, RefusedFormatsAndMissingMasksGiveNoBitmap) {
  const Picture rgb = Make_Plain(3, 1, true, {1, 2, 3});
  const Picture grey = Make_Grey(3, 1, 9);
  // Two bytes for a picture of three pixels: every byte selects, so the length is the only thing
  // wrong with this mask.
  const std::vector<std::uint8_t> short_mask(2, 1);
  const std::span<const std::uint8_t> none;
  using Call = std::function<HBITMAP(const Bitmap_Object&, std::span<const std::uint8_t>)>;
  // The lambdas give operations with different parameters one common signature, so the same five
  // checks serve them all. The HSV operations and the one with a weight for each channel accept
  // colour pictures only; the others take grey as well.
  const struct {
    const char* name;
    Call call;
    bool takes_grey;
  } operations[] = {
      {"rgb_adjust", [](auto& b, auto m) { return Create_RGB_Adjusted_Masked_Bitmap(b, m, 1, 1, 1); }, true},
      {"hsv_adjust", [](auto& b, auto m) { return Create_HSV_Adjusted_Masked_Bitmap(b, m, 1, 1, 1); }, false},
      {"xor", [](auto& b, auto m) { return Create_XORed_Masked_Bitmap(b, m); }, true},
      {"rgb_set", [](auto& b, auto m) { return Create_RGB_Set_Masked_Bitmap(b, m, 1, 1, 1); }, true},
      {"rgb_weight_set",
       [](auto& b, auto m) { return Create_RGB_Weight_Set_Masked_Bitmap(b, m, {}, {}, {}); }, false},
      {"hsv_weight_set",
       [](auto& b, auto m) { return Create_HSV_Weight_Set_Masked_Bitmap(b, m, {}, {}, {}); }, false},
      {"edge", [](auto& b, auto m) { return Create_Edge_Masked_Bitmap(b, m, true); }, true},
  };
  for (const auto& op : operations) {
    SCOPED_TRACE(op.name);
    // The valid call comes first. It shows that the operation works with these arguments, so a
    // missing bitmap below is due to the one input that was changed.
    EXPECT_TRUE(Picture(op.call(Bitmap_Object(rgb.Get()), kFlags)));
    EXPECT_EQ(static_cast<bool>(Picture(op.call(Bitmap_Object(grey.Get()), kFlags))), op.takes_grey);
    EXPECT_FALSE(Picture(op.call(Bitmap_Object(rgb.Get()), none)));
    EXPECT_FALSE(Picture(op.call(Bitmap_Object(rgb.Get()), short_mask)));
    // A default Bitmap_Object has had no bitmap given to it, and the operation must return nothing
    // for it even though the mask is usable.
    EXPECT_FALSE(Picture(op.call(Bitmap_Object(), kFlags)));
  }
}

}  // namespace
}  // namespace pelorix::masked_adjust_test
