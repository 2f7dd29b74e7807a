/*
 * Checks regions as sets of pixels: how they are built from rectangles, polygons and ellipses, how
 * they combine, and how drawing through them covers a surface. Expected shapes come from
 * hand-drawn pictures, known counts, or a set built pixel by pixel through PtInRegion. The helpers
 * points_of and picture_of turn a region into a form that compares and prints easily. Rectangles
 * are half-open throughout, with the left and top edges in and the right and bottom edges out.
 * Each region is a handle that the test itself deletes.
 */
#include "platform/gdi/region.h"

#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "platform/gdi/draw.h"
#include "platform/gdi/tests/gdi_test_support.h"

namespace platform {
namespace {

using gdi::PixelSet;
using Points = std::set<std::pair<int, int>>;

// Collects the region's pixels by asking about one point at a time. The scan starts at -2 so that
// negative coordinates are covered too; pixels outside [-2, w) x [-2, h) go unseen.
Points points_of(HRGN r, int w = 16, int h = 16) {
  Points p;
  for (int y = -2; y < h; ++y)
    for (int x = -2; x < w; ++x)
      if (PtInRegion(r, x, y)) p.insert({x, y});
  return p;
}

// One CombineRgn mode with the complexity code, bounding box and pixel count it should give.
struct CombineCase {
  const char* name;
  int mode;
  int result;
  RECT box;
  std::uint64_t pixels;
};

// The counts follow from 16 + 16 pixels with 4 shared: or is 32 - 4 = 28, xor 32 - 8 = 24, diff 16
// - 4 = 12. The diff keeps the full box of a, because losing one corner leaves each of its sides
// touched.
TEST(Regions, CombineGivesGdisResults) {
  // a = [0,4) x [0,4), b = [2,6) x [2,6): 16 pixels each, 4 shared.
  const std::vector<CombineCase> cases = {
      {"and", RGN_AND, SIMPLEREGION, {2, 2, 4, 4}, 4},
      {"or", RGN_OR, COMPLEXREGION, {0, 0, 6, 6}, 28},
      {"xor", RGN_XOR, COMPLEXREGION, {0, 0, 6, 6}, 24},
      {"diff", RGN_DIFF, COMPLEXREGION, {0, 0, 4, 4}, 12},
      {"copy", RGN_COPY, SIMPLEREGION, {0, 0, 4, 4}, 16},
  };
  const HRGN a = CreateRectRgn(0, 0, 4, 4), b = CreateRectRgn(2, 2, 6, 6);
  for (const CombineCase& c : cases) {
    // CombineRgn replaces the contents of an existing region, so an empty one has to be made
    // first.
    const HRGN dst = CreateRectRgn(0, 0, 0, 0);
    EXPECT_EQ(CombineRgn(dst, a, b, c.mode), c.result) << c.name;
    RECT box{};
    EXPECT_EQ(GetRgnBox(dst, &box), c.result) << c.name;
    EXPECT_EQ(box, c.box) << c.name;
    EXPECT_EQ(gdi::region_set(dst)->pixel_count(), c.pixels) << c.name;
    DeleteObject(dst);
  }
  // Disjoint, empty and touching cases.
  const HRGN far = CreateRectRgn(10, 10, 12, 12), dst = CreateRectRgn(0, 0, 0, 0);
  EXPECT_EQ(CombineRgn(dst, a, far, RGN_AND), NULLREGION);
  // Shares the edge y = 4 with a and has the same width, so the union is the single rectangle
  // [0,4) x [0,8).
  const HRGN below = CreateRectRgn(0, 4, 4, 8);
  EXPECT_EQ(CombineRgn(dst, a, below, RGN_OR), SIMPLEREGION);  // bands merge
  EXPECT_EQ(CombineRgn(dst, a, a, RGN_DIFF), NULLREGION);
  // The destination may be a source.
  EXPECT_EQ(CombineRgn(a, a, b, RGN_AND), SIMPLEREGION);
  EXPECT_EQ(CombineRgn(dst, a, nullptr, RGN_OR), ERROR);
  // The modes run from RGN_AND (1) to RGN_COPY (5), so 9 names none of them.
  EXPECT_EQ(CombineRgn(dst, a, b, 9), ERROR);
  for (HRGN r : {a, b, far, dst, below}) EXPECT_TRUE(DeleteObject(r));
}

TEST(Regions, CombinationsAgreeWithPixelSetsOfRandomRectangles) {
  // A fixed seed repeats the same rectangles on each run, so the case number in a failure message
  // can be found again.
  std::mt19937 rng(99);
  std::uniform_int_distribution<int> c(-3, 14);
  for (int i = 0; i < 200; ++i) {
    // Corners may come out in either order or coincide, so swapped and empty rectangles are among
    // the inputs.
    const HRGN a = CreateRectRgn(c(rng), c(rng), c(rng), c(rng));
    const HRGN b = CreateRectRgn(c(rng), c(rng), c(rng), c(rng));
    const HRGN third = CreateRectRgn(c(rng), c(rng), c(rng), c(rng));
    CombineRgn(a, a, third, RGN_XOR);  // not always a rectangle
    DeleteObject(third);
    const Points pa = points_of(a), pb = points_of(b);
    // Relies on the mode values being consecutive: and, or, xor, diff. RGN_COPY comes after them
    // and is left out because it ignores b.
    for (int mode = RGN_AND; mode <= RGN_DIFF; ++mode) {
      const HRGN r = CreateRectRgn(0, 0, 0, 0);
      CombineRgn(r, a, b, mode);
      Points expected;
      for (int y = -2; y < 16; ++y)
        for (int x = -2; x < 16; ++x) {
          // The expected set is worked out from membership of single pixels, independently of how
          // CombineRgn joins bands.
          const bool ia = pa.count({x, y}), ib = pb.count({x, y});
          const bool in = mode == RGN_AND ? ia && ib : mode == RGN_OR ? ia || ib
                        : mode == RGN_XOR ? ia != ib : ia && !ib;
          if (in) expected.insert({x, y});
        }
      ASSERT_EQ(points_of(r), expected) << "mode " << mode << " case " << i;
      DeleteObject(r);
    }
    DeleteObject(a);
    DeleteObject(b);
  }
}

TEST(Regions, PolygonsTakeThePixelsWhoseCentresAreInside) {
  // A right triangle with legs along x and y: centres on the left and top edges are in,
  // those on the sloping (right-hand) edge are out.
  const POINT tri[] = {{0, 0}, {4, 0}, {0, 4}};
  const HRGN r = CreatePolygonRgn(tri, ALTERNATE);
  // Each pixel is judged at its whole coordinates, so it is in when x + y < 4: (3,0) is in, while
  // (2,2) lies on the slope and is out. The rows hold 4, 3, 2 and 1 pixels.
  EXPECT_EQ(points_of(r), (Points{{0, 0}, {1, 0}, {2, 0}, {3, 0}, {0, 1}, {1, 1}, {2, 1},
                                  {0, 2}, {1, 2}, {0, 3}}));
  DeleteObject(r);
  // A rectangle as a polygon is the rectangle region.
  const POINT box[] = {{1, 1}, {5, 1}, {5, 4}, {1, 4}};
  const HRGN p = CreatePolygonRgn(box, WINDING), q = CreateRectRgn(1, 1, 5, 4);
  EXPECT_TRUE(EqualRgn(p, q));
  DeleteObject(p);
  DeleteObject(q);
}

TEST(Regions, FillModesDifferOnlyWhereFiguresWindTwice) {
  // Two overlapping squares drawn the same way round.
  const POINT pts[] = {{0, 0}, {4, 0}, {4, 4}, {0, 4}, {2, 2}, {6, 2}, {6, 6}, {2, 6}};
  const int counts[] = {4, 4};
  const HRGN alt = CreatePolyPolygonRgn(pts, counts, ALTERNATE);
  const HRGN wind = CreatePolyPolygonRgn(pts, counts, WINDING);
  // Pixel (3,3) lies in both squares and is wound twice: an even count is outside for ALTERNATE, a
  // count other than zero is inside for WINDING.
  EXPECT_FALSE(PtInRegion(alt, 3, 3));
  EXPECT_TRUE(PtInRegion(wind, 3, 3));
  EXPECT_TRUE(PtInRegion(alt, 1, 1) && PtInRegion(wind, 5, 5));
  // The counts ask for 4 + 5 = 9 points but there are 8, so no region is made.
  EXPECT_EQ(CreatePolyPolygonRgn(pts, std::vector<int>{4, 5}, ALTERNATE), nullptr);
  DeleteObject(alt);
  DeleteObject(wind);
}

TEST(Regions, PointAndRectangleTests) {
  const HRGN r = CreateRectRgn(5, 5, 1, 2);  // corners in either order
  RECT box{};
  EXPECT_EQ(GetRgnBox(r, &box), SIMPLEREGION);
  EXPECT_EQ(box, (RECT{1, 2, 5, 5}));
  EXPECT_TRUE(PtInRegion(r, 1, 2));
  EXPECT_FALSE(PtInRegion(r, 5, 4));  // right edge out
  EXPECT_FALSE(PtInRegion(r, 4, 5));  // bottom edge out
  // The first rectangle starts at x = 5, where the region has already ended; the second shares
  // just pixel (4,4).
  const RECT touching{5, 2, 8, 5}, overlapping{4, 4, 8, 8};
  EXPECT_FALSE(RectInRegion(r, &touching));
  EXPECT_TRUE(RectInRegion(r, &overlapping));
  // Moves [1,5) x [2,5) to [0,4) x [0,3), so the former corner (1,2) is now (0,0).
  EXPECT_EQ(OffsetRgn(r, -1, -2), SIMPLEREGION);
  EXPECT_TRUE(PtInRegion(r, 0, 0));
  EXPECT_TRUE(SetRectRgn(r, 0, 0, 0, 0));
  EXPECT_EQ(GetRgnBox(r, &box), NULLREGION);
  DeleteObject(r);
  // The handle is used after deletion on purpose: a stale handle must be reported as an error, not
  // read.
  EXPECT_EQ(GetRgnBox(r, &box), ERROR);
  EXPECT_FALSE(PtInRegion(r, 0, 0));
}

// The pixels in region r as a picture of w x h characters.
std::vector<std::string> picture_of(HRGN r, int w, int h) {
  // Starts as dots; region pixels outside the w x h window are not shown.
  std::vector<std::string> rows(std::size_t(h), std::string(std::size_t(w), '.'));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (PtInRegion(r, x, y)) rows[std::size_t(y)][std::size_t(x)] = '#';
  return rows;
}

// An ellipse fills a box one pixel narrower and lower than the one given, so a 6 x 6 box yields 5
// x 5 pixels. The flat boxes reach x = 8, beyond the 8 columns drawn, which is why their rows look
// cut off at the right while the bounds still say 9.
TEST(Regions, EllipticRegionsLeaveOutTheBoxsRightColumnAndBottomRow) {
  struct Case {
    const char* name;
    RECT box;
    int complexity;
    RECT bounds;
    std::vector<std::string> expected;  // 8 x 6
  };
  const std::vector<Case> cases = {
      {"6 x 6 box: the 5 x 5 ellipse", {0, 0, 6, 6}, COMPLEXREGION, {0, 0, 5, 5},
       {".###....", "#####...", "#####...", "#####...", ".###....", "........"}},
      {"5 x 5 box: the 4 x 4 ellipse", {1, 1, 6, 6}, COMPLEXREGION, {1, 1, 5, 5},
       {"........", "..##....", ".####...", ".####...", "..##....", "........"}},
      {"a flat box", {2, 1, 10, 5}, COMPLEXREGION, {2, 1, 9, 4},
       {"........", "...#####", "..######", "...#####", "........", "........"}},
      {"corners in either order", {10, 5, 2, 1}, COMPLEXREGION, {2, 1, 9, 4},
       {"........", "...#####", "..######", "...#####", "........", "........"}},
      {"a box two pixels high: its centre line", {0, 0, 3, 2}, SIMPLEREGION, {0, 0, 2, 1},
       {"##......", "........", "........", "........", "........", "........"}},
      {"2 x 2 box: its top-left pixel", {0, 0, 2, 2}, SIMPLEREGION, {0, 0, 1, 1},
       {"#.......", "........", "........", "........", "........", "........"}},
      {"a box one pixel wide: nothing", {3, 0, 4, 5}, NULLREGION, {0, 0, 0, 0},
       {"........", "........", "........", "........", "........", "........"}},
  };
  const HBRUSH white = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  for (const Case& c : cases) {
    const HRGN r = CreateEllipticRgn(c.box.left, c.box.top, c.box.right, c.box.bottom);
    EXPECT_EQ(picture_of(r, 8, 6), c.expected) << c.name;
    RECT bounds{};
    EXPECT_EQ(GetRgnBox(r, &bounds), c.complexity) << c.name;
    EXPECT_EQ(bounds, c.bounds) << c.name;
    const HRGN indirect = CreateEllipticRgnIndirect(&c.box);
    EXPECT_TRUE(EqualRgn(r, indirect)) << c.name;
    DeleteObject(indirect);

    // Fills, inversion and clipping cover exactly the region's pixels.
    gdi::test::Surface filled(8, 6), painted(8, 6), inverted(8, 6), clipped(8, 6);
    FillRgn(filled.dc, r, white);
    SelectObject(painted.dc, white);
    PaintRgn(painted.dc, r);
    InvertRgn(inverted.dc, r);
    SelectClipRgn(clipped.dc, r);
    // Covers the whole surface, so the clip region alone decides which pixels turn white.
    const RECT all{0, 0, 8, 6};
    FillRect(clipped.dc, &all, white);
    for (const gdi::test::Surface* s : {&filled, &painted, &inverted, &clipped})
      EXPECT_EQ(s->picture(), c.expected) << c.name;
    DeleteObject(r);
  }
  EXPECT_EQ(CreateEllipticRgnIndirect(nullptr), nullptr);
}

TEST(Regions, FrameRgnPaintsTheRegionsBorder) {
  gdi::test::Surface s(6, 6);
  const HRGN r = CreateRectRgn(0, 0, 6, 5);
  // The brush is 2 wide and 1 high: two columns at each side, one row at top and bottom. Row 5 is
  // outside the region and stays untouched.
  FrameRgn(s.dc, r, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)), 2, 1);
  EXPECT_EQ(s.picture(), (std::vector<std::string>{"######", "##..##", "##..##", "##..##",
                                                   "######", "......"}));
  DeleteObject(r);
}

// A pixel is framed when the one exactly w to its left or right, or exactly h above or below, is
// outside the region.
TEST(Regions, FrameRgnLooksOnlyTheBrushSizeAcrossAndDown) {
  struct Case {
    const char* name;
    // The table holds the handle until the loop has drawn the case and deletes it.
    HRGN region;
    int w, h;
    std::vector<std::string> expected;  // 8 x 8
  };
  const HRGN holed = CreateRectRgn(0, 0, 8, 3);
  const HRGN hole = CreateRectRgn(3, 1, 4, 2);
  // Leaves an 8 x 3 block without pixel (3,1). With a width of 2, column 5 of that row is framed
  // because 5 - 2 = 3 is the hole, whereas column 4 sees columns 2 and 6, both inside.
  CombineRgn(holed, holed, hole, RGN_DIFF);
  DeleteObject(hole);
  const std::vector<Case> cases = {
      // Stair steps get no extra pixel where the only outside neighbour is diagonal.
      {"an ellipse", CreateEllipticRgn(0, 0, 8, 8), 1, 1,
       {"..###...", ".#...#..", "#.....#.", "#.....#.", "#.....#.", ".#...#..", "..###...",
        "........"}},
      // Beside the hole the pixels two away on both sides are inside, so they are not framed.
      {"a hole narrower than the brush", holed, 2, 1,
       {"########", "##...###", "########", "........", "........", "........", "........",
        "........"}},
      {"a brush wider than the region", CreateRectRgn(1, 1, 4, 7), 3, 1,
       {"........", ".###....", ".###....", ".###....", ".###....", ".###....", ".###....",
        "........"}},
  };
  for (const Case& c : cases) {
    gdi::test::Surface s(8, 8);
    EXPECT_TRUE(FrameRgn(s.dc, c.region, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)), c.w,
                         c.h))
        << c.name;
    EXPECT_EQ(s.picture(), c.expected) << c.name;
    DeleteObject(c.region);
  }
}

}  // namespace
}  // namespace platform
