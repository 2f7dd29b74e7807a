/*
 * Turns system cursor numbers into handles and puts the matching Qt pointer shape on one widget at
 * a time. SetCursor keeps the handle and the widget it last touched in one static record, so the
 * next call can take the shape off the old widget before it sets one on the new. GetCursor reads
 * the same record.
 */
#include "platform/forms/system_cursors.h"

#include <cstdint>
#include <optional>

#include <QCursor>
#include <QPointer>
#include <QWidget>

#include "platform/forms/control.h"
#include "platform/forms/input.h"

namespace platform {

namespace {

struct CursorState {
  HCURSOR current = nullptr;
  // Becomes null by itself when the widget is destroyed, so the next SetCursor does not touch a
  // widget that is gone.
  QPointer<QWidget> shown_on;
};

CursorState& cursor_state() {
  static CursorState state;
  return state;
}

std::optional<Qt::CursorShape> system_shape(HCURSOR cursor) {
  switch (reinterpret_cast<std::uintptr_t>(cursor)) {
    case IDC_ARROW: return Qt::ArrowCursor;
    case IDC_WAIT: return Qt::WaitCursor;
    case IDC_NO: return Qt::ForbiddenCursor;
    default: return std::nullopt;
  }
}

}  // namespace

HCURSOR LoadCursor(HINSTANCE /*hInstance*/, SystemCursor id) {
  // The system cursors need no object: their handle is their number.
  const HCURSOR cursor = reinterpret_cast<HCURSOR>(static_cast<std::uintptr_t>(id));
  return system_shape(cursor) ? cursor : nullptr;
}

HCURSOR SetCursor(HCURSOR cursor) {
  CursorState& s = cursor_state();
  const HCURSOR previous = s.current;
  s.current = cursor;
  HWND target = GetCapture();
  if (!target) target = forms_detail::hovered_window();
  QWidget* widget = widget_from_hwnd(target);
  if (s.shown_on && s.shown_on != widget) s.shown_on->unsetCursor();
  if (widget) {
    if (const auto shape = system_shape(cursor)) {
      widget->setCursor(QCursor(*shape));
    } else {
      widget->unsetCursor();
    }
  }
  s.shown_on = widget;
  return previous;
}

HCURSOR GetCursor() { return cursor_state().current; }

}  // namespace platform
