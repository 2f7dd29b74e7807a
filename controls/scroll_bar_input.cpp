// The bar's mouse protocol: presses on arrows and page areas that step and repeat on the
// host's timer, thumb drags in both styles, and the order of Scroll, Change and SliderDropped.
#include <limits>

#include "controls/scroll_bar.h"
#include "foundation/round_long.h"
#include "platform/forms/input.h"
#include "platform/forms/timer.h"

namespace korvo {

using platform::RECT;

namespace {
constexpr int kFirstRepeatMs = 500;
constexpr int kArrowRepeatMs = 50;
}  // namespace

void zanScrollBar::Store_Mouse(std::int16_t Button, std::int16_t Shift, float X, float Y) {
  mouse_button_ = Button;
  mouse_shift_ = Shift;
  mouse_x_ = X;
  mouse_y_ = Y;
}

void zanScrollBar::Step_Value(std::int64_t delta) {
  // Formed in 64 bits: a step past the 32-bit limits lands on them, and the setter clamps.
  set_Value(Saturate_Long(std::int64_t{shape_.Value} + delta));
}

bool zanScrollBar::DblClick() { return MouseDown(mouse_button_, mouse_shift_, mouse_x_, mouse_y_); }

bool zanScrollBar::MouseDown(std::int16_t Button, std::int16_t Shift, float X, float Y) {
  Store_Mouse(Button, Shift, X, Y);
  const int a = Hit_Test(X, Y);
  const bool on_bar = a != No_Area && visible_;
  if (on_bar && enabled_ && window_known_) platform::SetCapture(hwnd_);
  if (!enabled_) return on_bar;
  hot_area_ = a;
  if (a != Thumb_Area) {
    pressed_area_ = a;
    if (auto_paint_) {
      if (a == Increase_Arrow_Area || a == Decrease_Arrow_Area) {
        Paint_Area(a);
      } else if (a == Decrease_Page_Area || a == Increase_Page_Area) {
        Paint_Area(a);
        Paint_Area(Thumb_Area);
      }
    }
    if (Auto_Repeat_Step()) Start_Repeat_Timer();
    return on_bar;
  }
  const RECT r = Area_Rectangle(Thumb_Area);
  grab_offset_x_ = Round_Long(double{X} - r.left);
  grab_offset_y_ = Round_Long(double{Y} - r.top);
  tracked_value_ = shape_.Value;
  pressed_area_ = Thumb_Area;
  // The pointer turns to its pressed look at once, whatever AutoPaint says.
  if (shape_.ScrollBarStyle == zanSliderStyle) Paint_Area(Thumb_Area);
  return on_bar;
}

bool zanScrollBar::MouseMove(std::int16_t Button, std::int16_t Shift, float X, float Y) {
  Store_Mouse(Button, Shift, X, Y);
  const int a = Hit_Test(X, Y);
  const bool on_bar = a != No_Area && visible_;
  if (!enabled_) return on_bar;

  const bool steps_here = a == Increase_Arrow_Area || a == Decrease_Arrow_Area ||
                          a == Decrease_Page_Area || a == Increase_Page_Area;
  if (Button != 0 && accept_drag_scrolling_ && steps_here && pressed_area_ != a) {
    // Dragged onto an arrow or page area: that area takes over, even from a thumb drag or a
    // press that began off the bar.
    const int old = pressed_area_;
    hot_area_ = a;
    pressed_area_ = a;
    if (auto_paint_) {
      Paint_Area(old);
      Paint_Area(a);
    }
    if (Auto_Repeat_Step()) Start_Repeat_Timer();
  }

  if (pressed_area_ == Thumb_Area) {
    if (shape_.ScrollBarStyle == zanSliderStyle) {
      hot_area_ = Thumb_Area;
      const std::int64_t h = (shape_.SliderPointerSize - 1) / 2;
      const bool vertical = Is_Vertical(shape_);
      const std::int64_t S = vertical ? shape_.Top : shape_.Left;
      const std::int64_t E = vertical ? Bottom_Edge(shape_) : Right_Edge(shape_);
      const std::int64_t P =
          vertical ? Round_Half_Even(double{Y} - grab_offset_y_ + static_cast<double>(h))
                   : Round_Half_Even(double{X} - grab_offset_x_ + static_cast<double>(h));
      const std::int32_t v = Value_At_Position(shape_, S, E, P);
      if (v != shape_.Value) {
        shape_.Value = v;  // not through the setter: a drag raises Scroll, not Change
        Scroll.raise();
        if (auto_paint_) Repaint_Thumb();
      }
    } else if (a != No_Area) {
      hot_area_ = Thumb_Area;
      const std::int32_t v = Thumb_Place_Value(Shape());
      if (v != tracked_value_) {
        tracked_value_ = v;
        Scroll.raise();
      }
      if (auto_paint_) Repaint_Thumb();
    } else if (hot_area_ != No_Area) {
      // Off the bar the thumb goes back to the place of Value until the mouse returns.
      hot_area_ = No_Area;
      if (auto_paint_) Repaint_Thumb();
    }
  } else if (a != hot_area_) {
    // A held arrow or page area pops up while the mouse is off it; the repeat pauses.
    hot_area_ = a;
    if (auto_paint_) Paint_Area(pressed_area_);
  }
  return on_bar;
}

bool zanScrollBar::MouseUp(std::int16_t Button, std::int16_t Shift, float X, float Y) {
  Store_Mouse(Button, Shift, X, Y);
  Stop_Repeat_Timer();
  platform::ReleaseCapture();
  const int a = Hit_Test(X, Y);
  const bool on_bar = a != No_Area && visible_;
  if (!enabled_) return on_bar;

  const int p = pressed_area_;
  if (p != Thumb_Area) {
    hot_area_ = a;
    pressed_area_ = No_Area;
    if (auto_paint_) {
      Paint_Area(p);
      if (p == Decrease_Page_Area || p == Increase_Page_Area) Paint_Area(Thumb_Area);
    }
    return on_bar;
  }
  if (!Area_Is_Pressed(Thumb_Area)) {
    // A scroll-bar drag released off the bar is cancelled.
    hot_area_ = a;
    pressed_area_ = No_Area;
    if (auto_paint_) Repaint_Thumb();
    return on_bar;
  }
  const std::int32_t v = Thumb_Place_Value(Shape());
  hot_area_ = a;
  pressed_area_ = No_Area;
  if (shape_.ScrollBarStyle != zanScrollBarStyle) {
    if (auto_paint_) Repaint_Thumb();
  } else if (v != shape_.Value) {
    set_Value(v);
  } else if (auto_paint_) {
    Repaint_Thumb();
  }
  SliderDropped.raise();
  return on_bar;
}

bool zanScrollBar::Auto_Repeat_Step() {
  int page = No_Area;
  if (Area_Is_Pressed(Decrease_Arrow_Area)) {
    Step_Value(-std::int64_t{small_change_});
    return true;
  }
  if (Area_Is_Pressed(Increase_Arrow_Area)) {
    Step_Value(small_change_);
    return true;
  }
  if (Area_Is_Pressed(Decrease_Page_Area)) {
    Step_Value(-std::int64_t{shape_.LargeChange});
    page = Decrease_Page_Area;
  } else if (Area_Is_Pressed(Increase_Page_Area)) {
    Step_Value(shape_.LargeChange);
    page = Increase_Page_Area;
  } else {
    return false;
  }
  // Once the thumb has come under the mouse the page area is no longer hot, which ends the
  // repeat by itself.
  const int now = Hit_Test(mouse_x_, mouse_y_);
  if (now != hot_area_) {
    hot_area_ = now;
    Paint_Area(page);
  }
  return true;
}

void zanScrollBar::Start_Repeat_Timer() {
  if (!scroll_timer_) return;
  repeat_timer_running_ = true;
  scroll_timer_->set_Interval(kFirstRepeatMs);
  scroll_timer_->set_Enabled(true);
}

void zanScrollBar::Stop_Repeat_Timer() {
  if (!scroll_timer_ || !repeat_timer_running_) return;
  scroll_timer_->set_Enabled(false);
  repeat_timer_running_ = false;
}

void zanScrollBar::Scroll_Timer_Tick() {
  if (!scroll_timer_ || !repeat_timer_running_) return;
  if (scroll_timer_->Interval() != kArrowRepeatMs) scroll_timer_->set_Interval(kArrowRepeatMs);
  Auto_Repeat_Step();
}

}  // namespace korvo
