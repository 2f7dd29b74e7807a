// The shape's point layouts, the walk over its points and edges, its centre and rotation
// centre, and the transforms that move all its points at once.
#include <algorithm>
#include <cstdlib>

#include "picture_model/geometric_selection.h"

namespace korvo {

namespace {

// The sum is formed in double, so two large floats cannot overflow before the halving, and the
// result is rounded to float once.
float Halfway(float a, float b) { return static_cast<float>((static_cast<double>(a) + b) / 2.0); }

}  // namespace

// Points are numbered from 1 and entry 0 is a placeholder, so the vector gets one entry more than
// the count. A negative count is taken as 0, which leaves just the placeholder. Entries that
// survive the resize keep their old fields, and Point_Count has to be set separately.
void zanGeometricSelection::Resize_Points(std::int32_t count) {
  S_.Points.resize(static_cast<std::size_t>(std::max<std::int32_t>(count, 0)) + 1);
}

// Both entries are replaced by fresh ones, so nothing of an earlier shape's first point survives.
// Unlike the quadrilateral and ellipse layouts, this one leaves the rotation centre alone.
void zanGeometricSelection::Set_Point_Points(float X, float Y) {
  S_.Point_Count = 1;
  S_.Points.assign(2, Selection_Point{});
  S_.Points[1].X = X;
  S_.Points[1].Y = Y;
  S_.Points[1].Point_Kind = Anchor_Point;
  S_.Points[1].Has_Handle = true;
}

// The corners are not sorted: with X1 greater than X2 the point called top left lies on the right.
// Callers that need point 1 at the top left must order the values first, as Fitted_Box does.
void zanGeometricSelection::Set_Rectangle_Points(float X1, float Y1, float X2, float Y2) {
  Set_Quadrilateral_Points(Y1, Y2, X1, X2, X1, X2);
}

// The points run round the outline: 1 top left, 2 top right, 3 bottom right, 4 bottom left. A
// rectangle from (10, 20) to (30, 40) becomes (10, 20), (30, 20), (30, 40), (10, 40).
// Apply_Quadrilateral_Image_Locks picks the sides by these numbers.
void zanGeometricSelection::Set_Quadrilateral_Points(float Top_Y, float Bottom_Y,
                                                     float Top_Left_X, float Top_Right_X,
                                                     float Bottom_Left_X, float Bottom_Right_X) {
  S_.Point_Count = 4;
  Resize_Points(4);
  // The parameters name the bottom left before the bottom right, but the outline reaches the
  // bottom right first, so the last two change places here.
  const float xs[5] = {0, Top_Left_X, Top_Right_X, Bottom_Right_X, Bottom_Left_X};
  const float ys[5] = {0, Top_Y, Top_Y, Bottom_Y, Bottom_Y};
  for (int i = 1; i <= 4; ++i) {
    Selection_Point& p = S_.Points[static_cast<std::size_t>(i)];
    p.X = xs[i];
    p.Y = ys[i];
    p.Point_Kind = Anchor_Point;
    p.Has_Handle = true;
  }
  Reset_Rotation_Centre();
}

void zanGeometricSelection::Set_Ellipse_Points(float X1, float Y1, float X2, float Y2) {
  Set_Ellipse_Points_From_Corners(X1, Y1, X2, Y1, X2, Y2, X1, Y2);
  Reset_Rotation_Centre();
}

// The outline is a ring of four Bezier arcs with anchors at 1, 4, 7 and 10 and two control points
// after each. The corners need not form an upright box. Corners of the box (0, 0) to (100, 60)
// give the anchors (50, 0), (100, 30), (50, 60) and (0, 30). The rotation centre is left as it is;
// Set_Ellipse_Points resets it afterwards.
void zanGeometricSelection::Set_Ellipse_Points_From_Corners(float C1x, float C1y, float C2x,
                                                            float C2y, float C3x, float C3y,
                                                            float C4x, float C4y) {
  S_.Point_Count = 12;
  Resize_Points(12);
  auto& P = S_.Points;
  auto anchor = [&](int i, float x, float y) {
    P[static_cast<std::size_t>(i)].X = x;
    P[static_cast<std::size_t>(i)].Y = y;
    P[static_cast<std::size_t>(i)].Point_Kind = Anchor_Point;
    P[static_cast<std::size_t>(i)].Has_Handle = true;
  };
  anchor(1, Halfway(C1x, C2x), Halfway(C1y, C2y));
  anchor(4, Halfway(C2x, C3x), Halfway(C2y, C3y));
  anchor(7, Halfway(C3x, C4x), Halfway(C3y, C4y));
  anchor(10, Halfway(C4x, C1x), Halfway(C4y, C1y));
  // Each control point lies kappa of the way from its anchor to the corner it turns around.
  auto control = [&](int i, int from, float cx, float cy) {
    Selection_Point& p = P[static_cast<std::size_t>(i)];
    const Selection_Point& a = P[static_cast<std::size_t>(from)];
    Interpolate_Point(a.X, a.Y, cx, cy, Ellipse_Kappa, p.X, p.Y);
    p.Point_Kind = Control_Point;
    p.Has_Handle = false;
  };
  // Each corner serves two control points, one from the anchor on either side of it. The anchors
  // must be in place before these calls, because each control point is interpolated from its
  // anchor's stored position.
  control(2, 1, C2x, C2y);
  control(3, 4, C2x, C2y);
  control(5, 4, C3x, C3y);
  control(6, 7, C3x, C3y);
  control(8, 7, C4x, C4y);
  control(9, 10, C4x, C4y);
  control(11, 10, C1x, C1y);
  // Point 12 belongs to the arc from anchor 10 back to anchor 1, which is reached by wrapping past
  // the end.
  control(12, 1, C1x, C1y);
}

// The count and the vector are separate fields, so both are checked. Loops that use this test
// along with the count stop at the shorter of the two, and index 0 is refused.
bool zanGeometricSelection::Is_Valid_Point_Index(std::int32_t Index) const {
  return Index >= 1 && Index <= S_.Point_Count &&
         static_cast<std::size_t>(Index) < S_.Points.size();
}

// One lap at most is added or removed. With 12 points, 13 becomes 1 and 0 becomes 12, but 25
// becomes 13, which is still outside. The result is therefore in range just for indices less than
// a lap away, and 0 means there are no points.
std::int32_t zanGeometricSelection::Wrap_Point_Index(std::int32_t Index) const {
  if (S_.Point_Count < 1) return 0;
  if (Index < 1) return Index + S_.Point_Count;
  if (Index > S_.Point_Count) return Index - S_.Point_Count;
  return Index;
}

// The sign of Step gives the direction, and its size does not matter. The walk tests the starting
// index itself first: on an ellipse, index 2 leads to 4 going forward and to 1 going backward. A
// Step of 0 does not walk but asks whether Index itself is an anchor. The answer is -1 when there
// is none.
std::int32_t zanGeometricSelection::Find_Anchor_Point(std::int32_t Index,
                                                      std::int32_t Step) const {
  auto is_anchor = [&](std::int32_t i) {
    return S_.Points[static_cast<std::size_t>(i)].Point_Kind == Anchor_Point;
  };
  if (Step == 0) return Is_Valid_Point_Index(Index) && is_anchor(Index) ? Index : -1;
  if (S_.Point_Count < 1) return -1;
  const std::int32_t sign = Step >= 0 ? 1 : -1;
  std::int32_t j = Wrap_Point_Index(Index);
  std::int32_t skipped = 0;
  // One wrap brings a far index only Point_Count - 1 closer, so a single point never brings
  // it inside: such a walk finds nothing instead of running forever.
  const std::int64_t far = std::abs(static_cast<std::int64_t>(Index)) + 2;
  for (std::int64_t steps = 0; steps <= far + 2 * static_cast<std::int64_t>(S_.Point_Count);
       ++steps) {
    if (Is_Valid_Point_Index(j)) {
      if (is_anchor(j)) return j;
      // More control points than the shape has points means a full lap without an anchor.
      if (++skipped > S_.Point_Count) return -1;
    } else if (S_.Point_Count == 1) {
      return -1;
    }
    j = Wrap_Point_Index(j + sign);
  }
  return -1;
}

bool zanGeometricSelection::Is_Curved_Shape() const {
  return S_.SelectionShape == Shape_Circle || S_.SelectionShape == Shape_Ellipse ||
         S_.SelectionShape == Shape_Polyspline;
}

// The count includes control points, so two anchors joined by a curve with two control points pass
// it. Polylines and polysplines also need Shape_Closed to be nonzero, while rectangles, ellipses
// and the like count as closed even while they are being drawn.
bool zanGeometricSelection::Is_Closed_Shape() const {
  if (S_.SelectionShape == Shape_Line || S_.Point_Count < 3) return false;
  if ((S_.SelectionShape == Shape_Polyline || S_.SelectionShape == Shape_Polyspline) &&
      S_.Shape_Closed == 0)
    return false;
  return true;
}

bool zanGeometricSelection::Is_Segment(std::int32_t I, std::int32_t J) const {
  // An open shape has no edge from its last anchor back to its first.
  if (!Is_Closed_Shape() && I > J) return false;
  if (Find_Anchor_Point(I, 0) != I || Find_Anchor_Point(J, 0) != J) return false;
  if (Wrap_Point_Index(I + 1) == J) return true;
  // One or two control points may stand between the anchors. With one, after and before below are
  // the same point.
  if (J != Wrap_Point_Index(I + 2) && J != Wrap_Point_Index(I + 3)) return false;
  const std::int32_t after = Wrap_Point_Index(I + 1);
  const std::int32_t before = Wrap_Point_Index(J - 1);
  auto is_control = [&](std::int32_t i) {
    return Is_Valid_Point_Index(i) &&
           S_.Points[static_cast<std::size_t>(i)].Point_Kind == Control_Point;
  };
  return is_control(after) && is_control(before);
}

// The result is 0 for no edge, 1 for a straight one and 2 for a Bezier curve. A polyspline may mix
// both kinds: neighbouring anchors without control points between them are joined by a straight
// edge.
std::int32_t zanGeometricSelection::Segment_Kind(std::int32_t I, std::int32_t J) const {
  if (!Is_Segment(I, J)) return 0;
  return Is_Curved_Shape() && Wrap_Point_Index(I + 1) != J ? 2 : 1;
}

// Each pair goes from an anchor to the next one in order. An ellipse gives (1, 4), (4, 7), (7,
// 10), (10, 1), and an open polyline of three points gives (1, 2), (2, 3). A lone anchor gives (1,
// 1).
std::vector<std::pair<std::int32_t, std::int32_t>> zanGeometricSelection::Edges() const {
  std::vector<std::pair<std::int32_t, std::int32_t>> edges;
  std::int32_t i = Find_Anchor_Point(1, 1);
  if (i < 1) return edges;
  const bool closed = Is_Closed_Shape();
  while (true) {
    const std::int32_t j = Find_Anchor_Point(i + 1, 1);
    // In an open shape a next anchor with a smaller number means the search has wrapped, so the
    // last edge is already in the list.
    if (j < 1 || (!closed && j < i)) break;
    edges.emplace_back(i, j);
    // The closing edge has just been added; going on would repeat the lap without end.
    if (j <= i) break;
    i = j;
  }
  return edges;
}

// Control points are left out, so the bend of a curve does not pull the centre. Without anchors
// Count is 0 and Centre holds its default values.
void zanGeometricSelection::Get_Anchor_Centroid(std::int32_t& Count,
                                                Selection_Point& Centre) const {
  double sum_x = 0, sum_y = 0;
  Count = 0;
  for (std::int32_t i = 1; i <= S_.Point_Count && Is_Valid_Point_Index(i); ++i) {
    const Selection_Point& p = S_.Points[static_cast<std::size_t>(i)];
    if (p.Point_Kind != Anchor_Point) continue;
    sum_x += p.X;
    sum_y += p.Y;
    ++Count;
  }
  Centre = Selection_Point{};
  if (Count > 0) {
    Centre.X = static_cast<float>(sum_x / Count);
    Centre.Y = static_cast<float>(sum_y / Count);
  }
}

bool zanGeometricSelection::Can_Rotate() const {
  if (!S_.AllowRotation || S_.SelectionShape == Shape_Point) return false;
  return !(S_.SelectionShape == Shape_Quadrilateral &&
           (S_.KeepQuadrilateralHorizontal || S_.KeepQuadrilateralVertical));
}

// From here on the centre counts as following the shape, even when rotation is not possible. In
// that case its handle is hidden and its position stays as it was.
void zanGeometricSelection::Reset_Rotation_Centre() {
  Centre_Follows_Shape_ = true;
  if (!Can_Rotate()) {
    S_.Rotation_Centre.Has_Handle = false;
    return;
  }
  std::int32_t count = 0;
  Get_Anchor_Centroid(count, S_.Rotation_Centre);
  // Get_Anchor_Centroid overwrites the whole point, so the kind and the handle have to be set
  // after it.
  S_.Rotation_Centre.Point_Kind = Centre_Point;
  S_.Rotation_Centre.Has_Handle = count > 0;
}

// The rotation centre and the stamp point go through the same list as the outline, so they keep
// their place relative to the shape. Both are transformed even when the shape has no points.
void zanGeometricSelection::Transform_All_Points(std::span<const Transform_Entry> entries,
                                                 std::int32_t Count, bool Inverse) {
  for (std::int32_t i = 1; i <= S_.Point_Count && Is_Valid_Point_Index(i); ++i) {
    Selection_Point& p = S_.Points[static_cast<std::size_t>(i)];
    Apply_Transform_List(p.X, p.Y, entries, Count, Inverse);
  }
  Apply_Transform_List(S_.Rotation_Centre.X, S_.Rotation_Centre.Y, entries, Count, Inverse);
  Apply_Transform_List(S_.Stamp_Point.X, S_.Stamp_Point.Y, entries, Count, Inverse);
}

// The centre comes in by value, so a caller may pass the coordinates of S_.Rotation_Centre
// although that point is itself transformed along the way.
void zanGeometricSelection::Rotate_All_Points(float Centre_X, float Centre_Y, double Angle) {
  Transform_Entry entry;
  entry.Kind = Transform_Rotate;
  entry.Center_X = Centre_X;
  entry.Center_Y = Centre_Y;
  entry.Angle = Angle;
  Transform_All_Points(std::span<const Transform_Entry>(&entry, 1), 1, false);
}

void zanGeometricSelection::Translate_All_Points(float DX, float DY) {
  Transform_Entry entry;
  entry.Kind = Transform_Translate;
  entry.Value_X = DX;
  entry.Value_Y = DY;
  Transform_All_Points(std::span<const Transform_Entry>(&entry, 1), 1, false);
}

// The order of the ends does not matter. A grabbed point has the same index in both fields, so it
// matches no edge between two different points.
bool zanGeometricSelection::Is_Grabbed_Edge(std::int32_t I, std::int32_t J) const {
  return (Grab_.First_Index == I && Grab_.Last_Index == J) ||
         (Grab_.First_Index == J && Grab_.Last_Index == I);
}

// The ends of a grabbed edge count as grabbed points too.
bool zanGeometricSelection::Is_Grabbed_Point(std::int32_t I) const {
  return Grab_.First_Index == I || Grab_.Last_Index == I;
}

}  // namespace korvo
