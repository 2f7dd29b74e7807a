// Where the Zoom View window sends its view's reports in each mode, when Undo and Redo are
// enabled, and which script items each mode's save drops; a shape whose points coincide is a
// click.
#include <vector>

#include <gtest/gtest.h>

#include "zoom_view/zoom_view_routing.h"

namespace korvo::zoom_view_routing_test {
namespace {

constexpr Shape_Route N = Shape_Route::Nothing;
constexpr Shape_Route A = Shape_Route::Area_Worker;
constexpr Shape_Route P = Shape_Route::Point_Click;

TEST(ZoomViewRouting, OnePointAreasAreClicksOnlyInTheModesThatActOnAPoint) {
  // Per mode 1 .. 11: a one-point area, a two-point line, a four-point area, a closed
  // five-point rectangle.
  const Shape_Route expected[11][4] = {
      {N, N, N, N},  // zoom view
      {A, A, A, A},  // analysis: a click analyses the pixel under it
      {P, A, A, A},  // colour correction
      {P, A, A, A},  // repairs
      {P, N, N, N},  // colour pick
      {P, A, A, A},  // masked paint
      {N, N, N, N},  // colour mix
      {N, N, N, N},  // scale
      {N, A, A, A},  // rotate: a line at least
      {N, N, N, A},  // perspective: a quadrilateral
      {A, A, A, A},  // text
  };
  const std::int32_t counts[4] = {1, 2, 4, 5};
  for (std::int32_t mode = 1; mode <= 11; ++mode) {
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(Route_Shape(mode, counts[i]), expected[mode - 1][i])
          << "mode " << mode << ", " << counts[i] << " points";
    }
    EXPECT_EQ(Route_Shape(mode, 0), N);
  }
}

TEST(ZoomViewRouting, AShapeWhosePointsAllCoincideCountsAsOnePoint) {
  const struct {
    std::vector<Image_Point> points;
    std::int32_t count;
  } cases[] = {
      {{}, 0},
      {{{40, 30}}, 1},
      {{{40, 30}, {40, 30}}, 1},  // the point tool's shape, closed on itself
      {{{40, 30}, {41, 30}}, 2},
      {{{40, 30}, {40, 31}, {40, 30}}, 3},
      {{{0, 0}, {9, 0}, {9, 9}, {0, 9}, {0, 0}}, 5},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Shape_Point_Count(c.points), c.count) << c.points.size() << " points";
  }
  // So a click with the point tool is a click in colour pick.
  EXPECT_EQ(Route_Shape(5, Shape_Point_Count({{40, 30}, {40, 30}})), P);
}

TEST(ZoomViewRouting, AShapeReportedTwiceGoesOnOnceAndLoneAreasAlways) {
  Shape_Report_Filter reports;
  // Drawing: the edits before the last are not final; the final one goes on, the area that
  // repeats it does not.
  EXPECT_FALSE(reports.Edited(6, false));
  EXPECT_TRUE(reports.Edited(6, true));
  EXPECT_FALSE(reports.Sample_Area(5));
  // A click with a tool that draws no shape comes as an area alone.
  EXPECT_TRUE(reports.Sample_Area(1));
  EXPECT_TRUE(reports.Sample_Area(1));
  EXPECT_FALSE(reports.Sample_Area(0));
  // A move between a final shape and an area makes the area a new one.
  EXPECT_TRUE(reports.Edited(2, true));
  reports.Moved();
  EXPECT_TRUE(reports.Sample_Area(1));
  // Rotate mode takes every edit.
  EXPECT_TRUE(reports.Edited(9, false));
  EXPECT_TRUE(reports.Edited(9, false));
  EXPECT_FALSE(reports.Sample_Area(2));
}

TEST(ZoomViewRouting, UndoAndRedoFollowEachModesHistory) {
  struct Case {
    std::int32_t mode, index, count;
    bool result;
    bool undo, redo;
  };
  const Case cases[] = {
      // Histories of states, index and count.
      {3, 1, 1, false, false, false}, {3, 2, 3, false, true, true}, {3, 3, 3, true, true, false},
      {4, 1, 3, false, false, true},  {7, 2, 2, false, true, false}, {8, 0, 0, true, false, false},
      {9, 2, 5, false, true, true},
      // Masked paint: the mask's undo offset and its state count.
      {6, 0, 0, false, false, false}, {6, 0, 1, false, false, false}, {6, 0, 2, false, true, false},
      {6, -1, 2, false, false, true}, {6, -1, 3, false, true, true},  {6, -2, 3, false, false, true},
      // Perspective: Undo drops the result; there is no Redo.
      {10, 0, 0, true, true, false},  {10, 0, 0, false, false, false},
      // No history at all.
      {1, 2, 3, true, false, false},  {2, 2, 3, true, false, false},  {5, 2, 3, true, false, false},
      {11, 2, 3, true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("mode " + std::to_string(c.mode) + " at " + std::to_string(c.index) + " of " +
                 std::to_string(c.count));
    const Undo_Redo_Enabled enabled = Undo_Redo_For(c.mode, c.index, c.count, c.result);
    EXPECT_EQ(enabled.Undo, c.undo);
    EXPECT_EQ(enabled.Redo, c.redo);
  }
}

TEST(ZoomViewRouting, EachModesSaveDropsTheScriptItemsItsResultAlreadyHolds) {
  using List = std::vector<std::int32_t>;
  const List none{0}, tones{1, 2, 3, 4}, geometry{5, 6}, text{9};
  const List expected[11] = {none, none, tones, none, none, tones, tones, geometry, geometry,
                             geometry, text};
  for (std::int32_t mode = 1; mode <= 11; ++mode) {
    EXPECT_EQ(Clear_Script_Items_For(mode, 0), expected[mode - 1]) << "mode " << mode;
  }
  // Repairs: red eye and blemishes keep the script; noise and colour shift change tones.
  EXPECT_EQ(Clear_Script_Items_For(4, 1), none);
  EXPECT_EQ(Clear_Script_Items_For(4, 2), tones);
  EXPECT_EQ(Clear_Script_Items_For(4, 3), tones);
}

}  // namespace
}  // namespace korvo::zoom_view_routing_test
