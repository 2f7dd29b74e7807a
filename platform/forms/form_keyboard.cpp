// The keyboard half of a form: which control holds the focus, the tab order Tab and Shift+Tab
// follow (a text box the keyboard gives the focus to selects its whole text, so typing replaces
// it), the default and Cancel buttons Enter and Esc press, and the routing of every key a
// form's widgets receive through the form's and the control's key events.
#include "platform/forms/form.h"

#include <algorithm>

#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMetaObject>
#include <QPointer>
#include <QWidget>

#include "platform/forms/detail.h"
#include "platform/forms/input.h"

namespace platform {

namespace {

// The widget a control takes the focus on: picture boxes and user controls take it on their
// client surface, inside the border (and a window hosted there through the surface's proxy).
QWidget* focus_widget_of(const Control& control) {
  if (const auto* container = dynamic_cast<const Container*>(&control);
      container && container->surface()) {
    return container->surface();
  }
  return control.widget();
}

// Whether Tab may give the control the focus now.
bool takes_tab_focus(const Control& control) {
  if (!control.TabStop() || !control.Visible() || !control.Enabled() || control.covered()) {
    return false;
  }
  QWidget* widget = focus_widget_of(control);
  while (widget && widget->focusProxy()) widget = widget->focusProxy();
  return widget && widget->isVisible() && widget->isEnabled() &&
         (widget->focusPolicy() & Qt::TabFocus) == Qt::TabFocus;
}

// Whether the control or a control it lies in uses the key itself (a grid's cell editor sits
// inside the grid, which decides).
bool taken_by_control(const Control* control, int vk) {
  for (const Control* c = control; c; c = c->container().as_control()) {
    if (c->takes_key(vk)) return true;
  }
  return false;
}

// A button answers a key only while a person could press it: shown (its frame too) and enabled.
bool can_be_pressed(const Control& c, const QWidget* window) {
  if (!c.Visible() || !c.Enabled()) return false;
  return !c.widget() || !window || c.widget()->isVisibleTo(window);
}

// The innermost control whose window holds `widget`, among the controls of a container and
// of the containers inside it (a grid's cell editor inside the grid): the control a key sent
// to that widget belongs to.
Control* control_holding(const Container& container, const QWidget* widget) {
  for (Control* c : container.children()) {
    const QWidget* w = c->widget();
    if (!w || (w != widget && !w->isAncestorOf(widget))) continue;
    if (const auto* inner = dynamic_cast<const Container*>(c)) {
      if (Control* deeper = control_holding(*inner, widget)) return deeper;
    }
    return c;
  }
  return nullptr;
}

Form* form_of_window(const QWidget* window) {
  for (Form* f : forms_detail::loaded_forms()) {
    if (f->window_widget() == window) return f;
  }
  return nullptr;
}

// Tab and Shift+Tab in every form's window, whichever widget has the focus: a text box, a
// picture box, a user control's surface or a window hosted in one (the folder tree), which
// would each keep the key or hand it to Qt's own chain of widgets. An application filter sees
// the key before any of them.
class Tab_Keys final : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType()) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != Qt::Key_Tab && key->key() != Qt::Key_Backtab) return false;
    if ((key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) != 0) return false;
    const auto* widget = static_cast<QWidget*>(watched);
    Form* form = form_of_window(widget->window());
    if (!form || !form->Loaded()) return false;
    if (taken_by_control(control_holding(*form, widget), VK_TAB)) return false;
    form->move_focus(key->key() == Qt::Key_Tab && (key->modifiers() & Qt::ShiftModifier) == 0);
    return true;
  }
};

}  // namespace

namespace forms_detail {

void install_tab_keys() {
  static QPointer<Tab_Keys> filter;
  if (filter || !QCoreApplication::instance()) return;
  filter = new Tab_Keys(QCoreApplication::instance());
  QCoreApplication::instance()->installEventFilter(filter);
}

}  // namespace forms_detail

Control* Form::ActiveControl() const {
  if (!window_) return nullptr;
  QWidget* focus = window_->focusWidget();
  // The innermost control that holds the focus: a text box inside a frame, not the frame.
  Control* found = nullptr;
  for (const auto& c : owned_) {
    QWidget* w = c->widget();
    if (!w || (w != focus && !w->isAncestorOf(focus))) continue;
    if (!found || found->widget()->isAncestorOf(w)) found = c.get();
  }
  return found;
}

std::vector<Control*> Form::tab_sequence() const {
  std::vector<Control*> order;
  for (const auto& c : owned_) order.push_back(c.get());
  std::stable_sort(order.begin(), order.end(),
                   [](Control* a, Control* b) { return a->TabIndex() < b->TabIndex(); });
  return order;
}

void Form::control_added(Control& control) {
  control.tab_index_ = static_cast<int>(owned_.size()) - 1;
}

void Form::tab_index_set(Control& control) { place_in_tab_order(control, control.TabIndex()); }

void Form::place_in_tab_order(Control& control, int position) {
  const bool own =
      std::any_of(owned_.begin(), owned_.end(), [&](const auto& c) { return c.get() == &control; });
  if (own) {
    // The order as it stood, this control left out (it holds its new number already, so it
    // is taken out by identity), then put back at its place.
    std::vector<Control*> order = tab_sequence();
    order.erase(std::remove(order.begin(), order.end(), &control), order.end());
    const auto at =
        static_cast<std::size_t>(std::clamp(position, 0, static_cast<int>(order.size())));
    order.insert(order.begin() + static_cast<std::ptrdiff_t>(at), &control);
    for (std::size_t i = 0; i < order.size(); ++i) order[i]->tab_index_ = static_cast<int>(i);
  }
  apply_tab_order();
}

// Declared with the input functions (input.h); it lives here, beside the tab order it follows.
void SendKeys(std::string_view keys) {
  if (keys != "{TAB}") return;
  QWidget* focus = QApplication::focusWidget();
  if (!focus) return;
  if (Form* form = form_of_window(focus->window())) form->move_focus(true);
}

bool Form::move_focus(bool forward) {
  if (!loaded_ || !window_) return false;
  std::vector<Control*> order = tab_sequence();
  const std::size_t n = order.size();
  if (n == 0) return false;
  Control* active = ActiveControl();
  const auto found = std::find(order.begin(), order.end(), active);
  // Without a control holding the focus, the first step lands on the first (or last) one.
  const std::size_t from = found != order.end() ? static_cast<std::size_t>(found - order.begin())
                                                : (forward ? n - 1 : 0);
  for (std::size_t step = 1; step <= n; ++step) {
    Control* next = order[forward ? (from + step) % n : (from + n - step) % n];
    if (next == active || !takes_tab_focus(*next)) continue;
    // Before the focus moves, so that a GotFocus handler may still place the selection its
    // own way; the widget itself sees the focus arrive only once its window is active.
    next->focus_from_keyboard();
    focus_widget_of(*next)->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
  }
  return false;
}

void Form::take_keyboard(const QWidget* kept) {
  if (!window_ || !visible_ || !loaded_) return;
  window_->activateWindow();
  QWidget* focus = window_->focusWidget();
  if (focus && focus->isVisible() && focus->isEnabled()) {
    // The focus the window kept from its last showing arrives again as it opens; a handler
    // that put it elsewhere while the window opened placed the selection itself.
    if (focus == kept) {
      if (Control* holder = ActiveControl()) holder->focus_from_keyboard();
    }
    return;
  }
  if (!move_focus(true)) return;
  // Where the first stop is another command button, the default button takes the focus, so
  // that Enter presses the default and not the button that happens to come first.
  const Control* first = ActiveControl();
  Control* default_one = default_button();
  if (default_one && first && first != default_one && first->kind() == ControlKind::CommandButton &&
      takes_tab_focus(*default_one)) {
    focus_widget_of(*default_one)->setFocus(Qt::TabFocusReason);
  }
}

void Form::apply_tab_order() {
  std::vector<Control*> order;
  for (Control* c : tab_sequence()) {
    if (c->widget()) order.push_back(c);
  }
  for (std::size_t i = 0; i < order.size(); ++i) {
    QWidget* w = order[i]->widget();
    if (!order[i]->TabStop()) {
      w->setFocusPolicy(Qt::ClickFocus);
    }
    if (i > 0) QWidget::setTabOrder(order[i - 1]->widget(), w);
  }
}

Control* Form::default_button() const {
  for (const auto& c : owned_) {
    if (c->answers_key(VK_RETURN) && can_be_pressed(*c, window_)) return c.get();
  }
  return nullptr;
}

Control* Form::cancel_button() const {
  for (const auto& c : owned_) {
    if (c->answers_key(VK_ESCAPE) && can_be_pressed(*c, window_)) return c.get();
  }
  return nullptr;
}

void Form::tab_order_changed() { apply_tab_order(); }

// Keys ------------------------------------------------------------------------------------

bool Form::route_surface_key(QKeyEvent* event, QWidget* surface) {
  return route_key_event(event, *this, nullptr, surface);
}

bool route_key_event(QKeyEvent* event, Form& form, Control* control, QWidget* target) {
  if (!forms_detail::start_key_routing(event)) return false;
  const bool press = event->type() == QEvent::KeyPress;
  const int shift = shift_state(event->modifiers());
  int vk = vk_from_qt(event->key(), event->modifiers());
  const auto alive = control ? control->alive_token() : nullptr;
  auto control_gone = [&] { return control && !*alive; };
  // The form's own window (no control) raises the form's events once.
  auto* as_container = dynamic_cast<Container*>(control);

  // A key that the control uses itself (Enter in a grid's open cell) is not previewed: the
  // window would take it for its own (Enter moving on to the next control).
  const bool control_keeps = taken_by_control(control, vk);
  QWidget* const window = form.window_widget();
  const QPointer<QWidget> focus_before = window ? window->focusWidget() : nullptr;
  // Enter on a command button that has the focus presses it, as the space bar does, before
  // the window's key preview or the button's own KeyDown could take it: a window that moves
  // Enter on to the next control would otherwise carry the focus off the button unpressed.
  if (press && vk == VK_RETURN && !control_keeps && control &&
      control->kind() == ControlKind::CommandButton && control->Enabled()) {
    control->press();
    return true;
  }
  if (vk != 0) {
    if ((form.KeyPreview() && !control_keeps) || !control) {
      form.raise_container_key(event->type(), vk, shift);
      if (vk == 0 || control_gone() || !form.Loaded()) return true;
    }
    if (control) {
      if (as_container) {
        // A picture box raises its KeyDown; a user control its UserControl_KeyDown.
        as_container->raise_container_key(event->type(), vk, shift);
      } else if (press) {
        control->KeyDown.raise(vk, shift);
      } else {
        control->KeyUp.raise(vk, shift);
      }
      if (vk == 0 || control_gone() || !form.Loaded()) return true;
    }
  }
  if (!press) return false;

  // Enter elsewhere presses the default button; Esc the cancel button wherever the focus is,
  // or closes a window that asks for it. A control that uses the key itself (a grid moving
  // between its cells) keeps it.
  if ((vk == VK_RETURN || vk == VK_ESCAPE) && !control_keeps) {
    // A key-down handler that moved the focus on (Enter as Tab) has used the key.
    if (window && window->focusWidget() != focus_before.data()) return true;
    Control* button = vk == VK_RETURN ? form.default_button() : form.cancel_button();
    if (button) {
      button->press();
      return true;
    }
    if (vk == VK_ESCAPE && form.closes_on_escape()) {
      // Closed from the loop, as its close box closes it: the key's own widget is still
      // handling this event.
      if (window) {
        QMetaObject::invokeMethod(
            window,
            [shown = QPointer<QWidget>(window)] {
              if (shown) shown->close();
            },
            Qt::QueuedConnection);
      }
      return true;
    }
  }

  int ascii = key_ascii(*event);
  if (ascii == 0) return false;
  const int typed = ascii;
  if ((form.KeyPreview() && !control_keeps) || !control) {
    form.raise_container_keypress(ascii);
    if (ascii == 0 || control_gone() || !form.Loaded()) return true;
  }
  if (control) {
    if (as_container) {
      as_container->raise_container_keypress(ascii);
    } else {
      control->KeyPress.raise(ascii);
    }
    if (ascii == 0 || control_gone() || !form.Loaded()) return true;
  }
  if (ascii != typed && target) {
    // The handler replaced the character: the widget receives the new one instead.
    const QString text = QString::fromUcs4(reinterpret_cast<const char32_t*>(&ascii), 1);
    QKeyEvent replaced(QEvent::KeyPress, 0, event->modifiers() & ~Qt::ControlModifier, text);
    forms_detail::resend_key(target, replaced);
    return true;
  }
  return false;
}

}  // namespace platform
