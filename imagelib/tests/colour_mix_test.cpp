/*
 * Checks the channel mixer, in which each output channel is a weighted sum of the three inputs
 * times a scale, both in percent. Small builders prepare parameter sets; Mix_Pixel is then tested
 * on single colours, with and without the luminance correction. The same parameters next go
 * through the whole-bitmap call, which returns a new picture, and the patch call, which paints
 * into an existing one. Grey pictures are refused by both.
 */
#include "imagelib/colour_mix.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

#include "imagelib/tests/small_pictures.h"

namespace pelorix {
namespace {

using testing::Make_Numbered;
using testing::Make_Plain;
using testing::Picture;
using testing::Pixel;
using testing::Pixels;

// Each output takes its own input whole; no correction.
Mixer_Parameters Identity() {
  Mixer_Parameters p;
  p.red = {100, 0, 0, 100};
  p.green = {0, 100, 0, 100};
  p.blue = {0, 0, 100, 100};
  return p;
}

// Starts from Identity so that a change in the pixel can come only from the correction.
Mixer_Parameters With_Correction(Mix_Row luminance, std::int32_t mode, std::int32_t ratio) {
  Mixer_Parameters p = Identity();
  p.luminance = luminance;
  p.blend_mode = mode;
  p.blend_ratio = ratio;
  return p;
}

// The weights add up to 99, not 100, so white comes out as (3300 x 765 + 5000) / 10000 = 252.
Mixer_Parameters Thirds() {
  Mixer_Parameters p;
  p.red = p.green = p.blue = {33, 33, 33, 100};
  return p;
}

Mixer_Parameters Red_Blue_Swapped() {
  Mixer_Parameters p;
  p.red = {0, 0, 100, 100};
  p.green = {0, 100, 0, 100};
  p.blue = {100, 0, 0, 100};
  return p;
}

// Sums are rounded by adding 5000 before the division by 10000, and then limited to 0..255:
// doubling a red of 200 gives 400 and so 255, while a weight of -100 gives -200 and so 0.
TEST(ColourMixer, ChannelsAreScaledWeightedSums) {
  Mixer_Parameters doubled_red = Identity();
  doubled_red.red.scale = 200;
  Mixer_Parameters negative_red = Identity();
  negative_red.red.red_in = -100;
  // Weight times scale is already close to 2^62 here, and the input values would push the sum past
  // 64 bits, so the parameters have to be limited before they are multiplied.
  constexpr std::int32_t kHuge = std::numeric_limits<std::int32_t>::max();
  Mixer_Parameters huge;
  huge.red = huge.green = huge.blue = huge.luminance = {kHuge, kHuge, kHuge, kHuge};
  huge.blend_mode = kBlend_Always;
  huge.blend_ratio = kHuge;
  const struct {
    const char* name;
    Mixer_Parameters parameters;
    int r, g, b;
    Mixed_Pixel out;
  } cases[] = {
      {"identity", Identity(), 50, 100, 150, {50, 100, 150}},
      {"identity_keeps_the_extremes", Identity(), 0, 255, 1, {0, 255, 1}},
      // (3300 x 60 + 5000) / 10000 = 20 for every output.
      {"thirds_of_each_input", Thirds(), 10, 20, 30, {20, 20, 20}},
      {"thirds_of_white_fall_short", Thirds(), 255, 255, 255, {252, 252, 252}},
      {"red_and_blue_swapped", Red_Blue_Swapped(), 10, 20, 30, {30, 20, 10}},
      {"sums_above_255_are_limited", doubled_red, 200, 0, 0, {255, 0, 0}},
      {"negative_sums_are_limited", negative_red, 200, 7, 9, {0, 7, 9}},
      {"oversized_parameters_stay_in_range", huge, 10, 20, 30, {255, 255, 255}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Mix_Pixel(c.parameters, c.r, c.g, c.b), c.out);
  }
}

// The correction multiplies the pixel by target / luminance, which keeps its hue. For target 95
// the channels are 50 x 95 / 90 = 52.8, 105.6 and 158.3, rounded to 53, 106, 158; for target 70
// they are 39, 78, 117. Brighten and darken apply this only if the target lies on their side of
// the pixel's luminance, and a mode outside the known ones leaves the pixel as it was.
TEST(ColourMixer, LuminanceCorrectionPullsTowardsTheTarget) {
  // The pixel (50, 100, 150) has luminance 90. A luminance row of green at scale 100 gives
  // L = 100 and with ratio 50 the target 95 (brighter); at scale 50 L = 50 and the target 70.
  const Mix_Row brighter{0, 100, 0, 100};
  const Mix_Row darker{0, 100, 0, 50};
  const struct {
    const char* name;
    Mixer_Parameters parameters;
    Mixed_Pixel out;
  } cases[] = {
      {"always_brightens", With_Correction(brighter, kBlend_Always, 50), {53, 106, 158}},
      {"always_darkens", With_Correction(darker, kBlend_Always, 50), {39, 78, 117}},
      {"brighten_only_applies_when_brighter", With_Correction(brighter, kBlend_Brighten, 50),
       {53, 106, 158}},
      {"brighten_only_skips_darker", With_Correction(darker, kBlend_Brighten, 50), {50, 100, 150}},
      {"darken_only_applies_when_darker", With_Correction(darker, kBlend_Darken, 50), {39, 78, 117}},
      {"darken_only_skips_brighter", With_Correction(brighter, kBlend_Darken, 50), {50, 100, 150}},
      {"ratio_0_keeps_the_pixel", With_Correction(brighter, kBlend_Always, 0), {50, 100, 150}},
      {"unknown_mode_applies_nothing", With_Correction(brighter, 4, 50), {50, 100, 150}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Mix_Pixel(c.parameters, 50, 100, 150), c.out);
  }
}

// Scaling by target / luminance would divide by zero here, so the pixel takes the target itself in
// all three channels. The blend mode still decides first: 50 is brighter than 0, so darken leaves
// (1, 0, 0) alone.
TEST(ColourMixer, PixelOfLuminanceZeroTakesTheTargetGrey) {
  // (1, 0, 0) has luminance 0 but a luminance row of red at scale 10000 gives L = 100; with
  // ratio 50 the target is 50, which the pixel cannot be scaled to.
  const Mixer_Parameters p = With_Correction({100, 0, 0, 10000}, kBlend_Always, 50);
  EXPECT_EQ(Mix_Pixel(p, 1, 0, 0), (Mixed_Pixel{50, 50, 50}));
  EXPECT_EQ(Mix_Pixel(With_Correction({100, 0, 0, 10000}, kBlend_Brighten, 50), 1, 0, 0),
            (Mixed_Pixel{50, 50, 50}));
  EXPECT_EQ(Mix_Pixel(With_Correction({100, 0, 0, 10000}, kBlend_Darken, 50), 1, 0, 0),
            (Mixed_Pixel{1, 0, 0}));
  // Black has L = 0 as well, so the target is 0 and black stays black.
  EXPECT_EQ(Mix_Pixel(p, 0, 0, 0), (Mixed_Pixel{0, 0, 0}));
}

TEST(ColourMixer, BitmapIsMixedIntoColourOrGrey) {
  // Numbered pixels differ from one another, so a shifted or swapped position would break the
  // comparison as well as a wrong colour.
  const Picture source = Make_Numbered(4, 3, true);
  const Picture unchanged(Create_Color_Mixed_Bitmap(Bitmap_Object(source.Get()), Identity(), false));
  ASSERT_TRUE(unchanged);
  EXPECT_EQ(Pixels(unchanged.Get()), Pixels(source.Get()));

  const Picture plain = Make_Plain(3, 2, true, {50, 100, 150});
  const Picture swapped(Create_Color_Mixed_Bitmap(Bitmap_Object(plain.Get()), Red_Blue_Swapped(), false));
  ASSERT_TRUE(swapped);
  EXPECT_EQ(Pixel(swapped.Get(), 2, 1), (Color_Bytes{150, 100, 50}));
  // The source must keep its colours, since the mix goes into a new bitmap.
  EXPECT_EQ(Pixel(plain.Get(), 2, 1), (Color_Bytes{50, 100, 150}));

  // Grey output is the library's luminance of the mixed channels: 90 for (50, 100, 150).
  const Picture grey(Create_Color_Mixed_Bitmap(Bitmap_Object(plain.Get()), Red_Blue_Swapped(), true));
  ASSERT_TRUE(grey);
  const Bitmap_Object grey_bitmap(grey.Get());
  EXPECT_TRUE(grey_bitmap.Is_Grey());
  EXPECT_EQ(grey_bitmap.Width(), 3);
  EXPECT_EQ(grey_bitmap.Height(), 2);
  // The swapped pixel (150, 100, 50): (19660 x 150 + 38666 x 100 + 7209 x 50 + 32767) / 65536.
  EXPECT_EQ(Pixel(grey.Get(), 0, 0).red, 109);
}

// The refusal does not depend on the requested output: a grey source fails even when grey is
// wanted. A Bitmap_Object without a picture gives null too.
TEST(ColourMixer, OnlyRGBSourcesAreMixed) {
  const Picture grey = testing::Make_Grey(2, 2, 40);
  EXPECT_EQ(Create_Color_Mixed_Bitmap(Bitmap_Object(grey.Get()), Identity(), false), nullptr);
  EXPECT_EQ(Create_Color_Mixed_Bitmap(Bitmap_Object(grey.Get()), Identity(), true), nullptr);
  EXPECT_EQ(Create_Color_Mixed_Bitmap(Bitmap_Object(), Identity(), false), nullptr);
}

// The patch is 3 x 3 around the centre (2, 2), so it covers columns and rows 1 to 3. Pixels (0, 2)
// and (2, 4) lie outside and stay as they were although their effect is at full strength.
TEST(ColourMixer, PatchFormBlendsTheMixIntoTheRectangle) {
  const Picture source = Make_Plain(5, 5, true, {200, 100, 50});
  const Picture destination = Make_Plain(5, 5, true, {200, 100, 50});
  Bitmap_Object to(destination.Get());
  // The effect holds one weight for each pixel of the whole 5 x 5 picture, not of the patch, and
  // is indexed by row x 5 + column; 65535 is full strength.
  std::vector<std::uint16_t> effect(25, 65535);
  effect[2 * 5 + 3] = 32768;  // (3, 2) at half strength
  ASSERT_TRUE(Color_Mix_Bitmap_Patch(Bitmap_Object(source.Get()), to, 2, 2, 3, 3, effect,
                                     Red_Blue_Swapped()));
  EXPECT_EQ(Pixel(destination.Get(), 1, 1), (Color_Bytes{50, 100, 200}));
  // At 32768 / 65535, red goes from 200 towards 50 and lands at 124.999, which is cut to 124,
  // while blue rises from 50 to just over 125.
  EXPECT_EQ(Pixel(destination.Get(), 3, 2), (Color_Bytes{124, 100, 125}));
  EXPECT_EQ(Pixel(destination.Get(), 0, 2), (Color_Bytes{200, 100, 50}));
  EXPECT_EQ(Pixel(destination.Get(), 2, 4), (Color_Bytes{200, 100, 50}));

  // A grey picture cannot be mixed: the dab fails and paints nothing.
  const Picture grey_source = testing::Make_Grey(5, 5, 60);
  // Source and destination start out equal, so comparing them after the failed call shows whether
  // anything was painted.
  const Picture grey_destination = testing::Make_Grey(5, 5, 60);
  Bitmap_Object grey_to(grey_destination.Get());
  EXPECT_FALSE(Color_Mix_Bitmap_Patch(Bitmap_Object(grey_source.Get()), grey_to, 2, 2, 3, 3,
                                      effect, Red_Blue_Swapped()));
  EXPECT_EQ(Pixels(grey_destination.Get()), Pixels(grey_source.Get()));
}

}  // namespace
}  // namespace pelorix
