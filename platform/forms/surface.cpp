#include "platform/forms/surface.h"

#include <algorithm>

#include <QApplication>
#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

#include "platform/core/bitmap.h"
#include "platform/forms/button_face.h"
#include "platform/forms/detail.h"
#include "platform/forms/input.h"
#include "platform/gdi/dc.h"

namespace platform {

using forms_detail::qcolor;
using forms_detail::qstr;

// Containers make their surface when they are made; the container keeps its handle.
void Container::create_surface(QWidget* parent) {
  surface_ = new SurfaceWidget(this, parent);
  surface_hwnd_ = register_window(surface_, this);
  resize_backing(1, 1);
}

std::optional<QRect> Container::focus_rect() const {
  return QRect(0, 0, client_width(), client_height());
}

void Container::focus_rect_moved() {
  if (auto* surface = dynamic_cast<SurfaceWidget*>(surface_)) surface->refresh_focus_mark();
}

namespace {

// Tells the surfaces around the widget that lost the focus and the one that took it (the
// surface itself, or a container counting a control inside as its own) to move their marks.
class Focus_Marks final : public QObject {
 public:
  explicit Focus_Marks(QApplication* app) : QObject(app) {
    connect(app, &QApplication::focusChanged, this, [](QWidget* old, QWidget* now) {
      for (QWidget* start : {old, now}) {
        for (QWidget* w = start; w; w = w->parentWidget()) {
          if (auto* surface = dynamic_cast<SurfaceWidget*>(w)) surface->refresh_focus_mark();
        }
      }
    });
  }
};

void install_focus_marks() {
  static QPointer<Focus_Marks> marks;
  auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
  if (marks || !app) return;
  marks = new Focus_Marks(app);
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Surface widget

SurfaceWidget::SurfaceWidget(Container* container, QWidget* parent)
    : Surface(container, parent) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  setMouseTracking(true);
  install_focus_marks();
}

std::optional<QRect> SurfaceWidget::focus_mark() const {
  if (!container_ || !container_->as_control()) return std::nullopt;
  // The application's focus widget, not hasFocus(): a window hosted here takes the focus
  // through this surface's proxy and shows it itself (the folder tree's highlighted row).
  const QWidget* focus = QApplication::focusWidget();
  if (!focus || (focus != this && !(container_->focus_held_inside() && isAncestorOf(focus)))) {
    return std::nullopt;
  }
  return container_->focus_rect();
}

void SurfaceWidget::refresh_focus_mark() {
  const std::optional<QRect> mark = focus_mark();
  if (mark == shown_mark_) return;
  if (shown_mark_) update(forms_detail::focus_rect_region(*shown_mark_));
  if (mark) update(forms_detail::focus_rect_region(*mark));
  shown_mark_ = mark;
}

bool SurfaceWidget::event(QEvent* event) {
  if (event->type() == kPaintRequestEvent) {
    if (container_) container_->dispatch_paint();
    return true;
  }
  if (event->type() == kFlushEvent) {
    flush_posted = false;
    if (container_) container_->show_pixels();
    return true;
  }
  if (event->type() == QEvent::ToolTip && container_) {
    auto* help = static_cast<QHelpEvent*>(event);
    if (Control* c = container_->lightweight_at(help->pos()); c && !c->ToolTipText().empty()) {
      QToolTip::showText(help->globalPos(), qstr(c->ToolTipText()), this);
      return true;
    }
    if (Control* self = container_->as_control(); self && !self->ToolTipText().empty()) {
      QToolTip::showText(help->globalPos(), qstr(self->ToolTipText()), this);
      return true;
    }
    QToolTip::hideText();
    return true;
  }
  if (event->type() == QEvent::KeyPress) {
    // A Tab that reaches a surface is one its control uses itself (the window's keyboard
    // takes every other): it goes to the control, not along Qt's chain of widgets.
    auto* key = static_cast<QKeyEvent*>(event);
    if ((key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) &&
        (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) == 0) {
      keyPressEvent(key);
      return true;
    }
  }
  if (event->type() == QEvent::Leave && QGuiApplication::platformName() == QLatin1String("xcb")) {
    // The pointer may have left every window of the program, which then hears of it no more:
    // GetCursorPos reports where the window system has it now, not its last place inside.
    forms_detail::note_pointer(QCursor::pos(), QGuiApplication::mouseButtons());
  }
  return QWidget::event(event);
}

void SurfaceWidget::paintEvent(QPaintEvent* event) {
  QPainter p(this);
  if (!container_) {
    p.fillRect(event->rect(), palette().window());
    return;
  }
  in_qt_paint_ = true;
  if (const auto bmp = find_object<Bitmap>(container_->backing_image())) {
    const QImage image(bmp->bits(), bmp->width(), bmp->height(),
                       static_cast<qsizetype>(bmp->stride()), QImage::Format_RGB32);
    p.drawImage(event->rect().topLeft(), image, event->rect());
  }
  container_->paint_decoration(p);
  for (Control* c : container_->children()) {
    if (!c->windowed() && c->Visible()) {
      p.save();
      c->paint_lightweight(p);
      p.restore();
    }
  }
  // The mark goes over everything; where it moved without a notice (a repaint after the
  // control's own drawing), both places are painted again.
  const std::optional<QRect> mark = focus_mark();
  if (mark) forms_detail::draw_focus_rect(p, *mark);
  in_qt_paint_ = false;
  refresh_focus_mark();
}

void SurfaceWidget::mouse(QMouseEvent* event) {
  if (!container_) return;
  const QPoint pos = event->position().toPoint();
  const int shift = shift_state(event->modifiers());
  const QEvent::Type type = event->type();
  forms_detail::note_pointer(event->globalPosition().toPoint(), event->buttons());
  const int button = type == QEvent::MouseMove ? button_bits(event->buttons())
                                               : button_bits(event->button());
  Control* target = nullptr;
  if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) {
    target = container_->lightweight_at(pos);
    pressed_ = target;
    pressed_self_ = target == nullptr;
    if (type == QEvent::MouseButtonPress) {
      forms_detail::note_pressed(container_->surface_hwnd());
    }
  } else if (event->buttons() != Qt::NoButton || type == QEvent::MouseButtonRelease) {
    // A held button keeps the mouse where it was pressed.
    target = pressed_;
    if (!pressed_ && !pressed_self_) target = container_->lightweight_at(pos);
  } else {
    target = container_->lightweight_at(pos);
  }
  // The pressed control may have been unloaded by a handler.
  if (target && std::find(container_->children().begin(), container_->children().end(),
                          target) == container_->children().end()) {
    target = nullptr;
    pressed_ = nullptr;
  }

  const auto target_alive = target ? target->alive_token() : nullptr;
  if (type == QEvent::MouseButtonDblClick) {
    after_double_click_ = true;
    if (target) {
      target->DblClick.raise();
    } else {
      container_->raise_container_dblclick();
    }
    return;
  }
  if (target) {
    target->raise_mouse(type, button, shift, QPointF(pos - target->pixel_rect().topLeft()));
  } else {
    container_->raise_container_mouse(type, button, shift,
                                      static_cast<float>(container_->px_to_x(pos.x())),
                                      static_cast<float>(container_->px_to_y(pos.y())));
  }
  if (type == QEvent::MouseButtonRelease) {
    const bool clicked = !after_double_click_;
    after_double_click_ = false;
    Control* released_on = target;
    if (event->buttons() == Qt::NoButton) {
      pressed_ = nullptr;
      pressed_self_ = false;
      forms_detail::note_pressed(nullptr);
    }
    if (clicked && container_) {
      if (released_on && !*target_alive) {
        // Unloaded by its MouseUp handler.
      } else if (released_on) {
        if (released_on->pixel_rect().contains(pos)) released_on->Click.raise();
      } else if (rect().contains(pos)) {
        container_->raise_container_click();
      }
    }
  }
}

void SurfaceWidget::mousePressEvent(QMouseEvent* event) {
  if (focusPolicy() != Qt::NoFocus) setFocus(Qt::MouseFocusReason);
  mouse(event);
}
void SurfaceWidget::mouseReleaseEvent(QMouseEvent* event) { mouse(event); }
void SurfaceWidget::mouseDoubleClickEvent(QMouseEvent* event) { mouse(event); }
void SurfaceWidget::mouseMoveEvent(QMouseEvent* event) { mouse(event); }

void SurfaceWidget::keyPressEvent(QKeyEvent* event) {
  if (!container_ || key_event_routed(event)) {
    event->ignore();
    return;
  }
  if (!container_->route_surface_key(event, this)) {
    event->ignore();
  }
}

void SurfaceWidget::keyReleaseEvent(QKeyEvent* event) { keyPressEvent(event); }

void SurfaceWidget::focusInEvent(QFocusEvent* event) {
  QWidget::focusInEvent(event);
  if (container_) {
    if (Control* c = container_->as_control()) c->GotFocus.raise();
  }
}

void SurfaceWidget::focusOutEvent(QFocusEvent* event) {
  QWidget::focusOutEvent(event);
  if (container_) {
    if (Control* c = container_->as_control()) c->LostFocus.raise();
  }
}

void BorderWidget::paintEvent(QPaintEvent*) {
  if (border <= 0) return;
  QPainter p(this);
  forms_detail::draw_3d_edge(p, rect(), true, border);
}

}  // namespace platform
