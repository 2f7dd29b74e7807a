// The mouse wheel: a wheel step scrolls what a scroll bar scrolls under the pointer, standing
// in for the system's standard behaviour. Each step (one notch, 120 eighths of a degree; a
// finer wheel's deltas add up to whole steps) acts as kWheelLines presses of a line arrow of
// one bar, so whoever owns the bar meets exactly the events of those presses and behaves as if
// the arrow had been pressed. The wheel turned away from the person presses the up (left)
// arrow, toward them the down (right) arrow. The plain wheel presses a vertical bar; with
// Shift held, or from a sideways wheel, a horizontal one. Ctrl and Alt change nothing: there is
// no zoom by wheel.
//
// The window under the pointer answers first, then each window it lies in, outward:
//   - a platform scroll bar (HScrollBar, VScrollBar) under the pointer is pressed itself,
//     whichever its direction; a press moves Value by SmallChange toward Max or Min within the
//     range and raises Change when the value moved, as an arrow press does;
//   - a raw window presses its own scroll bars (also when the pointer is on them): each press
//     sends WM_VSCROLL or WM_HSCROLL with SB_LINEUP or SB_LINEDOWN and then SB_ENDSCROLL, the
//     messages of an arrow press;
//   - a container presses the bars added for it (add_wheel_bar): the platform scroll bars its
//     host scrolls it with, beside it or inside it, and bars drawn into it (WheelBar). A drawn
//     bar under the pointer is pressed whichever its direction.
// A bar that is hidden or disabled does not answer, nor does one of the other direction, and
// the step goes on outward. Other controls keep their own wheel behaviour (a list box scrolls,
// a combo box steps its choice); a step that nothing answers does nothing. Every member runs
// on the UI thread.
#pragma once

#include <memory>

#include "platform/core/handles.h"
#include "platform/gdi/gdi_types.h"

namespace platform {

class ScrollBar;

// Line presses per wheel step.
inline constexpr int kWheelLines = 3;

// A bar drawn into a window by its own code, which the wheel presses through this interface.
class WheelBar {
 public:
  WheelBar() = default;
  WheelBar(const WheelBar&) = delete;
  WheelBar& operator=(const WheelBar&) = delete;
  virtual ~WheelBar();

  // A vertical bar answers the plain wheel, a horizontal one Shift and sideways wheels.
  virtual bool wheel_vertical() const = 0;
  // Shown and enabled, so that a press can move it.
  virtual bool wheel_usable() const = 0;
  // Whether a point of the window the bar is drawn in (client pixels) lies on the bar.
  virtual bool wheel_hit(POINT) const { return false; }
  // One press of the line arrow: toward Max (down, right) when forward, else toward Min, with
  // the events of that press.
  virtual void wheel_line(bool forward) = 0;

  // False once the bar is destroyed.
  std::shared_ptr<const bool> wheel_alive() const { return alive_; }

 private:
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// The wheel over `window` (a container's hWnd: form, picture box, user control) presses the
// bar too, for as long as both live; bars added first are asked first. Adding a bar again, or
// to a handle that is no window of the layer, changes nothing.
void add_wheel_bar(HWND window, WheelBar& bar);
void add_wheel_bar(HWND window, ScrollBar& bar);
// The bar no longer answers for the window.
void remove_wheel_bar(HWND window, const WheelBar& bar);

// Lets the wheel press scroll bars in every window of the application (Application calls it).
void install_wheel_scrolling();

}  // namespace platform
