/*
 * Checks path recording and its uses: reading points back, turning a path into a region, widening,
 * stroking and filling. The tests open a path with BeginPath, add figures by drawing calls or
 * gdi::path_add, and close it with EndPath, after which it can be read or used once. Coordinates
 * given to path_add and flatten_bezier are in sixteenths of a pixel. Where possible a result is
 * compared with a second route to the same answer, such as a directly built region or a plain
 * stroke.
 */
#include "platform/gdi/path.h"

#include <cmath>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "platform/gdi/draw.h"
#include "platform/gdi/tests/gdi_test_support.h"

namespace platform {
namespace {

using gdi::FixedPoint;
using gdi::test::Surface;
using gdi::test::Use;

using gdi::test::kBlack;
using gdi::test::kWhite;

// The two vectors run in parallel: types[i] tells how points[i] is reached.
struct PathRead {
  std::vector<POINT> points;
  std::vector<BYTE> types;
};

// Asks for the count with a size of 0 first, then fetches that many entries. An empty path and a
// failed call both give an empty result.
PathRead read_path(HDC dc) {
  const int n = GetPath(dc, nullptr, nullptr, 0);
  PathRead r;
  if (n <= 0) return r;
  r.points.resize(std::size_t(n));
  r.types.resize(std::size_t(n));
  EXPECT_EQ(GetPath(dc, r.points.data(), r.types.data(), n), n);
  return r;
}

TEST(Paths, GetPathRoundsHalvesToEven) {
  Surface s(4, 4);
  ASSERT_TRUE(BeginPath(s.dc));
  // The values are sixteenths of a pixel, so 8 is 0.5 and -40 is -2.5, which rounds to -2.
  const FixedPoint pts[] = {{8, 24}, {40, -8}, {-24, 23}, {25, -40}};
  const BYTE types[] = {PT_MOVETO, PT_LINETO, PT_LINETO, PT_LINETO | PT_CLOSEFIGURE};
  ASSERT_TRUE(gdi::path_add(s.dc, pts, types));
  EXPECT_EQ(GetPath(s.dc, nullptr, nullptr, 0), -1);  // not ended yet
  ASSERT_TRUE(EndPath(s.dc));
  const PathRead r = read_path(s.dc);
  // 0.5 -> 0, 1.5 -> 2, 2.5 -> 2, -0.5 -> 0, -1.5 -> -2, 1.4375 -> 1, 1.5625 -> 2.
  EXPECT_EQ(r.points, (std::vector<POINT>{{0, 2}, {2, 0}, {-2, 1}, {2, -2}}));
  EXPECT_EQ(r.types, (std::vector<BYTE>{PT_MOVETO, PT_LINETO, PT_LINETO,
                                        PT_LINETO | PT_CLOSEFIGURE}));
  // Room for two of the four points must make the call fail rather than return part of the path.
  POINT small[2];
  BYTE small_types[2];
  EXPECT_EQ(GetPath(s.dc, small, small_types, 2), -1);
}

TEST(Paths, AddedPointsMustFormFigures) {
  struct Case {
    const char* name;
    std::vector<BYTE> types;
    bool ok;
  };
  // A figure starts with a move, curve points come in threes, and the close flag may stand only on
  // the last point of a line or curve. After a close, a new move is needed.
  const std::vector<Case> cases = {
      {"a closed figure", {PT_MOVETO, PT_LINETO, PT_LINETO | PT_CLOSEFIGURE}, true},
      {"a curve", {PT_MOVETO, PT_BEZIERTO, PT_BEZIERTO, PT_BEZIERTO | PT_CLOSEFIGURE}, true},
      {"a line with no figure", {PT_LINETO}, false},
      {"a curve cut short", {PT_MOVETO, PT_BEZIERTO, PT_BEZIERTO}, false},
      {"a figure closed inside a curve",
       {PT_MOVETO, PT_BEZIERTO | PT_CLOSEFIGURE, PT_BEZIERTO, PT_BEZIERTO}, false},
      {"an unknown type", {PT_MOVETO, 0x08}, false},
      {"a line after a closed figure", {PT_MOVETO, PT_LINETO | PT_CLOSEFIGURE, PT_LINETO}, false},
  };
  for (const Case& c : cases) {
    Surface s(2, 2);
    BeginPath(s.dc);
    // The points are all the same, so only the types can decide whether the run is accepted.
    const std::vector<FixedPoint> pts(c.types.size(), FixedPoint{16, 16});
    EXPECT_EQ(gdi::path_add(s.dc, pts, c.types), c.ok) << c.name;
    EndPath(s.dc);
    // A refused run adds nothing.
    EXPECT_EQ(GetPath(s.dc, nullptr, nullptr, 0), c.ok ? int(c.types.size()) : 0) << c.name;
  }
  Surface s(2, 2);
  const FixedPoint p[] = {{0, 0}};
  const BYTE t[] = {PT_MOVETO};
  EXPECT_FALSE(gdi::path_add(s.dc, p, t));  // no path open
  EXPECT_FALSE(gdi::path_is_open(s.dc));
}

TEST(Paths, FigureCallsAddToThePathAndDrawNothing) {
  Surface s(8, 8);
  // The section starts out black, so a white pen would reveal any drawing. The pen is declared
  // after the surface and so is released first, while the DC still exists.
  Use pen(s.dc, CreatePen(PS_SOLID, 1, kWhite));
  BeginPath(s.dc);
  EXPECT_TRUE(gdi::path_is_open(s.dc));
  MoveToEx(s.dc, 1, 1, nullptr);
  LineTo(s.dc, 5, 1);
  LineTo(s.dc, 5, 4);
  CloseFigure(s.dc);
  Rectangle(s.dc, 0, 0, 3, 2);
  EndPath(s.dc);
  EXPECT_EQ(s.count_not(kBlack), 0);
  const PathRead r = read_path(s.dc);
  // Rectangle leaves out its right and bottom edges: 0, 0, 3, 2 gives corners up to (2, 1). The
  // closing edge is a flag, not a repeated point.
  EXPECT_EQ(r.points, (std::vector<POINT>{{1, 1}, {5, 1}, {5, 4}, {0, 0}, {2, 0}, {2, 1}, {0, 1}}));
  EXPECT_EQ(r.types, (std::vector<BYTE>{PT_MOVETO, PT_LINETO, PT_LINETO | PT_CLOSEFIGURE,
                                        PT_MOVETO, PT_LINETO, PT_LINETO,
                                        PT_LINETO | PT_CLOSEFIGURE}));
}

TEST(Paths, PathToRegionUsesTheCentreRuleAndTheFillMode) {
  // Two squares, one inside the other and running the same way round. The point (3, 3) is enclosed
  // twice, so ALTERNATE leaves it out and WINDING keeps it.
  const POINT star[] = {{0, 0}, {8, 0}, {8, 8}, {0, 8}, {2, 2}, {6, 2}, {6, 6}, {2, 6}};
  for (int mode : {ALTERNATE, WINDING}) {
    Surface s(2, 2);
    SetPolyFillMode(s.dc, mode);
    BeginPath(s.dc);
    Polygon(s.dc, std::span<const POINT>(star, 4));
    Polygon(s.dc, std::span<const POINT>(star + 4, 4));
    EndPath(s.dc);
    const HRGN from_path = PathToRegion(s.dc);
    const int counts[] = {4, 4};
    const HRGN direct = CreatePolyPolygonRgn(star, counts, mode);
    EXPECT_TRUE(EqualRgn(from_path, direct)) << mode;
    EXPECT_EQ(PtInRegion(from_path, 3, 3), mode == WINDING);
    EXPECT_EQ(PathToRegion(s.dc), nullptr);  // the path is used up
    DeleteObject(from_path);
    DeleteObject(direct);
  }
}

TEST(Paths, FillingTheWidenedPathPaintsExactlyThePensPixels) {
  // The fixed seed repeats the same cases on each run with the same library, so the case number in
  // a failure message is enough to find it.
  std::mt19937 rng(4711);
  // Coordinates reach beyond the 32 x 32 surface on both sides, so clipped shapes are covered too.
  std::uniform_int_distribution<int> coord(-4, 36), width(1, 6), kind(0, 2);
  for (int i = 0; i < 120; ++i) {
    const int w = width(rng), k = kind(rng);
    std::vector<POINT> pts(7);
    for (POINT& p : pts) p = POINT{coord(rng), coord(rng)};
    // Kind 0 is an open polyline, kind 1 two joined curves closed into a figure, kind 2 an ellipse
    // followed by an arc.
    auto build = [&](HDC dc) {
      BeginPath(dc);
      MoveToEx(dc, pts[0].x, pts[0].y, nullptr);
      if (k == 0) {
        PolylineTo(dc, std::span<const POINT>(pts.data() + 1, 4));
      } else if (k == 1) {
        PolyBezierTo(dc, std::span<const POINT>(pts.data() + 1, 6));
        CloseFigure(dc);
      } else {
        Ellipse(dc, pts[1].x, pts[1].y, pts[2].x, pts[2].y);
        Arc(dc, pts[3].x, pts[3].y, pts[4].x, pts[4].y, pts[5].x, pts[5].y, pts[6].x, pts[6].y);
      }
      EndPath(dc);
    };
    // Two surfaces are needed because stroking uses up the path, so the same shape is built again
    // for the widened route.
    Surface stroked(32, 32), filled(32, 32);
    Use pen_a(stroked.dc, CreatePen(PS_SOLID, w, kWhite));
    build(stroked.dc);
    ASSERT_TRUE(StrokePath(stroked.dc));

    Use pen_b(filled.dc, CreatePen(PS_SOLID, w, kWhite));
    build(filled.dc);
    // The path takes its width from the selected pen, so the pen may be swapped for NULL_PEN only
    // after this call.
    ASSERT_TRUE(WidenPath(filled.dc));
    SelectObject(filled.dc, GetStockObject(NULL_PEN));
    SelectObject(filled.dc, GetStockObject(WHITE_BRUSH));
    ASSERT_TRUE(FillPath(filled.dc));
    SelectObject(filled.dc, GetStockObject(BLACK_BRUSH));
    ASSERT_EQ(filled.picture(), stroked.picture()) << "case " << i << " width " << w << " kind " << k;
  }
}

TEST(Paths, BeziersStayWithinAQuarterPixelOfTheCurve) {
  // The factors of 16 turn pixels into path units; the curve bends both ways and ends at (150, 40)
  // pixels.
  const FixedPoint p0{0, 0}, p1{16 * 30, 16 * 90}, p2{16 * 120, -16 * 60}, p3{16 * 150, 16 * 40};
  std::vector<FixedPoint> out;
  gdi::flatten_bezier(p0, p1, p2, p3, out);
  ASSERT_GT(out.size(), 8u);
  EXPECT_EQ(out.back(), p3);
  auto curve = [&](double t) {
    const double u = 1 - t;
    return std::pair<double, double>{
        u * u * u * p0.x + 3 * u * u * t * p1.x + 3 * u * t * t * p2.x + t * t * t * p3.x,
        u * u * u * p0.y + 3 * u * u * t * p1.y + 3 * u * t * t * p2.y + t * t * t * p3.y};
  };
  // The longest control leg is about 2799 units, so the curve moves at most 3 * 2799 / 20000,
  // about 0.42 units, between samples. That is fine enough for the limits below.
  std::vector<std::pair<double, double>> samples;
  for (int i = 0; i <= 20000; ++i) samples.push_back(curve(i / 20000.0));
  auto distance = [&](double x, double y) {
    double best = 1e18;
    for (auto [sx, sy] : samples) best = std::min(best, std::hypot(sx - x, sy - y));
    return best;
  };
  // Starting from p0 includes the first chord. The limits are in sixteenths: 1.0 is a sixteenth of
  // a pixel and 4.0 a quarter.
  FixedPoint prev = p0;
  for (FixedPoint q : out) {
    EXPECT_LE(distance(q.x, q.y), 1.0);                                  // vertices on the curve
    EXPECT_LE(distance((prev.x + q.x) / 2.0, (prev.y + q.y) / 2.0), 4.0);  // chords near it
    prev = q;
  }
}

TEST(Paths, FillAndStrokeNeedAnEndedPathAndUseItUp) {
  Surface s(8, 8);
  EXPECT_FALSE(FillPath(s.dc));
  BeginPath(s.dc);
  Rectangle(s.dc, 1, 1, 7, 7);
  // The refusal must leave the path open, since EndPath and the next attempt still work on it.
  EXPECT_FALSE(StrokeAndFillPath(s.dc));  // still open
  EndPath(s.dc);
  Use pen(s.dc, CreatePen(PS_SOLID, 1, RGB(255, 0, 0)));
  ASSERT_TRUE(StrokeAndFillPath(s.dc));
  // The outline runs from 1 to 6, as the right and bottom edges are excluded. The DC's default
  // white brush fills the inside, and (7, 7) is untouched.
  EXPECT_EQ(s.color(1, 1), RGB(255, 0, 0));
  EXPECT_EQ(s.color(6, 6), RGB(255, 0, 0));
  EXPECT_EQ(s.color(3, 3), kWhite);
  EXPECT_EQ(s.color(7, 7), kBlack);
  EXPECT_FALSE(StrokePath(s.dc));
  BeginPath(s.dc);
  Rectangle(s.dc, 1, 1, 7, 7);
  // Aborting discards the open path, so EndPath has nothing left to end.
  EXPECT_TRUE(AbortPath(s.dc));
  EXPECT_FALSE(EndPath(s.dc));
}

}  // namespace
}  // namespace platform
