#include "platform/forms/form.h"

#include <algorithm>
#include <cmath>

#include <QCloseEvent>
#include <QCoreApplication>
#include <QCursor>
#include <QEventLoop>
#include <QKeyEvent>
#include <QMenuBar>
#include <QPointer>
#include <QWidget>

#include "platform/forms/app_objects.h"
#include "platform/forms/cursors.h"
#include "platform/forms/detail.h"
#include "platform/forms/input.h"
#include "platform/forms/menu.h"
#include "platform/forms/modal_owner.h"
#include "platform/forms/prompts.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/font.h"
#include "platform/gdi/objects.h"
#include "platform/runtime/rt_error.h"

namespace platform {

using forms_detail::qstr;

namespace {

constexpr int kCaptionPx = 18;
constexpr int kMenuBarPx = 18;

int twips_to_px(float twips) {
  return static_cast<int>(std::nearbyint(twips / Screen::TwipsPerPixelX()));
}

Form*& active_form() {
  static Form* form = nullptr;
  return form;
}

// The forms in a modal Show, innermost last.
std::vector<Form*>& modal_forms() {
  static std::vector<Form*> forms;
  return forms;
}

}  // namespace

// The top-level window: an optional menu bar above the client surface.
class FormWidget final : public QWidget {
 public:
  explicit FormWidget(Form* form) : QWidget(nullptr, Qt::Window), form_(form) {
    setAttribute(Qt::WA_DeleteOnClose, false);
  }
  void detach() { form_ = nullptr; }
  QMenuBar* menu_bar = nullptr;
  bool applying_geometry = false;

 protected:
  void closeEvent(QCloseEvent* event) override {
    if (!form_) return;
    bool accept = true;
    form_->close_requested(accept);
    if (accept) {
      event->accept();
    } else {
      event->ignore();
    }
  }
  void resizeEvent(QResizeEvent* event) override {
    QWidget::resizeEvent(event);
    if (form_ && !applying_geometry) {
      form_->window_resized(QSize(width(), height() - form_->menu_px()));
    }
  }
  void moveEvent(QMoveEvent* event) override {
    QWidget::moveEvent(event);
    if (form_ && !applying_geometry) form_->window_moved(frameGeometry().topLeft());
  }
  void changeEvent(QEvent* event) override {
    QWidget::changeEvent(event);
    if (form_ && event->type() == QEvent::ActivationChange && isActiveWindow()) {
      form_->window_activated();
    }
    if (form_ && event->type() == QEvent::EnabledChange && isEnabled()) form_->window_enabled();
  }
  void keyPressEvent(QKeyEvent* event) override {
    if (!form_ || key_event_routed(event) || !route_key_event(event, *form_, nullptr, this)) {
      event->ignore();
    }
  }
  void keyReleaseEvent(QKeyEvent* event) override { keyPressEvent(event); }

 private:
  Form* form_;
};

Form::Form(std::string name) : name_(std::move(name)), caption_(name_) {
  back_color_ = 0x8000000Fu;
  fore_color_ = 0x80000012u;
  const int tpp = Screen::TwipsPerPixelX();
  design_tpp_ = static_cast<float>(tpp);
}

Form::~Form() {
  if (loaded_) {
    // Deleted while loaded: no events, just the cleanup.
    auto& list = forms_detail::loaded_forms();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    destroy_controls();
    menus_.clear();
    loaded_ = false;
  }
  if (active_form() == this) active_form() = nullptr;
  destroy_surface();
  if (window_) {
    window_->detach();
    window_->hide();
    window_->deleteLater();
    window_ = nullptr;
  }
}

void FormDeleter::operator()(Form* form) const {
  if (!form) return;
  event_boundary([form] { form->Form_Terminate(); });
  delete form;
}

void Form::initialize() {
  if (initialized_) return;
  initialized_ = true;
  event_boundary([this] { Form_Initialize(); });
}

QWidget* Form::window_widget() const { return window_; }

int Form::border_px() const {
  switch (border_style_) {
    case vbBSNone: return 0;
    case vbSizable:
    case vbSizableToolWindow: return 4;
    default: return 3;
  }
}
int Form::caption_px() const { return border_style_ == vbBSNone ? 0 : kCaptionPx; }
int Form::menu_px() const {
  for (const auto& m : menus_) {
    if (!m->Visible()) continue;
    // The bar is at least as tall as its items: the menu font grows with the screen's
    // resolution, and a bar lower than its items shows every one of them in its overflow menu.
    if (window_ && window_->menu_bar) {
      return std::max(kMenuBarPx, window_->menu_bar->sizeHint().height());
    }
    return kMenuBarPx;
  }
  return 0;
}

QSize Form::client_size_of(QRect outer) const {
  const int w = outer.width() - 2 * border_px();
  const int h = outer.height() - 2 * border_px() - caption_px() - menu_px();
  return QSize(std::max(w, 0), std::max(h, 0));
}

void Form::ensure_window() {
  if (window_) return;
  forms_detail::install_tab_keys();
  ModalOwner::follow_input();
  window_ = new FormWidget(this);
  window_->setWindowTitle(forms_detail::title_text(caption_));
  create_surface(window_);
  hwnd_ = surface_hwnd_;
  surface_->setFocusPolicy(Qt::NoFocus);
  set_BorderStyle(border_style_);
  apply_window_geometry();
}

void Form::apply_window_geometry() {
  if (!window_) return;
  const QSize client = client_size_of(outer_);
  window_->applying_geometry = true;
  window_->move(outer_.topLeft());
  window_->resize(client.width(), client.height() + menu_px());
  if (window_->menu_bar) window_->menu_bar->setGeometry(0, 0, client.width(), menu_px());
  window_->applying_geometry = false;
  if (surface_) surface_->move(0, menu_px());
  resize_backing(client.width(), client.height());
}

void Form::Load() {
  initialize();
  if (loaded_) return;
  ensure_window();
  loaded_ = true;
  ++generation_;
  forms_detail::loaded_forms().push_back(this);
  apply_window_geometry();
  Cls();
  event_boundary([this] { create_controls(); });
  if (!loaded_) return;
  menus_changed();
  apply_tab_order();
  event_boundary([this] { Form_Load(); });
}

void Form::show_in_place() {
  // The window system reports the frame at an interim place while it adds the frame to a
  // window being shown; that must not become the form's position, or the window would creep
  // up and left at every opening.
  window_->applying_geometry = true;
  window_->show();
  window_->applying_geometry = false;
}

void Form::show_window() {
  const QPointer<QWidget> kept = window_->focusWidget();
  visible_ = true;
  apply_window_geometry();
  show_in_place();
  if (topmost_) window_->raise();
  if (window_state_ == vbMaximized) window_->setWindowState(Qt::WindowMaximized);
  event_boundary([this] { Form_Resize(); });
  if (!visible_ || !loaded_) return;
  update_shown_controls();
  if (!visible_ || !loaded_) return;
  window_activated();
  if (!visible_ || !loaded_) return;
  invalidate();
  for (const auto& c : owned_) {
    if (auto* inner = dynamic_cast<Container*>(c.get())) inner->invalidate();
  }
  take_keyboard(kept);
}

// The other windows are disabled by hand, not blocked by Qt's window modality: as in the runtime
// the layer stands in for, they then refuse input, look disabled and report Enabled false.
class Form::ModalShowing {
 public:
  explicit ModalShowing(Form& form) : form_(form), owner_(form.window_) {
    form_.modal_owner_ = &owner_;
    form_.apply_window_flags();
    for (Form* f : forms_detail::loaded_forms()) {
      if (f != &form_ && f->window_ && f->window_->isEnabled()) {
        f->window_->setEnabled(false);
        disabled_.emplace_back(f->window_);
      }
    }
    modal_forms().push_back(&form_);
  }
  ModalShowing(const ModalShowing&) = delete;
  ModalShowing& operator=(const ModalShowing&) = delete;
  ~ModalShowing() {
    if (running_) --form_.modal_depth_;
    std::erase(modal_forms(), &form_);
    for (auto& w : disabled_) {
      if (w) w->setEnabled(true);
    }
    // Hidden now: a later showing without Modal is a window of its own again.
    form_.modal_owner_ = nullptr;
    form_.apply_window_flags();
    // owner_ gives the keyboard back as it goes, after this, to a window enabled again.
  }

  // Runs the form's modal loop, the form shown.
  void run() {
    running_ = true;
    ++form_.modal_depth_;
    if (form_.visible_ && form_.loaded_) forms_prompter().run_modal(form_);
  }

 private:
  Form& form_;
  // Noted before the owner is disabled, which takes its focus widget.
  const ModalOwner owner_;
  std::vector<QPointer<QWidget>> disabled_;
  bool running_ = false;
};

void Form::Show(int modal) {
  if (!loaded_) Load();
  if (!loaded_) return;
  if (modal == vbModal) {
    if (visible_) throw rt::RuntimeError(400, {}, "Form already displayed; can't show modally");
    ModalShowing showing(*this);
    show_window();
    showing.run();
    return;
  }
  if (visible_) {
    window_->raise();
    window_->activateWindow();
    return;
  }
  show_window();
}

void Form::Hide() {
  if (!loaded_) Load();
  visible_ = false;
  hide_window();
  if (active_form() == this) active_form() = nullptr;
  update_shown_controls();
}

void Form::hide_window() {
  if (!window_) return;
  // Whether it is active yet or not: the activation that a click on it, or a modal window's
  // giving back, asked for may not have arrived. A window hidden already (a modal form
  // unloaded after its showing) handed the keyboard on, or gave it back, as it went: the
  // person may have taken it elsewhere since.
  const bool in_use = window_->isVisible() && ModalOwner::in_use_now(window_);
  window_->hide();
  // A modal showing gives the keyboard back to its owner once it has enabled it again.
  if (in_use && !shown_modal()) ModalOwner::hand_on_from(window_);
}

void Form::update_shown_controls() {
  // By index: a Show handler may add controls.
  for (std::size_t i = 0; i < owned_.size(); ++i) owned_[i]->update_shown();
}

void Form::set_Visible(bool v) {
  if (v) {
    Show();
  } else {
    Hide();
  }
}

bool Form::Unload(int unload_mode) {
  if (!loaded_) return true;
  if (unloading_) return false;
  bool cancel = false;
  event_boundary([&] { Form_QueryUnload(cancel, unload_mode); });
  if (cancel || !loaded_) return !loaded_;
  event_boundary([&] { Form_Unload(cancel); });
  if (cancel || !loaded_) return !loaded_;
  unloading_ = true;
  visible_ = false;
  hide_window();
  if (active_form() == this) active_form() = nullptr;
  auto& list = forms_detail::loaded_forms();
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
  cover_ = nullptr;
  cover_alive_.reset();
  focus_before_cover_ = nullptr;
  focus_to_restore_ = nullptr;
  destroy_controls();
  // An item's Click may be what unloads the form: its menus go once that has returned.
  forms_detail::destroy_later(std::make_unique<decltype(menus_)>(std::move(menus_)));
  menus_.clear();
  loaded_ = false;
  destroy_surface();
  if (window_) {
    window_->detach();
    window_->deleteLater();
    window_ = nullptr;
  }
  hwnd_ = nullptr;
  unloading_ = false;
  forms_detail::form_unloaded();
  return true;
}

void Form::close_requested(bool& accept) { accept = Unload(vbFormControlMenu); }

void Form::set_Caption(std::string caption) {
  caption_ = std::move(caption);
  if (window_) window_->setWindowTitle(forms_detail::title_text(caption_));
}

void Form::set_BorderStyle(int style) {
  if (style < vbBSNone || style > vbSizableToolWindow) throw rt::RuntimeError(380);
  const QSize client = client_size_of(outer_);
  border_style_ = style;
  // The client keeps its size; the outer size follows the new frame.
  outer_.setSize(QSize(client.width() + 2 * border_px(),
                       client.height() + 2 * border_px() + caption_px() + menu_px()));
  apply_window_flags();
}

void Form::apply_window_flags() {
  if (!window_) return;
  // A window shown modally is a dialog, which the window system keeps above its owner.
  Qt::WindowFlags flags = modal_owner_ ? Qt::Dialog : Qt::Window;
  if (border_style_ == vbBSNone) flags |= Qt::FramelessWindowHint;
  if (border_style_ == vbFixedToolWindow || border_style_ == vbSizableToolWindow) flags = Qt::Tool;
  if (topmost_) flags |= Qt::WindowStaysOnTopHint;
  const bool shown = window_->isVisible();
  window_->setWindowFlags(flags);
  if (modal_owner_) modal_owner_->place_over(*window_);
  if (shown) show_in_place();
}

void Form::set_Font(const StdFont& f) {
  set_draw_font(f);
  if (window_) window_->setFont(f.qfont());
}

void Form::set_MousePointer(int pointer) {
  if (!valid_mouse_pointer(pointer)) throw rt::RuntimeError(380);
  mouse_pointer_ = pointer;
  if (!surface_) return;
  if (pointer == 0) {
    surface_->unsetCursor();
  } else {
    surface_->setCursor(pointer_cursor(pointer, mouse_icon_));
  }
}

void Form::set_MouseIcon(std::shared_ptr<Picture> icon) {
  mouse_icon_ = std::move(icon);
  if (mouse_pointer_ == vbCustom) set_MousePointer(vbCustom);
}

// Geometry ------------------------------------------------------------------------------

float Form::Left() const { return static_cast<float>(outer_.x() * Screen::TwipsPerPixelX()); }
float Form::Top() const { return static_cast<float>(outer_.y() * Screen::TwipsPerPixelY()); }
float Form::Width() const { return static_cast<float>(outer_.width() * Screen::TwipsPerPixelX()); }
float Form::Height() const {
  return static_cast<float>(outer_.height() * Screen::TwipsPerPixelY());
}

void Form::set_Left(float v) { Move(v); }
void Form::set_Top(float v) { Move(Left(), v); }
void Form::set_Width(float v) { Move(Left(), Top(), v); }
void Form::set_Height(float v) { Move(Left(), Top(), Width(), v); }

void Form::Move(float left, std::optional<float> top, std::optional<float> width,
                std::optional<float> height) {
  if ((width && *width < 0) || (height && *height < 0)) throw rt::RuntimeError(380);
  if (window_state_ != vbNormal && (width || height)) throw rt::RuntimeError(384);
  QRect r = outer_;
  r.moveLeft(twips_to_px(left));
  if (top) r.moveTop(twips_to_px(*top));
  if (width) r.setWidth(twips_to_px(*width));
  if (height) r.setHeight(twips_to_px(*height));
  set_outer(r, true);
}

void Form::set_outer(QRect outer, bool /*from_code*/) {
  const QSize old_client = client_size_of(outer_);
  outer_ = outer;
  const QSize client = client_size_of(outer_);
  if (!window_) return;
  apply_window_geometry();
  if (client != old_client && loaded_) {
    if (client.width() > old_client.width() || client.height() > old_client.height()) {
      invalidate();
    }
    // Raised at once, re-entrantly: a handler may set the size again.
    event_boundary([this] { Form_Resize(); });
  }
}

void Form::window_resized(QSize client) {
  if (client == client_size_of(outer_)) return;
  QRect r = outer_;
  r.setSize(QSize(client.width() + 2 * border_px(),
                  client.height() + 2 * border_px() + caption_px() + menu_px()));
  set_outer(r, false);
}

void Form::window_moved(QPoint outer_top_left) { outer_.moveTopLeft(outer_top_left); }

void Form::set_WindowState(int state) {
  if (state < vbNormal || state > vbMaximized) throw rt::RuntimeError(380);
  if (state == window_state_) return;
  const int old = window_state_;
  if (old == vbNormal) restore_outer_ = outer_;
  window_state_ = state;
  if (state == vbMaximized) {
    const RECT wa = Screen::work_area();
    set_outer(QRect(wa.left, wa.top, wa.right - wa.left, wa.bottom - wa.top), true);
    if (window_ && visible_) window_->setWindowState(Qt::WindowMaximized);
  } else if (state == vbMinimized) {
    if (window_ && visible_) window_->setWindowState(Qt::WindowMinimized);
    if (loaded_) event_boundary([this] { Form_Resize(); });
  } else {
    if (window_ && visible_) window_->setWindowState(Qt::WindowNoState);
    if (restore_outer_.isValid()) set_outer(restore_outer_, true);
  }
}

void Form::set_topmost(bool topmost) {
  topmost_ = topmost;
  apply_window_flags();
}

void Form::ZOrder(int position) {
  if (!window_) return;
  if (position == 0) {
    window_->raise();
  } else {
    window_->lower();
  }
}

bool Form::SetFocus() {
  if (!window_ || !visible_ || !window_->isEnabled()) return false;
  window_->activateWindow();
  return true;
}

void Form::window_activated() {
  // A window a modal form holds is not activated: the modal form comes forward in its place,
  // as a click on the window that a window manager lets through would otherwise leave the
  // keyboard with a window that takes no key.
  if (!window_->isEnabled() && !modal_forms().empty() && modal_forms().back() != this) {
    const Form* modal = modal_forms().back();
    if (modal->window_ && modal->visible_) {
      // Its owner comes forward too: a window manager raised this window over it, and a
      // dialog stays above its owner only.
      QWidget* owner = modal->modal_owner_ ? modal->modal_owner_->window() : nullptr;
      if (owner != nullptr && owner != window_) owner->raise();
      modal->window_->raise();
      modal->window_->activateWindow();
    }
    return;
  }
  ModalOwner::note_activated(window_);
  if (active_form() == this) return;
  Form* previous = active_form();
  active_form() = this;
  if (previous) event_boundary([previous] { previous->Form_Deactivate(); });
  event_boundary([this] { Form_Activate(); });
}

// Covers ----------------------------------------------------------------------------------

void Form::set_cover(Control* cover) {
  if (cover_ && !*cover_alive_) cover_ = nullptr;
  if (cover == cover_) {
    if (cover) cover->SetFocus();
    return;
  }
  if (cover && !cover_) focus_before_cover_ = window_ ? window_->focusWidget() : nullptr;
  cover_ = cover;
  cover_alive_ = cover ? cover->alive_token() : nullptr;
  // The cover takes the focus before the others are shut, so it does not move along them.
  if (cover) cover->SetFocus();
  apply_cover();
  if (!cover) {
    restore_focus(focus_before_cover_);
    focus_before_cover_ = nullptr;
  }
}

bool Form::covers(const Control& control) const {
  return cover_ && *cover_alive_ && &control != cover_ && &control.container() == this;
}

void Form::apply_cover() {
  for (const auto& c : owned_) {
    if (&c->container() == this) c->apply_enabled();
  }
}

void Form::restore_focus(QPointer<QWidget> widget) {
  focus_to_restore_ = nullptr;
  if (!widget || !window_) return;
  if (!window_->isEnabled()) {
    // A modal window holds this one: the focus comes back when it lets go.
    focus_to_restore_ = widget;
    return;
  }
  if (widget->isVisible() && widget->isEnabled()) widget->setFocus(Qt::OtherFocusReason);
}

void Form::window_enabled() {
  if (focus_to_restore_) restore_focus(focus_to_restore_);
}

void Form::visibility_changed() {
  if (loaded_) update_shown_controls();
}

// The real prompter's modal loop lives with the form it watches: a nested loop that ends when
// the form is hidden or unloaded; timers and paints go on.
void QtPrompter::run_modal(Form& form) {
  while (form.Loaded() && form.Visible()) {
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents | QEventLoop::AllEvents);
    QCoreApplication::sendPostedEvents();
  }
}

// Events ----------------------------------------------------------------------------------

void Form::raise_paint() {
  event_boundary([this] { Form_Paint(); });
}

void Form::raise_container_mouse(QEvent::Type type, int button, int shift, float x, float y) {
  event_boundary([&] {
    switch (type) {
      case QEvent::MouseButtonPress: Form_MouseDown(button, shift, x, y); break;
      case QEvent::MouseButtonRelease: Form_MouseUp(button, shift, x, y); break;
      case QEvent::MouseMove: Form_MouseMove(button, shift, x, y); break;
      default: break;
    }
  });
}

void Form::raise_container_click() {
  event_boundary([this] { Form_Click(); });
}
void Form::raise_container_dblclick() {
  event_boundary([this] { Form_DblClick(); });
}

void Form::raise_container_key(QEvent::Type type, int& key, int shift) {
  event_boundary([&] {
    if (type == QEvent::KeyPress) {
      Form_KeyDown(key, shift);
    } else {
      Form_KeyUp(key, shift);
    }
  });
}

void Form::raise_container_keypress(int& ascii) {
  event_boundary([&] { Form_KeyPress(ascii); });
}

// Menus ---------------------------------------------------------------------------------

Menu& Form::add_menu(std::string name, std::string caption, int index) {
  menus_.push_back(
      std::make_unique<Menu>(*this, nullptr, std::move(name), std::move(caption), index));
  menus_changed();
  return *menus_.back();
}

Menu* Form::find_menu(std::string_view name, int index) const {
  for (const auto& m : menus_) {
    if (m->Name() == name && m->Index() == index) return m.get();
  }
  return nullptr;
}

void Form::menus_changed() {
  if (!window_) return;
  const QSize client = client_size_of(outer_);
  if (!window_->menu_bar) {
    window_->menu_bar = new QMenuBar(window_);
    window_->menu_bar->setNativeMenuBar(false);
  }
  window_->menu_bar->clear();
  for (const auto& m : menus_) {
    m->build_qt(window_);
    window_->menu_bar->addAction(m->action());
  }
  window_->menu_bar->setVisible(menu_px() > 0);
  // The outer size stays; the client loses or gains the bar's height.
  const QSize now = client_size_of(outer_);
  apply_window_geometry();
  if (now != client && loaded_) event_boundary([this] { Form_Resize(); });
}

Menu* Form::PopupMenu(Menu& menu, int flags, std::optional<float> x, std::optional<float> y) {
  PopupRequest request;
  request.center_horizontally = (flags & vbPopupMenuCenterAlign) != 0;
  for (const auto& item : menu.items()) {
    if (item->Visible()) request.items.push_back(item->popup_item());
  }
  QPoint at = QCursor::pos();
  if (x && y && surface_) {
    at = surface_->mapToGlobal(QPoint(static_cast<int>(std::nearbyint(x_to_px(*x))),
                                      static_cast<int>(std::nearbyint(y_to_px(*y)))));
  } else {
    POINT p{};
    if (GetCursorPos(&p)) at = QPoint(p.x, p.y);
  }
  request.screen_position = POINT{at.x(), at.y()};
  const PopupItem* chosen = forms_prompter().popup(request);
  if (!chosen || !chosen->key) return nullptr;
  auto* item = static_cast<Menu*>(const_cast<void*>(chosen->key));
  item->Click.raise(item->Index());
  return item;
}

SIZE dialog_base_units() {
  static const SIZE units = [] {
    StdFont dialog_font;  // MS Sans Serif 8
    LOGFONT lf = dialog_font.logfont(Screen::dpi());
    HDC dc = GetDC(nullptr);
    HFONT font = CreateFontIndirect(&lf);
    HGDIOBJ old = SelectObject(dc, font);
    SIZE letters{};
    GetTextExtentPoint32(dc, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz", &letters);
    TEXTMETRIC tm{};
    GetTextMetrics(dc, &tm);
    SelectObject(dc, old);
    DeleteObject(font);
    ReleaseDC(nullptr, dc);
    return SIZE{(letters.cx / 26 + 1) / 2, tm.tmHeight};
  }();
  return units;
}

namespace {
// a * b / c rounded half away from zero.
LONG mul_div(LONG a, LONG b, LONG c) {
  const long long n = static_cast<long long>(a) * b;
  const long long q = (2 * (n < 0 ? -n : n) + c) / (2LL * c);
  return static_cast<LONG>(n < 0 ? -q : q);
}
}  // namespace

RECT dialog_units_to_pixels(const RECT& du) {
  const SIZE base = dialog_base_units();
  return RECT{mul_div(du.left, base.cx, 4), mul_div(du.top, base.cy, 8),
              mul_div(du.right, base.cx, 4), mul_div(du.bottom, base.cy, 8)};
}

std::vector<Form*> Forms() { return forms_detail::loaded_forms(); }

}  // namespace platform
