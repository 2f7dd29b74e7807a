/*
 * Checks the conversion of a packed DIB into an RGB bitmap, and the exported call that obtains the
 * DIB through a reader hook. Dib describes a block field by field and turns it into bytes; Convert
 * hands those to the library, and Picture reads the resulting handle back as rows that compare
 * with literals. Refusals show up as a null handle and an unchanged count of live bitmaps, so the
 * tests must free what they create. The reader hook outlives a single test, which is why the
 * fixture clears it.
 */
#include "imagelib/clipboard.h"

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <vector>

#include "imagelib/exports/pelorix.h"
#include "platform/core/bitmap.h"
#include "platform/core/clipboard_hook.h"

namespace pelorix::clipboard_test {
namespace {

using Bytes = std::vector<std::uint8_t>;
using platform::BI_BITFIELDS;
using platform::BI_RGB;
using platform::BI_RLE8;

// Deletes the handle at the end of the scope, also when an expectation has failed. A null handle
// is accepted because a refused conversion returns one.
struct Owned {
  HBITMAP handle = nullptr;
  explicit Owned(HBITMAP h) : handle(h) {}
  ~Owned() {
    if (handle != nullptr) platform::DeleteObject(handle);
  }
  // A copy would hold the same handle and delete it a second time.
  Owned(const Owned&) = delete;
  Owned& operator=(const Owned&) = delete;
};

// A packed DIB as another program puts it on the clipboard: header (40 bytes, or a larger
// header padded with zeros), then `extra` (masks and colour table), then the rows.
struct Dib {
  std::uint32_t header_size = 40;
  std::int32_t width = 1;
  // The sign gives the row order: positive means the first stored row is the bottom one, negative
  // means it is the top one.
  std::int32_t height = 1;
  std::uint16_t bits = 24;
  std::uint32_t compression = BI_RGB;
  // Zero stands for the full table of the bit depth; the 1-bit case leaves it at 0 and supplies
  // two entries.
  std::uint32_t colours_used = 0;
  Bytes extra;
  // The caller pads each row to a multiple of four bytes: two 24-bit pixels take 6 bytes and need
  // 2 more.
  Bytes rows;

  Dib& Header_Size(std::uint32_t v) {
    header_size = v;
    return *this;
  }
  Dib& Size(std::int32_t w, std::int32_t h) {
    width = w;
    height = h;
    return *this;
  }
  Dib& Bits(std::uint16_t v) {
    bits = v;
    return *this;
  }
  Dib& Compression(std::uint32_t v) {
    compression = v;
    return *this;
  }
  Dib& Colours_Used(std::uint32_t v) {
    colours_used = v;
    return *this;
  }
  Dib& Extra(Bytes v) {
    extra = std::move(v);
    return *this;
  }
  Dib& Rows(Bytes v) {
    rows = std::move(v);
    return *this;
  }

  Bytes Block() const {
    // The constant 1 is the plane count. The image size field stays 0, so the converter gets no
    // help from it and must work out the row sizes from width, height and depth.
    const platform::BITMAPINFOHEADER h{header_size, width, height,       1, bits, compression, 0,
                                       0,           0,     colours_used, 0};
    // The buffer has at least 40 bytes even if header_size says 12, because the copy below writes
    // a whole BITMAPINFOHEADER. Only the size field then claims the shorter header.
    Bytes out(header_size >= 40 ? header_size : 40, 0);
    std::memcpy(out.data(), &h, sizeof h);
    out.insert(out.end(), extra.begin(), extra.end());
    out.insert(out.end(), rows.begin(), rows.end());
    return out;
  }
};

// Lays the values out lowest byte first, as a DIB stores them. The colour 0x00102030 becomes 30 20
// 10 00 in hex, which is blue, green, red and an unused byte.
Bytes Dwords(std::initializer_list<std::uint32_t> values) {
  Bytes out;
  for (std::uint32_t v : values) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  }
  return out;
}

// The converted picture's pixels as red, green, blue, rows from the top.
std::optional<std::vector<Bytes>> Picture(HBITMAP handle) {
  // A missing or non-RGB bitmap gives nullopt, which equals no expected picture, so the comparison
  // fails without reading pixels.
  if (handle == nullptr) return std::nullopt;
  const Bitmap_Object bitmap(handle);
  if (!bitmap.Is_RGB()) return std::nullopt;
  std::vector<Bytes> rows;
  // Get_Row counts rows from 1, so the loop includes Height() itself.
  for (std::int32_t r = 1; r <= bitmap.Height(); ++r) {
    Bytes row(static_cast<std::size_t>(bitmap.Width()) * 3);
    bitmap.Get_Row(r, row);
    rows.push_back(row);
  }
  return rows;
}

std::optional<std::vector<Bytes>> Convert(const Dib& dib) {
  // The result is read before `converted` goes out of scope and deletes the bitmap, so only plain
  // bytes leave this function.
  Owned converted(Convert_Clipboard_DIB(dib.Block()));
  return Picture(converted.handle);
}

// Five-bit channels are widened by shifting, with the low bits left at zero: 31 becomes 31 x 8 =
// 248, not 255. Six-bit green reaches 63 x 4 = 252. An index with no table entry gives black.
TEST(ClipboardPicture, PixelFormatsBecomeRgb) {
  // Rows are written as stored and pictures as red, green, blue from the top. In the 1-bit case
  // the bytes 0x80, 0x80 set pixels 0 and 8 of nine, so the second byte must be read; in the 4-bit
  // case 0x10, 0x10 gives the indices 1, 0, 1.
  const struct {
    const char* name;
    Dib dib;
    std::vector<Bytes> picture;
  } cases[] = {
      {"bgr_24_bit_bottom_row_first",
       Dib().Size(2, 2).Rows(Bytes{1, 2, 3, 4, 5, 6, 0, 0, 7, 8, 9, 10, 11, 12, 0, 0}),
       {{9, 8, 7, 12, 11, 10}, {3, 2, 1, 6, 5, 4}}},
      {"top_down_24_bit_turned_the_right_way_up",
       Dib().Size(2, -2).Rows(Bytes{1, 2, 3, 4, 5, 6, 0, 0, 7, 8, 9, 10, 11, 12, 0, 0}),
       {{3, 2, 1, 6, 5, 4}, {9, 8, 7, 12, 11, 10}}},
      {"32_bit_drops_the_fourth_byte", Dib().Bits(32).Rows(Bytes{1, 2, 3, 4}), {{3, 2, 1}}},
      {"32_bit_with_masks",
       Dib()
           .Bits(32)
           .Compression(BI_BITFIELDS)
           .Extra(Dwords({0x000000FF, 0x0000FF00, 0x00FF0000}))
           .Rows(Bytes{1, 2, 3, 4}),
       {{1, 2, 3}}},
      {"16_bit_all_ones_reads_248",
       Dib().Bits(16).Rows(Bytes{0xFF, 0xFF, 0, 0}),
       {{248, 248, 248}}},
      {"16_bit_plain_is_5_5_5",
       Dib().Size(3, 1).Bits(16).Rows(Bytes{0x00, 0x7C, 0xE0, 0x03, 0x1F, 0x00, 0, 0}),
       {{248, 0, 0, 0, 248, 0, 0, 0, 248}}},
      {"16_bit_5_6_5_masks_give_green_six_bits",
       Dib()
           .Size(3, 1)
           .Bits(16)
           .Compression(BI_BITFIELDS)
           .Extra(Dwords({0xF800, 0x07E0, 0x001F}))
           .Rows(Bytes{0x00, 0xF8, 0xE0, 0x07, 0x1F, 0x00, 0, 0}),
       {{248, 0, 0, 0, 252, 0, 0, 0, 248}}},
      {"8_bit_indices_look_up_the_colour_table",
       Dib()
           .Size(3, 1)
           .Bits(8)
           .Colours_Used(2)
           .Extra(Dwords({0x00102030, 0x00405060}))
           .Rows(Bytes{1, 0, 1, 0}),
       {{0x40, 0x50, 0x60, 0x10, 0x20, 0x30, 0x40, 0x50, 0x60}}},
      {"8_bit_index_past_the_table_is_black",
       Dib()
           .Size(2, 1)
           .Bits(8)
           .Colours_Used(1)
           .Extra(Dwords({0x00FFFFFF}))
           .Rows(Bytes{0, 200, 0, 0}),
       {{255, 255, 255, 0, 0, 0}}},
      {"4_bit_high_nibble_first",
       Dib()
           .Size(3, 1)
           .Bits(4)
           .Colours_Used(2)
           .Extra(Dwords({0, 0x00FF0000}))
           .Rows(Bytes{0x10, 0x10, 0, 0}),
       {{255, 0, 0, 0, 0, 0, 255, 0, 0}}},
      {"1_bit_leftmost_in_the_top_bit",
       Dib().Size(9, 1).Bits(1).Extra(Dwords({0, 0x0000FF00})).Rows(Bytes{0x80, 0x80, 0, 0}),
       {{0, 255, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 255, 0}}},
      {"version_4_header", Dib().Header_Size(108).Bits(24).Rows(Bytes{1, 2, 3, 0}), {{3, 2, 1}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Convert(c.dib), c.picture);
  }
}

// With a 108-byte header the three masks sit at offset 40, inside the header, and the pixels
// follow directly after byte 108. Looking for masks behind the header would take the pixel row for
// them.
TEST(ClipboardPicture, VersionFourHeaderHoldsItsMasksInside) {
  const Dib dib =
      Dib().Header_Size(108).Bits(16).Compression(BI_BITFIELDS).Rows({0x00, 0xF8, 0, 0});
  Bytes block = dib.Block();
  const Bytes masks = Dwords({0xF800, 0x07E0, 0x001F});
  // Block() leaves everything past the first 40 bytes zero, so the masks are written in
  // afterwards. The pixel bytes 0x00, 0xF8 read as 0xF800, which is full red under these masks,
  // hence 248.
  std::copy(masks.begin(), masks.end(), block.begin() + 40);
  Owned converted(Convert_Clipboard_DIB(block));
  EXPECT_EQ(Picture(converted.handle), (std::vector<Bytes>{{248, 0, 0}}));
}

// Each block starts from a valid 2 x 2 picture at 24 bits, 40 header bytes plus two rows of 8, and
// is then spoiled. The converter has to return null and leave no bitmap behind.
TEST(ClipboardPicture, RefusedBlocksMakeNoBitmap) {
  const Dib good = Dib().Size(2, 2).Rows(Bytes(16, 0));
  // Works on a copy, so one case's change does not reach the next. The 16 row bytes stay unless
  // the change replaces them.
  auto with = [&](auto change) {
    Dib d = good;
    change(d);
    return d.Block();
  };
  const struct {
    const char* name;
    Bytes block;
  } cases[] = {
      {"core_header", with([](Dib& d) { d.header_size = 12; })},
      {"version_5_header", with([](Dib& d) { d.header_size = 124; })},
      {"run_length", with([](Dib& d) {
         d.bits = 8;
         d.compression = BI_RLE8;
       })},
      {"bit_fields_at_24_bits", with([](Dib& d) { d.compression = BI_BITFIELDS; })},
      {"two_bits_per_pixel", with([](Dib& d) { d.bits = 2; })},
      {"zero_width", with([](Dib& d) { d.width = 0; })},
      {"negative_width", with([](Dib& d) { d.width = -2; })},
      {"zero_height", with([](Dib& d) { d.height = 0; })},
      {"too_many_colours", with([](Dib& d) {
         d.bits = 8;
         d.colours_used = 257;
       })},
      {"last_pixel_byte_missing",
       [&] {
         Bytes b = good.Block();
         b.pop_back();
         return b;
       }()},
      {"colour_table_cut_short", with([](Dib& d) {
         d.bits = 8;
         d.colours_used = 16;
         // Sixteen colours need 64 bytes and two padded rows of 2 pixels need 8, so 72 in all; 68
         // leaves the block four bytes short.
         d.rows = Bytes(8 + 60, 0);
       })},
      {"masks_missing", with([](Dib& d) {
         d.width = 1;
         d.height = 1;
         d.bits = 16;
         d.compression = BI_BITFIELDS;
         // The four bytes are enough for the one padded row but leave nothing for the 12 bytes of
         // masks.
         d.rows = {0, 0, 0, 0};
       })},
      {"header_cut_short",
       [&] {
         Bytes b = good.Block();
         b.resize(39);
         return b;
       }()},
      {"empty", {}},
      // Sizes that a section could take, with a block far too small: refused before the
      // bitmap is allocated.
      {"large_picture_small_block", with([](Dib& d) {
         // One row takes 90000 bytes and the picture 2700000000, which no longer fits a signed
         // 32-bit integer, so the size must be computed in a wider type.
         d.width = 30000;
         d.height = 30000;
       })},
      {"beyond_the_section_limit", with([](Dib& d) {
         d.width = 100000;
         d.height = -100000;
       })},
      {"most_negative_height", with([](Dib& d) { d.height = INT32_MIN; })},
  };
  // Taken before the loop so that a bitmap created and then abandoned by a refusal would show as a
  // higher count, even though the returned handle is null.
  const std::size_t live_before = platform::live_objects(platform::ObjectKind::Bitmap);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Convert_Clipboard_DIB(c.block), nullptr);
  }
  EXPECT_EQ(platform::live_objects(platform::ObjectKind::Bitmap), live_before);
}

// Puts an empty reader back after the test, since the hook is global and an installed reader would
// otherwise serve later tests as well.
class ClipboardExport : public ::testing::Test {
 protected:
  void TearDown() override { platform::set_clipboard_dib_reader({}); }
};

TEST_F(ClipboardExport, ReadsThePictureTheHookOffers) {
  // This must come before a reader is installed; it covers the state that TearDown restores.
  EXPECT_EQ(Get_Bitmap_From_Clipboard(nullptr), nullptr) << "no reader installed";

  // The negative height makes the first stored pixel the top one, so no row swap is expected in
  // the result.
  const Bytes block = Dib().Size(1, -2).Bits(32).Rows({1, 2, 3, 0, 4, 5, 6, 0}).Block();
  platform::set_clipboard_dib_reader([block] { return std::optional(block); });
  Owned picture(Get_Bitmap_From_Clipboard(nullptr));
  EXPECT_EQ(Picture(picture.handle), (std::vector<Bytes>{{3, 2, 1}, {6, 5, 4}}));

  // A reader that is installed but returns an empty optional is a separate path from having no
  // reader, with the same null result.
  platform::set_clipboard_dib_reader([] { return std::optional<Bytes>(); });
  EXPECT_EQ(Get_Bitmap_From_Clipboard(nullptr), nullptr) << "the clipboard holds no picture";
}

}  // namespace
}  // namespace pelorix::clipboard_test
