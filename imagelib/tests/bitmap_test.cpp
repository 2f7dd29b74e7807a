/*
 * Checks how bitmap sections store pixels and how Bitmap_Object and the exported functions read,
 * write, copy and convert them. A typical test makes a section with Create or
 * Create_Empty_Bitmap_CPP, gives the handle to an Owned for deletion, writes rows, and compares
 * what Picture_Rows or Memory reads back. Picture_Rows shows rows counted from 1 at the top, red
 * first, while Memory shows the raw bytes, so component order, padding and row direction can be
 * checked apart. The rotation must be set before rows are written, because it decides where they
 * land.
 */
#include "imagelib/bitmap.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "imagelib/exports/pelorix.h"
#include "platform/core/bitmap.h"

namespace pelorix::bitmap_test {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Deletes the sections a test makes, so the handle table shows no leak.
struct Owned {
  HBITMAP handle = nullptr;
  explicit Owned(HBITMAP h) : handle(h) {}
  ~Owned() {
    // Null stands for a refused creation, or for an object that a test deleted itself and then
    // cleared here to prevent a second delete.
    if (handle != nullptr) platform::DeleteObject(handle);
  }
  Owned(const Owned&) = delete;
  Owned& operator=(const Owned&) = delete;
};

// The picture a section holds, row by row from the top, as Get_Row reads it.
std::vector<Bytes> Picture_Rows(const Bitmap_Object& bitmap, std::size_t row_size) {
  std::vector<Bytes> rows;
  for (std::int32_t r = 1; r <= bitmap.Height(); ++r) {
    // The 0xEE filler makes a refused read visible: Get_Row leaves the buffer alone for a row
    // outside the picture, and zeros could pass for black pixels.
    Bytes row(row_size, 0xEE);
    bitmap.Get_Row(r, row);
    rows.push_back(row);
  }
  return rows;
}

// Every byte of a section's memory, padding included, bottom row first.
Bytes Memory(const Bitmap_Object& bitmap) {
  Bytes out;
  for (std::int32_t k = 0; k < bitmap.Height(); ++k) {
    // k follows the order of rows in memory, not in the picture. The whole stride is copied, so a
    // row of 2 RGB pixels gives 8 bytes: 6 of pixels and 2 of padding.
    const std::uint8_t* row = bitmap.Memory_Row(k);
    out.insert(out.end(), row, row + bitmap.Stride());
  }
  return out;
}

TEST(EmptyBitmap, MadeForTheThreeFormatsOnly) {
  // A row is rounded up to whole bytes and then to a multiple of 4: 5 RGB pixels need 15 bytes and
  // get 16, 5 bilevel pixels need 1 byte and get 4, and 4 RGB pixels fill 12 exactly. Other sample
  // formats, and sizes of zero or less, give a null handle.
  const struct {
    const char* name;
    std::int32_t width, height, samples, sample_bits;
    bool made;
    int bits_per_pixel;
    int stride;
  } cases[] = {
      {"rgb_rows_of_15_bytes_and_1_padding", 5, 3, 3, 8, true, 24, 16},
      {"grey_rows_padded_to_8", 5, 3, 1, 8, true, 8, 8},
      {"bilevel_rows_padded_to_4", 5, 3, 1, 1, true, 1, 4},
      {"rgb_row_already_a_multiple_of_4", 4, 1, 3, 8, true, 24, 12},
      {"three_samples_of_one_bit", 5, 3, 3, 1, false, 0, 0},
      {"two_samples", 5, 3, 2, 8, false, 0, 0},
      {"sixteen_bit_samples", 5, 3, 1, 16, false, 0, 0},
      {"zero_width", 0, 3, 3, 8, false, 0, 0},
      {"negative_height", 5, -3, 1, 8, false, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Owned bitmap(Create_Empty_Bitmap_CPP(c.width, c.height, c.samples, c.sample_bits));
    ASSERT_EQ(bitmap.handle != nullptr, c.made);
    if (!c.made) continue;
    platform::DIBSECTION ds{};
    ASSERT_EQ(platform::GetObject(bitmap.handle, sizeof ds, &ds), int(sizeof ds));
    EXPECT_EQ(ds.dsBm.bmWidth, c.width);
    EXPECT_EQ(ds.dsBm.bmHeight, c.height);
    EXPECT_EQ(ds.dsBm.bmBitsPixel, c.bits_per_pixel);
    EXPECT_EQ(ds.dsBm.bmWidthBytes, c.stride);
    EXPECT_GT(ds.dsBmih.biHeight, 0) << "sections are made bottom-up";
    const auto* bits = static_cast<const std::uint8_t*>(ds.dsBm.bmBits);
    EXPECT_EQ(Bytes(bits, bits + c.stride * c.height), Bytes(c.stride * c.height, 0));
  }
}

TEST(EmptyBitmap, BilevelZeroBitsAreWhiteAndGreyPaletteIsARamp) {
  Owned bilevel(Create_Empty_Bitmap_CPP(5, 3, 1, 1));
  const auto two = platform::dib_color_table(bilevel.handle);
  ASSERT_TRUE(two);
  // A new section is all zero bits, so this palette makes an empty bilevel page white, while an
  // empty grey one is black.
  EXPECT_EQ((*two)[0], (platform::RGBQUAD{255, 255, 255, 0}));
  EXPECT_EQ((*two)[1], (platform::RGBQUAD{0, 0, 0, 0}));

  Owned grey(Create_Empty_Bitmap_CPP(2, 2, 1, 8));
  const auto ramp = platform::dib_color_table(grey.handle);
  ASSERT_TRUE(ramp);
  ASSERT_EQ(ramp->size(), 256u);
  EXPECT_EQ((*ramp)[0], (platform::RGBQUAD{0, 0, 0, 0}));
  EXPECT_EQ((*ramp)[200], (platform::RGBQUAD{200, 200, 200, 0}));
}

TEST(SectionBytes, CountedIn64BitsAndHeldToTheSectionLimit) {
  // The size is stride * height. For 40000 x 40000 RGB that is 120000 * 40000 = 4,800,000,000
  // bytes, which in 32 bits would wrap to 505,032,704 and pass for a small section. The
  // 800,000,000 pixel row is refused for its stride of 2,400,000,000 bytes, although the total is
  // below 4 GiB.
  const struct {
    const char* name;
    std::int64_t width, height;
    int samples, sample_bits;
    std::optional<std::size_t> bytes;
  } cases[] = {
      {"rgb", 5, 3, 3, 8, 48},
      {"bilevel_width_10", 10, 2, 1, 1, 8},
      {"grey_one_pixel", 1, 1, 1, 8, 4},
      {"exactly_the_4_gib_limit", 65536, 65536, 1, 8, std::size_t{1} << 32},
      {"one_row_past_the_limit", 65536, 65537, 1, 8, std::nullopt},
      {"stride_past_2_gib", 800'000'000, 1, 3, 8, std::nullopt},
      {"product_past_4_gib_wraps_in_32_bits", 40000, 40000, 3, 8, std::nullopt},
      {"width_past_int32", std::int64_t{1} << 31, 1, 1, 1, std::nullopt},
      {"zero_height", 5, 0, 1, 8, std::nullopt},
      {"unsupported_pair", 5, 3, 3, 1, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Bitmap_Object::Section_Bytes(c.width, c.height, c.samples, c.sample_bits), c.bytes);
  }
  Bitmap_Object huge;
  EXPECT_FALSE(huge.Create(40000, 40000, 3, 8)) << "refused before any allocation";
  EXPECT_EQ(huge.Section(), nullptr);
}

TEST(BitmapRows, RgbIsStoredBlueGreenRedAndReadBackRedGreenBlue) {
  Bitmap_Object bitmap;
  ASSERT_TRUE(bitmap.Create(2, 1, 3, 8));
  Owned owned(bitmap.Section());
  const Bytes row = {10, 20, 30, 40, 50, 60};
  bitmap.Put_Row(1, row);
  // Looks at the memory as well as the picture, because a swap missing from both Put_Row and
  // Get_Row would still read back correctly.
  EXPECT_EQ(Memory(bitmap), (Bytes{30, 20, 10, 60, 50, 40, 0, 0}));
  EXPECT_EQ(Picture_Rows(bitmap, 6)[0], row);
}

// Rows "abcd" and "efgh" written into a 4 x 2 grey picture under each rotation, read back
// from the top of the section.
TEST(BitmapRows, RotationPlacesWrittenRows) {
  const struct {
    const char* name;
    int rotation;
    std::int32_t section_width;
    std::vector<std::string> rows;
  } cases[] = {
      {"none", 0, 4, {"abcd", "efgh"}},
      {"quarter_turn_counter_clockwise", 90, 2, {"dh", "cg", "bf", "ae"}},
      {"half_turn", 180, 4, {"hgfe", "dcba"}},
      {"quarter_turn_clockwise", 270, 2, {"ea", "fb", "gc", "hd"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Bitmap_Object bitmap;
    // Set before Create, which swaps the sides for a quarter turn: the 4 x 2 picture gets a
    // section 2 wide and 4 high. Rows are still passed at the picture's own width of 4.
    bitmap.Set_Rotation(c.rotation);
    ASSERT_TRUE(bitmap.Create(4, 2, 1, 8));
    Owned owned(bitmap.Section());
    EXPECT_EQ(bitmap.Width(), c.section_width);
    bitmap.Put_Row(1, Bytes{'a', 'b', 'c', 'd'});
    bitmap.Put_Row(2, Bytes{'e', 'f', 'g', 'h'});
    std::vector<std::string> got;
    // Get_Row does not undo the rotation but reads the section's own rows. At 90 the written row
    // "abcd" therefore appears as the first column, read from the bottom up.
    for (const Bytes& row : Picture_Rows(bitmap, static_cast<std::size_t>(c.section_width)))
      got.emplace_back(row.begin(), row.end());
    EXPECT_EQ(got, c.rows);
  }
}

TEST(BitmapRows, RotatedRgbRowsAndPlanesKeepTheirComponents) {
  for (int rotation : {90, 270}) {
    SCOPED_TRACE(rotation);
    Bitmap_Object bitmap;
    bitmap.Set_Rotation(rotation);
    ASSERT_TRUE(bitmap.Create(2, 1, 3, 8));  // a 1 x 2 section
    Owned owned(bitmap.Section());
    bitmap.Put_Row(1, Bytes{1, 2, 3, 4, 5, 6});
    // Takes one byte per pixel and follows the same rotation as Put_Row. Only the middle component
    // changes, so 2 and 5 become 7 and 8.
    bitmap.Put_Plane_Row(1, Bytes{7, 8}, 1);  // green
    const auto rows = Picture_Rows(bitmap, 3);
    // 90 puts the first pixel at the bottom, 270 at the top.
    const Bytes first = {1, 7, 3}, second = {4, 8, 6};
    EXPECT_EQ(rows, rotation == 90 ? (std::vector<Bytes>{second, first})
                                   : (std::vector<Bytes>{first, second}));
  }
}

TEST(BitmapRows, PlanesNameGreenBlueAndRedOtherwise) {
  Bitmap_Object bitmap;
  ASSERT_TRUE(bitmap.Create(1, 1, 3, 8));
  Owned owned(bitmap.Section());
  // Numbers other than 1 and 2 fall to red and are not refused. Reading has to follow the same
  // rule, or a plane written as 3 would not come back as 3.
  const struct {
    int plane;
    Bytes pixel;  // red, green, blue after writing 9 into the plane
  } cases[] = {{1, {0, 9, 0}}, {2, {0, 0, 9}}, {0, {9, 0, 0}}, {3, {9, 0, 0}}, {-1, {9, 0, 0}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.plane);
    std::memset(bitmap.Bits(), 0, bitmap.Stride());
    bitmap.Put_Plane_Row(1, Bytes{9}, c.plane);
    EXPECT_EQ(Picture_Rows(bitmap, 3)[0], c.pixel);
    Bytes component(1, 0);
    bitmap.Get_Plane_Row(1, component, c.plane);
    EXPECT_EQ(component[0], 9);
  }
}

TEST(BitmapRows, WritesOutsideTheRowsOrFromShortSourcesChangeNothing) {
  Bitmap_Object bitmap;
  ASSERT_TRUE(bitmap.Create(3, 2, 3, 8));
  Owned owned(bitmap.Section());
  const Bytes before = Memory(bitmap);
  // A row of 3 RGB pixels needs 9 bytes and the valid rows are 1 and 2. A write that fails either
  // condition is dropped whole, with no partial row.
  const Bytes row(9, 0x77);
  bitmap.Put_Row(0, row);
  bitmap.Put_Row(3, row);
  bitmap.Put_Row(-5, row);
  bitmap.Put_Row(1, Bytes(8, 0x77));  // one byte short
  bitmap.Put_Plane_Row(3, Bytes(3, 0x77), 0);
  EXPECT_EQ(Memory(bitmap), before);

  Bytes untouched(9, 0xEE);
  bitmap.Get_Row(0, untouched);
  bitmap.Get_Row(3, untouched);
  EXPECT_EQ(untouched, Bytes(9, 0xEE));
}

// A section of the given stored size and format, bottom-up as Create makes them or top-down
// as other programs may hand them over, attached to `bitmap` with the rotation set.
HBITMAP Attach_Section(Bitmap_Object& bitmap, std::int32_t width, std::int32_t height,
                       int samples, bool top_down, int rotation) {
  platform::BITMAPINFO info{};
  // A negative height makes the section top-down. Width and height are those of the stored
  // section, so for a quarter turn the caller passes them already swapped; Attach takes the
  // section as it is. The caller also has to delete the handle returned.
  info.bmiHeader = {40, width, top_down ? -height : height, 1,
                    static_cast<std::uint16_t>(8 * samples), platform::BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  const HBITMAP section =
      platform::CreateDIBSection(nullptr, &info, platform::DIB_RGB_COLORS, &bits);
  bitmap.Attach(section);
  bitmap.Set_Rotation(rotation);
  return section;
}

// A 7 x 11 picture written row by row with Put_Row, and again in blocks of stored rows (blue,
// green, red) with a stride wider than a row, gives the same memory under every rotation,
// in both row orders; the padding stays untouched.
TEST(BitmapRows, StoredRowBlocksLandWhereRowByRowWritesDo) {
  constexpr std::int32_t kWidth = 7, kHeight = 11;
  const std::int32_t blocks[][2] = {{1, 4}, {5, 1}, {6, 6}};  // first row, count
  for (const int samples : {1, 3}) {
    for (const bool top_down : {false, true}) {
      for (const int rotation : {0, 90, 180, 270}) {
        SCOPED_TRACE(::testing::Message()
                     << samples << " samples, top-down " << top_down << ", rotation " << rotation);
        const bool turned = rotation == 90 || rotation == 270;
        const std::int32_t w = turned ? kHeight : kWidth, h = turned ? kWidth : kHeight;
        Bitmap_Object by_row, by_block;
        Owned a(Attach_Section(by_row, w, h, samples, top_down, rotation));
        Owned b(Attach_Section(by_block, w, h, samples, top_down, rotation));
        ASSERT_TRUE(by_row.Has_Format() && by_block.Has_Format());
        std::memset(by_row.Bits(), 0xAB, by_row.Stride() * h);  // padding to watch
        std::memset(by_block.Bits(), 0xAB, by_block.Stride() * h);

        const std::size_t row_bytes = static_cast<std::size_t>(kWidth * samples);
        // Five spare bytes make the stride 12 for grey and 26 for RGB. Code that took the rows as
        // packed, or as padded to 4, would drift further with each row and pick up the 0xCD
        // filler.
        const std::size_t stride = row_bytes + 5;
        Bytes stored(stride * kHeight, 0xCD);
        for (std::int32_t y = 0; y < kHeight; ++y) {
          Bytes row(row_bytes);
          for (std::size_t i = 0; i < row_bytes; ++i) {
            row[i] = static_cast<std::uint8_t>(y * 31 + i * 7 + 1);
          }
          by_row.Put_Row(y + 1, row);
          for (std::size_t x = 0; x < row_bytes; x += samples) {
            for (int c = 0; c < samples; ++c) {
              // Reverses the components inside a pixel: with 3 samples, c = 0 takes row[x + 2],
              // the blue. With 1 sample the byte stays as it is.
              stored[y * stride + x + c] = row[x + samples - 1 - c];
            }
          }
        }
        for (const auto& block : blocks) {
          const std::size_t offset = static_cast<std::size_t>(block[0] - 1) * stride;
          by_block.Put_Stored_Rows(block[0], block[1],
                                   std::span<const std::uint8_t>(stored).subspan(offset),
                                   stride);
        }
        EXPECT_EQ(Memory(by_block), Memory(by_row));
      }
    }
  }
}

TEST(BitmapRows, StoredRowsOutsideTheRowsOrFromShortSourcesChangeNothing) {
  Bitmap_Object bitmap;
  ASSERT_TRUE(bitmap.Create(3, 2, 3, 8));
  Owned owned(bitmap.Section());
  const Bytes before = Memory(bitmap);
  const Bytes rows(18, 0x77);
  // Two packed rows of 9 bytes need 18, so 17 is too short, and with a stride of 8 the rows would
  // overlap. The last stride times 2 wraps to 0 in size_t, so a bounds check by plain
  // multiplication would let it through.
  const struct {
    const char* name;
    std::int32_t first, count;
    std::size_t source_bytes, stride;
  } cases[] = {
      {"row_0", 0, 1, 18, 9},
      {"past_the_last_row", 2, 2, 18, 9},
      {"no_rows", 1, 0, 18, 9},
      {"negative_count", 1, -1, 18, 9},
      {"stride_shorter_than_a_row", 1, 2, 18, 8},
      {"source_one_byte_short", 1, 2, 17, 9},
      {"stride_too_large_to_multiply", 1, 2, 18, SIZE_MAX / 2 + 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    bitmap.Put_Stored_Rows(c.first, c.count,
                           std::span<const std::uint8_t>(rows).first(c.source_bytes), c.stride);
    EXPECT_EQ(Memory(bitmap), before);
  }

  Bitmap_Object bilevel;
  ASSERT_TRUE(bilevel.Create(8, 1, 1, 1));
  Owned owned_bilevel(bilevel.Section());
  // The source is long enough, but bilevel sections have no stored-row form, so the write is
  // dropped and Stored_Row gives null.
  bilevel.Put_Stored_Rows(1, 1, rows, 9);
  EXPECT_EQ(Memory(bilevel), Bytes(4, 0));
  EXPECT_EQ(bilevel.Stored_Row(1), nullptr);
}

TEST(BitmapRows, StoredRowsAreAddressedWithoutRotationOnly) {
  for (const bool top_down : {false, true}) {
    SCOPED_TRACE(top_down ? "top-down" : "bottom-up");
    Bitmap_Object bitmap;
    Owned owned(Attach_Section(bitmap, 3, 4, 3, top_down, 0));
    EXPECT_EQ(bitmap.Stored_Row(1), bitmap.Pixel_Address(0, 0)) << "row 1 is the top";
    EXPECT_EQ(bitmap.Stored_Row(4), bitmap.Pixel_Address(0, 3));
    EXPECT_EQ(bitmap.Stored_Row(0), nullptr);
    EXPECT_EQ(bitmap.Stored_Row(5), nullptr);
    // Under a rotation the pixels of a picture row no longer follow one another from left to right
    // in memory, so one address cannot describe the row and callers must be ready for null.
    for (const int rotation : {90, 180, 270}) {
      bitmap.Set_Rotation(rotation);
      EXPECT_EQ(bitmap.Stored_Row(1), nullptr) << rotation;
    }
  }
}

TEST(BitmapRows, BilevelRowsKeepOnlyTheBitsInsideTheWidth) {
  const struct {
    std::int32_t width;
    std::uint8_t last;
  } cases[] = {{3, 0xE0},  {8, 0xFF},  {9, 0x80},  {10, 0xC0}, {11, 0xE0},
               {12, 0xF0}, {13, 0xF8}, {14, 0xFC}, {15, 0xFE}, {16, 0xFF}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.width);
    Bitmap_Object bitmap;
    ASSERT_TRUE(bitmap.Create(c.width, 1, 1, 1));
    Owned owned(bitmap.Section());
    // Index of the last byte that holds pixels: 0 for width 8, 1 for width 9. Pixels fill a byte
    // from its highest bit, so width 10 keeps two bits of the second byte, 0xC0.
    const std::size_t last = static_cast<std::size_t>((c.width + 7) / 8 - 1);
    bitmap.Put_Row(1, Bytes{0xFF, 0xFF});
    EXPECT_EQ(bitmap.Bits()[0], last == 0 ? c.last : 0xFF);
    EXPECT_EQ(bitmap.Bits()[last], c.last);
    // Reading masks too, whatever stray bits the memory holds.
    bitmap.Bits()[last] = 0xFF;
    Bytes row(2, 0);
    bitmap.Get_Row(1, row);
    EXPECT_EQ(row[last], c.last);
  }
}

TEST(BitmapRows, BilevelRowsAreWrittenOnlyWithoutRotation) {
  Bitmap_Object bitmap;
  bitmap.Set_Rotation(90);
  ASSERT_TRUE(bitmap.Create(8, 8, 1, 1));
  Owned owned(bitmap.Section());
  bitmap.Put_Row(1, Bytes{0xFF});
  EXPECT_EQ(Memory(bitmap), Bytes(32, 0));
}

TEST(BitmapObject, SetRotationAcceptsQuarterTurnsOnly) {
  Bitmap_Object bitmap;
  bitmap.Set_Rotation(270);
  // A refused value leaves the earlier rotation in place. Angles are not reduced either: -90 does
  // not become 270, nor 360 become 0.
  for (int other : {45, -90, 360, 1}) bitmap.Set_Rotation(other);
  EXPECT_EQ(bitmap.Rotation(), 270);
}

TEST(BitmapObject, PixelAddressesInsideGreyAndRgbOnly) {
  Bitmap_Object rgb;
  ASSERT_TRUE(rgb.Create(5, 3, 3, 8));
  Owned owned_rgb(rgb.Section());
  EXPECT_EQ(rgb.Pixel_Address(0, 2), rgb.Bits()) << "the bottom row comes first in memory";
  // The top row lies two strides of 16 past the bottom row, and pixel 4 starts 12 bytes into it,
  // which makes offset 44.
  EXPECT_EQ(rgb.Pixel_Address(4, 0), rgb.Bits() + 4 * 3 + 2 * 16);
  const struct { std::int32_t x, y; } outside[] = {{5, 0}, {0, 3}, {-1, 0}, {0, -1}};
  for (const auto& p : outside) EXPECT_EQ(rgb.Pixel_Address(p.x, p.y), nullptr);

  Bitmap_Object bilevel;
  ASSERT_TRUE(bilevel.Create(5, 3, 1, 1));
  Owned owned_bilevel(bilevel.Section());
  EXPECT_EQ(bilevel.Pixel_Address(0, 0), nullptr);
}

TEST(BitmapObject, PatchRectangleIsCentredAndClipped) {
  Bitmap_Object bitmap;
  ASSERT_TRUE(bitmap.Create(100, 100, 1, 8));
  Owned owned(bitmap.Section());
  // Left is x - w / 2 in whole numbers and right is left + w - 1, then both are clipped: x 50 and
  // w 10 give 45 to 54. In the extreme case left is 2147483647 - 1073741823 = 1073741824, and
  // right passes the int32 range before it is clipped to 99. Left beyond right marks an empty
  // rectangle.
  const struct {
    const char* name;
    std::int32_t x, y, w, h;
    Patch_Rectangle clipped;
  } cases[] = {
      {"corner", 0, 0, 5, 5, {0, 0, 2, 2}},
      {"inside_even_size", 50, 50, 10, 4, {45, 48, 54, 51}},
      {"far_corner", 99, 99, 5, 5, {97, 97, 99, 99}},
      {"larger_than_bitmap", 50, 50, 300, 300, {0, 0, 99, 99}},
      {"extreme_arguments",
       2147483647,
       2147483647,
       2147483647,
       2147483647,
       {1073741824, 1073741824, 99, 99}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(bitmap.Clip_Patch_Rectangle(c.x, c.y, c.w, c.h), c.clipped);
  }
}

TEST(BitmapObject, BackgroundFillsGreyAndRgb) {
  // The colour is one shared value handed out by reference, so it is saved here and put back at
  // the end for the tests that follow.
  const Color_Bytes saved = Background_Color();
  EXPECT_EQ(saved, (Color_Bytes{255, 255, 255})) << "white until changed";
  // Grey uses the red component. RGB with equal components fills the padding too, while pure red
  // is stored as 0, 0, 255 and leaves the fourth byte at 0.
  const struct {
    const char* name;
    int samples;
    Color_Bytes color;
    Bytes memory;  // a 1 x 1 bitmap, padding included
  } cases[] = {
      {"grey_takes_red_into_padding_too", 1, {10, 10, 10}, {10, 10, 10, 10}},
      {"grey_from_pure_red", 1, {255, 0, 0}, {255, 255, 255, 255}},
      {"rgb_equal_components_fill_every_byte", 3, {10, 10, 10}, {10, 10, 10, 10}},
      {"rgb_pure_red_leaves_padding", 3, {255, 0, 0}, {0, 0, 255, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Bitmap_Object bitmap;
    ASSERT_TRUE(bitmap.Create(1, 1, c.samples, 8));
    Owned owned(bitmap.Section());
    Background_Color() = c.color;
    bitmap.Fill_With_Background();
    EXPECT_EQ(Memory(bitmap), c.memory);
  }
  Background_Color() = saved;
}

TEST(BitmapObject, AttachRefusesWhatIsNotASectionOfAKnownFormat) {
  Bitmap_Object none;
  none.Attach(nullptr);
  EXPECT_EQ(none.Section(), nullptr);

  Owned deleted(Create_Empty_Bitmap_CPP(2, 2, 1, 8));
  const HBITMAP stale = deleted.handle;
  platform::DeleteObject(deleted.handle);
  deleted.handle = nullptr;
  Bitmap_Object after_delete(stale);
  EXPECT_EQ(after_delete.Section(), nullptr);

  platform::BITMAPINFO info{};
  info.bmiHeader = {40, 2, 2, 1, 32, platform::BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  Owned deep(platform::CreateDIBSection(nullptr, &info, platform::DIB_RGB_COLORS, &bits));
  // A live section with 32 bits per pixel keeps its handle but has no format. Code must therefore
  // ask Has_Format, not just Section, before it touches pixels.
  const Bitmap_Object unsupported(deep.handle);
  EXPECT_EQ(unsupported.Section(), deep.handle);
  EXPECT_FALSE(unsupported.Has_Format());
  EXPECT_EQ(Create_Bitmap_Copy_CPP(deep.handle), nullptr);
}

TEST(BitmapObject, TopDownSectionsAreAddressedFromTheTop) {
  platform::BITMAPINFO info{};
  info.bmiHeader = {40, 1, -2, 1, 24, platform::BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  Owned section(platform::CreateDIBSection(nullptr, &info, platform::DIB_RGB_COLORS, &bits));
  ASSERT_NE(section.handle, nullptr);
  static_cast<std::uint8_t*>(bits)[2] = 200;  // first memory row: the top row, red 200

  Bitmap_Object bitmap(section.handle);
  ASSERT_TRUE(bitmap.Is_RGB());
  EXPECT_EQ(bitmap.Pixel_Address(0, 0), bits);
  EXPECT_EQ(Picture_Rows(bitmap, 3), (std::vector<Bytes>{{200, 0, 0}, {0, 0, 0}}));
  bitmap.Put_Row(2, Bytes{1, 2, 3});
  EXPECT_EQ(Picture_Rows(bitmap, 3)[1], (Bytes{1, 2, 3}));

  // Compares pictures and not memory, because equal pictures may lie in opposite row orders.
  Owned copy(Create_Bitmap_Copy_CPP(section.handle));
  const Bitmap_Object copied(copy.handle);
  EXPECT_EQ(Picture_Rows(copied, 3), Picture_Rows(bitmap, 3)) << "a copy keeps the picture";
}

TEST(BitmapObject, DeleteForgetsTheSection) {
  Bitmap_Object bitmap;
  EXPECT_FALSE(bitmap.Delete());
  ASSERT_TRUE(bitmap.Create(2, 2, 1, 8));
  const HBITMAP handle = bitmap.Section();
  EXPECT_TRUE(bitmap.Delete());
  EXPECT_EQ(bitmap.Section(), nullptr);
  EXPECT_FALSE(bitmap.Delete());
  EXPECT_EQ(platform::GetObjectType(handle), 0u);
}

TEST(BitmapExports, CopyHoldsTheSamePixelsInANewSection) {
  // The tens digit is the sample count and the last digit picks 1 or 8 bits: 11 is bilevel, 18
  // grey, 38 RGB.
  for (int samples_bits : {11, 18, 38}) {
    const int samples = samples_bits / 10, sample_bits = samples_bits % 10 == 1 ? 1 : 8;
    SCOPED_TRACE(samples_bits);
    Bitmap_Object source;
    ASSERT_TRUE(source.Create(7, 3, samples, sample_bits));
    Owned owned_source(source.Section());
    // Fills the padding and the bilevel bits past the width as well, so the memory comparison
    // below shows that whole strides were copied.
    for (std::size_t i = 0; i < source.Stride() * 3; ++i)
      source.Bits()[i] = static_cast<std::uint8_t>(i * 7 + 1);

    Owned copy(Create_Bitmap_Copy_CPP(source.Section()));
    ASSERT_NE(copy.handle, nullptr);
    EXPECT_NE(copy.handle, source.Section());
    const Bitmap_Object copied(copy.handle);
    EXPECT_EQ(copied.Samples(), samples);
    EXPECT_EQ(copied.Sample_Bits(), sample_bits);
    EXPECT_EQ(Memory(copied), Memory(source));
  }
  EXPECT_EQ(Create_Bitmap_Copy_CPP(nullptr), nullptr);
}

TEST(BitmapExports, GreyBecomesRgbWithEqualComponents) {
  Bitmap_Object grey;
  ASSERT_TRUE(grey.Create(2, 2, 1, 8));
  Owned owned_grey(grey.Section());
  grey.Put_Row(1, Bytes{0, 128});
  grey.Put_Row(2, Bytes{255, 7});

  Owned rgb(Create_RGB_From_Grayscale_Bitmap_CPP(grey.Section()));
  ASSERT_NE(rgb.handle, nullptr);
  const Bitmap_Object converted(rgb.handle);
  EXPECT_TRUE(converted.Is_RGB());
  EXPECT_EQ(Picture_Rows(converted, 6),
            (std::vector<Bytes>{{0, 0, 0, 128, 128, 128}, {255, 255, 255, 7, 7, 7}}));

  Owned not_grey(Create_Empty_Bitmap_CPP(2, 2, 3, 8));
  EXPECT_EQ(Create_RGB_From_Grayscale_Bitmap_CPP(not_grey.handle), nullptr);
  Owned bilevel(Create_Empty_Bitmap_CPP(2, 2, 1, 1));
  EXPECT_EQ(Create_RGB_From_Grayscale_Bitmap_CPP(bilevel.handle), nullptr);
}

}  // namespace
}  // namespace pelorix::bitmap_test
