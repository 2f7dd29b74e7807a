// zanScrollBar: a windowless bar that draws itself into a host window and acts on the mouse
// events the host hands to it. Style 0 is a scroll bar (16-pixel arrow buttons, a dithered
// track, a raised thumb whose length follows LargeChange); style 1 a slider (a four-line
// groove, a pointer SliderPointerSize pixels wide, tick marks on one or both sides). Other
// style values have no arrows and draw nothing in the track.
//
// The host sets the box (Move), the range and steps, Enabled, Visible, hWnd (a form, picture
// box or user control: GetDC of it draws into its backing image) and ScrollTimer, and turns
// AutoPaint on last. Each drawing step fetches GetDC(hWnd) and releases it, which shows the
// pixels at once; nothing is drawn before hWnd is set. The host passes every mouse press,
// move and release of its client area (host pixels) to MouseDown, MouseMove and MouseUp, and
// a double click to DblClick; each answers whether the point lies on the visible bar.
//
// A wheel step over the host window presses the bar's line arrows three times (see
// platform/forms/wheel.h): the plain wheel a vertical bar, Shift+wheel a horizontal one, and
// a bar under the pointer whichever its direction, while it is visible and enabled. Each press
// steps Value by SmallChange through its setter, as an arrow press does (the arrow is not drawn
// pressed).
//
// Holding a button on an arrow or page area steps at once, again 500 ms later, then every
// 50 ms, on the host's timer. One timer may serve several bars: each acts on its ticks only
// while its own repeat is running. A bar disconnects from its timer when rebound or destroyed,
// so hosts declare the timer before their bars.
//
// No member reports an error: values are clamped as stated. Arithmetic on values is done in
// 64 bits, so the 32-bit limits are safe for Min, Max, Value and the steps.
#pragma once

#include <cstdint>

#include "controls/scroll_bar_geometry.h"
#include "platform/core/colors.h"
#include "platform/core/handles.h"
#include "platform/forms/event.h"
#include "platform/forms/wheel.h"
#include "platform/gdi/gdi_types.h"

namespace platform {
class Timer;
}

namespace korvo {

class zanScrollBar final : public platform::WheelBar {
 public:
  zanScrollBar() = default;
  ~zanScrollBar() override;
  zanScrollBar(const zanScrollBar&) = delete;
  zanScrollBar& operator=(const zanScrollBar&) = delete;

  // Sets the box with AutoPaint off, then gives AutoPaint back through its setter: one
  // repaint at the end when AutoPaint was on.
  void Move(std::int32_t Left, std::int32_t Top, std::int32_t Width, std::int32_t Height);
  // Paints the whole bar; nothing when invisible or before hWnd is set.
  void Refresh();
  // One more press where the mouse last was.
  bool DblClick();
  // Button and Shift as the forms runtime gives them; X and Y in host pixels. True when the
  // point lies on the visible bar. Every button presses.
  bool MouseDown(std::int16_t Button, std::int16_t Shift, float X, float Y);
  bool MouseMove(std::int16_t Button, std::int16_t Shift, float X, float Y);
  bool MouseUp(std::int16_t Button, std::int16_t Shift, float X, float Y);

  // The box only stores.
  std::int32_t Left() const { return shape_.Left; }
  std::int32_t Top() const { return shape_.Top; }
  std::int32_t Width() const { return shape_.Width; }
  std::int32_t Height() const { return shape_.Height; }
  void set_Left(std::int32_t v) { shape_.Left = v; }
  void set_Top(std::int32_t v) { shape_.Top = v; }
  void set_Width(std::int32_t v) { shape_.Width = v; }
  void set_Height(std::int32_t v) { shape_.Height = v; }

  // Clamped to Min..Max; a new value is stored, the thumb repainted (AutoPaint) and Change
  // raised. The thumb is repainted even on an invisible bar.
  std::int32_t Value() const { return shape_.Value; }
  void set_Value(std::int32_t v);
  // Min is kept at most Max and Max at least Min; Value follows without Change.
  std::int32_t Min() const { return shape_.Min; }
  void set_Min(std::int32_t v);
  std::int32_t Max() const { return shape_.Max; }
  void set_Max(std::int32_t v);
  std::int32_t LargeChange() const { return shape_.LargeChange; }
  void set_LargeChange(std::int32_t v);
  std::int32_t SmallChange() const { return small_change_; }
  void set_SmallChange(std::int32_t v) { small_change_ = v; }
  // Enabled and Visible only store: the host calls Refresh.
  bool Enabled() const { return enabled_; }
  void set_Enabled(bool v) { enabled_ = v; }
  bool Visible() const { return visible_; }
  void set_Visible(bool v) { visible_ = v; }
  // Repaints when switched on.
  bool AutoPaint() const { return auto_paint_; }
  void set_AutoPaint(bool v);
  // Stores without repainting.
  void SetAutoPaint(bool New_AutoPaint) { auto_paint_ = New_AutoPaint; }
  platform::HWND hWnd() const { return hwnd_; }
  void set_hWnd(platform::HWND hwnd);
  // Binds the auto-repeat timer (null unbinds) and switches it off.
  void set_ScrollTimer(platform::Timer* timer);
  bool AcceptDragScrolling() const { return accept_drag_scrolling_; }
  void set_AcceptDragScrolling(bool v) { accept_drag_scrolling_ = v; }
  std::int32_t ScrollBarStyle() const { return shape_.ScrollBarStyle; }
  void set_ScrollBarStyle(std::int32_t v);
  std::int32_t TickStyle() const { return shape_.TickStyle; }
  void set_TickStyle(std::int32_t v);
  platform::OLE_COLOR BackColor() const { return back_color_; }
  void set_BackColor(platform::OLE_COLOR c);
  // At least 1.
  std::int32_t TickFrequency() const { return tick_frequency_; }
  void set_TickFrequency(std::int32_t v);
  // At least 0.
  std::int32_t TickSize() const { return shape_.TickSize; }
  void set_TickSize(std::int32_t v);
  // Odd and at least 5: an even value is lowered by one first.
  std::int32_t SliderPointerSize() const { return shape_.SliderPointerSize; }
  void set_SliderPointerSize(std::int32_t v);

  // The dragged thumb now stands for another value.
  platform::Event<> Scroll;
  // Value changed through its setter (host, arrow or page step, scroll-bar thumb drop).
  platform::Event<> Change;
  // The button was released after a thumb drag.
  platform::Event<> SliderDropped;

  // For hosts and tests: the area under a point (0 on an invisible bar), an area's
  // rectangle, and the gesture state.
  int Hit_Test(float X, float Y) const;
  platform::RECT Area_Rectangle(int area) const;
  int Pressed_Area() const { return pressed_area_; }
  int Hot_Area() const { return hot_area_; }
  bool Repeat_Timer_Running() const { return repeat_timer_running_; }
  const platform::RECT& Thumb_Rect() const { return thumb_rect_; }
  // The pixel a value's pointer stands on (slider style), on the bar's own track.
  std::int64_t Pointer_Position(std::int64_t V) const;

  // The wheel's presses (platform::WheelBar).
  bool wheel_vertical() const override;
  bool wheel_usable() const override;
  bool wheel_hit(platform::POINT point) const override;
  void wheel_line(bool forward) override;

 private:
  // Painting (scroll_bar_paint.cpp).
  void Paint_All();
  void Paint_Area(int area);
  void Repaint_Thumb();
  void Draw_Arrow_Button(const platform::RECT& r, bool pressed, bool enabled, int direction);
  void Draw_Track(const platform::RECT& r, bool pressed);
  void Draw_Slider_Pointer(const platform::RECT& r, bool pressed);
  void Draw_Ticks();
  bool Area_Is_Pressed(int area) const;

  // Mouse protocol and auto-repeat (scroll_bar_input.cpp).
  bool Auto_Repeat_Step();
  void Start_Repeat_Timer();
  void Stop_Repeat_Timer();
  void Scroll_Timer_Tick();
  void Store_Mouse(std::int16_t Button, std::int16_t Shift, float X, float Y);
  void Step_Value(std::int64_t delta);
  // The geometry's snapshot with the drag state filled in.
  ScrollBarShape Shape() const;

  ScrollBarShape shape_;
  std::int32_t small_change_ = 1;
  bool enabled_ = false;
  bool accept_drag_scrolling_ = false;
  bool visible_ = false;
  platform::HWND hwnd_ = nullptr;
  bool window_known_ = false;
  bool auto_paint_ = true;
  std::int32_t tick_frequency_ = 1;
  platform::OLE_COLOR back_color_ = 0x8000000Fu;
  std::int16_t mouse_button_ = 0, mouse_shift_ = 0;
  float mouse_x_ = 0, mouse_y_ = 0;
  int pressed_area_ = No_Area;
  int hot_area_ = No_Area;
  std::int32_t grab_offset_x_ = 0, grab_offset_y_ = 0;
  std::int32_t tracked_value_ = 0;
  platform::RECT thumb_rect_{0, 0, 0, 0};
  bool repeat_timer_running_ = false;
  platform::Timer* scroll_timer_ = nullptr;
  int timer_connection_ = 0;
};

}  // namespace korvo
