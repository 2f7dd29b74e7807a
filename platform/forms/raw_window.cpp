/*
 * Gives a window procedure a home in a Qt widget tree: Qt events and scroll bar actions are turned
 * into Windows messages, and Windows-style calls on a handle are turned into widget changes.
 * Create builds a frame holding a drawing surface and two scroll bars; State filters the surface's
 * events, and its messages reach the virtual WndProc through send. Scroll positions live in
 * State's SCROLLINFO records, not in the bars, which only display them. The free functions look
 * the handle up on each call, so a destroyed window is simply not found. A handler may resize,
 * scroll or destroy its window in the middle of a message, which is why state is set before
 * sending and pointers are checked again after it.
 */
#include "platform/forms/raw_window.h"

#include <algorithm>
#include <stdexcept>

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QObject>
#include <QPointer>
#include <QScrollBar>
#include <QUrl>
#include <QWidget>

#include "platform/forms/app_objects.h"
#include "platform/forms/detail.h"
#include "platform/forms/event.h"
#include "platform/forms/form.h"
#include "platform/forms/input.h"
#include "platform/forms/surface.h"
#include "platform/gdi/dc.h"

namespace platform {

// What an HDROP points to: one heap block per drop, made by the event filter and freed by
// DragFinish. The point is in the surface's coordinates, and in_client tells whether it lies
// inside the surface.
struct DropFiles {
  std::vector<std::string> files;
  POINT point{0, 0};
  bool in_client = false;
};

namespace {

struct ScanCode {
  int vk;
  int scan;
  bool extended;
};

// PC set-1 scan codes by virtual key. The grey navigation keys share the keypad's codes and
// carry the extended bit.
constexpr ScanCode kScanCodes[] = {
    {0x1B, 1, false},  {0x31, 2, false},  {0x32, 3, false},  {0x33, 4, false},
    {0x34, 5, false},  {0x35, 6, false},  {0x36, 7, false},  {0x37, 8, false},
    {0x38, 9, false},  {0x39, 10, false}, {0x30, 11, false}, {0xBD, 12, false},
    {0xBB, 13, false}, {0x08, 14, false}, {0x09, 15, false}, {'Q', 16, false},
    {'W', 17, false},  {'E', 18, false},  {'R', 19, false},  {'T', 20, false},
    {'Y', 21, false},  {'U', 22, false},  {'I', 23, false},  {'O', 24, false},
    {'P', 25, false},  {0xDB, 26, false}, {0xDD, 27, false}, {0x0D, 28, false},
    {0x11, 29, false}, {'A', 30, false},  {'S', 31, false},  {'D', 32, false},
    {'F', 33, false},  {'G', 34, false},  {'H', 35, false},  {'J', 36, false},
    {'K', 37, false},  {'L', 38, false},  {0xBA, 39, false}, {0xDE, 40, false},
    {0xC0, 41, false}, {0x10, 42, false}, {0xDC, 43, false}, {'Z', 44, false},
    {'X', 45, false},  {'C', 46, false},  {'V', 47, false},  {'B', 48, false},
    {'N', 49, false},  {'M', 50, false},  {0xBC, 51, false}, {0xBE, 52, false},
    {0xBF, 53, false}, {0x6A, 55, false}, {0x12, 56, false}, {0x20, 57, false},
    {0x14, 58, false}, {0x70, 59, false}, {0x71, 60, false}, {0x72, 61, false},
    {0x73, 62, false}, {0x74, 63, false}, {0x75, 64, false}, {0x76, 65, false},
    {0x77, 66, false}, {0x78, 67, false}, {0x79, 68, false}, {0x90, 69, false},
    {0x91, 70, false}, {0x24, 71, true},  {0x26, 72, true},  {0x21, 73, true},
    {0x6D, 74, false}, {0x25, 75, true},  {0x0C, 76, false}, {0x27, 77, true},
    {0x6B, 78, false}, {0x23, 79, true},  {0x28, 80, true},  {0x22, 81, true},
    {0x2D, 82, true},  {0x2E, 83, true},  {0x7A, 87, false}, {0x7B, 88, false},
    {0x6F, 53, true},  {0x67, 71, false}, {0x68, 72, false}, {0x69, 73, false},
    {0x64, 75, false}, {0x65, 76, false}, {0x66, 77, false}, {0x61, 79, false},
    {0x62, 80, false}, {0x63, 81, false}, {0x60, 82, false}, {0x6E, 83, false},
};

// A linear search whose null result means the key is not in the table; callers turn that into scan
// code 0 and not extended.
const ScanCode* find_scan(int vk) {
  for (const ScanCode& s : kScanCodes) {
    if (s.vk == vk) return &s;
  }
  return nullptr;
}

// Builds the state word of a mouse message. Qt leaves a button out of buttons() once it is
// released, so a button-up message does not carry its own button's flag, as on Windows.
WPARAM mouse_keys(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) {
  WPARAM w = 0;
  if (buttons & Qt::LeftButton) w |= MK_LBUTTON;
  if (buttons & Qt::RightButton) w |= MK_RBUTTON;
  if (buttons & Qt::MiddleButton) w |= MK_MBUTTON;
  if (modifiers & Qt::ShiftModifier) w |= MK_SHIFT;
  if (modifiers & Qt::ControlModifier) w |= MK_CONTROL;
  return w;
}

// Relies on the down, up and double-click messages of a button being consecutive: for the left one
// 0x201, 0x202 and 0x203. Buttons other than these three give 0, which the event filter takes as
// nothing to send.
UINT button_message(QEvent::Type type, Qt::MouseButton button) {
  const int base = button == Qt::RightButton    ? WM_RBUTTONDOWN
                   : button == Qt::MiddleButton ? WM_MBUTTONDOWN
                   : button == Qt::LeftButton   ? WM_LBUTTONDOWN
                                                : 0;
  if (base == 0) return 0;
  switch (type) {
    case QEvent::MouseButtonPress: return static_cast<UINT>(base);
    case QEvent::MouseButtonRelease: return static_cast<UINT>(base + 1);
    case QEvent::MouseButtonDblClick: return static_cast<UINT>(base + 2);
    default: return 0;
  }
}

}  // namespace

int scan_code_from_vk(int vk) {
  const ScanCode* s = find_scan(vk);
  return s ? s->scan : 0;
}

bool vk_is_extended(int vk) {
  const ScanCode* s = find_scan(vk);
  return s && s->extended;
}

// The window's Qt side. It is a QObject so that it can be the event filter and the receiver that
// ends the scroll bar connections. Frame and bars are QPointers because their Qt parents may
// delete them first. bars, info and bar_always are all indexed by SB_HORZ and SB_VERT.
struct RawWindow::State : QObject {
  explicit State(RawWindow* w) : window(w) {}
  RawWindow* window;
  Container* parent = nullptr;
  QPointer<QWidget> frame;
  QPointer<QScrollBar> bars[2];
  SCROLLINFO info[2]{};
  // Set by SIF_DISABLENOSCROLL: the bar then stays visible, greyed out, when there is nothing to
  // scroll.
  bool bar_always[2] = {false, false};
  // The client size last told to WndProc. The impossible -1 makes the first layout send WM_SIZE
  // even for an empty window.
  QSize sent_size{-1, -1};
  bool accepts_files = false;

  bool eventFilter(QObject* watched, QEvent* event) override;
  void layout();
  void scroll_action(int bar, int action);
  void scroll_released(int bar);
};

void RawWindow::State::layout() {
  if (!frame) return;
  const int extent = 16;
  // isVisibleTo asks whether the bar would show along with the frame, so the layout is right even
  // while a parent is still hidden.
  const bool show_v = bars[SB_VERT] && bars[SB_VERT]->isVisibleTo(frame);
  const bool show_h = bars[SB_HORZ] && bars[SB_HORZ]->isVisibleTo(frame);
  // The surface gets what the visible bars leave: a 200 by 100 frame with only the vertical bar
  // gives a client area of 184 by 100.
  const int w = std::max(0, frame->width() - (show_v ? extent : 0));
  const int h = std::max(0, frame->height() - (show_h ? extent : 0));
  if (show_v) bars[SB_VERT]->setGeometry(w, 0, extent, h);
  if (show_h) bars[SB_HORZ]->setGeometry(0, h, w, extent);
  if (window->surface()) window->surface()->setGeometry(0, 0, w, h);
  // sent_size is set before the message, so a WM_SIZE handler that calls SetScrollInfo, and
  // thereby layout, does not get the same size again without end. The backing is resized first so
  // that the handler can already draw at the new size.
  if (QSize(w, h) != sent_size && window->surface_hwnd()) {
    sent_size = QSize(w, h);
    window->resize_backing(w, h);
    window->send(WM_SIZE, SIZE_RESTORED, MAKELPARAM(w, h));
  }
}

// Turns a user's action on a bar into WM_VSCROLL or WM_HSCROLL. Line, page and end actions are
// requests only: nPos stays as it is until WndProc calls SetScrollInfo.
void RawWindow::State::scroll_action(int bar, int action) {
  QScrollBar* sb = bars[bar];
  if (!sb) return;
  int code = -1;
  switch (action) {
    case QAbstractSlider::SliderSingleStepAdd: code = SB_LINEDOWN; break;
    case QAbstractSlider::SliderSingleStepSub: code = SB_LINEUP; break;
    case QAbstractSlider::SliderPageStepAdd: code = SB_PAGEDOWN; break;
    case QAbstractSlider::SliderPageStepSub: code = SB_PAGEUP; break;
    case QAbstractSlider::SliderToMinimum: code = SB_TOP; break;
    case QAbstractSlider::SliderToMaximum: code = SB_BOTTOM; break;
    case QAbstractSlider::SliderMove: code = SB_THUMBTRACK; break;
    default: return;
  }
  int track = info[bar].nPos;
  if (code == SB_THUMBTRACK) {
    // The thumb follows the pointer while it is dragged; the release puts it back unless
    // the window has moved it.
    track = sb->sliderPosition();
    info[bar].nTrackPos = track;
  } else {
    // The window moves the bar itself with SetScrollInfo, as Windows leaves it to do.
    sb->setSliderPosition(info[bar].nPos);
  }
  // Only a thumb message carries a position, and just its low 16 bits: 70000 arrives as 4464. A
  // handler with a longer range reads the full value from GetScrollInfo with SIF_TRACKPOS.
  const WPARAM w = static_cast<WPARAM>(code) |
                   (code == SB_THUMBTRACK ? static_cast<WPARAM>(static_cast<WORD>(track)) << 16 : 0);
  window->send(bar == SB_VERT ? WM_VSCROLL : WM_HSCROLL, w, 0);
  if (code != SB_THUMBTRACK) window->send(bar == SB_VERT ? WM_VSCROLL : WM_HSCROLL, SB_ENDSCROLL, 0);
}

// Ends a thumb drag. The message carries the last tracked position, while the bar is afterwards
// set to nPos, which the handler may have changed through SetScrollInfo.
void RawWindow::State::scroll_released(int bar) {
  const UINT msg = bar == SB_VERT ? WM_VSCROLL : WM_HSCROLL;
  window->send(msg, SB_THUMBPOSITION | (static_cast<WPARAM>(static_cast<WORD>(info[bar].nTrackPos)) << 16), 0);
  window->send(msg, SB_ENDSCROLL, 0);
  // Looked up only after both messages, since a handler may have destroyed the window and its
  // bars.
  if (QScrollBar* sb = bars[bar]) {
    const QSignalBlocker block(sb);
    sb->setValue(info[bar].nPos);
  }
}

// Returning true keeps an event from the surface's own handling. Mouse, key and drag events end
// here; focus events are reported to WndProc and then go on to Qt.
bool RawWindow::State::eventFilter(QObject* watched, QEvent* event) {
  if (watched != window->surface()) return false;
  switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove: {
      auto* me = static_cast<QMouseEvent*>(event);
      const QPoint p = me->position().toPoint();
      forms_detail::note_pointer(me->globalPosition().toPoint(), me->buttons());
      forms_detail::note_hover(window->hWnd());
      // The focus is moved before the button message goes out, so a WM_SETFOCUS it causes comes
      // before the button-down.
      if (event->type() == QEvent::MouseButtonPress) {
        window->surface()->setFocus(Qt::MouseFocusReason);
      }
      const UINT msg = event->type() == QEvent::MouseMove
                           ? WM_MOUSEMOVE
                           : button_message(event->type(), me->button());
      // Each coordinate takes 16 bits. During a drag out of the surface it may be negative: -5
      // travels as 0xFFFB, to be read back as a signed value.
      if (msg != 0) window->send(msg, mouse_keys(me->buttons(), me->modifiers()), MAKELPARAM(p.x(), p.y()));
      return true;
    }
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
      auto* ke = static_cast<QKeyEvent*>(event);
      const bool down = event->type() == QEvent::KeyPress;
      const int vk = vk_from_qt(ke->key(), ke->modifiers());
      const bool keypad = (ke->modifiers() & Qt::KeypadModifier) != 0;
      const bool alt = (ke->modifiers() & Qt::AltModifier) != 0;
      // Grey and keypad navigation keys share virtual key and scan code, so Qt's keypad modifier
      // has to tell them apart. Home is 0x24 with scan 71 on both; only the grey one is extended.
      // On the keypad just Enter and the slash are.
      bool extended = keypad ? ke->key() == Qt::Key_Enter || ke->key() == Qt::Key_Slash
                             : vk_is_extended(vk);
      if (ke->key() == Qt::Key_Enter) extended = true;
      int scan = scan_code_from_vk(vk);
      if (ke->key() == Qt::Key_Slash && keypad) scan = 53;
      // Packs the Windows key data: repeat count 1, the scan code from bit 16, extended in bit 24,
      // Alt in bit 29. The grey Home key pressed gives 0x01470001.
      LPARAM lp = 1 | (static_cast<LPARAM>(scan & 0xFF) << 16) | (extended ? (1L << 24) : 0) |
                  (alt ? (1L << 29) : 0);
      // A release sets bit 30, the key was down before, and bit 31, it is going up: the same Home
      // key gives 0xC1470001. An auto-repeated press sets bit 30 alone.
      if (!down) lp |= (1L << 30) | (1L << 31);
      if (down && ke->isAutoRepeat()) lp |= (1L << 30);
      // A key without a virtual key sends no key message, but may still produce a character below.
      if (vk != 0) {
        const UINT msg = alt ? (down ? WM_SYSKEYDOWN : WM_SYSKEYUP) : (down ? WM_KEYDOWN : WM_KEYUP);
        window->send(msg, static_cast<WPARAM>(vk), lp);
      }
      // WM_CHAR follows the key-down message, as on Windows, and is left out with Alt. The surface
      // is checked again because the key-down handler may have destroyed the window.
      if (down && !alt && window->surface()) {
        const int ch = key_ascii(*ke);
        if (ch != 0) window->send(WM_CHAR, static_cast<WPARAM>(ch), lp);
      }
      return true;
    }
    case QEvent::FocusIn:
      window->send(WM_SETFOCUS, 0, 0);
      return false;
    case QEvent::FocusOut:
      window->send(WM_KILLFOCUS, 0, 0);
      return false;
    case QEvent::DragEnter:
    case QEvent::DragMove: {
      // Qt's drag enter and drag move events both derive from QDropEvent, so one cast serves for
      // both.
      auto* de = static_cast<QDropEvent*>(event);
      if (accepts_files && de->mimeData() && de->mimeData()->hasUrls()) {
        de->setDropAction(Qt::CopyAction);
        de->accept();
      } else {
        de->ignore();
      }
      return true;
    }
    case QEvent::Drop: {
      auto* de = static_cast<QDropEvent*>(event);
      if (!accepts_files || !de->mimeData() || !de->mimeData()->hasUrls()) return true;
      // Holds the block until it is handed over, so a drop without local files frees it and sends
      // nothing. Links that are not local files are skipped.
      auto drop = std::make_unique<DropFiles>();
      for (const QUrl& url : de->mimeData()->urls()) {
        if (url.isLocalFile()) drop->files.push_back(forms_detail::utf8(url.toLocalFile()));
      }
      if (drop->files.empty()) return true;
      const QPoint p = de->position().toPoint();
      drop->point = POINT{p.x(), p.y()};
      drop->in_client = window->surface()->rect().contains(p);
      de->setDropAction(Qt::CopyAction);
      de->accept();
      // The window owns the drop from here and ends it with DragFinish.
      window->send(WM_DROPFILES, reinterpret_cast<WPARAM>(drop.release()), 0);
      return true;
    }
    default:
      return false;
  }
}

RawWindow::RawWindow() : state_(std::make_unique<State>(this)) {}

// Sends no WM_DESTROY: by now a derived class is already gone and its WndProc can no longer be
// reached. A window that needs the message has to go through DestroyWindow first.
RawWindow::~RawWindow() { destroy(false); }

// Returns null when the window already exists, when parent is not a container with a widget, or
// when WM_CREATE is answered with -1. After DestroyWindow the same object can be created again.
HWND RawWindow::Create(HWND parent, const RECT& rect) {
  if (created()) return nullptr;
  QWidget* parent_widget = widget_from_hwnd(parent);
  Container* parent_container = container_from_hwnd(parent);
  if (!parent_widget || !parent_container) return nullptr;
  // Set before any message is sent, because owner_form throws without it.
  state_->parent = parent_container;
  auto* frame = new QWidget(parent_widget);
  state_->frame = frame;
  frame->setGeometry(rect.left, rect.top, std::max(0, int(rect.right - rect.left)),
                     std::max(0, int(rect.bottom - rect.top)));
  create_surface(frame);
  surface()->setFocusPolicy(Qt::StrongFocus);
  // The window fills the container it is hosted in (the folder tree in its picture box): the
  // focus that container is given, by Tab or by code, goes on to the window.
  if (parent_widget->focusPolicy() != Qt::NoFocus) parent_widget->setFocusProxy(surface());
  surface()->installEventFilter(state_.get());
  // Both bars are made at once and stay hidden until SetScrollInfo finds them needed. They take no
  // focus, so the keyboard stays with the surface while scrolling.
  for (int bar = 0; bar < 2; ++bar) {
    auto* sb = new QScrollBar(bar == SB_VERT ? Qt::Vertical : Qt::Horizontal, frame);
    sb->setFocusPolicy(Qt::NoFocus);
    sb->hide();
    QObject::connect(sb, &QAbstractSlider::actionTriggered, state_.get(),
                     [s = state_.get(), bar](int action) { s->scroll_action(bar, action); });
    QObject::connect(sb, &QAbstractSlider::sliderReleased, state_.get(),
                     [s = state_.get(), bar] { s->scroll_released(bar); });
    state_->bars[bar] = sb;
  }
  const QSize size = frame->size();
  surface()->setGeometry(0, 0, size.width(), size.height());
  resize_backing(size.width(), size.height());
  frame->show();
  surface()->show();
  // The fields run height before width and top before left. The record lives on the stack, so a
  // handler may use it only during WM_CREATE.
  CREATESTRUCT cs{parent, size.height(), size.width(), static_cast<int>(rect.top),
                  static_cast<int>(rect.left)};
  // The surface, its backing and the handle are ready by now, so the handler can draw and set
  // scroll ranges. When it refuses, everything is taken down again without a WM_DESTROY.
  if (send(WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
    destroy(false);
    return nullptr;
  }
  // Sends the first WM_SIZE, unless a SetScrollInfo call during WM_CREATE already caused it and
  // the size has not changed since.
  state_->layout();
  return hWnd();
}

// The base answers 0 to everything; there is no default handling behind it, so a derived window
// handles whatever it needs itself.
LRESULT RawWindow::WndProc(UINT, WPARAM, LPARAM) { return 0; }

// The one way into WndProc, so that each message runs inside event_boundary. The result starts at
// 0 and keeps that value if WndProc does not return one.
LRESULT RawWindow::send(UINT msg, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  event_boundary([&] { result = WndProc(msg, wParam, lParam); });
  return result;
}

// Any other bar number gives null instead of reading past the two entries.
QScrollBar* RawWindow::scroll_bar(int bar) const {
  return bar == SB_HORZ || bar == SB_VERT ? state_->bars[bar].data() : nullptr;
}

QWidget* RawWindow::frame() const { return state_->frame.data(); }

Form& RawWindow::owner_form() {
  if (!state_->parent) throw std::logic_error("a raw window used before it was created");
  return state_->parent->owner_form();
}

void RawWindow::raise_paint() { send(WM_PAINT, 0, 0); }

// Keys WndProc did not take go through the form the window lies on.
bool RawWindow::route_surface_key(QKeyEvent* event, QWidget* surface) {
  return route_key_event(event, owner_form(), nullptr, surface);
}

// Takes the window down and may be called repeatedly: without a surface it returns at once.
// WM_DESTROY goes first, while handle, surface and bars still work for the handler.
void RawWindow::destroy(bool send_destroy) {
  if (!created()) return;
  if (send_destroy) send(WM_DESTROY, 0, 0);
  QPointer<QWidget> frame = state_->frame;
  // A host unloaded first took the window's widgets with it: its surface is gone too.
  if (!frame) surface_ = nullptr;
  // Without the filter, the focus and other events that the teardown itself causes no longer reach
  // WndProc.
  if (surface()) surface()->removeEventFilter(state_.get());
  // The host's surface (the frame's parent) stops passing its focus on.
  if (QWidget* host = frame ? frame->parentWidget() : nullptr;
      host && host->focusProxy() == surface()) {
    host->setFocusProxy(nullptr);
  }
  destroy_surface();
  // The bars are children of the frame and go with it. They are cut off now because the frame
  // outlives this call and they must not call back into State.
  for (auto& bar : state_->bars) {
    if (bar) QObject::disconnect(bar, nullptr, state_.get(), nullptr);
    bar = nullptr;
  }
  if (frame) {
    // Hidden at once but deleted later: this may be running inside an event of one of these
    // widgets, for instance when a click handler closes the window.
    frame->hide();
    frame->deleteLater();
  }
  state_->frame = nullptr;
  // Makes the first layout after another Create send WM_SIZE again, even when the size is the
  // same.
  state_->sent_size = QSize(-1, -1);
}

// Null also for a live handle that belongs to another kind of container, so the functions below
// treat such a handle like an unknown one.
RawWindow* raw_window_from_hwnd(HWND hwnd) {
  return dynamic_cast<RawWindow*>(container_from_hwnd(hwnd));
}

bool DestroyWindow(HWND hwnd) {
  RawWindow* w = raw_window_from_hwnd(hwnd);
  if (!w) return false;
  w->destroy(true);
  return true;
}

// The position is relative to the parent widget and negative sizes become 0. WndProc hears of it
// only through layout, so a move that keeps the size sends no message.
bool MoveWindow(HWND hwnd, int x, int y, int width, int height, bool repaint) {
  RawWindow* w = raw_window_from_hwnd(hwnd);
  if (!w || !w->frame()) return false;
  w->frame()->setGeometry(x, y, std::max(0, width), std::max(0, height));
  w->state().layout();
  if (repaint) w->invalidate();
  return true;
}

// Runs WndProc before it returns. An answer of 0 may also mean that the handle is no raw window.
LRESULT SendMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  RawWindow* w = raw_window_from_hwnd(hwnd);
  return w ? w->send(msg, wParam, lParam) : 0;
}

bool PostMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  // Checks only that some object has the handle: a post to one that is not a raw window returns
  // true and is dropped on delivery. Whatever a pointer in wParam or lParam leads to must live
  // until then.
  if (!find_object<Object>(hwnd)) return false;
  // The handle is never reused, so a window gone before delivery is simply not found.
  post_to_ui([hwnd, msg, wParam, lParam] {
    if (RawWindow* w = raw_window_from_hwnd(hwnd)) w->send(msg, wParam, lParam);
  });
  return true;
}

// Merges the masked fields into the stored record, brings the result into range and shows it on
// the bar. Returns the position actually in force, which may differ from the one asked for.
int SetScrollInfo(HWND hwnd, int bar, const SCROLLINFO* info, bool /*redraw*/) {
  RawWindow* w = raw_window_from_hwnd(hwnd);
  if (!w || !info || (bar != SB_HORZ && bar != SB_VERT)) return 0;
  RawWindow::State& s = w->state();
  SCROLLINFO& cur = s.info[bar];
  if (info->fMask & SIF_RANGE) {
    cur.nMin = info->nMin;
    cur.nMax = std::max(info->nMax, info->nMin);
  }
  if (info->fMask & SIF_PAGE) cur.nPage = info->nPage;
  // Counted in long long, since a range over all of int would overflow. A page larger than the
  // range is cut down to it.
  const long long range = static_cast<long long>(cur.nMax) - cur.nMin + 1;
  if (cur.nPage > range) cur.nPage = static_cast<UINT>(range);
  if (info->fMask & SIF_POS) cur.nPos = info->nPos;
  // The highest position still shows a full last page: 0 to 99 with a page of 10 ends at 90, and
  // without a page at 99. The clamp also runs without SIF_POS, so a shrunken range pulls the old
  // position in.
  const long long top = static_cast<long long>(cur.nMax) - std::max<long long>(cur.nPage, 1) + 1;
  cur.nPos = static_cast<int>(std::clamp<long long>(cur.nPos, cur.nMin, std::max<long long>(top, cur.nMin)));
  if (info->fMask & SIF_DISABLENOSCROLL) s.bar_always[bar] = true;
  if (QScrollBar* sb = s.bars[bar]) {
    // A bar is needed when not everything fits: 0 to 99 with a page of 100 needs none, with 99 it
    // does. Without a page, more than one position is enough.
    const bool needed = cur.nPage == 0 ? cur.nMax > cur.nMin : range > cur.nPage;
    const QSignalBlocker block(sb);
    sb->setRange(cur.nMin, static_cast<int>(std::max<long long>(top, cur.nMin)));
    sb->setPageStep(std::max<int>(1, static_cast<int>(cur.nPage)));
    sb->setSingleStep(1);
    sb->setValue(cur.nPos);
    sb->setEnabled(needed);
    sb->setVisible(needed || s.bar_always[bar]);
    // Showing or hiding a bar changes the client area, so WM_SIZE may reach WndProc before this
    // call returns. nPos is read after it and includes what that handler set.
    s.layout();
  }
  return cur.nPos;
}

// Writes only the fields named in the caller's mask and leaves the rest as they were. nTrackPos is
// the thumb's place in the latest drag and keeps its value after the release.
bool GetScrollInfo(HWND hwnd, int bar, SCROLLINFO* info) {
  RawWindow* w = raw_window_from_hwnd(hwnd);
  if (!w || !info || (bar != SB_HORZ && bar != SB_VERT)) return false;
  const SCROLLINFO& cur = w->state().info[bar];
  if (info->fMask & SIF_RANGE) {
    info->nMin = cur.nMin;
    info->nMax = cur.nMax;
  }
  if (info->fMask & SIF_PAGE) info->nPage = cur.nPage;
  if (info->fMask & SIF_POS) info->nPos = cur.nPos;
  if (info->fMask & SIF_TRACKPOS) info->nTrackPos = cur.nTrackPos;
  return true;
}

// The paint area starts as the whole client area, and GetClipBox replaces it by the DC's clip.
// fErase is false, so the handler is not asked to paint the background.
HDC BeginPaint(HWND hwnd, PAINTSTRUCT* ps) {
  RawWindow* w = raw_window_from_hwnd(hwnd);
  if (!w || !ps) return nullptr;
  ps->hdc = w->hDC();
  ps->fErase = false;
  RECT box{0, 0, w->client_width(), w->client_height()};
  if (ps->hdc) GetClipBox(ps->hdc, &box);
  ps->rcPaint = box;
  return ps->hdc;
}

bool EndPaint(HWND hwnd, const PAINTSTRUCT*) { return raw_window_from_hwnd(hwnd) != nullptr; }

// Both settings are needed: Qt delivers drag events only to a widget that accepts drops, and the
// event filter then checks accepts_files.
void DragAcceptFiles(HWND hwnd, bool accept) {
  RawWindow* w = raw_window_from_hwnd(hwnd);
  if (!w || !w->surface()) return;
  w->state().accepts_files = accept;
  w->surface()->setAcceptDrops(accept);
}

// Index 0xFFFFFFFF asks for the number of files; any other index past the end clears the string
// and gives 0. The length returned counts UTF-8 bytes, not characters, and no terminator.
UINT DragQueryFile(HDROP drop, UINT index, std::string* file) {
  if (!drop) return 0;
  if (index == 0xFFFFFFFFu) return static_cast<UINT>(drop->files.size());
  if (index >= drop->files.size()) {
    if (file) file->clear();
    return 0;
  }
  if (file) *file = drop->files[index];
  return static_cast<UINT>(drop->files[index].size());
}

bool DragQueryPoint(HDROP drop, POINT* point) {
  if (!drop) return false;
  if (point) *point = drop->point;
  return drop->in_client;
}

// To be called once for each WM_DROPFILES, after the last query, as the handle is dangling from
// then on. A null handle does nothing.
void DragFinish(HDROP drop) { delete drop; }

}  // namespace platform
