/*
 * Checks the editing frame drawn around a paragraph, both as pixels inverted on a canvas and as a
 * region. Each test lays out a short three-line paragraph with a known frame, picks the active
 * element, and builds the box on a small memory canvas. The region is copied into a pixel set, so
 * single points can be probed and whole boxes compared. Other tests compare live object counts to
 * find leaks, feed in extreme sizes to see that the box is cut near the view, and check the
 * path-to-region helper on its own. The probed coordinates depend on the frame position that the
 * layout helper sets up.
 */
#include "rich_text/layout/control_box.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "picture_model/zan_picture.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/path.h"
#include "platform/gdi/region.h"
#include "rich_text/layout/paragraph_frame.h"
#include "rich_text/layout/paragraph_layout.h"
#include "rich_text/layout/tests/canvas.h"

namespace korvo {
namespace {

using platform::HRGN;
using platform::ObjectKind;

using test::Canvas;

// A snapshot for comparing before and after a call; equal arrays mean that each kind of object was
// released as often as it was made. Bitmaps are not counted.
std::array<std::size_t, 5> Live_Objects() {
  return {platform::live_objects(ObjectKind::Pen), platform::live_objects(ObjectKind::Brush),
          platform::live_objects(ObjectKind::Region), platform::live_objects(ObjectKind::Font),
          platform::live_objects(ObjectKind::DC)};
}

// A paragraph of three lines in a 100 x h frame whose top-left corner lies at (10, 40) when
// it is upright, with its anchor at the given fractions.
struct Paragraph {
  std::vector<Text_Run> runs;
  Paragraph_Attributes attributes;
  std::vector<Text_Line> lines;
};

// Lays out twice because the anchor's y depends on the height, which the first pass works out. The
// second pass keeps the line breaks and moves the lines to the new anchor and turn. With both
// fractions 0.5 the anchor is at x 60 and y 40 plus half the height. A turn goes about the anchor,
// so the top-left corner stays at (10, 40) just for escape 0 or an anchor on that corner.
Paragraph Laid_Out(float orgpx, float orgpy, std::int32_t escape = 0) {
  Paragraph p;
  p.runs.resize(1);
  p.runs[0].Text = "Ruler marks\rline two\rthree";
  p.runs[0].Style.Font_Name = "Liberation Mono";
  p.runs[0].Style.Size = 14.0f;
  p.runs[0].Style.Weight = 400;
  p.attributes.width = 100;
  p.attributes.scalex = 1.0f;
  p.attributes.orgpx = orgpx;
  p.attributes.orgpy = orgpy;
  Layout_Paragraph(p.runs, p.attributes, 1.0f, p.lines, true);
  p.attributes.orgx = 10.0f + 100.0f * orgpx;
  p.attributes.orgy = 40.0f + static_cast<float>(p.attributes.height) * orgpy;
  p.attributes.escape = escape;
  // The drag point lies right of and below the frame, so the turning lines have room to show
  // beyond it.
  p.attributes.Drag_X = 200.0f;
  p.attributes.Drag_Y = 150.0f;
  Layout_Paragraph(p.runs, p.attributes, 1.0f, p.lines, false);
  return p;
}

// Inverting is its own reverse, so a second call with the same arguments has to restore the canvas
// exactly. A pixel inverted twice within one call would come back unchanged and leave a hole, but
// one inverted in part or painted over is caught by the complement check.
TEST(ControlBoxTest, InvertingTheBoxTwiceLeavesEveryPixelAndNoObjects) {
  // The first DC makes the stock system font, which lives for the whole run.
  platform::DeleteDC(platform::CreateCompatibleDC(nullptr));
  // Filled inside the block below and used after the picture is gone. At zoom 2 the 120 x 100
  // image is 240 x 200, the size of the default canvas.
  std::vector<Transform_Entry> zoomed;
  {
    zanPicture picture;
    picture.set_ImageWidth(120);
    picture.set_ImageHeight(100);
    picture.Move(0, 0, 240, 200);
    picture.set_ZoomRatio(2.0f);
    Build_View_Transform(&picture, zoomed);
  }
  struct Case {
    std::string name;
    std::vector<Transform_Entry> view;
    std::int32_t escape;
  };
  const std::vector<Case> views = {
      {"upright at zoom 1", {}, 0}, {"turned at zoom 1", {}, -450}, {"turned at zoom 2", zoomed, 300}};
  for (const Case& c : views) {
    for (const std::int32_t active : {0, 3, 6, 7, 8, 9, 10, 11}) {
      SCOPED_TRACE(::testing::Message() << c.name << ", active element " << active);
      Paragraph p = Laid_Out(0.5f, 0.5f, c.escape);
      p.attributes.Active_Element = active;
      Canvas canvas;
      const std::vector<std::uint32_t> before = canvas.pixels();
      // Taken after the canvas is made, so its DC is in both counts.
      const auto objects = Live_Objects();
      HRGN region = nullptr;
      Build_Control_Box_Region(canvas.dc(), c.view, p.attributes, p.lines, 2, false, region);
      EXPECT_EQ(region, nullptr);
      EXPECT_EQ(Live_Objects(), objects);
      const std::vector<std::uint32_t> shown = canvas.pixels();
      std::size_t inverted = 0;
      for (std::size_t i = 0; i < shown.size(); ++i) {
        if (shown[i] == before[i]) continue;
        ++inverted;
        // The top byte is no part of the colour, and ~ sets its bits, so both sides are masked to
        // 24 bits.
        ASSERT_EQ(shown[i] & 0xFFFFFFu, ~before[i] & 0xFFFFFFu) << i;
      }
      // Without a lower limit, a call that draws nothing would pass all the other checks.
      EXPECT_GT(inverted, 300u);
      Build_Control_Box_Region(canvas.dc(), c.view, p.attributes, p.lines, 2, false, region);
      EXPECT_EQ(canvas.pixels(), before);
      EXPECT_EQ(Live_Objects(), objects);
    }
  }
  // With no DC there is nothing to build the box on: the region stays null even when one is asked
  // for.
  HRGN region = nullptr;
  const Paragraph p = Laid_Out(0, 0);
  Build_Control_Box_Region(nullptr, {}, p.attributes, p.lines, 1, true, region);
  EXPECT_EQ(region, nullptr);
}

// The region of the control box, in the canvas's pixels.
platform::gdi::PixelSet Box(const Paragraph& p, std::int32_t active, std::int32_t caret_line = 1) {
  Canvas canvas;
  // A copy, so that one laid-out paragraph can be built with several active elements.
  Paragraph_Attributes attributes = p.attributes;
  attributes.Active_Element = active;
  HRGN region = nullptr;
  Build_Control_Box_Region(canvas.dc(), {}, attributes, p.lines, caret_line, true, region);
  // The pixel set is copied before the region is deleted, so the result does not depend on the
  // region's lifetime. A null set gives an empty one.
  const platform::gdi::PixelSet* set = platform::gdi::region_set(region);
  platform::gdi::PixelSet copy = set ? *set : platform::gdi::PixelSet{};
  platform::DeleteObject(region);
  return copy;
}

// An outlined strip shows its marks as set pixels. When the strip is the active element it is
// filled and the marks are cut out, so each probed point changes from in to out or the reverse.
// Row 37 and column 7 run through the middle of the strips.
TEST(ControlBoxTest, TheDraggedHandleIsSolidWithItsMarksCutOut) {
  const Paragraph p = Laid_Out(0.5f, 0.5f);
  // The horizontal strip lies above the frame (rows 34 to 39), the vertical strip to its left
  // (columns 4 to 9); the ruler marks stand at the caret line's offsets, the line marks at the
  // baselines.
  const std::int32_t mark_x = 10 + p.lines[0].Position_X[2];
  // The font is fixed-pitch, so the offset after the first character is the width of each; half of
  // it past a mark falls midway to the next.
  const std::int32_t between_x = mark_x + p.lines[0].Position_X[1] / 2;
  const std::int32_t mark_y = p.lines[1].Y;
  const std::int32_t between_y = mark_y + 4;
  const platform::gdi::PixelSet outline = Box(p, 0);
  const platform::gdi::PixelSet scaling = Box(p, Frame_Scale_Tick);
  const platform::gdi::PixelSet leading = Box(p, Frame_Leading_Tick);

  EXPECT_TRUE(outline.contains(mark_x, 37));
  EXPECT_FALSE(outline.contains(between_x, 37));
  EXPECT_FALSE(scaling.contains(mark_x, 37));
  EXPECT_TRUE(scaling.contains(between_x, 37));

  EXPECT_TRUE(outline.contains(7, mark_y));
  EXPECT_FALSE(outline.contains(7, between_y));
  EXPECT_FALSE(leading.contains(7, mark_y));
  EXPECT_TRUE(leading.contains(7, between_y));

  // The ruler follows the caret line.
  const platform::gdi::PixelSet third = Box(p, 0, 3);
  const std::int32_t beyond_third = 10 + p.lines[0].Position_X[8];
  EXPECT_TRUE(outline.contains(beyond_third, 37));
  EXPECT_FALSE(third.contains(beyond_third, 37));
  // Caret lines out of range are brought to the nearest line: 99 gives the last line's ruler and
  // -4 the first's.
  EXPECT_EQ(Box(p, 0, 99), third);
  EXPECT_EQ(Box(p, 0, -4), outline);
}

TEST(ControlBoxTest, TheAnchorShowsAsACrossOrAsLinesWhileItMoves) {
  const Paragraph middle = Laid_Out(0.5f, 0.5f);
  const std::int32_t ax = 60;
  // Rounded half to even like the layout's own whole numbers, since half of an odd height leaves
  // the anchor between two pixels.
  const auto ay = static_cast<std::int32_t>(std::nearbyint(middle.attributes.orgy));
  const platform::gdi::PixelSet cross = Box(middle, 0);
  EXPECT_TRUE(cross.contains(ax, ay));
  EXPECT_TRUE(cross.contains(ax + 2, ay + 2));
  EXPECT_TRUE(cross.contains(ax - 2, ay + 2));
  EXPECT_FALSE(cross.contains(ax + 20, ay));
  // While the corner is dragged, lines cross the frame through the anchor and the corner is solid.
  const platform::gdi::PixelSet moving = Box(middle, Frame_Anchor_Corner);
  EXPECT_TRUE(moving.contains(ax + 20, ay));
  EXPECT_TRUE(moving.contains(ax, ay - 10));
  // Pixel (7, 37) is where the columns of the vertical strip and the rows of the horizontal strip
  // meet, inside the corner handle: hollow at rest, filled while dragged.
  EXPECT_FALSE(cross.contains(7, 37));
  EXPECT_TRUE(moving.contains(7, 37));

  // An anchor on the frame's corner has no cross.
  const Paragraph corner = Laid_Out(0, 0);
  // The anchor is at (10, 40) here, so (13, 43) is on the diagonal leading into the frame, clear
  // of its edges.
  EXPECT_FALSE(Box(corner, 0).contains(13, 43));
}

// The frame runs from (10, 40) to x 110 and y 40 plus the height. An edge at rest is one pixel
// thick, so the pixel just beyond it, x 111 or bottom + 1, is covered when that edge is active.
// The turning lines are probed outside the frame, at x 150 and y 140, where the resting box has
// nothing.
TEST(ControlBoxTest, TheDraggedEdgeOrTurningLineIsAdded) {
  const Paragraph p = Laid_Out(0, 0);
  const std::int32_t bottom = 40 + p.attributes.height;
  const platform::gdi::PixelSet plain = Box(p, 0);
  EXPECT_TRUE(plain.contains(50, bottom));
  EXPECT_FALSE(plain.contains(50, bottom + 1));
  // The edges are drawn with a 3-pixel pen.
  EXPECT_TRUE(Box(p, Frame_Far_Horizontal_Edge).contains(50, bottom + 1));
  EXPECT_TRUE(Box(p, Frame_Far_Vertical_Edge).contains(111, 60));
  EXPECT_FALSE(plain.contains(111, 60));
  // The turning lines run from the anchor towards the drag point (200, 150).
  EXPECT_TRUE(Box(p, Frame_Horizontal_Turning_Line).contains(150, 40));
  EXPECT_FALSE(plain.contains(150, 40));
  EXPECT_TRUE(Box(p, Frame_Vertical_Turning_Line).contains(10, 140));
  EXPECT_FALSE(plain.contains(10, 140));
}

// The box of the paragraph on a canvas of the size, as a region.
platform::gdi::PixelSet Box_On(int width, int height, const Paragraph_Attributes& attributes,
                               std::span<const Text_Line> lines) {
  // The canvas size matters here: it is the view that the box is cut to. One fill colour is
  // enough, because the region is read and not the pixels.
  Canvas canvas(width, height, 0);
  HRGN region = nullptr;
  Build_Control_Box_Region(canvas.dc(), {}, attributes, lines, 1, true, region);
  const platform::gdi::PixelSet* set = platform::gdi::region_set(region);
  platform::gdi::PixelSet copy = set ? *set : platform::gdi::PixelSet{};
  platform::DeleteObject(region);
  return copy;
}

// The set grown by one pixel in every direction.
platform::gdi::PixelSet Grown(const platform::gdi::PixelSet& set) {
  // The union of the set with its eight shifted copies; used as a tolerance of one pixel.
  platform::gdi::PixelSet grown = set;
  for (int dy = -1; dy <= 1; ++dy) {
    for (int dx = -1; dx <= 1; ++dx) {
      platform::gdi::PixelSet moved = set;
      moved.offset(dx, dy);
      grown = platform::gdi::PixelSet::combine(grown, moved, platform::RGN_OR);
    }
  }
  return grown;
}

bool Within(const platform::gdi::PixelSet& inner, const platform::gdi::PixelSet& outer) {
  // Nothing of inner is left once outer is taken away. An empty inner set passes, so callers must
  // check for that themselves.
  return platform::gdi::PixelSet::combine(inner, outer, platform::RGN_DIFF).empty();
}

TEST(ControlBoxTest, ABoxFarOffOrHugeAndTurnedIsBuiltOnlyAroundTheView) {
  // Built whole, each of these took minutes: every pixel of a turned edge 2^18 pixels long
  // went through the widened path and the region.
  struct Case {
    const char* what;
    std::int32_t width;
    float scalex, orgx, orgy;
    std::int32_t escape;
    bool crosses_view;
  };
  // In the last row the frame is a billion pixels wide with its anchor in the middle at -5e8, so
  // it spans -1e9 to 0 and its right edge just touches the view. In the third row width times
  // scalex goes past the largest float, about 3.4e38, and nothing is expected in the view.
  const Case cases[] = {
      {"turned and two billion pixels wide", 2000000000, 1.0f, 120, 100, -450, true},
      {"upright and a million pixels wide", 1000000, 1.0f, 120, 100, 0, true},
      {"turned and wider than a float holds", 2147483647, 3e38f, 120, 100, -300, false},
      {"anchored a billion pixels away", 300, 1.0f, 1e9f, 1e9f, -450, false},
      {"anchored a billion pixels away and as wide", 1000000000, 1.0f, -5e8f, 100, 0, true},
  };
  const platform::gdi::PixelSet view = platform::gdi::PixelSet::rect(0, 0, 240, 200);
  for (const Case& c : cases) {
    for (const std::int32_t active : {0, 3, 6, 7, 8, 9}) {
      SCOPED_TRACE(::testing::Message() << c.what << ", active element " << active);
      Paragraph p = Laid_Out(0.5f, 0.5f, c.escape);
      // Set after the layout, so the lines stay those of the 100-pixel frame and the extreme
      // values reach the box code alone.
      p.attributes.width = c.width;
      p.attributes.scalex = c.scalex;
      p.attributes.orgx = c.orgx;
      p.attributes.orgy = c.orgy;
      p.attributes.Active_Element = active;
      const platform::gdi::PixelSet box = Box_On(240, 200, p.attributes, p.lines);
      EXPECT_EQ(!platform::gdi::PixelSet::combine(box, view, platform::RGN_AND).empty(),
                c.crosses_view);
      // A box that misses the view may be empty and then has no bounds to check. Any other may
      // reach past the view, but by no more than 1100 pixels on a side.
      if (box.empty()) continue;
      const platform::RECT bounds = box.bounds();
      EXPECT_GE(bounds.left, -1100);
      EXPECT_GE(bounds.top, -1100);
      EXPECT_LE(bounds.right, 240 + 1100);
      EXPECT_LE(bounds.bottom, 200 + 1100);
    }
  }
}

TEST(ControlBoxTest, CuttingABoxToTheViewKeepsWhatTheViewShows) {
  const platform::gdi::PixelSet view = platform::gdi::PixelSet::rect(0, 0, 240, 200);
  // Both canvases are compared within the same 240 x 200 pixels, so a difference can come just
  // from where the box was cut, not from the larger canvas showing more.
  const auto seen = [&view](int width, int height, const Paragraph& p) {
    return platform::gdi::PixelSet::combine(Box_On(width, height, p.attributes, p.lines), view,
                                            platform::RGN_AND);
  };
  for (const std::int32_t escape : {0, -300, -450, -1350}) {
    SCOPED_TRACE(escape);
    // Reaching a few hundred pixels past the view: drawn as given, whatever the canvas.
    Paragraph p = Laid_Out(0.5f, 0.5f, escape);
    // The anchor is in the middle, so the ends lie 400 pixels from it, close enough that neither
    // canvas causes a cut and the pixels must match exactly.
    p.attributes.width = 800;
    p.attributes.orgx = 120;
    p.attributes.orgy = 100;
    EXPECT_EQ(seen(240, 200, p), seen(2400, 2000, p));
    // 20,000 pixels wide: cut near the small canvas and near the large one, where a cut end
    // may tilt a line by the pixel its rounding moves.
    p.attributes.width = 20000;
    // The ends now lie 10,000 pixels out, past both canvases, so the two boxes are cut at
    // different places.
    const platform::gdi::PixelSet small = seen(240, 200, p);
    const platform::gdi::PixelSet large = seen(2400, 2000, p);
    // Guards the next check, which an empty set would pass.
    EXPECT_FALSE(small.empty());
    EXPECT_TRUE(Within(small, Grown(large)));
    EXPECT_TRUE(Within(large, Grown(small)));
  }
}

// Add_Path_To_Region works on the path finished by EndPath, so each drawing stands between
// BeginPath and EndPath. A null region is replaced by a new one, which the caller then owns and
// deletes. The first square, shifted by 5, covers 5 to 15 on both axes.
TEST(ControlBoxTest, PathsBecomeRegionsCombinedByTheMode) {
  Canvas canvas;
  const std::vector<Transform_Entry> shift = {{Transform_Translate, 0, 0, 5, 5, 0}};
  HRGN region = nullptr;
  platform::BeginPath(canvas.dc());
  Draw_Transformed_Rectangle(canvas.dc(), shift, 0, 0, 10, 10);
  platform::EndPath(canvas.dc());
  Add_Path_To_Region(canvas.dc(), region, platform::RGN_OR);
  ASSERT_NE(region, nullptr);
  platform::RECT box{};
  platform::GetRgnBox(region, &box);
  EXPECT_EQ(box.left, 5);
  EXPECT_EQ(box.top, 5);
  EXPECT_EQ(box.right, 15);
  EXPECT_EQ(box.bottom, 15);
  // Counted while the result region exists, so an unchanged count after the second call shows that
  // no temporary region is left behind.
  const std::size_t regions = platform::live_objects(ObjectKind::Region);
  platform::BeginPath(canvas.dc());
  Draw_Transformed_Rectangle(canvas.dc(), {}, 10, 10, 20, 20);
  platform::EndPath(canvas.dc());
  Add_Path_To_Region(canvas.dc(), region, platform::RGN_XOR);
  EXPECT_EQ(platform::live_objects(ObjectKind::Region), regions);
  // The squares 5 to 15 and 10 to 20 overlap from 10 to 15, and XOR drops that part: (12, 12) is
  // out, while (7, 7) and (17, 17) each lie in one square and stay.
  EXPECT_FALSE(platform::PtInRegion(region, 12, 12));
  EXPECT_TRUE(platform::PtInRegion(region, 7, 7));
  EXPECT_TRUE(platform::PtInRegion(region, 17, 17));
  platform::DeleteObject(region);
}

}  // namespace
}  // namespace korvo
