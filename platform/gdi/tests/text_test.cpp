/*
 * Draws short strings onto small black surfaces and checks the pixels, measured sizes, return
 * values and current position that result. A typical test creates a TextSurface, selects a scoped
 * Font into its DC, sets colours and background mode with prepare(), draws, and compares the box
 * of non-black pixels with one worked out from the font's metrics. The path tests compare two ways
 * of reaching the same pixels instead, such as drawn text against a filled text path. The DrawText
 * tests either place a line in a known rectangle or measure with DT_CALCRECT through calc(). The
 * literal numbers depend on the face and height chosen, so another font needs new expectations.
 */
#include "platform/gdi/text.h"

#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "platform/gdi/dc.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/font.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/path.h"
#include "platform/gdi/region.h"
#include "platform/gdi/tests/text_surface.h"

namespace platform::text_test {
namespace {

using gdi::test::TextSurface;

using gdi::test::kBlack;
using gdi::test::kRed;
using gdi::test::kWhite;

// Liberation Sans of 8 points at 96 dpi: "Korvo" is 29 x 12, ascent 10, descent 2.
constexpr int kEightPoints = -11;
constexpr SIZE kKorvo{29, 12};

// Keeps a new font selected in a DC for the length of a scope. Declare it after the surface, so
// that it is destroyed first, while the DC still exists. Scopes may nest: an inner Font puts back
// the outer one, because destruction runs in reverse order.
class Font {
 public:
  // A negative height asks for the em height rather than the cell height. The escapement is passed
  // a second time as the orientation, so the glyphs turn together with the baseline.
  Font(HDC dc, int height, int escapement = 0, std::string_view face = "Liberation Sans",
       bool underline = false)
      : dc_(dc),
        font_(CreateFont(height, 0, escapement, escapement, FW_NORMAL, 0, underline, 0,
                         ANSI_CHARSET, 0, 0, 0, 0, face)),
        old_(SelectObject(dc, font_)) {}
  ~Font() {
    // The previous font goes back first, since a font should not be deleted while a DC still has
    // it selected.
    SelectObject(dc_, old_);
    DeleteObject(font_);
  }

 private:
  HDC dc_;
  // Must stay declared before old_, whose initializer selects this font; members are initialized
  // in declaration order.
  HFONT font_;
  HGDIOBJ old_;
};

// White text on black; the background colour red shows the opaque cells.
void prepare(const TextSurface& s, int mode) {
  SetTextColor(s.dc(), kWhite);
  SetBkColor(s.dc(), kRed);
  SetBkMode(s.dc(), mode);
}

struct AlignCase {
  const char* name;
  UINT align;
  // In tenths of a degree, counter-clockwise.
  int escapement;
  RECT cell;  // for the reference point (40, 40)
};
// GoogleTest finds this by argument-dependent lookup and prints the case's name in failures
// instead of its raw bytes.
void PrintTo(const AlignCase& c, std::ostream* os) { *os << c.name; }

class TextCell : public ::testing::TestWithParam<AlignCase> {};

TEST_P(TextCell, LiesWhereTheAlignmentAndEscapementPutIt) {
  const AlignCase& c = GetParam();
  // With the reference point in the middle, 40 pixels are free on each side, enough for the
  // 29-pixel text in all four directions.
  TextSurface s(80, 80);
  Font f(s.dc(), kEightPoints, c.escapement);
  prepare(s, OPAQUE);
  SetTextAlign(s.dc(), c.align);
  ASSERT_TRUE(TextOut(s.dc(), 40, 40, "Korvo"));
  // In OPAQUE mode the red background fills the cell, so the box shows the whole cell and not just
  // the extent of the ink.
  EXPECT_EQ(s.box_other_than(kBlack), c.cell);
  // Every pixel of the cell is painted: the background where no glyph covers it.
  for (int y = c.cell.top; y < c.cell.bottom; ++y)
    for (int x = c.cell.left; x < c.cell.right; ++x) ASSERT_NE(s.at(x, y), kBlack) << x << "," << y;
}

// The boxes follow from the 29 x 12 cell at (40, 40). Right: 40 - 29 = 11. Centre: 40 - 29 / 2 =
// 40 - 14 = 26, with the half rounded down. Baseline: 40 - 10 = 30 for the ascent. Bottom: 40 - 12
// = 28.
INSTANTIATE_TEST_SUITE_P(
    Korvo, TextCell,
    ::testing::Values(
        AlignCase{"LeftTop", TA_LEFT | TA_TOP, 0, RECT{40, 40, 69, 52}},
        AlignCase{"RightTop", TA_RIGHT | TA_TOP, 0, RECT{11, 40, 40, 52}},
        AlignCase{"CenterTop", TA_CENTER | TA_TOP, 0, RECT{26, 40, 55, 52}},
        AlignCase{"LeftBaseline", TA_LEFT | TA_BASELINE, 0, RECT{40, 30, 69, 42}},
        AlignCase{"LeftBottom", TA_LEFT | TA_BOTTOM, 0, RECT{40, 28, 69, 40}},
        // A quarter turn reads upwards from the reference point; the cell's top is on the left.
        AlignCase{"TurnedUp", TA_LEFT | TA_TOP, 900, RECT{40, 11, 52, 40}},
        AlignCase{"TurnedDown", TA_LEFT | TA_TOP, 2700, RECT{28, 40, 40, 69}},
        AlignCase{"UpsideDown", TA_LEFT | TA_TOP, 1800, RECT{11, 28, 40, 40}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TextOut, TransparentModeLeavesTheBackgroundAndPaintsGlyphsInTheTextColour) {
  TextSurface s(80, 30);
  Font f(s.dc(), -24);
  prepare(s, TRANSPARENT);
  ASSERT_TRUE(TextOut(s.dc(), 2, 2, "Il"));
  bool full = false, partial = false;
  for (auto [x, y] : s.other_than(kBlack)) {
    const COLORREF c = s.at(x, y);
    // White blended onto black gives greys, whose red and green are equal. A trace of the red
    // background colour would make them differ.
    ASSERT_EQ(GetRValue(c), GetGValue(c)) << "no background colour shows";
    full |= c == kWhite;
    partial |= c != kWhite;
  }
  EXPECT_TRUE(full) << "stems cover whole pixels";
  EXPECT_TRUE(partial) << "edges blend";
}

// Draws the same text twice on both surfaces. If the XOR pen mode reached the text, the second
// pass would undo pixels of the first and the surfaces would differ.
TEST(TextOut, IgnoresTheRop2) {
  TextSurface copy(60, 20), xored(60, 20);
  for (TextSurface* s : {&copy, &xored}) prepare(*s, TRANSPARENT);
  Font a(copy.dc(), kEightPoints), b(xored.dc(), kEightPoints);
  SetROP2(xored.dc(), R2_XORPEN);
  for (int i = 0; i < 2; ++i) {
    TextOut(copy.dc(), 1, 1, "Korvo");
    TextOut(xored.dc(), 1, 1, "Korvo");
  }
  // Without this check, two blank surfaces would pass the comparison below.
  EXPECT_FALSE(xored.other_than(kBlack).empty());
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 60; ++x) ASSERT_EQ(copy.at(x, y), xored.at(x, y));
}

TEST(TextOut, UpdatesTheCurrentPositionAlongTheBaseline) {
  TextSurface s(120, 40);
  Font f(s.dc(), kEightPoints);
  prepare(s, OPAQUE);
  // With TA_UPDATECP the text starts at the current position and moves it by the advance: 10 + 29
  // = 39, then 39 + 29 = 68.
  SetTextAlign(s.dc(), TA_UPDATECP | TA_BASELINE);
  MoveToEx(s.dc(), 10, 20, nullptr);
  ASSERT_TRUE(TextOut(s.dc(), 99, 99, "Korvo"));  // x and y are not used
  POINT p{};
  GetCurrentPositionEx(s.dc(), &p);
  EXPECT_EQ(p, (POINT{39, 20}));
  TextOut(s.dc(), 0, 0, "Korvo");
  GetCurrentPositionEx(s.dc(), &p);
  EXPECT_EQ(p, (POINT{68, 20}));
  // Both strings join into one box: x from 10 to 68, and y from 20 - 10 to 20 + 2 around the
  // baseline at 20.
  EXPECT_EQ(s.box_other_than(kBlack), (RECT{10, 10, 68, 22}));

  // Right-aligned text ends at the current position, which then moves back to the text's start: 68
  // - 29 = 39.
  SetTextAlign(s.dc(), TA_UPDATECP | TA_RIGHT);
  TextOut(s.dc(), 0, 0, "Korvo");
  GetCurrentPositionEx(s.dc(), &p);
  EXPECT_EQ(p, (POINT{39, 20}));

  // Turned text moves the position along the turned baseline.
  Font up(s.dc(), kEightPoints, 900);
  SetTextAlign(s.dc(), TA_UPDATECP | TA_BASELINE);
  MoveToEx(s.dc(), 100, 35, nullptr);
  TextOut(s.dc(), 0, 0, "Korvo");
  GetCurrentPositionEx(s.dc(), &p);
  // A quarter turn runs up the screen, so y falls by the advance, 35 - 29 = 6, and x stays.
  EXPECT_EQ(p, (POINT{100, 6}));
}

TEST(ExtTextOut, FillsAndClipsToItsRectangle) {
  TextSurface s(80, 30);
  Font f(s.dc(), kEightPoints);
  // In transparent mode the text paints no background of its own, so red can come from ETO_OPAQUE
  // alone.
  prepare(s, TRANSPARENT);
  const RECT r{5, 5, 20, 15};
  // The text starts one row above the rectangle and is wider than it, so the box equals r only if
  // clipping works at the top, the right and the bottom.
  ASSERT_TRUE(ExtTextOut(s.dc(), 5, 4, ETO_OPAQUE | ETO_CLIPPED, &r, "Korvo", {}));
  EXPECT_EQ(s.box_other_than(kBlack), r);
  // The baseline is at 4 + 10 = 14, so row 14 is the first below the letters and shows the fill.
  EXPECT_EQ(s.at(5, 14), kRed);
}

TEST(ExtTextOut, PlacesEachCharacterByTheGivenAdvances) {
  TextSurface s(80, 20);
  Font f(s.dc(), kEightPoints);
  prepare(s, OPAQUE);
  const std::vector<int> dx{10, 10, 10};
  ASSERT_TRUE(ExtTextOut(s.dc(), 0, 0, 0, nullptr, "abc", dx));
  // Three advances of 10 give a cell 30 wide, whatever the glyphs' own widths are.
  EXPECT_EQ(s.box_other_than(kBlack), (RECT{0, 0, 30, 12}));
  const std::vector<int> short_dx{10};
  // Fewer advances than characters is an error; the missing ones are not filled in from the font.
  EXPECT_FALSE(ExtTextOut(s.dc(), 0, 0, 0, nullptr, "abc", short_dx));
}

TEST(TextOut, UnderlinesAcrossTheAdvance) {
  TextSurface s(80, 20);
  Font f(s.dc(), kEightPoints, 0, "Liberation Sans", true);
  prepare(s, TRANSPARENT);
  TextOut(s.dc(), 0, 0, "Korvo");
  // The bar lies below the baseline (row 10) and spans the whole advance.
  int row = -1;
  // Finds the first row below the baseline that is white at both ends of the 29-pixel advance,
  // columns 0 and 28. Letters without descenders cannot produce such a row, so it must be the bar.
  for (int y = 10; y < 20 && row < 0; ++y)
    if (s.at(0, y) == kWhite && s.at(28, y) == kWhite) row = y;
  EXPECT_GE(row, 10);
  // Column 29 is the first past the advance, where the bar must have stopped.
  EXPECT_EQ(s.at(29, row), kBlack);
}

TEST(TextOut, HonoursTheClipRegion) {
  TextSurface s(80, 20);
  Font f(s.dc(), kEightPoints);
  prepare(s, OPAQUE);
  IntersectClipRect(s.dc(), 0, 0, 10, 20);
  TextOut(s.dc(), 0, 0, "Korvo");
  EXPECT_EQ(s.box_other_than(kBlack), (RECT{0, 0, 10, 12}));
}

TEST(TextOut, FailsForADeadDc) {
  HDC dc = CreateCompatibleDC(nullptr);
  // The handle value is kept but no longer names a DC, so the calls must report failure through
  // their own error values.
  DeleteDC(dc);
  EXPECT_FALSE(TextOut(dc, 0, 0, "x"));
  EXPECT_EQ(SetTextAlign(dc, TA_BASELINE), GDI_ERROR);
}

// Coverage as a 0-255 value per pixel: white text on black.
std::vector<int> coverage(const TextSurface& s) {
  // Row by row, so pixel (x, y) is at index y * width + x. One channel is enough because white on
  // black yields greys.
  std::vector<int> out;
  for (int y = 0; y < s.height(); ++y)
    for (int x = 0; x < s.width(); ++x) out.push_back(GetRValue(s.at(x, y)));
  return out;
}

// Compares antialiased text with the same text filled as a path. A filled pixel is either on or
// off, so values from 64 to 191 are left unchecked: there the fill may go either way.
TEST(TextPath, FillsThePixelsTheGlyphsCoverMostly) {
  // Once along the pixel rows and once turned by 30 degrees, where the outlines take the rotated
  // placement.
  for (int escapement : {0, 300}) {
    TextSurface drawn(110, 90), filled(110, 90);
    for (TextSurface* s : {&drawn, &filled}) prepare(*s, TRANSPARENT);
    Font a(drawn.dc(), -36, escapement), b(filled.dc(), -36, escapement);
    TextOut(drawn.dc(), 4, 40, "go&");
    ASSERT_TRUE(BeginPath(filled.dc()));
    // While the path is open, this call adds outlines to it and paints nothing.
    TextOut(filled.dc(), 4, 40, "go&");
    ASSERT_TRUE(EndPath(filled.dc()));
    HBRUSH white = CreateSolidBrush(kWhite);
    // FillPath paints with the DC's selected brush, so the fill has to be white to be comparable
    // with the text.
    HGDIOBJ old = SelectObject(filled.dc(), white);
    ASSERT_TRUE(FillPath(filled.dc()));
    SelectObject(filled.dc(), old);
    DeleteObject(white);

    const std::vector<int> cov = coverage(drawn);
    const std::vector<int> fill = coverage(filled);
    int inked = 0;
    for (std::size_t i = 0; i < cov.size(); ++i) {
      // Pixels mostly covered are filled; pixels hardly covered are not.
      if (cov[i] >= 192) {
        EXPECT_EQ(fill[i], 255) << escapement << " pixel " << i;
      }
      if (cov[i] <= 63) {
        EXPECT_EQ(fill[i], 0) << escapement << " pixel " << i;
      }
      inked += fill[i] != 0;
    }
    // Makes sure a good number of pixels were filled, so the loop has not just compared two nearly
    // empty surfaces.
    EXPECT_GT(inked, 200);
  }
}

TEST(TextPath, AddsClosedCurvedFiguresAndMovesTheCurrentPosition) {
  TextSurface s(60, 40);
  Font f(s.dc(), -24);
  SetTextAlign(s.dc(), TA_BASELINE | TA_UPDATECP);
  MoveToEx(s.dc(), 5, 30, nullptr);
  BeginPath(s.dc());
  TextOut(s.dc(), 0, 0, "o");
  EndPath(s.dc());
  POINT cp{};
  GetCurrentPositionEx(s.dc(), &cp);
  // The position moves although the text went into a path and was not painted.
  EXPECT_EQ(cp, (POINT{5 + 13, 30}));  // "o" advances 13 pixels at an em of 24
  // A size of 0 asks for the number of points, which then sizes both arrays for the second call.
  const int n = GetPath(s.dc(), nullptr, nullptr, 0);
  ASSERT_GT(n, 0);
  std::vector<POINT> pts(static_cast<std::size_t>(n));
  std::vector<BYTE> types(static_cast<std::size_t>(n));
  ASSERT_EQ(GetPath(s.dc(), pts.data(), types.data(), n), n);
  int figures = 0, closed = 0, curves = 0;
  // Starts inside out, so that the first point replaces all four edges.
  RECT box{1000, 1000, -1000, -1000};
  for (int i = 0; i < n; ++i) {
    // PT_CLOSEFIGURE is a flag added to the type of a figure's last point. It has to be masked off
    // before the types are compared.
    figures += (types[i] & ~PT_CLOSEFIGURE) == PT_MOVETO;
    closed += (types[i] & PT_CLOSEFIGURE) != 0;
    curves += (types[i] & ~PT_CLOSEFIGURE) == PT_BEZIERTO;
    box.left = std::min(box.left, pts[i].x);
    box.right = std::max(box.right, pts[i].x);
    box.top = std::min(box.top, pts[i].y);
    box.bottom = std::max(box.bottom, pts[i].y);
  }
  EXPECT_EQ(figures, 2);  // the ring's outer and inner contours
  EXPECT_EQ(closed, 2);
  EXPECT_GT(curves, 0);
  // The ring sits on the baseline and reaches about half the em above it.
  EXPECT_NEAR(box.bottom, 30, 1);
  EXPECT_NEAR(box.top, 30 - 13, 2);
  // The ring stays within its advance, from the start at 5 to 5 + 13 = 18.
  EXPECT_GE(box.left, 5);
  EXPECT_LE(box.right, 18);
}

class WidenedGlyphs : public ::testing::TestWithParam<int> {};

// Reaches the pen's pixels in two ways: stroking the text path, and widening it into an outline
// that is then filled. The parameter is the pen width.
TEST_P(WidenedGlyphs, FillExactlyThePensPixels) {
  const int width = GetParam();
  TextSurface stroked(90, 60), widened(90, 60);
  for (TextSurface* s : {&stroked, &widened}) {
    Font f(s->dc(), -40, 0, "Liberation Serif");
    HPEN pen = CreatePen(PS_SOLID, width, kWhite);
    // Brush and pen share one colour, since one surface is painted by the pen and the other by the
    // brush.
    HBRUSH brush = CreateSolidBrush(kWhite);
    HGDIOBJ old_pen = SelectObject(s->dc(), pen);
    HGDIOBJ old_brush = SelectObject(s->dc(), brush);
    BeginPath(s->dc());
    TextOut(s->dc(), 6, 6, "Sg");
    EndPath(s->dc());
    if (s == &stroked) {
      ASSERT_TRUE(StrokePath(s->dc()));
    } else {
      ASSERT_TRUE(WidenPath(s->dc()));
      ASSERT_TRUE(FillPath(s->dc()));
    }
    // Pen and brush are deselected before they are deleted. The Font goes last, at the end of the
    // iteration.
    SelectObject(s->dc(), old_pen);
    SelectObject(s->dc(), old_brush);
    DeleteObject(pen);
    DeleteObject(brush);
  }
  // Equal but empty results would prove nothing, so a minimum of painted pixels is required first.
  EXPECT_GT(stroked.other_than(kBlack).size(), 100u);
  EXPECT_EQ(widened.other_than(kBlack), stroked.other_than(kBlack));
}

INSTANTIATE_TEST_SUITE_P(PenWidths, WidenedGlyphs, ::testing::Values(1, 3));

// DrawText.

struct PlaceCase {
  const char* name;
  UINT format;
  RECT cell;  // in the rectangle (10, 10, 110, 40)
  // What DrawText returns: the text's height, or, for a single line placed at the centre or
  // bottom, the distance from the rectangle's top to the text's bottom.
  int result;
};
// Prints the case's name in failures, as for AlignCase.
void PrintTo(const PlaceCase& c, std::ostream* os) { *os << c.name; }

class DrawTextPlaces : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(DrawTextPlaces, SingleLinesWhereTheFlagsSay) {
  const PlaceCase& c = GetParam();
  TextSurface s(130, 50);
  Font f(s.dc(), kEightPoints);
  prepare(s, OPAQUE);
  RECT r{10, 10, 110, 40};
  EXPECT_EQ(DrawText(s.dc(), "Korvo", &r, c.format), c.result);
  EXPECT_EQ(s.box_other_than(kBlack), c.cell);
  EXPECT_EQ(r, (RECT{10, 10, 110, 40}));  // drawing leaves the rectangle alone
}

// The rectangle is 100 x 30; the text 29 x 12.
INSTANTIATE_TEST_SUITE_P(
    Korvo, DrawTextPlaces,
    ::testing::Values(
        PlaceCase{"Left", DT_SINGLELINE | DT_NOPREFIX | DT_LEFT, RECT{10, 10, 39, 22}, 12},
        PlaceCase{"Right", DT_SINGLELINE | DT_NOPREFIX | DT_RIGHT, RECT{81, 10, 110, 22}, 12},
        // (100 - 29) / 2 = 35
        PlaceCase{"Center", DT_SINGLELINE | DT_NOPREFIX | DT_CENTER, RECT{45, 10, 74, 22}, 12},
        // (30 - 12) / 2 = 9; the result is the offset of the text's bottom.
        PlaceCase{"VCenter", DT_SINGLELINE | DT_VCENTER, RECT{10, 19, 39, 31}, 21},
        PlaceCase{"Bottom", DT_SINGLELINE | DT_BOTTOM | DT_RIGHT, RECT{81, 28, 110, 40}, 30},
        PlaceCase{"CenterWithoutSingleLine", DT_CENTER | DT_VCENTER, RECT{45, 10, 74, 22}, 12}),
    [](const auto& info) { return std::string(info.param.name); });

// Measures with DT_CALCRECT and returns the size. The rectangle starts away from the origin, so a
// result that forgot to add left or top would show. The bottom of 8 is a dummy that the call must
// replace.
SIZE calc(HDC dc, std::string_view text, UINT format, int width = 1000) {
  RECT r{5, 7, 5 + width, 8};
  const int h = DrawText(dc, text, &r, format | DT_CALCRECT);
  EXPECT_EQ(h, r.bottom - r.top);
  EXPECT_EQ(r.left, 5);
  EXPECT_EQ(r.top, 7);
  return SIZE{r.right - r.left, r.bottom - r.top};
}

// The width as GetTextExtentPoint32 measures it, used where a literal number would hide which text
// is meant.
LONG extent(HDC dc, std::string_view text) {
  SIZE s{};
  GetTextExtentPoint32(dc, text, &s);
  return s.cx;
}

TEST(DrawTextLayout, MeasuresWithCalcRect) {
  TextSurface s(10, 10);
  Font f(s.dc(), kEightPoints);
  EXPECT_EQ(calc(s.dc(), "Korvo", DT_SINGLELINE), kKorvo);
  // Four lines of 12 pixels make 48: "\r\n" counts as one break, and a lone "\n" or "\r" as one
  // each.
  EXPECT_EQ(calc(s.dc(), "Korvo\r\nab\ncd\rKorvo!", 0), (SIZE{extent(s.dc(), "Korvo!"), 48}));
  // Empty text still takes up one line's height.
  EXPECT_EQ(calc(s.dc(), "", 0), (SIZE{0, 12}));
  EXPECT_TRUE(s.other_than(kBlack).empty());  // measuring draws nothing
}

TEST(DrawTextLayout, BreaksBetweenWordsOnly) {
  TextSurface s(10, 10);
  Font f(s.dc(), kEightPoints);
  // At exactly this width two words share a line and the third wraps, giving 2 x 12 = 24. One
  // pixel less puts each word on its own line: 3 x 12 = 36, and 29 wide because the blanks at the
  // breaks are dropped.
  const LONG two_words = extent(s.dc(), "Korvo Korvo");
  EXPECT_EQ(calc(s.dc(), "Korvo Korvo Korvo", DT_WORDBREAK, two_words),
            (SIZE{two_words, 24}));
  EXPECT_EQ(calc(s.dc(), "Korvo Korvo Korvo", DT_WORDBREAK, two_words - 1), (SIZE{29, 36}));
  // A word wider than the rectangle is not split; the rectangle grows to hold it.
  EXPECT_EQ(calc(s.dc(), "Korvo", DT_WORDBREAK, 10), kKorvo);
  // As an edit control breaks it, such a word runs on over the lines it needs, while words that
  // fit still break between words only.
  const LONG kor = extent(s.dc(), "Kor");
  // Splits into "Kor" and "vo".
  EXPECT_EQ(calc(s.dc(), "Korvo", DT_WORDBREAK | DT_EDITCONTROL, kor), (SIZE{kor, 24}));
  // Gives "ab", "Kor" and "vo": the long word first moves to a new line and is split there.
  EXPECT_EQ(calc(s.dc(), "ab Korvo", DT_WORDBREAK | DT_EDITCONTROL, kor),
            (SIZE{kor, 36}));
  EXPECT_EQ(calc(s.dc(), "Korvo Korvo Korvo", DT_WORDBREAK | DT_EDITCONTROL, two_words - 1),
            (SIZE{29, 36}));
  // No character fits in one pixel, yet each line takes one, so five characters make 5 x 12 = 60.
  EXPECT_EQ(calc(s.dc(), "Korvo", DT_WORDBREAK | DT_EDITCONTROL, 1).cy, 60);
  // Single lines never wrap.
  EXPECT_EQ(calc(s.dc(), "Korvo Korvo", DT_WORDBREAK | DT_SINGLELINE, 30).cy, 12);
}

TEST(DrawTextLayout, ExpandsTabsToEightAverageCharacters) {
  TextSurface s(10, 10);
  Font f(s.dc(), kEightPoints);  // average character 6: stops every 48 pixels
  // The tab ends at the stop at 48 whatever the width of the "a", and the word follows.
  EXPECT_EQ(calc(s.dc(), "a\tKorvo", DT_EXPANDTABS).cx, 48 + 29);
  // A tab that starts on a stop runs to the next one: 48, then 96, then the 7 pixels of the "K".
  EXPECT_EQ(calc(s.dc(), "\t\tK", DT_EXPANDTABS).cx, 96 + 7);
  EXPECT_NE(calc(s.dc(), "a\tKorvo", 0).cx, 48 + 29);
}

TEST(DrawTextLayout, TurnsAmpersandsIntoUnderlines) {
  TextSurface s(60, 20);
  Font f(s.dc(), kEightPoints);
  // The "&" takes no width: the text measures as "Korvo".
  EXPECT_EQ(calc(s.dc(), "&Korvo", 0).cx, 29);
  EXPECT_EQ(calc(s.dc(), "&Korvo", DT_NOPREFIX).cx, extent(s.dc(), "&Korvo"));
  EXPECT_EQ(calc(s.dc(), "a&&b", 0).cx, extent(s.dc(), "a&b"));

  prepare(s, TRANSPARENT);
  RECT r{0, 0, 60, 20};
  DrawText(s.dc(), "&Korvo", &r, DT_SINGLELINE);
  // Under the K (7 pixels wide) a bar below the baseline; nothing under the rest.
  int bar = -1;
  for (int y = 10; y < 20 && bar < 0; ++y)
    if (s.at(0, y) == kWhite && s.at(6, y) == kWhite) bar = y;
  ASSERT_GE(bar, 10);
  // Column 7 is the first after the "K", so the bar must not continue there.
  EXPECT_NE(s.at(7, bar), kWhite);
  EXPECT_NE(s.at(20, bar), kWhite);
}

TEST(DrawTextLayout, EndsLinesTooWideWithAnEllipsis) {
  TextSurface s(10, 10);
  Font f(s.dc(), kEightPoints);
  const LONG fits = extent(s.dc(), "Kor...");
  EXPECT_EQ(calc(s.dc(), "Korvo Korvo", DT_SINGLELINE | DT_END_ELLIPSIS, fits).cx, fits);
  // One spare pixel has no room for another character, so the cut stays the same.
  EXPECT_EQ(calc(s.dc(), "Korvo Korvo", DT_SINGLELINE | DT_END_ELLIPSIS, fits + 1).cx, fits);
  EXPECT_EQ(calc(s.dc(), "Korvo", DT_SINGLELINE | DT_END_ELLIPSIS, 29), kKorvo);
}

TEST(DrawTextLayout, ClipsToTheRectangleUnlessNoClip) {
  for (UINT clip : {0u, DT_NOCLIP}) {
    TextSurface s(60, 30);
    Font f(s.dc(), kEightPoints);
    prepare(s, OPAQUE);
    RECT r{0, 0, 12, 6};
    DrawText(s.dc(), "Korvo", &r, DT_SINGLELINE | clip);
    // Clipped, the box is the 12 x 6 rectangle itself; with DT_NOCLIP it is the full 29 x 12 cell.
    const RECT expected = clip ? RECT{0, 0, 29, 12} : r;
    EXPECT_EQ(s.box_other_than(kBlack), expected);
    // The DC's own clip is back afterwards.
    HRGN clip_now = CreateRectRgn(0, 0, 1, 1);
    // GetClipRgn returns 0 when the DC has no clip region, which is how this DC started.
    EXPECT_EQ(GetClipRgn(s.dc(), clip_now), 0);
    DeleteObject(clip_now);
  }
}

TEST(DrawTextLayout, LeavesTheAlignmentAndPositionAlone) {
  TextSurface s(60, 30);
  Font f(s.dc(), kEightPoints);
  prepare(s, OPAQUE);
  // With these settings, text that obeyed the DC would end at (50, 25). DrawText must use the
  // rectangle's corner instead and leave both settings as they were.
  SetTextAlign(s.dc(), TA_UPDATECP | TA_BOTTOM | TA_RIGHT);
  MoveToEx(s.dc(), 50, 25, nullptr);
  RECT r{0, 0, 60, 30};
  DrawText(s.dc(), "Korvo", &r, DT_SINGLELINE);
  EXPECT_EQ(s.box_other_than(kBlack), (RECT{0, 0, 29, 12}));
  POINT p{};
  GetCurrentPositionEx(s.dc(), &p);
  EXPECT_EQ(p, (POINT{50, 25}));
  EXPECT_EQ(GetTextAlign(s.dc()), TA_UPDATECP | TA_BOTTOM | TA_RIGHT);
}

TEST(DrawTextLayout, FailsWithoutARectangleOrDc) {
  TextSurface s(10, 10);
  EXPECT_EQ(DrawText(s.dc(), "x", nullptr, 0), 0);
  RECT r{0, 0, 10, 10};
  EXPECT_EQ(DrawText(nullptr, "x", &r, 0), 0);
}

}  // namespace
}  // namespace platform::text_test
