// The widgets behind containers: the surface that shows a backing image and hands mouse and
// key input to its container and lightweight controls, and the bordered outer widget of
// picture boxes and user controls.
#pragma once

#include <optional>

#include <QEvent>
#include <QPointer>
#include <QRect>
#include <QWidget>

#include "platform/forms/control.h"

namespace platform {

// The surface of a container. While its container control holds the keyboard focus (see
// Container::focus_rect) it draws the dotted focus rectangle over everything else it shows.
class SurfaceWidget final : public Surface {
 public:
  SurfaceWidget(Container* container, QWidget* parent);

  // The focus mark as it should stand now: the container's focus rectangle while the focus is
  // on this surface (or, for a container that counts it, on a control inside), else nothing.
  std::optional<QRect> focus_mark() const;
  // Repaints where the mark stood and where it stands now, when that changed.
  void refresh_focus_mark();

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
  Control* pressed_ = nullptr;  // lightweight control that has the mouse while a button is held
  bool pressed_self_ = false;
  bool after_double_click_ = false;
  std::optional<QRect> shown_mark_;  // the mark the last paint drew (or was asked to draw)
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
