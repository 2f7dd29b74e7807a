#include "platform/forms/testing/wheel_input.h"

#include <cstdlib>

#include <QCoreApplication>
#include <QWheelEvent>
#include <QWidget>

#include "platform/forms/control.h"

namespace platform::test {

void wheel(QWidget* widget, QPoint at, int notches, int shift, int delta, bool sideways) {
  if (widget == nullptr || notches == 0 || delta <= 0) return;
  Qt::KeyboardModifiers modifiers;
  if ((shift & 1) != 0) modifiers |= Qt::ShiftModifier;
  if ((shift & 2) != 0) modifiers |= Qt::ControlModifier;
  if ((shift & 4) != 0) modifiers |= Qt::AltModifier;
  const int sign = notches > 0 ? 1 : -1;
  const int events = std::abs(notches) * ((120 + delta - 1) / delta);
  const QPoint angle = sideways ? QPoint(sign * delta, 0) : QPoint(0, sign * delta);
  for (int i = 0; i < events; ++i) {
    // Qt hands a sent wheel event to its receiver alone; the window system's goes on to the
    // widgets outside while none takes it, and so does this one.
    QWidget* target = widget;
    QPoint point = at;
    const QPointF global(widget->mapToGlobal(at));
    while (target != nullptr) {
      QWheelEvent event(QPointF(point), global, QPoint(), angle, Qt::NoButton, modifiers,
                        Qt::NoScrollPhase, false);
      const bool handled = QCoreApplication::sendEvent(target, &event);
      if ((handled && event.isAccepted()) || target->isWindow()) break;
      point = target->mapToParent(point);
      target = target->parentWidget();
    }
  }
}

void wheel(Control& control, int notches, int shift, std::optional<QPoint> at) {
  QWidget* widget = control.widget();
  if (auto* container = dynamic_cast<Container*>(&control)) widget = container->surface();
  QPoint point;
  if (widget != nullptr) {
    point = at ? *at : QPoint(widget->width() / 2, widget->height() / 2);
  } else {
    // A lightweight control takes input on its container's surface.
    widget = control.container().surface();
    point = control.pixel_rect().topLeft() +
            (at ? *at : QPoint(control.pixel_rect().width() / 2, control.pixel_rect().height() / 2));
  }
  wheel(widget, point, notches, shift);
}

}  // namespace platform::test
