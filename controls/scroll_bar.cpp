/*
 * Keeps the bar's settings and answers where its parts lie. A changed setting is stored, clamped
 * where it has limits, and drawn at once if AutoPaint is on; a changed Value also raises Change.
 * Positions come from the free geometry functions, which for hit tests and rectangles get a copy
 * of the stored shape with the current drag added. Binding a window or timer first undoes the
 * previous binding, because wheel steps and timer ticks arrive through it.
 */
#include "controls/scroll_bar.h"

#include <algorithm>

#include "platform/forms/timer.h"

namespace korvo {

using platform::RECT;

// The Tick handler captures this, so it must be disconnected before the bar goes.
zanScrollBar::~zanScrollBar() { set_ScrollTimer(nullptr); }

bool zanScrollBar::wheel_vertical() const { return shape_.Width < shape_.Height; }

bool zanScrollBar::wheel_usable() const { return visible_ && enabled_ && window_known_; }

bool zanScrollBar::wheel_hit(platform::POINT point) const {
  return Hit_Test(static_cast<float>(point.x), static_cast<float>(point.y)) != No_Area;
}

void zanScrollBar::wheel_line(bool forward) {
  // SmallChange is widened before the minus sign, so that even the lowest 32-bit value can be
  // negated.
  Step_Value(forward ? std::int64_t{small_change_} : -std::int64_t{small_change_});
}

ScrollBarShape zanScrollBar::Shape() const {
  ScrollBarShape s = shape_;
  // The thumb follows the mouse only while it is both the hot and the pressed area of an enabled
  // bar; otherwise the geometry places it from Value.
  s.Thumb_Follows_Mouse = hot_area_ == Thumb_Area && pressed_area_ == Thumb_Area && enabled_;
  s.Mouse_X = mouse_x_;
  s.Mouse_Y = mouse_y_;
  s.Grab_Offset_X = grab_offset_x_;
  s.Grab_Offset_Y = grab_offset_y_;
  return s;
}

int zanScrollBar::Hit_Test(float X, float Y) const {
  if (!visible_) return No_Area;
  // The qualifier is needed: inside the class the plain name finds this member, not the geometry
  // function.
  return korvo::Hit_Test(Shape(), X, Y);
}

RECT zanScrollBar::Area_Rectangle(int area) const { return korvo::Area_Rectangle(Shape(), area); }

std::int64_t zanScrollBar::Pointer_Position(std::int64_t V) const {
  const bool vertical = Is_Vertical(shape_);
  const std::int64_t S = vertical ? shape_.Top : shape_.Left;
  const std::int64_t E = vertical ? Bottom_Edge(shape_) : Right_Edge(shape_);
  return korvo::Pointer_Position(shape_, S, E, V);
}

void zanScrollBar::Move(std::int32_t Left, std::int32_t Top, std::int32_t Width,
                        std::int32_t Height) {
  const bool remembered = auto_paint_;
  auto_paint_ = false;
  set_Left(Left);
  set_Top(Top);
  set_Width(Width);
  set_Height(Height);
  set_AutoPaint(remembered);
}

void zanScrollBar::Refresh() { Paint_All(); }

void zanScrollBar::set_Value(std::int32_t v) {
  v = std::max(v, shape_.Min);
  v = std::min(v, shape_.Max);
  // An unchanged value ends here, so a Change handler that sets the same value again does not
  // start a loop.
  if (v == shape_.Value) return;
  shape_.Value = v;
  if (auto_paint_) Repaint_Thumb();
  Change.raise();
}

void zanScrollBar::set_Min(std::int32_t v) {
  // The present Max limits the new Min: with Max 10, setting Min to 50 stores 10. To move the
  // range upwards, set Max first; to move it downwards, set Min first.
  shape_.Min = std::min(v, shape_.Max);
  if (shape_.Value < shape_.Min) shape_.Value = shape_.Min;
  if (auto_paint_) Refresh();
}

void zanScrollBar::set_Max(std::int32_t v) {
  shape_.Max = std::max(v, shape_.Min);
  if (shape_.Value > shape_.Max) shape_.Value = shape_.Max;
  if (auto_paint_) Refresh();
}

void zanScrollBar::set_LargeChange(std::int32_t v) {
  shape_.LargeChange = v;
  if (auto_paint_) Refresh();
}

void zanScrollBar::set_AutoPaint(bool v) {
  auto_paint_ = v;
  if (v) Refresh();
}

void zanScrollBar::set_hWnd(platform::HWND hwnd) {
  // The old window's registration must go while hwnd_ still names that window.
  if (hwnd_ != nullptr) platform::remove_wheel_bar(hwnd_, *this);
  hwnd_ = hwnd;
  if (hwnd_ != nullptr) platform::add_wheel_bar(hwnd_, *this);
  // A null handle names no window: drawing into the screen's measuring DC would show nothing.
  window_known_ = hwnd != nullptr;
  if (auto_paint_) Refresh();
}

void zanScrollBar::set_ScrollTimer(platform::Timer* timer) {
  // The connection number belongs to the old timer, so this comes before either field is
  // overwritten.
  if (scroll_timer_) scroll_timer_->Tick.disconnect(timer_connection_);
  scroll_timer_ = timer;
  timer_connection_ = 0;
  repeat_timer_running_ = false;
  if (!timer) return;
  timer_connection_ = timer->Tick.connect([this] { Scroll_Timer_Tick(); });
  timer->set_Enabled(false);
}

void zanScrollBar::set_ScrollBarStyle(std::int32_t v) {
  shape_.ScrollBarStyle = v;
  if (auto_paint_) Refresh();
}

void zanScrollBar::set_TickStyle(std::int32_t v) {
  shape_.TickStyle = v;
  if (auto_paint_) Refresh();
}

void zanScrollBar::set_BackColor(platform::OLE_COLOR c) {
  back_color_ = c;
  if (auto_paint_) Refresh();
}

void zanScrollBar::set_TickFrequency(std::int32_t v) {
  tick_frequency_ = std::max(v, 1);
  if (auto_paint_) Refresh();
}

void zanScrollBar::set_TickSize(std::int32_t v) {
  shape_.TickSize = std::max(v, 0);
  if (auto_paint_) Refresh();
}

void zanScrollBar::set_SliderPointerSize(std::int32_t v) {
  std::int64_t size = v;
  // An odd size leaves equal halves beside the centre pixel. 8 becomes 7, while 4 becomes 3 and is
  // then raised to 5. The 64-bit copy lets the lowest 32-bit value be decreased without overflow.
  if (size % 2 == 0) --size;
  shape_.SliderPointerSize = static_cast<std::int32_t>(std::max<std::int64_t>(size, 5));
  if (auto_paint_) Refresh();
}

}  // namespace korvo
