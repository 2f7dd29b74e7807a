// What the host reads of the shape (its outline as whole points, bounding box, rotation and
// cursor modifier) and the turning of a shape into another kind when the tool changes.
#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "picture_model/geometric_selection.h"
#include "picture_model/picture_numbers.h"
#include "picture_model/zan_picture.h"

namespace korvo {

// Stores the new kind first, then reshapes the existing points to fit it, so the helpers called
// below already run with the new SelectionShape. Points of a kind that needs an area are reduced
// to their bounding box and rebuilt from it.
void zanGeometricSelection::set_SelectionShape(std::int32_t New_SelectionShape) {
  if (New_SelectionShape == S_.SelectionShape) return;
  S_.SelectionShape = New_SelectionShape;
  // Leaves before Last_Converted_Shape_ is touched, and the points stay as they are. Going from a
  // converted rectangle to Shape_None and back to a rectangle therefore finds the same points and
  // converts nothing.
  if (New_SelectionShape == Shape_None) return;
  // Going back to the kind last converted to keeps the points: a state restored meanwhile
  // already holds a shape of that kind.
  if (New_SelectionShape == Last_Converted_Shape_) return;
  Last_Converted_Shape_ = New_SelectionShape;

  for (std::int32_t k = 1; k <= S_.Point_Count && Is_Valid_Point_Index(k); ++k) {
    Selection_Point& p = S_.Points[static_cast<std::size_t>(k)];
    if (p.Point_Kind == Control_Point) p.Has_Handle = true;
  }
  if (!Is_Curved_Shape()) {
    std::int32_t k = 1;
    // After a deletion k stays put, because the erase has moved the following point into place k;
    // stepping on would skip the second of two neighbouring control points.
    while (Is_Valid_Point_Index(k)) {
      if (S_.Points[static_cast<std::size_t>(k)].Point_Kind == Control_Point) {
        Delete_Point(k);
      } else {
        ++k;
      }
    }
  }

  // The box of the points that remain (control points of a curve included).
  float left = 0, top = 0, right = 0, bottom = 0;
  for (std::int32_t k = 1; k <= S_.Point_Count && Is_Valid_Point_Index(k); ++k) {
    const Selection_Point& p = S_.Points[static_cast<std::size_t>(k)];
    // The first point seeds all four sides. Starting from the zeros above would pull the origin
    // into the box of a shape that lies away from it.
    if (k == 1) {
      left = right = p.X;
      top = bottom = p.Y;
    }
    left = std::min(left, p.X);
    right = std::max(right, p.X);
    top = std::min(top, p.Y);
    bottom = std::max(bottom, p.Y);
  }
  const bool boxed = New_SelectionShape == Shape_Rectangle ||
                     New_SelectionShape == Shape_Quadrilateral ||
                     New_SelectionShape == Shape_Ellipse || New_SelectionShape == Shape_Circle;
  // A box without width or height cannot carry these four kinds. An empty point list ends here
  // too, since its sides are all still 0.
  if (boxed && (left == right || top == bottom)) {
    ClearSelection(false);
    return;
  }
  switch (New_SelectionShape) {
    case Shape_Rectangle:
    case Shape_Quadrilateral:
      Set_Rectangle(left, top, right, bottom);
      break;
    case Shape_Ellipse:
      Set_Ellipse(left, top, right, bottom);
      break;
    // The circle is centred in the old box with half the shorter side as radius: a box from (0, 0)
    // to (100, 60) gives centre (50, 30) and radius 30, so the circle spans (20, 0) to (80, 60).
    case Shape_Circle: {
      const double cx = (static_cast<double>(left) + right) / 2.0;
      const double cy = (static_cast<double>(top) + bottom) / 2.0;
      const double r = std::min(std::fabs(static_cast<double>(right) - left) / 2.0,
                                std::fabs(static_cast<double>(bottom) - top) / 2.0);
      Set_Ellipse_Points(static_cast<float>(cx - r), static_cast<float>(cy - r),
                         static_cast<float>(cx + r), static_cast<float>(cy + r));
      break;
    }
    case Shape_Point: {
      float x = 0, y = 0;
      // The centre has to be read before Set_Point, while the old points are still in the list.
      GetSelectionCenter(x, y);
      Set_Point(x, y);
      break;
    }
    case Shape_Line: {
      const std::int32_t a = Find_Anchor_Point(1, 1);
      const std::int32_t b = Find_Anchor_Point(a + 1, 1);
      // A line needs two different anchors; when the second search yields the first anchor again
      // or no valid index, the selection is cleared instead.
      if (Is_Valid_Point_Index(a) && Is_Valid_Point_Index(b) && a != b) {
        // Both are copies, not references, because the assign below overwrites the whole list.
        // Points are numbered from 1 and entry 0 is a filler, which is why two points take three
        // entries.
        const Selection_Point first = S_.Points[static_cast<std::size_t>(a)];
        const Selection_Point second = S_.Points[static_cast<std::size_t>(b)];
        S_.Point_Count = 2;
        S_.Points.assign(3, Selection_Point{});
        S_.Points[1] = first;
        S_.Points[2] = second;
      } else {
        ClearSelection(false);
      }
      break;
    }
    default:
      break;  // a polyline or polyspline keeps its points
  }
}

// Adds x, then y, and raises Count by 2: it counts values, not points, so the caller halves it at
// the end.
void zanGeometricSelection::Append_Rounded_Point(const Selection_Point& Point,
                                                 std::vector<std::int32_t>& Coordinate_Array,
                                                 std::int32_t& Count) {
  Coordinate_Array.push_back(picture_numbers::Round_Long(Point.X));
  Coordinate_Array.push_back(picture_numbers::Round_Long(Point.Y));
  Count += 2;
}

// Returns the number of points; the array holds twice as many values, x before y. An unrotated
// rectangle is written from its extremes as whole pixels, while any other shape is walked from
// anchor to anchor with its curves flattened. The array is emptied first, so a return of 0 leaves
// it empty.
std::int32_t zanGeometricSelection::ReturnSelectionPoints(
    std::vector<std::int32_t>& Coordinate_Array) const {
  Coordinate_Array.clear();
  std::int32_t values = 0;
  if (S_.SelectionShape == Shape_Rectangle && !ShapeRotated()) {
    if (S_.Point_Count < 1 || !Is_Valid_Point_Index(S_.Point_Count)) return 0;
    float min_x = std::numeric_limits<float>::infinity(), min_y = min_x;
    float max_x = -min_x, max_y = -min_x;
    for (std::int32_t k = 1; k <= S_.Point_Count; ++k) {
      const Selection_Point& p = S_.Points[static_cast<std::size_t>(k)];
      min_x = std::min(min_x, p.X);
      min_y = std::min(min_y, p.Y);
      max_x = std::max(max_x, p.X);
      max_y = std::max(max_y, p.Y);
    }
    // Pixel-inclusive: the corner (100, 50) of a rectangle from (0, 0) is the pixel (99, 49).
    const std::int32_t x0 = picture_numbers::Int_Long(min_x);
    const std::int32_t y0 = picture_numbers::Int_Long(min_y);
    // The lower bound keeps a very thin rectangle from turning inside out: with min_x and max_x
    // both 10, the subtraction gives 9, which is raised back to 10.
    const std::int32_t x1 = std::max(picture_numbers::Int_Long(static_cast<double>(max_x) - 1), x0);
    const std::int32_t y1 = std::max(picture_numbers::Int_Long(static_cast<double>(max_y) - 1), y0);
    // The first corner is repeated as the fifth, so the outline comes back closed and the count is
    // 5.
    const std::int32_t corners[5][2] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, {x0, y0}};
    for (const auto& corner : corners) {
      Coordinate_Array.push_back(corner[0]);
      Coordinate_Array.push_back(corner[1]);
      values += 2;
    }
    return values / 2;
  }
  std::int32_t a = Find_Anchor_Point(1, 1);
  if (!Is_Valid_Point_Index(a)) return 0;
  const auto at = [&](std::int32_t k) -> const Selection_Point& {
    return S_.Points[static_cast<std::size_t>(k)];
  };
  // The start anchor is written once here; each edge in the loop then adds just what follows its
  // own start, so shared anchors are not doubled.
  Append_Rounded_Point(at(a), Coordinate_Array, values);
  std::vector<Selection_Point> curve;
  while (true) {
    const std::int32_t n = Find_Anchor_Point(a + 1, 1);
    switch (Segment_Kind(a, n)) {
      case 1:
        Append_Rounded_Point(at(n), Coordinate_Array, values);
        break;
      case 2: {
        const std::int32_t after = Wrap_Point_Index(a + 1);
        const std::int32_t before = Wrap_Point_Index(n - 1);
        bool started = false;
        // With a single control point on the edge, after and before are the same index, and the
        // end anchor stands in for the second control point. Insert_Point_On_Edge does the same,
        // so both work on the same curve.
        Flatten_Selection_Bezier(at(a), at(after), after == before ? at(n) : at(before), at(n),
                                 curve, started);
        for (std::size_t k = 1; k < curve.size(); ++k)
          Append_Rounded_Point(curve[k], Coordinate_Array, values);
        break;
      }
      default:
        break;
    }
    // The search has come round to the first anchor or found none further on. The test stands
    // after the switch so that the closing edge, from the last anchor to the first, is still
    // written.
    if (n <= a) break;
    a = n;
  }
  return values / 2;
}

// Differs from ReturnSelectionPoints for Shape_Point alone: its coordinates are taken with
// Int_Long instead of Round_Long. Values are overwritten in place, so the count stays valid.
std::int32_t zanGeometricSelection::Return_Reported_Points(
    std::vector<std::int32_t>& Coordinate_Array) const {
  const std::int32_t count = ReturnSelectionPoints(Coordinate_Array);
  if (S_.SelectionShape != Shape_Point || count < 1) return count;
  const std::int32_t a = Find_Anchor_Point(1, 1);
  if (!Is_Valid_Point_Index(a)) return count;
  const Selection_Point& point = S_.Points[static_cast<std::size_t>(a)];
  const std::int32_t x = picture_numbers::Int_Long(point.X);
  const std::int32_t y = picture_numbers::Int_Long(point.Y);
  for (std::size_t k = 0; k + 1 < Coordinate_Array.size(); k += 2) {
    Coordinate_Array[k] = x;
    Coordinate_Array[k + 1] = y;
  }
  return count;
}

// The box encloses the outline from ReturnSelectionPoints, not the raw points: control points
// count just through the curve they bend, and an unrotated rectangle from (0, 0) to (100, 50)
// gives 0, 0, 99, 49. The result is kept until the key changes, so anything new that affects the
// outline must also go into the key.
void zanGeometricSelection::GetSelectionBoundingBox(float& Left, float& Top, float& Right,
                                                    float& Bottom) const {
  // What the outline's points depend on: every point's position and kind, the shape and its
  // closing. A coordinate that is not a number never matches, so such a box is always walked.
  std::vector<float> key = {static_cast<float>(S_.SelectionShape),
                            static_cast<float>(S_.Shape_Closed),
                            static_cast<float>(S_.Point_Count)};
  key.reserve(3 + 3 * static_cast<std::size_t>(std::max(S_.Point_Count, 0)));
  for (std::int32_t k = 1; k <= S_.Point_Count && Is_Valid_Point_Index(k); ++k) {
    const Selection_Point& p = S_.Points[static_cast<std::size_t>(k)];
    key.insert(key.end(), {p.X, p.Y, static_cast<float>(p.Point_Kind)});
  }
  if (key != Box_Key_) {
    std::vector<std::int32_t> points;
    // Remembered along with the key, so that a shape without an outline is not walked again on
    // each call either.
    Box_Has_Points_ = ReturnSelectionPoints(points) > 0;
    if (Box_Has_Points_) {
      std::int32_t left = points[0], right = points[0], top = points[1], bottom = points[1];
      for (std::size_t k = 2; k + 1 < points.size(); k += 2) {
        left = std::min(left, points[k]);
        right = std::max(right, points[k]);
        top = std::min(top, points[k + 1]);
        bottom = std::max(bottom, points[k + 1]);
      }
      Box_[0] = static_cast<float>(left);
      Box_[1] = static_cast<float>(top);
      Box_[2] = static_cast<float>(right);
      Box_[3] = static_cast<float>(bottom);
    }
    Box_Key_ = std::move(key);
  }
  // Without an outline the four arguments keep the caller's values, so callers must set them
  // beforehand.
  if (!Box_Has_Points_) return;
  Left = Box_[0];
  Top = Box_[1];
  Right = Box_[2];
  Bottom = Box_[3];
}

// Measures the direction from point 1 to 2 of a rectangle, or 10 to 4 of an ellipse; other kinds
// keep angle 0 and count as unrotated.
bool zanGeometricSelection::ShapeRotated() const {
  if (S_.SelectionShape == Shape_Quadrilateral) return false;
  double angle = 0;
  const auto at = [&](std::int32_t k) -> const Selection_Point& {
    return S_.Points[static_cast<std::size_t>(k)];
  };
  if (S_.SelectionShape == Shape_Rectangle && Is_Valid_Point_Index(2)) {
    angle = Get_Vector_Angle(at(1).X, at(1).Y, at(2).X, at(2).Y);
  } else if (S_.SelectionShape == Shape_Ellipse && Is_Valid_Point_Index(10)) {
    angle = Get_Vector_Angle(at(10).X, at(10).Y, at(4).X, at(4).Y);
  }
  // Whole quarter turns leave the sides parallel to the axes and do not count: 90 degrees gives 1,
  // hence false, and 45 degrees gives 0.5, hence true. The comparison has no tolerance.
  const double quarters = angle / (Pi / 2);
  return std::floor(quarters) != quarters;
}

bool zanGeometricSelection::Selection_Covers_Image() const {
  if (S_.AllowPointsOutsideImage || !Picture_) return false;
  float left = 0, top = 0, right = 0, bottom = 0;
  GetSelectionBoundingBox(left, top, right, bottom);
  return left <= static_cast<float>(Picture_->ImageLeft()) &&
         top <= static_cast<float>(Picture_->ImageTop()) &&
         right >= static_cast<float>(Picture_->ImageRight()) &&
         bottom >= static_cast<float>(Picture_->ImageBottom());
}

// An open shape, no grab, or a move grab on a selection that covers the image with DrawWhenFull
// set reports the drawing tool's code, or 12 over the closing point. Otherwise the code follows
// what is grabbed.
std::int32_t zanGeometricSelection::CursorModifier() const {
  const bool starts_anew =
      Grab_.Grab_Kind == Grab_Move && S_.DrawWhenFull && Selection_Covers_Image();
  if (starts_anew || Grab_.Grab_Kind == Grab_None || S_.Shape_Closed == 0) {
    if (Over_Closing_Point_) return 12;
    switch (S_.SelectionShape) {
      case Shape_Point: return 1;
      case Shape_Line: return 2;
      case Shape_Polyline: return 3;
      case Shape_Polyspline: return 4;
      case Shape_Rectangle: return 5;
      case Shape_Circle: return 6;
      case Shape_Ellipse: return 7;
      case Shape_Quadrilateral: return 8;
      default: return 0;
    }
  }
  switch (Grab_.Grab_Kind) {
    case Grab_Point:
    case Grab_Edge:
    case Grab_Centre:
      return 11;
    case Grab_Rotate:
      return 9;
    case Grab_Move:
      return 10;
    case Grab_Stamp:
      return AllowStampOperations_ ? 13 : 0;
    default:
      return 0;
  }
}

// Later points move down by one, and neither Grab_ nor any index a caller holds is adjusted here.
// Delete_Anchor shows the pattern: it lowers its remaining indexes after each deletion.
void zanGeometricSelection::Delete_Point(std::int32_t Index) {
  if (!Is_Valid_Point_Index(Index)) return;
  S_.Points.erase(S_.Points.begin() + Index);
  --S_.Point_Count;
  // Even an empty list keeps entry 0 and a blank entry 1.
  if (S_.Point_Count == 0) S_.Points.assign(2, Selection_Point{});
}

// Places the sampled area relative to the top left of the bounding box. Right and Bottom are
// inclusive: a Left of 20 and a width of 10 give a Right of 29. Before anything is sampled the
// arguments stay untouched.
void zanGeometricSelection::Get_Stamp_Rectangle(float& Left, float& Top, float& Right,
                                                float& Bottom) const {
  if (!S_.Stamp_Sampled) return;
  float l = 0, t = 0, r = 0, b = 0;
  GetSelectionBoundingBox(l, t, r, b);
  Left = l + static_cast<float>(S_.Stamp_Offset_X);
  Top = t + static_cast<float>(S_.Stamp_Offset_Y);
  Right = Left + static_cast<float>(S_.Stamp_Width) - 1;
  Bottom = Top + static_cast<float>(S_.Stamp_Height) - 1;
}

}  // namespace korvo
