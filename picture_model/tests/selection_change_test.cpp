/*
 * Checks how zanGeometricSelection stores, changes and redraws a shape over a picture. One fixture
 * holds a selection on the view's picture, records its events, and compares pixels, relying on a
 * second drawing of the outline to cancel the first. Storing and restoring by number come first,
 * then changes between Begin_Change and End_Change, which redraw what differs or put the old shape
 * back. The auto-scroll tests add a timer, move the clock by hand and record the scrolling asked
 * for. Counts of live bitmaps and regions show whether shared stamps and drawing objects are let
 * go.
 */
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "imagelib/exports/pelorix.h"
#include "picture_model/geometric_selection.h"
#include "picture_model/tests/selection_view.h"
#include "picture_ops/wrappers.h"
#include "platform/core/handles.h"
#include "platform/forms/timer.h"

namespace korvo {
namespace {

// The stamp is the image library's own bitmap, outside the program's count: its lifetime
// shows in the handle table.
std::size_t Live_Bitmaps() { return platform::live_objects(platform::ObjectKind::Bitmap); }

using platform::COLORREF;
using test::Lay_Out_Shape;

class SelectionChangeTest : public test::Selection_View {
 protected:
  SelectionChangeTest() {
    s.set_SelectionPicture(&picture());
    s.SelectionBeingModified.connect(
        [this](std::int16_t&, std::int16_t&, std::int32_t& mode, std::int32_t& action) {
          // Mode and action are packed into one number, 32 being mode 3 with action 2, so that a
          // sequence of events compares as a plain list.
          events.push_back(mode * 10 + action);
        });
    s.GrabChanged.connect([this] { ++grab_changes; });
  }
  void Rectangle(float x1, float y1, float x2, float y2) {
    s.set_SelectionShape(Shape_Rectangle);
    s.Set_Rectangle(x1, y1, x2, y2);
  }
  // Whether the view shows exactly the current state drawn once over the clean picture:
  // drawing it once more must give the clean view back.
  bool Shows_Current_State(const std::vector<COLORREF>& clean) {
    // A stale, missing or doubled part of the outline does not cancel and leaves pixels that
    // differ from the clean view.
    s.Draw_Shape();
    const bool exact = Pixels() == clean;
    // Puts the outline back, so the check leaves the view as it found it and can be repeated
    // within a test.
    s.Draw_Shape();
    return exact;
  }
  // Points count from 1, so entry 0 of the array is passed over. The flags tell which points the
  // last change redrew.
  std::vector<std::int32_t> Flagged_Points() {
    std::vector<std::int32_t> flagged;
    for (std::int32_t k = 1; k <= s.State().Point_Count; ++k)
      if (s.State().Points[static_cast<std::size_t>(k)].Redraw_Flag) flagged.push_back(k);
    return flagged;
  }
  zanGeometricSelection s;
  std::vector<std::int32_t> events;
  int grab_changes = 0;
};

// ---- The state store ----

TEST_F(SelectionChangeTest, PushingUnderANumberAgainReplacesItsEntry) {
  Rectangle(10, 10, 40, 40);
  s.Push_Selection(7);
  Rectangle(50, 50, 90, 90);
  events.clear();
  s.Push_Selection(7);
  EXPECT_EQ(s.Stack_Depth(), 1);
  EXPECT_TRUE(events.empty());  // storing raises nothing
  // A third rectangle makes the current state differ from both pushed ones, so the 50 below can
  // come only from the second push.
  Rectangle(0, 0, 5, 5);
  EXPECT_TRUE(s.Pop_Selection(7));
  EXPECT_FLOAT_EQ(s.State().Points[1].X, 50);
  EXPECT_EQ(s.Stack_Depth(), 1);  // the entry stays stored
}

TEST_F(SelectionChangeTest, PopRestoresTheStoredStateWithItsNumberAndOptions) {
  const std::vector<COLORREF> clean = Pixels();
  s.set_SelectionShape(Shape_Quadrilateral);
  s.Set_Quadrilateral(10, 60, 20, 70, 5, 90);
  s.set_SelectionID(3);
  s.set_AllowRotation(false);
  s.set_AllowEdit(false);
  s.set_KeepQuadrilateralHorizontal(true);
  s.set_LockQuadrilateralToImageLeft(true);
  s.set_DrawWhenFull(true);
  s.Push_Selection(7);
  EXPECT_EQ(s.SelectionID(), 3);  // storing leaves the current state as it is

  // Defaults, another shape and another number come between push and pop, so that what is read
  // afterwards has to come from the store.
  s.Set_Defaults();
  Rectangle(100, 20, 150, 80);
  s.set_SelectionID(11);
  events.clear();
  EXPECT_TRUE(s.Pop_Selection(7));
  EXPECT_EQ(events, (std::vector<std::int32_t>{30, 32}));
  // The state takes the number it was stored under, not the 3 it carried when pushed nor the 11
  // set since.
  EXPECT_EQ(s.SelectionID(), 7);
  EXPECT_EQ(s.SelectionShape(), Shape_Quadrilateral);
  EXPECT_FLOAT_EQ(s.State().Points[4].X, 5);
  const std::vector<std::pair<std::string, bool>> options = {
      {"AllowRotation", s.State().AllowRotation == false},
      {"AllowEdit", s.AllowEdit() == false},
      {"KeepQuadrilateralHorizontal", s.KeepQuadrilateralHorizontal()},
      {"LockQuadrilateralToImageLeft", s.LockQuadrilateralToImageLeft()},
      {"DrawWhenFull", s.DrawWhenFull()},
  };
  for (const auto& [name, restored] : options) EXPECT_TRUE(restored) << name;
  // The rectangle was erased and the restored shape drawn.
  EXPECT_TRUE(s.Selection_Drawn());
  EXPECT_TRUE(Shows_Current_State(clean));
}

TEST_F(SelectionChangeTest, PopWithoutAnEntryLeavesTheShapeAndClearingEmptiesTheStore) {
  const std::vector<COLORREF> clean = Pixels();
  Rectangle(10, 10, 40, 40);
  s.Push_Selection(7);
  const std::int32_t draws = s.Outline_Draw_Count();
  events.clear();
  // A pop that finds nothing raises the same two events as one that succeeds, so the events alone
  // do not tell a listener that a state was restored; the return value does.
  EXPECT_FALSE(s.Pop_Selection(9));
  EXPECT_EQ(events, (std::vector<std::int32_t>{30, 32}));
  EXPECT_EQ(s.Outline_Draw_Count(), draws + 2);  // erased and drawn again
  EXPECT_FLOAT_EQ(s.State().Points[3].X, 40);
  EXPECT_TRUE(Shows_Current_State(clean));

  s.Clear_Selection_Stack();
  EXPECT_EQ(s.Stack_Depth(), 0);
  for (const std::int32_t id : {7, 9, 0, -1}) EXPECT_FALSE(s.Pop_Selection(id)) << id;
  EXPECT_EQ(s.State().Point_Count, 4);  // clearing the store leaves the current state
}

TEST_F(SelectionChangeTest, StoredStatesShareTheStampAndTheLastHolderFreesIt) {
  picture().Copy_Layer(Image_Layer_ID, Preview_Layer_ID);  // where the stamp is previewed
  // Counted after the layer copy, so that a bitmap made for the layer is not taken for the stamp.
  const std::size_t bitmaps = Live_Bitmaps();
  Rectangle(10, 10, 40, 40);
  s.State().Stamp_Sampled = true;
  s.State().Stamp_Bitmap = Shared_Bitmap(Create_Empty_Bitmap_CPP(31, 31, 3, 8));
  s.State().Stamp_Mask = Shared_Bytes(std::vector<std::uint8_t>(31 * 31, 200));
  // A bare handle for comparison only; it keeps nothing alive. Finding the same handle after the
  // pop shows that the bitmap is shared and not copied.
  const platform::HBITMAP stamp = s.State().Stamp_Bitmap.get();
  s.Push_Selection(1);
  s.Clear_Stamp();
  EXPECT_EQ(Live_Bitmaps(), bitmaps + 1);  // the stored state still holds it

  EXPECT_TRUE(s.Pop_Selection(1));
  EXPECT_TRUE(s.State().Stamp_Sampled);
  EXPECT_EQ(s.State().Stamp_Bitmap.get(), stamp);
  // The weights are shared until one holder changes them.
  Selection_State copy;
  s.Save_State_To(copy, 2);
  EXPECT_TRUE(copy.Stamp_Mask.shares_with(s.State().Stamp_Mask));
  // Editing gives this holder bytes of its own before the write, so the 5 stays out of the
  // selection's mask, which still begins with 200.
  copy.Stamp_Mask.edit()[0] = 5;
  EXPECT_FALSE(copy.Stamp_Mask.shares_with(s.State().Stamp_Mask));
  EXPECT_EQ(s.State().Stamp_Mask.view()[0], 200);
  // The copy holds the bitmap as well and would keep the final count one too high.
  copy = Selection_State{};

  // After the pop both the current state and the stored entry hold the stamp, so the bitmap goes
  // only when both have let go.
  s.Clear_Stamp();
  s.Clear_Selection_Stack();
  EXPECT_EQ(Live_Bitmaps(), bitmaps);
}

// ---- The change bracket ----

TEST_F(SelectionChangeTest, DisplaceMovesEveryPointTheCentreAndTheStampPoint) {
  const std::vector<COLORREF> clean = Pixels();
  Rectangle(10, 10, 70, 50);
  s.State().Stamp_Point = {30, 20};
  const std::int32_t draws = s.Outline_Draw_Count();
  // The corner (10, 10) goes to (12.5, 9) and the centre (40, 30) to (42.5, 29), fractions kept.
  // The call opens and closes its own change, so none is pending afterwards.
  s.Displace_Selection(2.5f, -1);
  const std::vector<std::pair<float, float>> corners = {{12.5f, 9}, {72.5f, 9}, {72.5f, 49}, {12.5f, 49}};
  for (std::size_t k = 0; k < corners.size(); ++k) {
    EXPECT_FLOAT_EQ(s.State().Points[k + 1].X, corners[k].first);
    EXPECT_FLOAT_EQ(s.State().Points[k + 1].Y, corners[k].second);
  }
  EXPECT_FLOAT_EQ(s.State().Rotation_Centre.X, 42.5f);
  EXPECT_FLOAT_EQ(s.State().Rotation_Centre.Y, 29);
  EXPECT_FLOAT_EQ(s.State().Stamp_Point.X, 32.5f);
  EXPECT_FLOAT_EQ(s.State().Stamp_Point.Y, 19);
  EXPECT_FALSE(s.Change_Pending());
  EXPECT_EQ(s.Outline_Draw_Count(), draws);  // redrawn part by part, not erased and drawn
  EXPECT_TRUE(Shows_Current_State(clean));
}

// Each case sets up a fresh selection, makes one change and draws once more, which leaves the
// clean view only if the final state was shown exactly. This catches traces of a refused attempt
// as well as an old outline left behind by an accepted change.
TEST_F(SelectionChangeTest, TheViewShowsTheResultOfEveryChangeAppliedOrRefused) {
  struct Case {
    std::string name;
    std::function<void(zanGeometricSelection&)> set;
    std::function<void(zanGeometricSelection&)> change;
    std::optional<float> first_x;  // x of point 1 afterwards, where it is known
  };
  const auto rectangle = [](zanGeometricSelection& z) {
    z.set_SelectionShape(Shape_Rectangle);
    z.Set_Rectangle(10, 10, 70, 50);
  };
  // Sampled before it is drawn, so that the view shows the outline without handles.
  const auto stamped_rectangle = [](zanGeometricSelection& z) {
    z.State().Stamp_Sampled = true;
    z.State().Stamp_Width = 60;
    z.State().Stamp_Height = 40;
    z.set_SelectionShape(Shape_Rectangle);
    z.Set_Rectangle(10, 10, 70, 50);
  };
  // For changes written straight into the state, which need the bracket to be checked and redrawn;
  // Displace_Selection needs none around it. The function is captured by value because the
  // returned one outlives this call.
  const auto bracket = [](std::function<void(zanGeometricSelection&)> f) {
    return [f](zanGeometricSelection& z) {
      z.Begin_Change();
      f(z);
      z.End_Change();
    };
  };
  const std::vector<Case> cases = {
      {"a move inside the picture", rectangle, [](auto& z) { z.Displace_Selection(5, 5); }, 15},
      {"a move outside the picture is refused", rectangle,
       [](auto& z) { z.Displace_Selection(-20, 0); }, 10},
      {"the same move with points allowed outside",
       [&](auto& z) {
         rectangle(z);
         z.set_AllowPointsOutsideImage(true);
       },
       [](auto& z) { z.Displace_Selection(-20, 0); }, -10},
      {"a move drag is pushed back to the border", rectangle,
       [](auto& z) {
         // Grab and mouse state together make this a drag of the whole shape. The left edge would
         // land on 10 - 20 = -10; the drag is held at 0, where the plain move above is refused and
         // stays at 10.
         z.Grab() = {Grab_Move, -1, -1, {}};
         z.set_Mouse_State(Mouse_Dragging);
         z.Displace_Selection(-20, 3);
       },
       0},
      {"a move drag of a shape wider than the picture is refused",
       [](auto& z) {
         // Points outside are allowed only while the shape is set. With the option off again no
         // position fits the shape inside, so the drag cannot be pushed back to a border and point
         // 1 stays at -10.
         z.set_AllowPointsOutsideImage(true);
         z.set_SelectionShape(Shape_Rectangle);
         z.Set_Rectangle(-10, 10, 420, 50);
         z.set_AllowPointsOutsideImage(false);
       },
       [](auto& z) {
         z.Grab() = {Grab_Move, -1, -1, {}};
         z.set_Mouse_State(Mouse_Dragging);
         z.Displace_Selection(0, 5);
       },
       -10},
      {"a corner moved", rectangle, bracket([](auto& z) {
         z.State().Points[2].X = 90;
         z.Reset_Rotation_Centre();
       }),
       10},
      {"a corner moved past the picture's edge is refused", rectangle, bracket([](auto& z) {
         z.State().Points[2].X = 500;
         z.Reset_Rotation_Centre();
       }),
       10},
      {"a turn", rectangle, bracket([](auto& z) { z.Rotate_All_Points(40, 30, 0.3); }), {}},
      {"a polyspline's control point dragged", [](auto& z) { test::Polyspline(z); z.DrawSelection(nullptr); },
       bracket([](auto& z) {
         z.Grab() = {Grab_Point, 4, 4, {}};
         z.State().Points[4].X = 90;
       }),
       20},
      {"the outline was painted over",
       [&](auto& z) {
         rectangle(z);
         z.SelectionObscured();
       },
       [](auto& z) { z.Displace_Selection(5, 0); }, 15},
      {"the outline was painted over and the move is refused",
       [&](auto& z) {
         rectangle(z);
         z.SelectionObscured();
       },
       [](auto& z) { z.Displace_Selection(-50, 0); }, 10},
      {"a held stamp moves with the shape", stamped_rectangle,
       [](auto& z) { z.Displace_Selection(30, 20); }, 40},
      {"a held stamp's grab changes", stamped_rectangle,
       bracket([](auto& z) { z.Grab() = {Grab_Move, -1, -1, {}}; }), 10},
  };
  // Taken before the first case, so a region kept by a change shows up in the case that made it.
  const auto regions = platform::live_objects(platform::ObjectKind::Region);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::Fill_Box(host_, test::Marker);
    const std::vector<COLORREF> clean = Pixels();
    zanGeometricSelection z;
    z.set_SelectionPicture(&picture());
    c.set(z);
    // SelectionObscured only tells the selection that its outline is gone. The box has to be
    // filled too, or the next drawing would cancel the outline still standing there instead of
    // showing it.
    if (!z.Selection_Drawn()) test::Fill_Box(host_, test::Marker);  // painted over
    c.change(z);
    if (c.first_x) {
      EXPECT_FLOAT_EQ(z.State().Points[1].X, *c.first_x);
    }
    EXPECT_TRUE(z.Selection_Drawn());
    EXPECT_FALSE(z.Change_Pending());
    // Not drawn back: the selection ends with the case, and the box is filled again for the next
    // one.
    z.Draw_Shape();
    EXPECT_EQ(Pixels(), clean);
    EXPECT_EQ(platform::live_objects(platform::ObjectKind::Region), regions);
  }
}

TEST_F(SelectionChangeTest, OnlyTheChangedPartsAreRedrawn) {
  const std::vector<COLORREF> clean = Pixels();
  Rectangle(10, 10, 70, 50);
  s.set_AllowRotation(false);
  s.Reset_Rotation_Centre();
  // Start from a known drawing: the selection is told that its outline is gone, the box is
  // cleared, and the outline is drawn once without the rotation option.
  s.SelectionObscured();
  test::Fill_Box(host_, test::Marker);
  s.DrawSelection(nullptr);
  const std::int32_t draws = s.Outline_Draw_Count();
  s.Begin_Change();
  // The corner moves from (70, 50) to (70, 60). Its neighbours 2 and 4 keep their places and are
  // not flagged, although the edges leading to them change.
  s.State().Points[3].Y = 60;
  s.End_Change();
  EXPECT_EQ(Flagged_Points(), (std::vector<std::int32_t>{3}));
  EXPECT_EQ(s.Outline_Draw_Count(), draws);
  EXPECT_TRUE(Shows_Current_State(clean));
}

TEST_F(SelectionChangeTest, AHoverRedrawsOnlyWhenTheGrabChanges) {
  const std::vector<COLORREF> clean = Pixels();
  Rectangle(10, 10, 70, 50);
  s.Update_Grab(40, 30);  // the centre
  EXPECT_EQ(grab_changes, 1);
  EXPECT_EQ(s.Grab().Grab_Kind, Grab_Centre);
  EXPECT_TRUE(Shows_Current_State(clean));

  std::vector<COLORREF> before = Pixels();
  // One pixel off the centre is still within its reach, so the grab stays the same and no pixel is
  // touched.
  s.Update_Grab(41, 30);  // still the centre
  EXPECT_EQ(grab_changes, 1);
  EXPECT_EQ(Pixels(), before);

  s.Update_Grab(70, 10);  // corner 2
  EXPECT_EQ(grab_changes, 2);
  EXPECT_EQ(s.Grab().Grab_Kind, Grab_Point);
  EXPECT_EQ(Flagged_Points(), (std::vector<std::int32_t>{2}));
  EXPECT_TRUE(s.State().Rotation_Centre.Redraw_Flag);  // the centre's highlight went
  EXPECT_TRUE(Shows_Current_State(clean));

  s.Update_Grab(40, 50);  // the edge 3-4
  EXPECT_EQ(grab_changes, 3);
  // Corner 2 lost its highlight, and corners 3 and 4 are the ends of the newly grabbed edge. The
  // centre had no part in this step, so its flag from the previous one is cleared.
  EXPECT_EQ(Flagged_Points(), (std::vector<std::int32_t>{2, 3, 4}));
  EXPECT_FALSE(s.State().Rotation_Centre.Redraw_Flag);
  EXPECT_TRUE(Shows_Current_State(clean));
}

TEST_F(SelectionChangeTest, ChangeSnapshotsLetGoOfTheStamp) {
  // Where the stamp is previewed, with a bitmap of its own (a copy shares the picture's until
  // drawn into).
  picture().Copy_Layer(Image_Layer_ID, Preview_Layer_ID);
  picture().ImageHandle(Preview_Layer_ID);
  const std::size_t bitmaps = Live_Bitmaps();
  Rectangle(10, 10, 70, 50);
  s.State().Stamp_Sampled = true;
  s.State().Stamp_Bitmap = Shared_Bitmap(Create_Empty_Bitmap_CPP(60, 40, 3, 8));
  s.Displace_Selection(5, 5);
  s.Update_Grab(40, 30);
  // The stamp exists once, however many states share it. The count can fall back after Clear_Stamp
  // only if the move and the hover kept no earlier state that still holds it.
  EXPECT_EQ(Live_Bitmaps(), bitmaps + 1);
  s.Clear_Stamp();
  EXPECT_EQ(Live_Bitmaps(), bitmaps);
}

// ---- Auto-scroll ----

class SelectionAutoScrollTest : public SelectionChangeTest {
 protected:
  SelectionAutoScrollTest() {
    Show(1.0f, 200, 150);  // the picture reaches past the view on every side
    s.set_AllowAutoScroll(true);
    s.set_AutoScrollTimer(&timer);
    // Requests are recorded and not carried out, so the view stays put while ticks are counted.
    s.RequestScroll.connect([this](float& x, float& y) { requests.emplace_back(x, y); });
  }
  // The timer goes before the selection of the base fixture.
  ~SelectionAutoScrollTest() override { s.set_AutoScrollTimer(nullptr); }
  // The image point shown at control (x, y).
  std::pair<float, float> At_Control(float x, float y) {
    return {picture().ImageX(x), picture().ImageY(y)};
  }
  // Auto_Scroll takes image units, so the control position is converted through the current view.
  // With false a move into the margin only starts the timer; the request test passes true and gets
  // its request at once.
  void Drag_To_Control(float x, float y) {
    const auto [ix, iy] = At_Control(x, y);
    s.Auto_Scroll(ix, iy, false);
  }
  platform::Timer timer{50, false};
  std::vector<std::pair<float, float>> requests;
};

// The first request comes 500 after the start, although the timer was built with 50, and later
// ones every 100. Stopping at 499 and then adding 1 pins the moment; the last 300 add three
// requests to the two before.
TEST_F(SelectionAutoScrollTest, TheMarginStartsTheTimerAndItsTicksRequestScrolling) {
  // The view is (20, 10, 160, 120): 5 control pixels inside its left edge is x = 25.
  Drag_To_Control(25, 70);
  EXPECT_TRUE(s.Auto_Scroll_Active());
  EXPECT_TRUE(timer.Enabled());
  EXPECT_TRUE(requests.empty());  // the move into the margin only starts the timer
  clock().advance(499);
  EXPECT_TRUE(requests.empty());
  clock().advance(1);
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0], (std::pair<float, float>{-15, 0}));
  EXPECT_EQ(timer.Interval(), 100);
  clock().advance(99);
  EXPECT_EQ(requests.size(), 1u);
  clock().advance(1);
  EXPECT_EQ(requests.size(), 2u);
  clock().advance(300);
  EXPECT_EQ(requests.size(), 5u);
}

// On each axis the request is the distance past the inner border of a 20-pixel margin, divided by
// the zoom. At 5 inside the edge that is 20 - 5 = 15, at 5 outside 20 + 5 = 25. Zoom 2 turns 15
// into 7.5, rounded to 8, and zoom 1/2 into 30.
TEST_F(SelectionAutoScrollTest, TheRequestGrowsWithTheDistancePastTheMargin) {
  struct Case {
    std::string name;
    float ratio;
    float x, y;  // control position
    std::pair<float, float> request;
  };
  const std::vector<Case> cases = {
      {"5 inside the left edge", 1, 25, 70, {-15, 0}},
      {"5 inside the right edge", 1, 175, 70, {15, 0}},
      {"5 inside the top edge", 1, 100, 15, {0, -15}},
      {"5 inside the bottom edge", 1, 100, 125, {0, 15}},
      {"in a corner", 1, 30, 120, {-10, 10}},
      {"5 left of the view", 1, 15, 70, {-25, 0}},
      {"at zoom 2, 7.5 image units rounded to even", 2, 25, 70, {-8, 0}},
      {"at zoom 1/2", 0.5f, 25, 70, {-30, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The view is set before At_Control converts, so a control position means the same distance
    // from the edge at each zoom.
    Show(c.ratio, 200, 150);
    requests.clear();
    const auto [ix, iy] = At_Control(c.x, c.y);
    s.Auto_Scroll(ix, iy, true);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0], c.request);
  }
  // Away from the margins nothing is asked and the timer stops.
  requests.clear();
  // The middle of the view. Auto-scrolling is still on from the last case, so this shows it being
  // stopped and not merely left off.
  const auto [ix, iy] = At_Control(100, 70);
  s.Auto_Scroll(ix, iy, true);
  EXPECT_TRUE(requests.empty());
  EXPECT_FALSE(s.Auto_Scroll_Active());
  EXPECT_FALSE(timer.Enabled());
}

TEST_F(SelectionAutoScrollTest, TheTimerStopsWhereTheViewCannotScrollOrIsNotAllowedTo) {
  // A view that already shows the picture's left edge stops a running auto-scroll.
  Drag_To_Control(175, 70);
  ASSERT_TRUE(s.Auto_Scroll_Active());
  Show(1.0f, 0, 150);
  // Holds the premise of the check below: nothing of the picture is left to scroll to on this
  // side.
  ASSERT_LE(picture().ZoomLeft(), 0);
  Drag_To_Control(25, 70);
  EXPECT_FALSE(s.Auto_Scroll_Active());
  EXPECT_FALSE(timer.Enabled());

  // Without AllowAutoScroll the timer never starts.
  Show(1.0f, 200, 150);
  s.set_AllowAutoScroll(false);
  Drag_To_Control(25, 70);
  EXPECT_FALSE(s.Auto_Scroll_Active());
  EXPECT_FALSE(timer.Enabled());
  // Longer than the first wait of 500 and the 100 between requests, so a running auto-scroll would
  // have asked by now.
  clock().advance(1000);
  EXPECT_TRUE(requests.empty());

  // Setting the timer stops auto-scrolling.
  s.set_AllowAutoScroll(true);
  Drag_To_Control(25, 70);
  ASSERT_TRUE(timer.Enabled());
  platform::Timer other(50, false);
  s.set_AutoScrollTimer(&other);
  EXPECT_FALSE(s.Auto_Scroll_Active());
  EXPECT_FALSE(timer.Enabled());
  clock().advance(1000);
  EXPECT_TRUE(requests.empty());
  // The second timer ends with this test while the selection lives on in the fixture, so it is
  // detached first.
  s.set_AutoScrollTimer(nullptr);
}

TEST_F(SelectionAutoScrollTest, TicksOfAScrollBarUsingTheSharedTimerRequestNothing) {
  const auto [ix, iy] = At_Control(25, 70);
  s.Auto_Scroll(ix, iy, false);
  // The timer has served the selection once and stays attached to it, but with auto-scroll off its
  // ticks belong to another user and must pass without effect.
  s.Stop_Auto_Scroll();
  int bar_ticks = 0;
  timer.Tick.connect([&] { ++bar_ticks; });
  timer.set_Interval(50);
  timer.set_Enabled(true);  // a scroll bar's auto-repeat
  clock().advance(200);
  EXPECT_EQ(bar_ticks, 4);
  EXPECT_TRUE(requests.empty());
  // A tick of the selection's own auto-scroll would have set the interval to 100.
  EXPECT_EQ(timer.Interval(), 50);
}

}  // namespace
}  // namespace korvo
