/*
 * Exercises the chain from a level histogram to clip levels, to a stretch table, to a
 * contrast-stretched bitmap, and beside it the CMYK tables and the extraction of one colour
 * component as a grey bitmap. The CMYK parameters and tables are shared state that outlives a
 * call, so the fixture resets the parameters around each test, and the table tests set parameters
 * first, build second and read last. Owned holds the created bitmaps, and comparing the bitmap
 * count before and after a call shows whether it left exactly the bitmaps it returned.
 */
#include "picture_ops/components.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "picture_ops/color_tables.h"
#include "picture_ops/dib_access.h"
#include "picture_ops/testing/test_bitmaps.h"
#include "picture_ops/wrappers.h"

namespace korvo {
namespace {

using testing::Make_Bitmap;
using testing::Make_Solid;
using testing::Owned;
using testing::Pixel;
using testing::RGB;

// Levels first..last each with count pixels.
Histogram Even(std::int32_t first, std::int32_t last, std::int32_t count = 10) {
  Histogram h{};
  for (std::int32_t i = first; i <= last; ++i) h[static_cast<std::size_t>(i)] = count;
  return h;
}

// The clip functions take the pixel total apart from the histogram; summing it here keeps the two
// in agreement.
std::int32_t Total(const Histogram& h) {
  std::int32_t total = 0;
  for (const std::int32_t v : h) total += v;
  return total;
}

// Resetting before and after keeps a test that changes the parameters from affecting its
// neighbours, whatever order they run in. The reset covers the parameters and not the built
// tables, so a test that reads the tables builds them itself.
class ComponentsTest : public ::testing::Test {
 protected:
  // Every test starts from the start-up separation parameters.
  void SetUp() override { Set_CMYK_Parameters(0.5f, 0, 765); }
  void TearDown() override { Set_CMYK_Parameters(0.5f, 0, 765); }
};

TEST_F(ComponentsTest, ClipLevels) {
  struct Case {
    const char* name;
    Histogram histogram;
    float low_fraction, high_fraction;
    std::int32_t low, high;
  };
  Histogram two_spikes{};
  two_spikes[0] = 5;
  two_spikes[255] = 5;
  // The low end is the last level whose running count from below still fits in the clip, and the
  // high end mirrors it from above. Five percent of 1510 pixels is 75.5, taken as 76: levels 50 to
  // 56 hold 70 and fit, level 57 would make 80, so low is 56. With a clip of 0 the empty levels
  // still fit, which puts the end one level outside the occupied range.
  const Case cases[] = {
      {"clips of 0 stop on the last empty level", Even(10, 240), 0.0f, 0.0f, 9, 241},
      {"occupied ends give the ends", Even(0, 255), 0.0f, 0.0f, 0, 255},
      {"five percent of 151 levels of 10 clips 76 pixels", Even(50, 200), 0.05f, 0.05f, 56, 194},
      {"negative fractions keep the occupied ends", Even(30, 90), -1.0f, -1.0f, 30, 90},
      {"a spike at each end", two_spikes, 0.05f, 0.05f, 0, 255},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Both start at 1, a value that no row expects, so an output left unwritten is noticed.
    std::uint8_t low = 1, high = 1;
    Find_Histogram_Clip_Levels(c.histogram, Total(c.histogram), c.low_fraction, c.high_fraction,
                               low, high);
    EXPECT_EQ(low, c.low);
    EXPECT_EQ(high, c.high);
  }
}

TEST_F(ComponentsTest, StretchTables) {
  struct Case {
    const char* name;
    Histogram histogram;
    float shadow, highlight;
    // (input level, output level) pairs the table must hold
    std::vector<std::pair<std::int32_t, std::int32_t>> expected;
  };
  Histogram single{};
  single[120] = 40;
  Histogram two_pixels{};
  two_pixels[100] = 1;
  two_pixels[200] = 1;
  // The table is a straight line through the two ends, limited to 0 and 255. A clipped end maps to
  // 0 or 255, while an end kept by a negative clip maps to itself. With 40 kept and 141 going to
  // 255, level 90 gives 40 + 50 x 215 / 101 = 146.4, hence 146, and level 0 falls below zero and
  // is limited to 0.
  const Case cases[] = {
      // 10 pixels a level: half a percent of them (8) clips nothing, so the ends are the
      // empty levels 49 and 201; levels beyond a kept end follow the same slope.
      {"levels 50 to 200 with clips of half a percent",
       Even(50, 200),
       0.005f,
       0.005f,
       {{0, 0}, {49, 0}, {50, 2}, {51, 3}, {125, 128}, {200, 253}, {201, 255}}},
      {"clips of 0 stretch from the last empty levels",
       Even(10, 240),
       0.0f,
       0.0f,
       {{9, 0}, {10, 1}, {125, 128}, {240, 254}, {241, 255}}},
      {"a negative shadow clip keeps the low end",
       Even(40, 140),
       -1.0f,
       0.0f,
       {{0, 0}, {40, 40}, {90, 146}, {141, 255}}},
      {"a negative highlight clip keeps the high end",
       Even(40, 140),
       0.0f,
       -1.0f,
       {{39, 0}, {140, 140}, {200, 223}}},
      {"ends on one level give the identity",
       single,
       -1.0f,
       -1.0f,
       {{0, 0}, {119, 119}, {120, 120}, {255, 255}}},
      // One pixel at 100 and one at 200, half clipped at each end: a = 199 and b = 101.
      {"ends that cross give the identity",
       two_pixels,
       0.5f,
       0.5f,
       {{0, 0}, {100, 100}, {101, 101}, {255, 255}}},
      {"an empty histogram with negative clips gives the identity",
       Histogram{},
       -1.0f,
       -1.0f,
       {{0, 0}, {128, 128}, {255, 255}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Level_Table table{};
    Build_Stretch_Table(c.histogram, Total(c.histogram), c.shadow, c.highlight, table);
    for (const auto& [input, output] : c.expected) {
      EXPECT_EQ(table[static_cast<std::size_t>(input)], output) << "level " << input;
    }
    // A stretch must not reverse tones, whatever the clips; equal neighbours are allowed because
    // both limited ends are flat.
    for (std::size_t i = 1; i < 256; ++i) EXPECT_GE(table[i], table[i - 1]) << i;
  }
}

TEST_F(ComponentsTest, CMYKTablesFromTheStartUpValues) {
  Build_CMYK_Tables();
  const CMYK_Tables& tables = Current_CMYK_Tables();
  for (std::int32_t i = 0; i < 256; ++i) {
    // The start-up gamma of 0.5 squares the level, and a black start of 0 leaves the curve
    // unshifted.
    EXPECT_EQ(tables.black[static_cast<std::size_t>(i)],
              static_cast<std::int32_t>(std::nearbyint(i * i / 255.0)))
        << i;
  }
  // These two levels stand on either side of the point where removal begins under the start-up
  // threshold of 765.
  EXPECT_EQ(tables.removal[191], 0);
  EXPECT_EQ(tables.removal[192], 2);
  EXPECT_EQ(tables.removal[255], 128);
}

TEST_F(ComponentsTest, CMYKTablesWithABlackStart) {
  struct Case {
    const char* name;
    std::int32_t start;
    std::int32_t zero_through;  // black is 0 up to this level
    std::int32_t probe, probe_value;
  };
  // Levels above the start are spread over 255 - start steps, 155 for a start of 100. At 255 no
  // steps are left to divide by, so the whole table must be 0.
  const Case cases[] = {
      // 178 reads the curve at 255 - (77 x 255) \ 155 = 129: round(129 x 129 / 255) = 65.
      {"start 100 stretches the curve above it", 100, 100, 178, 65},
      {"start 254 leaves black only at 255", 254, 254, 255, 255},
      {"start 255 leaves no black", 255, 255, 255, 0},
      {"start beyond a byte acts as 255", 1000, 255, 255, 0},
      {"negative start acts as 0", -20, 0, 128, 64},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The parameters take effect in the tables through the build that follows; reading the tables
    // between the two calls would show the earlier ones.
    Set_CMYK_Parameters(0.5f, c.start, 765);
    Build_CMYK_Tables();
    const CMYK_Tables& tables = Current_CMYK_Tables();
    for (std::int32_t i = 0; i <= c.zero_through; ++i) {
      EXPECT_EQ(tables.black[static_cast<std::size_t>(i)], 0) << i;
    }
    EXPECT_EQ(tables.black[static_cast<std::size_t>(c.probe)], c.probe_value);
    for (std::size_t i = 1; i < 256; ++i) EXPECT_GE(tables.black[i], tables.black[i - 1]) << i;
  }
}

TEST_F(ComponentsTest, UnsetParametersTakeTheStartUpValues) {
  // Writing through the returned reference puts the kept parameters back to their unset state. The
  // build then has to store the start-up values as well as use them, which is why they are read
  // back afterwards.
  Kept_CMYK_Parameters() = CMYK_Parameters{};
  Build_CMYK_Tables();
  const CMYK_Parameters kept = Kept_CMYK_Parameters();
  EXPECT_EQ(kept.gamma, 0.5f);
  EXPECT_EQ(kept.black_start, 0);
  EXPECT_EQ(kept.removal_threshold, 765);
  EXPECT_EQ(Current_CMYK_Tables().black[128], 64);
}

TEST_F(ComponentsTest, ComponentsOfPureColours) {
  struct Case {
    const char* name;
    RGB colour;
    std::int32_t component;
    std::int32_t grey;
  };
  const RGB white{255, 255, 255}, black{0, 0, 0}, red{255, 0, 0}, cyan{0, 255, 255};
  // Ink components are stored inverted: 255 means no ink and 0 full ink. Black is therefore 0 in
  // the black component but 255 in cyan, since the black ink carries the darkness alone. Codes
  // that do not name one component, such as 7 or 0, still give a bitmap, filled with 0.
  const Case cases[] = {
      {"red of white", white, Component_Red, 255},
      {"luminance of white", white, Component_Luminance, 255},
      {"luminance of black", black, Component_Luminance, 0},
      {"black ink of white", white, Component_Black, 255},
      {"black ink of black", black, Component_Black, 0},
      {"cyan ink of white", white, Component_Cyan, 255},
      {"cyan ink of black", black, Component_Cyan, 255},
      {"cyan ink of red", red, Component_Cyan, 255},
      {"magenta ink of red", red, Component_Magenta, 0},
      {"yellow ink of red", red, Component_Yellow, 0},
      {"black ink of red", red, Component_Black, 255},
      {"red of red", red, Component_Red, 255},
      {"green of red", red, Component_Green, 0},
      {"luminance of red", red, Component_Luminance, 76},
      {"cyan ink of cyan", cyan, Component_Cyan, 0},
      {"magenta ink of cyan", cyan, Component_Magenta, 255},
      {"blue of cyan", cyan, Component_Blue, 255},
      {"luminance of cyan", cyan, Component_Luminance, 178},
      {"no single component", red, 7, 0},
      {"unknown code", white, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Owned picture(Make_Solid(3, 2, c.colour));
    // Counted after the source picture exists, so the expected rise of one is the component bitmap
    // itself.
    const std::int32_t count = Get_Bitmap_Count();
    Owned component(Create_Component_Bitmap(picture.get(), c.component));
    ASSERT_NE(component.get(), nullptr);
    EXPECT_EQ(Get_Bitmap_Count(), count + 1);
    std::int32_t w = 0, h = 0, bpp = 0;
    ASSERT_TRUE(Get_DIB_Format(component.get(), w, h, bpp));
    // The result has one byte a pixel, so its grey level can be read from the red part of Pixel.
    EXPECT_EQ(bpp, 1);
    EXPECT_EQ(w, 3);
    EXPECT_EQ(h, 2);
    for (std::int32_t y = 0; y < 2; ++y) {
      for (std::int32_t x = 0; x < 3; ++x) EXPECT_EQ(Pixel(component.get(), x, y).red, c.grey);
    }
  }
}

TEST_F(ComponentsTest, ComponentsKeepEachPixelInPlace) {
  Owned picture(Make_Bitmap(5, 3, 3, [](std::int32_t x, std::int32_t y) {
    // Red changes along x, green along y and blue along both, so a swapped channel, axis or row
    // order shows up. A row of five three-byte pixels is 15 bytes, which a DIB pads to 16, so the
    // row stride is tested too.
    return RGB{40 * x, 70 * y, 10 + x + y};
  }));
  Owned green(Create_Component_Bitmap(picture.get(), Component_Green));
  Owned luminance(Create_Component_Bitmap(picture.get(), Component_Luminance));
  ASSERT_NE(green.get(), nullptr);
  ASSERT_NE(luminance.get(), nullptr);
  for (std::int32_t y = 0; y < 3; ++y) {
    for (std::int32_t x = 0; x < 5; ++x) {
      const RGB c = Pixel(picture.get(), x, y);
      EXPECT_EQ(Pixel(green.get(), x, y).red, c.green);
      EXPECT_EQ(Pixel(luminance.get(), x, y).red, RGB_Luminance(c.red, c.green, c.blue));
    }
  }
}

TEST_F(ComponentsTest, GreyPicturesGiveThemselvesForEveryComponent) {
  Owned grey(Make_Bitmap(4, 2, 1, [](std::int32_t x, std::int32_t y) {
    return RGB{30 * x + 100 * y, 0, 0};
  }));
  // The list includes 7, which gives 0 for a colour picture; a one-byte picture must come back
  // unchanged even for that code.
  for (const std::int32_t component : {1, 2, 4, 8, 16, 32, 64, 128, 7}) {
    SCOPED_TRACE(component);
    Owned out(Create_Component_Bitmap(grey.get(), component));
    ASSERT_NE(out.get(), nullptr);
    for (std::int32_t y = 0; y < 2; ++y) {
      for (std::int32_t x = 0; x < 4; ++x)
        EXPECT_EQ(Pixel(out.get(), x, y), Pixel(grey.get(), x, y));
    }
  }
}

TEST_F(ComponentsTest, ComponentOfNoPictureIsRefused) {
  const std::int32_t count = Get_Bitmap_Count();
  EXPECT_EQ(Create_Component_Bitmap(nullptr, Component_Red), nullptr);
  EXPECT_EQ(Get_Bitmap_Count(), count);
}

TEST_F(ComponentsTest, ContrastOptimisationPerChannel) {
  // Red runs 50..200 across the picture, green stays 100, blue runs 0..255.
  Owned picture(Make_Bitmap(151, 2, 3, [](std::int32_t x, std::int32_t) {
    // With 151 columns x runs to 150, which takes red to 200 and blue to 150 x 255 / 150 = 255.
    return RGB{50 + x, 100, x * 255 / 150};
  }));
  const std::int32_t count = Get_Bitmap_Count();
  // Mode 2 stretches the channels separately, each from its own histogram, so the three channels
  // here can show three different results.
  Owned stretched(Contrast_Optimize_Bitmap(picture.get(), 0.0f, 0.0f, 2));
  ASSERT_NE(stretched.get(), nullptr);
  EXPECT_EQ(Get_Bitmap_Count(), count + 1);
  // Red stretches from the empty levels 49 and 201: 50 maps to 2, 200 to 253.
  EXPECT_EQ(Pixel(stretched.get(), 0, 0).red, 2);
  EXPECT_EQ(Pixel(stretched.get(), 150, 0).red, 253);
  // A channel on one level, with clips of 0, stretches 99..101 over the whole range.
  EXPECT_EQ(Pixel(stretched.get(), 70, 1).green, 128);
  // Blue already fills the range.
  EXPECT_EQ(Pixel(stretched.get(), 150, 1).blue, 255);
  EXPECT_EQ(Pixel(stretched.get(), 0, 1).blue, 0);
}

TEST_F(ComponentsTest, ContrastOptimisationModes) {
  Owned picture(Make_Bitmap(16, 16, 3, [](std::int32_t x, std::int32_t y) {
    return RGB{60 + x * 8, 60 + y * 8, 100};
  }));
  const std::int32_t count = Get_Bitmap_Count();
  // Modes other than 1 and 2 are refused with a null result, and the unchanged count shows that no
  // bitmap is left behind.
  EXPECT_EQ(Contrast_Optimize_Bitmap(picture.get(), 0.005f, 0.005f, 3), nullptr);
  EXPECT_EQ(Contrast_Optimize_Bitmap(picture.get(), 0.005f, 0.005f, 0), nullptr);
  EXPECT_EQ(Get_Bitmap_Count(), count);
  Owned luminance(Contrast_Optimize_Bitmap(picture.get(), 0.005f, 0.005f, 1));
  ASSERT_NE(luminance.get(), nullptr);
  EXPECT_EQ(Get_Bitmap_Count(), count + 1);
  EXPECT_EQ(Contrast_Optimize_Bitmap(nullptr, 0.005f, 0.005f, 2), nullptr);
  EXPECT_EQ(Get_Bitmap_Count(), count + 1);
}

// Given the luminance histogram already counted, the luminance stretch maps the picture once:
// on noisy grey and colour pictures, for clips at, inside and beyond the limits, off at either
// end, not a number, and so large that the ends cross, every pixel is what the count-less form
// gives, at one thread of the image library and at all of them.
TEST_F(ComponentsTest,
       ContrastFromACountedHistogramGivesThePixelsOfCountingItAgainAtEveryThreadCount) {
  const struct {
    float shadow, highlight;
  } clips[] = {{0.005f, 0.005f}, {0.0f, 0.0f},   {0.02f, 0.013f},  {-1.0f, 0.005f},
               {0.005f, -1.0f},  {-1.0f, -1.0f}, {0.5f, 0.5f},     {1e30f, 1e30f},
               {NAN, 0.01f},     {0.01f, NAN},   {0.37f, 0.0001f}, {0.0001f, 0.99f}};
  std::uint32_t noise = 127;
  // A linear congruential generator with a fixed seed makes the noise repeatable. Unsigned
  // overflow wraps by definition, and the top eight bits are taken because the low bits of such a
  // generator repeat after short periods.
  const auto next = [&noise] {
    noise = noise * 1664525u + 1013904223u;
    return static_cast<std::int32_t>(noise >> 24);
  };
  const auto all_pixels = [](platform::HBITMAP bitmap) {
    std::vector<RGB> pixels;
    std::int32_t width = 0, height = 0, bytes = 0;
    // A missing bitmap gives an empty list, and two empty lists would compare equal, so the caller
    // checks for null before comparing.
    if (bitmap == nullptr || !Get_DIB_Format(bitmap, width, height, bytes)) return pixels;
    for (std::int32_t y = 0; y < height; ++y)
      for (std::int32_t x = 0; x < width; ++x) pixels.push_back(Pixel(bitmap, x, y));
    return pixels;
  };
  const char* saved = std::getenv("PELORIX_THREADS");
  // The text is copied because setenv may invalidate the pointer that getenv returned; after this
  // line the pointer serves as a yes-or-no flag.
  const std::string kept = saved ? saved : "";
  for (const char* threads : {"1", "8"}) {
    setenv("PELORIX_THREADS", threads, 1);
    for (const std::int32_t bytes : {1, 3}) {
      // Levels bunched towards the middle, so that the clips fall inside the range.
      Owned picture(Make_Bitmap(701, 301, bytes, [&](std::int32_t, std::int32_t) {
        // Red falls in 64 to 191, green in 32 to 223 and blue in 0 to 255. Braces evaluate their
        // items from left to right, so the order of the calls to next is fixed.
        return RGB{64 + next() / 2, 32 + next() * 3 / 4, next()};
      }));
      Histogram luminance{};
      // One count serves the whole list of clips, since the histogram depends on the picture
      // alone.
      const std::int32_t total = Compute_Luminance_Histogram(picture.get(), luminance);
      ASSERT_EQ(total, 701 * 301);
      for (const auto& c : clips) {
        SCOPED_TRACE(std::string(threads) + " threads, " + std::to_string(bytes) + " bytes, " +
                     std::to_string(c.shadow) + " / " + std::to_string(c.highlight));
        // The noise runs on from picture to picture, so results are compared within one thread
        // count and not between the two.
        Owned counted(Contrast_Optimize_Bitmap(picture.get(), c.shadow, c.highlight, 1));
        Owned given(
            Contrast_Optimize_Bitmap(picture.get(), c.shadow, c.highlight, 1, luminance, total));
        ASSERT_NE(given.get(), nullptr);
        EXPECT_EQ(all_pixels(given.get()), all_pixels(counted.get()));
      }
    }
  }
  // A variable that was unset before must be removed again, as an empty value is not the same as
  // none.
  if (saved) {
    setenv("PELORIX_THREADS", kept.c_str(), 1);
  } else {
    unsetenv("PELORIX_THREADS");
  }
  // A count that failed, and the colour mode, take the count-less way.
  Owned picture(Make_Bitmap(5, 4, 3, [](std::int32_t x, std::int32_t y) {
    return RGB{40 * x, 30 * y, 90};
  }));
  Histogram empty{};
  // The total of -1 marks the count as failed. The empty histogram does not describe this picture,
  // so a table built from it would not be the picture's own.
  Owned failed(Contrast_Optimize_Bitmap(picture.get(), 0.0f, 0.0f, 1, empty, -1));
  Owned counted(Contrast_Optimize_Bitmap(picture.get(), 0.0f, 0.0f, 1));
  EXPECT_EQ(all_pixels(failed.get()), all_pixels(counted.get()));
  // Here the total of 20 matches the 5 x 4 pixels, so the mode alone has to make the call ignore
  // the given histogram.
  Owned colour(Contrast_Optimize_Bitmap(picture.get(), 0.0f, 0.0f, 2, empty, 20));
  Owned colour_counted(Contrast_Optimize_Bitmap(picture.get(), 0.0f, 0.0f, 2));
  EXPECT_EQ(all_pixels(colour.get()), all_pixels(colour_counted.get()));
}

}  // namespace
}  // namespace korvo
