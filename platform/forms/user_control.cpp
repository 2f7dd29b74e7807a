/*
 * Stores design values in two lists, one for variants and one for fonts, and runs a control's life
 * as a fixed sequence of events. The constructor puts the drawing surface inside a border widget
 * and copies the ambient values from the parent. After that, start raises the opening events, and
 * about_to_destroy raises the closing one and destroys the controls inside. The flags started_,
 * terminated_, alive_controls_ and shown_ decide what may still be raised, so they change before
 * the calls they guard. A new size goes through place_surface before Resize is raised, so handlers
 * see the new client area.
 */
#include "platform/forms/user_control.h"

#include <algorithm>
#include <cmath>

#include "platform/forms/form.h"
#include "platform/forms/surface.h"
#include "platform/runtime/rt_compare.h"
#include "platform/runtime/rt_convert.h"
#include "platform/runtime/rt_error.h"

namespace platform {

// ---------------------------------------------------------------------------------------
// Property bags

namespace {

bool same_property_name(std::string_view a, std::string_view b) {
  return rt::compare_text(a, b, rt::vbTextCompare) == 0;
}

// The stored value in the default's type (13 when it will not convert).
rt::Variant as_type_of(const rt::Variant& value, const rt::Variant& default_value) {
  // The default's type picks the conversion: the text 12 read with a Long default comes back as
  // the Long 12. A default of a type not listed, such as Null, gives the stored value unconverted.
  switch (rt::VarType(default_value)) {
    case rt::vbInteger: return rt::CInt(value);
    case rt::vbLong: return rt::CLng(value);
    case rt::vbSingle: return rt::CSng(value);
    case rt::vbDouble: return rt::CDbl(value);
    case rt::vbCurrency: return rt::CCur(value);
    case rt::vbBoolean: return rt::CBool(value);
    case rt::vbByte: return rt::CByte(value);
    case rt::vbString: return rt::CStr(value);
    default: return value;
  }
}

// Decides whether a value may be left out of the bag, so doubtful cases answer false and the value
// is stored. Arrays are never equal, Null matches only Null, and a string never equals a non-Empty
// value of another type: the text 5 differs from the number 5. A comparison without a result
// counts as unequal.
bool equals(const rt::Variant& a, const rt::Variant& b) {
  if (a.is_array() || b.is_array()) return false;
  if (a.is_null() || b.is_null()) return a.is_null() && b.is_null();
  if (a.is_string() != b.is_string() && !a.is_empty() && !b.is_empty()) return false;
  const auto c = rt::compare_values(a, b);
  return c && *c == 0;
}

}  // namespace

PropertyBag::PropertyBag(std::initializer_list<std::pair<std::string, rt::Variant>> values) {
  // A Null default switches off the equality test in WriteProperty, so each listed value is stored
  // whatever default it is later read with. A name listed twice keeps its first position and its
  // last value.
  for (const auto& [name, value] : values) WriteProperty(name, value, rt::Variant(rt::Null{}));
}

bool PropertyBag::contains(std::string_view name) const {
  const auto named = [&](const auto& p) { return same_property_name(p.first, name); };
  return std::any_of(values_.begin(), values_.end(), named) ||
         std::any_of(fonts_.begin(), fonts_.end(), named);
}

rt::Variant PropertyBag::ReadProperty(std::string_view name,
                                      const rt::Variant& default_value) const {
  // The fonts are searched first; otherwise a font's name would pass for a missing one and quietly
  // return the default.
  if (std::any_of(fonts_.begin(), fonts_.end(),
                  [&](const auto& p) { return same_property_name(p.first, name); })) {
    throw rt::RuntimeError(13);
  }
  for (const auto& [stored_name, value] : values_) {
    if (!same_property_name(stored_name, name)) continue;
    if (default_value.is_empty()) return value;
    return as_type_of(value, default_value);
  }
  return default_value;
}

StdFont PropertyBag::ReadProperty(std::string_view name, const StdFont& default_value) const {
  for (const auto& [stored_name, font] : fonts_) {
    if (same_property_name(stored_name, name)) return font;
  }
  if (std::any_of(values_.begin(), values_.end(),
                  [&](const auto& p) { return same_property_name(p.first, name); })) {
    throw rt::RuntimeError(13);
  }
  return default_value;
}

void PropertyBag::WriteProperty(std::string_view name, const StdFont& font) {
  // A name lives in at most one of the two lists: writing a font drops a value of that name, and
  // the other overload drops a font. Both readers' type checks rest on this.
  std::erase_if(values_, [&](const auto& p) { return same_property_name(p.first, name); });
  auto it = std::find_if(fonts_.begin(), fonts_.end(),
                         [&](const auto& p) { return same_property_name(p.first, name); });
  if (it != fonts_.end()) {
    it->second = font;
  } else {
    fonts_.emplace_back(std::string(name), font);
  }
}

void PropertyBag::WriteProperty(std::string_view name, const rt::Variant& value,
                                const rt::Variant& default_value) {
  std::erase_if(fonts_, [&](const auto& p) { return same_property_name(p.first, name); });
  auto it = std::find_if(values_.begin(), values_.end(),
                         [&](const auto& p) { return same_property_name(p.first, name); });
  // Equality also removes an older entry, so a later read falls back to the default and not to a
  // stale value: with 5 stored, writing 3 with default 3 leaves the name missing. Without the Null
  // check, writing Null with a Null default would store nothing.
  if (!default_value.is_null() && equals(value, default_value)) {
    if (it != values_.end()) values_.erase(it);
    return;
  }
  if (it != values_.end()) {
    it->second = value;
  } else {
    values_.emplace_back(std::string(name), value);
  }
}

// ---------------------------------------------------------------------------------------
// UserControl

namespace {
bool& user_mode_switch() {
  static bool user_mode = true;
  return user_mode;
}
}  // namespace

void UserControl::set_host_user_mode(bool user_mode) { user_mode_switch() = user_mode; }

UserControl::UserControl(Container& parent, std::string name, int index)
    : Control(ControlKind::UserControl, parent, std::move(name), index) {
  scale_mode_ = vbTwips;
  auto* outer = new BorderWidget(parent.surface());
  create_surface(outer);
  surface_->setFocusPolicy(Qt::StrongFocus);
  attach_widget(outer, surface_hwnd_);
  set_draw_font(Control::Font());
  // The ambient values are copied once, here. A later switch of the user mode or a new colour or
  // font on the parent does not reach them.
  ambient_.UserMode = user_mode_switch();
  ambient_.DisplayName = Control::Name();
  ambient_.BackColor = parent.container_back_color();
  ambient_.ForeColor = parent.draw_fore_color();
  ambient_.Font = parent.draw_font();
  place_surface();
}

UserControl::~UserControl() {
  // The derived part is already gone here, so this call can reach only the empty
  // UserControl_Terminate of this class. An override runs only if about_to_destroy was called
  // earlier on the whole object, and then terminated_ makes this call do nothing.
  about_to_destroy();
  destroy_surface();
}

void UserControl::about_to_destroy() {
  if (terminated_) return;
  // Set before the handler, so a nested call returns at once. Terminate runs while the inner
  // controls still exist; alive_controls_ goes false before they are destroyed, which also ends
  // the loop in update_shown.
  terminated_ = true;
  if (started_) event_boundary([this] { UserControl_Terminate(); });
  alive_controls_ = false;
  destroy_controls();
}

const AmbientProperties& UserControl::Ambient() const { return ambient_; }

void UserControl::start(const PropertyBag& bag) {
  if (started_) return;
  // Set first, so a nested start does nothing. A border change made in Initialize can therefore
  // already raise Resize, before the inner controls exist.
  started_ = true;
  event_boundary([this] { UserControl_Initialize(); });
  alive_controls_ = true;
  event_boundary([this] { create_controls(); });
  // ReadProperties takes a bag it may write to, so it gets a copy and the caller's bag stays
  // unchanged.
  PropertyBag copy = bag;
  if (bag.empty()) {
    event_boundary([this] { UserControl_InitProperties(); });
  } else {
    event_boundary([&] { UserControl_ReadProperties(copy); });
  }
  event_boundary([this] { UserControl_Resize(); });
  invalidate();
  update_shown();
}

bool UserControl::shown_now() {
  if (!started_ || terminated_ || !owner_form().Visible()) return false;
  // Climbs through the containers until one is not a control; a single hidden link makes the
  // answer false.
  for (Control* c = this; c; c = c->container().as_control()) {
    if (!c->Visible()) return false;
  }
  return true;
}

void UserControl::update_shown() {
  const bool now = shown_now();
  if (now && !shown_) {
    // Marked before the event, so a nested update from the handler does not raise Show a second
    // time.
    shown_ = true;
    event_boundary([this] { UserControl_Show(); });
  } else if (!now) {
    shown_ = false;
  }
  // Controls inside follow (by index: a handler may add controls).
  for (std::size_t i = 0; alive_controls_ && i < owned_.size(); ++i) owned_[i]->update_shown();
}

PropertyBag UserControl::save_properties() {
  PropertyBag bag;
  event_boundary([&] { UserControl_WriteProperties(bag); });
  changed_.clear();
  return bag;
}

void UserControl::PropertyChanged(std::string_view name) {
  // Compared exactly, unlike names in the bag: two spellings that differ in case make two entries.
  if (std::find(changed_.begin(), changed_.end(), name) == changed_.end()) {
    changed_.emplace_back(name);
  }
}

void UserControl::set_BorderStyle(int style) {
  if (style < 0 || style > 1) throw rt::RuntimeError(380);
  border_style_ = style;
  const QSize before(client_width(), client_height());
  place_surface();
  if (started_ && before != QSize(client_width(), client_height())) {
    event_boundary([this] { UserControl_Resize(); });
  }
}

void UserControl::set_BackColor(OLE_COLOR c) {
  Control::set_BackColor(c);
  // User controls placed inside read the container's colour for their Ambient.BackColor, so it has
  // to follow the control's own.
  set_container_back_color(c);
}

void UserControl::place_surface() {
  auto* outer = static_cast<BorderWidget*>(widget_.data());
  const int b = border_style_ ? 1 : 0;
  if (outer) {
    outer->border = b;
    outer->update();
  }
  if (surface_) surface_->move(b, b);
  // The border takes one pixel on each side: 100 by 50 leaves 98 by 48. The floor of 0 covers a
  // bordered control 1 wide, which would otherwise ask for -1.
  resize_backing(std::max(0, rect_.width() - 2 * b), std::max(0, rect_.height() - 2 * b));
}

void UserControl::geometry_changed(bool size_changed) {
  if (!size_changed) return;
  const QSize before(client_width(), client_height());
  place_surface();
  if (client_width() > before.width() || client_height() > before.height()) invalidate();
  // Raised at once, re-entrantly, as a form's is.
  if (started_) event_boundary([this] { UserControl_Resize(); });
}

void UserControl::mouse_units(QPointF px, float& x, float& y) const {
  // The surface sits b pixels inside the outer widget, so with a border pixel 10 becomes 9 before
  // it is converted to scale units.
  const int b = border_style_ ? 1 : 0;
  x = static_cast<float>(px_to_x(px.x() - b));
  y = static_cast<float>(px_to_y(px.y() - b));
}

void UserControl::raise_paint() { event_boundary([this] { UserControl_Paint(); }); }

void UserControl::raise_container_mouse(QEvent::Type type, int button, int shift, float x,
                                        float y) {
  event_boundary([&] {
    switch (type) {
      case QEvent::MouseButtonPress: UserControl_MouseDown(button, shift, x, y); break;
      case QEvent::MouseButtonRelease: UserControl_MouseUp(button, shift, x, y); break;
      case QEvent::MouseMove: UserControl_MouseMove(button, shift, x, y); break;
      default: break;
    }
  });
}

void UserControl::raise_container_click() { event_boundary([this] { UserControl_Click(); }); }
void UserControl::raise_container_dblclick() {
  event_boundary([this] { UserControl_DblClick(); });
}

void UserControl::raise_container_key(QEvent::Type type, int& key, int shift) {
  event_boundary([&] {
    // A type other than KeyPress is taken as a release. The key goes by reference, so a handler's
    // change to it reaches the caller.
    if (type == QEvent::KeyPress) {
      UserControl_KeyDown(key, shift);
    } else {
      UserControl_KeyUp(key, shift);
    }
  });
}

void UserControl::raise_container_keypress(int& ascii) {
  event_boundary([&] { UserControl_KeyPress(ascii); });
}

bool UserControl::route_surface_key(QKeyEvent* event, QWidget* surface) {
  return route_key_event(event, form(), this, surface);
}

}  // namespace platform
