#include "platform/gdi/ellipse.h"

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

using gdi::test::chart;
using gdi::test::Surface;
using gdi::test::Use;
using Points = std::set<std::pair<int, int>>;
using Picture = std::vector<std::string>;

using gdi::test::kBlack;
using gdi::test::kBlue;
using gdi::test::kRed;
using gdi::test::kWhite;

// An ellipse with a one-pixel red pen and a blue brush: 'p' pen, 'b' brush, '.' untouched.
Picture ellipse(int w, int h, RECT box) {
  Surface s(w, h);
  Use pen(s.dc, CreatePen(PS_SOLID, 1, kRed));
  Use brush(s.dc, CreateSolidBrush(kBlue));
  Ellipse(s.dc, box.left, box.top, box.right, box.bottom);
  return chart(s, {{kBlack, '.'}, {kRed, 'p'}, {kBlue, 'b'}});
}

struct OutlineCase {
  const char* name;
  RECT box;  // drawn on a surface one pixel larger all round
  Picture expected;
};

TEST(EllipseOutlines, FollowAPixelWalkAlongTheCurveThroughTheOuterPixelCentres) {
  const std::vector<OutlineCase> cases = {
      {"one pixel: no length, nothing drawn", {1, 1, 2, 2}, {"...", "...", "..."}},
      {"2 x 2: the whole box", {1, 1, 3, 3}, {"....", ".pp.", ".pp.", "...."}},
      {"3 x 3", {1, 1, 4, 4}, {".....", "..p..", ".pbp.", "..p..", "....."}},
      {"4 x 4", {1, 1, 5, 5}, {"......", "..pp..", ".pbbp.", ".pbbp.", "..pp..", "......"}},
      {"5 x 5 is round",
       {1, 1, 6, 6},
       {".......", "..ppp..", ".pbbbp.", ".pbbbp.", ".pbbbp.", "..ppp..", "......."}},
      {"6 x 6",
       {1, 1, 7, 7},
       {"........", "...pp...", "..pbbp..", ".pbbbbp.", ".pbbbbp.", "..pbbp..", "...pp...",
        "........"}},
      {"7 x 7",
       {1, 1, 8, 8},
       {".........", "...ppp...", "..pbbbp..", ".pbbbbbp.", ".pbbbbbp.", ".pbbbbbp.",
        "..pbbbp..", "...ppp...", "........."}},
      {"5 x 7: a point at the top and bottom, steps of one pixel on the way",
       {1, 1, 6, 8},
       {".......", "...p...", "..pbp..", ".pbbbp.", ".pbbbp.", ".pbbbp.", "..pbp..", "...p...",
        "......."}},
      {"9 x 3: the walk runs across its sides' pixels",
       {1, 1, 10, 4},
       {"...........", "...ppppp...", ".ppbbbbbpp.", "...ppppp...", "..........."}},
      {"3 x 8: the walk reaches the centre column before the top row",
       {1, 1, 4, 9},
       {".....", ".....", "..p..", ".pbp.", ".pbp.", ".pbp.", ".pbp.", "..p..", ".....",
        "....."}},
      {"one pixel wide: the centre line", {1, 1, 2, 5}, {"...", ".p.", ".p.", ".p.", ".p.", "..."}},
      {"two pixels wide: the whole box", {1, 1, 3, 5}, {"....", ".pp.", ".pp.", ".pp.", ".pp.", "...."}},
      {"corners in any order", {4, 4, 1, 1}, {".....", "..p..", ".pbp.", "..p..", "....."}},
  };
  for (const OutlineCase& c : cases) {
    const int w = std::max(c.box.left, c.box.right) + 1;
    const int h = std::max(c.box.top, c.box.bottom) + 1;
    EXPECT_EQ(ellipse(w, h, c.box), c.expected) << c.name;
  }
}

TEST(EllipseOutlines, HaveFlatRunsAtTheirExtremes) {
  struct Case {
    int w, h;
    const char* top;  // the first row; the last row is the same
  };
  const std::vector<Case> cases = {
      {15, 17, ".....ppppp....."},
      {16, 18, "......pppp......"},  // even boxes are symmetric, so their runs are even
      {17, 15, "......ppppp......"},
      {40, 9, "...........pppppppppppppppppp..........."},
  };
  for (const Case& c : cases) {
    const Picture p = ellipse(c.w, c.h, RECT{0, 0, c.w, c.h});
    EXPECT_EQ(p.front(), c.top) << c.w << " x " << c.h;
    EXPECT_EQ(p.back(), c.top) << c.w << " x " << c.h;
  }
}

Points pixels_of(const Picture& p, char which) {
  Points out;
  for (std::size_t y = 0; y < p.size(); ++y)
    for (std::size_t x = 0; x < p[y].size(); ++x)
      if (p[y][x] == which) out.insert({int(x), int(y)});
  return out;
}

bool eight_connected(const Points& points) {
  if (points.empty()) return true;
  Points seen{*points.begin()};
  std::vector<std::pair<int, int>> todo{*points.begin()};
  while (!todo.empty()) {
    const auto [x, y] = todo.back();
    todo.pop_back();
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx)
        if (points.count({x + dx, y + dy}) && seen.insert({x + dx, y + dy}).second)
          todo.push_back({x + dx, y + dy});
  }
  return seen.size() == points.size();
}

TEST(EllipseOutlines, AreClosedSymmetricRingsThatTouchTheirBoxesSides) {
  std::mt19937 rng(1907);
  std::uniform_int_distribution<int> size(1, 40);
  for (int i = 0; i < 300; ++i) {
    const int w = size(rng), h = i < 40 ? w : size(rng);
    if (w == 1 && h == 1) continue;
    const Picture p = ellipse(w, h, RECT{0, 0, w, h});
    const Points pen = pixels_of(p, 'p');
    ASSERT_TRUE(eight_connected(pen)) << w << " x " << h;
    std::set<int> rows, cols;
    for (auto [x, y] : pen) {
      rows.insert(y);
      cols.insert(x);
      ASSERT_TRUE(pen.count({w - 1 - x, y}) && pen.count({x, h - 1 - y})) << w << " x " << h;
    }
    // The walk always reaches the left and right sides; it reaches the top and bottom unless
    // the box is far taller than wide.
    ASSERT_EQ(int(cols.size()), w) << w << " x " << h;
    if (h <= w) {
      ASSERT_EQ(int(rows.size()), h) << w << " x " << h;
    }
    // The brush fills each row between its outermost outline pixels.
    for (int y = 0; y < h; ++y) {
      const std::size_t first = p[y].find('p'), last = p[y].rfind('p');
      for (std::size_t x = 0; x < p[y].size(); ++x)
        ASSERT_EQ(p[y][x] != '.', x >= first && x <= last) << w << " x " << h << " row " << y;
    }
  }
}

TEST(EllipseOutlines, HugeBoxesAreWorkedOutExactlyForTheRowsInView) {
  // A circle about 2^27 pixels across whose top passes through the view: its top row's flat
  // run is far wider than the view, and the brush fills the rows below.
  const Picture p = ellipse(9, 9, RECT{-(1 << 26), 0, 1 << 26, 1 << 27});
  EXPECT_EQ(p.front(), "ppppppppp");
  for (std::size_t y = 1; y < p.size(); ++y) EXPECT_EQ(p[y], "bbbbbbbbb") << y;
}

struct ArcCase {
  const char* name;
  RECT box;
  POINT start, end;
  int direction;
  Picture expected;
};

TEST(Arcs, TakeTheOutlinePixelsBetweenTheirRadials) {
  // The 7 x 7 outline: rows "..###..", ".#...#.", "#.....#" (three times), ".#...#.", "..###..".
  const RECT circle{0, 0, 7, 7};
  const POINT east{10, 3}, north{3, -5};
  const std::vector<ArcCase> cases = {
      // (3, 0) lies on the north radial: it and the pixel before it are left out.
      {"east to north, counter-clockwise", circle, east, north, AD_COUNTERCLOCKWISE,
       {".......", ".....#.", "......#", "......#", ".......", ".......", "......."}},
      {"east to north, clockwise: the long way", circle, east, north, AD_CLOCKWISE,
       {"..#....", ".#.....", "#......", "#.....#", "#.....#", ".#...#.", "..###.."}},
      {"equal radials: the whole outline", circle, east, east, AD_COUNTERCLOCKWISE,
       {"..###..", ".#...#.", "#.....#", "#.....#", "#.....#", ".#...#.", "..###.."}},
      {"a flat box, west to south", {0, 0, 9, 3}, {-4, 1}, {4, 9}, AD_COUNTERCLOCKWISE,
       {".........", "##.......", "..##....."}},
      // A pixel on a slanted radial lies a hair to its left: past the start here...
      {"on the start radial, counter-clockwise", {2, 2, 17, 11}, {18, 3}, {5, -7},
       AD_COUNTERCLOCKWISE,
       {".................", ".................", ".........####....", ".............##..",
        "...............#.", ".................", ".................", ".................",
        ".................", ".................", "................."}},
      // ... and, walking the other way, (10, 3) on the start radial is not yet past it.
      {"on the start radial, clockwise", {2, 2, 13, 11}, {11, 2}, {5, 20}, AD_CLOCKWISE,
       {".............", ".............", ".............", ".............", "...........#.",
        "............#", "............#", "............#", "...........#.", "..........#..",
        "........##..."}},
      // Both pixels on a level radial to the west are past it.
      {"a level radial to the west, clockwise", {2, 2, 11, 10}, {4, 6}, {6, -6}, AD_CLOCKWISE,
       {"...........", "...........", ".....#.....", "...##......", "..#........",
        "..#........", "..#........", "...........", "...........", "..........."}},
      // Distinct radials with no outline pixel between them: the whole outline less one.
      {"radials with no pixel between", {2, 2, 7, 6}, {5, 2}, {6, 0}, AD_COUNTERCLOCKWISE,
       {".......", ".......", "...##..", "..#...#", "..#...#", "...###."}},
      // A radial from the centre itself points east.
      {"start radial at the centre", {0, 0, 7, 10}, {3, 5}, {0, 10}, AD_COUNTERCLOCKWISE,
       {"..###..", ".#...#.", ".#...#.", "#.....#", "#.....#", "#......", "#......", ".#.....",
        ".......", "......."}},
      // A box two pixels wide walks only its centre rows, less one pixel for equal radials.
      {"two pixels wide, equal radials", {0, 0, 2, 8}, {-3, 3}, {-3, 3}, AD_COUNTERCLOCKWISE,
       {"..", "..", "..", "#.", "##", "..", "..", ".."}},
      {"two pixels wide, clockwise", {0, 0, 2, 7}, {4, 9}, {-3, -2}, AD_CLOCKWISE,
       {"..", "..", "..", ".#", "..", "..", ".."}},
      // Clockwise from north, the top right quarter's one pixel lies before the radial, so the
      // start lies just before the next quarter's pixel, (1, 2); the radial from the centre
      // ends on that very pixel, leaving nothing between.
      {"two pixels wide, nothing between the radials", {0, 0, 2, 4}, {1, 1}, {1, 2},
       AD_CLOCKWISE, {"..", "..", "..", ".."}},
      {"two pixels wide, one high, equal radials", {0, 0, 2, 1}, {-5, 0}, {-5, 0},
       AD_COUNTERCLOCKWISE, {"#."}},
      {"one pixel wide, two high, equal radials", {0, 0, 1, 2}, {-5, 0}, {-5, 0},
       AD_COUNTERCLOCKWISE, {"#", "#"}},
      {"two pixels high, even width, equal radials", {0, 0, 8, 2}, {-5, 0}, {-5, 0},
       AD_COUNTERCLOCKWISE, {"####.###", "########"}},
      // An odd width's centre pixels come twice in the walk: the one left out is drawn anyway.
      {"two pixels high, odd width, equal radials", {0, 0, 7, 2}, {-5, 0}, {-5, 0},
       AD_COUNTERCLOCKWISE, {"#######", "#######"}},
      // ... but the pixel before the end is left out both times.
      {"two pixels high, odd width, end past the shared pixel", {0, 0, 7, 2}, {-6, -8}, {6, 10},
       AD_COUNTERCLOCKWISE, {"####...", "###...."}},
  };
  for (const ArcCase& c : cases) {
    Surface s(c.box.right, c.box.bottom);
    Use pen(s.dc, CreatePen(PS_SOLID, 1, kWhite));
    SetArcDirection(s.dc, c.direction);
    Arc(s.dc, c.box.left, c.box.top, c.box.right, c.box.bottom, c.start.x, c.start.y, c.end.x,
        c.end.y);
    EXPECT_EQ(s.picture(), c.expected) << c.name;
  }
}

TEST(EllipseOutlines, InsideFramePensKeepTheOutlineAndStayWithinIt) {
  const std::vector<RECT> boxes = {{0, 0, 9, 9}, {1, 2, 13, 10}, {0, 0, 15, 17}, {2, 1, 8, 4}};
  for (const RECT& box : boxes) {
    const Picture thin = ellipse(18, 18, box);
    for (int width = 2; width <= 5; ++width) {
      Surface s(18, 18);
      Use pen(s.dc, CreatePen(PS_INSIDEFRAME, width, kRed));
      Use brush(s.dc, CreateSolidBrush(kBlue));
      Ellipse(s.dc, box.left, box.top, box.right, box.bottom);
      const Picture wide = chart(s, {{kBlack, '.'}, {kRed, 'p'}, {kBlue, 'b'}});
      for (int y = 0; y < 18; ++y)
        for (int x = 0; x < 18; ++x) {
          // The same pixels are drawn, and the one-pixel outline is all pen.
          EXPECT_EQ(wide[y][x] == '.', thin[y][x] == '.') << width << " at " << x << "," << y;
          if (thin[y][x] == 'p') {
            EXPECT_EQ(wide[y][x], 'p') << width << " at " << x << "," << y;
          }
        }
      // The pen is as wide as asked where the box leaves room.
      const int cx = (box.left + box.right - 1) / 2;
      if (box.bottom - box.top >= 2 * width) {
        for (int y = box.top; y < box.top + width; ++y)
          EXPECT_EQ(wide[y][cx], 'p') << width << " at " << cx << "," << y;
      }
    }
  }
}

}  // namespace
}  // namespace platform
