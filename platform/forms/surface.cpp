#include "platform/forms/surface.h"

#include <algorithm>
#include <map>

#include <QCoreApplication>
#include <QHelpEvent>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

#include "platform/core/bitmap.h"
#include "platform/forms/detail.h"
#include "platform/forms/form.h"
#include "platform/forms/input.h"
#include "platform/gdi/dc.h"

namespace platform {

using forms_detail::qcolor;
using forms_detail::qstr;

namespace {

// Window handles the layer hands out: a surface (with its container) or a control's widget.
class WindowObject final : public Object {
 public:
  static constexpr ObjectKind kKind = ObjectKind::Window;
  ObjectKind kind() const override { return kKind; }
  QPointer<QWidget> widget;
  Container* container = nullptr;
};

}  // namespace

HWND register_window(QWidget* widget, Container* container) {
  auto object = std::make_shared<WindowObject>();
  object->widget = widget;
  object->container = container;
  return add_object<HWND>(object);
}

namespace {

std::map<HDC, HWND>& window_dcs() {
  static std::map<HDC, HWND> dcs;
  return dcs;
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Surface widget

SurfaceWidget::SurfaceWidget(Container* container, QWidget* parent)
    : QWidget(parent), container_(container) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  setMouseTracking(true);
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
  in_qt_paint_ = false;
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
  if (!route_key_event(event, container_->owner_form(), container_->as_control(), this)) {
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
  const QRect r = rect();
  // A sunken edge: shadow and dark shadow on the top and left, highlight and light below.
  auto edge = [&](int inset, QColor top_left, QColor bottom_right) {
    const QRect e = r.adjusted(inset, inset, -inset - 1, -inset - 1);
    p.setPen(top_left);
    p.drawLine(e.topLeft(), e.topRight());
    p.drawLine(e.topLeft(), e.bottomLeft());
    p.setPen(bottom_right);
    p.drawLine(e.bottomLeft(), e.bottomRight());
    p.drawLine(e.topRight(), e.bottomRight());
  };
  edge(0, qcolor(0x80000010u), qcolor(0x80000014u));
  if (border > 1) edge(1, qcolor(0x80000015u), qcolor(0x80000016u));
}

// ---------------------------------------------------------------------------------------
// Window handles and DCs

namespace {
std::shared_ptr<WindowObject> window_object(HWND hwnd) {
  return find_object<WindowObject>(hwnd);
}
}  // namespace

Container* container_from_hwnd(HWND hwnd) {
  const auto w = window_object(hwnd);
  return w && w->widget ? w->container : nullptr;
}

QWidget* widget_from_hwnd(HWND hwnd) {
  const auto w = window_object(hwnd);
  return w ? w->widget.data() : nullptr;
}

HDC GetDC(HWND hwnd) {
  if (!hwnd) return gdi::create_screen_dc();
  Container* c = container_from_hwnd(hwnd);
  if (!c || !c->backing_image()) return nullptr;
  const auto bmp = find_object<Bitmap>(c->backing_image());
  HDC dc = gdi::create_window_dc(c->backing_image(), RECT{0, 0, bmp->width(), bmp->height()});
  if (dc) window_dcs()[dc] = hwnd;
  return dc;
}

int ReleaseDC(HWND hwnd, HDC hdc) {
  if (!hdc) return 0;
  auto it = window_dcs().find(hdc);
  if (it == window_dcs().end()) {
    // The screen DC.
    if (hwnd) return 0;
    return DeleteDC(hdc) ? 1 : 0;
  }
  if (it->second != hwnd && hwnd) return 0;
  const HWND owner = it->second;
  window_dcs().erase(it);
  std::optional<RECT> dirty;
  if (auto dc = gdi::find_dc(hdc)) dirty = dc->take_dirty();
  DeleteDC(hdc);
  if (Container* c = container_from_hwnd(owner); c && dirty) {
    c->show_pixels(QRect(dirty->left, dirty->top, dirty->right - dirty->left,
                         dirty->bottom - dirty->top));
  }
  return 1;
}

bool InvalidateRect(HWND hwnd, const RECT* rect, bool erase) {
  Container* c = container_from_hwnd(hwnd);
  if (!c) {
    if (QWidget* w = widget_from_hwnd(hwnd)) {
      w->update();
      return true;
    }
    return false;
  }
  if (rect) {
    c->invalidate(QRect(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top),
                  erase);
  } else {
    c->invalidate(std::nullopt, erase);
  }
  return true;
}

bool ValidateRect(HWND hwnd, const RECT* rect) {
  Container* c = container_from_hwnd(hwnd);
  if (!c) return false;
  if (rect) {
    c->validate(QRect(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top));
  } else {
    c->validate();
  }
  return true;
}

bool UpdateWindow(HWND hwnd) {
  Container* c = container_from_hwnd(hwnd);
  if (!c) return widget_from_hwnd(hwnd) != nullptr;
  c->update_now();
  return true;
}

bool GetClientRect(HWND hwnd, RECT* rect) {
  QWidget* w = widget_from_hwnd(hwnd);
  if (!w || !rect) return false;
  *rect = RECT{0, 0, w->width(), w->height()};
  return true;
}

bool ClientToScreen(HWND hwnd, POINT* point) {
  QWidget* w = widget_from_hwnd(hwnd);
  if (!w || !point) return false;
  const QPoint g = w->mapToGlobal(QPoint(point->x, point->y));
  *point = POINT{g.x(), g.y()};
  return true;
}

bool ScreenToClient(HWND hwnd, POINT* point) {
  QWidget* w = widget_from_hwnd(hwnd);
  if (!w || !point) return false;
  const QPoint l = w->mapFromGlobal(QPoint(point->x, point->y));
  *point = POINT{l.x(), l.y()};
  return true;
}

}  // namespace platform
