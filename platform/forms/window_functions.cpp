// The window functions on the layer's window handles: DCs on a container's backing image,
// invalidation and painting, client geometry.
#include "platform/forms/control.h"

#include <map>
#include <optional>

#include <QRect>
#include <QWidget>

#include "platform/core/bitmap.h"
#include "platform/gdi/dc.h"

namespace platform {
namespace {

// Ties each window DC to the window it was made for, from GetDC until ReleaseDC erases it. A DC
// missing from the map is taken for a screen DC.
std::map<HDC, HWND>& window_dcs() {
  static std::map<HDC, HWND> dcs;
  return dcs;
}

}  // namespace

// A null hwnd gives a screen DC, which is not entered in the map. A window DC covers the
// container's whole backing image from (0, 0); a handle without a container, or a container
// without an image, gives null.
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
  // A null hwnd also releases a window DC; another window's handle is refused and the DC stays
  // usable.
  if (it->second != hwnd && hwnd) return 0;
  const HWND owner = it->second;
  window_dcs().erase(it);
  std::optional<RECT> dirty;
  // The DC itself keeps the area drawn on, so this is read before DeleteDC.
  if (auto dc = gdi::find_dc(hdc)) dirty = dc->take_dirty();
  DeleteDC(hdc);
  // The owner is looked up again by handle: if it no longer has a container, the drawn area is
  // simply dropped.
  if (Container* c = container_from_hwnd(owner); c && dirty) {
    c->show_pixels(QRect(dirty->left, dirty->top, dirty->right - dirty->left,
                         dirty->bottom - dirty->top));
  }
  return 1;
}

bool InvalidateRect(HWND hwnd, const RECT* rect, bool erase) {
  Container* c = container_from_hwnd(hwnd);
  if (!c) {
    // A widget that is no container repaints whole; rect and erase play no part.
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
  // For other widgets nothing is painted now; the result only tells whether the handle is known.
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
