/*
 * Turns wheel movement into line presses on scroll bars. A filter on the application receives
 * wheel events, answering_bar picks the bar for the widget concerned, and the filter gathers
 * deltas into whole steps and presses the chosen Target. A scroll bar control, a raw window's own
 * bar or a bar tied to a window by add_wheel_bar can answer. Handlers may destroy bars or windows
 * during a press, so targets carry a liveness token or a window handle that is checked before each
 * press. Nothing scrolls this way until install_wheel_scrolling has run with an application in
 * place.
 */
#include "platform/forms/wheel.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <optional>
#include <vector>

#include <QCoreApplication>
#include <QPointer>
#include <QScrollBar>
#include <QWheelEvent>

#include "platform/forms/control.h"
#include "platform/forms/controls.h"
#include "platform/forms/input.h"
#include "platform/forms/raw_window.h"

namespace platform {

// Entries share this flag, so they can tell that the bar is gone without touching it.
WheelBar::~WheelBar() { *alive_ = false; }

namespace {

// One notch of a wheel.
constexpr int kWheelStep = 120;

// A platform scroll bar pressed for a window its host scrolls with it.
class ScrollBarWheel final : public WheelBar {
 public:
  explicit ScrollBarWheel(ScrollBar& bar) : bar_(&bar) {}
  bool wheel_vertical() const override { return bar_->kind() == ControlKind::VScrollBar; }
  bool wheel_usable() const override { return bar_->Visible() && bar_->Enabled(); }
  void wheel_line(bool forward) override {
    const int low = std::min(bar_->Min(), bar_->Max());
    const int high = std::max(bar_->Min(), bar_->Max());
    // Min above Max runs the bar the other way: its down arrow lowers the value.
    const long step = static_cast<long>(bar_->SmallChange()) * (forward ? 1 : -1) *
                      (bar_->Max() >= bar_->Min() ? 1 : -1);
    // With Min 0, Max 100 and SmallChange 5, forward takes 50 to 55; with Min 100 and Max 0 it
    // takes 50 to 45. The clamp turns 98 plus 5 into 100.
    bar_->set_Value(static_cast<int>(std::clamp<long>(bar_->Value() + step, low, high)));
  }

 private:
  ScrollBar* bar_;
};

// Ties a bar to a window. The bar pointer may be followed only while alive reads true. For a
// scroll bar control it points to the adapter, but alive is the control's own token, because the
// adapter can outlast the control.
struct Entry {
  QPointer<QWidget> window;
  WheelBar* bar = nullptr;
  std::shared_ptr<const bool> alive;
  std::shared_ptr<WheelBar> adapter;  // for a platform scroll bar
};

std::vector<Entry>& entries() {
  static std::vector<Entry> list;
  return list;
}

void forget_dead() {
  auto& list = entries();
  list.erase(std::remove_if(list.begin(), list.end(),
                            [](const Entry& e) { return !e.window || !*e.alive; }),
             list.end());
}

bool registered(QWidget* window, const void* bar_identity) {
  for (const Entry& e : entries()) {
    // Each adapter is a new object and cannot identify its control, so the control's token address
    // stands for it. Dead entries are passed over, or a new bar at a reused address would count as
    // already added.
    if (e.window == window && *e.alive &&
        (e.adapter ? static_cast<const void*>(e.alive.get()) : e.bar) == bar_identity) {
      return true;
    }
  }
  return false;
}

// What a step presses: one line press at a time, while the bar lives.
struct Target {
  std::function<void(bool forward)> press;
  std::function<bool()> alive;
};

Target entry_target(const Entry& e) {
  // Capturing the adapter keeps it in existence for the whole step, even if a handler removes the
  // entry from the list.
  return Target{[bar = e.bar, keep = e.adapter](bool forward) { bar->wheel_line(forward); },
                [alive = e.alive] { return *alive; }};
}

Target control_target(ScrollBar& bar) {
  auto adapter = std::make_shared<ScrollBarWheel>(bar);
  WheelBar* raw = adapter.get();
  return entry_target(Entry{nullptr, raw, bar.alive_token(), std::move(adapter)});
}

bool raw_bar_usable(RawWindow& raw, int which) {
  const QScrollBar* sb = raw.scroll_bar(which);
  return sb != nullptr && raw.frame() != nullptr && sb->isVisibleTo(raw.frame()) &&
         sb->isEnabled();
}

Target raw_target(RawWindow& raw, int which) {
  const HWND hwnd = raw.hWnd();
  const UINT message = which == SB_VERT ? WM_VSCROLL : WM_HSCROLL;
  // Holds the handle, not the window pointer, and looks it up at each press. The line message may
  // destroy the window, so a second lookup comes before SB_ENDSCROLL. SB_LINEDOWN and SB_LINEUP
  // have the same values as line right and line left, so they serve a horizontal bar too.
  return Target{[hwnd, message](bool forward) {
                  RawWindow* w = raw_window_from_hwnd(hwnd);
                  if (w == nullptr) return;
                  w->send(message, static_cast<WPARAM>(forward ? SB_LINEDOWN : SB_LINEUP), 0);
                  if (raw_window_from_hwnd(hwnd) != nullptr) {
                    w->send(message, static_cast<WPARAM>(SB_ENDSCROLL), 0);
                  }
                },
                [hwnd] { return raw_window_from_hwnd(hwnd) != nullptr; }};
}

// The raw window whose own scroll bar a widget is.
RawWindow* raw_window_of_bar(QWidget* widget, int& which) {
  QWidget* frame = widget->parentWidget();
  if (frame == nullptr) return nullptr;
  // The bar and the raw window's surface are children of the same frame, so the search goes
  // through the bar's siblings. The which argument is written only on a match.
  for (QObject* child : frame->children()) {
    auto* surface = dynamic_cast<Surface*>(child);
    auto* raw = surface ? dynamic_cast<RawWindow*>(surface->container()) : nullptr;
    if (raw == nullptr) continue;
    for (int bar : {SB_HORZ, SB_VERT}) {
      if (raw->scroll_bar(bar) == widget) {
        which = bar;
        return raw;
      }
    }
  }
  return nullptr;
}

// The platform scroll bar whose widget this is.
ScrollBar* scroll_bar_control(QWidget* widget) {
  auto* surface = dynamic_cast<Surface*>(widget->parentWidget());
  if (surface == nullptr || surface->container() == nullptr) return nullptr;
  for (Control* c : surface->container()->children()) {
    if (c->widget() == widget) return dynamic_cast<ScrollBar*>(c);
  }
  return nullptr;
}

// The bar that answers a step over `widget` at `pos` (its pixels), if any.
std::optional<Target> answering_bar(QWidget* widget, QPoint pos, bool vertical) {
  if (auto* bar = qobject_cast<QScrollBar*>(widget)) {
    if (ScrollBar* control = scroll_bar_control(bar)) {
      // With the pointer on a bar itself, the step's direction is ignored. A hidden or disabled
      // bar gives no target, and no other bar is tried in its place.
      if (control->Visible() && control->Enabled()) return control_target(*control);
      return std::nullopt;
    }
    int which = SB_VERT;
    if (RawWindow* raw = raw_window_of_bar(bar, which)) {
      if (raw_bar_usable(*raw, which)) return raw_target(*raw, which);
    }
    return std::nullopt;
  }
  auto* surface = dynamic_cast<Surface*>(widget);
  if (surface == nullptr || surface->container() == nullptr) return std::nullopt;
  if (auto* raw = dynamic_cast<RawWindow*>(surface->container())) {
    const int which = vertical ? SB_VERT : SB_HORZ;
    if (raw_bar_usable(*raw, which)) return raw_target(*raw, which);
    return std::nullopt;
  }
  // Done before the copy, because the loops below follow bar pointers without checking the tokens.
  forget_dead();
  // Copies: a bar's handlers may add or remove bars while the step runs.
  const std::vector<Entry> list = entries();
  // A bar under the pointer first, whichever its direction; then one of the step's direction.
  for (const Entry& e : list) {
    if (e.window == widget && e.bar->wheel_usable() && e.bar->wheel_hit(POINT{pos.x(), pos.y()})) {
      return entry_target(e);
    }
  }
  for (const Entry& e : list) {
    if (e.window == widget && e.bar->wheel_usable() && e.bar->wheel_vertical() == vertical) {
      return entry_target(e);
    }
  }
  return std::nullopt;
}

// Deltas of a finer wheel that have not made a whole step yet, for one window and direction.
struct Pending {
  QPointer<QWidget> window;
  bool vertical = true;
  int delta = 0;
};

class WheelFilter final : public QObject {
 public:
  using QObject::QObject;

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::Wheel || !watched->isWidgetType()) return false;
    auto* wheel = static_cast<QWheelEvent*>(event);
    auto* widget = static_cast<QWidget*>(watched);
    const QPoint angle = wheel->angleDelta();
    const bool shift = (wheel->modifiers() & Qt::ShiftModifier) != 0;
    const int amount = angle.y() != 0 ? angle.y() : angle.x();
    if (amount == 0) return false;
    // Shift turns a vertical wheel into a horizontal step. When both axes carry a delta, the
    // vertical one supplies the amount.
    const bool vertical = !shift && angle.y() != 0;
    std::optional<Target> target =
        answering_bar(widget, wheel->position().toPoint(), vertical);
    // Returning false leaves the event to Qt's normal delivery, so a widget without an answering
    // bar still gets it.
    if (!target) return false;
    wheel->accept();
    forms_detail::note_pointer(wheel->globalPosition().toPoint(), wheel->buttons());

    // A remainder counts only for the same window, axis and turning direction; otherwise a
    // leftover from one window would shorten the first step in another.
    if (pending_.window != widget || pending_.vertical != vertical ||
        (pending_.delta > 0) != (amount > 0)) {
      pending_ = Pending{widget, vertical, 0};
    }
    pending_.delta += amount;
    // Deltas of 50, 50 and 50 add up to 150, which gives one step and leaves 30. Division rounds
    // toward zero, so -150 gives -1 and leaves -30.
    const int steps = pending_.delta / kWheelStep;
    pending_.delta -= steps * kWheelStep;
    // The wheel turned away from the person (a positive delta) scrolls up or left.
    const bool forward = steps < 0;
    // Asked again before each line, since the previous press may have destroyed the bar.
    for (int i = 0; i < std::abs(steps) * kWheelLines && target->alive(); ++i) {
      target->press(forward);
    }
    // Consumed even when no whole step has been reached, so the widget does not scroll by the
    // fraction as well.
    return true;
  }

 private:
  Pending pending_;
};

}  // namespace

void add_wheel_bar(HWND window, WheelBar& bar) {
  QWidget* widget = widget_from_hwnd(window);
  // An unknown window or a repeated pair is ignored; a second entry would go on answering after
  // the first was dropped.
  if (widget == nullptr || registered(widget, &bar)) return;
  forget_dead();
  entries().push_back(Entry{widget, &bar, bar.wheel_alive(), nullptr});
}

void add_wheel_bar(HWND window, ScrollBar& bar) {
  QWidget* widget = widget_from_hwnd(window);
  const std::shared_ptr<const bool> alive = bar.alive_token();
  if (widget == nullptr || registered(widget, alive.get())) return;
  forget_dead();
  auto adapter = std::make_shared<ScrollBarWheel>(bar);
  WheelBar* raw = adapter.get();
  entries().push_back(Entry{widget, raw, alive, std::move(adapter)});
}

void remove_wheel_bar(HWND window, const WheelBar& bar) {
  QWidget* widget = widget_from_hwnd(window);
  auto& list = entries();
  list.erase(std::remove_if(list.begin(), list.end(),
                            [&](const Entry& e) {
                              // A handle that no longer finds a widget removes the bar from all
                              // its windows. Entries with an adapter stay; they go through
                              // forget_dead once their control or window is gone.
                              return !e.adapter && e.bar == &bar &&
                                     (widget == nullptr || e.window == widget);
                            }),
             list.end());
}

void install_wheel_scrolling() {
  QCoreApplication* app = QCoreApplication::instance();
  if (app == nullptr) return;
  // The filter is a child of the application and is deleted with it, which clears this pointer. An
  // application created later in the same process therefore gets a filter of its own, while a
  // repeated call for the same one adds nothing.
  static QPointer<QObject> installed;
  if (installed && installed->parent() == app) return;
  auto* filter = new WheelFilter(app);
  app->installEventFilter(filter);
  installed = filter;
}

}  // namespace platform
