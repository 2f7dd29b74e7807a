#include "platform/gdi/blit.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/gdi/draw.h"
#include "platform/gdi/tests/gdi_test_support.h"

namespace platform {
namespace {

using gdi::test::Surface;
using gdi::test::Use;

using gdi::test::kBlack;
using gdi::test::kBlue;
using gdi::test::kRed;
using gdi::test::kWhite;

// The raster code whose truth table is `table` (the low word is not read).
DWORD rop_of(int table) { return DWORD(table) << 16; }

std::string bits_row(const Surface& s, int y) {
  std::string row;
  for (int x = 0; x < s.width(); ++x) row += s.raw(x, y) ? '1' : '0';
  return row;
}

// With pattern bits 11110000, source 11001100 and destination 10101010, bit j of the result
// is the truth table's entry j, so the result is the table itself.
TEST(Rop3, EveryCodeGivesItsTruthTableOnColourPixels) {
  Surface src(2, 2), dst(2, 2);
  src.fill(RGB(0xCC, 0xCC, 0xCC));
  Use brush(dst.dc, CreateSolidBrush(RGB(0xF0, 0xF0, 0xF0)));
  for (int table = 0; table < 256; ++table) {
    dst.fill(RGB(0xAA, 0xAA, 0xAA));
    ASSERT_TRUE(BitBlt(dst.dc, 0, 0, 2, 2, src.dc, 0, 0, rop_of(table)));
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 2; ++x)
        ASSERT_EQ(dst.color(x, y), RGB(table, table, table)) << "table " << table;
  }
}

TEST(Rop3, EveryCodeGivesItsTruthTableOnMonochromeBitmaps) {
  // One row of 8 pixels, one truth-table entry per pixel.
  const std::uint8_t pattern_bits[] = {0xF0, 0};
  const std::uint8_t source_bits[] = {0xCC, 0};
  const HBITMAP pattern = CreateBitmap(8, 1, 1, 1, pattern_bits);
  Surface src(CreateBitmap(8, 1, 1, 1, source_bits));
  Surface dst(CreateBitmap(8, 1, 1, 1, nullptr));
  // Monochrome patterns draw 0 bits in the text colour and 1 bits in the background colour.
  SetTextColor(dst.dc, kBlack);
  SetBkColor(dst.dc, kWhite);
  Use brush(dst.dc, CreatePatternBrush(pattern));
  for (int table = 0; table < 256; ++table) {
    for (int x = 0; x < 8; ++x) dst.set_raw(x, 0, (0xAA >> (7 - x)) & 1);
    ASSERT_TRUE(BitBlt(dst.dc, 0, 0, 8, 1, src.dc, 0, 0, rop_of(table)));
    int got = 0;
    for (int x = 0; x < 8; ++x) got |= int(dst.raw(x, 0)) << (7 - x);
    ASSERT_EQ(got, table) << "table " << table;
  }
  DeleteObject(pattern);
}

TEST(Rop3, NamedCodesDoWhatTheirNamesSay) {
  struct Case {
    const char* name;
    DWORD rop;
    COLORREF expected;  // source red, destination blue, pattern white
  };
  const std::vector<Case> cases = {
      {"SRCCOPY", SRCCOPY, kRed},
      {"SRCPAINT", SRCPAINT, RGB(255, 0, 255)},
      {"SRCAND", SRCAND, kBlack},
      {"SRCINVERT", SRCINVERT, RGB(255, 0, 255)},
      {"NOTSRCCOPY", NOTSRCCOPY, RGB(0, 255, 255)},
      {"DSTINVERT", DSTINVERT, RGB(255, 255, 0)},
      {"PATCOPY", PATCOPY, kWhite},
      {"PATINVERT", PATINVERT, RGB(255, 255, 0)},
      {"BLACKNESS", BLACKNESS, kBlack},
      {"WHITENESS", WHITENESS, kWhite},
      {"DSPDxax", DSPDxax, RGB(255, 0, 255)},  // pattern where the source has bits, else dest
      {"DSxn", DSxn, RGB(0, 255, 0)},
  };
  Surface src(1, 1);
  src.fill(kRed);
  for (const Case& c : cases) {
    Surface dst(1, 1);
    dst.fill(kBlue);
    Use brush(dst.dc, CreateSolidBrush(kWhite));
    BitBlt(dst.dc, 0, 0, 1, 1, src.dc, 0, 0, c.rop);
    EXPECT_EQ(dst.color(0, 0), c.expected) << c.name;
  }
}

TEST(Blits, MonochromeSourcesTakeTheTargetsTextAndBackgroundColours) {
  const std::uint8_t bits[] = {0x40, 0};  // 0 1
  Surface mono(CreateBitmap(2, 1, 1, 1, bits));
  Surface dst(2, 1);
  SetTextColor(dst.dc, kRed);
  SetBkColor(dst.dc, kBlue);
  BitBlt(dst.dc, 0, 0, 2, 1, mono.dc, 0, 0, SRCCOPY);
  EXPECT_EQ(dst.color(0, 0), kRed);
  EXPECT_EQ(dst.color(1, 0), kBlue);
}

TEST(Blits, ColourToMonochromeMarksTheSourcesBackgroundColour) {
  Surface src(3, 1);
  src.set_raw(0, 0, 0x0000FF);  // blue
  src.set_raw(1, 0, 0xFF0000);  // red
  src.set_raw(2, 0, 0x0000FF);
  SetBkColor(src.dc, kBlue);
  Surface mono(CreateBitmap(3, 1, 1, 1, nullptr));
  BitBlt(mono.dc, 0, 0, 3, 1, src.dc, 0, 0, SRCCOPY);
  EXPECT_EQ(bits_row(mono, 0), "101");
}

TEST(Blits, IndexedSectionsConvertThroughTheirColourTables) {
  const std::vector<RGBQUAD> palette = {{0, 0, 255, 0}, {255, 0, 0, 0}};  // red, blue
  Surface src(2, 1, 1, palette);
  src.set_raw(1, 0, 1);
  Surface dst(2, 1);
  BitBlt(dst.dc, 0, 0, 2, 1, src.dc, 0, 0, SRCCOPY);
  EXPECT_EQ(dst.color(0, 0), kRed);
  EXPECT_EQ(dst.color(1, 0), kBlue);
}

TEST(Blits, SourcePixelsOutsideTheSourceDrawNothing) {
  Surface src(2, 2);
  src.fill(kWhite);
  Surface dst(4, 4);
  dst.fill(kRed);
  BitBlt(dst.dc, 0, 0, 4, 4, src.dc, -1, -1, SRCCOPY);
  const std::vector<std::string> expected = {"rrrr", "rwwr", "rwwr", "rrrr"};
  std::vector<std::string> got;
  for (int y = 0; y < 4; ++y) {
    std::string row;
    for (int x = 0; x < 4; ++x) row += dst.color(x, y) == kWhite ? 'w' : 'r';
    got.push_back(row);
  }
  EXPECT_EQ(got, expected);
}

TEST(Blits, OverlappingCopiesReadTheirSourceFirst) {
  Surface s(5, 3);
  for (int x = 0; x < 5; ++x)
    for (int y = 0; y < 3; ++y) s.set_raw(x, y, std::uint32_t(10 * y + x + 1));
  // Right by one and down by one, over itself.
  BitBlt(s.dc, 1, 1, 4, 2, s.dc, 0, 0, SRCCOPY);
  EXPECT_EQ(s.raw(1, 1), 1u);
  EXPECT_EQ(s.raw(4, 1), 4u);
  EXPECT_EQ(s.raw(1, 2), 11u);
  EXPECT_EQ(s.raw(4, 2), 14u);
  // Left by one, over itself.
  BitBlt(s.dc, 0, 0, 4, 1, s.dc, 1, 0, SRCCOPY);
  EXPECT_EQ(s.raw(0, 0), 2u);
  EXPECT_EQ(s.raw(3, 0), 5u);
}

TEST(Blits, NegativeSizesMirrorInPlace) {
  Surface s(4, 2);
  for (int x = 0; x < 4; ++x)
    for (int y = 0; y < 2; ++y) s.set_raw(x, y, std::uint32_t(10 * y + x));
  // Left-right: the source from the rectangle's right edge with a negative width.
  StretchBlt(s.dc, 0, 0, 4, 2, s.dc, 3, 0, -4, 2, SRCCOPY);
  EXPECT_EQ(s.raw(0, 0), 3u);
  EXPECT_EQ(s.raw(3, 0), 0u);
  EXPECT_EQ(s.raw(0, 1), 13u);
  // Top-bottom: from the bottom edge with a negative height.
  StretchBlt(s.dc, 0, 0, 4, 2, s.dc, 0, 1, 4, -2, SRCCOPY);
  EXPECT_EQ(s.raw(0, 0), 13u);
  EXPECT_EQ(s.raw(0, 1), 3u);
}

TEST(Stretch, EachDestinationPixelSamplesTheSourcePixelUnderItsCentre) {
  struct Case {
    const char* name;
    int src_width;
    int dst_width;
    std::vector<std::uint32_t> expected;
  };
  const std::vector<Case> cases = {
      {"reduce 4 to 3", 4, 3, {0, 2, 3}},
      {"enlarge 2 to 5", 2, 5, {0, 0, 1, 1, 1}},
      {"same size", 3, 3, {0, 1, 2}},
      {"reduce 7 to 2", 7, 2, {1, 5}},
  };
  for (const Case& c : cases) {
    Surface src(c.src_width, 1), dst(c.dst_width, 1);
    for (int x = 0; x < c.src_width; ++x) src.set_raw(x, 0, std::uint32_t(x));
    SetStretchBltMode(dst.dc, COLORONCOLOR);
    StretchBlt(dst.dc, 0, 0, c.dst_width, 1, src.dc, 0, 0, c.src_width, 1, SRCCOPY);
    std::vector<std::uint32_t> got;
    for (int x = 0; x < c.dst_width; ++x) got.push_back(dst.raw(x, 0));
    EXPECT_EQ(got, c.expected) << c.name;
  }
}

TEST(Stretch, MonochromeReductionAndsOrOrsTheScansItCovers) {
  // 4 x 4, white = 1: each 2 x 2 block holds one of: all white, one black, all black, one white.
  // Rows 1110 / 1111 / 0000 / 0001.
  const std::uint8_t rows[] = {0xE0, 0, 0xF0, 0, 0x00, 0, 0x10, 0};
  struct Case {
    const char* name;
    int mode;
    const char* top;
    const char* bottom;
  };
  const std::vector<Case> cases = {
      {"black on white keeps black (AND)", BLACKONWHITE, "10", "00"},
      {"white on black keeps white (OR)", WHITEONBLACK, "11", "01"},
      {"colour on colour samples", COLORONCOLOR, "11", "01"},
  };
  Surface src(CreateBitmap(4, 4, 1, 1, rows));
  for (const Case& c : cases) {
    Surface dst(CreateBitmap(2, 2, 1, 1, nullptr));
    SetStretchBltMode(dst.dc, c.mode);
    StretchBlt(dst.dc, 0, 0, 2, 2, src.dc, 0, 0, 4, 4, SRCCOPY);
    EXPECT_EQ(bits_row(dst, 0), c.top) << c.name;
    EXPECT_EQ(bits_row(dst, 1), c.bottom) << c.name;
  }
}

TEST(Stretch, HalftoneAveragesTheCoveredPixels) {
  Surface src(2, 2), dst(1, 1);
  src.set_raw(0, 0, 0xFF0000);
  src.set_raw(1, 0, 0x000000);
  src.set_raw(0, 1, 0x00FF00);
  src.set_raw(1, 1, 0x0000FE);
  SetStretchBltMode(dst.dc, HALFTONE);
  StretchBlt(dst.dc, 0, 0, 1, 1, src.dc, 0, 0, 2, 2, SRCCOPY);
  EXPECT_EQ(dst.color(0, 0), RGB(64, 64, 64));  // (255 + 2) / 4, (254 + 2) / 4 rounded
}

TEST(Blits, ClipAndPatBltLimitWhatIsWritten) {
  Surface dst(4, 4);
  IntersectClipRect(dst.dc, 1, 1, 3, 3);
  Use brush(dst.dc, CreateSolidBrush(kWhite));
  PatBlt(dst.dc, 0, 0, 4, 4, PATCOPY);
  EXPECT_EQ(dst.picture(), (std::vector<std::string>{"....", ".##.", ".##.", "...."}));
  EXPECT_FALSE(PatBlt(dst.dc, 0, 0, 4, 4, SRCCOPY));  // needs a source
}

// A hatch's gaps take the background colour in OPAQUE mode and are left alone in TRANSPARENT
// mode, whatever the pattern code does with the hatch's lines.
TEST(Blits, PatternFillsLeaveHatchGapsAloneInTransparentMode) {
  const std::vector<std::string> cross = {"....#...", "....#...", "....#...", "########",
                                          "....#...", "....#...", "....#...", "....#..."};
  const std::vector<std::string> whole(8, "########");
  struct Case {
    const char* name;
    int mode;
    DWORD rop;
    COLORREF gap, line;  // what a gap pixel and a line pixel end up as
  };
  const Case cases[] = {
      {"PATCOPY opaque", OPAQUE, PATCOPY, kWhite, kBlue},
      {"PATCOPY transparent", TRANSPARENT, PATCOPY, kRed, kBlue},
      {"PATINVERT opaque", OPAQUE, PATINVERT, RGB(0, 255, 255), RGB(255, 0, 255)},
      {"PATINVERT transparent", TRANSPARENT, PATINVERT, kRed, RGB(255, 0, 255)},
  };
  for (const Case& c : cases) {
    Surface dst(8, 8);
    dst.fill(kRed);
    Use brush(dst.dc, CreateHatchBrush(HS_CROSS, kBlue));
    SetBkColor(dst.dc, kWhite);
    SetBkMode(dst.dc, c.mode);
    ASSERT_TRUE(PatBlt(dst.dc, 0, 0, 8, 8, c.rop)) << c.name;
    EXPECT_EQ(dst.picture(kRed), c.gap == kRed ? cross : whole) << c.name;
    EXPECT_EQ(dst.color(0, 0), c.gap) << c.name;
    EXPECT_EQ(dst.color(4, 0), c.line) << c.name;
  }
}

// Codes that mix a source with a hatch take the background colour at the hatch's gaps in
// OPAQUE mode, and black (not the destination) in TRANSPARENT mode.
TEST(Blits, SourceCodesMixBlackIntoHatchGapsInTransparentMode) {
  const COLORREF green = RGB(0, 255, 0);
  struct Case {
    const char* name;
    int mode;
    DWORD rop;
    COLORREF source, gap;  // every source pixel, and what a gap pixel ends up as
  };
  const Case cases[] = {
      // D ^ (S & (P ^ D)): the pattern where the source is white.
      {"DSPDxax opaque", OPAQUE, 0x00E20746, kWhite, green},
      {"DSPDxax transparent", TRANSPARENT, 0x00E20746, kWhite, kBlack},
      // P ^ (S & (D ^ P)): the pattern where the source is black.
      {"PSDPxax transparent", TRANSPARENT, 0x00B8074A, kBlack, kBlack},
  };
  for (const Case& c : cases) {
    Surface src(8, 8), dst(8, 8);
    src.fill(c.source);
    dst.fill(kRed);
    Use brush(dst.dc, CreateHatchBrush(HS_CROSS, kBlue));
    SetBkColor(dst.dc, green);
    SetBkMode(dst.dc, c.mode);
    ASSERT_TRUE(BitBlt(dst.dc, 0, 0, 8, 8, src.dc, 0, 0, c.rop)) << c.name;
    EXPECT_EQ(dst.color(0, 0), c.gap) << c.name;
    EXPECT_EQ(dst.color(4, 0), kBlue) << c.name;  // a line of the cross
  }
}

// An outline built from a selection with monochrome copies only: the selection (a 1-bit
// section, selected pixels black at index 1) is stretched inverted into a work bitmap with a
// one-pixel black margin, then nine shifted copies AND the work bitmap's neighbourhoods
// together and an exclusive-or with the centre leaves the selected pixels that have an
// unselected or outside neighbour.
std::vector<std::string> outline_of(const std::vector<std::string>& selection) {
  const int w = static_cast<int>(selection[0].size()), h = static_cast<int>(selection.size());
  const std::vector<RGBQUAD> palette = {{255, 255, 255, 0}, {0, 0, 0, 0}};
  Surface sel(w, h, 1, palette);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) sel.set_raw(x, y, selection[y][x] == '#' ? 1 : 0);
  const HBITMAP work = CreateBitmap(w + 2, h + 2, 1, 1, nullptr);
  const HBITMAP outline = CreateBitmap(w, h, 1, 1, nullptr);
  const HDC a = CreateCompatibleDC(nullptr), b = CreateCompatibleDC(nullptr);
  const HGDIOBJ old_b = SelectObject(b, work);
  const RECT all{-2, -2, w + 2, h + 2};
  FillRect(b, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  SetStretchBltMode(sel.dc, WHITEONBLACK);
  SetStretchBltMode(b, WHITEONBLACK);
  IntersectClipRect(b, 1, 1, w + 1, h + 1);
  StretchBlt(b, 1, 1, w, h, sel.dc, 0, 0, w, h, NOTSRCCOPY);
  SelectClipRgn(b, nullptr);
  SelectObject(b, outline);
  const HGDIOBJ old_a = SelectObject(a, work);
  BitBlt(b, 0, 0, w, h, a, 1, 1, SRCCOPY);
  const POINT ands[] = {{2, 1}, {1, 2}, {0, 1}, {1, 0}, {2, 2}, {0, 2}, {0, 0}, {2, 0}};
  for (POINT p : ands) BitBlt(b, 0, 0, w, h, a, p.x, p.y, SRCAND);
  BitBlt(b, 0, 0, w, h, a, 1, 1, SRCINVERT);
  std::vector<std::string> rows;
  const auto bitmap = find_object<Bitmap>(outline);
  for (int y = 0; y < h; ++y) {
    std::string row;
    for (int x = 0; x < w; ++x) row += gdi::read_raw(*bitmap, x, y) ? '#' : '.';
    rows.push_back(row);
  }
  SelectObject(a, old_a);
  SelectObject(b, old_b);
  DeleteDC(a);
  DeleteDC(b);
  DeleteObject(work);
  DeleteObject(outline);
  return rows;
}

TEST(Blits, MonochromeCopiesOutlineTheInnerEdgeOfASelection) {
  EXPECT_EQ(outline_of({"........",
                        "..####..",
                        "..####..",
                        "..####..",
                        "..####..",
                        "........"}),
            (std::vector<std::string>{"........",
                                      "..####..",
                                      "..#..#..",
                                      "..#..#..",
                                      "..####..",
                                      "........"}));
  // A selection reaching the picture's edge is outlined along the edge too.
  EXPECT_EQ(outline_of({"....###",
                        "....###",
                        "....###",
                        "....###"}),
            (std::vector<std::string>{"....###",
                                      "....#.#",
                                      "....#.#",
                                      "....###"}));
}

// Drawing a monochrome outline into colour through a pattern: DSPDxax paints the brush where
// the outline is set and leaves the destination elsewhere.
TEST(Blits, MaskedPatternCopyPaintsTheBrushOnlyWhereTheSourceIsSet) {
  const std::uint8_t bits[] = {0x60, 0};  // .##.
  Surface mask(CreateBitmap(4, 1, 1, 1, bits));
  Surface dst(4, 1);
  dst.fill(kBlue);
  Use brush(dst.dc, CreateSolidBrush(kRed));
  BitBlt(dst.dc, 0, 0, 4, 1, mask.dc, 0, 0, DSPDxax);
  EXPECT_EQ(dst.color(0, 0), kBlue);
  EXPECT_EQ(dst.color(1, 0), kRed);
  EXPECT_EQ(dst.color(2, 0), kRed);
  EXPECT_EQ(dst.color(3, 0), kBlue);
}

}  // namespace
}  // namespace platform
