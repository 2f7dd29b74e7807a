// What a drag does to a complete shape: moving it after a small threshold, dropping its
// rotation centre, turning it by a spoke, and reshaping rectangles (in their own, possibly
// turned frame), ellipses and circles (about their centre) and quadrilaterals (under their
// direction, axis and picture-border locks).
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

#include "foundation/geometry.h"
#include "picture_model/geometric_selection.h"
#include "picture_model/zan_picture.h"

namespace korvo {

namespace {

constexpr double Right_Angle = Pi / 2;

float Sign_Of(float v) { return v >= 0 ? 1.0f : -1.0f; }

Transform_Entry Translation(float dx, float dy) {
  Transform_Entry e;
  e.Kind = Transform_Translate;
  e.Value_X = dx;
  e.Value_Y = dy;
  return e;
}

Transform_Entry Rotation_About_Origin(double angle) {
  Transform_Entry e;
  e.Kind = Transform_Rotate;
  e.Angle = angle;
  return e;
}

Transform_Entry Rotation_About(float x, float y, double angle) {
  Transform_Entry e = Rotation_About_Origin(angle);
  e.Center_X = x;
  e.Center_Y = y;
  return e;
}

Transform_Entry Scaling(float sx, float sy) {
  Transform_Entry e;
  e.Kind = Transform_Scale;
  e.Value_X = sx;
  e.Value_Y = sy;
  return e;
}

}  // namespace

void zanGeometricSelection::Drag_Action(std::int16_t Button, std::int16_t Shift, float X,
                                        float Y) {
  switch (Grab_.Grab_Kind) {
    case Grab_None:
      Start_New_Selection(Button, Shift, X, Y);
      break;
    case Grab_Point:
    case Grab_Edge:
      Reshape_Grabbed_Part(X, Y);
      break;
    case Grab_Centre:
      S_.Rotation_Centre.X = X;
      S_.Rotation_Centre.Y = Y;
      Centre_Follows_Shape_ = false;
      break;
    case Grab_Rotate:
      Rotate_By_Spoke(X, Y);
      break;
    case Grab_Move:
      Move_With_Mouse(X, Y);
      break;
    default:
      break;  // the stamp point is handled before the change opens
  }
  // A quadrilateral's locked sides stay on the picture's borders through moves and turns too,
  // not only through reshapes.
  if (S_.SelectionShape == Shape_Quadrilateral && Grab_.Grab_Kind != Grab_None)
    Apply_Quadrilateral_Image_Locks();
  if (Centre_Follows_Shape_ && Grab_.Grab_Kind != Grab_Rotate) Reset_Rotation_Centre();
}

void zanGeometricSelection::Reshape_Grabbed_Part(float X, float Y) {
  switch (S_.SelectionShape) {
    case Shape_Rectangle:
      Reshape_Rectangle(X, Y);
      break;
    case Shape_Circle:
      Reshape_Circle(X, Y);
      break;
    case Shape_Ellipse:
      Reshape_Ellipse(X, Y);
      break;
    case Shape_Quadrilateral:
      Reshape_Quadrilateral(X, Y);
      break;
    case Shape_Point:
      if (Grab_.Grab_Kind == Grab_Point && Is_Valid_Point_Index(Grab_.First_Index)) {
        S_.Points[static_cast<std::size_t>(Grab_.First_Index)].X = X;
        S_.Points[static_cast<std::size_t>(Grab_.First_Index)].Y = Y;
      }
      break;
    case Shape_Line:
    case Shape_Polyline:
    case Shape_Polyspline:
      Drag_Point_Or_Edge(X, Y);  // edited point by point
      break;
    default:
      break;
  }
}

void zanGeometricSelection::Rotate_By_Spoke(float X, float Y) {
  if (!Is_Valid_Point_Index(Grab_.First_Index)) return;
  const Selection_Point& held = S_.Points[static_cast<std::size_t>(Grab_.First_Index)];
  const Selection_Point centre = S_.Rotation_Centre;
  double angle = Get_Vector_Angle(centre.X, centre.Y, X, Y) -
                 Get_Vector_Angle(centre.X, centre.Y, held.X, held.Y);
  // Snapped, the shape turns only once the mouse is more than half a right angle away.
  if (S_.ForceRotationsTo90Degrees) angle = std::nearbyint(angle / Right_Angle) * Right_Angle;
  Rotate_All_Points(centre.X, centre.Y, angle);
  Get_Rotation_Handle_Point(Grab_.Handle, Grab_.First_Index, X, Y);
}

void zanGeometricSelection::Move_With_Mouse(float X, float Y) {
  if (!Picture_) return;
  std::int32_t anchors = 0;
  Selection_Point centre;
  Get_Anchor_Centroid(anchors, centre);
  // The centroid keeps the offset from the mouse that it had at the press.
  float dx = X - Last_Mouse_.Offset_X - centre.X;
  float dy = Y - Last_Mouse_.Offset_Y - centre.Y;
  if (!Move_Started_ &&
      (Picture_->ControlDeltaX(std::fabs(X - Mouse_Down_.X)) > GrabDistance_ ||
       Picture_->ControlDeltaY(std::fabs(Y - Mouse_Down_.Y)) > GrabDistance_)) {
    dx = X - Mouse_Down_.X;
    dy = Y - Mouse_Down_.Y;
    Move_Started_ = true;
  }
  if (Move_Started_) Translate_All_Points(dx, dy);
}

// ---- Rectangles ----

namespace {

// The corners of a rectangle drag: the one that follows the mouse, its opposite, the one that
// shares its x in the rectangle's frame and the one that shares its y.
struct Rectangle_Corners {
  std::int32_t G, O, X_Partner, Y_Partner;
};

}  // namespace

void zanGeometricSelection::Reshape_Rectangle(float X, float Y) {
  if (S_.Point_Count < 4) return;
  bool x_driven = true;
  bool y_driven = true;
  if (Grab_.Grab_Kind == Grab_Edge) {
    const bool side = Is_Grabbed_Edge(1, 4) || Is_Grabbed_Edge(2, 3);
    x_driven = side;
    y_driven = !side;
  }
  Rectangle_Corners c{3, 1, 2, 4};
  if (Is_Grabbed_Point(1)) {
    c = {1, 3, 4, 2};
  } else if (Is_Grabbed_Point(2)) {
    c = {2, 4, 3, 1};
  } else if (Is_Grabbed_Point(4)) {
    c = {4, 2, 1, 3};
  }
  auto& p = S_.Points;
  if (p[1].X != p[2].X || p[1].Y != p[2].Y)
    Last_Rectangle_Angle_ = Get_Vector_Angle(p[1].X, p[1].Y, p[2].X, p[2].Y);
  const Selection_Point o = p[static_cast<std::size_t>(c.O)];
  // The frame: the opposite corner at the origin, the sides along the axes, the rectangle in
  // the positive quarter.
  const std::array<Transform_Entry, 3> frame = {
      Translation(-o.X, -o.Y), Rotation_About_Origin(-Last_Rectangle_Angle_),
      Scaling(c.O == 1 || c.O == 4 ? 1.0f : -1.0f, c.O == 1 || c.O == 2 ? 1.0f : -1.0f)};

  // What a walk position changes: the four corners, the rotation centre and the stamp point;
  // only these are kept aside. Every position starts from the same shape in the frame, so the
  // frame is entered once, and the centre and the stamp point make the same round trip
  // through it at every position.
  const std::array<Selection_Point, 4> start_corners = {p[1], p[2], p[3], p[4]};
  const Selection_Point start_centre = S_.Rotation_Centre;
  const Selection_Point start_stamp = S_.Stamp_Point;
  Transform_All_Points(frame, 3, false);
  const std::array<Selection_Point, 4> framed = {p[1], p[2], p[3], p[4]};
  Transform_All_Points(frame, 3, true);
  const Selection_Point centre_back = S_.Rotation_Centre;
  const Selection_Point stamp_back = S_.Stamp_Point;
  auto restore_start = [&] {
    for (std::size_t k = 0; k < 4; ++k) p[k + 1] = start_corners[k];
    S_.Rotation_Centre = start_centre;
    S_.Stamp_Point = start_stamp;
  };
  // The shape with the moving corner at image position (px, py); whether it lies inside.
  auto place_corner_at = [&](float px, float py) {
    for (std::size_t k = 0; k < 4; ++k) p[k + 1] = framed[k];
    Apply_Transform_List(px, py, frame, 3, false);
    bool x_given = x_driven;
    bool y_given = y_driven;
    Fit_Proportion(px, py, x_given, y_given);
    auto point = [&](std::int32_t i) -> Selection_Point& { return p[static_cast<std::size_t>(i)]; };
    point(c.O).X = 0;
    point(c.O).Y = 0;
    point(c.X_Partner).Y = 0;
    point(c.Y_Partner).X = 0;
    if (x_given) point(c.X_Partner).X = point(c.G).X = px;
    if (y_given) point(c.Y_Partner).Y = point(c.G).Y = py;
    for (std::size_t k = 1; k <= 4; ++k) Apply_Transform_List(p[k].X, p[k].Y, frame, 3, true);
    S_.Rotation_Centre = centre_back;
    S_.Stamp_Point = stamp_back;
    float dx = 0, dy = 0;
    bool inside = true;
    Get_Image_Overshoot(dx, dy, inside);
    return inside;
  };

  // The walk from the last mouse position toward the mouse, one image unit at a time along the
  // larger offset. Each position's shape is made from the starting one, and the shape kept is
  // that of the last position that lay inside the picture; so the positions are tried from the
  // far end back and the first that fits is the one kept. With points allowed outside, that is
  // the far end itself, however long the walk.
  const double x0 = Last_Mouse_.X;
  const double y0 = Last_Mouse_.Y;
  const double dx = static_cast<double>(X) - x0;
  const double dy = static_cast<double>(Y) - y0;
  double step_x = 0, step_y = 0, length = 0;
  if (std::fabs(dx) > std::fabs(dy)) {
    step_x = Sign_Of(static_cast<float>(dx));
    step_y = dy / std::fabs(dx);
    length = std::fabs(dx);
  } else if (dy != 0) {
    step_x = dx / std::fabs(dy);
    step_y = Sign_Of(static_cast<float>(dy));
    length = std::fabs(dy);
  }
  // Positions 0 .. last lie between the last mouse position and the mouse; beyond a Long's
  // range of steps no mouse can reach.
  const double last = std::floor(std::min(length, 2147483647.0));
  auto clamp_between = [](double v, double a, double b) {
    return a <= b ? std::clamp(v, a, b) : std::clamp(v, b, a);
  };
  for (double k = last; k >= 0; --k) {
    const auto px = static_cast<float>(clamp_between(x0 + k * step_x, x0, X));
    const auto py = static_cast<float>(clamp_between(y0 + k * step_y, y0, Y));
    if (place_corner_at(px, py)) return;
  }
  restore_start();
}

// ---- Ellipses and circles ----

void zanGeometricSelection::Reshape_Round_Shape(float X, float Y, bool Circle) {
  if (S_.Point_Count < 12) return;
  auto& p = S_.Points;
  std::int32_t anchors = 0;
  Selection_Point c;
  Get_Anchor_Centroid(anchors, c);
  double& remembered = Circle ? Last_Circle_Angle_ : Last_Ellipse_Angle_;
  if (p[10].X != p[4].X || p[10].Y != p[4].Y)
    remembered = Get_Vector_Angle(p[10].X, p[10].Y, p[4].X, p[4].Y);
  const std::array<Transform_Entry, 2> frame = {Translation(-c.X, -c.Y),
                                                Rotation_About_Origin(-remembered)};
  // A dropped rotation centre stays where it was dropped: laying the points out anew would
  // put it back on the centroid.
  const Selection_Point centre = S_.Rotation_Centre;
  const bool centre_follows = Centre_Follows_Shape_;
  Transform_All_Points(frame, 2, false);
  float mx = X, my = Y;
  Apply_Transform_List(mx, my, frame, 2, false);
  const auto point_grab_on = [&](std::int32_t a, std::int32_t b) {
    return Grab_.Grab_Kind == Grab_Point && (Grab_.First_Index == a || Grab_.First_Index == b);
  };
  float a = 0, b = 0;
  if (Circle) {
    a = b = Get_Distance(c.X, c.Y, X, Y);
  } else {
    float px = c.X + Mouse_Down_.Offset_X, py = c.Y + Mouse_Down_.Offset_Y;
    Apply_Transform_List(px, py, frame, 2, false);
    a = std::fabs(p[4].X - p[10].X) / 2;
    b = std::fabs(p[7].Y - p[1].Y) / 2;
    // The left and right anchors change the width only, the top and bottom ones the height
    // only; an edge scales both by how far the mouse is from the centre against the press.
    if (!point_grab_on(1, 7)) a = px == 0 ? std::fabs(mx) : std::fabs(Mouse_Down_.Radius_A / px * mx);
    if (!point_grab_on(10, 4)) b = py == 0 ? std::fabs(my) : std::fabs(Mouse_Down_.Radius_B / py * my);
    bool width_given = false, height_given = false;
    Fit_Proportion(a, b, width_given, height_given);
  }
  // An anchor dragged across the centre carries the shape over to the other side.
  if ((Is_Grabbed_Point(10) && mx > 0) || (Is_Grabbed_Point(4) && mx < 0)) a = -a;
  if ((Is_Grabbed_Point(1) && my > 0) || (Is_Grabbed_Point(7) && my < 0)) b = -b;
  Set_Ellipse_Points(-a, -b, a, b);
  Transform_All_Points(frame, 2, true);
  if (!centre_follows) {
    S_.Rotation_Centre = centre;
    Centre_Follows_Shape_ = false;
  }
}

void zanGeometricSelection::Reshape_Ellipse(float X, float Y) { Reshape_Round_Shape(X, Y, false); }

void zanGeometricSelection::Reshape_Circle(float X, float Y) { Reshape_Round_Shape(X, Y, true); }

// ---- Quadrilaterals ----

void zanGeometricSelection::Reshape_Quadrilateral(float X, float Y) {
  if (S_.Point_Count < 4) return;
  auto& p = S_.Points;
  const bool top_or_bottom = Is_Grabbed_Edge(1, 2) || Is_Grabbed_Edge(4, 3);
  const bool left_or_right = Is_Grabbed_Edge(1, 4) || Is_Grabbed_Edge(2, 3);
  const bool top_bottom_parallel = S_.KeepQuadrilateralTopBottomParallel;
  const bool left_right_parallel = S_.KeepQuadrilateralLeftRightParallel;
  // Held parallel, a corner or the other pair of sides moves along the kept sides' direction.
  std::array<Transform_Entry, 1> frame = {Rotation_About(p[1].X, p[1].Y, 0)};
  bool locked = false;
  if (!top_or_bottom && !left_right_parallel && top_bottom_parallel) {
    if (p[1].X != p[2].X) frame[0].Angle = -Get_Vector_Angle(p[1].X, p[1].Y, p[2].X, p[2].Y);
    locked = true;
  } else if (!left_or_right && left_right_parallel && !top_bottom_parallel) {
    if (p[1].Y != p[4].Y) frame[0].Angle = -Get_Vector_Angle(p[1].X, p[1].Y, p[4].X, p[4].Y);
    locked = true;
  }
  float x0 = Last_Mouse_.X, y0 = Last_Mouse_.Y;
  if (!left_or_right && S_.KeepQuadrilateralVertical) X = x0;
  if (!top_or_bottom && S_.KeepQuadrilateralHorizontal) Y = y0;
  Transform_All_Points(frame, 1, false);
  Apply_Transform_List(x0, y0, frame, 1, false);
  Apply_Transform_List(X, Y, frame, 1, false);
  const float dx = X - x0;
  const float dy = locked ? 0.0f : Y - y0;
  auto shift = [&](std::int32_t i) {
    if (!Is_Valid_Point_Index(i)) return;
    p[static_cast<std::size_t>(i)].X += dx;
    p[static_cast<std::size_t>(i)].Y += dy;
  };
  shift(Grab_.First_Index);
  if (Grab_.Grab_Kind == Grab_Edge && Grab_.Last_Index != Grab_.First_Index) shift(Grab_.Last_Index);
  Transform_All_Points(frame, 1, true);
  Apply_Quadrilateral_Image_Locks();
  Keep_Quadrilateral_Sides_Outward();
}

void zanGeometricSelection::Keep_Quadrilateral_Sides_Outward() {
  // A side held straight (by a lock or by the horizontal or vertical hold) whose ends have
  // crossed: its grabbed end, and the corner beside it when grabbed too, go back by the
  // overlap in whole units (halves to even). Low and high are the side's ends in the order
  // they should lie along the axis.
  struct Side {
    bool held;
    bool along_x;
    std::int32_t low, low_partner, high, high_partner;
  };
  const Side sides[] = {
      {S_.LockQuadrilateralToImageTop || S_.KeepQuadrilateralHorizontal, true, 1, 4, 2, 3},
      {S_.LockQuadrilateralToImageBottom || S_.KeepQuadrilateralHorizontal, true, 4, 1, 3, 2},
      {S_.LockQuadrilateralToImageLeft || S_.KeepQuadrilateralVertical, false, 1, 2, 4, 3},
      {S_.LockQuadrilateralToImageRight || S_.KeepQuadrilateralVertical, false, 2, 1, 3, 4},
  };
  for (const Side& side : sides) {
    if (!side.held) continue;
    auto at = [&](std::int32_t i) -> float& {
      Selection_Point& point = S_.Points[static_cast<std::size_t>(i)];
      return side.along_x ? point.X : point.Y;
    };
    const float overlap = std::nearbyint(at(side.high) - at(side.low));
    if (!(overlap < 0)) continue;
    const float by = std::fabs(overlap);
    if (Is_Grabbed_Point(side.low)) {
      at(side.low) -= by;
      if (Is_Grabbed_Point(side.low_partner)) at(side.low_partner) -= by;
    }
    if (Is_Grabbed_Point(side.high)) {
      at(side.high) += by;
      if (Is_Grabbed_Point(side.high_partner)) at(side.high_partner) += by;
    }
  }
}

}  // namespace korvo
