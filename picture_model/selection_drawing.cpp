// Drawing the selection onto the view with exclusive-or pens, the changed-part redraw, and the
// outline traced as a path and a region.
#include <array>
#include <cmath>
#include <cstdlib>

#include "picture_model/geometric_selection.h"
#include "picture_model/picture_numbers.h"
#include "picture_model/zan_picture.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/path.h"
#include "platform/gdi/region.h"

namespace korvo {

using platform::HDC;
using platform::POINT;

namespace {

// Pixels of a position in control units, halves to even.
int Whole(double value) { return picture_numbers::Round_Long(value); }

// The context a drawing step draws on: the one given, or one taken from the picture for the
// step and given back after it.
class Step_Context {
 public:
  // Takes a context only when the caller gave none and the selection has a picture. own_ is
  // settled first, because the choice of dc_ reads it.
  Step_Context(zanGeometricSelection& selection, HDC given)
      : selection_(selection), own_(given == nullptr && selection.SelectionPicture() != nullptr),
        dc_(own_ ? selection.Begin_Shape_Drawing() : given) {}
  // Only a context taken here goes back. One handed in belongs to the caller, who may have more
  // steps to draw on it.
  ~Step_Context() {
    if (own_) selection_.End_Shape_Drawing();
  }
  // A copy would give the same context back twice.
  Step_Context(const Step_Context&) = delete;
  Step_Context& operator=(const Step_Context&) = delete;
  // Null without a picture or a context: nothing is to be drawn.
  HDC get() const { return selection_.SelectionPicture() ? dc_ : nullptr; }

 private:
  zanGeometricSelection& selection_;
  // Has to stay declared before dc_: members are initialised in declaration order, and dc_ is
  // chosen by this flag.
  bool own_;
  HDC dc_;
};

}  // namespace

// Readies the picture's context for exclusive-or drawing. A caller that gets a context ends with
// End_Shape_Drawing; on null it draws nothing.
HDC zanGeometricSelection::Begin_Shape_Drawing() {
  if (!Picture_) return nullptr;
  const HDC dc = Picture_->GetClippedDC(-1, -1, -1, -1);
  if (!dc) return nullptr;
  // A pen is created at its first use and kept for later drawings, until Delete_Pens.
  auto make = [](platform::HPEN& pen, int width, platform::COLORREF color) {
    if (!pen) pen = platform::CreatePen(platform::PS_SOLID, width, color);
  };
  make(Pen_White_Thin_, 1, platform::RGB(255, 255, 255));
  make(Pen_White_Thick_, 3, platform::RGB(255, 255, 255));
  make(Pen_Cyan_Thin_, 1, platform::RGB(0, 255, 255));
  make(Pen_Cyan_Thick_, 3, platform::RGB(0, 255, 255));
  make(Pen_Magenta_Thin_, 1, platform::RGB(255, 0, 255));
  make(Pen_Magenta_Thick_, 3, platform::RGB(255, 0, 255));
  // With the hollow brush, Rectangle draws its frame alone and leaves the picture inside a handle
  // untouched.
  if (!Hollow_Brush_) Hollow_Brush_ = platform::GetStockObject(platform::HOLLOW_BRUSH);
  platform::SelectObject(dc, Pen_White_Thin_);
  platform::SelectObject(dc, Hollow_Brush_);
  // Exclusive-or makes a second identical drawing undo the first: white over a channel of 200
  // gives 55, and again gives 200. Erasing therefore needs the same points, pen widths and view as
  // the drawing it removes.
  platform::SetROP2(dc, platform::R2_XORPEN);
  return dc;
}

// The picture gives its context back with the pen, brush and mode it had before.
void zanGeometricSelection::End_Shape_Drawing() {
  if (Picture_) Picture_->ReleaseClippedDC();
}

// Nulling the handles lets Begin_Shape_Drawing create the pens afresh. The hollow brush is a stock
// object, so it is merely forgotten, not deleted.
void zanGeometricSelection::Delete_Pens() {
  for (platform::HPEN* pen : {&Pen_White_Thin_, &Pen_White_Thick_, &Pen_Cyan_Thin_,
                              &Pen_Cyan_Thick_, &Pen_Magenta_Thin_, &Pen_Magenta_Thick_}) {
    if (*pen) platform::DeleteObject(*pen);
    *pen = nullptr;
  }
  Hollow_Brush_ = nullptr;
}

// A null pen is passed over, since Build_Outline_Region traces segments on a context for which the
// pens may not have been made yet.
void zanGeometricSelection::Select_Pen(HDC dc, platform::HPEN pen) const {
  if (dc && pen) platform::SelectObject(dc, pen);
}

// Gives 0, 0 for an invalid index or without a picture, so a caller that must tell this from a
// real corner position checks the index itself.
void zanGeometricSelection::Get_Point_Control_XY(std::int32_t I, std::int32_t& X,
                                                 std::int32_t& Y) const {
  X = Y = 0;
  if (!Picture_ || !Is_Valid_Point_Index(I)) return;
  const Selection_Point& p = S_.Points[static_cast<std::size_t>(I)];
  X = Whole(Picture_->ControlX(p.X));
  Y = Whole(Picture_->ControlY(p.Y));
}

void zanGeometricSelection::Draw_Segment(std::int32_t I, std::int32_t J, bool Highlight,
                                         bool Continue, HDC dc) {
  const Step_Context context(*this, dc);
  dc = context.get();
  if (!dc) return;
  Select_Pen(dc, Highlight ? Pen_White_Thick_ : Pen_White_Thin_);
  // An invalid J stands for the anchor found by searching on from I + 1.
  if (!Is_Valid_Point_Index(J)) J = Find_Anchor_Point(I + 1, 1);
  auto at = [&](std::int32_t k) {
    POINT p{};
    Get_Point_Control_XY(k, p.x, p.y);
    return p;
  };
  switch (Segment_Kind(I, J)) {
    case 1: {
      const POINT a = at(I), b = at(J);
      if (!Continue) platform::MoveToEx(dc, a.x, a.y, nullptr);
      // LineTo leaves out its end pixel, so with the thin pen two joined lines do not both invert
      // their shared anchor.
      platform::LineTo(dc, b.x, b.y);
      break;
    }
    case 2: {
      const std::int32_t after = Wrap_Point_Index(I + 1);
      const std::int32_t before = Wrap_Point_Index(J - 1);
      std::array<POINT, 4> b{at(I), at(after), at(before), at(J)};
      // With a single control point between the anchors, both neighbours are the same point. For I
      // = 1 and J = 3 both are 2, and the curve runs through 1, 2, 3, 3, its second control point
      // resting on the end anchor. For J = 4 it is the plain 1, 2, 3, 4.
      if (after == before) b[2] = b[3];
      if (Continue) {
        // PolyBezierTo takes its start from the current position and moves that to the curve's
        // end, ready for the next segment. PolyBezier needs the start point passed and leaves the
        // current position alone.
        platform::PolyBezierTo(dc, std::span<const POINT>(b.data() + 1, 3));
      } else {
        platform::PolyBezier(dc, std::span<const POINT>(b.data(), 4));
      }
      break;
    }
    default:
      break;
  }
}

void zanGeometricSelection::Draw_Point_Handle(std::int32_t I, bool Highlight, HDC dc) {
  if (!Is_Valid_Point_Index(I)) return;
  const Step_Context context(*this, dc);
  dc = context.get();
  if (!dc) return;
  const Selection_Point& p = S_.Points[static_cast<std::size_t>(I)];
  if (p.Point_Kind == Control_Point) {
    Select_Pen(dc, Highlight ? Pen_Magenta_Thick_ : Pen_Magenta_Thin_);
  } else {
    Select_Pen(dc, Highlight ? Pen_White_Thick_ : Pen_White_Thin_);
  }
  if (!p.Has_Handle) return;
  std::int32_t x = 0, y = 0;
  Get_Point_Control_XY(I, x, y);
  const double g = GrabDistance_;
  // Rectangle excludes its right and bottom edges, hence the + 1. With x = 10 and a grab distance
  // of 3 it gets 7 and 14 and covers pixels 7 to 13, centred on 10.
  platform::Rectangle(dc, Whole(x - g), Whole(y - g), Whole(x + g + 1), Whole(y + g + 1));
}

void zanGeometricSelection::Draw_Rotation_Centre(bool Highlight, HDC dc) {
  if (!S_.Rotation_Centre.Has_Handle) return;
  const Step_Context context(*this, dc);
  dc = context.get();
  if (!dc) return;
  Select_Pen(dc, Highlight ? Pen_Cyan_Thick_ : Pen_Cyan_Thin_);
  // LineTo omits its last pixel, so the thin cross is lengthened by one to keep its arms equal: cx
  // = 100 and an arm of 5 cover 95 to 105. The thick pen has round ends that reach past the end
  // point by themselves.
  const int extension = Highlight ? 0 : 1;
  const int cx = Whole(Picture_->ControlX(S_.Rotation_Centre.X));
  const int cy = Whole(Picture_->ControlY(S_.Rotation_Centre.Y));
  const double a = Get_Centre_Arm_Length();
  platform::MoveToEx(dc, Whole(cx - a), cy, nullptr);
  platform::LineTo(dc, Whole(cx + a + extension), cy);
  // Where the arms cross, the second line undoes the first, so the picture shows through at the
  // middle.
  platform::MoveToEx(dc, cx, Whole(cy - a), nullptr);
  platform::LineTo(dc, cx, Whole(cy + a + extension));
}

// Runs from the rotation centre to the grab's handle, so removing it needs the Grab_ it was drawn
// with as well as the old state. End_Change puts both back before erasing.
void zanGeometricSelection::Draw_Rotation_Line(HDC dc) {
  if (!S_.Rotation_Centre.Has_Handle) return;
  const Step_Context context(*this, dc);
  dc = context.get();
  if (!dc) return;
  Select_Pen(dc, Pen_Cyan_Thin_);
  platform::MoveToEx(dc, Whole(Picture_->ControlX(S_.Rotation_Centre.X)),
                     Whole(Picture_->ControlY(S_.Rotation_Centre.Y)), nullptr);
  platform::LineTo(dc, Whole(Picture_->ControlX(Grab_.Handle.X)),
                   Whole(Picture_->ControlY(Grab_.Handle.Y)));
}

// Works out the stamp point anew from the shape and the view, and stores it in S_ while drawing.
// The stored position is thus that of the latest drawing.
void zanGeometricSelection::Draw_Stamp_Point(HDC dc, bool Highlight) {
  if (!S_.Stamp_Sampled || !Picture_) return;
  const Step_Context context(*this, dc);
  dc = context.get();
  if (!dc) return;
  const zanPicture& p = *Picture_;
  float l = 0, t = 0, r = 0, b = 0;
  GetSelectionBoundingBox(l, t, r, b);
  std::int32_t count = 0;
  Selection_Point centre;
  Get_Anchor_Centroid(count, centre);
  S_.Stamp_Point = centre;
  // A shape too narrow to hold the 16-pixel square keeps it beside it, where the view has room.
  const float d = p.ImageDeltaX(8.0f);
  // Too narrow means under 32 control pixels across, since d is 8 of them in image units. With d =
  // 4, a shape 12 wide gives 6 < 8, and the square's centre goes to r + 4, touching the bounding
  // box. The right side is preferred, then the left; if neither has room, it is the right again.
  if (std::fabs(r - l) / 2 < 2 * d) {
    if (p.ZoomRight() - 2 * d > r) {
      S_.Stamp_Point.X = r + d;
    } else if (p.ZoomLeft() + 2 * d < l) {
      S_.Stamp_Point.X = l - d;
    } else {
      S_.Stamp_Point.X = r + d;
    }
  }
  // The same test for the height, but with two outcomes: below the shape if the view has room
  // there, otherwise above it.
  if (std::fabs(b - t) / 2 < 2 * d) S_.Stamp_Point.Y = p.ZoomBottom() - 2 * d > b ? b + d : t - d;
  Select_Pen(dc, Highlight ? Pen_Magenta_Thick_ : Pen_Magenta_Thin_);
  const std::int32_t mx = Whole(p.ControlX(S_.Stamp_Point.X));
  const std::int32_t my = Whole(p.ControlY(S_.Stamp_Point.Y));
  const std::int32_t cx = Whole(p.ControlX(centre.X));
  const std::int32_t cy = Whole(p.ControlY(centre.Y));
  platform::Rectangle(dc, mx - 8, my - 8, mx + 8, my + 8);
  // The line to the centroid starts just outside the square, on the side facing it, to keep off
  // the frame, which a second exclusive-or would rub out. With mx = 100, a cx of 60 starts it at
  // 91, while a cx of 105 lies within the square's span and keeps 100. If both axes keep the
  // middle, no line is drawn.
  const std::int32_t lx = cx < mx - 8 ? mx - 9 : (cx > mx + 8 ? mx + 9 : mx);
  const std::int32_t ly = cy < my - 8 ? my - 9 : (cy > my + 8 ? my + 9 : my);
  if (lx != mx || ly != my) {
    platform::MoveToEx(dc, lx, ly, nullptr);
    platform::LineTo(dc, cx, cy);
  }
}

// Toggles the whole selection: run again with the same state, grab and view, it erases. It leaves
// Selection_Drawn_ alone, so the caller has to keep that in step.
void zanGeometricSelection::Draw_Shape() {
  HDC dc = Begin_Shape_Drawing();
  if (!dc) return;
  for (const auto& [i, j] : Edges()) {
    const bool highlight =
        !S_.Stamp_Sampled && Grab_.First_Index == i && Grab_.Last_Index == j;
    Draw_Segment(i, j, highlight, false, dc);
  }
  // A sampled stamp shows its point instead of the handles; that comes with the stamp.
  if (!S_.Stamp_Sampled) {
    // Points are numbered from 1 to Point_Count; element 0 of the vector is not drawn.
    for (std::int32_t k = 1; k <= S_.Point_Count; ++k)
      Draw_Point_Handle(k, Grab_.Grab_Kind == Grab_Point && Grab_.First_Index == k, dc);
    if (S_.Rotation_Centre.Has_Handle) {
      Draw_Rotation_Centre(Grab_.Grab_Kind == Grab_Centre, dc);
      if (Grab_.Grab_Kind == Grab_Rotate) Draw_Rotation_Line(dc);
    }
  } else {
    Draw_Stamp_Point(dc, Grab_.Grab_Kind == Grab_Stamp);
  }
  End_Shape_Drawing();
}

// Compares just what tells two grabs of one kind apart: the point, the edge's two ends, or the
// rotation handle's position, where the rotation line ends. Update_Grab skips the whole change
// bracket when this is true. An unlisted kind counts as different, which costs a redraw.
bool zanGeometricSelection::Grabs_Equal(const Grab_Info& G1, const Grab_Info& G2) {
  if (G1.Grab_Kind != G2.Grab_Kind) return false;
  switch (G1.Grab_Kind) {
    case Grab_None:
    case Grab_Centre:
    case Grab_Move:
    case Grab_Stamp:
      return true;
    case Grab_Point:
      return G1.First_Index == G2.First_Index;
    case Grab_Edge:
      return G1.First_Index == G2.First_Index && G1.Last_Index == G2.Last_Index;
    case Grab_Rotate:
      return G1.Handle.X == G2.Handle.X && G1.Handle.Y == G2.Handle.Y &&
             G1.First_Index == G2.First_Index;
    default:
      return false;
  }
}

// Sets matching flags in both states, so that Draw_Changed_Parts removes from A the parts it then
// draws for B. End_Change calls it before restoring either state, because the flags reach S_ and
// Grab_ with those copies.
void zanGeometricSelection::Mark_Changed_Parts(Selection_State& A, Grab_Info& GA,
                                               Selection_State& B, Grab_Info& GB) {
  auto mark_pair = [&](Selection_Point& a, Selection_Point& b) {
    const bool changed = a.X != b.X || a.Y != b.Y || a.Has_Handle != b.Has_Handle ||
                         A.Stamp_Sampled != B.Stamp_Sampled;
    a.Redraw_Flag = b.Redraw_Flag = changed;
  };
  mark_pair(A.Rotation_Centre, B.Rotation_Centre);
  mark_pair(A.Stamp_Point, B.Stamp_Point);
  GA.Handle.Redraw_Flag = GB.Handle.Redraw_Flag = false;
  const bool grabs_differ = !Grabs_Equal(GA, GB);
  if (grabs_differ) {
    GA.Handle.Redraw_Flag = GB.Handle.Redraw_Flag = true;
    if (GA.Grab_Kind == Grab_Centre || GB.Grab_Kind == Grab_Centre)
      A.Rotation_Centre.Redraw_Flag = B.Rotation_Centre.Redraw_Flag = true;
    if (GA.Grab_Kind == Grab_Stamp || GB.Grab_Kind == Grab_Stamp)
      A.Stamp_Point.Redraw_Flag = B.Stamp_Point.Redraw_Flag = true;
  }
  const std::int32_t na = A.Point_Count, nb = B.Point_Count;
  const std::int32_t n = std::max(na, nb);
  auto point = [](Selection_State& s, std::int32_t k) -> Selection_Point* {
    if (k < 1 || static_cast<std::size_t>(k) >= s.Points.size()) return nullptr;
    return &s.Points[static_cast<std::size_t>(k)];
  };
  auto flag = [&](Selection_State& s, std::int32_t k, bool value) {
    if (Selection_Point* p = point(s, k)) p->Redraw_Flag = value;
  };
  auto in_grab = [](const Grab_Info& g, std::int32_t k) {
    return g.First_Index == k || g.Last_Index == k;
  };
  for (std::int32_t k = 1; k <= n; ++k) {
    // With unequal counts the extra points are flagged in the longer state, and the shorter one's
    // last point in both. For 3 points growing to 5, B gets 3, 4 and 5 and A gets 3, so a closing
    // edge from 3 to 1 is erased before the new edges appear. Points 1 and 2 are compared as
    // usual.
    if (k >= na && na < n) {
      flag(B, k, true);
      if (k == na) flag(A, k, true);
    } else if (k >= nb && nb < n) {
      flag(A, k, true);
      if (k == nb) flag(B, k, true);
    } else {
      Selection_Point* a = point(A, k);
      Selection_Point* b = point(B, k);
      if (!a || !b) continue;
      a->Redraw_Flag = b->Redraw_Flag = false;
      if (a->X != b->X || a->Y != b->Y || a->Point_Kind != b->Point_Kind ||
          a->Has_Handle != b->Has_Handle)
        a->Redraw_Flag = b->Redraw_Flag = true;
      // A point that has not moved may still change pen width along with the grab. Both the old
      // and the new grab's points are flagged, so the old highlight goes as the new one comes.
      if (grabs_differ && (in_grab(GA, k) || in_grab(GB, k)))
        a->Redraw_Flag = b->Redraw_Flag = true;
    }
  }
}

bool zanGeometricSelection::Segment_Needs_Redraw(std::int32_t I, std::int32_t J) const {
  if (!Is_Segment(I, J)) return false;
  std::int32_t k = I;
  for (std::int32_t steps = 0; steps <= S_.Point_Count; ++steps) {
    if (Is_Valid_Point_Index(k) && S_.Points[static_cast<std::size_t>(k)].Redraw_Flag)
      return true;
    if (k == J) return false;
    k = Wrap_Point_Index(k + 1);
  }
  return false;
}

// Its choice of pens and parts has to match Draw_Shape. A part drawn there with one width and
// erased here with another would leave traces on the view.
void zanGeometricSelection::Draw_Changed_Parts() {
  HDC dc = Begin_Shape_Drawing();
  if (!dc) return;
  for (const auto& [i, j] : Edges()) {
    if (!Segment_Needs_Redraw(i, j)) continue;
    const bool highlight =
        !S_.Stamp_Sampled && Grab_.First_Index == i && Grab_.Last_Index == j;
    Draw_Segment(i, j, highlight, false, dc);
  }
  if (!S_.Stamp_Sampled) {
    for (std::int32_t k = 1; k <= S_.Point_Count; ++k) {
      if (!S_.Points[static_cast<std::size_t>(k)].Redraw_Flag) continue;
      Draw_Point_Handle(k, Grab_.Grab_Kind == Grab_Point && Grab_.First_Index == k, dc);
    }
    if (S_.Rotation_Centre.Has_Handle && S_.Rotation_Centre.Redraw_Flag)
      Draw_Rotation_Centre(Grab_.Grab_Kind == Grab_Centre, dc);
    if (S_.Rotation_Centre.Has_Handle && Grab_.Grab_Kind == Grab_Rotate &&
        Grab_.Handle.Redraw_Flag)
      Draw_Rotation_Line(dc);
  } else if (S_.Stamp_Point.Redraw_Flag) {
    Draw_Stamp_Point(dc, Grab_.Grab_Kind == Grab_Stamp);
  }
  End_Shape_Drawing();
}

// Between BeginPath and EndPath the drawing calls are recorded, not painted. There is a single
// MoveToEx, to the first anchor, and the segments then continue from one another; a move in
// between would split the outline into several figures.
void zanGeometricSelection::Trace_Outline_Path(HDC dc) {
  if (!dc) return;
  const std::int32_t first = Find_Anchor_Point(1, 1);
  platform::BeginPath(dc);
  if (Is_Valid_Point_Index(first)) {
    std::int32_t x = 0, y = 0;
    Get_Point_Control_XY(first, x, y);
    platform::MoveToEx(dc, x, y, nullptr);
    for (const auto& [i, j] : Edges()) Draw_Segment(i, j, false, true, dc);
  }
  if (Is_Closed_Shape()) platform::CloseFigure(dc);
  platform::EndPath(dc);
}

// Replaces any earlier region. The points are traced in control pixels, so the result fits only
// the zoom and scroll position it was built under.
void zanGeometricSelection::Build_Outline_Region() {
  Delete_Outline_Region();
  if (!Picture_) return;
  const HDC dc = Picture_->GetClippedDC(-1, -1, -1, -1);
  if (dc) {
    Trace_Outline_Path(dc);
    // PathToRegion uses up the context's path and hands over a new region, which this object owns
    // until Delete_Outline_Region.
    Outline_Region_ = platform::PathToRegion(dc);
  }
  Picture_->ReleaseClippedDC();
}

// Clearing the handle makes a repeated call harmless.
void zanGeometricSelection::Delete_Outline_Region() {
  if (Outline_Region_) platform::DeleteObject(Outline_Region_);
  Outline_Region_ = nullptr;
}

}  // namespace korvo
