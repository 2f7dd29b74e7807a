/*
 * Checks which part of a selection a position in image units takes hold of: a point, an edge, the
 * centre, a rotation spoke, the stamp point or the inside. A typical test puts a shape on a
 * selection tied to a shown picture, asks Selection_Hit_Test, and compares the kind and the point
 * numbers, which count from 1. Other tests call the lower steps directly: hits on a segment or a
 * Bezier curve, the inside test with its kept region, and curve flattening. The reach is set in
 * control pixels, so a change of zoom has to come before the question.
 */
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "picture_model/geometric_selection.h"
#include "picture_model/tests/selection_view.h"

namespace korvo {
namespace {

using test::Lay_Out_Shape;

// GoogleTest builds a new fixture object for each test, so a shape, option or zoom set by one test
// does not reach the next. The picture is tied on in the constructor because the reach in image
// units follows its zoom, and because Point_Inside_Shape answers false without a picture.
class SelectionHitTest : public test::Selection_View {
 protected:
  SelectionHitTest() { s.set_SelectionPicture(&picture()); }
  zanGeometricSelection s;
};

// An index of -1 stands for no point. A row that gives just a kind therefore also demands that the
// result names no points, as for the inside, the centre or a miss.
struct Hit_Case {
  std::string name;
  float x, y;
  std::int32_t kind;
  std::int32_t first = -1, last = -1;
};

// EXPECT rather than ASSERT lets the remaining rows run after a wrong one, and the trace names the
// row that failed.
void Expect_Hits(zanGeometricSelection& s, const std::vector<Hit_Case>& cases) {
  for (const Hit_Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Grab_Info g = s.Selection_Hit_Test(c.x, c.y);
    EXPECT_EQ(g.Grab_Kind, c.kind);
    EXPECT_EQ(g.First_Index, c.first);
    EXPECT_EQ(g.Last_Index, c.last);
  }
}

TEST_F(SelectionHitTest, HandlesAndEdgesAreHitWithinGrabDistanceControlPixels) {
  // At ratio 2 the default reach of 3 control pixels is 1.5 image units.
  Show(2.0f, 40, 30);
  s.set_SelectionShape(Shape_Rectangle);
  s.Set_Rectangle_Points(10, 10, 70, 50);
  // The corners are numbered clockwise from the top left, so edge 1 to 2 is the top and edge 4 to
  // 1 closes the shape on the left. The reach of a corner is a square, not a circle: (11.5, 8.5)
  // is about 2.1 units from (10, 10) and still takes it. At (11.6, 10) the corner is 1.6 away on x
  // and lost, but the top edge runs through the position. The centre (40, 30) reaches further, so
  // 2.9 units to its right still counts.
  Expect_Hits(s, {
                     {"on the corner", 10, 10, Grab_Point, 1, 1},
                     {"1.5 away on both axes", 11.5f, 8.5f, Grab_Point, 1, 1},
                     {"just past the square on x", 11.6f, 10, Grab_Edge, 1, 2},
                     {"1.6 left of the left edge", 8.4f, 12, Grab_None},
                     {"the far corner", 71.5f, 51.5f, Grab_Point, 3, 3},
                     {"1.5 above the top edge", 40, 8.5f, Grab_Edge, 1, 2},
                     {"1.6 above the top edge", 40, 8.4f, Grab_None},
                     {"1.5 inside the closing edge", 11.5f, 30, Grab_Edge, 4, 1},
                     {"1.6 inside the top edge is inside", 40, 11.6f, Grab_Move},
                     {"the centre cross reaches 3 image units", 42.9f, 30, Grab_Centre},
                 });
  // Lower indices win where two handles reach.
  Lay_Out_Shape(s, Shape_Polyline, {{10, 10, 'a'}, {11, 10, 'a'}, {40, 40, 'a'}}, 0);
  // The position is 0.8 from point 1 and 0.2 from point 2, both within 1.5, so distance does not
  // decide between them.
  Expect_Hits(s, {{"nearer the second, the first wins", 10.8f, 10, Grab_Point, 1, 1}});
  // A control point on an anchor is reported, not the anchor.
  Lay_Out_Shape(s, Shape_Polyspline,
                {{10, 10, 'a'}, {30, 5, 'c'}, {50, 10, 'a'}, {50, 10, 'c'}, {40, 40, 'a'}}, 0);
  // Points 3 and 4 share (50, 10), and the answer is 4. This overrides the rule that the lower
  // index wins, since an anchor reported first would leave the control point beneath it out of
  // reach.
  Expect_Hits(s, {{"control point over the anchor", 50, 10, Grab_Point, 4, 4},
                  {"the anchor alone", 10, 10, Grab_Point, 1, 1}});
}

// The fraction is measured along the segment's own direction. From (10, 0) to (0, 0) with the
// position at x = 2.5 it is (2.5 - 10) / (0 - 10) = 0.75. It is not clamped: 12.5 on a segment
// ending at 10 gives 1.25 and still hits, being 2.5 past the end. A segment without length has no
// direction, and a hit on it gives 0.5.
TEST_F(SelectionHitTest, HitLineSegmentGivesWhereAlongTheSegment) {
  struct Case {
    std::string name;
    float x1, y1, x2, y2, px, py;
    bool hit;
    float fraction;
  };
  const std::vector<Case> cases = {
      {"at the start", 0, 0, 10, 0, 0, 0, true, 0},
      {"at the end", 0, 0, 10, 0, 10, 0, true, 1},
      {"from x on a reversed segment", 10, 0, 0, 0, 2.5f, 1, true, 0.75f},
      {"from y on a vertical segment", 5, 0, 5, 20, 4, 5, true, 0.25f},
      {"on a zero-length segment", 3, 3, 3, 3, 4, 2, true, 0.5f},
      {"beyond the end by more than the tolerance", 0, 0, 10, 0, 13.5f, 0, false, 0},
      {"beyond the end within it", 0, 0, 10, 0, 12.5f, 0, true, 1.25f},
      {"too far from the line", 0, 0, 10, 0, 5, 3.5f, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // No row expects -1, so a call that left the fraction unwritten on a miss would fail here; a
    // miss has to write 0.
    float fraction = -1;
    // The tolerance of -1 asks for the grab distance, which is 3 units here: 3.5 from the line
    // misses.
    EXPECT_EQ(s.Hit_Line_Segment(c.x1, c.y1, c.x2, c.y2, c.px, c.py, -1, fraction), c.hit);
    EXPECT_FLOAT_EQ(fraction, c.fraction);
  }
  // An explicit tolerance replaces the grab distance.
  float fraction = 0;
  // A distance of 1.5 would hit with the default reach, so the miss comes from the tolerance of 1
  // that is passed in. The next line shows that the limit itself still counts as a hit.
  EXPECT_FALSE(s.Hit_Line_Segment(0, 0, 10, 0, 5, 1.5f, 1, fraction));
  EXPECT_TRUE(s.Hit_Line_Segment(0, 0, 10, 0, 5, 1.0f, 1, fraction));
}

// Switching editing off removes points, edges, the centre and the spokes, and what is left is the
// inside, if moving is allowed. The corner (80, 60) then gives nothing rather than a move, because
// the inside ends at (79, 59). The centre changes from Grab_Centre to Grab_Move, and to Grab_None
// once moving is off as well.
TEST_F(SelectionHitTest, WithoutEditingOnlyTheInsideCanBeHit) {
  struct Case {
    std::string name;
    bool edit, move;
    float x, y;
    std::int32_t kind;
  };
  // A rectangle (20, 20)-(80, 60) with its centre at (50, 40).
  const std::vector<Case> cases = {
      {"a corner, editing", true, true, 80, 60, Grab_Point},
      {"a corner, not editing", false, true, 80, 60, Grab_None},
      {"an edge, not editing", false, true, 50, 61, Grab_None},
      {"the centre, editing", true, true, 50, 40, Grab_Centre},
      {"the centre, not editing, moving", false, true, 50, 40, Grab_Move},
      {"the centre, neither", false, false, 50, 40, Grab_None},
      {"a spoke beyond the corner, editing", true, true, 5, 10, Grab_Rotate},
      {"a spoke beyond the corner, not editing", false, true, 5, 10, Grab_None},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    s.set_SelectionShape(Shape_Rectangle);
    s.Set_Rectangle_Points(20, 20, 80, 60);
    s.set_AllowEdit(c.edit);
    s.set_AllowMove(c.move);
    EXPECT_EQ(s.Selection_Hit_Test(c.x, c.y).Grab_Kind, c.kind);
  }
}

TEST_F(SelectionHitTest, TheInsideIsBoundedByThePixelInclusiveBox) {
  s.set_SelectionShape(Shape_Rectangle);
  s.Set_Rectangle_Points(10, 10, 70, 50);  // box (10, 10, 69, 49)
  struct Case {
    float x, y;
    bool inside;
  };
  // The far sides are one less than the corner coordinates: 69 and 49 are inside, while 69.5 and
  // 49.5 are already out although the corner is at (70, 50).
  for (const Case& c : std::vector<Case>{
           {40, 30, true}, {69, 30, true}, {69.5f, 30, false}, {9.9f, 30, false},
           {40, 49, true}, {40, 49.5f, false}, {100, 30, false}}) {
    SCOPED_TRACE(std::to_string(c.x) + ", " + std::to_string(c.y));
    EXPECT_EQ(s.Point_Inside_Shape(c.x, c.y), c.inside);
  }
  // A turned rectangle: the box's corners are outside.
  s.Rotate_All_Points(40, 30, 0.5);
  EXPECT_TRUE(s.Point_Inside_Shape(40, 30));
  float l = 0, t = 0, r = 0, b = 0;
  // The box is read after the turn. One unit in from two of its opposite corners there is still no
  // shape, so an inside test that looked at the box alone would fail here.
  s.GetSelectionBoundingBox(l, t, r, b);
  EXPECT_FALSE(s.Point_Inside_Shape(l + 1, t + 1));
  EXPECT_FALSE(s.Point_Inside_Shape(r - 1, b - 1));
  // An open polyline is not closed before its inside is taken.
  Lay_Out_Shape(s, Shape_Polyline, {{10, 10, 'a'}, {70, 10, 'a'}, {70, 50, 'a'}}, 0);
  // The straight line from the last point (70, 50) back to the first (10, 10) bounds the inside.
  // At x = 60 it passes y = 43.3, so (60, 20) lies within the triangle; at x = 20 it passes y =
  // 16.7, so (20, 40) lies beyond it.
  EXPECT_TRUE(s.Point_Inside_Shape(60, 20));
  EXPECT_FALSE(s.Point_Inside_Shape(20, 40));
}

TEST_F(SelectionHitTest, TheKeptRegionAnswersAsANewOneWould) {
  // Counted before any selection of this test has traced a region, so the last check can demand
  // exactly this number again.
  const auto regions = platform::live_objects(platform::ObjectKind::Region);
  {
    zanGeometricSelection kept;
    kept.set_SelectionPicture(&picture());
    // Each step changes what the traced outline would be; the answers must follow.
    const std::vector<std::pair<std::string, std::function<void()>>> steps = {
        {"a rectangle",
         [&] {
           kept.set_SelectionShape(Shape_Rectangle);
           kept.Set_Rectangle_Points(10, 10, 70, 50);
         }},
        {"the same again", [] {}},
        {"turned", [&] { kept.Rotate_All_Points(40, 30, 0.4); }},
        {"zoomed in and scrolled", [&] { Show(2.0f, 60, 40); }},
        {"the view moved", [&] { picture().Move(0, 0, 160, 120); }},
        {"a corner pulled in", [&] { kept.State().Points[3] = {40, 30, Anchor_Point, true}; }},
        {"an ellipse in the same box",
         [&] {
           kept.set_SelectionShape(Shape_Ellipse);
           kept.Set_Ellipse_Points(10, 10, 70, 50);
         }},
        {"a polyline, open",
         [&] {
           Lay_Out_Shape(kept, Shape_Polyline,
                         {{10, 10, 'a'}, {70, 10, 'a'}, {70, 50, 'a'}, {10, 50, 'a'}}, 0);
         }},
        {"the same points as a closed polyspline",
         [&] {
           Lay_Out_Shape(kept, Shape_Polyspline,
                         {{10, 10, 'a'}, {70, 10, 'c'}, {70, 50, 'c'}, {10, 50, 'a'}}, 1);
         }},
    };
    // The steps build on each other, so their order matters: the turn acts on the rectangle before
    // it, and the pulled corner on the turned one. The step that changes nothing asks the same
    // questions of an unchanged selection.
    for (const auto& [name, change] : steps) {
      SCOPED_TRACE(name);
      change();
      // A selection with the same state and no kept region gives the answers to match.
      zanGeometricSelection fresh;
      fresh.set_SelectionPicture(&picture());
      // The state is copied after the change, so both selections describe the same outline and
      // differ just in what they have answered before.
      fresh.State() = kept.State();
      // The grid runs from 2 units before the first corner to 2 units past the far one, so it
      // crosses the outline from both sides. A region left over from an earlier step shows up as a
      // differing answer.
      for (float y = 8; y <= 52; y += 2.5f) {
        for (float x = 8; x <= 72; x += 2.5f) {
          ASSERT_EQ(kept.Point_Inside_Shape(x, y), fresh.Point_Inside_Shape(x, y)) << x << ", " << y;
        }
      }
    }
    // The last curve bulges to x = 55 at y = 30, so its outline covers (40, 30). Without a picture
    // the answer has to be false all the same, and not come from the region kept until now.
    kept.set_SelectionPicture(nullptr);
    EXPECT_FALSE(kept.Point_Inside_Shape(40, 30));
  }
  // The kept region goes with its selection.
  EXPECT_EQ(platform::live_objects(platform::ObjectKind::Region), regions);
}

TEST_F(SelectionHitTest, ASpokeRotatesBeyondTheCornerAndTheInsideWinsWithinTheShape) {
  s.set_SelectionShape(Shape_Rectangle);
  s.Set_Rectangle_Points(20, 20, 80, 60);  // centre (50, 40), corner 1 (20, 20)
  // Half-way out along the ray from the centre through corner 1, past the corner.
  Grab_Info g = s.Selection_Hit_Test(5, 10);
  EXPECT_EQ(g.Grab_Kind, Grab_Rotate);
  EXPECT_EQ(g.First_Index, 1);
  EXPECT_NEAR(g.Handle.X, 5, 1e-3);
  EXPECT_NEAR(g.Handle.Y, 10, 1e-3);
  // On the same spoke inside the shape the move wins; without moving the spoke is held.
  EXPECT_EQ(s.Selection_Hit_Test(35, 30).Grab_Kind, Grab_Move);
  s.set_AllowMove(false);
  // (35, 30) is half-way from the centre to corner 1. The handle goes out to the corner instead of
  // staying under the position.
  g = s.Selection_Hit_Test(35, 30);
  EXPECT_EQ(g.Grab_Kind, Grab_Rotate);
  EXPECT_FLOAT_EQ(g.Handle.X, 20);  // the spoke ends at the corner
  EXPECT_FLOAT_EQ(g.Handle.Y, 20);
  // Without rotation there are no spokes.
  s.set_AllowRotation(false);
  // The rotation centre is reset after rotation is switched off and before the spoke is tried
  // again, at the position that gave Grab_Rotate above.
  s.Reset_Rotation_Centre();
  EXPECT_EQ(s.Selection_Hit_Test(5, 10).Grab_Kind, Grab_None);
}

TEST_F(SelectionHitTest, TheRotationHandleIsTheFootButNeverNearerThanTheCorner) {
  s.set_SelectionShape(Shape_Rectangle);
  s.Set_Rectangle_Points(0, 0, 40, 40);  // centre (20, 20), corner 3 (40, 40)
  struct Case {
    std::string name;
    float px, py;
    float hx, hy;
  };
  // The spoke to corner 3 runs along (1, 1). For (60, 50) the offset from the centre is (40, 30),
  // whose foot is 35 along each axis, giving (55, 55). For (30, 30) the foot is nearer than the
  // corner, so the corner is used. For (0, 10) the foot falls behind the centre, and the handle is
  // the centre.
  const std::vector<Case> cases = {
      {"between the centre and the corner", 30, 30, 40, 40},
      {"beyond the corner", 60, 50, 55, 55},
      {"behind the centre", 0, 10, 20, 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Selection_Point handle;
    s.Get_Rotation_Handle_Point(handle, 3, c.px, c.py);
    EXPECT_NEAR(handle.X, c.hx, 1e-3);
    EXPECT_NEAR(handle.Y, c.hy, 1e-3);
  }
}

TEST_F(SelectionHitTest, WithAStampHeldOnlyTheStampPointAndTheInsideAreTested) {
  s.set_SelectionShape(Shape_Rectangle);
  s.Set_Rectangle_Points(20, 20, 80, 60);
  // The stamp is set straight in the state, which is enough for hit testing: no bitmap is needed.
  s.State().Stamp_Sampled = true;
  s.State().Stamp_Point.X = 100;
  s.State().Stamp_Point.Y = 40;
  // The corner (20, 20) now counts as inside and gives a move, while (80, 60) is just past the
  // inside and gives nothing. The stamp's reach is a square too, since (108, 32) is 8 away on both
  // axes and still hits.
  Expect_Hits(s, {
                     {"a corner", 20, 20, Grab_Move},
                     {"a corner outside the box", 80, 60, Grab_None},
                     {"the centre", 50, 40, Grab_Move},
                     {"a spoke", 5, 10, Grab_None},
                     {"8 pixels from the stamp point", 108, 32, Grab_Stamp},
                     {"9 pixels from it", 109, 40, Grab_None},
                 });
  // Unlike corners and edges, the stamp point can still be taken hold of without editing.
  s.set_AllowEdit(false);
  Expect_Hits(s, {{"the stamp point without editing", 100, 40, Grab_Stamp}});
}

TEST_F(SelectionHitTest, BezierEdgesAreHitAlongTheCurve) {
  s.set_SelectionShape(Shape_Ellipse);
  s.Set_Ellipse_Points(10, 10, 90, 50);  // centre (50, 30), radii 40 and 20
  // The cosine and sine of 45 degrees, which gives points half-way round a quarter of the ellipse.
  // With y growing downwards, 30 - 20 * c is above the centre.
  const float c = static_cast<float>(std::sqrt(0.5));
  // On the curve between the top (1) and the right (4) anchors, and 2 units outside it.
  Grab_Info g = s.Selection_Hit_Test(50 + 40 * c, 30 - 20 * c);
  EXPECT_EQ(g.Grab_Kind, Grab_Edge);
  EXPECT_EQ(g.First_Index, 1);
  EXPECT_EQ(g.Last_Index, 4);
  // The position is at the middle of the quarter, so the fraction must be near one half; the wide
  // limits leave room for measuring along straight pieces.
  EXPECT_GT(s.Grab_Edge_Fraction(), 0.3f);
  EXPECT_LT(s.Grab_Edge_Fraction(), 0.7f);
  // The opposite quarter, from the bottom anchor 7 to the left anchor 10. Anchors are three apart
  // because two control points lie between them.
  g = s.Selection_Hit_Test(50 - 40 * c, 30 + 20 * c);
  EXPECT_EQ(g.Grab_Kind, Grab_Edge);
  EXPECT_EQ(g.First_Index, 7);
  EXPECT_EQ(g.Last_Index, 10);
  // A box corner lies outside the curve and the spokes.
  EXPECT_EQ(s.Selection_Hit_Test(12, 12).Grab_Kind, Grab_None);

  // A curve along its chord: 30 long, hit on its first half piece of three points.
  float length = 0, fraction = 0;
  bool hit = false;
  const Selection_Point p0{0, 0}, p1{10, 0}, p2{20, 0}, p3{30, 0};
  s.Hit_Bezier_Segment(p0, p1, p2, p3, 15, 2, length, fraction, hit);
  EXPECT_TRUE(hit);
  EXPECT_FLOAT_EQ(length, 30);
  EXPECT_FLOAT_EQ(fraction, 0.5f);
  // The position is now 4 from the curve, past the reach of 3. Variables from the hit above are
  // passed in again, so this also shows that the call resets them: the length is 30 and not 60,
  // the hit is cleared and the fraction returns to 0.
  s.Hit_Bezier_Segment(p0, p1, p2, p3, 15, 4, length, fraction, hit);
  EXPECT_FALSE(hit);
  EXPECT_FLOAT_EQ(length, 30);
  EXPECT_FLOAT_EQ(fraction, 0);
}

TEST_F(SelectionHitTest, FlatteningFollowsTheCurveWithinOneUnit) {
  std::vector<Selection_Point> list;
  bool started = false;
  // Control points on the chord: the start, the middle and the end.
  s.Flatten_Selection_Bezier({0, 0}, {10, 0}, {20, 0}, {30, 0}, list, started);
  ASSERT_EQ(list.size(), 3u);
  EXPECT_TRUE(started);
  EXPECT_FLOAT_EQ(list[1].X, 15);
  EXPECT_FLOAT_EQ(list[2].X, 30);

  // A quarter circle of radius 200: every point within a unit of the circle, pieces short.
  const float k = static_cast<float>(Ellipse_Kappa * 200);
  // The list and the flag still hold the previous result. The checks on both ends show that a call
  // starts the list again instead of adding to it.
  s.Flatten_Selection_Bezier({200, 0}, {200, k}, {k, 200}, {0, 200}, list, started);
  ASSERT_GT(list.size(), 8u);
  EXPECT_FLOAT_EQ(list.front().X, 200);
  EXPECT_FLOAT_EQ(list.back().Y, 200);
  for (std::size_t i = 0; i < list.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(std::hypot(list[i].X, list[i].Y), 200.0, 1.0);
    if (i > 0) {
      // The arc is about 314 units long, so pieces under 40 need at least eight of them, in line
      // with the size asked for above.
      EXPECT_LT(Get_Distance(list[i - 1].X, list[i - 1].Y, list[i].X, list[i].Y), 40);
    }
  }
}

TEST_F(SelectionHitTest, ACurveThatNeverFlattensStillEnds) {
  // Comparisons with NaN are false, and halving a curve with an infinite point soon yields NaN as
  // well, so a test for flatness may never succeed. Something other than flatness has to end the
  // halving.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  for (const float bad : {nan, inf}) {
    SCOPED_TRACE(bad);
    std::vector<Selection_Point> list;
    bool started = false;
    s.Flatten_Selection_Bezier({0, 0}, {bad, 5}, {20, 5}, {30, 0}, list, started);
    // Sixteen rounds of halving give at most 65536 pieces, and with the start point 65537 points.
    EXPECT_LE(list.size(), 65537u);
    EXPECT_FLOAT_EQ(list.front().X, 0);
    EXPECT_FLOAT_EQ(list.back().X, 30);
    // The depth count is back at the start: a flat curve flattens to three points again.
    s.Flatten_Selection_Bezier({0, 0}, {10, 0}, {20, 0}, {30, 0}, list, started);
    EXPECT_EQ(list.size(), 3u);
  }
  // Hit testing such an edge returns too.
  Lay_Out_Shape(s, Shape_Polyspline, {{0, 0, 'a'}, {nan, 5, 'c'}, {20, 5, 'c'}, {30, 0, 'a'}}, 0);
  float length = 0, fraction = 0;
  EXPECT_FALSE(s.Hit_Shape_Edge(1, 4, 100, 100, length, fraction));
}

}  // namespace
}  // namespace korvo
