/*
 * Tests DIB sections from packed header bytes to deleted handle. The small builders make a
 * BITMAPINFO image in memory, CreateDIBSection turns it into a handle and a pointer to the pixels,
 * and the checks read back through GetObject, the colour table and the Bitmap behind the handle.
 * The count of live bitmaps is shared by the whole process, so a test that makes a section deletes
 * it before it ends, and several compare the count with the one they took at the start. Refused
 * input must leave that count alone.
 */
#include "platform/core/bitmap.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

namespace platform {
namespace {

// Fields not set here stay zero, among them biSizeImage and biClrUsed. A zero biClrUsed stands for
// the full table of the depth, so 8 bits then needs 256 colours after the header.
BITMAPINFOHEADER header(LONG width, LONG height, WORD bits, DWORD compression = BI_RGB) {
  BITMAPINFOHEADER h{};
  h.biSize = 40;
  h.biWidth = width;
  h.biHeight = height;
  h.biPlanes = 1;
  h.biBitCount = bits;
  h.biCompression = compression;
  return h;
}

// A packed BITMAPINFO: the header (padded to biSize), masks at offset 40, then colours.
std::vector<std::uint8_t> packed(const BITMAPINFOHEADER& h, std::vector<DWORD> masks = {},
                                 std::vector<RGBQUAD> colors = {}) {
  // At least 40 bytes are reserved even when biSize claims 12, because the copy below writes the
  // whole 40-byte struct. With biSize 108 the remaining 68 bytes are zero.
  std::vector<std::uint8_t> out(std::max<std::size_t>(h.biSize, 40));
  std::memcpy(out.data(), &h, sizeof h);
  if (!masks.empty()) {
    // Three masks after a 40-byte header grow the block to 52 bytes. With a 108-byte header the
    // block is already long enough, and the masks land inside the header at bytes 40 to 51.
    out.resize(std::max(out.size(), 40 + masks.size() * 4));
    std::memcpy(out.data() + 40, masks.data(), masks.size() * 4);
  }
  // The offset is taken after the masks are placed and before the block grows, so colours start at
  // 40 for a plain header, and at 108 for a 108-byte one.
  const std::size_t at = out.size();
  out.resize(at + colors.size() * 4);
  if (!colors.empty()) std::memcpy(out.data() + at, colors.data(), colors.size() * 4);
  return out;
}

std::vector<RGBQUAD> grey_ramp(int n) {
  std::vector<RGBQUAD> colors;
  for (int i = 0; i < n; ++i) {
    // The divisor is kept at 1 or more so that a ramp of one entry does not divide by zero.
    // Sixteen entries rise in steps of 255 / 15 = 17 and end at 255; zero entries give an empty
    // table.
    const auto v = static_cast<BYTE>(i * 255 / std::max(n - 1, 1));
    colors.push_back({v, v, v, 0});
  }
  return colors;
}

DIBSECTION describe(HBITMAP h) {
  DIBSECTION ds{};
  // A fatal ASSERT cannot be used in a function that returns a value, so a failed GetObject is
  // recorded here and the caller goes on with whatever ds holds, which starts out as zeros.
  EXPECT_EQ(GetObject(h, sizeof ds, &ds), int(sizeof ds));
  return ds;
}

TEST(SectionLayout, EveryDepthGivesZeroedRowsPaddedToFourBytes) {
  struct Case {
    const char* name;
    WORD bits;
    DWORD compression;
    LONG width;
    std::vector<DWORD> masks;  // given for BI_BITFIELDS
    // Bytes in a row: width times bits, rounded up to 32 bits. Five pixels of 24 bits take 120
    // bits, hence 128 bits or 16 bytes; 33 pixels of 1 bit take two dwords, or 8 bytes.
    LONG stride;
    // Serves twice: as the number of colours handed in and as the size expected of the section's
    // table. It is 0 above 8 bits.
    std::size_t colors;
    // Red, green and blue masks as GetObject reports them. An empty initialiser means three zeros,
    // which is what the depths with a colour table give.
    std::array<DWORD, 3> reported_masks;
  };
  const Case cases[] = {
      {"1 bit, 5 wide", 1, BI_RGB, 5, {}, 4, 2, {}},
      {"1 bit, 33 wide needs a second dword", 1, BI_RGB, 33, {}, 8, 2, {}},
      {"4 bit, 9 wide", 4, BI_RGB, 9, {}, 8, 16, {}},
      {"8 bit, 5 wide", 8, BI_RGB, 5, {}, 8, 256, {}},
      {"8 bit, 4 wide needs no padding", 8, BI_RGB, 4, {}, 4, 256, {}},
      {"16 bit rgb is 5-5-5", 16, BI_RGB, 3, {}, 8, 0, {0x7C00, 0x03E0, 0x001F}},
      {"16 bit bit fields 5-6-5", 16, BI_BITFIELDS, 2, {0xF800, 0x07E0, 0x001F}, 4, 0,
       {0xF800, 0x07E0, 0x001F}},
      {"24 bit, 5 wide", 24, BI_RGB, 5, {}, 16, 0, {0xFF0000, 0xFF00, 0xFF}},
      {"24 bit, 4 wide", 24, BI_RGB, 4, {}, 12, 0, {0xFF0000, 0xFF00, 0xFF}},
      {"32 bit rgb", 32, BI_RGB, 3, {}, 12, 0, {0xFF0000, 0xFF00, 0xFF}},
      {"32 bit bit fields in rgb order", 32, BI_BITFIELDS, 1, {0xFF, 0xFF00, 0xFF0000}, 4, 0,
       {0xFF, 0xFF00, 0xFF0000}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const LONG height = 3;
    // Taken anew for each case, so a section left over from one case is reported under that case's
    // name.
    const std::size_t before = live_objects(ObjectKind::Bitmap);
    void* bits = nullptr;
    const BITMAPINFOHEADER h = header(c.width, height, c.bits, c.compression);
    const HBITMAP bm =
        CreateDIBSection(nullptr, packed(h, c.masks, grey_ramp(int(c.colors))), DIB_RGB_COLORS,
                         &bits);
    ASSERT_NE(bm, nullptr);
    ASSERT_NE(bits, nullptr);
    EXPECT_EQ(live_objects(ObjectKind::Bitmap), before + 1);

    // Widened before the multiplication. The 24 bit, 5 wide case covers 16 * 3 = 48 bytes, padding
    // included.
    const std::size_t size = std::size_t(c.stride) * height;
    const auto* bytes = static_cast<const std::uint8_t*>(bits);
    EXPECT_TRUE(std::all_of(bytes, bytes + size, [](std::uint8_t b) { return b == 0; }));

    const DIBSECTION ds = describe(bm);
    EXPECT_EQ(ds.dsBm.bmType, 0);
    EXPECT_EQ(ds.dsBm.bmWidth, c.width);
    EXPECT_EQ(ds.dsBm.bmHeight, height);
    EXPECT_EQ(ds.dsBm.bmWidthBytes, c.stride);
    EXPECT_EQ(ds.dsBm.bmPlanes, 1);
    EXPECT_EQ(ds.dsBm.bmBitsPixel, c.bits);
    EXPECT_EQ(ds.dsBm.bmBits, bits);
    EXPECT_EQ(ds.dsBmih.biSize, 40u);
    EXPECT_EQ(ds.dsBmih.biBitCount, c.bits);
    EXPECT_EQ(ds.dsBmih.biCompression, c.compression);
    // The header passed in had biSizeImage 0, so this value is worked out by the section and not
    // echoed.
    EXPECT_EQ(ds.dsBmih.biSizeImage, size);
    // The outer parentheses keep the preprocessor from splitting the braced list into several
    // macro arguments at its commas.
    EXPECT_EQ((std::array<DWORD, 3>{ds.dsBitfields[0], ds.dsBitfields[1], ds.dsBitfields[2]}),
              c.reported_masks);
    EXPECT_EQ(ds.dshSection, nullptr);
    EXPECT_EQ(dib_color_table(bm)->size(), c.colors);
    EXPECT_EQ(GetObjectType(bm), OBJ_BITMAP);

    EXPECT_TRUE(DeleteObject(bm));
    EXPECT_EQ(live_objects(ObjectKind::Bitmap), before);
  }
}

TEST(SectionLayout, HeightSignChoosesWhichRowComesFirstInMemory) {
  for (const LONG height : {3, -3}) {
    SCOPED_TRACE(height);
    void* bits = nullptr;
    const HBITMAP bm =
        CreateDIBSection(nullptr, packed(header(4, height, 8), {}, grey_ramp(256)),
                         DIB_RGB_COLORS, &bits);
    ASSERT_NE(bm, nullptr);
    // Looks up the object behind the handle, since row() counts from the top of the picture
    // whichever way the rows are stored.
    const auto bitmap = find_object<Bitmap>(bm);
    ASSERT_TRUE(bitmap);
    auto* memory = static_cast<std::uint8_t*>(bits);
    bitmap->row(0)[0] = 0xAA;  // the top row of the picture
    if (height > 0) {
      // Four pixels of 8 bits make a stride of 4, so the last of three rows starts at byte 8.
      EXPECT_EQ(memory[2 * 4], 0xAA) << "bottom-up: the top row is stored last";
    } else {
      EXPECT_EQ(memory[0], 0xAA) << "top-down: the top row is stored first";
    }
    // Valid rows are 0 to 2 for both signs of the height; one step outside at either end gives
    // null instead of a pointer beyond the pixels.
    EXPECT_EQ(bitmap->row(3), nullptr);
    EXPECT_EQ(bitmap->row(-1), nullptr);

    const DIBSECTION ds = describe(bm);
    EXPECT_EQ(ds.dsBm.bmHeight, 3) << "the BITMAP form counts rows";
    EXPECT_EQ(ds.dsBmih.biHeight, height) << "the header copy keeps the sign";
    EXPECT_TRUE(DeleteObject(bm));
  }
}

TEST(SectionColorTable, IsCopiedFromTheCallersTable) {
  struct Case {
    const char* name;
    WORD bits;
    DWORD clr_used;
    int given;  // entries present after the header
    // Entries expected to match the caller's table; the ones after them must be black.
    std::size_t copied;
    // Entries in the section's table, fixed by the depth at 2 to the power of bits, whatever
    // biClrUsed says.
    std::size_t table;
  };
  const Case cases[] = {
      {"1 bit takes two entries", 1, 0, 2, 2, 2},
      {"4 bit with three used; the rest black", 4, 3, 3, 3, 16},
      {"8 bit grey palette", 8, 0, 256, 256, 256},
      {"more used than the depth allows reads only the depth's", 8, 300, 256, 256, 256},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BITMAPINFOHEADER h = header(2, 2, c.bits);
    h.biClrUsed = c.clr_used;
    std::vector<RGBQUAD> colors;
    // The three channels follow different formulas, so a shifted entry or swapped channels would
    // not compare equal by chance.
    for (int i = 0; i < c.given; ++i)
      colors.push_back({BYTE(i), BYTE(255 - i), BYTE(i / 2), 0});
    std::vector<std::uint8_t> info = packed(h, {}, colors);
    const HBITMAP bm = CreateDIBSection(nullptr, info, DIB_RGB_COLORS, nullptr);
    ASSERT_NE(bm, nullptr);
    // Everything after the header is overwritten once the section exists. A section that still
    // pointed into this buffer would show 0x55 in the comparison below.
    std::fill(info.begin() + 40, info.end(), 0x55);  // the section keeps its own copy

    const auto table = dib_color_table(bm);
    ASSERT_TRUE(table);
    ASSERT_EQ(table->size(), c.table);
    for (std::size_t i = 0; i < c.table; ++i) {
      // With three of sixteen colours used, entries 0 to 2 come from the caller and 3 to 15 must
      // be zero.
      const RGBQUAD want = i < c.copied ? colors[i] : RGBQUAD{0, 0, 0, 0};
      EXPECT_EQ((*table)[i], want) << "entry " << i;
    }
    // The field is reported as it was given, even the 300 that exceeds the 256 entries read.
    EXPECT_EQ(describe(bm).dsBmih.biClrUsed, c.clr_used);
    EXPECT_TRUE(DeleteObject(bm));
  }
}

TEST(SectionHeader, LargerHeadersAreReadAsTheirFirstFortyBytes) {
  for (const DWORD size : {108u, 124u}) {
    SCOPED_TRACE(size);
    // 8 bits: the colour table follows the whole header.
    BITMAPINFOHEADER h = header(3, 2, 8);
    // Must be set before packed() runs, which uses it to decide where the colours start: offset
    // 108 or 124 here.
    h.biSize = size;
    const std::vector<RGBQUAD> colors = grey_ramp(256);
    HBITMAP bm = CreateDIBSection(nullptr, packed(h, {}, colors), DIB_RGB_COLORS, nullptr);
    ASSERT_NE(bm, nullptr);
    // A reader that looked for the table at offset 40 would pick up the zero padding of the larger
    // header first and fail here.
    EXPECT_EQ(*dib_color_table(bm), colors);
    EXPECT_EQ(describe(bm).dsBmih.biSize, 40u) << "the copy is a 40-byte header";
    EXPECT_TRUE(DeleteObject(bm));

    // Bit fields: the masks are inside the larger header.
    h = header(3, 2, 16, BI_BITFIELDS);
    h.biSize = size;
    bm = CreateDIBSection(nullptr, packed(h, {0xF800, 0x07E0, 0x001F}), DIB_RGB_COLORS,
                          nullptr);
    ASSERT_NE(bm, nullptr);
    // Plain 16-bit RGB would report 0x03E0 for green, so 0x07E0 shows that the masks were really
    // read.
    EXPECT_EQ(describe(bm).dsBitfields[1], 0x07E0u);
    EXPECT_TRUE(DeleteObject(bm));
  }
}

TEST(SectionHeader, BadFieldsGiveNoSection) {
  struct Case {
    const char* name;
    std::vector<std::uint8_t> info;
    UINT usage = DIB_RGB_COLORS;
  };
  // Applies one change to a 4 by 4, 24-bit header, so that the case built from it differs from a
  // valid header in that field alone.
  auto with = [](auto change) {
    BITMAPINFOHEADER h = header(4, 4, 24);
    change(h);
    return h;
  };
  const std::vector<RGBQUAD> palette = grey_ramp(256);
  std::vector<std::uint8_t> short_palette = packed(header(4, 4, 8), {}, palette);
  // Keeps 100 of the 256 colours that biClrUsed 0 calls for.
  short_palette.resize(40 + 100 * 4);
  std::vector<std::uint8_t> cut_header = packed(header(4, 4, 24));
  // One byte less than the smallest header.
  cut_header.resize(39);
  std::vector<std::uint8_t> cut_large_header = packed(with([](auto& h) { h.biSize = 108; }));
  // The 60 bytes would satisfy a check against 40 alone; the block has to be measured against its
  // own biSize of 108.
  cut_large_header.resize(60);

  // Several cases sit just past a rule. Masks 0xF800 and 0x0FE0 share the bit 0x0800, 0x1F800 has
  // a bit above the 16 of a pixel, and 65536 by 65537 bytes is one row more than 4 GiB.
  const Case cases[] = {
      {"core header size 12", packed(with([](auto& h) { h.biSize = 12; }))},
      {"header size 64", packed(with([](auto& h) { h.biSize = 64; }))},
      {"width 0", packed(with([](auto& h) { h.biWidth = 0; }))},
      {"negative width", packed(with([](auto& h) { h.biWidth = -4; }))},
      {"height 0", packed(with([](auto& h) { h.biHeight = 0; }))},
      {"two planes", packed(with([](auto& h) { h.biPlanes = 2; }))},
      {"2 bits", packed(with([](auto& h) { h.biBitCount = 2; }))},
      {"48 bits", packed(with([](auto& h) { h.biBitCount = 48; }))},
      {"8 bit run length", packed(header(4, 4, 8, BI_RLE8), {}, palette)},
      {"8 bit bit fields", packed(header(4, 4, 8, BI_BITFIELDS), {0xE0, 0x1C, 0x03})},
      {"24 bit bit fields", packed(header(4, 4, 24, BI_BITFIELDS), {0xFF0000, 0xFF00, 0xFF})},
      {"32 bit jpeg", packed(header(4, 4, 32, BI_JPEG))},
      {"a zero mask", packed(header(4, 4, 16, BI_BITFIELDS), {0xF800, 0, 0x001F})},
      {"overlapping masks", packed(header(4, 4, 16, BI_BITFIELDS), {0xF800, 0x0FE0, 0x001F})},
      {"mask with a gap", packed(header(4, 4, 32, BI_BITFIELDS), {0xFF00FF, 0xFF00, 0xFF0000})},
      {"mask beyond 16 bits", packed(header(4, 4, 16, BI_BITFIELDS), {0x1F800, 0x07E0, 0x1F})},
      {"masks missing", packed(header(4, 4, 16, BI_BITFIELDS))},
      {"palette colours asked", packed(header(4, 4, 8), {}, palette), DIB_PAL_COLORS},
      {"colour table cut short", short_palette},
      {"header cut short", cut_header},
      {"larger header cut short", cut_large_header},
      {"more than 4 GiB", packed(header(65536, 65537, 8), {}, palette)},
      {"sizes that wrap in 32 bits",
       packed(header(std::numeric_limits<LONG>::max(), std::numeric_limits<LONG>::min(), 32))},
  };
  const std::size_t before = live_objects(ObjectKind::Bitmap);
  for (const Case& c : cases) {
    // Starts as a non-null marker that is never dereferenced, so finding null afterwards proves
    // that a refused call clears the output.
    void* bits = reinterpret_cast<void*>(1);
    EXPECT_EQ(CreateDIBSection(nullptr, c.info, c.usage, &bits), nullptr) << c.name;
    EXPECT_EQ(bits, nullptr) << c.name;
  }
  EXPECT_EQ(live_objects(ObjectKind::Bitmap), before);
  // The cast selects the overload that takes a BITMAPINFO pointer. A null header is refused there,
  // also when the caller asks for no pixel pointer.
  EXPECT_EQ(CreateDIBSection(nullptr, static_cast<const BITMAPINFO*>(nullptr), DIB_RGB_COLORS,
                             nullptr),
            nullptr);
}

TEST(SectionSizeLimit, IsCheckedInSixtyFourBitsBeforeAllocating) {
  constexpr LONG kMax = std::numeric_limits<LONG>::max();
  struct Case {
    const char* name;
    BITMAPINFOHEADER header;
    // No value means the size is refused.
    std::optional<std::size_t> bytes;
  };
  // The limit is inclusive: 65536 * 65536 is 4 GiB and passes. A row of 2^30 pixels at 4 bytes is
  // also 2^32 bytes in all, yet it is refused because the stride does not fit a LONG. The widest
  // 1-bit row, 2^31 - 1 bits, rounds up to 2^31 bits or 2^28 bytes. The smallest LONG has no
  // positive counterpart in 32 bits, so its row count needs the wider type.
  const Case cases[] = {
      {"exactly 4 GiB", header(65536, 65536, 8), std::size_t{4} << 30},
      {"one row more", header(65536, 65537, 8), std::nullopt},
      {"same, top-down", header(65536, -65537, 8), std::nullopt},
      {"a stride beyond a LONG", header(1 << 30, 1, 32), std::nullopt},
      {"widest 1-bit row", header(kMax, 1, 1), std::size_t{1} << 28},
      {"widest 24-bit row", header(kMax, 1, 24), std::nullopt},
      {"largest height", header(1, std::numeric_limits<LONG>::min(), 32), std::nullopt},
      {"largest of both", header(kMax, kMax, 32), std::nullopt},
  };
  // Only the arithmetic is run, which lets the test use sizes near the limit without claiming the
  // memory.
  for (const Case& c : cases) EXPECT_EQ(dib_image_size(c.header), c.bytes) << c.name;
}

TEST(SectionLayout, PhotoSizedSectionsAreZeroedWritableAndFreed) {
  // Sections of this size take their memory from a separate mapping.
  const auto before = live_objects(ObjectKind::Bitmap);
  const std::vector<std::uint8_t> info = packed(header(3000, 2000, 24));
  void* bits = nullptr;
  const HBITMAP h = CreateDIBSection(nullptr, info, DIB_RGB_COLORS, &bits);
  ASSERT_NE(h, nullptr);
  auto* bytes = static_cast<std::uint8_t*>(bits);
  // A row of 3000 pixels at 3 bytes is 9000 bytes, already a multiple of 4, so there is no padding
  // and the section holds 18,000,000 bytes.
  const std::size_t size = std::size_t{9000} * 2000;
  EXPECT_TRUE(std::all_of(bytes, bytes + size, [](std::uint8_t b) { return b == 0; }));
  bytes[0] = 1;
  // Writing the very last byte shows that the memory reaches to the end of the computed size.
  bytes[size - 1] = 2;
  EXPECT_EQ(bytes[size - 1], 2);
  EXPECT_TRUE(DeleteObject(h));
  EXPECT_EQ(live_objects(ObjectKind::Bitmap), before);
}

TEST(SectionGetObject, BufferSizeChoosesTheForm) {
  const HBITMAP bm =
      CreateDIBSection(nullptr, packed(header(5, 3, 24)), DIB_RGB_COLORS, nullptr);
  ASSERT_NE(bm, nullptr);
  constexpr int kDib = sizeof(DIBSECTION);
  constexpr int kBitmap = sizeof(BITMAP);
  // The size picks the largest form that fits: a full DIBSECTION, else a BITMAP, else nothing and
  // 0. The 84 bytes lie between the two sizes, so only the BITMAP part is written. A null buffer
  // turns the call into a question for the full size.
  const struct {
    const char* name;
    int size;
    bool buffer;
    int result;
  } cases[] = {
      {"no buffer asks the size", 0, false, kDib},
      {"room for a DIBSECTION", kDib, true, kDib},
      {"more room", kDib + 40, true, kDib},
      {"room for a BITMAP", kBitmap, true, kBitmap},
      {"the 32-bit DIBSECTION size", 84, true, kBitmap},
      {"too small", kBitmap - 1, true, 0},
      {"zero", 0, true, 0},
      {"negative", -1, true, 0},
  };
  for (const auto& c : cases) {
    // Has to stay at least kDib + 40 bytes long, the largest size the table claims for it.
    std::uint8_t buffer[160];
    std::memset(buffer, 0xEE, sizeof buffer);
    EXPECT_EQ(GetObject(bm, c.size, c.buffer ? buffer : nullptr), c.result) << c.name;
    // The marker bytes from the returned length onward must be intact, which also covers the
    // refused sizes: with a result of 0 the whole buffer is checked.
    EXPECT_TRUE(std::all_of(buffer + c.result, buffer + sizeof buffer,
                            [](std::uint8_t b) { return b == 0xEE; }))
        << c.name << ": wrote past its result";
    if (c.result == kBitmap) {
      BITMAP b;
      // Copied out because a byte array need not be aligned for a BITMAP.
      std::memcpy(&b, buffer, sizeof b);
      EXPECT_EQ(b.bmWidthBytes, 16) << c.name;
      EXPECT_NE(b.bmBits, nullptr) << c.name;
    }
  }
  EXPECT_TRUE(DeleteObject(bm));
}

TEST(SectionHandle, DeletedOrSelectedSectionsRefuseAsTheyShould) {
  const std::size_t before = live_objects(ObjectKind::Bitmap);
  const HBITMAP bm =
      CreateDIBSection(nullptr, packed(header(2, 2, 32)), DIB_RGB_COLORS, nullptr);
  ASSERT_NE(bm, nullptr);

  // A DC marks what is selected into it; such a bitmap outlives DeleteObject.
  find_object<Bitmap>(bm)->add_selection();
  // Refusal must leave the handle working and the object counted, as the next two checks show. The
  // selection has to be removed before a delete can succeed.
  EXPECT_FALSE(DeleteObject(bm));
  EXPECT_EQ(GetObject(bm, 0, nullptr), int(sizeof(DIBSECTION)));
  EXPECT_EQ(live_objects(ObjectKind::Bitmap), before + 1);
  find_object<Bitmap>(bm)->remove_selection();

  EXPECT_TRUE(DeleteObject(bm));
  EXPECT_FALSE(DeleteObject(bm)) << "a second delete fails";
  DIBSECTION ds{};
  // From here on, each way of asking about the deleted handle gives its own failure value: 0, an
  // empty result or type 0.
  EXPECT_EQ(GetObject(bm, sizeof ds, &ds), 0);
  EXPECT_EQ(GetObject(bm, 0, nullptr), 0);
  EXPECT_FALSE(dib_color_table(bm));
  EXPECT_EQ(GetObjectType(bm), 0u);
  EXPECT_EQ(live_objects(ObjectKind::Bitmap), before);

  const HBITMAP next =
      CreateDIBSection(nullptr, packed(header(2, 2, 32)), DIB_RGB_COLORS, nullptr);
  EXPECT_NE(next, bm) << "a new section never gets an old handle";
  // Asked while the new section is alive, so that an old handle leading to the new object would be
  // noticed.
  EXPECT_EQ(GetObject(bm, sizeof ds, &ds), 0);
  EXPECT_TRUE(DeleteObject(next));

  EXPECT_EQ(GetObject(nullptr, sizeof ds, &ds), 0);
  EXPECT_FALSE(DeleteObject(nullptr));
}

TEST(SectionHandle, BitmapInfoStructMakesTheSameSection) {
  BITMAPINFO bmi{};
  bmi.bmiHeader = header(5, 3, 8);
  // Fills a whole 8-bit table inside the struct, which relies on bmiColors having at least 256
  // elements.
  for (int i = 0; i < 256; ++i) bmi.bmiColors[i] = {BYTE(i), BYTE(i), BYTE(i), 0};
  void* bits = nullptr;
  const HBITMAP bm = CreateDIBSection(nullptr, &bmi, DIB_RGB_COLORS, &bits);
  ASSERT_NE(bm, nullptr);
  EXPECT_EQ(describe(bm).dsBm.bmWidthBytes, 8);
  EXPECT_EQ((*dib_color_table(bm))[200], (RGBQUAD{200, 200, 200, 0}));
  EXPECT_TRUE(DeleteObject(bm));
}

}  // namespace
}  // namespace platform
