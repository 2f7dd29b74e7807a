// The small decisions the view's tools build on: which tools draw shapes and which actions
// paint, how image points snap, the sample area reported for the last mouse position, and the
// fit ratio remembered when the control is resized or the picture turned.
#include <gtest/gtest.h>

#include "edit_view/tests/zoom_host.h"

namespace korvo::test {
namespace {

TEST(ZoomViewTools, ShapeToolsAndBrushActionsByCode) {
  for (std::int32_t code = -1; code <= 20; ++code) {
    const bool not_shape = code == 0 || code == 1 || (code >= 10 && code <= 13);
    EXPECT_EQ(zanZoom::Is_Shape_Tool(code), !not_shape) << code;
    const bool brush = code == 6 || (code >= 8 && code <= 13) || code == 15 || code == 16;
    EXPECT_EQ(zanZoom::Is_Brush_Action(code), brush) << code;
    EXPECT_EQ(zanZoom::Check_Brush_Action(code), brush) << code;
  }
}

class ZoomViewToolsOnView : public Zoom_Test {};

TEST_F(ZoomViewToolsOnView, ImagePointsSnapByTool) {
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
    view->set_ZoomViewAction(c.action);
    view->set_ZoomViewTool(c.tool);
    float x = 3.7f, y = 2.5f;
    view->Snap_Image_Point(x, y);
    EXPECT_FLOAT_EQ(x, c.x) << c.action << "/" << c.tool;
    EXPECT_FLOAT_EQ(y, c.y) << c.action << "/" << c.tool;
  }
}

TEST_F(ZoomViewToolsOnView, AWandToolSamplesThePointUnderTheLastMousePosition) {
  Show(1, 1000, 800);
  view->set_ZoomRatio(2);
  view->set_ZoomCenterX(500);
  view->set_ZoomCenterY(400);
  std::vector<std::int32_t> points;
  std::int32_t count = 0;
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
  view->Raise_Sample_Area_Changed(1);
  EXPECT_EQ(count, 1);
  EXPECT_EQ(button, 1);
  EXPECT_EQ(shift, 2);
  ASSERT_EQ(points.size(), 2u);
  EXPECT_EQ(points[0], static_cast<std::int32_t>(std::floor(view->ImageX(51))));
  EXPECT_EQ(points[1], static_cast<std::int32_t>(std::floor(view->ImageY(31))));
}

TEST_F(ZoomViewToolsOnView, ResizingRemembersTheNewFitRatioAndPaintsNothing) {
  Show(1, 1000, 800);
  int repaints = 0;
  view->RefreshCallback.connect([&](platform::HDC) { ++repaints; });
  view->Move(0, 0, 400, 300);  // the fit ratio becomes 0.375
  EXPECT_EQ(repaints, 0);
  EXPECT_FLOAT_EQ(view->Ladder().Fit_Ratio(), 0.375f);
  view->set_ZoomRatio(0.5f);
  view->ZoomOut();
  EXPECT_FLOAT_EQ(view->ZoomRatio(), 0.375f);
}

TEST_F(ZoomViewToolsOnView, TurningThePictureTurnsItsSizeAndItsFitRatio) {
  Show(1, 300, 100);
  EXPECT_FLOAT_EQ(view->Ladder().Fit_Ratio(), 200.0f / 300);
  view->RotatePicture(90, 300, 100);
  EXPECT_EQ(view->BitmapWidth(), 100);
  EXPECT_EQ(view->BitmapHeight(), 300);
  EXPECT_FLOAT_EQ(view->Ladder().Fit_Ratio(), 150.0f / 300);
}

}  // namespace
}  // namespace korvo::test
