// Lines, polylines and polysplines: built click by click behind a rubber-band point, closed on
// their first anchor or by a double click, and edited point by point afterwards (points and
// edges dragged, smooth handles pulled out of an anchor, points deleted and inserted with the
// right button). The list operations keep every anchor together with the control points it
// owns.
#include <algorithm>
#include <cmath>
#include <limits>

#include "foundation/geometry.h"
#include "picture_model/geometric_selection.h"

namespace korvo {

namespace {

constexpr std::int16_t Left_Button_Bit = 1;
constexpr std::int16_t Right_Button_Bit = 2;
// The halving that finds where a click lies on a curved edge stops after this many steps
// even when it never comes within GrabDistance (a click far off the curve at a small zoom).
constexpr std::int32_t Max_Halving_Steps = 1000;
// How near a flattened curve's piece a point must lie to be placed on it.
constexpr float Curve_Place_Tolerance = 2.0f;

Selection_Point Lerp(const Selection_Point& a, const Selection_Point& b, float t) {
  Selection_Point p;
  Interpolate_Point(a.X, a.Y, b.X, b.Y, t, p.X, p.Y);
  return p;
}

// Where along the segment the foot of the perpendicular from (px, py) lies: 0 at a, 1 at b,
// outside 0 .. 1 beyond the ends; 0 for a segment without length.
double Foot_Fraction(const Selection_Point& a, const Selection_Point& b, float px, float py) {
  const double dx = static_cast<double>(b.X) - a.X;
  const double dy = static_cast<double>(b.Y) - a.Y;
  const double length2 = dx * dx + dy * dy;
  if (!(length2 > 0)) return 0;
  return ((px - a.X) * dx + (py - a.Y) * dy) / length2;
}

}  // namespace

// ---- The point list ----

void zanGeometricSelection::Append_Point(float X, float Y, std::int32_t Kind, bool With_Handle) {
  ++S_.Point_Count;
  Resize_Points(S_.Point_Count);
  Selection_Point& p = S_.Points[static_cast<std::size_t>(S_.Point_Count)];
  p = Selection_Point{};
  p.X = X;
  p.Y = Y;
  p.Point_Kind = Kind;
  p.Has_Handle = With_Handle;
}

std::int32_t zanGeometricSelection::Insert_Point(std::int32_t Index) {
  const std::int32_t old_count = S_.Point_Count;
  ++S_.Point_Count;
  const std::int32_t j = Wrap_Point_Index(Index);
  if (j < 1 || j > S_.Point_Count) {
    S_.Point_Count = old_count;  // an index one wrap cannot bring inside opens no place
    return -1;
  }
  Resize_Points(old_count);
  Selection_Point copy = j <= old_count ? S_.Points[static_cast<std::size_t>(j)] : Selection_Point{};
  copy.Has_Handle = false;
  S_.Points.insert(S_.Points.begin() + j, copy);
  if (Grab_.First_Index >= j) ++Grab_.First_Index;
  if (Grab_.Last_Index >= j) ++Grab_.Last_Index;
  return j;
}

bool zanGeometricSelection::Is_Own_Control_Point(std::int32_t C, std::int32_t A) const {
  if (!Is_Valid_Point_Index(C) || !Is_Valid_Point_Index(A)) return false;
  const auto kind = [&](std::int32_t i) {
    return Is_Valid_Point_Index(i) ? S_.Points[static_cast<std::size_t>(i)].Point_Kind : -1;
  };
  if (kind(C) != Control_Point || kind(A) != Anchor_Point) return false;
  const bool owner_is_next = S_.Points[static_cast<std::size_t>(C)].Owner_Is_Next;
  if (C == Wrap_Point_Index(A - 1) &&
      (kind(Wrap_Point_Index(C - 1)) == Control_Point || owner_is_next))
    return true;
  return C == Wrap_Point_Index(A + 1) &&
         (kind(Wrap_Point_Index(C + 1)) == Control_Point || !owner_is_next);
}

void zanGeometricSelection::Delete_Anchor(std::int32_t A) {
  if (!Is_Valid_Point_Index(A) ||
      S_.Points[static_cast<std::size_t>(A)].Point_Kind != Anchor_Point)
    return;
  std::int32_t p = Wrap_Point_Index(A - 1);
  std::int32_t n = Wrap_Point_Index(A + 1);
  const bool delete_p = Is_Own_Control_Point(p, A);
  // With two points the one before and the one after are the same point: it goes once.
  const bool delete_n = Is_Own_Control_Point(n, A) && n != p;
  Delete_Point(A);
  if (p > A) --p;
  if (n > A) --n;
  if (delete_n) {
    Delete_Point(n);
    if (p > n) --p;
  }
  if (delete_p) Delete_Point(p);
}

// ---- Dragging points and edges ----

void zanGeometricSelection::Pull_Control_Points(std::int32_t A, float X, float Y) {
  if (!Is_Valid_Point_Index(A) ||
      S_.Points[static_cast<std::size_t>(A)].Point_Kind != Anchor_Point)
    return;
  std::int32_t b = Wrap_Point_Index(A - 1);
  if (!Is_Own_Control_Point(b, A)) {
    b = Insert_Point(A);
    if (b < 0) return;
    if (A >= b) ++A;
  }
  std::int32_t e = Wrap_Point_Index(A + 1);
  if (!Is_Own_Control_Point(e, A)) {
    e = Insert_Point(A + 1);
    if (e < 0) return;
    if (A >= e) ++A;
    if (b >= e) ++b;
  }
  auto& pts = S_.Points;
  auto& before = pts[static_cast<std::size_t>(b)];
  auto& after = pts[static_cast<std::size_t>(e)];
  before.Point_Kind = Control_Point;
  before.Has_Handle = true;
  before.Owner_Is_Next = true;
  after.Point_Kind = Control_Point;
  after.Has_Handle = true;
  after.Owner_Is_Next = false;

  const Selection_Point anchor = pts[static_cast<std::size_t>(A)];
  float dx = X - anchor.X;
  float dy = Y - anchor.Y;
  if (S_.Shape_Closed != 0) {
    // The control point on the side the mouse points to follows it.
    const double mouse = Get_Vector_Angle(anchor.X, anchor.Y, X, Y);
    const auto turn_to = [&](std::int32_t neighbour) {
      if (!Is_Valid_Point_Index(neighbour) || neighbour == A) return 0.0;
      const Selection_Point& q = pts[static_cast<std::size_t>(neighbour)];
      return Get_Angle_Difference(mouse, Get_Vector_Angle(anchor.X, anchor.Y, q.X, q.Y));
    };
    if (turn_to(Find_Anchor_Point(A + 1, 1)) > turn_to(Find_Anchor_Point(A - 1, -1))) {
      dx = -dx;
      dy = -dy;
    }
  }
  before.X = anchor.X - dx;
  before.Y = anchor.Y - dy;
  after.X = anchor.X + dx;
  after.Y = anchor.Y + dy;
}

void zanGeometricSelection::Drag_Point_Or_Edge(float X, float Y) {
  const float dx = X - Last_Mouse_.X;
  const float dy = Y - Last_Mouse_.Y;
  auto& pts = S_.Points;
  const auto at = [&](std::int32_t i) -> Selection_Point& { return pts[static_cast<std::size_t>(i)]; };
  const auto shift = [&](std::int32_t i, double wx, double wy) {
    at(i).X = static_cast<float>(at(i).X + wx);
    at(i).Y = static_cast<float>(at(i).Y + wy);
  };

  if (Grab_.Grab_Kind == Grab_Point) {
    const std::int32_t g = Grab_.First_Index;
    if (!Is_Valid_Point_Index(g)) return;
    const bool anchor = at(g).Point_Kind == Anchor_Point;
    const bool spline = S_.SelectionShape == Shape_Polyspline;
    if ((Mouse_Down_.Button & Right_Button_Bit) != 0 && anchor && Mouse_State_ == Mouse_Dragging &&
        spline) {
      Pull_Control_Points(g, X, Y);
      return;
    }
    at(g).X = X;
    at(g).Y = Y;
    if (spline && anchor) {
      const std::int32_t before = Wrap_Point_Index(g - 1);
      const std::int32_t after = Wrap_Point_Index(g + 1);
      if (Is_Own_Control_Point(before, g)) shift(before, dx, dy);
      if (after != before && Is_Own_Control_Point(after, g)) shift(after, dx, dy);
    }
    return;
  }
  if (Grab_.Grab_Kind != Grab_Edge) return;

  const std::int32_t first = Grab_.First_Index;
  const std::int32_t last = Grab_.Last_Index;
  switch (Segment_Kind(first, last)) {
    case 1:
      shift(first, dx, dy);
      shift(last, dx, dy);
      return;
    case 2: {
      // Moving the control points by these weights moves the curve's point at t by about the
      // mouse's step.
      const double t = Grab_Edge_Fraction_;
      if (!(t > 0 && t < 1)) return;
      const double s = 3.0 * ((1 - t) * (1 - t) + t * t);
      const double w1 = 1.0 / (s * t);
      const double w2 = 1.0 / ((1 - t) * s);
      std::int32_t c1 = Wrap_Point_Index(first + 1);
      std::int32_t c2 = Wrap_Point_Index(last - 1);
      shift(c1, w1 * dx, w1 * dy);
      if (c1 == c2) {
        // One control point bends the edge as a whole: a second one lets each end follow.
        const std::int32_t n = Insert_Point(c1 + 1);
        if (n < 0) return;
        if (n <= c1) ++c1;
        at(c1).Owner_Is_Next = false;
        Selection_Point& made = at(n);
        made.Point_Kind = Control_Point;
        made.Has_Handle = true;
        made.Owner_Is_Next = true;
        made.X = at(Grab_.Last_Index).X;
        made.Y = at(Grab_.Last_Index).Y;
        c2 = n;
      }
      shift(c2, w2 * dx, w2 * dy);
      return;
    }
    default:
      return;
  }
}

// ---- Splitting curved edges ----

std::array<Selection_Point, 7> zanGeometricSelection::Split_Bezier(const Selection_Point& P0,
                                                                   const Selection_Point& P1,
                                                                   const Selection_Point& P2,
                                                                   const Selection_Point& P3,
                                                                   float T) {
  const Selection_Point q1 = Lerp(P0, P1, T);
  const Selection_Point middle = Lerp(P1, P2, T);
  const Selection_Point r2 = Lerp(P2, P3, T);
  const Selection_Point q2 = Lerp(q1, middle, T);
  const Selection_Point r1 = Lerp(middle, r2, T);
  const Selection_Point m = Lerp(q2, r1, T);
  return {P0, q1, q2, m, r1, r2, P3};
}

float zanGeometricSelection::Curve_Distance(const std::vector<Selection_Point>& Curve,
                                            const Selection_Point& A,
                                            const Selection_Point& B) const {
  // How far along the curve a point lies: on the first piece within the tolerance, or, for a
  // point farther off (a click at a small zoom), on the piece it is nearest to.
  const auto place = [&](const Selection_Point& p) {
    double walked = 0;
    double nearest = std::numeric_limits<double>::infinity();
    double nearest_place = 0;
    for (std::size_t k = 0; k + 1 < Curve.size(); ++k) {
      const Selection_Point& a = Curve[k];
      const Selection_Point& b = Curve[k + 1];
      const double length = Get_Distance(a.X, a.Y, b.X, b.Y);
      float fraction = 0;
      if (Hit_Line_Segment(a.X, a.Y, b.X, b.Y, p.X, p.Y, Curve_Place_Tolerance, fraction))
        return walked + fraction * length;
      const double t = std::clamp(Foot_Fraction(a, b, p.X, p.Y), 0.0, 1.0);
      const Selection_Point foot = Lerp(a, b, static_cast<float>(t));
      const double off = Get_Distance(foot.X, foot.Y, p.X, p.Y);
      if (off < nearest) {
        nearest = off;
        nearest_place = walked + t * length;
      }
      walked += length;
    }
    return nearest_place;
  };
  return static_cast<float>(std::fabs(place(A) - place(B)));
}

void zanGeometricSelection::Insert_Point_On_Edge(std::int32_t First, std::int32_t Last, float X,
                                                 float Y) {
  const std::int32_t kind = Segment_Kind(First, Last);
  auto& pts = S_.Points;
  const auto at = [&](std::int32_t i) -> Selection_Point& { return pts[static_cast<std::size_t>(i)]; };
  const auto set = [&](std::int32_t i, const Selection_Point& place, std::int32_t point_kind,
                       bool owner_is_next) {
    Selection_Point& p = at(i);
    p = Selection_Point{};
    p.X = place.X;
    p.Y = place.Y;
    p.Point_Kind = point_kind;
    p.Has_Handle = true;
    p.Owner_Is_Next = owner_is_next;
  };

  if (kind == 1) {
    // The foot's own fraction, signed, so that a click beyond either end lands on that end.
    const double t = std::clamp(Foot_Fraction(at(First), at(Last), X, Y), 0.0, 1.0);
    const Selection_Point place = Lerp(at(First), at(Last), static_cast<float>(t));
    const std::int32_t j = Insert_Point(First + 1);
    if (j >= 0) set(j, place, Anchor_Point, false);
    return;
  }
  if (kind != 2) return;

  std::int32_t c1 = Wrap_Point_Index(First + 1);
  std::int32_t c2 = Wrap_Point_Index(Last - 1);
  const Selection_Point p0 = at(First);
  const Selection_Point p1 = at(c1);
  const Selection_Point p2 = c1 == c2 ? at(Last) : at(c2);
  const Selection_Point p3 = at(Last);
  std::vector<Selection_Point> curve;
  bool started = false;
  Flatten_Selection_Bezier(p0, p1, p2, p3, curve, started);

  Selection_Point click;
  click.X = X;
  click.Y = Y;
  float lo = 0, hi = 1;
  std::array<Selection_Point, 7> split{};
  float off = 0;
  std::int32_t steps = 0;
  do {
    const std::array<Selection_Point, 7> at_lo = Split_Bezier(p0, p1, p2, p3, lo);
    split = Split_Bezier(p0, p1, p2, p3, hi);
    const float from_lo = Curve_Distance(curve, at_lo[3], click);
    const float from_hi = Curve_Distance(curve, split[3], click);
    off = Get_Distance(split[3].X, split[3].Y, X, Y);
    if (from_hi < from_lo) {
      lo = (lo + hi) / 2;
    } else {
      hi = (lo + hi) / 2;
    }
    ++steps;
  } while (off > GrabDistance_ && steps <= Max_Halving_Steps);

  // The edge becomes the two halves: Q1 Q2 on it, the anchor M, then R1 R2 before Last.
  if (c1 == c2) {
    c2 = Insert_Point(c1 + 1);
    if (c2 < 0) return;
    if (c2 <= c1) ++c1;
  }
  set(c1, split[1], Control_Point, false);
  set(c2, split[2], Control_Point, true);
  const std::int32_t m = Insert_Point(c2 + 1);
  if (m < 0) return;
  set(m, split[3], Anchor_Point, false);
  const std::int32_t r1 = Insert_Point(m + 1);
  if (r1 < 0) return;
  set(r1, split[4], Control_Point, false);
  const std::int32_t r2 = Insert_Point(r1 + 1);
  if (r2 < 0) return;
  set(r2, split[5], Control_Point, true);
}

// ---- Building by clicks and closing ----

void zanGeometricSelection::Close_Polygon() {
  Begin_Change();
  Delete_Point(S_.Point_Count);  // the rubber-band point
  S_.Shape_Closed = 1;
  Grab_.Grab_Kind = Grab_None;
  Reset_Rotation_Centre();
  End_Change();
  Raise_Modified(0, 2);
}

void zanGeometricSelection::DblClick() {
  if (S_.SelectionShape == Shape_None || (Mouse_Down_.Button & Left_Button_Bit) == 0 ||
      S_.Shape_Closed != 0)
    return;
  if (S_.SelectionShape == Shape_Polyline || S_.SelectionShape == Shape_Polyspline)
    Close_Polygon();
}

void zanGeometricSelection::Build_By_Click(std::int16_t Button, float X, float Y) {
  const std::int32_t first = Find_Anchor_Point(1, 1);
  const bool on_first = Hit_Point_Handle(first, X, Y);
  const std::int32_t grabbed = Grab_.First_Index;

  if ((Button & Right_Button_Bit) != 0 && Mouse_State_ == Mouse_Pressed && S_.Point_Count >= 1 &&
      !(on_first && first != grabbed)) {
    // A right click takes back the last fixed point (or the one whose handle it is on).
    Begin_Change();
    std::int32_t r = -1;
    for (std::int32_t k = std::min(grabbed - 1, S_.Point_Count); k >= 1; --k) {
      if (Hit_Point_Handle(k, X, Y)) {
        r = k;
        break;
      }
    }
    if (r < 0) r = Find_Anchor_Point(grabbed - 1, -1);
    if (Is_Valid_Point_Index(r) && r != grabbed) {
      if (S_.Points[static_cast<std::size_t>(r)].Point_Kind == Anchor_Point) {
        Delete_Anchor(r);
      } else {
        Delete_Point(r);
      }
      const std::int32_t last_anchor = Find_Anchor_Point(S_.Point_Count, -1);
      Grab_.Grab_Kind = Grab_Point;
      Grab_.First_Index = Grab_.Last_Index = last_anchor;
      const std::int32_t new_first = Find_Anchor_Point(1, 1);
      if (!Is_Valid_Point_Index(new_first) || new_first == last_anchor) {
        // Only the rubber-band point is left: there is no shape any more.
        S_.Shape_Closed = 1;
        ClearSelection(false);
      }
    }
    End_Change();
  } else {
    const std::int32_t before = grabbed - 1;
    const bool unmoved = Is_Valid_Point_Index(before) && Is_Valid_Point_Index(grabbed) &&
                         S_.Points[static_cast<std::size_t>(before)].X ==
                             S_.Points[static_cast<std::size_t>(grabbed)].X &&
                         S_.Points[static_cast<std::size_t>(before)].Y ==
                             S_.Points[static_cast<std::size_t>(grabbed)].Y;
    if (!unmoved) {
      if (on_first) {
        Close_Polygon();
      } else {
        Begin_Change();
        if (S_.Point_Count < 1) Append_Point(Mouse_Down_.X, Mouse_Down_.Y, Anchor_Point, true);
        if (S_.Point_Count >= 2 && S_.SelectionShape == Shape_Line) {
          Grab_.Grab_Kind = Grab_None;
          Reset_Rotation_Centre();
          S_.Shape_Closed = 1;
          Raise_Modified(0, 2);
        } else {
          // The next rubber-band point.
          Append_Point(X, Y, Anchor_Point, true);
          Grab_.Grab_Kind = Grab_Point;
          Grab_.First_Index = Grab_.Last_Index = S_.Point_Count;
        }
        End_Change();
      }
    }
  }
  Mouse_State_ = Mouse_Idle;
}

// ---- The right-click edit of a complete shape ----

void zanGeometricSelection::Right_Click_Edit(float X, float Y) {
  Raise_Modified(1, 0);
  Begin_Change();
  if (Grab_.Grab_Kind == Grab_Point) {
    if (S_.Point_Count > 2) {
      const std::int32_t g = Grab_.First_Index;
      if (Is_Valid_Point_Index(g) &&
          S_.Points[static_cast<std::size_t>(g)].Point_Kind == Anchor_Point) {
        Delete_Anchor(g);
      } else {
        Delete_Point(g);
      }
      if (Centre_Follows_Shape_) Reset_Rotation_Centre();
    } else {
      ClearSelection(false);
    }
  } else if (Grab_.Grab_Kind == Grab_Edge) {
    Insert_Point_On_Edge(Grab_.First_Index, Grab_.Last_Index, X, Y);
  }
  End_Change();
  Raise_Modified(1, 2);
}

}  // namespace korvo
