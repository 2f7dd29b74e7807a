/*
 * Checks how icons and cursors are built, drawn, copied and destroyed, by painting them on small
 * surfaces and comparing exact pixel colours. The helpers turn rows of characters or 32-bit values
 * into bitmaps and then, through CreateIconIndirect, into icons; they delete the source bitmaps at
 * once because the icon keeps its own copies. The drawing tests paint over kGround, so an
 * untouched pixel can be told from a painted one. Later tests feed the same helpers into pictures,
 * disabled-state embossing and the ARGB cursor image.
 */
#include "platform/gdi/icon.h"

#include <cstdint>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/bitmap.h"
#include "platform/core/colors.h"
#include "platform/core/picture.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/tests/text_surface.h"

namespace platform {
namespace {

using gdi::test::TextSurface;

using gdi::test::kBlack;
using gdi::test::kGround;
using gdi::test::kWhite;

// A monochrome device bitmap from rows of '0' and '1'.
HBITMAP mono_bitmap(const std::vector<std::string>& rows) {
  // The first row sets the width, so there must be at least one row and the others must be as long
  // as it.
  const int w = int(rows[0].size()), h = int(rows.size());
  // CreateBitmap takes rows padded to 16 bits: a width of 4 gives (4 + 15) / 16 * 2 = 2 bytes, a
  // width of 17 gives 4.
  const std::size_t stride = (std::size_t(w) + 15) / 16 * 2;
  std::vector<std::uint8_t> bits(stride * std::size_t(h), 0);
  // The leftmost pixel is the highest bit of its byte: x = 2 sets 0x20 in byte 0, x = 9 sets 0x40
  // in byte 1.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (rows[std::size_t(y)][std::size_t(x)] == '1')
        bits[std::size_t(y) * stride + std::size_t(x) / 8] |= std::uint8_t(0x80 >> (x % 8));
  return CreateBitmap(w, h, 1, 1, bits.data());
}

// A monochrome cursor from rows of '.' (shows what is below), 'B' black, 'W' white and
// 'I' (inverts what is below).
HICON mono_cursor(const std::vector<std::string>& art, POINT hotspot = {0, 0}) {
  // The mask is twice as tall as the art, AND rows above XOR rows. As (AND, XOR) bits, '.' is 1,0,
  // 'B' is 0,0, 'W' is 0,1 and 'I' is 1,1, so "BW.I" becomes "0011" over "0101".
  std::vector<std::string> rows;
  for (const std::string& r : art) {
    std::string and_row;
    for (char c : r) and_row += (c == '.' || c == 'I') ? '1' : '0';
    rows.push_back(and_row);
  }
  // This is a second pass because the whole AND half must come before the first XOR row; pushing
  // both in one loop would interleave them.
  for (const std::string& r : art) {
    std::string xor_row;
    for (char c : r) xor_row += (c == 'W' || c == 'I') ? '1' : '0';
    rows.push_back(xor_row);
  }
  const HBITMAP mask = mono_bitmap(rows);
  // Without a colour bitmap the double-height mask carries the whole image. A false fIcon makes it
  // a cursor, for which the hotspot counts.
  const ICONINFO info{false, DWORD(hotspot.x), DWORD(hotspot.y), mask, nullptr};
  const HICON cursor = CreateIconIndirect(&info);
  DeleteObject(mask);
  return cursor;
}

// A 32-bit top-down section of 0xAARRGGBB pixels.
HBITMAP argb_bitmap(int w, int h, const std::vector<std::uint32_t>& pixels) {
  BITMAPINFO info{};
  // The negative height makes the section top-down, so the first value in pixels is the top left
  // one.
  info.bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), w, -h, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  const HBITMAP b = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits);
  // Rows of 32-bit pixels need no padding, so one copy fills them all; pixels must hold no more
  // than w * h values.
  std::memcpy(bits, pixels.data(), pixels.size() * 4);
  return b;
}

// Builds an icon from a mask and a separate colour image. The mask is h rows tall here, not
// doubled as in mono_cursor, because the colour bitmap takes the place of the XOR half. Both must
// measure w x h or CreateIconIndirect refuses them.
HICON color_icon(int w, int h, const std::vector<std::string>& mask,
                 const std::vector<std::uint32_t>& pixels) {
  const HBITMAP m = mono_bitmap(mask);
  const HBITMAP c = argb_bitmap(w, h, pixels);
  const ICONINFO info{true, 0, 0, m, c};
  const HICON icon = CreateIconIndirect(&info);
  DeleteObject(m);
  DeleteObject(c);
  return icon;
}

std::vector<COLORREF> row_of(const TextSurface& s, int y, int x0, int n) {
  std::vector<COLORREF> out;
  for (int x = x0; x < x0 + n; ++x) out.push_back(s.at(x, y));
  return out;
}

struct MaskCase {
  const char* name;
  UINT flags;
  std::vector<COLORREF> expected;  // over kGround, for the pixels B W . I
};
// GoogleTest finds this by argument-dependent lookup and prints the case name instead of the bytes
// of the struct.
void PrintTo(const MaskCase& c, std::ostream* os) { *os << c.name; }

class MonochromeCursor : public ::testing::TestWithParam<MaskCase> {};

TEST_P(MonochromeCursor, DrawsByTheMaskRule) {
  const MaskCase& c = GetParam();
  const HICON cursor = mono_cursor({"BW.I"});
  ASSERT_TRUE(cursor);
  // The 4 x 1 cursor goes at (1, 1), which leaves a margin of one pixel on each side to catch
  // painting outside it.
  TextSurface s(6, 3, kGround);
  // A width and height of 0 without DI_DEFAULTSIZE mean the cursor's own size. The call must
  // succeed even with flags 0, where nothing is painted.
  ASSERT_TRUE(DrawIconEx(s.dc(), 1, 1, cursor, 0, 0, 0, nullptr, c.flags));
  EXPECT_EQ(row_of(s, 1, 1, 4), c.expected);
  EXPECT_EQ(s.at(0, 1), kGround);
  EXPECT_EQ(s.at(5, 1), kGround);
  EXPECT_EQ(row_of(s, 0, 0, 6), std::vector<COLORREF>(6, kGround));
  DestroyCursor(cursor);
}

// DI_MASK alone shows the AND bits as black and white, DI_IMAGE alone the XOR bits, and DI_NORMAL
// combines both with the ground. The inverted ground is 10 ^ 255 = 245, 200 ^ 255 = 55 and 30 ^
// 255 = 225.
INSTANTIATE_TEST_SUITE_P(
    Flags, MonochromeCursor,
    ::testing::Values(
        MaskCase{"Normal", DI_NORMAL, {kBlack, kWhite, kGround, RGB(245, 55, 225)}},
        MaskCase{"MaskOnly", DI_MASK, {kBlack, kBlack, kWhite, kWhite}},
        MaskCase{"ImageOnly", DI_IMAGE, {kBlack, kWhite, kBlack, kWhite}},
        MaskCase{"Nothing", 0, {kGround, kGround, kGround, kGround}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MonochromeCursor, InvertingTwiceRestores) {
  const HICON cursor = mono_cursor({"II", "II"});
  TextSurface s(2, 2, kGround);
  // A pixel that differs from the ground shows that inversion works on what is below, not on one
  // fixed colour.
  s.set(1, 1, RGB(1, 2, 3));
  DrawIcon(s.dc(), 0, 0, cursor);
  EXPECT_EQ(s.at(1, 1), RGB(254, 253, 252));
  DrawIcon(s.dc(), 0, 0, cursor);
  EXPECT_EQ(s.at(0, 0), kGround);
  EXPECT_EQ(s.at(1, 1), RGB(1, 2, 3));
  DestroyCursor(cursor);
}

TEST(ColorIcon, ShowsItsColoursWhereTheMaskIsClear) {
  // Mask 1 with black keeps the ground; mask 1 with a colour tints it by exclusive or.
  const HICON icon = color_icon(3, 1, {"011"}, {0x00FF0000u, 0x00000000u, 0x000000FFu});
  // All alpha bytes are zero, so the mask decides and nothing is blended.
  TextSurface s(3, 1, kGround);
  DrawIconEx(s.dc(), 0, 0, icon, 0, 0, 0, nullptr, DI_NORMAL);
  EXPECT_EQ(row_of(s, 0, 0, 3),
            (std::vector<COLORREF>{RGB(255, 0, 0), kGround, RGB(10, 200, 30 ^ 255)}));
  DestroyIcon(icon);
}

TEST(ColorIcon, BlendsByItsAlpha) {
  const HICON icon = color_icon(4, 1, {"0000"},
                                {0xFFFF0000u, 0x80FF0000u, 0x00FF0000u, 0x400000FFu});
  // Now that alphas are present they decide: the third pixel is red with a clear mask bit, yet its
  // alpha of 0 leaves the ground.
  TextSurface s(4, 1, kGround);
  DrawIconEx(s.dc(), 0, 0, icon, 0, 0, 0, nullptr, DI_NORMAL);
  // (s * a + d * (255 - a) + 127) / 255 per channel.
  const auto mix = [](int sv, int dv, int a) { return std::uint8_t((sv * a + dv * (255 - a) + 127) / 255); };
  // The source colours are not premultiplied. For the second pixel red is (255 * 128 + 10 * 127 +
  // 127) / 255 = 133, with green 100 and blue 15; the added 127 rounds to nearest.
  EXPECT_EQ(row_of(s, 0, 0, 4),
            (std::vector<COLORREF>{RGB(255, 0, 0),
                                   RGB(mix(255, 10, 128), mix(0, 200, 128), mix(0, 30, 128)),
                                   kGround,
                                   RGB(mix(0, 10, 64), mix(0, 200, 64), mix(255, 30, 64))}));
  DestroyIcon(icon);
}

TEST(Icons, StretchAndHonourTheClip) {
  const HICON cursor = mono_cursor({"BW", "WB"});
  TextSurface s(6, 4, kGround);
  // The clip ends at x = 3, inside the stretched cursor. Each source pixel covers 2 x 2, so column
  // 3 would be white in row 0 and black in row 3 but must stay ground.
  IntersectClipRect(s.dc(), 0, 0, 3, 4);
  DrawIconEx(s.dc(), 0, 0, cursor, 4, 4, 0, nullptr, DI_NORMAL);
  EXPECT_EQ(row_of(s, 0, 0, 5), (std::vector<COLORREF>{kBlack, kBlack, kWhite, kGround, kGround}));
  EXPECT_EQ(row_of(s, 3, 0, 5), (std::vector<COLORREF>{kWhite, kWhite, kBlack, kGround, kGround}));
  DestroyCursor(cursor);
}

TEST(Icons, FillTheAreaWithAFlickerFreeBrush) {
  const HICON cursor = mono_cursor({"B."});
  TextSurface s(3, 1, kGround);
  HBRUSH brush = CreateSolidBrush(RGB(1, 1, 1));
  // The brush fills the cursor's area before the masks apply, so the '.' pixel shows the brush.
  // Pixel 2 lies outside the 2 x 1 cursor and keeps the ground.
  DrawIconEx(s.dc(), 0, 0, cursor, 0, 0, 0, brush, DI_NORMAL);
  EXPECT_EQ(row_of(s, 0, 0, 3), (std::vector<COLORREF>{kBlack, RGB(1, 1, 1), kGround}));
  DeleteObject(brush);
  DestroyCursor(cursor);
}

TEST(IconInfo, ReturnsNewCopiesEachTime) {
  const HICON cursor = mono_cursor({"BW", ".I"}, POINT{1, 0});
  ICONINFO a{}, b{};
  // Each call hands out bitmaps that the caller has to delete, which is why both masks are deleted
  // below.
  ASSERT_TRUE(GetIconInfo(cursor, &a));
  ASSERT_TRUE(GetIconInfo(cursor, &b));
  EXPECT_FALSE(a.fIcon);
  EXPECT_EQ(a.xHotspot, 1u);
  EXPECT_EQ(a.yHotspot, 0u);
  EXPECT_EQ(a.hbmColor, nullptr);
  EXPECT_NE(a.hbmMask, b.hbmMask);
  BITMAP bm{};
  ASSERT_EQ(GetObject(a.hbmMask, sizeof bm, &bm), int(sizeof bm));
  EXPECT_EQ(bm.bmWidth, 2);
  EXPECT_EQ(bm.bmHeight, 4);  // AND above XOR
  EXPECT_EQ(bm.bmBitsPixel, 1);
  // Changing and deleting a copy leaves the cursor as it was.
  const std::shared_ptr<Bitmap> copy = find_object<Bitmap>(a.hbmMask);
  // Zero AND and XOR bits mean black everywhere, so the change would be plain to see if the cursor
  // shared these pixels.
  std::memset(copy->bits(), 0, copy->size_bytes());
  // This must come before the masks are deleted, since it reads the zeroed one through a.
  const HICON again = CreateIconIndirect(&a);
  EXPECT_TRUE(DeleteObject(a.hbmMask));
  EXPECT_TRUE(DeleteObject(b.hbmMask));
  TextSurface s(2, 2, kGround);
  DrawIcon(s.dc(), 0, 0, cursor);
  EXPECT_EQ(row_of(s, 0, 0, 2), (std::vector<COLORREF>{kBlack, kWhite}));
  EXPECT_EQ(s.at(0, 1), kGround);
  // The icon made from the zeroed copy is all black.
  DrawIcon(s.dc(), 0, 0, again);
  // Row 1 showed the ground and an inverted pixel after the first drawing, so black here can only
  // come from the second icon.
  EXPECT_EQ(row_of(s, 1, 0, 2), (std::vector<COLORREF>{kBlack, kBlack}));
  DestroyCursor(again);
  DestroyCursor(cursor);
}

TEST(IconInfo, KeepsTheAlphaOfColourImages) {
  const HICON icon = color_icon(2, 1, {"01"}, {0x80123456u, 0x00000000u});
  ICONINFO info{};
  ASSERT_TRUE(GetIconInfo(icon, &info));
  EXPECT_TRUE(info.fIcon);
  ASSERT_TRUE(info.hbmColor);
  const std::shared_ptr<Bitmap> color = find_object<Bitmap>(info.hbmColor);
  std::uint32_t first = 0;
  // The pixel is read from memory because a COLORREF has no room for the alpha byte.
  std::memcpy(&first, color->row(0), 4);
  EXPECT_EQ(first, 0x80123456u);
  DeleteObject(info.hbmMask);
  DeleteObject(info.hbmColor);
  DestroyIcon(icon);
}

TEST(CreateIconIndirect, RefusesWhatCannotBeAnIcon) {
  // Three rows cannot be split into equal AND and XOR halves, so this mask is no use without a
  // colour bitmap.
  const HBITMAP odd = mono_bitmap({"01", "10", "11"});
  const HBITMAP two_by_two = mono_bitmap({"01", "10"});
  const HBITMAP colour_3x1 = argb_bitmap(3, 1, {0, 0, 0});
  const ICONINFO no_mask{true, 0, 0, nullptr, colour_3x1};
  const ICONINFO odd_mono{false, 0, 0, odd, nullptr};
  const ICONINFO sizes_differ{true, 0, 0, two_by_two, colour_3x1};
  EXPECT_EQ(CreateIconIndirect(&no_mask), nullptr);
  EXPECT_EQ(CreateIconIndirect(&odd_mono), nullptr);
  EXPECT_EQ(CreateIconIndirect(&sizes_differ), nullptr);
  EXPECT_EQ(CreateIconIndirect(nullptr), nullptr);
  // The handle value is kept after the deletion so that the next description names a dead bitmap.
  DeleteObject(colour_3x1);
  const ICONINFO dead{true, 0, 0, two_by_two, colour_3x1};
  EXPECT_EQ(CreateIconIndirect(&dead), nullptr);
  DeleteObject(odd);
  DeleteObject(two_by_two);
}

TEST(Icons, AreDestroyedOnceAndGoIntoPictures) {
  const HICON cursor = mono_cursor({"BWBW", "BWBW"});
  // The true argument gives the cursor to the picture, so this test does not destroy it itself.
  const std::shared_ptr<Picture> picture = OleCreatePictureIndirect(PICTDESC{PICTYPE_ICON, nullptr, cursor}, true);
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->Width(), pixels_to_himetric(4));
  EXPECT_EQ(picture->Height(), pixels_to_himetric(2));
  const HICON copy = CopyIcon(cursor);
  // The copy has a handle of its own; once destroyed, that handle is dead and a second call must
  // report failure.
  EXPECT_TRUE(DestroyIcon(copy));
  EXPECT_FALSE(DestroyIcon(copy));
  EXPECT_FALSE(DrawIcon(nullptr, 0, 0, cursor));
}

// Draws the surface as text: 'h' for the highlight colour, 's' for the shadow colour, '.' for the
// ground. A '?' marks a colour that embossing should not leave, so it shows up in the failing row.
std::vector<std::string> chart(const TextSurface& s) {
  std::vector<std::string> rows;
  for (int y = 0; y < s.height(); ++y) {
    std::string row;
    for (int x = 0; x < s.width(); ++x) {
      const COLORREF c = s.at(x, y);
      row += c == GetSysColor(COLOR_BTNHIGHLIGHT) ? 'h'
             : c == GetSysColor(COLOR_BTNSHADOW)  ? 's'
             : c == kGround                        ? '.'
                                                   : '?';
    }
    rows.push_back(row);
  }
  return rows;
}

TEST(DrawStateDisabled, EmbossesTheDarkOpaquePixelsOfAnIcon) {
  // Black and dark red are dark; white and yellow are light; '.' is transparent.
  const HICON icon = color_icon(3, 3, {"001", "010", "000"},
                                {0x00000000u, 0x00FFFFFFu, 0x00000000u,   //
                                 0x00800000u, 0x00000000u, 0x00000000u,   //
                                 0x00FFFF00u, 0x00000000u, 0x00101010u});
  // The extra column and row on the right and bottom leave room for the highlight, which lies one
  // pixel down and right of the shadow.
  TextSurface s(5, 5, kGround);
  ASSERT_TRUE(DrawState(s.dc(), nullptr, nullptr, LPARAM(handle_value(icon)), 0, 1, 1, 0, 0,
                        DST_ICON | DSS_DISABLED));
  // The shadow wins where the two overlap. The dark red pixel (0, 1) has its shadow at (1, 2) and
  // its highlight at (2, 3), but the shadow of the black pixel (1, 2) also falls on (2, 3), so 's'
  // stands there.
  EXPECT_EQ(chart(s), (std::vector<std::string>{".....",  //
                                                ".s...",  //
                                                ".shs.",  //
                                                "..ssh",  //
                                                "...hh"}));
  DestroyIcon(icon);
}

TEST(DrawStateDisabled, TreatsEveryBitmapPixelAsOpaque) {
  // The alpha bytes are all zero, yet the two black pixels must still count as dark and opaque.
  const HBITMAP b = argb_bitmap(2, 2, {0x00000000u, 0x00FFFFFFu, 0x00FFFFFFu, 0x00000000u});
  TextSurface s(4, 4, kGround);
  ASSERT_TRUE(DrawState(s.dc(), nullptr, nullptr, LPARAM(handle_value(b)), 0, 0, 0, 0, 0,
                        DST_BITMAP | DSS_DISABLED));
  EXPECT_EQ(chart(s), (std::vector<std::string>{"s...",  //
                                                ".s..",  //
                                                "..h.",  //
                                                "...."}));
  // Normal state copies the bitmap, cropped to the size given.
  TextSurface n(3, 3, kGround);
  // The size 1 x 2 keeps only the left column, black over white; uncropped, (2, 1) would be white.
  ASSERT_TRUE(DrawState(n.dc(), nullptr, nullptr, LPARAM(handle_value(b)), 0, 1, 1, 1, 2,
                        DST_BITMAP | DSS_NORMAL));
  EXPECT_EQ(n.at(1, 1), kBlack);
  EXPECT_EQ(n.at(1, 2), kWhite);
  EXPECT_EQ(n.at(2, 1), kGround);
  EXPECT_FALSE(DrawState(n.dc(), nullptr, nullptr, 0, 0, 0, 0, 0, 0, DST_TEXT));
  DeleteObject(b);
}

TEST(CursorImage, ShowsInvertingPixelsBlackWithAWhiteEdge) {
  // An ARGB image cannot invert what is below it, so the 'I' pixel needs a substitute that shows
  // on any ground.
  const HICON cursor = mono_cursor({"....", ".I..", "..BW"}, POINT{2, 1});
  const std::optional<gdi::CursorImage> image = gdi::cursor_image(cursor);
  ASSERT_TRUE(image);
  EXPECT_EQ(image->hotspot, (POINT{2, 1}));
  // The pixels are stored row by row, four to a row, so (2, 2) is element 10.
  auto at = [&](int x, int y) { return image->argb[std::size_t(y * 4 + x)]; };
  EXPECT_EQ(at(1, 1), 0xFF000000u);  // inverting: black
  EXPECT_EQ(at(0, 0), 0xFFFFFFFFu);  // beside it: white
  // This pixel touches the inverting one diagonally, so the white edge must fill transparent
  // pixels only.
  EXPECT_EQ(at(2, 2), 0xFF000000u);  // black stays black
  EXPECT_EQ(at(3, 2), 0xFFFFFFFFu);
  EXPECT_EQ(at(3, 0), 0x00000000u);  // far from it: transparent
  DestroyCursor(cursor);
}

}  // namespace
}  // namespace platform
