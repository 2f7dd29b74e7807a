// The view's brush setters, and the brush cursor on the view's backing image: a round brush's
// outline drawn by exclusive-or where the mouse is, taken away exactly, cut at the picture's
// edges, left when the mouse leaves the control, and the second, dotted outline at the clone
// source while cloning. The view is 200 x 150 with a 100 x 80 picture at ratio 1 in its middle
// (image x 0 at control x 50, image y 0 at control y 35).
#include <algorithm>
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "edit_view/tests/zoom_host.h"

namespace korvo::test {
namespace {

constexpr int Alt = 4;
constexpr std::int32_t Brush_Action = 6;
constexpr std::int32_t Clone_Action = 5;

class BrushCursor : public Zoom_Test {
 protected:
  BrushCursor() {
    Show(1, 100, 80);
    Start(Brush_Action);
  }

  void Start(std::int32_t action, float ratio = 1) {
    view->set_ZoomViewAction(action);
    view->set_ZoomViewTool(0);
    view->set_ZoomRatio(ratio);
    view->set_ZoomCenterX(50);
    view->set_ZoomCenterY(40);
    // Opacity 0: presses start strokes that change no pixel, so only the outline shows.
    view->SetRoundBrush(8, 0, 1, 255);
    view->Refresh();
    base_ = All_Pixels();
  }

  QPoint At(float image_x, float image_y) {
    return QPoint(static_cast<int>(std::lround(view->ControlX(image_x))),
                  static_cast<int>(std::lround(view->ControlY(image_y))));
  }
  void Mouse(QEvent::Type type, float x, float y, int button = 0, int shift = 0) {
    platform::test::mouse(*view, type, At(x, y), button, shift);
  }
  void Move_To(float x, float y) { Mouse(QEvent::MouseMove, x, y); }
  // The mouse over the host window, away from the view.
  void Move_Away() { platform::test::mouse_surface(host, QEvent::MouseMove, QPoint(400, 300), 0); }

  // Pixels that differ from the view before the cursor was shown, in a box of image pixels
  // around an image point (control pixels).
  int Changed_Near(float x, float y, int half = 10) {
    const QPoint c = At(x, y);
    int changed = 0;
    for (int py = c.y() - half; py <= c.y() + half; ++py)
      for (int px = c.x() - half; px <= c.x() + half; ++px)
        if (Pixel(px, py) != base_[static_cast<std::size_t>(py) * View_Width + px]) ++changed;
    return changed;
  }
  int Changed_Total() {
    const auto now = All_Pixels();
    int changed = 0;
    for (std::size_t i = 0; i < now.size(); ++i) changed += now[i] != base_[i];
    return changed;
  }

  std::vector<platform::COLORREF> base_;
};

TEST_F(BrushCursor, ShowingThenHidingRestoresEveryPixel) {
  Move_To(50, 40);
  EXPECT_GT(Changed_Near(50, 40), 40);
  EXPECT_EQ(Changed_Total(), Changed_Near(50, 40));
  // Choosing a brush hides the outline and does not show it again until the mouse moves.
  view->SetRoundBrush(5, 0, 1, 255);
  EXPECT_EQ(All_Pixels(), base_);
  Move_To(52, 41);
  view->set_CursorColor(0x00FF00);
  EXPECT_GT(Changed_Near(52, 41), 20);
  view->SetPixelBrush(100);
  EXPECT_EQ(All_Pixels(), base_);
}

TEST_F(BrushCursor, RepaintsDrawTheOutlineOnce) {
  Move_To(50, 40);
  const auto shown = All_Pixels();
  view->Refresh();
  EXPECT_EQ(All_Pixels(), shown);
  // A patch repaint draws the outline again into its own part of the view.
  view->Refresh_Image_Patch(40, 30, 55, 45);
  EXPECT_EQ(All_Pixels(), shown);
}

TEST_F(BrushCursor, OutlineIsCutAtThePictureEdge) {
  Move_To(3.4f, 40);
  const int picture_left = At(0, 0).x();
  EXPECT_GT(Changed_Near(3.4f, 40), 20);
  for (int y = 0; y < View_Height; ++y)
    for (int x = 0; x < picture_left; ++x)
      ASSERT_EQ(Pixel(x, y), base_[static_cast<std::size_t>(y) * View_Width + x]) << x << "," << y;
  // The cut is drawn along the edge column itself.
  int on_edge = 0;
  for (int y = At(0, 30).y(); y <= At(0, 50).y(); ++y)
    on_edge += Pixel(picture_left, y) != base_[static_cast<std::size_t>(y) * View_Width + picture_left];
  EXPECT_GT(on_edge, 8);
}

TEST_F(BrushCursor, ArcsWhoseEndsShareAPixelColumnOrRowAreSkipped) {
  // A brush of radius 0 at ratio 1 spans one control pixel: each of its four arcs would be
  // drawn as a whole circle.
  view->SetRoundBrush(0, 0, 1, 255);
  Move_To(50, 40);
  EXPECT_EQ(All_Pixels(), base_);
  Start(Brush_Action, 8);
  view->SetRoundBrush(0, 0, 1, 255);
  Move_To(50, 40);
  EXPECT_GT(Changed_Total(), 8);
}

TEST_F(BrushCursor, LeavingTheControlTakesTheOutlineAwayAtTheNextTick) {
  Move_To(50, 40);
  ASSERT_TRUE(view->Brush_Cursor_Timer().Enabled());
  EXPECT_EQ(view->Brush_Cursor_Timer().Interval(), 200);
  Move_Away();
  clock().advance(150);
  EXPECT_GT(Changed_Total(), 0);
  clock().advance(50);
  EXPECT_EQ(All_Pixels(), base_);
  EXPECT_FALSE(view->Brush_Cursor_Timer().Enabled());
}

TEST_F(BrushCursor, CaptureKeepsTheOutlineWhenTheMouseLeaves) {
  Move_To(50, 40);
  Mouse(QEvent::MouseButtonPress, 50, 40, 1);
  const auto shown = All_Pixels();
  Move_Away();
  clock().advance(400);
  EXPECT_EQ(All_Pixels(), shown);
  EXPECT_TRUE(view->Brush_Cursor_Timer().Enabled());
  Mouse(QEvent::MouseButtonRelease, 50, 40, 1);
}

TEST_F(BrushCursor, OtherToolsShowNoOutlineAndStopTheTimer) {
  Move_To(50, 40);
  view->set_ZoomViewTool(5);
  EXPECT_EQ(All_Pixels(), base_);
  Move_To(60, 40);
  EXPECT_EQ(All_Pixels(), base_);
  EXPECT_TRUE(view->Brush_Cursor_Timer().Enabled());
  clock().advance(200);
  EXPECT_FALSE(view->Brush_Cursor_Timer().Enabled());
}

TEST_F(BrushCursor, MovingOverAScrollBarLeavesTheCursor) {
  Start(Brush_Action, 4);
  ASSERT_TRUE(view->VScroll().Visible());
  platform::test::mouse(*view, QEvent::MouseMove, QPoint(90, 70), 0);
  EXPECT_GT(Changed_Total(), 0);
  platform::test::mouse(*view, QEvent::MouseMove, QPoint(View_Width - 6, 70), 0);
  EXPECT_FALSE(view->Brush_Cursor_Timer().Enabled());
  const auto now = All_Pixels();
  for (int y = 0; y < view->HScroll().Top(); ++y)
    for (int x = 0; x < view->VScroll().Left(); ++x)
      ASSERT_EQ(now[static_cast<std::size_t>(y) * View_Width + x],
                base_[static_cast<std::size_t>(y) * View_Width + x]);
}

TEST_F(BrushCursor, CloningShowsTheSourceDottedUntilTheStrokeFixesTheOffset) {
  Start(Clone_Action);
  Move_To(30, 40);
  // Alt and a press pick the source there and paint nothing.
  view->SetMouseIcon(Alt);
  int painted = 0;
  view->ImagePainted.connect([&](platform::HBITMAP, std::int32_t, std::int32_t, std::int32_t,
                                 std::int32_t) { ++painted; });
  Mouse(QEvent::MouseButtonPress, 30, 40, 1, Alt);
  Mouse(QEvent::MouseButtonRelease, 30, 40, 1, Alt);
  view->SetMouseIcon(0);
  EXPECT_TRUE(view->Clone_Source_Set);
  EXPECT_EQ(view->Clone_Source_X, 30);
  EXPECT_EQ(view->Clone_Source_Y, 40);
  EXPECT_EQ(painted, 0);

  // The source stays while the cursor moves away: a dotted outline there, a solid one here.
  Move_To(70, 40);
  EXPECT_EQ(view->Clone_Source_X, 30);
  const int dotted = Changed_Near(30, 40), solid = Changed_Near(70, 40);
  EXPECT_GT(dotted, 10);
  EXPECT_LT(dotted * 4, solid * 3);

  // The first stroke fixes the offset; from then on both outlines move together. The strokes
  // here paint at opacity 0, so only the outlines change the view.
  view->set_BrushOpacity(0);
  Mouse(QEvent::MouseButtonPress, 70, 40, 1);
  Mouse(QEvent::MouseButtonRelease, 70, 40, 1);
  Move_To(75, 45);
  EXPECT_EQ(view->Clone_Source_X, 35);
  EXPECT_EQ(view->Clone_Source_Y, 45);
  EXPECT_EQ(Changed_Near(35, 45), dotted);
  EXPECT_EQ(Changed_Near(75, 45), solid);

  // While the right button is held only the cursor's outline shows, solid.
  Mouse(QEvent::MouseButtonPress, 75, 45, 2);
  EXPECT_EQ(Changed_Near(35, 45), 0);
  EXPECT_EQ(Changed_Near(75, 45), solid);
  Mouse(QEvent::MouseButtonRelease, 75, 45, 2);
  EXPECT_EQ(Changed_Near(35, 45), dotted);

  // Leaving the clone action takes the source's outline away with the cursor's.
  view->set_ZoomViewAction(Brush_Action);
  EXPECT_EQ(Changed_Near(35, 45), 0);
  EXPECT_EQ(Changed_Near(75, 45), solid);
}

TEST_F(BrushCursor, BrushSettersReplaceTheBrushAndItsProperties) {
  {
    // Before any setter the brush is one weight of 0: an early stroke paints nothing.
    Zoom_Host other;
    other.Load();
    EXPECT_EQ(other.Zoom_View->Current_Brush.Brush_Type, Pixel_Brush_Type);
    EXPECT_EQ(other.Zoom_View->Current_Brush.Brush_Mask, std::vector<std::uint8_t>{0});
    other.Unload();
  }
  view->SetRoundBrush(4, 60, 3, 128);
  EXPECT_EQ(view->BrushOpacity(), 60);
  EXPECT_EQ(view->BrushProfile(), 3);
  EXPECT_EQ(view->BrushHardness(), 128);
  EXPECT_EQ(view->Current_Brush.Brush_Mask.size(), 81u);
  view->SetPixelBrush(100);
  EXPECT_EQ(view->BrushOpacity(), 100);
  EXPECT_EQ(view->BrushProfile(), 3);  // a pixel brush leaves profile and hardness
  EXPECT_EQ(view->BrushHardness(), 128);
  EXPECT_EQ(view->Current_Brush.Brush_Mask, std::vector<std::uint8_t>{100});

  // A brush cut from a rectangle of the picture: its hotspot at the rectangle's centre.
  zanGeometricSelection rectangle;
  rectangle.Set_Rectangle(10, 20, 30, 40);
  view->SetBrushFromSelection(rectangle, 200, 2, 255);
  const Brush_Record& brush = view->Current_Brush;
  EXPECT_EQ(brush.Brush_Type, Selection_Brush_Type);
  EXPECT_EQ(view->BrushOpacity(), 200);
  EXPECT_EQ(view->BrushProfile(), 2);
  EXPECT_EQ(brush.Brush_Width(), brush.Left_Extent + brush.Right_Extent + 1);
  EXPECT_EQ(brush.Brush_Mask.size(),
            static_cast<std::size_t>(brush.Brush_Width()) * brush.Brush_Height());
  EXPECT_EQ(brush.Brush_Mask[static_cast<std::size_t>(brush.Top_Extent) * brush.Brush_Width() +
                             brush.Left_Extent],
            200);
  // Its outline follows the mouse like a round brush's.
  Move_To(50, 40);
  EXPECT_GT(Changed_Near(50, 40, 16), 40);
}

TEST_F(BrushCursor, EffectMaskFollowsThePictureSize) {
  view->Reset_Effect_Mask();
  EXPECT_EQ(view->Effect_State.Width, 100);
  EXPECT_EQ(view->Effect_State.Height, 80);
  EXPECT_EQ(view->Effect_State.Effect_Mask.size(), 8000u);
  Show(2, 30, 20);
  view->Reset_Effect_Mask();
  EXPECT_EQ(view->Effect_State.Effect_Mask.size(), 600u);
}

}  // namespace
}  // namespace korvo::test
