// The user-control frame of the program's own controls (button panel, slider, grid, zoom view
// ...): a windowed control with a backing image that raises the runtime's UserControl events,
// holds constituent controls, and keeps its design values in a property bag.
//
// There is no designer: each instance's design values are a PropertyBag given in code when the
// host makes it. An empty bag runs InitProperties (a first placement); otherwise
// ReadProperties reads it. save_properties() runs WriteProperties, and WriteProperty leaves
// out values equal to their defaults. A font is kept whole in the bag and always written.
//
// UserControl_Show is raised each time the control becomes visible while its form is shown:
// when the form is shown, when the control (or a container it sits in) is made visible on a
// shown form, and when it is started on a shown form. Hiding the form or the control lets the
// next showing raise it again.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/forms/control.h"
#include "platform/runtime/rt_variant.h"

namespace platform {

class PropertyBag {
 public:
  PropertyBag() = default;
  PropertyBag(std::initializer_list<std::pair<std::string, rt::Variant>> values);

  // The stored value (names compare case-blind), or the default when the name is missing.
  // With a default that is not Empty, the stored value is converted to the default's type:
  // a value that will not convert raises 13.
  rt::Variant ReadProperty(std::string_view name, const rt::Variant& default_value = {}) const;
  // Stores the value, or removes it when it equals the default.
  void WriteProperty(std::string_view name, const rt::Variant& value,
                     const rt::Variant& default_value = {});
  // A font object: stored whole (name, size, bold, italic, underline, strikethrough) and
  // always written, since a font has no default to leave out.
  void WriteProperty(std::string_view name, const StdFont& font);
  // The stored font, or the default when the name is missing. A name holding a value that
  // is not a font raises 13, as reading a font as a value does.
  StdFont ReadProperty(std::string_view name, const StdFont& default_value) const;

  bool empty() const { return values_.empty() && fonts_.empty(); }
  bool contains(std::string_view name) const;
  // The stored values and fonts, each in the order first written.
  const std::vector<std::pair<std::string, rt::Variant>>& values() const { return values_; }
  const std::vector<std::pair<std::string, StdFont>>& fonts() const { return fonts_; }

 private:
  std::vector<std::pair<std::string, rt::Variant>> values_;
  std::vector<std::pair<std::string, StdFont>> fonts_;
};

struct AmbientProperties {
  bool UserMode = true;
  std::string DisplayName;
  OLE_COLOR BackColor = 0x8000000Fu;
  OLE_COLOR ForeColor = 0x80000012u;
  StdFont Font;
};

class UserControl : public Control, public Container, public ControlOwner {
 public:
  UserControl(Container& parent, std::string name, int index);
  ~UserControl() override;

  // Runs Initialize, makes the constituent controls, then InitProperties for an empty bag or
  // ReadProperties, then Resize. The host calls it once, after placing the control.
  void start(const PropertyBag& bag);
  // Runs WriteProperties into a new bag.
  PropertyBag save_properties();
  // Notes that a persisted property changed (the designer would save it).
  void PropertyChanged(std::string_view name);
  const std::vector<std::string>& changed_properties() const { return changed_; }

  const AmbientProperties& Ambient() const;
  // The Ambient.UserMode that controls created afterwards see: true (the default) where the
  // program runs them, false where a host shows them for design.
  static void set_host_user_mode(bool user_mode);

  int BorderStyle() const { return border_style_; }
  void set_BorderStyle(int style);  // 0 none, 1 fixed single
  void set_BackColor(OLE_COLOR c);
  OLE_COLOR BackColor() const { return Control::BackColor(); }
  void Refresh() { refresh_container(); }

  // The runtime's UserControl events.
  virtual void UserControl_Initialize() {}
  virtual void UserControl_InitProperties() {}
  virtual void UserControl_ReadProperties(PropertyBag& /*PropBag*/) {}
  virtual void UserControl_WriteProperties(PropertyBag& /*PropBag*/) {}
  virtual void UserControl_Resize() {}
  virtual void UserControl_Paint() {}
  virtual void UserControl_Show() {}
  virtual void UserControl_Terminate() {}
  virtual void UserControl_Click() {}
  virtual void UserControl_DblClick() {}
  virtual void UserControl_MouseDown(int /*Button*/, int /*Shift*/, float /*X*/, float /*Y*/) {}
  virtual void UserControl_MouseMove(int /*Button*/, int /*Shift*/, float /*X*/, float /*Y*/) {}
  virtual void UserControl_MouseUp(int /*Button*/, int /*Shift*/, float /*X*/, float /*Y*/) {}
  virtual void UserControl_KeyDown(int& /*KeyCode*/, int /*Shift*/) {}
  virtual void UserControl_KeyPress(int& /*KeyAscii*/) {}
  virtual void UserControl_KeyUp(int& /*KeyCode*/, int /*Shift*/) {}

  // Control, container and owner plumbing.
  Form& owner_form() override { return Control::form(); }
  Control* as_control() override { return this; }
  bool controls_loaded() const override { return alive_controls_; }
  std::uint64_t load_generation() const override { return 1; }
  const std::string& owner_name() const override { return Control::Name(); }
  void raise_paint() override;
  void raise_container_mouse(QEvent::Type type, int button, int shift, float x,
                             float y) override;
  void raise_container_click() override;
  void raise_container_dblclick() override;
  void raise_container_key(QEvent::Type type, int& key, int shift) override;
  void raise_container_keypress(int& ascii) override;
  bool route_surface_key(QKeyEvent* event, QWidget* surface) override;
  void mouse_units(QPointF px, float& x, float& y) const override;
  void about_to_destroy() override;
  void update_shown() override;

 protected:
  // Makes the constituent controls (with add).
  virtual void create_controls() {}
  void geometry_changed(bool size_changed) override;

 private:
  void place_surface();
  bool shown_now();
  int border_style_ = 0;
  bool started_ = false;
  bool alive_controls_ = false;
  bool terminated_ = false;
  bool shown_ = false;
  std::vector<std::string> changed_;
  AmbientProperties ambient_;
};

// Makes a user control inside `parent` and starts it with its design values.
template <class T>
Ctl<T> add_user_control(ControlOwner& owner, Container& parent, std::string name,
                        const PropertyBag& bag, int index = -1) {
  Ctl<T> c = owner.template add<T>(parent, std::move(name), index);
  c->start(bag);
  return c;
}

}  // namespace platform
