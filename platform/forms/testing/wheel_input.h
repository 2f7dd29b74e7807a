// The mouse wheel for tests of windows and controls, turned the way the window system reports
// it: wheel events sent to the widget under the pointer and handed on to the widgets it lies
// in while none takes them.
#pragma once

#include <optional>

#include <QPoint>

class QWidget;

namespace platform {
class Control;
}

namespace platform::test {

// Turns the wheel over a widget at a point of its pixels: notches > 0 away from the person
// (up), < 0 toward them (down); each event carries `delta` eighths of a degree (120 a notch;
// less for a finer wheel, which then sends more events per notch). shift holds the runtime's
// Shift bits (1 Shift, 2 Ctrl, 4 Alt); sideways turns the wheel left and right instead.
void wheel(QWidget* widget, QPoint at, int notches, int shift = 0, int delta = 120,
           bool sideways = false);
// The same over a control, or over a picture box's or user control's client surface, at a
// point of its pixels (its centre by default).
void wheel(Control& control, int notches, int shift = 0, std::optional<QPoint> at = {});

}  // namespace platform::test
