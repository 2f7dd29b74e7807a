// Form: the base of every window of the program.
//
// The object is its owner's: it runs Form_Initialize before its first Load (at once when made
// by New) and Form_Terminate when deleted through its FormPtr, so field state outlives Unload.
// Load() creates the controls (create_controls) and raises Form_Load; Show raises Load when
// needed, then Resize, Activate and, from the loop, Paint. Unload() raises QueryUnload and
// Unload and returns whether the form unloaded.
//
// Left, Top, Width and Height are the outer size in twips: the client area plus the fixed
// non-client metrics (a border of 4 pixels per side when sizable, 3 when fixed, a caption of
// 18 and a menu bar of 18), whatever the window manager draws.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/forms/control.h"
#include "platform/forms/menu.h"

class QWidget;

namespace platform {

class FormWidget;
class ModalOwner;

enum FormShowConstants : int { vbModeless = 0, vbModal = 1 };
enum QueryUnloadConstants : int { vbFormControlMenu = 0, vbFormCode = 1, vbAppWindows = 2 };
enum FormWindowStateConstants : int { vbNormal = 0, vbMinimized = 1, vbMaximized = 2 };
enum PopupMenuConstants : int {
  vbPopupMenuLeftAlign = 0,
  vbPopupMenuCenterAlign = 4,
};
enum FormBorderStyleConstants : int {
  vbBSNone = 0,
  vbFixedSingle = 1,
  vbSizable = 2,
  vbFixedDialog = 3,
  vbFixedToolWindow = 4,
  vbSizableToolWindow = 5,
};

class Form : public Container, public ControlOwner, public MenuHost {
 public:
  explicit Form(std::string name);
  ~Form() override;

  const std::string& Name() const { return name_; }
  const std::string& owner_name() const override { return name_; }
  Form& owner_form() override { return *this; }

  // Lifecycle.
  void Load();
  void Show(int modal = vbModeless);
  void Hide();
  bool Unload(int unload_mode = vbFormCode);
  bool Loaded() const { return loaded_; }
  bool controls_loaded() const override { return loaded_; }
  std::uint64_t load_generation() const override { return generation_; }
  bool Visible() const { return visible_; }
  void set_Visible(bool v);
  // Lets every control see whether it is now shown (user controls raise their Show).
  void update_shown_controls();
  // True while a modal Show of this form runs.
  bool shown_modal() const { return modal_depth_ > 0; }
  // Runs Form_Initialize once, if it has not run (New and Load call it).
  void initialize();

  // Appearance.
  const std::string& Caption() const { return caption_; }
  void set_Caption(std::string caption);
  int BorderStyle() const { return border_style_; }
  void set_BorderStyle(int style);
  OLE_COLOR BackColor() const { return container_back_color(); }
  void set_BackColor(OLE_COLOR c) { set_container_back_color(c); }
  OLE_COLOR ForeColor() const { return draw_fore_color(); }
  void set_ForeColor(OLE_COLOR c) { set_draw_fore_color(c); }
  const StdFont& Font() const { return draw_font(); }
  void set_Font(const StdFont& f);
  bool KeyPreview() const { return key_preview_; }
  void set_KeyPreview(bool v) { key_preview_ = v; }
  int MousePointer() const { return mouse_pointer_; }
  void set_MousePointer(int pointer);
  const std::shared_ptr<Picture>& MouseIcon() const { return mouse_icon_; }
  void set_MouseIcon(std::shared_ptr<Picture> icon);

  // Geometry in twips (outer size).
  float Left() const;
  float Top() const;
  float Width() const;
  float Height() const;
  void set_Left(float v);
  void set_Top(float v);
  void set_Width(float v);
  void set_Height(float v);
  void Move(float left, std::optional<float> top = {}, std::optional<float> width = {},
            std::optional<float> height = {});
  int WindowState() const { return window_state_; }
  void set_WindowState(int state);
  // Outer rectangle in screen pixels.
  QRect outer_rect() const { return outer_; }
  // Non-client pixels: border per side, caption, menu bar.
  int border_px() const;
  int caption_px() const;
  int menu_px() const;

  HWND hWnd() const { return hwnd_; }
  void set_topmost(bool topmost);
  void ZOrder(int position = 0);
  void Refresh() { refresh_container(); }
  bool SetFocus();
  Control* ActiveControl() const;
  // The window's keyboard, the same for every window. Tab and Shift+Tab give the focus to the
  // next or previous control in TabIndex order (ties in the order the controls were made) that
  // can take it now: windowed, shown, enabled, TabStop set and not passed by for a cover. The
  // order wraps around; a control inside a frame or picture box takes its place by its own
  // TabIndex. A text box it lands on selects its whole text; a click in one leaves the caret
  // where it lands. False when no control can take the focus.
  bool move_focus(bool forward);
  // Esc presses the Cancel button; a window without one that changes nothing by closing (a
  // list to read) says so here, and Esc then closes it as its close box does.
  bool closes_on_escape() const { return closes_on_escape_; }
  void set_closes_on_escape(bool v) { closes_on_escape_ = v; }
  // A control laid over all the others, such as a view that fills the window. While one is
  // set, the form's other controls and the controls inside them hold no focus and take no keys:
  // the cover takes the focus, Tab passes the others by and their SetFocus is refused.
  // Setting the same cover again gives it the focus again (after it was hidden and shown).
  // Null ends the cover and gives the focus back to the widget that held it when the cover
  // began, if it can still take it; while a modal window holds this one, as soon as it lets go.
  // Unloading ends the cover too.
  void set_cover(Control* cover);
  bool covers(const Control& control) const override;
  // The form's top-level widget (null until first shown or loaded).
  QWidget* window_widget() const;

  // Design size (the size the form was laid out at, for scaling to other resolutions).
  bool Design_From_Form() const { return design_from_form_; }
  void set_Design_From_Form(bool v) { design_from_form_ = v; }
  float Design_Form_Width() const { return design_width_; }
  void set_Design_Form_Width(float v) { design_width_ = v; }
  float Design_Form_Height() const { return design_height_; }
  void set_Design_Form_Height(float v) { design_height_ = v; }
  float Design_Twips_Per_Pixel() const { return design_tpp_; }
  void set_Design_Twips_Per_Pixel(float v) { design_tpp_ = v; }

  // Menus: top-level menus of the menu bar, in order.
  Menu& add_menu(std::string name, std::string caption, int index = -1);
  const std::vector<std::unique_ptr<Menu>>& menus() const { return menus_; }
  Menu* find_menu(std::string_view name, int index = -1) const;
  // Shows a top-level menu (a hidden one too) as a popup at the mouse, or at (x, y) in the
  // form's scale, and returns after the chosen item's Click has run. Returns the chosen item
  // or null. Of the flags, vbPopupMenuCenterAlign centres the menu on the point; the others
  // are not honoured (the menu starts at the point and opens with either button).
  Menu* PopupMenu(Menu& menu, int flags = 0, std::optional<float> x = {},
                  std::optional<float> y = {});
  // Rebuilds the menu bar after menus change.
  void menus_changed() override;

  // The form's own events.
  virtual void Form_Initialize() {}
  virtual void Form_Load() {}
  virtual void Form_Activate() {}
  virtual void Form_Deactivate() {}
  virtual void Form_Resize() {}
  virtual void Form_Paint() {}
  virtual void Form_QueryUnload(bool& /*Cancel*/, int /*UnloadMode*/) {}
  virtual void Form_Unload(bool& /*Cancel*/) {}
  virtual void Form_Terminate() {}
  virtual void Form_Click() {}
  virtual void Form_DblClick() {}
  virtual void Form_MouseDown(int /*Button*/, int /*Shift*/, float /*X*/, float /*Y*/) {}
  virtual void Form_MouseMove(int /*Button*/, int /*Shift*/, float /*X*/, float /*Y*/) {}
  virtual void Form_MouseUp(int /*Button*/, int /*Shift*/, float /*X*/, float /*Y*/) {}
  virtual void Form_KeyDown(int& /*KeyCode*/, int /*Shift*/) {}
  virtual void Form_KeyPress(int& /*KeyAscii*/) {}
  virtual void Form_KeyUp(int& /*KeyCode*/, int /*Shift*/) {}

  // Container hooks.
  void raise_paint() override;
  void raise_container_mouse(QEvent::Type type, int button, int shift, float x,
                             float y) override;
  void raise_container_click() override;
  void raise_container_dblclick() override;
  void raise_container_key(QEvent::Type type, int& key, int shift) override;
  void raise_container_keypress(int& ascii) override;
  bool route_surface_key(QKeyEvent* event, QWidget* surface) override;
  void tab_order_changed() override;
  void tab_index_set(Control& control) override;
  void visibility_changed() override;

  // For the window widget: the user closed, moved or resized the window.
  void close_requested(bool& accept);
  void window_resized(QSize client);
  void window_moved(QPoint outer_top_left);
  void window_activated();
  void window_enabled();
  // Applies TabIndex order to the widgets.
  void apply_tab_order();
  // Setting a control's TabIndex: as the runtime does, the control moves to that place in the
  // order (the last place at most) and the others are numbered again from 0 around it.
  void place_in_tab_order(Control& control, int position);
  // The command buttons with Default and Cancel set, if any.
  Control* default_button() const;
  Control* cancel_button() const;

 protected:
  // Creates the form's controls (with add) and sets their design values.
  virtual void create_controls() {}
  void control_added(Control& control) override;

 private:
  void ensure_window();
  void set_outer(QRect outer, bool from_code);
  QSize client_size_of(QRect outer) const;
  void apply_window_geometry();
  void show_window();
  void show_in_place();
  // Hides the window; the keyboard it had goes to the window in use before it.
  void hide_window();
  // Sets the window's flags from the border style, the topmost setting and a modal showing.
  void apply_window_flags();
  // A window just shown takes the keyboard: it is activated, and unless a Load or Activate
  // handler put the focus somewhere, the first control in tab order takes it. A text box that
  // takes it so, or holds the focus `kept` from the window's last showing, selects its text.
  void take_keyboard(const QWidget* kept);
  // Enables or disables the widgets of the controls placed on the form itself as the cover says.
  void apply_cover();
  void restore_focus(QPointer<QWidget> widget);
  // The controls in tab order: by TabIndex, ties in the order they were made.
  std::vector<Control*> tab_sequence() const;

  std::string name_;
  std::string caption_;
  int border_style_ = vbSizable;
  bool key_preview_ = false;
  bool closes_on_escape_ = false;
  int mouse_pointer_ = 0;
  std::shared_ptr<Picture> mouse_icon_;
  bool initialized_ = false;
  bool loaded_ = false;
  bool visible_ = false;
  bool unloading_ = false;
  std::uint64_t generation_ = 0;
  int modal_depth_ = 0;
  // The state of a modal showing, set as it starts and undone however it ends.
  class ModalShowing;
  // The owner of a modal showing while it runs.
  const ModalOwner* modal_owner_ = nullptr;
  int window_state_ = vbNormal;
  bool topmost_ = false;
  QRect outer_{0, 0, 320, 240};
  QRect restore_outer_;
  FormWidget* window_ = nullptr;
  HWND hwnd_ = nullptr;
  std::vector<std::unique_ptr<Menu>> menus_;
  bool design_from_form_ = true;
  float design_width_ = 0, design_height_ = 0, design_tpp_ = 15;
  Control* cover_ = nullptr;
  std::shared_ptr<const bool> cover_alive_;
  QPointer<QWidget> focus_before_cover_;
  // The widget that gets the focus back once the window is enabled again.
  QPointer<QWidget> focus_to_restore_;

  friend class FormWidget;
};

// Deletes a form after running its Form_Terminate.
struct FormDeleter {
  void operator()(Form* form) const;
};
template <class T>
using FormPtr = std::unique_ptr<T, FormDeleter>;

// Makes a form object and runs its Form_Initialize.
template <class T, class... Args>
FormPtr<T> New(Args&&... args) {
  FormPtr<T> form(new T(std::forward<Args>(args)...));
  form->initialize();
  return form;
}

// Dialog units of the dialog font (MS Sans Serif 8, drawn with Liberation Sans): the base
// units are the average width of the 52 letters (halved, rounded up) and the cell height;
// a dialog unit is a quarter of the width and an eighth of the height, as MulDiv rounds.
SIZE dialog_base_units();
RECT dialog_units_to_pixels(const RECT& dialog_units);

// Routes a key event that reached `target` (the widget of `control`, or a form's own window
// when control is null) through the form's preview and the control's events; Enter on a
// focused command button presses it before either sees the key. Returns true when the key is
// consumed (a focused, default or cancel button took it, a handler set the code to 0, or the
// typed character was replaced).
bool route_key_event(QKeyEvent* event, Form& form, Control* control, QWidget* target);

// The loaded forms, in load order.
std::vector<Form*> Forms();

}  // namespace platform
