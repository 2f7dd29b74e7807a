// The widgets behind containers: the surface that shows a backing image and hands mouse and
// key input to its container and lightweight controls, and the bordered outer widget of
// picture boxes and user controls.
#pragma once

#include <QEvent>
#include <QPointer>
#include <QWidget>

#include "platform/forms/control.h"

namespace platform {

// A posted request to raise a container's Paint (low priority, after input and timers).
inline const QEvent::Type kPaintRequestEvent = static_cast<QEvent::Type>(QEvent::User + 701);
// A posted request to show what was drawn through a container's hDC.
inline const QEvent::Type kFlushEvent = static_cast<QEvent::Type>(QEvent::User + 702);

// A new window handle for a layer widget (and its container, for surfaces).
HWND register_window(QWidget* widget, Container* container);

class SurfaceWidget final : public QWidget {
 public:
  SurfaceWidget(Container* container, QWidget* parent);
  Container* container() const { return container_; }
  // The container is going away: the widget stops calling it.
  void detach() { container_ = nullptr; }
  bool in_qt_paint() const { return in_qt_paint_; }
  bool flush_posted = false;

 protected:
  void paintEvent(QPaintEvent* event) override;
  bool event(QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  void mouse(QMouseEvent* event);
  Container* container_;
  bool in_qt_paint_ = false;
  Control* pressed_ = nullptr;  // lightweight control that has the mouse while a button is held
  bool pressed_self_ = false;
  bool after_double_click_ = false;
};

// The outer widget of a picture box or user control: draws the border around the surface.
class BorderWidget final : public QWidget {
 public:
  explicit BorderWidget(QWidget* parent) : QWidget(parent) {}
  int border = 0;  // pixels per side

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace platform
