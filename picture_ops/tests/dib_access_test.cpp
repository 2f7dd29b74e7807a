/*
 * Checks the bitmap access functions against bitmaps built in memory: reading a format, preparing
 * a byte array shaped like the pixel memory, writing that array back, and making the colour ramps.
 * The array and the Pixel helper count rows in opposite directions, since row 0 of the array is
 * the bottom of the picture and row 0 of Pixel is the top. Output variables are preset to values
 * that a real result would not give, so a test can tell an untouched output from a written one.
 * The bitmap count is process-wide and is therefore compared as a difference from a reading taken
 * within the test.
 */
#include "picture_ops/dib_access.h"

#include <cstdint>

#include <gtest/gtest.h>

#include "picture_ops/color_tables.h"
#include "picture_ops/testing/test_bitmaps.h"
#include "picture_ops/wrappers.h"
#include "platform/core/bitmap.h"

namespace korvo {
namespace {

using testing::Make_Bitmap;
using testing::Owned;
using testing::Pixel;
using testing::RGB;

// A counted section of any depth with a colour table of the given colour at 8 bits.
platform::HBITMAP Make_Section(std::int32_t width, std::int32_t height, int bits,
                               platform::RGBQUAD palette_entry = {}) {
  platform::BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(platform::BITMAPINFOHEADER);
  info.bmiHeader.biWidth = width;
  // A positive height makes the section bottom-up, so the first row in memory is the lowest row of
  // the picture.
  info.bmiHeader.biHeight = height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = static_cast<platform::WORD>(bits);
  info.bmiHeader.biCompression = platform::BI_RGB;
  for (auto& entry : info.bmiColors) entry = palette_entry;
  void* pixels = nullptr;
  return Count_New_Bitmap(
      platform::CreateDIBSection(nullptr, &info, platform::DIB_RGB_COLORS, &pixels));
}

// The byte count is reported even where the format is refused: a 32-bit section answers false with
// 4, and a 1-bit section false with 0. Width and height are written only on success.
TEST(DIBFormat, DepthsAndKinds) {
  struct Case {
    const char* name;
    int bits;
    bool device;
    bool format;
    std::int32_t bytes_per_pixel;
  };
  const Case cases[] = {
      {"8-bit section", 8, false, true, 1},    {"24-bit section", 24, false, true, 3},
      {"32-bit section", 32, false, false, 4}, {"16-bit section", 16, false, false, 2},
      {"1-bit section", 1, false, false, 0},   {"device bitmap", 24, true, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    platform::HBITMAP handle;
    if (c.device) {
      platform::BITMAPINFO info{};
      // The fields go in header order: size, width 5, height 3, one plane, 24 bits. The depth
      // would be acceptable in a section, so the refusal comes from the kind of bitmap.
      info.bmiHeader = {
          sizeof(platform::BITMAPINFOHEADER), 5, 3, 1, 24, platform::BI_RGB, 0, 0, 0, 0, 0};
      handle = Count_New_Bitmap(platform::create_device_bitmap(&info));
    } else {
      handle = Make_Section(5, 3, c.bits);
    }
    Owned bitmap(handle);
    ASSERT_NE(bitmap.get(), nullptr);
    std::int32_t width = -1, height = -1, bytes_per_pixel = -1;
    EXPECT_EQ(Get_DIB_Format(bitmap.get(), width, height, bytes_per_pixel), c.format);
    EXPECT_EQ(bytes_per_pixel, c.bytes_per_pixel);
    EXPECT_EQ(width, c.format ? 5 : -1);
    EXPECT_EQ(height, c.format ? 3 : -1);

    // Success here does not promise a usable size, because a device bitmap answers true with 0 by
    // 0.
    std::int32_t w = -1, h = -1;
    EXPECT_TRUE(Get_Bitmap_Dimensions(bitmap.get(), w, h));
    EXPECT_EQ(w, c.device ? 0 : 5);
    EXPECT_EQ(h, c.device ? 0 : 3);
  }
}

TEST(DIBFormat, InvalidHandlesLeaveTheOutputs) {
  platform::HBITMAP dead = Make_Section(2, 2, 24);
  // The copy keeps the old handle value for use after the delete, whatever Delete_Bitmap does to
  // its own argument.
  platform::HBITMAP stale = dead;
  Delete_Bitmap(dead);
  for (platform::HBITMAP handle : {static_cast<platform::HBITMAP>(nullptr), stale}) {
    std::int32_t width = 9, height = 9, bytes_per_pixel = 9;
    // With no bitmap behind the handle even the byte count stays at 9, unlike a live bitmap of a
    // refused depth, which still reports its own.
    EXPECT_FALSE(Get_DIB_Format(handle, width, height, bytes_per_pixel));
    EXPECT_EQ(bytes_per_pixel, 9);
    EXPECT_EQ(width, 9);
    EXPECT_FALSE(Get_Bitmap_Dimensions(handle, width, height));
    EXPECT_EQ(width, 0);  // these two are cleared first
    EXPECT_EQ(height, 0);
  }
}

TEST(DIBBytes, PrepareGivesAZeroedArrayOfThePixelMemory) {
  // The picture is filled with 9s so that an array of zeros proves the pixels were not copied into
  // it.
  Owned bitmap(Make_Bitmap(5, 3, 3, [](std::int32_t, std::int32_t) { return RGB{9, 9, 9}; }));
  DIB_Bytes bytes;
  std::int32_t width = 0, height = 0, bytes_per_pixel = 0;
  ASSERT_TRUE(Prepare_DIB_Bytes(bitmap.get(), bytes, width, height, bytes_per_pixel));
  EXPECT_EQ(bytes.stride, 16);  // 15 bytes padded to 4
  EXPECT_EQ(bytes.rows, 3);
  // 16 bytes a row times 3 rows makes 48, padding included.
  EXPECT_EQ(bytes.bytes, std::vector<std::uint8_t>(48, 0));

  Owned wide(Make_Section(2, 2, 32));
  EXPECT_FALSE(Prepare_DIB_Bytes(wide.get(), bytes, width, height, bytes_per_pixel));
  EXPECT_EQ(bytes_per_pixel, 4);
}

TEST(DIBBytes, SetWritesMemoryRowsBottomRowFirst) {
  // Two pixels of 3 bytes fill 6 bytes, padded to a stride of 8. Bytes lie in the order blue,
  // green, red, so byte 5 of a row is the red of its second pixel.
  Owned bitmap(Make_Bitmap(2, 2, 3, [](std::int32_t, std::int32_t) { return RGB{}; }));
  DIB_Bytes bytes;
  std::int32_t width = 0, height = 0, bytes_per_pixel = 0;
  ASSERT_TRUE(Prepare_DIB_Bytes(bitmap.get(), bytes, width, height, bytes_per_pixel));
  bytes.at(0, 0) = 1;    // blue of the bottom-left pixel
  bytes.at(5, 1) = 200;  // red of the top-right pixel
  // The target is a variable of its own because Set_DIB_Bytes can replace it, as it does for a
  // null target. Here source and target are the same bitmap, which is written in place.
  platform::HBITMAP target = bitmap.get();
  ASSERT_TRUE(Set_DIB_Bytes(bitmap.get(), target, bytes));
  EXPECT_EQ(Pixel(bitmap.get(), 0, 1), (RGB{0, 0, 1}));
  EXPECT_EQ(Pixel(bitmap.get(), 1, 0), (RGB{200, 0, 0}));

  // The array needs all 8 x 2 = 16 bytes; with 15 the write is refused.
  DIB_Bytes short_array = bytes;
  short_array.bytes.pop_back();
  EXPECT_FALSE(Set_DIB_Bytes(bitmap.get(), target, short_array));
}

TEST(DIBBytes, SetMakesANullTargetLikeTheSourceWithAGreyPalette) {
  // The source palette is one colour that is not grey, so a grey ramp in the new bitmap cannot
  // have been copied from it.
  Owned source(Make_Section(3, 2, 8, platform::RGBQUAD{10, 200, 30, 0}));
  DIB_Bytes bytes;
  std::int32_t width = 0, height = 0, bytes_per_pixel = 0;
  ASSERT_TRUE(Prepare_DIB_Bytes(source.get(), bytes, width, height, bytes_per_pixel));
  bytes.at(2, 1) = 77;
  // Read after the source exists, so the new target alone accounts for the difference of one.
  const std::int32_t count = Get_Bitmap_Count();
  platform::HBITMAP made = nullptr;
  ASSERT_TRUE(Set_DIB_Bytes(source.get(), made, bytes));
  Owned target(made);
  EXPECT_EQ(Get_Bitmap_Count(), count + 1);
  std::int32_t w = 0, h = 0, bpp = 0;
  ASSERT_TRUE(Get_DIB_Format(target.get(), w, h, bpp));
  EXPECT_EQ(w, 3);
  EXPECT_EQ(h, 2);
  EXPECT_EQ(bpp, 1);
  const auto palette = platform::dib_color_table(target.get());
  ASSERT_TRUE(palette.has_value());
  ASSERT_EQ(palette->size(), 256u);
  for (int i = 0; i < 256; ++i) {
    const auto level = static_cast<platform::BYTE>(i);
    EXPECT_EQ((*palette)[static_cast<std::size_t>(i)], (platform::RGBQUAD{level, level, level, 0}));
  }
  // Array row 1 of 2 is the top row, hence y = 0. The stored index 77 shows as grey 77 through the
  // ramp.
  EXPECT_EQ(Pixel(target.get(), 2, 0), (RGB{77, 77, 77}));

  // A source of refused depth makes no bitmap, and the null target stays null.
  Owned deep(Make_Section(2, 2, 32));
  platform::HBITMAP none = nullptr;
  EXPECT_FALSE(Set_DIB_Bytes(deep.get(), none, bytes));
  EXPECT_EQ(none, nullptr);
}

TEST(ColorRamps, HueStripSaturationValuePlaneAndSwatch) {
  const std::int32_t count = Get_Bitmap_Count();
  Owned strip(Create_Hue_Strip_Bitmap());
  Owned plane(Create_Saturation_Value_Bitmap(200));
  // Channels are clamped to 0 to 255, so 300 becomes 255 and -5 becomes 0, while 128 passes
  // unchanged.
  Owned swatch(Create_Color_Swatch_Bitmap(300, -5, 128));
  ASSERT_NE(strip.get(), nullptr);
  ASSERT_NE(plane.get(), nullptr);
  ASSERT_NE(swatch.get(), nullptr);
  EXPECT_EQ(Get_Bitmap_Count(), count + 3);

  std::int32_t w = 0, h = 0, bpp = 0;
  ASSERT_TRUE(Get_DIB_Format(strip.get(), w, h, bpp));
  EXPECT_EQ(w, 360);
  EXPECT_EQ(h, 1);
  for (std::int32_t x = 0; x < 360; ++x) {
    RGB expected;
    // The column is the hue in degrees, 0 to 359, at full saturation and value.
    HSV_To_RGB(x, 255, 255, expected.red, expected.green, expected.blue);
    EXPECT_EQ(Pixel(strip.get(), x, 0), expected) << x;
  }

  ASSERT_TRUE(Get_DIB_Format(plane.get(), w, h, bpp));
  EXPECT_EQ(w, 256);
  EXPECT_EQ(h, 256);
  // Value grows upward: the top row is full value, the bottom row black.
  for (const auto& [x, top_y] : {std::pair{0, 0}, {255, 0}, {128, 255}, {40, 100}}) {
    RGB expected;
    // The column is the saturation and the value is 255 less the row from the top: at (40, 100)
    // that is saturation 40 with value 155.
    HSV_To_RGB(200, x, 255 - top_y, expected.red, expected.green, expected.blue);
    EXPECT_EQ(Pixel(plane.get(), x, top_y), expected) << x << "," << top_y;
  }

  ASSERT_TRUE(Get_DIB_Format(swatch.get(), w, h, bpp));
  EXPECT_EQ(w, 8);
  EXPECT_EQ(h, 8);
  for (std::int32_t y = 0; y < 8; ++y) {
    for (std::int32_t x = 0; x < 8; ++x) EXPECT_EQ(Pixel(swatch.get(), x, y), (RGB{255, 0, 128}));
  }
}

}  // namespace
}  // namespace korvo
