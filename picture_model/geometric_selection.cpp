// The selection's life, its options and the members that set, clear, draw and erase a shape.
#include "picture_model/geometric_selection.h"

#include "picture_model/zan_picture.h"
#include "picture_ops/wrappers.h"
#include "platform/forms/input.h"
#include "platform/gdi/objects.h"

namespace korvo {

// Manages the life of a shape selection: its defaults, its direct setters, and putting its outline
// on the view and taking it off. The outline is drawn in exclusive-or mode, so one drawing routine
// both shows and removes it, and Selection_Drawn_ records which of the two comes next. Points must
// therefore stay unchanged between a draw and its erase. The two shared holders let copies of a
// state refer to one stamp bitmap and one set of weights.
Shared_Bitmap::Shared_Bitmap(platform::HBITMAP bitmap) {
  if (!bitmap) return;
  owner_ = std::make_shared<Owner>();
  owner_->bitmap = bitmap;
}

Shared_Bitmap::Owner::~Owner() {
  if (bitmap) platform::DeleteObject(bitmap);
}

Shared_Bytes::Shared_Bytes(std::vector<std::uint8_t> bytes)
    : bytes_(std::make_shared<std::vector<std::uint8_t>>(std::move(bytes))) {}

// The span points into the shared vector, so it must not be kept across a later edit or clear.
std::span<const std::uint8_t> Shared_Bytes::view() const {
  if (!bytes_) return {};
  return *bytes_;
}

std::vector<std::uint8_t>& Shared_Bytes::edit() {
  if (!bytes_) {
    bytes_ = std::make_shared<std::vector<std::uint8_t>>();
  } else if (bytes_.use_count() > 1) {
    // With a use count of 2, this holder moves to its own copy and the other keeps the old bytes,
    // back at a count of 1.
    bytes_ = std::make_shared<std::vector<std::uint8_t>>(*bytes_);
  }
  return *bytes_;
}

zanGeometricSelection::zanGeometricSelection() { Set_Defaults(); }

zanGeometricSelection::~zanGeometricSelection() {
  if (Timer_) {
    Timer_->set_Enabled(false);
    Timer_->Tick.disconnect(Timer_Connection_);
    Timer_ = nullptr;
  }
  Change_Pending_ = false;
  if (Picture_) Picture_->ReleaseClippedDC();
  Delete_Pens();
  Delete_Outline_Region();
  if (Inside_Region_) platform::DeleteObject(Inside_Region_);
  // Drops only the current state's hold on the stamp; stored states may share the bitmap until
  // they go too.
  Release_Stamp(S_);
  Clear_Selection_Stack();
}


void zanGeometricSelection::Set_Defaults() {
  S_.AllowRotation = true;
  S_.AllowEdit = true;
  S_.AllowMove = true;
  S_.AllowPointsOutsideImage = false;
  S_.ForceRotationsTo90Degrees = false;
  S_.KeepQuadrilateralTopBottomParallel = false;
  S_.KeepQuadrilateralLeftRightParallel = false;
  S_.KeepQuadrilateralHorizontal = false;
  S_.KeepQuadrilateralVertical = false;
  S_.LockQuadrilateralToImageLeft = false;
  S_.LockQuadrilateralToImageTop = false;
  S_.LockQuadrilateralToImageRight = false;
  S_.LockQuadrilateralToImageBottom = false;
  S_.DrawWhenFull = false;
  S_.DrawProportional = false;
  DrawEllipsesFromCenter_ = false;
  GrabDistance_ = 3.0f;
  Flatten_Depth_ = 0;
  Clear_Stamp();
}

void zanGeometricSelection::Set_Rectangle(float X1, float Y1, float X2, float Y2) {
  // Must run before the points change, because erasing redraws the old outline over itself.
  EraseSelection(0);
  Set_Rectangle_Points(X1, Y1, X2, Y2);
  S_.Shape_Closed = 1;
  DrawSelection(0);
}

void zanGeometricSelection::Set_Ellipse(float X1, float Y1, float X2, float Y2) {
  Set_Ellipse_Points(X1, Y1, X2, Y2);
  S_.Shape_Closed = 1;
}

void zanGeometricSelection::Set_Point(float Point_X, float Point_Y) {
  Set_Point_Points(Point_X, Point_Y);
  S_.Shape_Closed = 1;
}

void zanGeometricSelection::Set_Quadrilateral(float Top_Y, float Bottom_Y, float Top_Left_X,
                                              float Top_Right_X, float Bottom_Left_X,
                                              float Bottom_Right_X) {
  Set_Quadrilateral_Points(Top_Y, Bottom_Y, Top_Left_X, Top_Right_X, Bottom_Left_X,
                           Bottom_Right_X);
  S_.Shape_Closed = 1;
}

void zanGeometricSelection::DrawSelection(platform::HRGN Region_Handle) {
  // A second draw would cancel the first, so an outline already on the view is left alone.
  if (Selection_Drawn_ || Change_Pending_ || S_.SelectionShape == Shape_None) return;
  if (S_.Stamp_Sampled) Draw_Stamp_Preview(Region_Handle);
  Draw_Outline();
  Selection_Drawn_ = true;
}

void zanGeometricSelection::EraseSelection(platform::HRGN Region_Handle) {
  if (!Selection_Drawn_ || Change_Pending_ || S_.SelectionShape == Shape_None) return;
  // The reverse of the drawing order: the outline comes off while the pixels beneath it are still
  // those it was drawn over, then the picture replaces the preview.
  Draw_Outline();
  if (S_.Stamp_Sampled) Erase_Stamp_Preview(Region_Handle);
  Selection_Drawn_ = false;
}

void zanGeometricSelection::Draw_Outline() {
  ++Outline_Draw_Count_;
  Draw_Shape();
}

void zanGeometricSelection::GetSelectionCenter(float& Center_X, float& Center_Y) const {
  std::int32_t count = 0;
  Selection_Point centre;
  Get_Anchor_Centroid(count, centre);
  Center_X = centre.X;
  Center_Y = centre.Y;
}

void zanGeometricSelection::ClearSelection(bool Supress_Events) {
  // Handlers receive references to these locals, so changing them leaves the recorded press
  // untouched.
  auto raise = [&](std::int32_t action) {
    std::int16_t button = Mouse_Down_.Button;
    std::int16_t shift = Mouse_Down_.Shift;
    std::int32_t mode = 4;
    SelectionBeingModified(button, shift, mode, action);
  };
  if (!Supress_Events) raise(0);
  if (S_.Stamp_Sampled) Clear_Stamp();
  // Needs the old points, so it precedes their removal.
  EraseSelection(0);
  S_.Points.assign(2, Selection_Point{});  // element 1 only, not in use
  S_.Point_Count = 0;
  Grab_.Grab_Kind = Grab_None;
  S_.Rotation_Centre.Has_Handle = false;
  if (!Supress_Events) raise(2);
}

void zanGeometricSelection::set_AutoPaint(bool v) {
  AutoPaint_ = v;
  DrawSelection(0);
}

bool zanGeometricSelection::CapturedMouse() const {
  // GetCapture gives null when no window has the capture, so a null window handle is ruled out
  // before comparing.
  return Picture_ != nullptr && Picture_->hWnd() != nullptr &&
         platform::GetCapture() == Picture_->hWnd() && Mouse_State_ == Mouse_Dragging;
}

void zanGeometricSelection::set_AutoScrollTimer(platform::Timer* timer) {
  // Runs while Timer_ is still the old timer, so that one gets disabled.
  Stop_Auto_Scroll();
  if (Timer_) Timer_->Tick.disconnect(Timer_Connection_);
  Timer_ = timer;
  Timer_Connection_ = 0;
  if (Timer_) Timer_Connection_ = Timer_->Tick.connect([this] { On_Timer_Tick(); });
}

}  // namespace korvo
