/*
 * Exercises a selection through its public members as a host program would, without a picture:
 * defaults, clearing, drawing and erasing, the stamp bitmap and the auto-scroll timer. The tests
 * build their own selections and read the results from the state, from the events raised, or from
 * Outline_Draw_Count, which goes up for a draw and for an erase alike. Lifetimes are checked by
 * letting inner blocks end and then looking at the live bitmap count or the timer's connections.
 * For this reason the place where an object is declared is part of the test.
 */
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "imagelib/exports/pelorix.h"
#include "picture_model/geometric_selection.h"
#include "picture_ops/wrappers.h"
#include "platform/forms/testing/forms_gtest.h"
#include "platform/core/handles.h"
#include "platform/forms/timer.h"

namespace korvo::selection_interface_test {
namespace {

// The stamp is the image library's own bitmap, outside the program's count: its lifetime
// shows in the handle table.
std::size_t Live_Bitmaps() { return platform::live_objects(platform::ObjectKind::Bitmap); }

// Adds nothing to its base; it gives the suite its name and the forms environment the timers and
// drawing run in.
class SelectionInterfaceTest : public platform::test::FormsTest {};

// Every option is first moved away from its default, so a value that Set_Defaults forgets to
// restore is noticed. The host's settings and the shape also get values of their own, so one that
// it wrongly resets is noticed too. A new option needs a line in both the setters and the table.
TEST_F(SelectionInterfaceTest, SetDefaultsRestoresTheOptionsAndLeavesTheShapeAndHostSettings) {
  zanGeometricSelection s;
  s.set_SelectionShape(Shape_Rectangle);
  s.Set_Rectangle(1, 2, 30, 40);
  s.set_SelectionID(7);
  s.set_DrawProportionalWidth(4);
  s.set_DrawProportionalHeight(3);
  s.SetAutoPaint(true);
  s.set_AllowAutoScroll(true);
  s.set_AllowStampOperations(true);
  s.set_StampOpacity(200);
  s.set_StampHardness(50);
  s.set_AllowRotation(false);
  s.set_AllowEdit(false);
  s.set_AllowMove(false);
  s.set_AllowPointsOutsideImage(true);
  s.set_ForceRotationsTo90Degrees(true);
  s.set_KeepQuadrilateralTopBottomParallel(true);
  s.set_KeepQuadrilateralLeftRightParallel(true);
  s.set_KeepQuadrilateralHorizontal(true);
  s.set_KeepQuadrilateralVertical(true);
  s.set_LockQuadrilateralToImageLeft(true);
  s.set_LockQuadrilateralToImageTop(true);
  s.set_LockQuadrilateralToImageRight(true);
  s.set_LockQuadrilateralToImageBottom(true);
  s.set_DrawWhenFull(true);
  s.set_DrawProportional(true);
  s.set_DrawEllipsesFromCenter(true);
  s.set_GrabDistance(5);

  s.Set_Defaults();

  // The table copies the values when it is built, so it has to come after Set_Defaults.
  // AllowRotation is read from the state, because the method of that name answers for the current
  // shape and would not show the stored flag alone.
  const std::vector<std::tuple<std::string, bool, bool>> options = {
      {"AllowRotation", s.State().AllowRotation, true},
      {"AllowEdit", s.AllowEdit(), true},
      {"AllowMove", s.AllowMove(), true},
      {"AllowPointsOutsideImage", s.AllowPointsOutsideImage(), false},
      {"ForceRotationsTo90Degrees", s.ForceRotationsTo90Degrees(), false},
      {"KeepQuadrilateralTopBottomParallel", s.KeepQuadrilateralTopBottomParallel(), false},
      {"KeepQuadrilateralLeftRightParallel", s.KeepQuadrilateralLeftRightParallel(), false},
      {"KeepQuadrilateralHorizontal", s.KeepQuadrilateralHorizontal(), false},
      {"KeepQuadrilateralVertical", s.KeepQuadrilateralVertical(), false},
      {"LockQuadrilateralToImageLeft", s.LockQuadrilateralToImageLeft(), false},
      {"LockQuadrilateralToImageTop", s.LockQuadrilateralToImageTop(), false},
      {"LockQuadrilateralToImageRight", s.LockQuadrilateralToImageRight(), false},
      {"LockQuadrilateralToImageBottom", s.LockQuadrilateralToImageBottom(), false},
      {"DrawWhenFull", s.DrawWhenFull(), false},
      {"DrawProportional", s.DrawProportional(), false},
      {"DrawEllipsesFromCenter", s.DrawEllipsesFromCenter(), false},
      {"AutoPaint stays", s.AutoPaint(), true},
      {"AllowAutoScroll stays", s.AllowAutoScroll(), true},
      {"AllowStampOperations stays", s.AllowStampOperations(), true},
  };
  for (const auto& [name, value, expected] : options) {
    SCOPED_TRACE(name);
    EXPECT_EQ(value, expected);
  }
  // Back from 5 to the default reach.
  EXPECT_FLOAT_EQ(s.GrabDistance(), 3.0f);
  EXPECT_EQ(s.SelectionShape(), Shape_Rectangle);
  EXPECT_EQ(s.State().Point_Count, 4);
  // Points count from 1, so Points[3] is the corner at (30, 40) diagonally opposite (1, 2).
  EXPECT_FLOAT_EQ(s.State().Points[3].X, 30);
  EXPECT_EQ(s.SelectionID(), 7);
  EXPECT_FLOAT_EQ(s.DrawProportionalWidth(), 4);
  EXPECT_FLOAT_EQ(s.DrawProportionalHeight(), 3);
  EXPECT_EQ(s.StampOpacity(), 200);
  EXPECT_EQ(s.StampHardness(), 50);
}

TEST_F(SelectionInterfaceTest, ANewSelectionStartsWithItsCreationValues) {
  // No setter is called here, so the values come from construction alone. Several of them, such as
  // the grab distance of 3, are also what Set_Defaults has to restore, and the two places need to
  // stay in step.
  zanGeometricSelection s;
  EXPECT_EQ(s.SelectionShape(), Shape_None);
  EXPECT_EQ(s.State().Point_Count, 0);
  EXPECT_TRUE(s.AllowEdit());
  EXPECT_TRUE(s.AllowMove());
  EXPECT_FALSE(s.AutoPaint());
  EXPECT_FALSE(s.AllowAutoScroll());
  EXPECT_FLOAT_EQ(s.GrabDistance(), 3.0f);
  EXPECT_EQ(s.SelectionPicture(), nullptr);
  EXPECT_FALSE(s.CapturedMouse());
  EXPECT_EQ(s.Mouse_State(), Mouse_Idle);
}

TEST_F(SelectionInterfaceTest, AllowRotationAnswersWhetherRotationIsPossibleNow) {
  struct Case {
    std::string name;
    std::int32_t shape;
    bool keep_horizontal;
    bool expected;
  };
  // The option is switched on in every row, so a false answer comes from the shape or its
  // constraints and not from the option.
  const std::vector<Case> cases = {
      {"a point cannot turn", Shape_Point, false, false},
      {"a rectangle can", Shape_Rectangle, false, true},
      {"an ellipse can", Shape_Ellipse, false, true},
      {"a quadrilateral kept horizontal cannot", Shape_Quadrilateral, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    zanGeometricSelection s;
    s.set_SelectionShape(c.shape);
    s.set_KeepQuadrilateralHorizontal(c.keep_horizontal);
    s.set_AllowRotation(true);
    EXPECT_EQ(s.AllowRotation(), c.expected);
  }
}

TEST_F(SelectionInterfaceTest, ClearSelectionRaisesTheClearUnlessSuppressed) {
  struct Case {
    std::string name;
    bool suppress;
    std::vector<std::int32_t> actions;
  };
  // An unsuppressed clear raises the event twice: with action 0 while the points are still there,
  // and with action 2 once they are gone. A suppressed one raises nothing but clears all the same.
  const std::vector<Case> cases = {{"suppressed", true, {}}, {"raised", false, {0, 2}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    zanGeometricSelection s;
    s.set_SelectionShape(Shape_Ellipse);
    s.Set_Ellipse(0, 0, 20, 10);
    // Set_Ellipse does not draw, so the outline is drawn here to give the clear something to
    // erase.
    s.DrawSelection(0);
    std::vector<std::int32_t> actions;
    std::vector<std::int32_t> points_seen;
    // The handler reads the point count while the event is being raised, which is what ties each
    // action to the moment before or after the clear.
    s.SelectionBeingModified.connect([&](std::int16_t&, std::int16_t&, std::int32_t& mode,
                                         std::int32_t& action) {
      EXPECT_EQ(mode, 4);
      actions.push_back(action);
      points_seen.push_back(s.State().Point_Count);
    });
    s.ClearSelection(c.suppress);
    EXPECT_EQ(actions, c.actions);
    if (!c.suppress) {
      // An ellipse has 12 points, four anchors with two control points each, so the first event
      // still sees the full shape.
      EXPECT_EQ(points_seen, (std::vector<std::int32_t>{12, 0}));
    }
    EXPECT_EQ(s.State().Point_Count, 0);
    // The count is 0, but the list keeps two entries. Code that wants to know whether there is a
    // shape has to use Point_Count, not the size of the list.
    EXPECT_EQ(s.State().Points.size(), 2u);
    EXPECT_FALSE(s.State().Rotation_Centre.Has_Handle);
    EXPECT_FALSE(s.Selection_Drawn());
    EXPECT_EQ(s.Outline_Draw_Count(), 2);  // drawn, then erased
    // The kind of shape and its closed mark outlive the clear; a caller who wants to start an open
    // shape has to reset the mark itself.
    EXPECT_EQ(s.SelectionShape(), Shape_Ellipse);
    EXPECT_EQ(s.State().Shape_Closed, 1);
  }
}

TEST_F(SelectionInterfaceTest, DrawingAndErasingHappenOnceAndOnlyWithAShape) {
  struct Case {
    std::string name;
    std::int32_t shape;
    bool pending;
    std::vector<int> steps;  // 1 draw, 2 erase, 3 obscured
    std::int32_t draws;
    bool drawn;
  };
  // The count covers draws and erases. Drawing, erasing and erasing again gives 2, since the
  // second erase finds nothing drawn. An obscured outline is already gone from the screen, so it
  // is forgotten without an erase, and the next draw counts: draw, obscured, draw gives 2 as well.
  const std::vector<Case> cases = {
      {"no shape draws nothing", Shape_None, false, {1, 2, 1}, 0, false},
      {"twice draws once", Shape_Rectangle, false, {1, 1}, 1, true},
      {"obscured draws again", Shape_Rectangle, false, {1, 3, 1}, 2, true},
      {"erase after draw", Shape_Rectangle, false, {1, 2, 2}, 2, false},
      {"erase without draw", Shape_Rectangle, false, {2}, 0, false},
      {"held off while a change is pending", Shape_Rectangle, true, {1}, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    zanGeometricSelection s;
    s.set_SelectionShape(c.shape);
    // Set_Rectangle would draw by itself and spoil the count, so the points are set by the call
    // that does not draw.
    s.Set_Rectangle_Points(0, 0, 10, 10);
    s.set_Change_Pending(c.pending);
    for (int step : c.steps) {
      if (step == 1) s.DrawSelection(0);
      if (step == 2) s.EraseSelection(0);
      if (step == 3) s.SelectionObscured();
    }
    EXPECT_EQ(s.Outline_Draw_Count(), c.draws);
    EXPECT_EQ(s.Selection_Drawn(), c.drawn);
  }
}

TEST_F(SelectionInterfaceTest, SettersOfShapesCompleteThemAndOnlyTheRectangleDraws) {
  struct Case {
    std::string name;
    std::function<void(zanGeometricSelection&)> set;
    std::int32_t points;
    std::int32_t draws;
  };
  const std::vector<Case> cases = {
      {"rectangle", [](auto& s) { s.Set_Rectangle(0, 0, 10, 10); }, 4, 1},
      {"ellipse", [](auto& s) { s.Set_Ellipse(0, 0, 10, 10); }, 12, 0},
      {"point", [](auto& s) { s.Set_Point(3, 3); }, 1, 0},
      {"quadrilateral", [](auto& s) { s.Set_Quadrilateral(0, 9, 1, 8, 0, 9); }, 4, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    zanGeometricSelection s;
    // A shape code is needed first. With Shape_None nothing is drawn at all, and a count of 0
    // would say nothing about the setter.
    s.set_SelectionShape(Shape_Rectangle);
    c.set(s);
    EXPECT_EQ(s.State().Point_Count, c.points);
    EXPECT_EQ(s.State().Shape_Closed, 1);
    EXPECT_EQ(s.Outline_Draw_Count(), c.draws);
  }
  // A rectangle set over a drawn one erases the old outline first.
  zanGeometricSelection s;
  s.set_SelectionShape(Shape_Rectangle);
  s.Set_Rectangle(0, 0, 10, 10);
  s.Set_Rectangle(5, 5, 20, 20);
  // One for the first draw, one for erasing it and one for the new outline. Without the erase the
  // count would be 2.
  EXPECT_EQ(s.Outline_Draw_Count(), 3);
  EXPECT_TRUE(s.Selection_Drawn());
}

// The two ways to switch automatic painting on differ: SetAutoPaint just stores the flag, while
// set_AutoPaint also draws the outline at once.
TEST_F(SelectionInterfaceTest, SettingAutoPaintDrawsAndSetAutoPaintDoesNot) {
  zanGeometricSelection s;
  s.set_SelectionShape(Shape_Rectangle);
  s.Set_Rectangle_Points(0, 0, 10, 10);
  s.SetAutoPaint(true);
  EXPECT_EQ(s.Outline_Draw_Count(), 0);
  s.set_AutoPaint(true);
  EXPECT_EQ(s.Outline_Draw_Count(), 1);
}

TEST_F(SelectionInterfaceTest, StatesShareTheStampBitmapAndTheLastOneDeletesIt) {
  // The checks compare with this number, so bitmaps alive before the test do not matter.
  const std::size_t before = Live_Bitmaps();
  {
    // Declared outside the inner block so that the copied state outlives the selection it came
    // from.
    Selection_State kept;
    {
      zanGeometricSelection s;
      s.State().Stamp_Bitmap = Shared_Bitmap(Create_Empty_Bitmap_CPP(4, 4, 3, 8));
      // ASSERT ends the test here if no bitmap could be made, since the counts below would then
      // mean nothing.
      ASSERT_NE(s.State().Stamp_Bitmap.get(), nullptr);
      s.State().Stamp_Sampled = true;
      EXPECT_EQ(Live_Bitmaps(), before + 1);
      // Copying the state copies the hold on the bitmap, not the bitmap: both sides give the same
      // pointer and the live count does not rise.
      kept = s.State();
      EXPECT_EQ(kept.Stamp_Bitmap.get(), s.State().Stamp_Bitmap.get());
      s.Clear_Stamp();
      EXPECT_FALSE(s.State().Stamp_Sampled);
      EXPECT_EQ(Live_Bitmaps(), before + 1);  // the copy still holds it
    }
    // The selection has been destroyed by now, and the copy is the last holder.
    EXPECT_TRUE(kept.Stamp_Bitmap);
    EXPECT_EQ(Live_Bitmaps(), before + 1);
  }
  EXPECT_EQ(Live_Bitmaps(), before);
}

TEST_F(SelectionInterfaceTest, TheSharedTimerReachesOnlyTheCurrentLiveSelection) {
  // Both timers are declared before the selection's block, so they are still there to be looked at
  // after it has gone.
  platform::Timer first(50, true);
  platform::Timer second(50, true);
  int other_listener = 0;
  first.Tick.connect([&] { ++other_listener; });
  {
    zanGeometricSelection s;
    s.set_AutoScrollTimer(&first);
    EXPECT_TRUE(first.Enabled());  // not scrolling, so the view's timer runs on
    // Changing timers must let go of the first one without touching the listener that the view put
    // on it.
    s.set_AutoScrollTimer(&second);
    first.Tick.raise();
    EXPECT_EQ(other_listener, 1);
    EXPECT_TRUE(second.Tick.connected());
  }
  // The selection is gone: its connection went with it, and the view's own listener stays.
  EXPECT_FALSE(second.Tick.connected());
  // The timer was created running, so the selection stops its current timer when it goes.
  EXPECT_FALSE(second.Enabled());
  // With the connection gone, this tick has nobody to reach; a connection left behind would call
  // into a destroyed selection.
  second.Tick.raise();
  first.Tick.raise();
  EXPECT_EQ(other_listener, 2);
}

// The selection has no picture here, so this also covers mouse calls that arrive before a host has
// attached one.
TEST_F(SelectionInterfaceTest, MouseMembersReturnFalse) {
  zanGeometricSelection s;
  s.set_SelectionShape(Shape_Rectangle);
  EXPECT_FALSE(s.MouseDown(1, 0, 5, 5));
  EXPECT_FALSE(s.MouseMove(1, 0, 6, 6));
  EXPECT_FALSE(s.MouseUp(1, 0, 6, 6));
}

}  // namespace
}  // namespace korvo::selection_interface_test
