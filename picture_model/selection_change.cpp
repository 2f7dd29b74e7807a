// Whole states kept under the host's numbers, the bracket around every change of the shape
// (kept inside the picture, only the changed parts redrawn), the grab under the hovering
// mouse, and the scrolling asked of the host while a drag nears the view's edge.
#include <algorithm>
#include <cstdlib>

#include "picture_model/geometric_selection.h"
#include "picture_model/picture_numbers.h"
#include "picture_model/zan_picture.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/region.h"

namespace korvo {

namespace {

// The view's margin, in control pixels, where a drag asks for scrolling.
constexpr std::int32_t Auto_Scroll_Margin = 20;
constexpr int First_Scroll_Interval_Ms = 500;
constexpr int Next_Scroll_Interval_Ms = 100;

// A snapshot lets go of the stamp it shared, so that a stamp cleared later is freed at once.
void Let_Go_Of_Stamp(Selection_State& state) {
  state.Stamp_Bitmap.reset();
  state.Stamp_Mask.clear();
}

}  // namespace

// ---- The state store ----

void zanGeometricSelection::Save_State_To(Selection_State& Entry, std::int32_t ID) const {
  Entry = S_;
  Entry.SelectionID = ID;
}

void zanGeometricSelection::Restore_State_From(const Selection_State& Entry) { S_ = Entry; }

void zanGeometricSelection::Push_Selection(std::int32_t Selection_State_ID) {
  auto found = std::find_if(Selection_Stack_.rbegin(), Selection_Stack_.rend(),
                            [&](const Selection_State& e) { return e.SelectionID == Selection_State_ID; });
  if (found == Selection_Stack_.rend()) {
    Selection_Stack_.emplace_back();
    Save_State_To(Selection_Stack_.back(), Selection_State_ID);
  } else {
    Save_State_To(*found, Selection_State_ID);
  }
}

bool zanGeometricSelection::Pop_Selection(std::int32_t Selection_State_ID) {
  auto raise = [&](std::int32_t action) {
    std::int16_t button = Mouse_Down_.Button;
    std::int16_t shift = Mouse_Down_.Shift;
    std::int32_t mode = 3;
    SelectionBeingModified(button, shift, mode, action);
  };
  raise(0);
  EraseSelection(nullptr);
  auto found = std::find_if(Selection_Stack_.begin(), Selection_Stack_.end(),
                            [&](const Selection_State& e) { return e.SelectionID == Selection_State_ID; });
  const bool restored = found != Selection_Stack_.end();
  if (restored) Restore_State_From(*found);
  DrawSelection(nullptr);
  raise(2);
  return restored;
}

void zanGeometricSelection::Clear_Selection_Stack() { Selection_Stack_.clear(); }

// ---- The change bracket ----

void zanGeometricSelection::Displace_Selection(float Horizontal_Displacement,
                                               float Vertical_Displacement) {
  Begin_Change();
  Translate_All_Points(Horizontal_Displacement, Vertical_Displacement);
  End_Change();
}

void zanGeometricSelection::Begin_Change() {
  Change_Pending_ = true;
  Save_State_To(Before_Change_, S_.SelectionID);
  Before_Change_Grab_ = Grab_;
}

void zanGeometricSelection::Get_Image_Overshoot(float& DX, float& DY, bool& Inside) const {
  Inside = true;
  if (S_.AllowPointsOutsideImage || !Picture_) return;
  float left = 0, top = 0, right = 0, bottom = 0;
  GetSelectionBoundingBox(left, top, right, bottom);
  DX = 0;
  DY = 0;
  const auto w = static_cast<float>(Picture_->ImageWidth());
  const auto h = static_cast<float>(Picture_->ImageHeight());
  auto axis = [&](float low, float high, float size, float& d) {
    if (low < 0 && high > size) {
      Inside = false;  // wider than the picture: no push brings it inside
    } else if (low < 0) {
      Inside = false;
      d = low;
    } else if (high > size) {
      Inside = false;
      d = high - size;
    }
  };
  axis(left, right, w, DX);
  axis(top, bottom, h, DY);
}

void zanGeometricSelection::End_Change() {
  if (!Change_Pending_) return;
  float dx = 0, dy = 0;
  bool inside = true;
  Get_Image_Overshoot(dx, dy, inside);
  if (!inside && Grab_.Grab_Kind == Grab_Move && Mouse_State_ == Mouse_Dragging) {
    Translate_All_Points(-dx, -dy);
    Get_Image_Overshoot(dx, dy, inside);
  }
  Save_State_To(Drawn_State_, S_.SelectionID);
  Drawn_Grab_ = Grab_;
  float new_left = 0, new_top = 0, new_right = 0, new_bottom = 0;
  GetSelectionBoundingBox(new_left, new_top, new_right, new_bottom);
  float stamp_new[4] = {0, 0, 0, 0};
  Get_Stamp_Rectangle(stamp_new[0], stamp_new[1], stamp_new[2], stamp_new[3]);
  Mark_Changed_Parts(Before_Change_, Before_Change_Grab_, Drawn_State_, Drawn_Grab_);

  Restore_State_From(Before_Change_);
  Grab_ = Before_Change_Grab_;
  float old_left = 0, old_top = 0, old_right = 0, old_bottom = 0;
  GetSelectionBoundingBox(old_left, old_top, old_right, old_bottom);
  float stamp_old[4] = {0, 0, 0, 0};
  Get_Stamp_Rectangle(stamp_old[0], stamp_old[1], stamp_old[2], stamp_old[3]);

  // The changed-part redraw erases what the view shows of the old state; when the outline is
  // not on the view (cleared, painted over), there is nothing to erase and the result is drawn
  // whole, so that the view and Selection_Drawn agree.
  const bool outline_shown = Selection_Drawn_;
  if (!inside) {
    // Refused: the state stays as it was.
    if (!outline_shown) Draw_Shape();
  } else if (S_.Stamp_Sampled && (old_left != new_left || old_top != new_top)) {
    Change_Pending_ = false;
    platform::HRGN old_region = nullptr;
    platform::HRGN new_region = nullptr;
    if (Picture_) {
      using picture_numbers::Int_Long;
      const zanPicture& p = *Picture_;
      old_region = platform::CreateRectRgn(
          Int_Long(p.ControlX(static_cast<float>(Int_Long(stamp_old[0]) - 1))) - 1,
          Int_Long(p.ControlY(static_cast<float>(Int_Long(stamp_old[1]) - 1))) - 1,
          Int_Long(p.ControlX(static_cast<float>(Int_Long(stamp_old[2]) + 2))),
          Int_Long(p.ControlY(static_cast<float>(Int_Long(stamp_old[3]) + 2))));
      new_region = platform::CreateRectRgn(Int_Long(p.ControlX(stamp_new[0])) + 1,
                                           Int_Long(p.ControlY(stamp_new[1])) + 1,
                                           Int_Long(p.ControlX(stamp_new[2])) - 1,
                                           Int_Long(p.ControlY(stamp_new[3])) - 1);
      // The old preview is repainted only where the new one will not cover it.
      platform::CombineRgn(old_region, old_region, new_region, platform::RGN_DIFF);
    }
    EraseSelection(old_region);
    Restore_State_From(Drawn_State_);
    Grab_ = Drawn_Grab_;
    DrawSelection(nullptr);
    if (old_region) platform::DeleteObject(old_region);
    if (new_region) platform::DeleteObject(new_region);
  } else if (outline_shown) {
    Draw_Changed_Parts();  // exclusive-or: removes the old changed parts
    Restore_State_From(Drawn_State_);
    Grab_ = Drawn_Grab_;
    Draw_Changed_Parts();
  } else {
    Restore_State_From(Drawn_State_);
    Grab_ = Drawn_Grab_;
    Draw_Shape();
  }
  Selection_Drawn_ = true;
  Change_Pending_ = false;
  Let_Go_Of_Stamp(Before_Change_);
  Let_Go_Of_Stamp(Drawn_State_);
}

void zanGeometricSelection::Update_Grab(float X, float Y) {
  const Grab_Info g = Selection_Hit_Test(X, Y);
  if (Grabs_Equal(g, Grab_)) return;
  Begin_Change();
  Grab_ = g;
  End_Change();
  GrabChanged();
}

// ---- Auto-scroll ----

std::int32_t zanGeometricSelection::Scroll_Amount(std::int32_t Distance) {
  const std::int64_t amount = std::llabs(20 - static_cast<std::int64_t>(Distance));
  return static_cast<std::int32_t>(std::min<std::int64_t>(amount, INT32_MAX));
}

void zanGeometricSelection::Auto_Scroll(float X, float Y, bool From_Timer) {
  Auto_Scroll_X_ = X;
  Auto_Scroll_Y_ = Y;
  if (!Picture_ || !AllowAutoScroll_) return;
  const zanPicture& p = *Picture_;
  const float control_x = p.ControlX(X), control_y = p.ControlY(Y);
  const std::int32_t cx = picture_numbers::Round_Long(control_x);
  const std::int32_t cy = picture_numbers::Round_Long(control_y);
  // How far into the margin the mouse is, in image units: negative toward the left (top).
  auto request = [](std::int64_t position, std::int64_t start, std::int64_t size, auto to_image) {
    const auto distance = [](std::int64_t d) {
      return static_cast<std::int32_t>(std::clamp<std::int64_t>(d, INT32_MIN, INT32_MAX));
    };
    if (position < start + Auto_Scroll_Margin)
      return -picture_numbers::Round_Long(
          to_image(static_cast<float>(Scroll_Amount(distance(position - start)))));
    if (position > start + size - Auto_Scroll_Margin)
      return picture_numbers::Round_Long(
          to_image(static_cast<float>(Scroll_Amount(distance(start + size - position)))));
    return 0;
  };
  const std::int32_t sx = request(cx, p.Left(), p.Width(), [&](float d) { return p.ImageDeltaX(d); });
  const std::int32_t sy = request(cy, p.Top(), p.Height(), [&](float d) { return p.ImageDeltaY(d); });
  const bool possible = (sy < 0 && p.ZoomTop() > static_cast<float>(p.ImageTop())) ||
                        (sx < 0 && p.ZoomLeft() > static_cast<float>(p.ImageLeft())) ||
                        (sy >= 1 && p.ZoomBottom() < static_cast<float>(p.ImageBottom())) ||
                        (sx >= 1 && p.ZoomRight() < static_cast<float>(p.ImageRight()));
  if (!possible) {
    Stop_Auto_Scroll();
    return;
  }
  Start_Auto_Scroll();
  if (!From_Timer) return;
  float scroll_x = static_cast<float>(sx);
  float scroll_y = static_cast<float>(sy);
  RequestScroll(scroll_x, scroll_y);
  // The same screen position lies over another part of the picture once the host scrolled.
  // It is taken unrounded: a pointer's point is the centre of its control pixel, which rounding
  // would move to a corner.
  MouseMove(Last_Mouse_.Button, Last_Mouse_.Shift, Picture_ ? Picture_->ImageX(control_x) : X,
            Picture_ ? Picture_->ImageY(control_y) : Y);
}

void zanGeometricSelection::Start_Auto_Scroll() {
  if (!Timer_ || Auto_Scroll_Active_) return;
  Timer_->set_Interval(First_Scroll_Interval_Ms);
  Timer_->set_Enabled(true);
  Auto_Scroll_Active_ = true;
}

void zanGeometricSelection::Stop_Auto_Scroll() {
  if (!Timer_ || !Auto_Scroll_Active_) return;
  Auto_Scroll_Active_ = false;
  Timer_->set_Enabled(false);
}

// The scroll bars share the timer: its ticks while this object is not scrolling are theirs.
void zanGeometricSelection::On_Timer_Tick() {
  if (!Auto_Scroll_Active_ || !Timer_) return;
  Timer_->set_Interval(Next_Scroll_Interval_Ms);
  Auto_Scroll(Auto_Scroll_X_, Auto_Scroll_Y_, true);
}

}  // namespace korvo
