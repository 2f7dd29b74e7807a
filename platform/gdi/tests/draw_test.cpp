/*
 * Draws lines, figures, curves, brushes and fills on small in-memory surfaces and compares the
 * pixels with expected ones. Small cases are tables of point sets or character pictures, where
 * each letter stands for a colour, so a failing shape can be read directly. Larger ones need no
 * expected picture: they compare two drawings that must agree, such as both directions of a line,
 * clipped and unclipped, or 24 and 32 bits a pixel. The random tests use fixed seeds, and the last
 * one relies on exclusive-or undoing itself when the same drawing is repeated.
 */
#include "platform/gdi/draw.h"

#include <algorithm>
#include <map>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "platform/gdi/blit.h"
#include "platform/gdi/path.h"
#include "platform/gdi/region.h"
#include "platform/gdi/tests/gdi_test_support.h"

namespace platform {
namespace {

using gdi::test::chart;
using gdi::test::Surface;
using gdi::test::Use;
using Points = std::set<std::pair<int, int>>;

using gdi::test::kBlack;
using gdi::test::kBlue;
using gdi::test::kRed;
using gdi::test::kWhite;

// Collects the pixels that differ from the background. A new surface is black, so anything drawn
// in black goes unseen here, and a pixel written twice counts once.
Points lit(const Surface& s, COLORREF background = kBlack) {
  Points p;
  for (int y = 0; y < s.height(); ++y)
    for (int x = 0; x < s.width(); ++x)
      if (s.color(x, y) != background) p.insert({x, y});
  return p;
}

// Draws one line on a surface of its own with a white pen one pixel wide. Parts beyond the surface
// are simply absent from the result.
Points line(POINT a, POINT b, int w = 16, int h = 16) {
  Surface s(w, h);
  Use pen(s.dc, CreatePen(PS_SOLID, 1, kWhite));
  MoveToEx(s.dc, a.x, a.y, nullptr);
  LineTo(s.dc, b.x, b.y);
  return lit(s);
}

struct LineCase {
  const char* name;
  POINT from, to;
  Points expected;
};

TEST(Lines, LightOnePixelPerStepAndLeaveOutTheLastPoint) {
  // In the shallow case y is x / 4: at x = 2 that is a half and goes to 0, at x = 3 it is 0.75 and
  // goes to 1. The backward line makes the same choice at x = 2, so direction does not move the
  // pixels. A line to its own start has only a last point, and so lights nothing.
  const std::vector<LineCase> cases = {
      {"horizontal", {1, 1}, {5, 1}, {{1, 1}, {2, 1}, {3, 1}, {4, 1}}},
      {"horizontal backwards", {5, 1}, {1, 1}, {{5, 1}, {4, 1}, {3, 1}, {2, 1}}},
      {"vertical", {2, 0}, {2, 3}, {{2, 0}, {2, 1}, {2, 2}}},
      {"diagonal", {0, 0}, {3, 3}, {{0, 0}, {1, 1}, {2, 2}}},
      // Halves round toward the smaller minor coordinate.
      {"shallow", {0, 0}, {4, 1}, {{0, 0}, {1, 0}, {2, 0}, {3, 1}}},
      {"shallow backwards", {4, 1}, {0, 0}, {{4, 1}, {3, 1}, {2, 0}, {1, 0}}},
      {"steep", {0, 0}, {1, 4}, {{0, 0}, {0, 1}, {0, 2}, {1, 3}}},
      {"to its own start", {3, 3}, {3, 3}, {}},
      {"off the surface", {-5, 2}, {3, 2}, {{0, 2}, {1, 2}, {2, 2}}},
  };
  for (const LineCase& c : cases) EXPECT_EQ(line(c.from, c.to), c.expected) << c.name;
}

TEST(Lines, CoverTheSamePixelsInEitherDirectionApartFromTheEnd) {
  std::mt19937 rng(7);
  // The range goes past the 20 x 20 surface on both sides, so lines that enter, leave or miss it
  // are covered too.
  std::uniform_int_distribution<int> coord(-3, 20);
  for (int i = 0; i < 300; ++i) {
    const POINT a{coord(rng), coord(rng)}, b{coord(rng), coord(rng)};
    Points forward = line(a, b, 20, 20), backward = line(b, a, 20, 20);
    auto inside = [](POINT p) { return p.x >= 0 && p.y >= 0 && p.x < 20 && p.y < 20; };
    // Each direction leaves out its own last point: forward lacks b, backward lacks a. Adding the
    // missing ends makes the two sets comparable, but only for ends on the surface, since others
    // can never be read back.
    if (!(a == b)) {
      if (inside(b)) forward.insert({b.x, b.y});
      if (inside(a)) backward.insert({a.x, a.y});
    }
    ASSERT_EQ(forward, backward) << a.x << "," << a.y << " -> " << b.x << "," << b.y;
  }
}

TEST(Lines, LineToMovesTheCurrentPosition) {
  Surface s(8, 4);
  Use pen(s.dc, CreatePen(PS_SOLID, 1, kWhite));
  MoveToEx(s.dc, 0, 1, nullptr);
  LineTo(s.dc, 3, 1);
  LineTo(s.dc, 6, 1);
  POINT cur{};
  ASSERT_TRUE(GetCurrentPositionEx(s.dc, &cur));
  // The position is the point asked for, (6, 1), even though that pixel itself stays dark.
  EXPECT_EQ(cur, (POINT{6, 1}));
  // The joint is drawn once by the second call; the very end is left out.
  EXPECT_EQ(s.picture()[1], "######..");
}

struct StyleCase {
  const char* name;
  int style;
  int bk_mode;
  const char* row;  // 'p' pen, 'b' background colour, '.' untouched
};

// The dot pattern has a period of 6 pixels and the others one of 24, for example 9 + 6 + 3 + 6 for
// dash dot. A row of 28 therefore shows a full period and the first 4 pixels of the next.
TEST(Lines, StyledPensRepeatFromTheCallsFirstPixel) {
  const std::vector<StyleCase> cases = {
      {"dot, transparent", PS_DOT, TRANSPARENT, "ppp...ppp...ppp...ppp...ppp."},
      {"dot, opaque gaps", PS_DOT, OPAQUE, "pppbbbpppbbbpppbbbpppbbbpppb"},
      {"dash", PS_DASH, TRANSPARENT, "pppppppppppppppppp......pppp"},
      {"dash dot", PS_DASHDOT, TRANSPARENT, "ppppppppp......ppp......pppp"},
      {"dash dot dot", PS_DASHDOTDOT, TRANSPARENT, "ppppppppp...ppp...ppp...pppp"},
  };
  for (const StyleCase& c : cases) {
    Surface s(28, 1);
    Use pen(s.dc, CreatePen(c.style, 1, kRed));
    SetBkMode(s.dc, c.bk_mode);
    // Set in the transparent cases as well, so a gap painted by mistake would show as 'b' and not
    // pass for untouched black.
    SetBkColor(s.dc, kBlue);
    MoveToEx(s.dc, 0, 0, nullptr);
    LineTo(s.dc, 28, 0);
    EXPECT_EQ(chart(s, {{kBlack, '.'}, {kRed, 'p'}, {kBlue, 'b'}})[0], c.row) << c.name;
  }
}

// The corner (4, 0) is counted once, as step 4: the first segment leaves it out as its end and the
// second starts with it.
TEST(Lines, StyleRunsOnAcrossAPolylinesCorners) {
  Surface s(8, 8);
  Use pen(s.dc, CreatePen(PS_DOT, 1, kWhite));
  SetBkMode(s.dc, TRANSPARENT);
  const POINT pts[] = {{0, 0}, {4, 0}, {4, 5}};
  Polyline(s.dc, pts);
  // Pixels 0-2 on, 3-5 off, 6-8 on: (0,0)(1,0)(2,0) then (4,2)(4,3)(4,4).
  EXPECT_EQ(lit(s), (Points{{0, 0}, {1, 0}, {2, 0}, {4, 2}, {4, 3}, {4, 4}}));
}

// The pen reaches one pixel beyond the line on each side, so x from 2 to 8 becomes columns 1 to 9,
// and y = 5 becomes rows 4 to 6. Unlike a line of width 1, the end point is covered, which is why
// both directions give the same picture.
TEST(Lines, WidePensHaveRoundCapsAndKeepTheirEnd) {
  Surface s(12, 10);
  Use pen(s.dc, CreatePen(PS_SOLID, 3, kWhite));
  MoveToEx(s.dc, 2, 5, nullptr);
  LineTo(s.dc, 8, 5);
  const std::vector<std::string> expected = {
      "............", "............", "............", "............",
      ".#########..", ".#########..", ".#########..", "............",
      "............", "............"};
  EXPECT_EQ(s.picture(), expected);

  // The same pixels drawn the other way.
  Surface back(12, 10);
  Use pen2(back.dc, CreatePen(PS_SOLID, 3, kWhite));
  MoveToEx(back.dc, 8, 5, nullptr);
  LineTo(back.dc, 2, 5);
  EXPECT_EQ(back.picture(), expected);
}

// Right and bottom are exclusive: the corners (1, 1) and (5, 4) give columns 1 to 4 and rows 1 to
// 3 with a pen.
TEST(Figures, RectangleFillsFromLeftTopUpToRightBottom) {
  struct Case {
    const char* name;
    bool pen;
    bool brush;
    std::vector<std::string> expected;  // 'p' pen, 'b' brush
  };
  const std::vector<Case> cases = {
      {"pen and brush", true, true,
       {"......", ".pppp.", ".pbbp.", ".pppp.", "......"}},
      {"pen only", true, false, {"......", ".pppp.", ".p..p.", ".pppp.", "......"}},
      // Without a pen the brush fills one pixel less on the right and bottom.
      {"brush only", false, true, {"......", ".bbb..", ".bbb..", "......", "......"}},
  };
  for (const Case& c : cases) {
    Surface s(6, 5);
    Use pen(s.dc, c.pen ? CreatePen(PS_SOLID, 1, kRed) : CreatePen(PS_NULL, 0, 0));
    Use brush(s.dc, c.brush ? CreateSolidBrush(kBlue) : CreateBrushIndirect({BS_NULL, 0, 0}));
    ASSERT_TRUE(Rectangle(s.dc, 1, 1, 5, 4));
    EXPECT_EQ(chart(s, {{kBlack, '.'}, {kRed, 'p'}, {kBlue, 'b'}}), c.expected) << c.name;
  }
}

// The corners must be sorted before the exclusive edges are chosen. Otherwise the second rectangle
// would lose pixels on the wrong sides.
TEST(Figures, RectangleCornersMayComeInAnyOrder) {
  Surface a(8, 8), b(8, 8);
  Use pa(a.dc, CreatePen(PS_SOLID, 1, kWhite));
  Use pb(b.dc, CreatePen(PS_SOLID, 1, kWhite));
  Rectangle(a.dc, 1, 2, 6, 7);
  Rectangle(b.dc, 6, 7, 1, 2);
  EXPECT_EQ(a.picture(), b.picture());
}

// A pen of width 3 centred on the edge would spill one pixel out of the box, to column 1. This
// style moves the frame inward instead.
TEST(Figures, InsideFramePensStayInsideTheBox) {
  Surface s(10, 10);
  Use pen(s.dc, CreatePen(PS_INSIDEFRAME, 3, kWhite));
  Use brush(s.dc, CreateBrushIndirect({BS_NULL, 0, 0}));
  Rectangle(s.dc, 2, 2, 8, 8);
  const Points p = lit(s);
  ASSERT_FALSE(p.empty());
  for (auto [x, y] : p) {
    EXPECT_GE(x, 2);
    EXPECT_LT(x, 8);
    EXPECT_GE(y, 2);
    EXPECT_LT(y, 8);
  }
  // The bounds above would also hold for a frame set too far in, so opposite corners of the box
  // must be lit as well.
  EXPECT_TRUE(p.count({2, 2}) && p.count({7, 7}));
}

TEST(Figures, InsideFrameRectanglesFillTheirCorners) {
  struct Case {
    const char* name;
    int width;
    RECT box;
    std::vector<std::string> expected;  // 'p' pen, 'b' brush
  };
  // What the pen leaves to the brush is the box less two widths each way. For width 3 the box is 8
  // x 7, leaving 2 x 1; for width 5 it is 13 x 12, leaving 3 x 2. In a box of 3 x 3 with a pen of
  // 5 nothing is left, and the pen fills the box without going over it.
  const std::vector<Case> cases = {
      {"width 3", 3, {1, 1, 9, 8},
       {"..........", ".pppppppp.", ".pppppppp.", ".pppppppp.", ".pppbbppp.", ".pppppppp.",
        ".pppppppp.", ".pppppppp.", ".........."}},
      {"width 5", 5, {1, 1, 14, 13},
       {"...............", ".ppppppppppppp.", ".ppppppppppppp.", ".ppppppppppppp.",
        ".ppppppppppppp.", ".ppppppppppppp.", ".pppppbbbppppp.", ".pppppbbbppppp.",
        ".ppppppppppppp.", ".ppppppppppppp.", ".ppppppppppppp.", ".ppppppppppppp.",
        ".ppppppppppppp.", "..............."}},
      {"a box narrower than the pen", 5, {1, 1, 4, 4},
       {".....", ".ppp.", ".ppp.", ".ppp.", "....."}},
  };
  for (const Case& c : cases) {
    Surface s(int(c.expected[0].size()), int(c.expected.size()));
    Use pen(s.dc, CreatePen(PS_INSIDEFRAME, c.width, kRed));
    Use brush(s.dc, CreateSolidBrush(kBlue));
    Rectangle(s.dc, c.box.left, c.box.top, c.box.right, c.box.bottom);
    EXPECT_EQ(chart(s, {{kBlack, '.'}, {kRed, 'p'}, {kBlue, 'b'}}), c.expected) << c.name;
  }
  // Every width reaches the box's corners, and no further.
  for (int width = 2; width <= 7; ++width) {
    Surface s(16, 15);
    Use pen(s.dc, CreatePen(PS_INSIDEFRAME, width, kRed));
    Use brush(s.dc, CreateSolidBrush(kBlue));
    Rectangle(s.dc, 1, 1, 15, 14);
    for (POINT corner : {POINT{1, 1}, POINT{14, 1}, POINT{1, 13}, POINT{14, 13}})
      EXPECT_EQ(s.color(corner.x, corner.y), kRed) << width << " at " << corner.x << "," << corner.y;
    for (POINT outside : {POINT{0, 0}, POINT{15, 0}, POINT{0, 14}, POINT{15, 14}})
      EXPECT_EQ(s.color(outside.x, outside.y), kBlack) << width;
  }
}

TEST(Figures, PolygonFillsByTheCentreRuleThenOutlinesEveryVertexOnceOverIt) {
  Surface s(8, 6);
  Use pen(s.dc, CreatePen(PS_SOLID, 1, kRed));
  Use brush(s.dc, CreateSolidBrush(kBlue));
  // With R2_XORPEN, the outline over the inside shows red ^ blue ('m'); a vertex written
  // twice by the outline would show blue or black.
  SetROP2(s.dc, R2_XORPEN);
  const POINT tri[] = {{1, 1}, {6, 1}, {1, 5}};
  ASSERT_TRUE(Polygon(s.dc, tri));
  // The fill leaves out the right and bottom edges: in row 1 it covers columns 1 to 5 while the
  // outline covers 1 to 6. So (6, 1), and likewise (1, 5) at the bottom, show the pen alone.
  const std::vector<std::string> expected = {
      "........", ".mmmmmp.", ".mbbbp..", ".mbmp...", ".mm.....", ".p......"};
  EXPECT_EQ(chart(s, {{kBlack, '.'}, {kRed, 'p'}, {kBlue, 'b'}, {RGB(255, 0, 255), 'm'}}),
            expected);
}

TEST(Figures, PolylineDrawsSegmentBySegmentSoAnXorCrossingComesBack) {
  Surface s(7, 7);
  Use pen(s.dc, CreatePen(PS_SOLID, 1, kRed));
  SetROP2(s.dc, R2_XORPEN);
  // The first segment lights (0, 3) to (5, 3) and the last (3, 0) to (3, 5). Both write (3, 3), so
  // exclusive-or turns it black again. The joints (6, 3) and (3, 0) are written once each, because
  // a segment leaves out its end.
  const POINT cross[] = {{0, 3}, {6, 3}, {3, 0}, {3, 6}};
  ASSERT_TRUE(Polyline(s.dc, cross));
  const std::vector<std::string> expected = {"...p...", "...pp..", "...p.p.", "ppp.ppp",
                                             "...p...", "...p...", "......."};
  EXPECT_EQ(chart(s, {{kBlack, '.'}, {kRed, 'p'}}), expected);
}

TEST(Curves, EllipseCoversExactlyItsBox) {
  // Includes boxes one or two pixels across or high, where a curve has no room to bend.
  const std::vector<RECT> boxes = {{0, 0, 9, 7}, {1, 2, 12, 5}, {3, 3, 5, 9},
                                   {0, 0, 16, 16}, {2, 1, 6, 2}, {4, 4, 6, 5}};
  for (const RECT& box : boxes) {
    Surface s(18, 18);
    Use pen(s.dc, CreatePen(PS_SOLID, 1, kRed));
    Use brush(s.dc, CreateSolidBrush(kBlue));
    Ellipse(s.dc, box.left, box.top, box.right, box.bottom);
    const Points p = lit(s);
    ASSERT_FALSE(p.empty());
    // Starts outside the 18 x 18 surface on every side, so the first lit pixel sets all four
    // bounds.
    int l = 99, t = 99, r = -1, b = -1;
    for (auto [x, y] : p) {
      l = std::min(l, x);
      t = std::min(t, y);
      r = std::max(r, x);
      b = std::max(b, y);
    }
    EXPECT_EQ((RECT{l, t, r + 1, b + 1}), box);
    // Symmetric about the box's centre.
    for (auto [x, y] : p) EXPECT_TRUE(p.count({box.left + box.right - 1 - x, y}));
  }
}

TEST(Curves, EvenBoxesDoubleTheCentreRowAndColumn) {
  Surface s(4, 4);
  Use pen(s.dc, CreatePen(PS_SOLID, 1, kRed));
  Use brush(s.dc, CreateSolidBrush(kBlue));
  Ellipse(s.dc, 0, 0, 4, 4);
  // With an even size the centre falls between pixels, so the two middle rows and the two middle
  // columns are alike.
  const std::vector<std::string> expected = {".pp.", "pbbp", "pbbp", ".pp."};
  EXPECT_EQ(chart(s, {{kBlack, '.'}, {kRed, 'p'}, {kBlue, 'b'}}), expected);
  Surface thin(2, 5);
  Use pen2(thin.dc, CreatePen(PS_SOLID, 1, kRed));
  Ellipse(thin.dc, 0, 0, 2, 5);
  // At two pixels across no corner is cut off: all 2 x 5 = 10 pixels are painted.
  EXPECT_EQ(thin.count_not(kBlack), 10);
}

// The centre line runs over the box's full height, rows 0 to 3; its last pixel is drawn, unlike
// that of a line.
TEST(Curves, BoxOnePixelAcrossDrawsItsCentreLine) {
  Surface s(5, 5);
  Use pen(s.dc, CreatePen(PS_SOLID, 1, kWhite));
  Ellipse(s.dc, 2, 0, 3, 4);
  EXPECT_EQ(lit(s), (Points{{2, 0}, {2, 1}, {2, 2}, {2, 3}}));
}

// Without a pen these small boxes lose one pixel on the right and bottom before they are filled.
// The box {1, 1, 3, 6} becomes one column of 4 rows, and a box one pixel across becomes empty. The
// 3 x 3 box at the end is not cut down, so size 3 is where the behaviour changes.
TEST(Curves, WithoutAPenABoxTwoPixelsAcrossFillsAsTheBoxOnePixelSmaller) {
  auto fill = [](RECT box) {
    Surface s(6, 7);
    Use pen(s.dc, GetStockObject(NULL_PEN));
    Use brush(s.dc, CreateSolidBrush(kWhite));
    Ellipse(s.dc, box.left, box.top, box.right, box.bottom);
    return lit(s);
  };
  EXPECT_EQ(fill({1, 1, 3, 6}), (Points{{1, 1}, {1, 2}, {1, 3}, {1, 4}}));  // 2 x 5: a line
  EXPECT_EQ(fill({0, 0, 2, 2}), (Points{{0, 0}}));
  EXPECT_EQ(fill({2, 0, 3, 4}), Points{});  // one pixel across
  EXPECT_EQ(fill({1, 1, 2, 2}), Points{});
  // From three pixels on, the brush covers what the outline would.
  EXPECT_EQ(fill({0, 0, 3, 3}), (Points{{1, 0}, {0, 1}, {1, 1}, {2, 1}, {1, 2}}));
}

TEST(Curves, ArcsRunFromTheStartRadialAndLeaveOutThePixelBeforeTheEnd) {
  // Circle of radius 4 about (4, 4); radials east (9, 4) and north (4, -1).
  auto arc = [](POINT start, POINT end, int direction) {
    Surface s(9, 9);
    Use pen(s.dc, CreatePen(PS_SOLID, 1, kWhite));
    SetArcDirection(s.dc, direction);
    Arc(s.dc, 0, 0, 9, 9, start.x, start.y, end.x, end.y);
    return lit(s);
  };
  Surface full(9, 9);
  Use pen(full.dc, CreatePen(PS_SOLID, 1, kWhite));
  Use brush(full.dc, CreateBrushIndirect({BS_NULL, 0, 0}));
  Ellipse(full.dc, 0, 0, 9, 9);
  // The whole ring, drawn by Ellipse with an empty brush, serves as the reference: an arc may
  // light no pixel that is not in it.
  const Points outline = lit(full);
  const POINT east{9, 4}, north{4, -1};
  // Counter-clockwise from east up to the top: (4, 0) lies on the north radial, and the
  // pixel before it, (5, 0), is left out as a line leaves out its last pixel.
  EXPECT_EQ(arc(east, north, AD_COUNTERCLOCKWISE), (Points{{8, 4}, {8, 3}, {7, 2}, {7, 1}, {6, 1}}));
  // The rest of the way round starts on the north radial and stops short of the east one.
  const Points rest = arc(north, east, AD_COUNTERCLOCKWISE);
  EXPECT_TRUE(rest.count({4, 0}) && rest.count({0, 4}) && rest.count({4, 8}) && rest.count({8, 5}));
  EXPECT_FALSE(rest.count({8, 4}) || rest.count({5, 0}) || rest.count({6, 1}));
  // Clockwise from east to north is the long way round, walked the other way: it starts at
  // the east pixel and leaves out the top's centre and the pixel before it.
  const Points clockwise = arc(east, north, AD_CLOCKWISE);
  EXPECT_TRUE(clockwise.count({8, 4}) && clockwise.count({0, 4}) && clockwise.count({3, 0}));
  EXPECT_FALSE(clockwise.count({4, 0}) || clockwise.count({8, 3}) || clockwise.count({6, 1}));
  for (auto p : clockwise) EXPECT_TRUE(outline.count(p));
  // Equal radials draw the whole outline.
  EXPECT_EQ(arc(east, east, AD_COUNTERCLOCKWISE), outline);
}

TEST(Curves, StyledArcsStepAlongTheCurveFromTheStartRadial) {
  auto quarter = [](int style) {
    Surface s(17, 17);
    Use pen(s.dc, CreatePen(style, 1, kWhite));
    SetBkMode(s.dc, TRANSPARENT);
    Arc(s.dc, 0, 0, 17, 17, 17, 8, 8, -1);  // east to north
    return lit(s);
  };
  const Points solid = quarter(PS_SOLID), dotted = quarter(PS_DOT);
  // Three on, three off from the start: half of every six pixels, rounded up at the end.
  const std::size_t n = solid.size();
  // For a quarter of 14 pixels, say, this gives 14 / 6 * 3 = 6 for the full periods plus min(2, 3)
  // = 2 for the rest, 8 in all.
  EXPECT_EQ(dotted.size(), n / 6 * 3 + std::min<std::size_t>(n % 6, 3));
  EXPECT_TRUE(dotted.count({16, 8}));  // the first pixel at the start radial
  // A dotted arc must walk the same pixels as the solid one, so the gaps may remove pixels but not
  // move any.
  for (auto p : dotted) EXPECT_TRUE(solid.count(p));
}

// The end (9, 1) is left out as for a line, giving columns 0 to 8.
TEST(Curves, BezierOfStraightControlsIsTheLine) {
  Surface s(12, 4);
  Use pen(s.dc, CreatePen(PS_SOLID, 1, kWhite));
  const POINT pts[] = {{0, 1}, {3, 1}, {6, 1}, {9, 1}};
  ASSERT_TRUE(PolyBezier(s.dc, pts));
  EXPECT_EQ(s.picture()[1], "#########...");
  // A run of Bezier curves takes one starting point and three more for each curve, so 3 points are
  // refused.
  const POINT bad[] = {{0, 1}, {3, 1}, {6, 1}};
  EXPECT_FALSE(PolyBezier(s.dc, bad));
}

struct FormatCase {
  const char* name;
  int bpp;
  std::vector<RGBQUAD> palette;
};

// Despite the name the entries are not greys: the first channel rises with i, the second falls and
// the third scatters. The rising channel makes every entry different, so a colour taken from the
// palette maps back to its own index. For n = 16 and i = 1 the channels are 17, 238 and 37. n must
// be at least 2, because of the division by n - 1.
std::vector<RGBQUAD> grey_palette(int n) {
  std::vector<RGBQUAD> p;
  for (int i = 0; i < n; ++i) {
    const auto v = static_cast<BYTE>(i * 255 / (n - 1));
    p.push_back(RGBQUAD{v, static_cast<BYTE>(255 - v), static_cast<BYTE>(i * 37 % 256), 0});
  }
  return p;
}

TEST(Rop2, EachCodeGivesItsTruthTableOnEveryFormat) {
  // Bits of the destination and pen values are chosen so that the four bit pairs (pen,
  // destination) = (0,0), (0,1), (1,0), (1,1) all occur; each result bit is then the code's
  // truth table entry for its pair.
  const std::vector<FormatCase> formats = {
      {"32-bit", 32, {}}, {"24-bit", 24, {}}, {"16-bit packed", 16, {}},
      {"8-bit indices", 8, grey_palette(256)}, {"4-bit indices", 4, grey_palette(16)},
  };
  for (const FormatCase& f : formats) {
    Surface s(4, 1, f.bpp, f.palette);
    const std::uint32_t mask = gdi::raw_mask(s.bmp());
    // The pattern 1100 of the destination set against 1010 of the pen gives each pair of bits once
    // in every four.
    const std::uint32_t d = 0xCCCCCCCCu & mask;
    // A pen colour whose raw value has the bit pattern 1010...
    std::uint32_t p = 0;
    COLORREF pen_color = 0;
    for (std::uint32_t candidate : {0xAAAAAAAAu & mask, 0x2AAAu & mask, 0xAu}) {
      pen_color = gdi::raw_to_color(s.bmp(), candidate);
      // A candidate counts only if it survives the trip to a colour and back. Otherwise the pen
      // would draw with a raw value other than p, and the expected bits would be wrong.
      if (gdi::color_to_raw(s.bmp(), pen_color) == candidate) {
        p = candidate;
        break;
      }
    }
    ASSERT_NE(p, 0u) << f.name;
    for (int code = R2_BLACK; code <= R2_WHITE; ++code) {
      // Each code starts from the same destination, since the one before it has changed the
      // pixels.
      for (int x = 0; x < 4; ++x) s.set_raw(x, 0, d);
      Use pen(s.dc, CreatePen(PS_SOLID, 1, pen_color));
      SetROP2(s.dc, code);
      MoveToEx(s.dc, 0, 0, nullptr);
      LineTo(s.dc, 4, 0);
      std::uint32_t expected = 0;
      for (int bit = 0; bit < 32; ++bit) {
        const int pb = (p >> bit) & 1, db = (d >> bit) & 1;
        // The table of a code is code - 1, read at bit pen * 2 + destination. R2_XORPEN is 7, so
        // its table is 6, binary 0110: entries 1 and 2 are set, where the two bits differ.
        // R2_COPYPEN is 13, table 1100, where the result is the pen.
        expected |= std::uint32_t(((code - 1) >> (pb * 2 + db)) & 1) << bit;
      }
      for (int x = 0; x < 4; ++x)
        EXPECT_EQ(s.raw(x, 0), expected & mask) << f.name << " code " << code;
    }
  }
}

TEST(Rop2, PaletteTargetsMapThePenToTheNearestEntry) {
  // RGBQUAD starts with blue, so entry 1 is a red of 200. The pen differs from it by only 10 in
  // red and 10 in green, and its index is what lands in the pixel.
  const std::vector<RGBQUAD> palette = {{0, 0, 0, 0}, {0, 0, 200, 0}, {255, 255, 255, 0}};
  Surface s(2, 1, 8, palette);
  Use pen(s.dc, CreatePen(PS_SOLID, 1, RGB(210, 10, 0)));  // nearest: entry 1
  MoveToEx(s.dc, 0, 0, nullptr);
  LineTo(s.dc, 2, 0);
  EXPECT_EQ(s.raw(0, 0), 1u);
}

TEST(Brushes, PatternBrushesRepeatFromTheBrushOrigin) {
  // A 4 x 4 pattern with one white pixel at its top-left.
  Surface tile(4, 4);
  tile.set_raw(0, 0, 0xFFFFFF);
  struct Case {
    const char* name;
    POINT origin;
    Points expected;
  };
  // Only the origin's remainder by the tile size counts, and it must come out positive: -1 gives
  // 3, and (6, 5) gives (2, 1).
  const std::vector<Case> cases = {
      {"origin at zero", {0, 0}, {{0, 0}, {4, 0}, {0, 4}, {4, 4}}},
      {"origin moved", {1, 2}, {{1, 2}, {5, 2}, {1, 6}, {5, 6}}},
      {"negative origin", {-1, -1}, {{3, 3}, {7, 3}, {3, 7}, {7, 7}}},
      {"origin past one tile", {6, 5}, {{2, 1}, {6, 1}, {2, 5}, {6, 5}}},
  };
  const HBRUSH brush = CreatePatternBrush(tile.bitmap);
  ASSERT_NE(brush, nullptr);
  for (const Case& c : cases) {
    Surface s(8, 8);
    // The origin belongs to the DC and not to the brush, so one brush serves all the cases.
    SetBrushOrgEx(s.dc, c.origin.x, c.origin.y, nullptr);
    const RECT all{0, 0, 8, 8};
    FillRect(s.dc, &all, brush);
    EXPECT_EQ(lit(s), c.expected) << c.name;
  }
  DeleteObject(brush);
}

TEST(Brushes, MonochromePatternsDrawInTextAndBackgroundColours) {
  // Rows of a CreateBitmap source are padded to 16 bits, which makes two bytes for each row here.
  // The top bit of the first byte is the leftmost pixel.
  const std::uint8_t rows[] = {0x80, 0, 0x00, 0};  // 2 x 2: bit (0,0) set
  const HBITMAP mono = CreateBitmap(2, 2, 1, 1, rows);
  const HBRUSH brush = CreatePatternBrush(mono);
  Surface s(2, 2);
  SetTextColor(s.dc, kRed);  // 0 bits
  SetBkColor(s.dc, kBlue);   // 1 bits
  const RECT all{0, 0, 2, 2};
  FillRect(s.dc, &all, brush);
  EXPECT_EQ(chart(s, {{kRed, 'r'}, {kBlue, 'b'}}), (std::vector<std::string>{"br", "rr"}));
  DeleteObject(brush);
  DeleteObject(mono);
}

TEST(Brushes, HatchesAreEightPixelCellsFromTheOrigin) {
  struct Case {
    const char* name;
    int hatch;
    POINT origin;
    std::vector<std::string> expected;
  };
  // The line of a cell sits at row 3 or column 4, shifted by the origin and wrapped at 8. For the
  // cross at (-1, 5) the row is 3 + 5 = 8, which wraps to 0, and the column is 4 - 1 = 3.
  const std::vector<Case> cases = {
      {"horizontal: row 3", HS_HORIZONTAL, {0, 0},
       {"........", "........", "........", "########", "........", "........", "........",
        "........"}},
      {"horizontal, origin two rows up", HS_HORIZONTAL, {0, -2},
       {"........", "########", "........", "........", "........", "........", "........",
        "........"}},
      {"vertical: column 4", HS_VERTICAL, {0, 0},
       {"....#...", "....#...", "....#...", "....#...", "....#...", "....#...", "....#...",
        "....#..."}},
      {"vertical, origin moved right", HS_VERTICAL, {3, 0},
       {".......#", ".......#", ".......#", ".......#", ".......#", ".......#", ".......#",
        ".......#"}},
      {"cross: row 3 and column 4", HS_CROSS, {0, 0},
       {"....#...", "....#...", "....#...", "########", "....#...", "....#...", "....#...",
        "....#..."}},
      {"cross, origin left of and below the surface", HS_CROSS, {-1, 5},
       {"########", "...#....", "...#....", "...#....", "...#....", "...#....", "...#....",
        "...#...."}},
      {"forward diagonal", HS_FDIAGONAL, {0, 0},
       {"#.......", ".#......", "..#.....", "...#....", "....#...", ".....#..", "......#.",
        ".......#"}},
      {"backward diagonal", HS_BDIAGONAL, {0, 0},
       {".......#", "......#.", ".....#..", "....#...", "...#....", "..#.....", ".#......",
        "#......."}},
      {"diagonal cross", HS_DIAGCROSS, {0, 0},
       {"#......#", ".#....#.", "..#..#..", "...##...", "...##...", "..#..#..", ".#....#.",
        "#......#"}},
  };
  for (const Case& c : cases) {
    // Fills and pattern blits find the cell each on their own way: both must agree.
    Surface filled(8, 8), blitted(8, 8);
    for (Surface* s : {&filled, &blitted}) {
      // A new DC paints gaps in its background colour, white. Without this the white hatch would
      // vanish in them.
      SetBkColor(s->dc, kBlack);  // the gaps stay black
      SetBrushOrgEx(s->dc, c.origin.x, c.origin.y, nullptr);
    }
    const HBRUSH brush = CreateHatchBrush(c.hatch, kWhite);
    const RECT all{0, 0, 8, 8};
    FillRect(filled.dc, &all, brush);
    // FillRect is handed the brush, but PatBlt uses the selected one. The old brush goes back in
    // before the delete, which a selected object would refuse.
    const HGDIOBJ old = SelectObject(blitted.dc, brush);
    PatBlt(blitted.dc, 0, 0, 8, 8, PATCOPY);
    SelectObject(blitted.dc, old);
    DeleteObject(brush);
    EXPECT_EQ(filled.picture(), c.expected) << c.name;
    EXPECT_EQ(blitted.picture(), c.expected) << c.name << ", blitted";
  }
}

TEST(Fills, RectangleFillsAndInversionsKeepTheirEdges) {
  Surface s(6, 4);
  const RECT r{1, 1, 4, 3};
  const HBRUSH white = CreateSolidBrush(kWhite);
  EXPECT_TRUE(FillRect(s.dc, &r, white));
  EXPECT_EQ(s.count_not(kBlack), 6);
  // Inverting white gives black, so the count drops to 0 only if the inversion covers exactly the
  // 3 x 2 pixels filled before.
  InvertRect(s.dc, &r);
  EXPECT_EQ(s.count_not(kBlack), 0);
  // The frame is one pixel thick, and a box two rows high has no inside, so the picture is a full
  // block.
  FrameRect(s.dc, &r, white);
  EXPECT_EQ(s.picture(), (std::vector<std::string>{"......", ".###..", ".###..", "......"}));
  DeleteObject(white);
  // A system colour index + 1 serves as a brush.
  FillRect(s.dc, &r, reinterpret_cast<HBRUSH>(std::uintptr_t(COLOR_HIGHLIGHT + 1)));
  EXPECT_EQ(s.color(1, 1), GetSysColor(COLOR_HIGHLIGHT));
}

TEST(Fills, SetPixelWritesWhateverTheMixModeAndGetPixelReadsBack) {
  Surface s(3, 3);
  SetROP2(s.dc, R2_XORPEN);
  EXPECT_EQ(SetPixel(s.dc, 1, 1, kRed), kRed);
  // Under exclusive-or the second write would turn the pixel black again; getting red twice shows
  // that the mix mode is ignored.
  EXPECT_EQ(SetPixel(s.dc, 1, 1, kRed), kRed);
  EXPECT_EQ(GetPixel(s.dc, 1, 1), kRed);
  EXPECT_EQ(GetPixel(s.dc, 3, 1), CLR_INVALID);
  EXPECT_EQ(SetPixel(s.dc, -1, 0, kRed), CLR_INVALID);
}

// Drawing under a clip of one rectangle, a clip of one pixel, a clip reaching past the surface
// or an empty clip paints exactly the pixels the same drawing paints without a clip that lie
// inside the clip, and reads back only those; whatever the figure reaches past.
TEST(Clips, DrawingPaintsWhatItPaintsUnclippedWithinTheClip) {
  // The empty clip has to hide everything, unlike no clip at all. The one reaching past the
  // surface checks that it is cut to the surface first.
  const struct {
    const char* name;
    RECT clip;
  } clips[] = {{"inside", {3, 2, 9, 7}},       {"one_pixel", {5, 4, 6, 5}},
               {"past_the_surface", {-4, 6, 30, 40}}, {"empty", {5, 5, 5, 5}},
               {"whole_surface", {0, 0, 12, 10}}};
  const auto draw = [](HDC dc) {
    Use pen(dc, CreatePen(PS_SOLID, 1, kWhite));
    Use brush(dc, CreateSolidBrush(kBlue));
    MoveToEx(dc, -2, 3, nullptr);
    LineTo(dc, 14, 8);
    Rectangle(dc, 4, 1, 11, 6);
    // Chosen around the clips: (3, 2) and (8, 6) are the first and last pixels of the one called
    // inside, (9, 6) lies just past it, (5, 4) is the single pixel, and (11, 9) is the last of the
    // surface.
    for (const POINT p : {POINT{3, 2}, POINT{8, 6}, POINT{9, 6}, POINT{5, 4}, POINT{11, 9}})
      SetPixel(dc, p.x, p.y, kRed);
  };
  Surface unclipped(12, 10);
  draw(unclipped.dc);
  for (const auto& c : clips) {
    SCOPED_TRACE(c.name);
    Surface s(12, 10);
    const HRGN clip = CreateRectRgn(c.clip.left, c.clip.top, c.clip.right, c.clip.bottom);
    SelectClipRgn(s.dc, clip);
    draw(s.dc);
    for (int y = 0; y < s.height(); ++y)
      for (int x = 0; x < s.width(); ++x) {
        const bool inside = x >= c.clip.left && x < c.clip.right && y >= c.clip.top &&
                            y < c.clip.bottom;
        // Reads the surface directly, whatever the clip, so stray paint outside it is seen.
        // GetPixel in the next check goes through the DC and must refuse those same points.
        ASSERT_EQ(s.color(x, y), inside ? unclipped.color(x, y) : kBlack) << x << ", " << y;
        ASSERT_EQ(GetPixel(s.dc, x, y), inside ? unclipped.color(x, y) : CLR_INVALID)
            << x << ", " << y;
      }
    SelectClipRgn(s.dc, nullptr);
    DeleteObject(clip);
  }
}

// A 24-bit target is written three bytes a pixel on a path of its own: filled and outlined
// figures in every mix mode, with solid and hatched brushes, opaque and transparent, leave it
// the colours they leave a 32-bit target.
TEST(Formats, A24BitTargetGetsTheColoursOfA32BitOne) {
  std::mt19937 rng(20261214);
  std::uniform_int_distribution<std::uint32_t> any;
  std::uniform_int_distribution<int> coord(-6, 36), rop(R2_BLACK, R2_WHITE), hatch(-1, 5);
  std::uniform_int_distribution<int> mode(1, 2), width(0, 4);
  Surface wide(30, 24, 32), packed(30, 24, 24);
  for (int y = 0; y < 24; ++y) {
    for (int x = 0; x < 30; ++x) {
      // Cut to three bytes, since the packed surface has no place for a fourth and both have to
      // start out equal.
      const std::uint32_t v = any(rng) & 0xFFFFFFu;
      wide.set_raw(x, y, v);
      packed.set_raw(x, y, v);
    }
  }
  for (int iteration = 0; iteration < 120; ++iteration) {
    const COLORREF pen_color = any(rng) & 0xFFFFFF, brush_color = any(rng) & 0xFFFFFF;
    const COLORREF back = any(rng) & 0xFFFFFF;
    // A hatch of -1 stands for a solid brush. The mode values 1 and 2 are TRANSPARENT and OPAQUE.
    const int h = hatch(rng), code = rop(rng), bk = mode(rng), pen_width = width(rng);
    std::vector<POINT> pts(4);
    for (POINT& p : pts) p = POINT{coord(rng), coord(rng)};
    // All random values are drawn before this loop, so both surfaces get the same figure. Calls to
    // the generator inside it would make them differ.
    for (Surface* s : {&wide, &packed}) {
      Use pen(s->dc, CreatePen(PS_SOLID, pen_width, pen_color));
      Use brush(s->dc, h < 0 ? CreateSolidBrush(brush_color) : CreateHatchBrush(h, brush_color));
      SetROP2(s->dc, code);
      SetBkMode(s->dc, bk);
      SetBkColor(s->dc, back);
      if (iteration % 2) {
        Polygon(s->dc, pts);
      } else {
        Ellipse(s->dc, pts[0].x, pts[0].y, pts[1].x, pts[1].y);
      }
    }
    for (int y = 0; y < 24; ++y) {
      for (int x = 0; x < 30; ++x) {
        // The fourth byte of the 32-bit pixel is masked off because a mix mode may change it.
        // Comparing after each figure stops at the first that differs, and the message names it.
        ASSERT_EQ(packed.raw(x, y), wide.raw(x, y) & 0xFFFFFFu)
            << "figure " << iteration << " at " << x << ", " << y;
      }
    }
  }
}

// Random figures, region fills and paths drawn twice with exclusive-or restore every pixel,
// on each kind of target.
TEST(XorProperty, EveryFigureDrawnTwiceLeavesThePixelsAsTheyWere) {
  const std::vector<FormatCase> formats = {
      {"32-bit", 32, {}}, {"16-bit", 16, {}}, {"8-bit", 8, grey_palette(256)}};
  for (const FormatCase& f : formats) {
    // Seeded anew for each format, so a format's sequence does not depend on those before it.
    std::mt19937 rng(20240611);
    Surface s(48, 40, f.bpp, f.palette);
    std::uniform_int_distribution<std::uint32_t> any;
    for (int y = 0; y < s.height(); ++y)
      for (int x = 0; x < s.width(); ++x) s.set_raw(x, y, any(rng) & gdi::raw_mask(s.bmp()));
    std::uniform_int_distribution<int> coord(-10, 58), kind(0, 13), width(0, 6), style(0, 6);
    std::uniform_int_distribution<int> hatch(-1, 5), mode(1, 2), small(1, 9);
    const HBITMAP tile = CreateBitmap(3, 2, 1, 1, nullptr);
    for (int iteration = 0; iteration < 400; ++iteration) {
      // Taken before each drawing, so an iteration is judged by its own two passes alone.
      const auto before = s.snapshot();
      const COLORREF c = any(rng) & 0xFFFFFF;
      const int k = kind(rng);
      const int pen_style = k == 12 ? 6 : style(rng);  // 12: inside frames of every width
      const int pen_width = k == 12 ? 2 + width(rng) : width(rng);
      const HPEN pen = CreatePen(pen_style == 6 ? PS_INSIDEFRAME : pen_style, pen_width, c);
      const int h = hatch(rng);
      const HBRUSH brush = h < 0 ? CreateSolidBrush(any(rng) & 0xFFFFFF)
                           : h == 5 && iteration % 2 ? CreatePatternBrush(tile)
                                                     : CreateHatchBrush(h, c ^ 0x123456);
      const HGDIOBJ old_pen = SelectObject(s.dc, pen);
      const HGDIOBJ old_brush = SelectObject(s.dc, brush);
      // Writing p twice gives d ^ p ^ p = d, provided each pass writes the same value to the same
      // pixels. That is why everything random is settled before the loop over the passes.
      SetROP2(s.dc, R2_XORPEN);
      SetBkMode(s.dc, mode(rng));
      SetBkColor(s.dc, any(rng) & 0xFFFFFF);
      SetPolyFillMode(s.dc, mode(rng));
      SetBrushOrgEx(s.dc, coord(rng), coord(rng), nullptr);
      // Gives 4, 7 or 10 points: one start and three for each curve, as PolyBezier demands, and
      // never fewer than the four that the other kinds index.
      std::vector<POINT> pts(1 + 3 * std::size_t(small(rng) % 3 + 1));
      for (POINT& p : pts) p = POINT{coord(rng), coord(rng)};
      HRGN clip = nullptr;
      // Every fifth drawing goes through an elliptic clip, which splits its rows into pieces
      // unlike a plain rectangle would.
      if (iteration % 5 == 0) {
        clip = CreateEllipticRgn(coord(rng), coord(rng), coord(rng), coord(rng));
        SelectClipRgn(s.dc, clip);
      }
      const HRGN region = k == 13
          ? CreateEllipticRgn(pts[0].x, pts[0].y, pts[1].x, pts[1].y)
          : CreatePolygonRgn(std::span<const POINT>(pts.data(), 4), mode(rng));
      for (int pass = 0; pass < 2; ++pass) {
        switch (k) {
          // The starting point is set in both passes, because LineTo has moved the current
          // position by the end of the first.
          case 0: MoveToEx(s.dc, pts[0].x, pts[0].y, nullptr); LineTo(s.dc, pts[1].x, pts[1].y); break;
          case 1: Polyline(s.dc, pts); break;
          case 2: Polygon(s.dc, pts); break;
          case 3: Rectangle(s.dc, pts[0].x, pts[0].y, pts[1].x, pts[1].y); break;
          case 4: Ellipse(s.dc, pts[0].x, pts[0].y, pts[1].x, pts[1].y); break;
          case 5:
            Arc(s.dc, pts[0].x, pts[0].y, pts[1].x, pts[1].y, pts[2].x, pts[2].y, pts[3].x, pts[3].y);
            break;
          case 6: PolyBezier(s.dc, pts); break;
          case 7: PaintRgn(s.dc, region); break;
          // Inversion does not use the pen or brush; flipping all bits twice restores them just as
          // well.
          case 8: InvertRgn(s.dc, region); break;
          case 9:
            // Stroking and filling uses up the path, so each pass has to record it again. MoveToEx
            // starts a second figure, and PolyBezierTo takes its first point from there, so three
            // points are enough for one curve.
            BeginPath(s.dc);
            Polygon(s.dc, std::span<const POINT>(pts.data(), 3));
            MoveToEx(s.dc, pts[3].x, pts[3].y, nullptr);
            PolyBezierTo(s.dc, std::span<const POINT>(pts.data(), 3));
            CloseFigure(s.dc);
            EndPath(s.dc);
            StrokeAndFillPath(s.dc);
            break;
          case 10: {
            const RECT r{pts[0].x, pts[0].y, pts[1].x, pts[1].y};
            InvertRect(s.dc, &r);
            break;
          }
          case 12:
            Rectangle(s.dc, pts[0].x, pts[0].y, pts[1].x, pts[1].y);
            Ellipse(s.dc, pts[2].x, pts[2].y, pts[3].x, pts[3].y);
            break;
          case 13:
            // Each pass mixes in the brush and then flips the bits, so over two passes both steps
            // cancel out.
            PaintRgn(s.dc, region);
            InvertRgn(s.dc, region);
            break;
          default:
            // Kind 11 arrives here. PATINVERT is itself an exclusive-or with the brush, and the
            // width and height may be negative, as the points come in any order.
            PatBlt(s.dc, pts[0].x, pts[0].y, pts[1].x - pts[0].x, pts[1].y - pts[0].y, PATINVERT);
            break;
        }
      }
      // The clip must be dropped here, since only every fifth iteration sets one and the next
      // drawing would otherwise inherit it. The old pen and brush go back for the same reason as
      // elsewhere: selected objects cannot be deleted.
      SelectClipRgn(s.dc, nullptr);
      SelectObject(s.dc, old_pen);
      SelectObject(s.dc, old_brush);
      DeleteObject(pen);
      DeleteObject(brush);
      DeleteObject(region);
      if (clip) DeleteObject(clip);
      ASSERT_EQ(s.snapshot(), before) << f.name << " iteration " << iteration << " kind " << k;
    }
    DeleteObject(tile);
  }
}

}  // namespace
}  // namespace platform
