// The base of every control and of everything that holds controls.
//
// A Container (form, frame, picture box, user control) owns a backing image: a top-down
// 32-bit section of its client size that GetDC and the drawing methods draw into at any time.
// Its widget's paint copies the image, then draws the lightweight controls (Label, Image,
// Shape, Line) in z-order; windowed controls are child widgets above them.
//
// Geometry is kept in whole pixels (rounded half to even) and read back in the container's
// scale. Events raised by code follow one rule for every control: a write raises the user's
// event synchronously inside the setter where the runtime does (see each control), and no
// other write raises anything.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QEvent>
#include <QFont>
#include <QPointer>
#include <QRect>
#include <QRegion>
#include <QWidget>

#include "platform/core/colors.h"
#include "platform/core/handles.h"
#include "platform/core/picture.h"
#include "platform/forms/event.h"
#include "platform/gdi/font.h"
#include "platform/gdi/gdi_types.h"

class QKeyEvent;
class QPainter;

namespace platform {

class Form;
class DataObject;
class Container;
class Surface;

// A posted request to raise a container's Paint (low priority, after input and timers).
inline const QEvent::Type kPaintRequestEvent = static_cast<QEvent::Type>(QEvent::User + 701);
// A posted request to show what was drawn through a container's hDC.
inline const QEvent::Type kFlushEvent = static_cast<QEvent::Type>(QEvent::User + 702);

enum class ControlKind {
  Label,
  TextBox,
  ComboBox,
  ListBox,
  CommandButton,
  CheckBox,
  OptionButton,
  Frame,
  PictureBox,
  Image,
  Shape,
  Line,
  HScrollBar,
  VScrollBar,
  UserControl,
};

enum ScaleModeConstants : int {
  vbUser = 0,
  vbTwips = 1,
  vbPoints = 2,
  vbPixels = 3,
  vbCharacters = 4,
  vbInches = 5,
  vbMillimeters = 6,
  vbCentimeters = 7,
};

enum MouseButtonConstants : int { vbLeftButton = 1, vbRightButton = 2, vbMiddleButton = 4 };
enum ShiftConstants : int { vbShiftMask = 1, vbCtrlMask = 2, vbAltMask = 4 };
enum DragConstants : int { vbEnter = 0, vbLeave = 1, vbOver = 2 };

// The runtime's font object. "MS Sans Serif" and the other Windows faces draw with their
// Liberation equivalents.
struct StdFont {
  std::string Name = "MS Sans Serif";
  float Size = 8.0f;  // points
  bool Bold = false;
  bool Italic = false;
  bool Underline = false;
  bool Strikethrough = false;

  QFont qfont() const;
  // For the drawing layer: the em height in pixels at the dpi (negative, as GDI takes it).
  LOGFONT logfont(int dpi) const;
  friend bool operator==(const StdFont&, const StdFont&) = default;
};

class Control;

[[noreturn]] void unloaded_control_used(const std::string& owner, const char* what);

template <class T>
class Ctl;

// A form or user control whose Load creates its controls, and owns them until it unloads.
class ControlOwner {
 public:
  virtual ~ControlOwner();
  virtual bool controls_loaded() const = 0;
  virtual std::uint64_t load_generation() const = 0;
  virtual const std::string& owner_name() const = 0;

  // Creates a control inside `parent` (a container of this owner). Its constructor takes
  // (Container&, name, index).
  template <class T>
  Ctl<T> add(Container& parent, std::string name, int index = -1) {
    auto control = std::make_unique<T>(parent, std::move(name), index);
    T* raw = control.get();
    owned_.push_back(std::move(control));
    control_added(*raw);
    return Ctl<T>(raw, this);
  }
  // Destroys one control made by add (control arrays unload elements this way).
  void destroy_control(Control* control);

 protected:
  // A control made by add: a form gives it the next place in its tab order.
  virtual void control_added(Control& /*control*/) {}
  // Destroys every control, last made first.
  void destroy_controls();
  std::vector<std::unique_ptr<Control>> owned_;
};

// A reference to a control of a form (or user control) that checks on every use that the
// controls it was made with are still loaded: touching an unloaded form's controls stops the
// program with a message instead of reaching freed memory.
template <class T>
class Ctl {
 public:
  Ctl() = default;
  Ctl(T* control, const ControlOwner* owner)
      : control_(control), owner_(owner), generation_(owner ? owner->load_generation() : 0) {}

  T* get() const {
    if (!control_ || !owner_ || !owner_->controls_loaded() ||
        owner_->load_generation() != generation_) {
      unloaded_control_used(owner_ ? owner_->owner_name() : std::string("a form"), "control");
    }
    return control_;
  }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  bool loaded() const {
    return control_ && owner_ && owner_->controls_loaded() &&
           owner_->load_generation() == generation_;
  }

 private:
  T* control_ = nullptr;
  const ControlOwner* owner_ = nullptr;
  std::uint64_t generation_ = 0;
};

class Control {
 public:
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;
  virtual ~Control();

  ControlKind kind() const { return kind_; }
  // Lines have end points instead; everything else has Left, Top, Width and Height.
  virtual bool has_geometry() const { return true; }
  // Lightweight controls are drawn by their container and have no window.
  bool windowed() const { return widget_ != nullptr; }

  const std::string& Name() const { return name_; }
  // The element's index in its control array, or -1.
  int Index() const { return index_; }
  const std::string& Tag() const { return tag_; }
  void set_Tag(std::string tag) { tag_ = std::move(tag); }
  Container& container() const { return *container_; }
  Form& form() const;

  // Geometry in the container's scale.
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
  // Pixel geometry relative to the container's client area.
  QRect pixel_rect() const { return rect_; }
  void set_pixel_rect(const QRect& r);

  bool Visible() const { return visible_; }
  void set_Visible(bool v);
  bool Enabled() const { return enabled_; }
  void set_Enabled(bool v);
  int TabIndex() const { return tab_index_; }
  void set_TabIndex(int v);
  bool TabStop() const { return tab_stop_; }
  void set_TabStop(bool v);
  const std::string& ToolTipText() const { return tooltip_; }
  void set_ToolTipText(std::string text);
  HWND hWnd() const { return hwnd_; }

  const StdFont& Font() const { return font_; }
  void set_Font(const StdFont& font);
  void set_FontName(std::string name);
  void set_FontSize(float size);
  void set_FontBold(bool v);
  void set_FontItalic(bool v);
  void set_FontUnderline(bool v);
  bool FontBold() const { return font_.Bold; }

  OLE_COLOR BackColor() const { return back_color_; }
  void set_BackColor(OLE_COLOR c);
  OLE_COLOR ForeColor() const { return fore_color_; }
  void set_ForeColor(OLE_COLOR c);

  int MousePointer() const { return mouse_pointer_; }
  void set_MousePointer(int pointer);
  const std::shared_ptr<Picture>& MouseIcon() const { return mouse_icon_; }
  void set_MouseIcon(std::shared_ptr<Picture> icon);
  const std::shared_ptr<Picture>& DragIcon() const { return drag_icon_; }
  void set_DragIcon(std::shared_ptr<Picture> icon) { drag_icon_ = std::move(icon); }
  int DragMode() const { return drag_mode_; }
  void set_DragMode(int mode) { drag_mode_ = mode; }

  // False when the control cannot take the focus (hidden, disabled, lightweight, covered by
  // another of its form), where the runtime raises error 5.
  bool SetFocus();
  // 0 brings the control to the front of its layer, 1 sends it to the back.
  void ZOrder(int position = 0);
  void Refresh();

  Event<> Click;
  Event<> DblClick;
  Event<int, int, float, float> MouseDown;  // Button, Shift, X, Y
  Event<int, int, float, float> MouseMove;
  Event<int, int, float, float> MouseUp;
  Event<> GotFocus;
  Event<> LostFocus;
  Event<int&, int> KeyDown;  // KeyCode, Shift
  Event<int&> KeyPress;      // KeyAscii
  Event<int&, int> KeyUp;
  Event<Control*, float, float, int> DragOver;  // Source, X, Y, State
  Event<Control*, float, float> DragDrop;       // Source, X, Y

  // Control drag and data drag (dragdrop.h). Drag takes vbDragCancel, vbBeginDrag or vbEndDrag.
  void Drag(int action = 1);
  void OLEDrag();
  int OLEDragMode() const { return ole_drag_mode_; }
  void set_OLEDragMode(int mode) { ole_drag_mode_ = mode; }
  int OLEDropMode() const { return ole_drop_mode_; }
  void set_OLEDropMode(int mode);
  Event<DataObject&, int&> OLEStartDrag;                               // Data, AllowedEffects
  Event<DataObject&, int&, int, int, float, float, int> OLEDragOver;  // ..., Button, Shift, X, Y, State
  Event<DataObject&, int&, int, int, float, float> OLEDragDrop;       // Data, Effect, Button, Shift, X, Y
  Event<int&, bool&> OLEGiveFeedback;                                 // Effect, DefaultCursors
  Event<int&> OLECompleteDrag;                                        // Effect
  Event<DataObject&, int&> OLESetData;                                // Data, DataFormat

  // The widget of a windowed control (null for lightweight ones).
  QWidget* widget() const { return widget_; }
  // For the container: paints a lightweight control, and tells whether a point (container
  // pixels) hits it.
  virtual void paint_lightweight(QPainter&) {}
  virtual bool hit(QPoint p) const { return visible_ && rect_.contains(p); }
  // Mouse input in control pixels (relative to its top-left), converted to its scale.
  void raise_mouse(QEvent::Type type, int button, int shift, QPointF pos);
  virtual void mouse_units(QPointF px, float& x, float& y) const;
  // Called by the owner just before it destroys the control (user controls terminate).
  virtual void about_to_destroy() {}
  // Command buttons: whether Enter (VK_RETURN, with Default set) or Esc (VK_ESCAPE, with
  // Cancel set) presses this control for its form, and the press itself.
  virtual bool answers_key(int /*vk*/) const { return false; }
  virtual void press() {}
  // Whether the control, or one inside it that holds the focus, uses this key itself where its
  // window would otherwise take it: Tab and Shift+Tab (the next control), Enter (the default
  // button) and Esc (the cancel button). A grid that moves between its cells with Tab takes
  // Tab; the window's keyboard then leaves the key to it.
  virtual bool takes_key(int /*vk*/) const { return false; }
  // Called just before the window's keyboard gives the control the focus: by Tab or Shift+Tab,
  // or as its window opens. A text box selects its whole text, so that typing replaces it.
  virtual void focus_from_keyboard() {}
  // Called when what is shown may have changed (the form shown or hidden, a Visible set):
  // user controls that have just become visible on a shown form raise their Show.
  virtual void update_shown() {}
  // False once the control is destroyed (a handler may unload it while input is routed).
  std::shared_ptr<const bool> alive_token() const { return alive_; }
  // Enables its widget when the control is Enabled and no cover of its container hides it.
  void apply_enabled();
  // True while a cover hides the control or a container control it lies in.
  bool covered() const;

 protected:
  Control(ControlKind kind, Container& parent, std::string name, int index);
  // Windowed controls call this once their widget exists (containers pass their surface's
  // handle, which then stays the container's).
  void attach_widget(QWidget* widget, HWND existing = nullptr);
  // After a geometry change (sizes in pixels; size_changed when the size differs).
  virtual void geometry_changed(bool /*size_changed*/) {}
  virtual void apply_font();
  virtual void apply_colors();
  void update_container();
  void apply_cursor();

  ControlKind kind_;
  Container* container_;
  std::string name_;
  int index_;
  std::string tag_;
  QRect rect_;
  bool visible_ = true;
  bool enabled_ = true;
  int tab_index_ = 0;
  bool tab_stop_ = true;
  std::string tooltip_;
  StdFont font_;
  OLE_COLOR back_color_ = 0x8000000Fu;  // button face
  OLE_COLOR fore_color_ = 0x80000012u;  // button text
  int mouse_pointer_ = 0;
  std::shared_ptr<Picture> mouse_icon_;
  std::shared_ptr<Picture> drag_icon_;
  int drag_mode_ = 0;
  int ole_drag_mode_ = 0;
  int ole_drop_mode_ = 0;
  QPointer<QWidget> widget_;
  HWND hwnd_ = nullptr;
  bool owns_hwnd_ = true;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);

  friend class Container;
  friend class Form;
};

// A window that holds controls and keeps a backing image: a form's client area, a frame, a
// picture box, a user control. It also carries the runtime's scale and drawing methods.
class Container {
 public:
  Container(const Container&) = delete;
  Container& operator=(const Container&) = delete;
  virtual ~Container();

  // The form this container belongs to.
  virtual Form& owner_form() = 0;
  // The control this container is, for frames, picture boxes and user controls.
  virtual Control* as_control() { return nullptr; }
  // True when a cover laid over this container's controls hides this one, placed in it (a
  // form's cover; the controls inside a hidden one are hidden with it).
  virtual bool covers(const Control& /*control*/) const { return false; }
  // The widget children are placed in; its size is the client size.
  Surface* surface() const { return surface_; }
  HWND surface_hwnd() const { return surface_hwnd_; }
  int client_width() const;   // pixels
  int client_height() const;  // pixels

  // The backing image (a top-down 32-bit section of the client size).
  HBITMAP backing_image() const { return backing_; }
  // A DC on the backing image that lives until the image is resized (the runtime's hDC).
  HDC hDC();

  // Scale. Frames keep twips.
  int ScaleMode() const { return scale_mode_; }
  void set_ScaleMode(int mode);
  float ScaleLeft() const { return scale_left_; }
  float ScaleTop() const { return scale_top_; }
  float ScaleWidth() const;
  float ScaleHeight() const;
  void set_ScaleLeft(float v);
  void set_ScaleTop(float v);
  void set_ScaleWidth(float v);
  void set_ScaleHeight(float v);
  // Converts a width or height between scale modes (vbUser is this object's user scale).
  float ScaleX(float width, int from_scale = vbHimetric, int to_scale = -1) const;
  float ScaleY(float height, int from_scale = vbHimetric, int to_scale = -1) const;
  static constexpr int vbHimetric = 8;

  // Positions and sizes in this container's scale, from and to client pixels.
  double x_to_px(double x) const;
  double y_to_px(double y) const;
  double px_to_x(double px) const;
  double px_to_y(double px) const;
  double width_to_px(double w) const;
  double height_to_px(double h) const;
  double px_to_width(double px) const;
  double px_to_height(double px) const;

  // Colours and drawing state of the drawing methods.
  OLE_COLOR container_back_color() const { return back_color_; }
  void set_container_back_color(OLE_COLOR c);
  OLE_COLOR draw_fore_color() const { return fore_color_; }
  void set_draw_fore_color(OLE_COLOR c) { fore_color_ = c; }
  const StdFont& draw_font() const { return font_; }
  void set_draw_font(const StdFont& f) { font_ = f; }
  float CurrentX() const { return current_x_; }
  float CurrentY() const { return current_y_; }
  void set_CurrentX(float v) { current_x_ = v; }
  void set_CurrentY(float v) { current_y_ = v; }
  int DrawWidth() const { return draw_width_; }
  void set_DrawWidth(int w) { draw_width_ = w < 1 ? 1 : w; }
  int DrawMode() const { return draw_mode_; }
  void set_DrawMode(int mode) { draw_mode_ = mode; }
  int DrawStyle() const { return draw_style_; }
  void set_DrawStyle(int style) { draw_style_ = style; }
  int FillStyle() const { return fill_style_; }
  void set_FillStyle(int style) { fill_style_ = style; }
  OLE_COLOR FillColor() const { return fill_color_; }
  void set_FillColor(OLE_COLOR c) { fill_color_ = c; }
  bool FontTransparent() const { return font_transparent_; }
  void set_FontTransparent(bool v) { font_transparent_ = v; }
  bool AutoRedraw() const { return auto_redraw_; }
  void set_AutoRedraw(bool v) { auto_redraw_ = v; }

  // Drawing methods, in this container's scale.
  void Cls();
  void PSet(float x, float y, std::optional<OLE_COLOR> color = {});
  // Line from (x1, y1) to (x2, y2), leaving out its end point; with box, the rectangle with
  // both corners, outlined or (fill) filled in the colour.
  enum LineFlags : int { kLine = 0, kBox = 1, kBoxFill = 2 };
  void Line(float x1, float y1, float x2, float y2, std::optional<OLE_COLOR> color = {},
            int flags = kLine);
  // Prints the text at CurrentX / CurrentY and moves to the next line (or, with
  // stay_on_line, to the end of the text).
  void Print(std::string_view text, bool stay_on_line = false);
  // Stretches a part of a picture into the rectangle (COLORONCOLOR): the part from (x2, y2),
  // width2 x height2, all in this container's scale; by default the whole picture from (x2,
  // y2) on, drawn at its own size. Source pixels outside the picture draw nothing. An icon
  // picture keeps its mask, so its transparent pixels leave what lies below; its part is
  // sampled as StretchBlt samples a bitmap. Other picture types draw nothing.
  void PaintPicture(const Picture& picture, float x, float y, std::optional<float> width = {},
                    std::optional<float> height = {}, std::optional<float> x2 = {},
                    std::optional<float> y2 = {}, std::optional<float> width2 = {},
                    std::optional<float> height2 = {});
  float TextWidth(std::string_view text);
  float TextHeight(std::string_view text);

  // Painting. Invalidated parts collect in an update region; a low-priority posted event
  // then raises Paint with hDC clipped to it. Paint is never raised again while its handler
  // runs: invalidation during it waits until it returns.
  void invalidate(std::optional<QRect> rect = {}, bool erase = false);
  void validate(std::optional<QRect> rect = {});
  void update_now();  // raises a pending Paint now
  // Repaints at once: invalidates everything (erasing with BackColor unless AutoRedraw) and
  // raises Paint; what Paint draws reaches the screen with the rest in one repaint.
  void refresh_container();
  // Shows pixels drawn into the backing image (by a released DC, say).
  void show_pixels(std::optional<QRect> rect = {});

  // Each drawing method shows what it drew at once. While a batch lives, what they draw is
  // shown in one step when the outermost batch ends: a figure of many lines (a graph redrawn
  // at every mouse move) then costs one repaint instead of one per line.
  class ShowBatch {
   public:
    explicit ShowBatch(Container& container);
    ~ShowBatch();
    ShowBatch(const ShowBatch&) = delete;
    ShowBatch& operator=(const ShowBatch&) = delete;

   private:
    Container& container_;
  };

  // Controls directly inside, in z-order from the back.
  const std::vector<Control*>& children() const { return children_; }
  // The lightweight control at a point (client pixels), topmost first.
  Control* lightweight_at(QPoint p) const;

  // Hooks for the surface widget.
  virtual void raise_paint() {}
  virtual void raise_container_mouse(QEvent::Type type, int button, int shift, float x,
                                     float y) = 0;
  virtual void raise_container_click() = 0;
  virtual void raise_container_dblclick() = 0;
  virtual void raise_container_key(QEvent::Type type, int& key, int shift) = 0;
  virtual void raise_container_keypress(int& ascii) = 0;
  // A key event that reached the surface: its form's key sequence, with this container as the
  // control when it is one (see route_key_event). True when the key is consumed.
  virtual bool route_surface_key(QKeyEvent* event, QWidget* surface) = 0;
  // A control inside changed its TabIndex or TabStop. The notice goes up to the form, which
  // applies its tab order.
  virtual void tab_order_changed();
  // A control inside was given a TabIndex. The notice goes up to the form, which moves it to
  // that place in its order.
  virtual void tab_index_set(Control& control);
  // A control inside was shown or hidden. The notice goes up to the form, which lets its
  // controls see whether they are now shown.
  virtual void visibility_changed();
  // Draws on top of the backing image before the lightweight controls (a frame's caption).
  virtual void paint_decoration(QPainter&) {}
  // Where a container control (picture box, user control) shows that it holds the keyboard
  // focus: its surface outlines this rectangle (client pixels) with the dotted focus rectangle
  // over everything drawn in it, and takes the mark away when the focus goes. By default the
  // whole client area; nothing for a control that shows the focus in a way of its own.
  virtual std::optional<QRect> focus_rect() const;
  // True when the focus held by a control inside counts as this control's own, so the mark
  // shows while it holds it: a grid whose cell editor keeps the keyboard for the whole grid.
  // By default only the focus on the container's own surface does.
  virtual bool focus_held_inside() const { return false; }
  // Draws the focus mark again where focus_rect() puts it now (a grid's focused row moved);
  // nothing happens while the container does not hold the focus.
  void focus_rect_moved();
  void dispatch_paint();
  bool paint_pending() const { return paint_posted_; }
  void resize_backing(int width, int height);

 protected:
  Container();
  // Makes the surface widget (parent may be null for a form's own client; surface.cpp).
  void create_surface(QWidget* parent);
  void destroy_surface();
  void add_child(Control* c) { children_.push_back(c); }
  void remove_child(Control* c);
  friend class Control;

  Surface* surface_ = nullptr;
  HWND surface_hwnd_ = nullptr;
  HBITMAP backing_ = nullptr;
  HDC hdc_ = nullptr;
  int show_batches_ = 0;
  std::optional<QRect> batched_;  // shown when the last batch ends
  std::vector<Control*> children_;

  int scale_mode_ = vbTwips;
  float scale_left_ = 0, scale_top_ = 0, scale_width_ = 0, scale_height_ = 0;  // vbUser
  OLE_COLOR back_color_ = 0x8000000Fu;
  OLE_COLOR fore_color_ = 0x80000012u;
  OLE_COLOR fill_color_ = 0;
  StdFont font_;
  float current_x_ = 0, current_y_ = 0;
  int draw_width_ = 1;
  int draw_mode_ = 13;
  int draw_style_ = 0;
  int fill_style_ = 1;  // transparent
  bool font_transparent_ = true;
  bool auto_redraw_ = false;

  QRegion update_region_;
  bool paint_posted_ = false;
  bool in_paint_ = false;
  bool erase_pending_ = false;
};

// The widget behind a container's client area: it shows the backing image and hands input to
// the container and its lightweight controls (SurfaceWidget, surface.h). Here is what the
// container itself asks of it.
class Surface : public QWidget {
 public:
  Surface(Container* container, QWidget* parent) : QWidget(parent), container_(container) {}
  Container* container() const { return container_; }
  // The container is going away: the widget stops calling it.
  void detach() { container_ = nullptr; }
  // True while Qt paints the widget (what is drawn then shows with that paint).
  bool in_qt_paint() const { return in_qt_paint_; }
  bool flush_posted = false;

 protected:
  Container* container_;
  bool in_qt_paint_ = false;
};

// A new window handle for a layer widget (and its container, for surfaces).
HWND register_window(QWidget* widget, Container* container);
// The container of a window handle made by the layer, or null.
Container* container_from_hwnd(HWND hwnd);
// The widget behind a window handle made by the layer, or null.
QWidget* widget_from_hwnd(HWND hwnd);

// Window DCs: GetDC(null) is a 1 x 1 screen DC for measuring; GetDC of a container draws into
// its backing image at any time. ReleaseDC shows what was drawn at once (or after the paint
// that is running) and deletes the DC.
HDC GetDC(HWND hwnd);
int ReleaseDC(HWND hwnd, HDC hdc);
bool InvalidateRect(HWND hwnd, const RECT* rect, bool erase);
bool ValidateRect(HWND hwnd, const RECT* rect);
bool UpdateWindow(HWND hwnd);
bool GetClientRect(HWND hwnd, RECT* rect);
bool ClientToScreen(HWND hwnd, POINT* point);
bool ScreenToClient(HWND hwnd, POINT* point);

}  // namespace platform
