// The mouse protocol of the shape selection: when a press starts a new shape (and how the host
// may veto or replace it), how the dragged shapes follow the mouse, the drag threshold that
// separates clicks from drags, the mouse capture, and the events in their order.
#include <cmath>
#include <cstdlib>

#include "foundation/geometry.h"
#include "picture_model/geometric_selection.h"
#include "picture_model/picture_numbers.h"
#include "picture_model/zan_picture.h"
#include "platform/forms/input.h"

namespace korvo {

namespace {
// The first two masks belong to the Shift argument of the mouse methods, the other two to Button.
// Both sets contain the value 1, so they must not be mixed.
constexpr std::int16_t Shift_Bit = 1;
constexpr std::int16_t Alt_Bit = 4;
constexpr std::int16_t Left_Bit = 1;
constexpr std::int16_t Right_Bit = 2;

// These shapes grow point by point over several clicks; the others are finished by the first
// release.
bool Is_Built_By_Clicks(std::int32_t shape) {
  return shape == Shape_Line || shape == Shape_Polyline || shape == Shape_Polyspline;
}
}  // namespace

// The button and shift reported are those of the recorded press, not of the current mouse event.
// They are copied first, so a handler that changes its arguments cannot alter the record. In the
// calls here Mode is 0 for a shape being built, 1 for a finished one being edited and 2 for a
// click inside it, while Action goes from 0 at the start over 1 during the change to 2 at the end.
void zanGeometricSelection::Raise_Modified(std::int32_t Mode, std::int32_t Action) {
  std::int16_t button = Mouse_Down_.Button;
  std::int16_t shift = Mouse_Down_.Shift;
  SelectionBeingModified(button, shift, Mode, Action);
}

void zanGeometricSelection::Clamp_To_Image(float& X, float& Y) const {
  if (!Picture_ || S_.AllowPointsOutsideImage) return;
  // Not-a-number positions would pass every comparison below; they become the nearest corner.
  if (!(X >= 0)) X = 0;
  if (!(Y >= 0)) Y = 0;
  const auto width = static_cast<float>(Picture_->ImageWidth());
  const auto height = static_cast<float>(Picture_->ImageHeight());
  // The limit is the width itself, not the last pixel: an image 640 wide allows X from 0 to 640,
  // so a shape can enclose the last column.
  if (X > width) X = width;
  if (Y > height) Y = height;
}

// The press either continues with the shape at hand or starts a new one, then is recorded for
// MouseMove and MouseUp to measure against. The grab used for that choice is the one left by
// earlier mouse moves.
bool zanGeometricSelection::MouseDown(std::int16_t Button, std::int16_t Shift, float ImageX,
                                      float ImageY) {
  float X = ImageX;
  float Y = ImageY;
  Clamp_To_Image(X, Y);
  if (S_.SelectionShape == Shape_None) return false;

  // An unfinished shape is continued wherever the press falls, while a finished one needs
  // something under the mouse. Otherwise the press begins a new shape.
  const bool editing =
      S_.Point_Count >= 1 && (Grab_.Grab_Kind != Grab_None || S_.Shape_Closed != 1);
  // When the selection covers the whole image every press would land inside it and move it. With
  // DrawWhenFull such a press draws a new shape instead.
  const bool take_over =
      Selection_Covers_Image() && S_.DrawWhenFull && Grab_.Grab_Kind == Grab_Move;
  if (!editing || take_over) {
    // The pixel the press lies in, the one the view draws under the pointer.
    std::int32_t pixel_x = picture_numbers::Int_Long(X);
    std::int32_t pixel_y = picture_numbers::Int_Long(Y);
    std::int32_t id = 0;
    float left = 0, top = 0, right = 0, bottom = 0;
    QueryStartNewSelection(pixel_x, pixel_y, id, left, top, right, bottom);
    // An id of 0 on return lets the new shape go ahead; any other id brings its own rectangle in
    // the four edges.
    if (id == 0) {
      Start_New_Selection(Button, Shift, X, Y);
      S_.SelectionID = 0;
    } else {
      // The host put one of its own selections in place of the new shape.
      EraseSelection(nullptr);
      Set_Rectangle_Points(left, top, right, bottom);
      S_.Shape_Closed = 1;
      DrawSelection(nullptr);
      // The grab has to be found anew for the replaced outline, so that this same press can
      // already take hold of it.
      Update_Grab(X, Y);
      S_.SelectionID = id;
    }
  }

  // This must come after the block above: Start_New_Selection still reports the previous press
  // from this record.
  Mouse_Down_.Button = Button;
  Mouse_Down_.Shift = Shift;
  Mouse_Down_.X = X;
  Mouse_Down_.Y = Y;
  std::int32_t anchors = 0;
  Selection_Point centre;
  Get_Anchor_Centroid(anchors, centre);
  // The distance from the anchors' centre to the press, taken once so that it does not change as
  // the shape moves.
  Mouse_Down_.Offset_X = X - centre.X;
  Mouse_Down_.Offset_Y = Y - centre.Y;
  // Half the distance between opposite anchors: 10 and 4 for one axis, 1 and 7 for the other.
  // Measuring between points keeps the values right for a turned ellipse, and the count is checked
  // because point 10 is read.
  if (S_.Shape_Closed == 1 && S_.SelectionShape == Shape_Ellipse && S_.Point_Count >= 12) {
    const auto& p = S_.Points;
    Mouse_Down_.Radius_A = Get_Distance(p[10].X, p[10].Y, p[4].X, p[4].Y) / 2.0f;
    Mouse_Down_.Radius_B = Get_Distance(p[1].X, p[1].Y, p[7].X, p[7].Y) / 2.0f;
  }
  Mouse_Down_.Grab = Grab_;
  Last_Mouse_ = Mouse_Down_;
  // A press is a click until MouseMove sees it pass the threshold and makes it a drag.
  Mouse_State_ = Mouse_Pressed;
  Move_Started_ = false;

  // A shape still being built keeps its grab, since that names the point being placed.
  if (S_.Shape_Closed == 1) Update_Grab(X, Y);
  if (Grab_.Grab_Kind == Grab_Move) {
    // With Alt held, the left button samples the stamp and the right one clears it; if both are
    // down, left wins.
    if ((Shift & Alt_Bit) != 0 && AllowStampOperations_) {
      if ((Button & Left_Bit) != 0) {
        Sample_Stamp();
      } else if ((Button & Right_Bit) != 0) {
        Clear_Stamp();
      }
    }
    // The event gets copies, so a handler that changes them does not affect the rest of the press.
    std::int16_t button = Button;
    std::int16_t shift = Shift;
    SelectionMouseDown(button, shift);
  }
  // With the capture the moves and the release still arrive when the mouse leaves the window;
  // MouseUp gives it back.
  if (Picture_) platform::SetCapture(Picture_->hWnd());
  return false;
}

// The position is not used, because MouseDown records it right afterwards and the drawing starts
// from that record. Setting Shape_Closed to 0 is what makes later moves and the release build a
// shape instead of editing one.
void zanGeometricSelection::Start_New_Selection(std::int16_t Button, std::int16_t Shift,
                                                float /*X*/, float /*Y*/) {
  SelectionStartButton_ = Button;
  SelectionStartShift_ = Shift;
  // Mouse_Down still holds the previous press here: it is recorded after the new shape starts.
  Raise_Modified(0, 0);
  ClearSelection(false);
  S_.Shape_Closed = 0;
  Clear_Stamp();
  Over_Closing_Point_ = false;
}

// Without a button this is hovering: either the point being placed follows the mouse or the grab
// is refreshed. With a button it draws the new shape or drags the finished one. The outline is
// changed between Begin_Change and End_Change.
bool zanGeometricSelection::MouseMove(std::int16_t Button, std::int16_t Shift, float ImageX,
                                      float ImageY) {
  float X = ImageX;
  float Y = ImageY;
  Clamp_To_Image(X, Y);
  if (S_.SelectionShape == Shape_None) return false;
  // This also ends a press whose release did not arrive here.
  if (Button == 0) Mouse_State_ = Mouse_Idle;

  const bool over_closing = Is_Over_Closing_Point(X, Y);
  // The event is raised on entering and leaving the closing point, not on each move over it.
  if (over_closing != Over_Closing_Point_) {
    Over_Closing_Point_ = over_closing;
    GrabChanged();
  }

  // Either axis alone can pass the threshold. It is measured in the view's units, so the same hand
  // movement counts as a drag at any zoom.
  if (Picture_ && Mouse_State_ == Mouse_Pressed &&
      (Picture_->ControlDeltaX(std::fabs(Mouse_Down_.X - X)) > GrabDistance_ ||
       Picture_->ControlDeltaY(std::fabs(Mouse_Down_.Y - Y)) > GrabDistance_)) {
    Mouse_State_ = Mouse_Dragging;
    // Moves below the threshold have already been recorded as the last position. Going back to the
    // press makes the first drag step include that distance, so the shape does not lag behind the
    // mouse.
    Last_Mouse_ = Mouse_Down_;
    if (Grab_.Grab_Kind != Grab_None || S_.Shape_Closed == 0) Raise_Modified(S_.Shape_Closed, 1);
  }

  if (Mouse_State_ == Mouse_Idle) {
    if (Is_Built_By_Clicks(S_.SelectionShape) && S_.Shape_Closed == 0 &&
        Grab_.Grab_Kind == Grab_Point) {
      // The rubber band: the last point follows the mouse between clicks.
      Auto_Scroll(X, Y, false);
      if ((Shift & Shift_Bit) != 0) Constrain_To_Axis(X, Y);
      Begin_Change();
      if (Is_Valid_Point_Index(Grab_.First_Index)) {
        auto& point = S_.Points[static_cast<std::size_t>(Grab_.First_Index)];
        point.X = X;
        point.Y = Y;
      }
      End_Change();
      Raise_Modified(0, 1);
    } else {
      Update_Grab(X, Y);
    }
    return false;
  }

  // The grab from the press decides here, not the current one: the current one turns to Grab_None
  // as soon as the mouse leaves the stamp point, and the drag would then be taken for another
  // kind.
  if (Mouse_State_ == Mouse_Dragging && Mouse_Down_.Grab.Grab_Kind == Grab_Stamp) {
    // The stamp point stays where it is; only its highlight follows whether the mouse is on it.
    Begin_Change();
    Grab_.Grab_Kind = Selection_Hit_Test(X, Y).Grab_Kind == Grab_Stamp ? Grab_Stamp : Grab_None;
    End_Change();
    return false;
  }
  if (Mouse_State_ == Mouse_Dragging) Auto_Scroll(X, Y, false);

  Begin_Change();
  // An unfinished shape follows the mouse from the first move, while a finished one waits for the
  // threshold so that a click does not shift it.
  if (Mouse_State_ == Mouse_Dragging || S_.Shape_Closed == 0) {
    // The position is constrained before use, and the constrained value is also what gets recorded
    // as the last position below.
    if ((Shift & Shift_Bit) != 0) Constrain_To_Axis(X, Y);
    if (S_.Shape_Closed == 0) {
      Draw_New_Shape(X, Y);
      Raise_Modified(0, 1);
    } else {
      Drag_Action(Button, Shift, X, Y);
    }
  }
  End_Change();
  if ((Mouse_State_ == Mouse_Dragging || S_.Shape_Closed == 0) && Grab_.Grab_Kind != Grab_None)
    Raise_Modified(S_.Shape_Closed, 1);
  Last_Mouse_.Button = Button;
  Last_Mouse_.Shift = Shift;
  Last_Mouse_.X = X;
  Last_Mouse_.Y = Y;
  Last_Mouse_.Grab = Grab_;
  return false;
}

// The shapes drawn in one drag are laid out anew from the press point to the mouse on each move,
// so rounding does not build up. The shapes built by clicks move just the point being placed.
void zanGeometricSelection::Draw_New_Shape(float X, float Y) {
  const float x0 = Mouse_Down_.X;
  const float y0 = Mouse_Down_.Y;
  switch (S_.SelectionShape) {
    case Shape_Rectangle:
      Draw_New_Rectangle(x0, y0, X, Y);
      break;
    case Shape_Circle:
      Draw_New_Circle(x0, y0, X, Y);
      break;
    case Shape_Ellipse:
      Draw_New_Ellipse(x0, y0, X, Y);
      break;
    case Shape_Quadrilateral:
      // It starts as an upright rectangle; the locks then pull single sides to the image edges, so
      // they must come after the layout.
      Set_Quadrilateral_Points(y0, Y, x0, X, x0, X);
      Apply_Quadrilateral_Image_Locks();
      break;
    case Shape_Point:
      Set_Point_Points(X, Y);
      break;
    case Shape_Line:
    case Shape_Polyline:
    case Shape_Polyspline:
      Drag_Point_Or_Edge(X, Y);  // the held button drags the point being placed
      break;
    default:
      break;
  }
}

// The box between press and mouse is brought to the fixed proportion, if there is one, and stays
// attached to the press point. With proportion 1 to 1, a press at (100, 100) and the mouse at (60,
// 130), the size 40 by 30 becomes 40 by 40, with left 60 and top 100.
void zanGeometricSelection::Fitted_Box(float X0, float Y0, float X1, float Y1, float& Left,
                                       float& Top, float& Width, float& Height) {
  Width = std::fabs(X1 - X0);
  Height = std::fabs(Y1 - Y0);
  bool width_given = false;
  bool height_given = false;
  Fit_Proportion(Width, Height, width_given, height_given);
  // A drag left of or above the press mirrors the box about the press point.
  Left = X1 < X0 ? X0 - Width : X0;
  Top = Y1 < Y0 ? Y0 - Height : Y0;
}

void zanGeometricSelection::Draw_New_Rectangle(float X0, float Y0, float X1, float Y1) {
  float left = 0, top = 0, width = 0, height = 0;
  Fitted_Box(X0, Y0, X1, Y1, left, top, width, height);
  Set_Rectangle_Points(left, top, left + width, top + height);
}

void zanGeometricSelection::Draw_New_Ellipse(float X0, float Y0, float X1, float Y1) {
  // Here the press is the centre and the mouse sets the half sizes, so the distances are doubled
  // before the proportion is applied and halved again for the corners.
  if (DrawEllipsesFromCenter_) {
    float width = 2.0f * std::fabs(X1 - X0);
    float height = 2.0f * std::fabs(Y1 - Y0);
    bool width_given = false;
    bool height_given = false;
    Fit_Proportion(width, height, width_given, height_given);
    Set_Ellipse_Points(X0 - width / 2, Y0 - height / 2, X0 + width / 2, Y0 + height / 2);
    return;
  }
  float left = 0, top = 0, width = 0, height = 0;
  Fitted_Box(X0, Y0, X1, Y1, left, top, width, height);
  Set_Ellipse_Points(left, top, left + width, top + height);
}

// The press is the centre and the mouse lies on the circle: from (0, 0) to (3, 4) the radius is 5
// and the box runs from -5 to 5. The fixed proportion plays no part.
void zanGeometricSelection::Draw_New_Circle(float X0, float Y0, float X1, float Y1) {
  const float r = Get_Distance(X0, Y0, X1, Y1);
  Set_Ellipse_Points(X0 - r, Y0 - r, X0 + r, Y0 + r);
}

// If just one size is given, it is kept and the other is derived from it. If both or neither are
// given, the one that makes the box grow is kept. For 4 to 3, a box of 80 by 30 becomes 80 by 60,
// and one of 40 by 60 becomes 80 by 60 as well.
void zanGeometricSelection::Fit_Proportion(float& Width, float& Height, bool& Width_Given,
                                           bool& Height_Given) const {
  if (!S_.DrawProportional) return;
  const float p = S_.DrawProportionalWidth;
  const float q = S_.DrawProportionalHeight;
  bool width_given = Width_Given;
  if (Width_Given == Height_Given) {
    // The smallest box of the proportion that holds the dragged one.
    width_given = q == 0 || Height == 0 || !(Width / Height <= p / q);
  }
  // Each branch divides by its own part of the proportion, so a part of 0 is not divided by. With
  // both parts 0 the size stays as it is.
  if (width_given && p != 0) {
    Height = Width / p * q;
  } else if (q != 0) {
    Width = Height / q * p;
  }
  Width_Given = true;
  Height_Given = true;
}

// The position is put level with or straight above or below a reference point: the previous anchor
// for a point being placed or the end of a line, the centre for a rotation, and the press point
// otherwise.
void zanGeometricSelection::Constrain_To_Axis(float& X, float& Y) const {
  float rx = Mouse_Down_.X;
  float ry = Mouse_Down_.Y;
  if (Mouse_State_ == Mouse_Idle ||
      (Grab_.Grab_Kind == Grab_Point && S_.SelectionShape == Shape_Line)) {
    // The search wraps, so for point 1 of a line it finds point 2, the other end. With one anchor
    // it comes back to the grabbed point itself, which is refused below, and the press point is
    // kept.
    const std::int32_t before = Find_Anchor_Point(Grab_.First_Index - 1, -1);
    if (Is_Valid_Point_Index(before) && before != Grab_.First_Index) {
      rx = S_.Points[static_cast<std::size_t>(before)].X;
      ry = S_.Points[static_cast<std::size_t>(before)].Y;
    }
  } else if (Grab_.Grab_Kind == Grab_Rotate) {
    rx = S_.Rotation_Centre.X;
    ry = S_.Rotation_Centre.Y;
  }
  // The axis with the larger distance stays free. From (10, 10), the position (50, 20) becomes
  // (50, 10), and equal distances give a horizontal line.
  if (std::fabs(Y - ry) > std::fabs(X - rx)) {
    X = rx;
  } else {
    Y = ry;
  }
}

void zanGeometricSelection::Apply_Quadrilateral_Image_Locks() {
  if (!Picture_ || S_.Point_Count < 4) return;
  auto& p = S_.Points;
  // Each lock moves both points of a side, so a locked side ends up exactly upright or level.
  // Points 1 and 4 form the left side and 1 and 2 the top, as Set_Quadrilateral_Points numbers
  // them.
  if (S_.LockQuadrilateralToImageLeft) p[1].X = p[4].X = static_cast<float>(Picture_->ImageLeft());
  if (S_.LockQuadrilateralToImageTop) p[1].Y = p[2].Y = static_cast<float>(Picture_->ImageTop());
  // The right and bottom locks lie on the pixel edge after the last pixel.
  if (S_.LockQuadrilateralToImageRight)
    p[2].X = p[3].X = static_cast<float>(static_cast<std::int64_t>(Picture_->ImageRight()) + 1);
  // A last row of 479 gives the edge 480. Widening to 64 bits first keeps the addition from
  // overflowing.
  if (S_.LockQuadrilateralToImageBottom)
    p[4].Y = p[3].Y = static_cast<float>(static_cast<std::int64_t>(Picture_->ImageBottom()) + 1);
}

bool zanGeometricSelection::MouseUp(std::int16_t Button, std::int16_t Shift, float ImageX,
                                    float ImageY) {
  float X = ImageX;
  float Y = ImageY;
  Clamp_To_Image(X, Y);
  if (S_.SelectionShape == Shape_None) return false;
  // Scrolling and the capture end before any event is raised, so they are over on each path below,
  // including the early return for the stamp.
  Stop_Auto_Scroll();
  platform::ReleaseCapture();
  Last_Mouse_.Button = Button;
  Last_Mouse_.Shift = Shift;
  Last_Mouse_.X = X;
  Last_Mouse_.Y = Y;
  Last_Mouse_.Grab = Grab_;

  if (Grab_.Grab_Kind == Grab_Stamp) {
    // The right button is passed on as a flag, and the event follows once the stamp has been
    // applied.
    Apply_Stamp((Button & Right_Bit) != 0);
    StampPointClicked();
    return false;
  }
  if (Grab_.Grab_Kind == Grab_Move) {
    std::int16_t button = Button;
    std::int16_t shift = Shift;
    SelectionMouseUp(button, shift);
  }
  // The release gets the same constraint as the moves; otherwise the shape would jump off the axis
  // at the last moment.
  if ((Shift & Shift_Bit) != 0) Constrain_To_Axis(X, Y);

  if (S_.Shape_Closed == 0) {
    switch (S_.SelectionShape) {
      case Shape_Point:
        // A click without a drag still has to place the point, since no drag has put it at the
        // release position.
        if (Mouse_State_ == Mouse_Pressed) {
          EraseSelection(nullptr);
          Set_Point_Points(X, Y);
          DrawSelection(nullptr);
        }
        [[fallthrough]];
      case Shape_Rectangle:
      case Shape_Circle:
      case Shape_Ellipse:
      case Shape_Quadrilateral:
        // The end is reported while Shape_Closed is still 0, so a handler sees the shape as
        // unfinished; after that it counts as complete.
        Raise_Modified(0, 2);
        S_.Shape_Closed = 1;
        break;
      case Shape_Line:
      case Shape_Polyline:
      case Shape_Polyspline:
        // A release does not by itself finish these shapes, so Shape_Closed is not set here and
        // the building can go on with the next click.
        Build_By_Click(Button, X, Y);
        break;
      default:
        break;
    }
  } else if (S_.Shape_Closed == 1) {
    End_Edit(Button, X, Y);
  }
  Mouse_State_ = Mouse_Idle;
  return false;
}

// It relies on Mouse_State_ to tell a click from a drag, so MouseUp sets the state to idle after
// this call. A click inside the shape is handled first, whichever button was used.
void zanGeometricSelection::End_Edit(std::int16_t Button, float X, float Y) {
  if (Mouse_State_ == Mouse_Pressed && !Move_Started_ && Grab_.Grab_Kind == Grab_Move) {
    Raise_Modified(2, 2);  // a click inside the shape
  } else if ((Button & Right_Bit) != 0) {
    if (S_.SelectionShape == Shape_Point && Mouse_State_ == Mouse_Pressed &&
        Grab_.Grab_Kind == Grab_Point)
      ClearSelection(false);  // a right click on the point removes it
    if ((S_.SelectionShape == Shape_Polyline || S_.SelectionShape == Shape_Polyspline) &&
        Mouse_State_ == Mouse_Pressed)
      Right_Click_Edit(X, Y);
  } else if (Mouse_State_ == Mouse_Dragging && Grab_.Grab_Kind != Grab_None) {
    Raise_Modified(1, 2);
  }
}

bool zanGeometricSelection::Is_Over_Closing_Point(float X, float Y) const {
  const bool building_closable =
      S_.SelectionShape == Shape_Polyline ||
      (S_.SelectionShape == Shape_Polyspline && S_.Shape_Closed == 0);
  if (!building_closable) return false;
  const std::int32_t first = Find_Anchor_Point(1, 1);
  // While the first anchor is itself being placed it sits under the mouse, and without this test
  // it would count as its own closing point.
  if (!Is_Valid_Point_Index(first) || Is_Grabbed_Point(first)) return false;
  // The same test as for grabbing a handle, so the closing point has the same reach and must have
  // its handle shown.
  return Hit_Point_Handle(first, X, Y);
}

}  // namespace korvo
