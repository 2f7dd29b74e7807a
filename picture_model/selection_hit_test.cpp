// What lies under the mouse: point handles, edges (Bezier edges through their flattening), the
// rotation centre, the stamp point, the inside and the rotation spokes.
#include <algorithm>
#include <cmath>
#include <utility>

#include "picture_model/geometric_selection.h"
#include "picture_model/picture_numbers.h"
#include "picture_model/zan_picture.h"
#include "platform/gdi/region.h"

namespace korvo {

namespace {

// Halving stops here: a curve within a picture's or a view's reach is flat long before.
constexpr std::int32_t Max_Flatten_Depth = 16;

float Mid(float a, float b) { return static_cast<float>((static_cast<double>(a) + b) / 2.0); }

// Only the position is computed; the kind and the handle keep their defaults, which is enough for
// flattening.
Selection_Point Mid_Point(const Selection_Point& a, const Selection_Point& b) {
  Selection_Point m;
  m.X = Mid(a.X, b.X);
  m.Y = Mid(a.Y, b.Y);
  return m;
}

}  // namespace

// The tests run in order of priority and the first match wins: control points, anchors, edges, the
// rotation centre, the stamp point, the inside, and last the spokes. The inside comes after the
// handles because it would otherwise hide those lying over the shape. Both indices stay -1 unless
// a point, an edge or a spoke is hit. An edge hit also stores its fraction in Grab_Edge_Fraction_,
// so this is more than a query.
Grab_Info zanGeometricSelection::Selection_Hit_Test(float X, float Y) {
  Grab_Info g;
  g.Grab_Kind = Grab_None;
  g.First_Index = g.Last_Index = -1;
  g.Handle.Point_Kind = Centre_Point;
  g.Handle.Has_Handle = true;
  auto point_grab = [&](std::int32_t kind, std::int32_t index) {
    g.Grab_Kind = kind;
    g.First_Index = g.Last_Index = index;
    return g;
  };
  // Once a stamp has been sampled the outline is no longer editable: points, edges, centre and
  // spokes drop out, and the stamp point and the inside remain.
  const bool editable = S_.AllowEdit && !S_.Stamp_Sampled;
  if (editable) {
    // Control points go first, so one that lies on top of an anchor can still be pulled away from
    // it.
    for (const std::int32_t kind : {Control_Point, Anchor_Point}) {
      for (std::int32_t k = 1; k <= S_.Point_Count && Is_Valid_Point_Index(k); ++k) {
        if (S_.Points[static_cast<std::size_t>(k)].Point_Kind == kind && Hit_Point_Handle(k, X, Y))
          return point_grab(Grab_Point, k);
      }
    }
    for (const auto& [i, j] : Edges()) {
      float length = 0, fraction = 0;
      if (Hit_Shape_Edge(i, j, X, Y, length, fraction)) {
        g.Grab_Kind = Grab_Edge;
        g.First_Index = i;
        g.Last_Index = j;
        Grab_Edge_Fraction_ = fraction;
        return g;
      }
    }
  }
  const bool spokes = Can_Rotate() && editable && S_.Rotation_Centre.Has_Handle;
  if (spokes && Picture_) {
    // The mouse position is in image units, so the arm length is converted before it is compared.
    const float reach = Picture_->ImageDeltaX(Get_Centre_Arm_Length());
    if (Get_Distance(S_.Rotation_Centre.X, S_.Rotation_Centre.Y, X, Y) <= reach) {
      g.Grab_Kind = Grab_Centre;
      return g;
    }
  }
  if (S_.Stamp_Sampled) {
    // The stamp point is hit within a square reaching 8 converted units to each side. Without a
    // picture the margin is 0 and the position has to match exactly.
    const float m = Picture_ ? Picture_->ImageDeltaX(8.0f) : 0.0f;
    const Selection_Point& sp = S_.Stamp_Point;
    if (sp.X - m <= X && X <= sp.X + m && sp.Y - m <= Y && Y <= sp.Y + m) {
      g.Grab_Kind = Grab_Stamp;
      return g;
    }
  }
  if (S_.AllowMove && Point_Inside_Shape(X, Y)) {
    g.Grab_Kind = Grab_Move;
    return g;
  }
  // Coming after the inside test, a spoke can be grabbed within the shape only where moving is not
  // allowed.
  if (spokes) {
    for (std::int32_t k = 1; k <= S_.Point_Count && Is_Valid_Point_Index(k); ++k) {
      const Selection_Point& p = S_.Points[static_cast<std::size_t>(k)];
      if (p.Point_Kind != Anchor_Point || !p.Has_Handle) continue;
      // The handle is worked out for this mouse position before the test, because the spoke's
      // outer end depends on it. On a hit it stays in the result.
      Get_Rotation_Handle_Point(g.Handle, k, X, Y);
      float fraction = 0;
      if (Hit_Line_Segment(S_.Rotation_Centre.X, S_.Rotation_Centre.Y, g.Handle.X, g.Handle.Y, X,
                           Y, -1, fraction))
        return point_grab(Grab_Rotate, k);
    }
    // The loop has left the last spoke's end in the handle; a miss must not report it.
    g.Handle.X = g.Handle.Y = 0;
  }
  return g;
}

// The distance is measured in the view's units, which keeps the grab area the same size on screen
// at any zoom. It is a square of GrabDistance_ to each side, not a circle.
bool zanGeometricSelection::Hit_Point_Handle(std::int32_t Index, float X, float Y) const {
  if (!Is_Valid_Point_Index(Index) || !Picture_) return false;
  const Selection_Point& p = S_.Points[static_cast<std::size_t>(Index)];
  return Picture_->ControlDeltaX(std::fabs(p.X - X)) <= GrabDistance_ &&
         Picture_->ControlDeltaY(std::fabs(p.Y - Y)) <= GrabDistance_ && p.Has_Handle;
}

// A negative Tolerance stands for the grab distance converted to image units, or 0 without a
// picture; other values are used as they are. Fraction says how far along the segment the foot
// lies, counted from the first end.
bool zanGeometricSelection::Hit_Line_Segment(float X1, float Y1, float X2, float Y2, float PX,
                                             float PY, float Tolerance, float& Fraction) const {
  Fraction = 0;
  float t = Tolerance;
  if (t < 0) t = Picture_ ? Picture_->ImageDeltaX(GrabDistance_) : 0.0f;
  // A hit has its foot within the segment's box widened by T and lies within T of the foot, so
  // a position farther than 2 T from the box misses: most pieces of an outline are passed
  // over here without the perpendicular's arithmetic (the margin covers its rounding).
  const float margin = 2.001f * t + 1e-4f;
  if (PX < std::min(X1, X2) - margin || PX > std::max(X1, X2) + margin ||
      PY < std::min(Y1, Y2) - margin || PY > std::max(Y1, Y2) + margin)
    return false;
  float fx = 0, fy = 0;
  const float d = Get_Point_Line_Distance(X1, Y1, X2, Y2, PX, PY, fx, fy);
  // The distance is to the endless line, so the foot must also lie within the segment's box
  // widened by t. Both orders of the ends are tried, as neither is known to be the smaller. With
  // ends (0, 0) and (100, 0) and t = 5, the position (103, 3) has its foot at (103, 0) and hits,
  // with a Fraction of 1.03.
  const bool hit = d <= t && ((X1 - t <= fx && fx <= X2 + t) || (X2 - t <= fx && fx <= X1 + t)) &&
                   ((Y1 - t <= fy && fy <= Y2 + t) || (Y2 - t <= fy && fy <= Y1 + t));
  if (!hit) return false;
  // The fraction is taken along x and along y just for a vertical segment, which avoids a division
  // by zero. If both ends coincide there is no direction, and the middle is reported.
  if (X2 != X1) {
    Fraction = std::fabs((fx - X1) / (X2 - X1));
  } else if (Y2 != Y1) {
    Fraction = std::fabs((fy - Y1) / (Y2 - Y1));
  } else {
    Fraction = 0.5f;
  }
  return true;
}

void zanGeometricSelection::Append_Flattened_Point(std::vector<Selection_Point>& List,
                                                   const Selection_Point& P, bool& Started) {
  if (!Started) List.clear();
  List.push_back(P);
  Started = true;
}

// The curve is split at its middle, and each half that is not yet flat is split again. The
// outermost call puts P0 into the list and the levels below append end points only, so the list
// runs from P0 to P3 without repeats. The split comes before the flatness test, so even a straight
// curve gives three points: P0, the middle and P3.
void zanGeometricSelection::Flatten_Selection_Bezier(const Selection_Point& P0,
                                                     const Selection_Point& P1,
                                                     const Selection_Point& P2,
                                                     const Selection_Point& P3,
                                                     std::vector<Selection_Point>& List,
                                                     bool& Started) const {
  // Depth 0 marks the outermost call. The counter is a member shared by all levels and must be
  // back at 0 at the end, or the next curve would be appended to the old list. An early return
  // added below would have to lower it too.
  if (Flatten_Depth_ == 0) {
    List.assign(1, P0);
    Started = true;
  }
  ++Flatten_Depth_;
  const Selection_Point q1 = P0, q7 = P3;
  // Repeated midpoints divide the curve exactly: q1 to q4 are the Bezier points of the first half,
  // q4 to q7 those of the second, and q4 lies on the curve.
  const Selection_Point q2 = Mid_Point(P0, P1), q6 = Mid_Point(P2, P3), m = Mid_Point(P1, P2);
  const Selection_Point q3 = Mid_Point(q2, m), q5 = Mid_Point(m, q6);
  const Selection_Point q4 = Mid_Point(q3, q5);
  // At the last level a half counts as flat whatever its control points say.
  const bool last_level = Flatten_Depth_ >= Max_Flatten_Depth;
  auto flat = [&](const Selection_Point& a, const Selection_Point& b, const Selection_Point& c1,
                  const Selection_Point& c2) {
    float fraction = 0;
    // A half is flat when both its control points lie within 1 image unit of the chord. The
    // segment test also refuses control points well past the chord's ends, where the curve could
    // double back.
    return last_level || (Hit_Line_Segment(a.X, a.Y, b.X, b.Y, c1.X, c1.Y, 1, fraction) &&
                          Hit_Line_Segment(a.X, a.Y, b.X, b.Y, c2.X, c2.Y, 1, fraction));
  };
  // The first half must be finished before the second, since the list is built in the order of the
  // curve.
  if (flat(q1, q4, q2, q3)) {
    Append_Flattened_Point(List, q4, Started);
  } else {
    Flatten_Selection_Bezier(q1, q2, q3, q4, List, Started);
  }
  if (flat(q4, q7, q5, q6)) {
    Append_Flattened_Point(List, q7, Started);
  } else {
    Flatten_Selection_Bezier(q4, q5, q6, q7, List, Started);
  }
  --Flatten_Depth_;
}

// Length is that of the whole flattened curve, hit or not. Fraction comes from the number of the
// piece that was hit; where on that piece the mouse lies is not used.
void zanGeometricSelection::Hit_Bezier_Segment(const Selection_Point& P0, const Selection_Point& P1,
                                               const Selection_Point& P2,
                                               const Selection_Point& P3, float PX, float PY,
                                               float& Length, float& Fraction, bool& Hit) const {
  Length = 0;
  Fraction = 0;
  Hit = false;
  std::vector<Selection_Point> list;
  bool started = false;
  Flatten_Selection_Bezier(P0, P1, P2, P3, list, started);
  const std::size_t n = list.size();
  double length = 0;
  for (std::size_t k = 0; k + 1 < n; ++k) {
    const Selection_Point& a = list[k];
    const Selection_Point& b = list[k + 1];
    length += Get_Distance(a.X, a.Y, b.X, b.Y);
    float piece_fraction = 0;
    // The first piece that is hit decides. The loop goes on after it because the length still has
    // to be summed.
    if (!Hit && Hit_Line_Segment(a.X, a.Y, b.X, b.Y, PX, PY, -1, piece_fraction)) {
      Hit = true;
      // Piece k counted from 1, of n points.
      Fraction = static_cast<float>((static_cast<double>(k + 1) + 0.5) / static_cast<double>(n));
    }
  }
  Length = static_cast<float>(length);
}

// Length is filled in for an existing edge even on a miss. For a pair that is no edge both results
// are left untouched, so callers should give them starting values.
bool zanGeometricSelection::Hit_Shape_Edge(std::int32_t I, std::int32_t J, float PX, float PY,
                                           float& Length, float& Fraction) const {
  const auto at = [&](std::int32_t k) -> const Selection_Point& {
    return S_.Points[static_cast<std::size_t>(k)];
  };
  switch (Segment_Kind(I, J)) {
    case 1:
      Length = Get_Distance(at(I).X, at(I).Y, at(J).X, at(J).Y);
      return Hit_Line_Segment(at(I).X, at(I).Y, at(J).X, at(J).Y, PX, PY, -1, Fraction);
    case 2: {
      const std::int32_t after = Wrap_Point_Index(I + 1);
      const std::int32_t before = Wrap_Point_Index(J - 1);
      // With a single control point between the anchors, as for I = 1 and J = 3, after and before
      // are both 2. The end anchor then serves as the second control point.
      const Selection_Point& b = after == before ? at(J) : at(before);
      bool hit = false;
      Hit_Bezier_Segment(at(I), at(after), b, at(J), PX, PY, Length, Fraction, hit);
      return hit;
    }
    default:
      return false;
  }
}

// Two equal keys mean the same outline in the view, so Point_Inside_Shape can keep its region. The
// positions are taken in the view's coordinates because the region is made in them. An ellipse
// gives 3 + 3 * 12 = 39 numbers.
std::vector<std::int32_t> zanGeometricSelection::Outline_Key() const {
  std::vector<std::int32_t> key = {S_.SelectionShape, S_.Shape_Closed, S_.Point_Count};
  // A negative count would turn into a huge size in the cast, hence the maximum with 0.
  key.reserve(3 + 3 * static_cast<std::size_t>(std::max(S_.Point_Count, 0)));
  for (std::int32_t k = 1; k <= S_.Point_Count && Is_Valid_Point_Index(k); ++k) {
    std::int32_t x = 0, y = 0;
    Get_Point_Control_XY(k, x, y);
    key.insert(key.end(), {S_.Points[static_cast<std::size_t>(k)].Point_Kind, x, y});
  }
  return key;
}

// The region is kept between calls, so a moving mouse does not rebuild it while the outline stays
// the same. If building gives no region the answer is no, and the next call tries again.
bool zanGeometricSelection::Point_Inside_Shape(float X, float Y) {
  // Outside the box nothing is inside, whatever a region made at this zoom would say.
  float left = 0, top = 0, right = 0, bottom = 0;
  GetSelectionBoundingBox(left, top, right, bottom);
  if (!(left <= X && X <= right && top <= Y && Y <= bottom) || !Picture_) return false;
  std::vector<std::int32_t> key = Outline_Key();
  if (!Inside_Region_ || key != Inside_Region_Key_) {
    Build_Outline_Region();
    if (Inside_Region_) platform::DeleteObject(Inside_Region_);
    // The handle changes owner: the old region is deleted first, and Outline_Region_ is emptied so
    // that the same region is not held in two places.
    Inside_Region_ = std::exchange(Outline_Region_, nullptr);
    Inside_Region_Key_ = std::move(key);
  }
  if (!Inside_Region_) return false;
  // The region lives in whole view pixels, so the position is converted and rounded before the
  // test.
  return platform::PtInRegion(Inside_Region_, picture_numbers::Round_Long(Picture_->ControlX(X)),
                              picture_numbers::Round_Long(Picture_->ControlY(Y)));
}

// The mouse is dropped perpendicularly onto the line through centre and anchor, and the three
// distances tell where the foot lies. With the centre at (0, 0) and the anchor at (10, 0), a mouse
// at (4, 1) gives the anchor, one at (15, 1) gives (15, 0), and one at (-3, 1) gives the centre. A
// spoke can therefore be grabbed beyond its anchor, but not behind the centre. A bad index leaves
// Handle unchanged.
void zanGeometricSelection::Get_Rotation_Handle_Point(Selection_Point& Handle, std::int32_t I,
                                                      float PX, float PY) const {
  if (!Is_Valid_Point_Index(I)) return;
  const Selection_Point& p = S_.Points[static_cast<std::size_t>(I)];
  const Selection_Point& c = S_.Rotation_Centre;
  float fx = 0, fy = 0;
  Get_Perpendicular_Foot(p.X, p.Y, c.X, c.Y, PX, PY, fx, fy);
  Handle.X = fx;
  Handle.Y = fy;
  const float pf = Get_Distance(p.X, p.Y, fx, fy);
  const float cf = Get_Distance(c.X, c.Y, fx, fy);
  const float cp = Get_Distance(c.X, c.Y, p.X, p.Y);
  if (pf + cf <= cp) {
    // The foot lies between the centre and the anchor: the spoke ends at the anchor.
    Handle.X = p.X;
    Handle.Y = p.Y;
  } else if (pf + cp <= cf) {
    // Beyond the anchor: the spoke reaches the foot.
  } else {
    // Behind the centre.
    Handle.X = c.X;
    Handle.Y = c.Y;
  }
}

}  // namespace korvo
