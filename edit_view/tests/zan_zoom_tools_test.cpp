// The view's actions, tools and presets with what a change of each brings, and the small
// decisions the tools build on: which tools draw shapes and which actions paint, how image
// points snap, the sample area reported for the last mouse position, and the fit ratio
// remembered when the control is resized or the picture turned.
#include <algorithm>

#include <gtest/gtest.h>

#include "edit_view/tests/zoom_host.h"

namespace korvo::test {
namespace {

// Exercises zanZoom from two sides: static classifiers that need only a code, and a live view on a
// test form. The live tests set a mode, action or tool and read the effect back from the view, its
// zoom ladder, its current picture or the selection object it hands out. View and selection share
// state in both directions, so a shape set on the selection changes the tool the view reports.
// Setter order matters: entering an action can replace the tool, and a tool change clears the
// proportional settings.
TEST(ZanZoomTools, ShapeToolsAndBrushActionsByCode) {
  for (std::int32_t code = -1; code <= 20; ++code) {
    // Shape tools are recognised by exclusion, so codes outside the list, such as -1 and 14 to 20,
    // count as shape tools too. A true result does not prove that the code is a known tool.
    const bool not_shape = code == 0 || code == 1 || (code >= 10 && code <= 13);
    EXPECT_EQ(zanZoom::Is_Shape_Tool(code), !not_shape) << code;
    // Codes 7 and 14 are the gaps inside the brush range; widening a comparison to cover them
    // would break this expectation.
    const bool brush = code == 6 || (code >= 8 && code <= 13) || code == 15 || code == 16;
    EXPECT_EQ(zanZoom::Is_Brush_Action(code), brush) << code;
    EXPECT_EQ(zanZoom::Check_Brush_Action(code), brush) << code;
  }
}

// Gives these tests their own suite name. GoogleTest builds a new fixture for each test, so each
// starts with a fresh 200 x 150 view and no picture.
class ZanZoomToolsOnView : public Zoom_Test {};

// The start values tell the rules apart: 3.7 goes to 3.5 as a pixel centre but to 4 when rounded,
// and 2.5 goes to 2 only if halves round to even.
TEST_F(ZanZoomToolsOnView, ImagePointsSnapByTool) {
  const struct {
    std::int32_t action, tool;
    float x, y;
  } cases[] = {
      {1, 2, 3.7f, 2.5f},  // navigation: unchanged whatever the tool
      {3, 2, 3.5f, 2.5f},  // pixel centres
      {3, 4, 3.5f, 2.5f},
      {3, 6, 4.0f, 2.0f},  // whole numbers, halves to even
      {3, 9, 4.0f, 2.0f},
      {3, 5, 3.7f, 2.5f},  // other tools: unchanged
  };
  for (const auto& c : cases) {
    // The action goes first because entering one may change the tool; action 14, for one, puts
    // tool 1 in place.
    view->set_ZoomViewAction(c.action);
    view->set_ZoomViewTool(c.tool);
    // Snapping overwrites both arguments, so each case needs fresh values.
    float x = 3.7f, y = 2.5f;
    view->Snap_Image_Point(x, y);
    EXPECT_FLOAT_EQ(x, c.x) << c.action << "/" << c.tool;
    EXPECT_FLOAT_EQ(y, c.y) << c.action << "/" << c.tool;
  }
}

// The report gives a point count beside a flat list of coordinates, so one sampled point means a
// count of 1 and two numbers, x then y.
TEST_F(ZanZoomToolsOnView, AWandToolSamplesThePointUnderTheLastMousePosition) {
  Show(1, 1000, 800);
  view->set_ZoomRatio(2);
  view->set_ZoomCenterX(500);
  view->set_ZoomCenterY(400);
  std::vector<std::int32_t> points;
  std::int32_t count = 0;
  // Neither start value is one the test expects, so a handler that never ran cannot pass.
  std::int16_t button = 0, shift = -1;
  view->SampleAreaChanged.connect(
      [&](std::int16_t b, std::int16_t s, std::vector<std::int32_t>& p, std::int32_t n) {
        button = b;
        shift = s;
        points = p;
        count = n;
      });
  view->set_ZoomViewTool(12);
  view->SetMouseIcon(2);
  platform::test::mouse(*view, QEvent::MouseMove, QPoint(51, 31), 0);
  // The argument comes back as the button of the report, while the position comes from the mouse
  // move before it.
  view->Raise_Sample_Area_Changed(1);
  EXPECT_EQ(count, 1);
  EXPECT_EQ(button, 1);
  EXPECT_EQ(shift, 2);
  ASSERT_EQ(points.size(), 2u);
  // Rounding down names the picture pixel that contains the point; rounding to nearest could name
  // its neighbour.
  EXPECT_EQ(points[0], static_cast<std::int32_t>(std::floor(view->ImageX(51))));
  EXPECT_EQ(points[1], static_cast<std::int32_t>(std::floor(view->ImageY(31))));
}

// The fit ratio is the smaller of the two side ratios: 400/1000 is 0.4 and 300/800 is 0.375, so
// the height decides.
TEST_F(ZanZoomToolsOnView, ResizingRemembersTheNewFitRatioAndPaintsNothing) {
  Show(1, 1000, 800);
  int repaints = 0;
  // Connected after the picture is shown, so only repaints caused by the resize are counted.
  view->RefreshCallback.connect([&](platform::HDC) { ++repaints; });
  view->Move(0, 0, 400, 300);  // the fit ratio becomes 0.375
  EXPECT_EQ(repaints, 0);
  EXPECT_FLOAT_EQ(view->Ladder().Fit_Ratio(), 0.375f);
  // The ladder's own step below 0.5 is 1/3. Landing on 0.375 shows that the new fit ratio was
  // inserted between them.
  view->set_ZoomRatio(0.5f);
  view->ZoomOut();
  EXPECT_FLOAT_EQ(view->ZoomRatio(), 0.375f);
}

// At 300 x 100 the width limits the fit, 200/300 against 150/100. Turned to 100 x 300 the height
// does, 150/300 against 200/100.
TEST_F(ZanZoomToolsOnView, TurningThePictureTurnsItsSizeAndItsFitRatio) {
  Show(1, 300, 100);
  EXPECT_FLOAT_EQ(view->Ladder().Fit_Ratio(), 200.0f / 300);
  // The size passed is the one before the turn; the view swaps the sides itself.
  view->RotatePicture(90, 300, 100);
  EXPECT_EQ(view->BitmapWidth(), 100);
  EXPECT_EQ(view->BitmapHeight(), 300);
  EXPECT_FLOAT_EQ(view->Ladder().Fit_Ratio(), 150.0f / 300);
}

TEST_F(ZanZoomToolsOnView, PresetsSetTheActionTheToolAndItsShape) {
  Show(1, 400, 300);
  const auto selection = view->zanZoomView_Selection();
  // Modes 2 and 5 share action, tool and shape, as do 1, 9 and 10, so the mode must be stored and
  // cannot be worked out from the other three. Mode 0 comes last to show that it undoes an earlier
  // preset.
  const struct {
    std::int32_t mode, action, tool, shape;
  } cases[] = {
      {1, 3, 1, Shape_None},         {2, 3, 8, Shape_Ellipse},  {3, 3, 3, Shape_Line},
      {4, 3, 6, Shape_Rectangle},    {5, 3, 8, Shape_Ellipse},  {6, 3, 4, Shape_Polyline},
      {7, 3, 5, Shape_Polyspline},   {8, 3, 9, Shape_Quadrilateral},
      {9, 3, 1, Shape_None},         {10, 3, 1, Shape_None},    {0, 1, 1, Shape_None},
  };
  for (const auto& c : cases) {
    view->set_ZoomViewMode(c.mode);
    EXPECT_EQ(view->ZoomViewMode(), c.mode);
    EXPECT_EQ(view->ZoomViewAction(), c.action) << c.mode;
    EXPECT_EQ(view->ZoomViewTool(), c.tool) << c.mode;
    EXPECT_EQ(selection->SelectionShape(), c.shape) << c.mode;
  }
  // The perspective preset pins the quadrilateral to the picture's top and bottom, level.
  view->set_ZoomViewMode(8);
  // These six values are the ones that make a quadrilateral read as tool 9 instead of 6.
  EXPECT_TRUE(selection->KeepQuadrilateralHorizontal());
  EXPECT_FALSE(selection->KeepQuadrilateralVertical());
  EXPECT_TRUE(selection->KeepQuadrilateralTopBottomParallel());
  EXPECT_FALSE(selection->KeepQuadrilateralLeftRightParallel());
  EXPECT_TRUE(selection->LockQuadrilateralToImageTop());
  EXPECT_TRUE(selection->LockQuadrilateralToImageBottom());
}

TEST_F(ZanZoomToolsOnView, TheToolFollowsTheShapeAndReadsPerspectiveOnlyUnderAllSixConstraints) {
  Show(1, 400, 300);
  const auto selection = view->zanZoomView_Selection();
  view->set_ZoomViewAction(3);
  // Any shape tool would do as a start, but a non-shape tool would be reported as stored and hide
  // the shape's influence.
  view->set_ZoomViewTool(6);
  const struct {
    std::int32_t shape, tool;
  } shapes[] = {{Shape_Circle, 7},   {Shape_Ellipse, 8},  {Shape_Line, 3},  {Shape_Point, 2},
                {Shape_Polyline, 4}, {Shape_Polyspline, 5}, {Shape_Rectangle, 6},
                {Shape_Quadrilateral, 6}};
  for (const auto& c : shapes) {
    // The shape is changed on the selection, not through the view, so the tool read next must be
    // derived from it.
    selection->set_SelectionShape(c.shape);
    EXPECT_EQ(view->ZoomViewTool(), c.tool) << c.shape;
  }
  // Each constraint with the value it has in the perspective tool.
  struct Constraint {
    const char* name;
    void (zanGeometricSelection::*set)(bool);
    bool perspective;
  };
  const Constraint constraints[] = {
      {"horizontal", &zanGeometricSelection::set_KeepQuadrilateralHorizontal, true},
      {"vertical", &zanGeometricSelection::set_KeepQuadrilateralVertical, false},
      {"top and bottom parallel", &zanGeometricSelection::set_KeepQuadrilateralTopBottomParallel,
       true},
      {"left and right parallel", &zanGeometricSelection::set_KeepQuadrilateralLeftRightParallel,
       false},
      {"locked to the top", &zanGeometricSelection::set_LockQuadrilateralToImageTop, true},
      {"locked to the bottom", &zanGeometricSelection::set_LockQuadrilateralToImageBottom, true},
  };
  auto set_all = [&] {
    for (const Constraint& c : constraints) ((*selection).*c.set)(c.perspective);
  };
  // The loop above ended on the quadrilateral, which the constraints need in order to count.
  set_all();
  EXPECT_EQ(view->ZoomViewTool(), 9);
  for (const Constraint& c : constraints) {
    // Restores all six first, so exactly one constraint is wrong in each round.
    set_all();
    ((*selection).*c.set)(!c.perspective);
    EXPECT_EQ(view->ZoomViewTool(), 6) << c.name;
  }
  // A non-shape tool reads as stored, whatever the shape.
  view->set_ZoomViewTool(10);
  // Under a shape tool this rectangle would read as 6.
  selection->set_SelectionShape(Shape_Rectangle);
  EXPECT_EQ(view->ZoomViewTool(), 10);
}

// A host must choose the tool first and the proportions second, because a tool change resets the
// flag and sets both sides to 0.
TEST_F(ZanZoomToolsOnView, AToolChangeTurnsProportionalDrawingOffAndAHostSetsItAfterwards) {
  Show(1, 400, 300);
  view->set_DrawProportional(true);
  view->set_DrawProportionalWidth(4);
  view->set_DrawProportionalHeight(3);
  view->set_ZoomViewTool(6);
  EXPECT_FALSE(view->DrawProportional());
  EXPECT_EQ(view->DrawProportionalWidth(), 0);
  EXPECT_EQ(view->DrawProportionalHeight(), 0);
  view->set_DrawProportional(true);
  view->set_DrawProportionalWidth(4);
  view->set_DrawProportionalHeight(3);
  EXPECT_TRUE(view->DrawProportional());
  // The view passes the settings on to the selection, which must hold the same values.
  EXPECT_TRUE(view->zanZoomView_Selection()->DrawProportional());
  EXPECT_EQ(view->zanZoomView_Selection()->DrawProportionalWidth(), 4);
  EXPECT_EQ(view->zanZoomView_Selection()->DrawProportionalHeight(), 3);
}

TEST_F(ZanZoomToolsOnView, TheStampShapeWaitsWhileAnotherActionRuns) {
  Show(1, 400, 300);
  const auto selection = view->zanZoomView_Selection();
  view->set_ZoomViewAction(7);
  view->set_ZoomViewTool(6);
  EXPECT_TRUE(selection->AllowStampOperations());
  EXPECT_TRUE(selection->AllowPointsOutsideImage());
  EXPECT_TRUE(view->SetRectangle(10, 20, 60, 50));
  std::vector<std::int32_t> stamp_shape;
  // Four corners plus the first one repeated to close the outline.
  ASSERT_EQ(selection->ReturnSelectionPoints(stamp_shape), 5);

  view->set_ZoomViewAction(3);
  EXPECT_FALSE(selection->AllowStampOperations());
  EXPECT_FALSE(selection->AllowPointsOutsideImage());
  // Replaces the outline under the other action, so the comparison below passes only if the stamp
  // shape was saved and brought back.
  view->SetRectangle(100, 100, 120, 130);
  view->set_ZoomViewAction(7);
  std::vector<std::int32_t> back;
  selection->ReturnSelectionPoints(back);
  EXPECT_EQ(back, stamp_shape);
  EXPECT_TRUE(selection->AllowStampOperations());
  EXPECT_TRUE(selection->AllowPointsOutsideImage());
}

TEST_F(ZanZoomToolsOnView, EnteringAnActionPreparesWhatItWorksOn) {
  Show(1, 400, 300);
  // The mask actions start from a copy of the picture.
  EXPECT_EQ(view->BitmapHandle(Action_Start_Layer_ID), nullptr);
  view->set_ZoomViewAction(4);
  ASSERT_NE(view->BitmapHandle(Action_Start_Layer_ID), nullptr);
  EXPECT_NE(view->BitmapHandle(Action_Start_Layer_ID), view->BitmapHandle(Image_Layer_ID));
  // The blocking tool starts on an empty blocking mask.
  zanPicture& picture = *view->Current_Picture();
  picture.Select_Block(5, 5);
  // Proves that the mask holds marked pixels, without which the zero count after the tool change
  // would mean nothing.
  ASSERT_GT(std::count(picture.Blocking_Mask().begin(), picture.Blocking_Mask().end(), 1), 0);
  view->set_ZoomViewTool(11);
  EXPECT_EQ(std::count(picture.Blocking_Mask().begin(), picture.Blocking_Mask().end(), 1), 0);
  // Choosing the clone action forgets the clone source.
  view->Clone_Source_Set = true;
  view->set_ZoomViewAction(5);
  EXPECT_FALSE(view->Clone_Source_Set);
  // Text objects are placed with the plain pointer.
  view->set_ZoomViewTool(6);
  view->set_ZoomViewAction(14);
  EXPECT_EQ(view->ZoomViewTool(), 1);
}

TEST_F(ZanZoomToolsOnView, ShapesSetDirectlyReachTheSelection) {
  Show(1, 400, 300);
  const auto selection = view->zanZoomView_Selection();
  int reports = 0;
  selection->SelectionBeingModified.connect(
      [&](std::int16_t&, std::int16_t&, std::int32_t&, std::int32_t&) { ++reports; });
  view->set_ZoomViewTool(6);
  EXPECT_TRUE(view->SetRectangle(10, 20, 60, 50));
  std::vector<std::int32_t> points;
  ASSERT_EQ(selection->ReturnSelectionPoints(points), 5);
  // Right and bottom are exclusive: 60 and 50 give a last column of 59 and a last row of 49.
  EXPECT_EQ(points, (std::vector<std::int32_t>{10, 20, 59, 20, 59, 49, 10, 49, 10, 20}));

  view->set_ZoomViewTool(9);
  // 10 and 90 become the heights of the level edges, 30 to 70 the top edge and 20 to 80 the bottom
  // one. The -5 and 500 appear in no corner.
  EXPECT_TRUE(view->Set_Trapezoid(10, -5, 500, 90, 30, 70, 20, 80));
  ASSERT_EQ(selection->ReturnSelectionPoints(points), 5);
  EXPECT_EQ(points, (std::vector<std::int32_t>{30, 10, 70, 10, 80, 90, 20, 90, 30, 10}));
  EXPECT_TRUE(selection->KeepQuadrilateralHorizontal());
  EXPECT_FALSE(selection->KeepQuadrilateralVertical());
  EXPECT_TRUE(selection->KeepQuadrilateralTopBottomParallel());
  EXPECT_FALSE(selection->KeepQuadrilateralLeftRightParallel());

  // Drops reports from the shapes set above, so only the clearing is measured; with false it must
  // empty the selection silently.
  reports = 0;
  view->SelectClear(false);
  EXPECT_EQ(selection->ReturnSelectionPoints(points), 0);
  EXPECT_EQ(reports, 0);
}

}  // namespace
}  // namespace korvo::test
