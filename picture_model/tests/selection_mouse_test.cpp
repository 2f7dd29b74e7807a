// Drawing new shapes with the mouse: the host forwards the view's mouse events converted to
// image units, as the editing view does.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "picture_model/geometric_selection.h"
#include "picture_model/tests/selection_mouse_view.h"
#include "picture_model/zan_picture.h"
#include "platform/forms/input.h"
#include "platform/forms/timer.h"

namespace korvo {
namespace {

using test::Mouse_Down_Event;
using test::Mouse_Up_Event;
using test::Query_Event;

// The tests drive the selection with Press, Move, Release and Drag, and read the outcome from
// Points(), the state and the events list, which collects numbers in the order they were raised.
class SelectionMouseTest : public test::Selection_Mouse_View {};

using Corners = std::vector<std::pair<float, float>>;

// The box is given as left, top, right and bottom. The host's answer takes the place of drawing:
// four corners result even for a point or a polyline, and the press at (100, 80), outside the box,
// has no influence on them.
TEST_F(SelectionMouseTest, AHostSupplyingASelectionGetsItsRectangleWhateverTheShape) {
  host_id = 42;
  host_box[0] = 5;
  host_box[1] = 6;
  host_box[2] = 50;
  host_box[3] = 40;
  for (std::int32_t shape : {Shape_Rectangle, Shape_Ellipse, Shape_Polyline, Shape_Point}) {
    SCOPED_TRACE(shape);
    s.ClearSelection(true);
    // Clearing leaves the closed mark as it was, so from the second round on it would still be 1.
    // Resetting it by hand makes the check below depend on this round's press.
    s.State().Shape_Closed = 0;
    s.set_SelectionShape(shape);
    Press(100, 80);
    Release(100, 80);
    EXPECT_EQ(Points(), (Corners{{5, 6}, {50, 6}, {50, 40}, {5, 40}}));
    EXPECT_EQ(s.State().Shape_Closed, 1);
    EXPECT_EQ(s.SelectionID(), 42);
  }
}

// Corners come out clockwise from the top left, whichever way the mouse went. Under 4 : 3 the side
// that is too short grows: a 10 by 10 drag keeps its height and becomes 10 * 4 / 3 = 13.33 wide,
// while a 10 by 1 drag keeps its width and becomes 10 * 3 / 4 = 7.5 high. Shift drops the smaller
// offset, and the horizontal one stays on a tie.
TEST_F(SelectionMouseTest, DraggedRectanglesFollowTheMouseProportionAndAxis) {
  struct Case {
    std::string name;
    bool proportional;
    float x0, y0, x1, y1;
    int shift;
    Corners corners;
  };
  const std::vector<Case> cases = {
      {"plain", false, 10, 10, 40, 30, 0, {{10, 10}, {40, 10}, {40, 30}, {10, 30}}},
      {"4 : 3 from a square", true, 0, 0, 10, 10, 0,
       {{0, 0}, {40.f / 3, 0}, {40.f / 3, 10}, {0, 10}}},
      {"4 : 3 from a flat box", true, 0, 0, 10, 1, 0, {{0, 0}, {10, 0}, {10, 7.5f}, {0, 7.5f}}},
      {"left of and above the press mirrors", false, 50, 40, 30, 25, 0,
       {{30, 25}, {50, 25}, {50, 40}, {30, 40}}},
      {"Shift with equal offsets keeps horizontal", false, 10, 10, 30, 30, 1,
       {{10, 10}, {30, 10}, {30, 10}, {10, 10}}},
      {"Shift with a larger vertical offset keeps vertical", false, 10, 10, 15, 30, 1,
       {{10, 10}, {10, 10}, {10, 30}, {10, 30}}},
  };
  // The ratio is set once for all rows and has no effect while DrawProportional is off, as the
  // plain row shows.
  s.set_DrawProportionalWidth(4);
  s.set_DrawProportionalHeight(3);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    s.set_DrawProportional(c.proportional);
    Drag(Shape_Rectangle, c.x0, c.y0, c.x1, c.y1, c.shift);
    const Corners got = Points();
    // A size mismatch ends the test here, because the loop below indexes both lists together.
    ASSERT_EQ(got.size(), c.corners.size());
    for (std::size_t k = 0; k < got.size(); ++k) {
      EXPECT_NEAR(got[k].first, c.corners[k].first, 1e-3) << k;
      EXPECT_NEAR(got[k].second, c.corners[k].second, 1e-3) << k;
    }
    EXPECT_EQ(s.State().Shape_Closed, 1);
  }
}

TEST_F(SelectionMouseTest, EllipsesAndCirclesAreDrawnFromTheirPressPoint) {
  struct Case {
    std::string name;
    std::int32_t shape;
    bool from_centre;
    float x1, y1;
    Corners anchors;  // top, right, bottom, left
  };
  // The press is at (60, 50). Taken as a corner, a drag to (80, 60) gives a 20 by 10 box with its
  // centre at (70, 55); taken as the centre, it gives radii of 20 and 10. The circle is centred on
  // the press even with the option off, and its radius is the distance to the mouse: offsets 3 and
  // 4 give 5.
  const std::vector<Case> cases = {
      {"ellipse from its corner", Shape_Ellipse, false, 80, 60,
       {{70, 50}, {80, 55}, {70, 60}, {60, 55}}},
      {"ellipse from its centre", Shape_Ellipse, true, 80, 60,
       {{60, 40}, {80, 50}, {60, 60}, {40, 50}}},
      {"circle through the mouse", Shape_Circle, false, 63, 54,
       {{60, 45}, {65, 50}, {60, 55}, {55, 50}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    s.set_DrawEllipsesFromCenter(c.from_centre);
    Drag(c.shape, 60, 50, c.x1, c.y1);
    const Corners got = Ellipse_Anchors();
    ASSERT_EQ(got.size(), 4u);
    for (std::size_t k = 0; k < 4; ++k) {
      EXPECT_NEAR(got[k].first, c.anchors[k].first, 1e-3) << k;
      EXPECT_NEAR(got[k].second, c.anchors[k].second, 1e-3) << k;
    }
  }
}

TEST_F(SelectionMouseTest, ClicksCompleteShapesAtTheRelease) {
  // A press and release without a move leaves a complete rectangle without points.
  s.set_SelectionShape(Shape_Rectangle);
  Press(30, 30);
  Release(30, 30);
  EXPECT_EQ(s.State().Shape_Closed, 1);
  // Closed does not mean that there is a shape to work with: a rectangle can be complete and still
  // have no points.
  EXPECT_EQ(s.State().Point_Count, 0);
  // A move below the drag threshold already makes the rectangle.
  Press(30, 30);
  // One unit across and two down is enough, so the threshold decides when dragging starts, not
  // whether a shape is made.
  Move(31, 32);
  Release(31, 32);
  EXPECT_EQ(Points(), (Corners{{30, 30}, {31, 30}, {31, 32}, {30, 32}}));
  // A point drawn by a click sits where the button came up.
  s.set_SelectionShape(Shape_Point);
  s.ClearSelection(true);
  Press(40, 40);
  Release(42, 41);
  // The release differs from the press by (2, 1) to show which of the two is used.
  EXPECT_EQ(Points(), (Corners{{42, 41}}));
  EXPECT_EQ(s.State().Shape_Closed, 1);
}

TEST_F(SelectionMouseTest, AOneDragRectangleRaisesItsEventsInOrder) {
  s.set_SelectionShape(Shape_Rectangle);
  // Emptied after the shape is set, so that the list holds what the mouse raises and nothing
  // earlier.
  events.clear();
  Press(10, 10);
  Move(12, 11);  // within the threshold
  Move(20, 20);  // past it
  Move(25, 22);
  Release(25, 22);
  // The whole list is compared, so an event that is missing, repeated or out of order fails the
  // test. The host is asked for a selection of its own before anything else is raised.
  EXPECT_EQ(events, (std::vector<int>{Query_Event, 0, 40, 42, 1, 1, 1, 1, 2}));
}

// Two things are told apart here: the window's capture, which starts with the press, and
// CapturedMouse, which turns true once the drag has passed the threshold. The release has to end
// both, or later mouse events would keep going to the view.
TEST_F(SelectionMouseTest, TheMouseIsCapturedOnlyFromPressToRelease) {
  s.set_SelectionShape(Shape_Rectangle);
  Press(10, 10);
  EXPECT_EQ(platform::GetCapture(), picture().hWnd());
  EXPECT_FALSE(s.CapturedMouse());  // pressed, not yet dragging
  Move(30, 30);
  EXPECT_TRUE(s.CapturedMouse());
  Release(30, 30);
  EXPECT_FALSE(s.CapturedMouse());
  EXPECT_EQ(platform::GetCapture(), nullptr);
  EXPECT_EQ(s.Mouse_State(), Mouse_Idle);
}

TEST_F(SelectionMouseTest, PressesInsideAShapeAreReportedToTheHost) {
  s.set_SelectionShape(Shape_Rectangle);
  s.Set_Rectangle(20, 20, 80, 80);
  Move(35, 60, 0);  // the hover finds the inside, away from the rotation centre
  // The press acts on what the hover found, so the test stops here if that was not the inside.
  ASSERT_EQ(s.Grab().Grab_Kind, Grab_Move);
  events.clear();
  Press(35, 60);
  Release(35, 60);
  // A click without a move reports the press and the release, and leaves the shape where it was.
  EXPECT_EQ(events, (std::vector<int>{Mouse_Down_Event, Mouse_Up_Event, 22}));
  EXPECT_EQ(Points(), (Corners{{20, 20}, {80, 20}, {80, 80}, {20, 80}}));
}

// The capture is checked as well as the events: a press that is ignored must not take the mouse.
TEST_F(SelectionMouseTest, WithoutAShapeCodeTheMouseDoesNothing) {
  s.set_SelectionShape(Shape_None);
  Press(10, 10);
  Move(30, 30);
  Release(30, 30);
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(platform::GetCapture(), nullptr);
  EXPECT_EQ(s.Mouse_State(), Mouse_Idle);
  EXPECT_EQ(s.State().Point_Count, 0);
}

// Positions beyond the picture, given directly in image units as a host scrolled away from
// the picture would.
TEST_F(SelectionMouseTest, NewShapesStayOnThePictureUnlessAllowedOutside) {
  // The picture is 640 by 480 while its view is 160 by 120, so the right border at 640 lies far
  // outside the part on show.
  test::Shown_Picture wide(host_, 640, 480, 20, 10, 160, 120);
  s.set_SelectionPicture(&wide.picture);
  struct Case {
    std::string name;
    std::int32_t shape;
    bool outside;
    bool lock_right;
    float x1, y1;
    Corners corners;
  };
  // The press is at (600, 20). Without permission to go outside, x = 700 is held at 640 and y =
  // -30 at 0. The right lock works in the other direction as well: the mouse stops at 620, inside
  // the picture, and the right side is still put at 640.
  const std::vector<Case> cases = {
      {"rectangle stops at the width", Shape_Rectangle, false, false, 700, 50,
       {{600, 20}, {640, 20}, {640, 50}, {600, 50}}},
      {"rectangle stops at the top", Shape_Rectangle, false, false, 620, -30,
       {{600, 0}, {620, 0}, {620, 20}, {600, 20}}},
      {"rectangle allowed outside", Shape_Rectangle, true, false, 700, 50,
       {{600, 20}, {700, 20}, {700, 50}, {600, 50}}},
      {"quadrilateral locked right", Shape_Quadrilateral, false, true, 620, 50,
       {{600, 20}, {640, 20}, {640, 50}, {600, 50}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    s.set_SelectionShape(c.shape);
    s.set_AllowPointsOutsideImage(c.outside);
    s.set_LockQuadrilateralToImageRight(c.lock_right);
    s.MouseDown(1, 0, 600, 20);
    s.MouseMove(1, 0, c.x1, c.y1);
    s.MouseUp(1, 0, c.x1, c.y1);
    EXPECT_EQ(Points(), c.corners);
  }
  // The wide picture is local and is destroyed before the fixture's selection, so the selection is
  // handed back the fixture's own picture first.
  s.set_SelectionPicture(&picture());
}

// The mouse stands still after its move into the margin; what makes the shape grow is the timer
// asking the host to scroll. Events go to the view's surface in control pixels, not through the
// image-unit calls, because the same screen position has to mean a new image position after each
// scroll.
TEST_F(SelectionMouseTest, ADragIntoTheMarginGrowsTheShapeOnceTheHostScrolled) {
  Show(1.0f, 200, 150);  // the picture reaches past the view on every side
  platform::Timer timer{50, false};
  s.set_AllowAutoScroll(true);
  s.set_AutoScrollTimer(&timer);
  // Plays the host: it shifts the zoom centre by the amount asked for. Without this the picture
  // would stay put and the corner would not move.
  s.RequestScroll.connect([this](float& x, float& y) {
    picture().set_ZoomCenterX(picture().ZoomCenterX() + static_cast<std::int32_t>(x));
    picture().set_ZoomCenterY(picture().ZoomCenterY() + static_cast<std::int32_t>(y));
  });
  s.set_SelectionShape(Shape_Rectangle);
  const QPoint press(100, 70);
  const QPoint margin(25, 70);  // 5 control pixels inside the view's left edge
  platform::test::mouse_surface(*host_.View_Picture, QEvent::MouseButtonPress, press, 1);
  platform::test::mouse_surface(*host_.View_Picture, QEvent::MouseMove, margin, 1);
  // Point 1 is the top left corner, which follows the mouse as the drag goes left.
  const float left_before = s.State().Points[1].X;
  EXPECT_FLOAT_EQ(left_before, picture().ImageX(25));
  clock().advance(500);
  // The host scrolled 15 image units left: the same screen position lies 15 further left.
  EXPECT_FLOAT_EQ(s.State().Points[1].X, left_before - 15);
  // The scroll lowered the image position at control x = 100 by 15, so adding 15 gives where the
  // press was. The pressed corner must stay fixed on the picture while the other one moves.
  EXPECT_FLOAT_EQ(s.State().Points[2].X, picture().ImageX(100) + 15);
  platform::test::mouse_surface(*host_.View_Picture, QEvent::MouseButtonRelease, margin, 1);
  EXPECT_FALSE(timer.Enabled());
  // The timer is local and the selection belongs to the fixture, so the selection lets go of it
  // before it is destroyed.
  s.set_AutoScrollTimer(nullptr);
}

}  // namespace
}  // namespace korvo
