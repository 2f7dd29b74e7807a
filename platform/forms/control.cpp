/*
 * Holds the shared behaviour of controls and of the containers they sit in. A control stores its
 * rectangle in parent pixels and converts to the container's scale on each access; changes go to
 * its Qt widget, or to an area of the parent's surface if it has none. A container draws into a
 * backing bitmap through a cached DC, and show_pixels carries the changed area to the surface.
 * Repaint requests gather in an update region that dispatch_paint empties, usually from a posted
 * event. Window handles map back to widgets and containers through a small object at the end.
 */
#include "platform/forms/control.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <QCoreApplication>
#include <QWidget>

#include "platform/core/bitmap.h"
#include "platform/core/fonts.h"
#include "platform/forms/app_objects.h"
#include "platform/forms/cursors.h"
#include "platform/forms/detail.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/region.h"
#include "platform/runtime/rt_error.h"

namespace platform {

using forms_detail::colorref;
using forms_detail::qcolor;
using forms_detail::qstr;
using forms_detail::round_px;

// ---------------------------------------------------------------------------------------
// Fonts

QFont StdFont::qfont() const {
  QFont f(qstr(resolve_face(Name)));
  // Points become pixels: 12 points at 96 dpi are 16 pixels. The floor of 1 is there because Qt
  // refuses a pixel size of 0.
  f.setPixelSize(std::max(1, round_px(Size * Screen::dpi() / 72.0)));
  f.setBold(Bold);
  f.setItalic(Italic);
  f.setUnderline(Underline);
  f.setStrikeOut(Strikethrough);
  f.setKerning(false);
  f.setHintingPreference(QFont::PreferNoHinting);
  return f;
}

LOGFONT StdFont::logfont(int dpi) const {
  LOGFONT lf{};
  // A negative height asks for character height rather than cell height, so 12 points at 96 dpi
  // gives -16, the same size qfont produces for widgets.
  lf.lfHeight = -std::max(1, round_px(Size * dpi / 72.0));
  lf.lfWeight = Bold ? FW_BOLD : FW_NORMAL;
  lf.lfItalic = Italic;
  lf.lfUnderline = Underline;
  lf.lfStrikeOut = Strikethrough;
  lf.lfCharSet = DEFAULT_CHARSET;
  gdi::set_face_name(lf, Name);
  return lf;
}

// ---------------------------------------------------------------------------------------
// Owners

void unloaded_control_used(const std::string& owner, const char* what) {
  std::fprintf(stderr, "korvo: a %s of %s was used while %s is not loaded\n", what,
               owner.c_str(), owner.c_str());
  // abort need not flush stdio, so the message is pushed out first.
  std::fflush(stderr);
  std::abort();
}

ControlOwner::~ControlOwner() = default;

// A pointer not in the list is ignored. The control gets about_to_destroy while it is still whole;
// erasing the entry then runs its destructor.
void ControlOwner::destroy_control(Control* control) {
  auto it = std::find_if(owned_.begin(), owned_.end(),
                         [control](const auto& p) { return p.get() == control; });
  if (it == owned_.end()) return;
  (*it)->about_to_destroy();
  owned_.erase(it);
}

// Goes from the last added to the first, as a control's destructor still calls its container and
// so must run before that container is gone. The list is tested again on each turn.
void ControlOwner::destroy_controls() {
  while (!owned_.empty()) {
    owned_.back()->about_to_destroy();
    owned_.pop_back();
  }
}

// ---------------------------------------------------------------------------------------
// Control

Control::Control(ControlKind kind, Container& parent, std::string name, int index)
    : kind_(kind), container_(&parent), name_(std::move(name)), index_(index) {
  // The font is a copy of the parent's drawing font at this moment; later changes to the parent's
  // font do not arrive through it.
  font_ = parent.draw_font();
  parent.add_child(this);
}

Control::~Control() {
  *alive_ = false;
  // Leaving the child list comes first, so the repaint requested further down no longer finds this
  // control among the children.
  if (container_) container_->remove_child(this);
  // A handle passed in through attach_widget as existing belongs to someone else and is left for
  // them to remove.
  if (hwnd_ && owns_hwnd_) remove_object(hwnd_);
  if (widget_) {
    // The widget may be running one of its own handlers (a button that unloads its form):
    // cut it off from this object now and delete it later.
    QObject::disconnect(widget_, nullptr, nullptr, nullptr);
    // Inner widgets can hold connections to this object as well, so they are cut off too.
    for (QObject* child : widget_->findChildren<QObject*>()) {
      QObject::disconnect(child, nullptr, nullptr, nullptr);
    }
    widget_->hide();
    widget_->deleteLater();
  } else if (container_ && container_->surface()) {
    // Without a widget the control was drawn on the parent's surface, so the area it occupied has
    // to be redrawn.
    container_->surface()->update(rect_);
  }
}

Form& Control::form() const { return container_->owner_form(); }

// Positions are derived from whole pixels, so a value read back may differ from the one set: at 15
// twips per pixel, 100 twips round to 7 pixels and read as 105.
float Control::Left() const { return static_cast<float>(container_->px_to_x(rect_.x())); }
float Control::Top() const { return static_cast<float>(container_->px_to_y(rect_.y())); }
float Control::Width() const { return static_cast<float>(container_->px_to_width(rect_.width())); }
float Control::Height() const {
  return static_cast<float>(container_->px_to_height(rect_.height()));
}

void Control::set_Left(float v) { Move(v); }
void Control::set_Top(float v) { Move(Left(), v); }
void Control::set_Width(float v) { Move(Left(), Top(), v); }
void Control::set_Height(float v) { Move(Left(), Top(), Width(), v); }

// Sizes are checked before anything moves, so a negative one raises error 380 and leaves the
// control where it was. Omitted arguments keep the present pixel values, without a trip through
// the scale.
void Control::Move(float left, std::optional<float> top, std::optional<float> width,
                   std::optional<float> height) {
  if ((width && *width < 0) || (height && *height < 0)) throw rt::RuntimeError(380);
  QRect r = rect_;
  r.moveLeft(round_px(container_->x_to_px(left)));
  if (top) r.moveTop(round_px(container_->y_to_px(*top)));
  if (width) r.setWidth(round_px(container_->width_to_px(*width)));
  if (height) r.setHeight(round_px(container_->height_to_px(*height)));
  set_pixel_rect(r);
}

void Control::set_pixel_rect(const QRect& r) {
  const QRect old = rect_;
  rect_ = r;
  if (rect_.width() < 0) rect_.setWidth(0);
  if (rect_.height() < 0) rect_.setHeight(0);
  // An unchanged rectangle ends here, so geometry_changed is not called and a handler that sets
  // the same size again does not loop.
  if (old == rect_) return;
  if (widget_) {
    widget_->setGeometry(rect_);
  } else if (container_->surface()) {
    // Both the old and the new place must be redrawn, with 2 pixels to spare. Moving a 20 by 20
    // control from (10, 10) to (40, 10) updates the rectangle at (8, 8) sized 54 by 24.
    container_->surface()->update(old.united(rect_).adjusted(-2, -2, 2, 2));
  }
  geometry_changed(old.size() != rect_.size());
}

void Control::set_Visible(bool v) {
  visible_ = v;
  if (widget_) {
    widget_->setVisible(v);
  } else {
    update_container();
  }
  container_->visibility_changed();
}

void Control::set_Enabled(bool v) {
  enabled_ = v;
  apply_enabled();
  update_container();
}

// The widget is enabled when the control is enabled and its container does not cover it. enabled_
// keeps the control's own setting, so calling this again once the cover is lifted restores it.
void Control::apply_enabled() {
  if (widget_) widget_->setEnabled(enabled_ && !container_->covers(*this));
}

// Looks at every level up to the outermost container, while apply_enabled asks the direct
// container alone. The walk ends at a container that is not itself a control.
bool Control::covered() const {
  for (const Control* c = this; c; c = c->container_->as_control()) {
    if (c->container_->covers(*c)) return true;
  }
  return false;
}

void Control::set_TabIndex(int v) {
  if (v < 0) throw rt::RuntimeError(380);
  tab_index_ = v;
  container_->tab_index_set(*this);
}

void Control::set_TabStop(bool v) {
  tab_stop_ = v;
  container_->tab_order_changed();
}

void Control::set_ToolTipText(std::string text) {
  tooltip_ = std::move(text);
  if (widget_) widget_->setToolTip(qstr(tooltip_));
}

void Control::set_Font(const StdFont& font) {
  font_ = font;
  apply_font();
}
void Control::set_FontName(std::string name) {
  font_.Name = std::move(name);
  apply_font();
}
void Control::set_FontSize(float size) {
  // Written as a negated comparison so that NaN is refused along with zero and negative sizes.
  if (!(size > 0) || size > 2048) throw rt::RuntimeError(380);
  font_.Size = size;
  apply_font();
}
void Control::set_FontBold(bool v) {
  font_.Bold = v;
  apply_font();
}
void Control::set_FontItalic(bool v) {
  font_.Italic = v;
  apply_font();
}
void Control::set_FontUnderline(bool v) {
  font_.Underline = v;
  apply_font();
}

void Control::apply_font() {
  if (widget_) widget_->setFont(font_.qfont());
  update_container();
}

void Control::set_BackColor(OLE_COLOR c) {
  if (!OleTranslateColor(c, nullptr, nullptr)) throw rt::RuntimeError(380);
  back_color_ = c;
  apply_colors();
}

void Control::set_ForeColor(OLE_COLOR c) {
  if (!OleTranslateColor(c, nullptr, nullptr)) throw rt::RuntimeError(380);
  fore_color_ = c;
  apply_colors();
}

// Starts from the widget's present palette and changes the active and inactive groups. The
// disabled group is left alone, so a disabled widget keeps its own disabled colours.
void Control::apply_colors() {
  if (widget_) {
    QPalette p = widget_->palette();
    for (auto role : {QPalette::Window, QPalette::Base, QPalette::Button}) {
      p.setColor(QPalette::Active, role, qcolor(back_color_));
      p.setColor(QPalette::Inactive, role, qcolor(back_color_));
    }
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
      p.setColor(QPalette::Active, role, qcolor(fore_color_));
      p.setColor(QPalette::Inactive, role, qcolor(fore_color_));
    }
    widget_->setPalette(p);
  }
  update_container();
}

void Control::set_MousePointer(int pointer) {
  if (!valid_mouse_pointer(pointer)) throw rt::RuntimeError(380);
  mouse_pointer_ = pointer;
  apply_cursor();
}

void Control::set_MouseIcon(std::shared_ptr<Picture> icon) {
  mouse_icon_ = std::move(icon);
  apply_cursor();
}

void Control::apply_cursor() {
  if (!widget_) return;
  // Pointer 0 removes the widget's own cursor, and Qt then shows the one of its parent.
  if (mouse_pointer_ == 0) {
    widget_->unsetCursor();
  } else {
    widget_->setCursor(pointer_cursor(mouse_pointer_, mouse_icon_));
  }
}

// Reports false instead of raising an error when the control cannot take the focus. isVisible is
// asked besides visible_ because a control can be shown itself while an ancestor is hidden.
bool Control::SetFocus() {
  if (!widget_ || !visible_ || !enabled_ || !widget_->isVisible()) return false;
  if (covered()) return false;
  // Picture boxes and user controls take the focus on their client surface, inside the border.
  QWidget* target = widget_;
  if (auto* c = dynamic_cast<Container*>(this); c && c->surface()) target = c->surface();
  if (target->focusPolicy() == Qt::NoFocus) return false;
  target->setFocus(Qt::OtherFocusReason);
  return true;
}

// The end of children_ is the top of the stacking order, which is the order lightweight_at relies
// on. Position 0 brings the control to the top and other values send it to the bottom; the widget
// is raised or lowered to match.
void Control::ZOrder(int position) {
  auto& list = container_->children_;
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
  if (position == 0) {
    list.push_back(this);
    if (widget_) widget_->raise();
  } else {
    list.insert(list.begin(), this);
    if (widget_) widget_->lower();
  }
  update_container();
}

// Containers are tested first, since they have to run their Paint pass and not merely copy
// existing pixels to the screen.
void Control::Refresh() {
  if (auto* c = dynamic_cast<Container*>(this)) {
    c->refresh_container();
  } else if (widget_) {
    widget_->repaint();
  } else if (container_->surface()) {
    container_->surface()->repaint(rect_);
  }
}

// Takes over a widget made by the derived control and gives it the geometry, font, visibility and
// enabled state set so far. With an existing handle no new one is registered, and the destructor
// will not remove it.
void Control::attach_widget(QWidget* widget, HWND existing) {
  widget_ = widget;
  owns_hwnd_ = existing == nullptr;
  hwnd_ = existing ? existing : register_window(widget, nullptr);
  widget->setGeometry(rect_);
  widget->setFont(font_.qfont());
  widget->setVisible(visible_);
  apply_enabled();
}

// Does nothing for a control with its own widget, which repaints itself, or while the container
// has no surface yet.
void Control::update_container() {
  if (!widget_ && container_ && container_->surface()) container_->surface()->update(rect_);
}

// Converts as distances, without the scale's origin, because the point is measured from the
// control's own corner.
void Control::mouse_units(QPointF px, float& x, float& y) const {
  x = static_cast<float>(container_->px_to_width(px.x()));
  y = static_cast<float>(container_->px_to_height(px.y()));
}

void Control::raise_mouse(QEvent::Type type, int button, int shift, QPointF pos) {
  float x = 0, y = 0;
  mouse_units(pos, x, y);
  switch (type) {
    case QEvent::MouseButtonPress: MouseDown.raise(button, shift, x, y); break;
    case QEvent::MouseButtonRelease: MouseUp.raise(button, shift, x, y); break;
    case QEvent::MouseMove: MouseMove.raise(button, shift, x, y); break;
    default: break;
  }
}

// ---------------------------------------------------------------------------------------
// Container

Container::Container() = default;

// Passes the notice up through nested containers. At a container that is not a control this
// version stops and does nothing.
void Container::tab_order_changed() {
  if (Control* self = as_control()) self->container().tab_order_changed();
}

// The control is handed up unchanged to the outermost container, where this version treats a new
// index as a general change of tab order.
void Container::tab_index_set(Control& control) {
  if (Control* self = as_control()) {
    self->container().tab_index_set(control);
  } else {
    tab_order_changed();
  }
}

void Container::visibility_changed() {
  if (Control* self = as_control()) self->container().visibility_changed();
}

Container::~Container() { destroy_surface(); }

// The DC goes before the bitmap it draws on. The surface is detached and hidden at once but
// deleted later, as it may still be handling an event. Each member is nulled, so a second call
// does nothing.
void Container::destroy_surface() {
  if (hdc_) {
    DeleteDC(hdc_);
    hdc_ = nullptr;
  }
  if (backing_) {
    DeleteObject(backing_);
    backing_ = nullptr;
  }
  if (surface_hwnd_) {
    remove_object(surface_hwnd_);
    surface_hwnd_ = nullptr;
  }
  if (surface_) {
    surface_->detach();
    surface_->hide();
    surface_->deleteLater();
    surface_ = nullptr;
  }
}

void Container::remove_child(Control* c) {
  children_.erase(std::remove(children_.begin(), children_.end(), c), children_.end());
}

// The surface's size counts when there is one. Otherwise the backing bitmap's size is used, and
// without either the width is 0.
int Container::client_width() const {
  const auto bmp = find_object<Bitmap>(backing_);
  return surface_ ? surface_->width() : (bmp ? bmp->width() : 0);
}
int Container::client_height() const {
  const auto bmp = find_object<Bitmap>(backing_);
  return surface_ ? surface_->height() : (bmp ? bmp->height() : 0);
}

void Container::resize_backing(int width, int height) {
  width = std::max(width, 0);
  height = std::max(height, 0);
  if (surface_ && surface_->size() != QSize(width, height)) surface_->resize(width, height);
  // A bitmap cannot have a side of 0, so an empty container still gets one of at least 1 by 1
  // pixel while its surface may be empty.
  const int w = std::max(width, 1);
  const int h = std::max(height, 1);
  const auto old = find_object<Bitmap>(backing_);
  if (old && old->width() == w && old->height() == h) return;

  BITMAPINFO info{};
  // The negative height makes the bitmap top-down, so row 0 is the top line. Each pixel takes 4
  // bytes, which the fill and the copy below count on.
  info.bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), w, -h, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  HBITMAP fresh = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits);
  if (!fresh) throw std::bad_alloc();
  const auto bmp = find_object<Bitmap>(fresh);
  const COLORREF back = colorref(back_color_);
  const std::uint32_t pixel = (static_cast<std::uint32_t>(GetRValue(back)) << 16) |
                              (static_cast<std::uint32_t>(GetGValue(back)) << 8) |
                              GetBValue(back);
  for (int y = 0; y < h; ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(bmp->row(y));
    std::fill(row, row + w, pixel);
  }
  // The overlap keeps its pixels; new area shows the back colour.
  if (old) {
    const int cw = std::min(w, old->width());
    const int ch = std::min(h, old->height());
    for (int y = 0; y < ch; ++y) std::memcpy(bmp->row(y), old->row(y), 4u * cw);
  }
  // The cached DC draws on the old bitmap, so it is dropped before that bitmap is deleted, and hDC
  // makes another on its next call. An HDC obtained before a resize must therefore not be used
  // after it.
  if (hdc_) {
    DeleteDC(hdc_);
    hdc_ = nullptr;
  }
  if (backing_) DeleteObject(backing_);
  backing_ = fresh;
  if (surface_) surface_->update();
}

// Creates the DC on first use and returns null while there is no backing bitmap. The container
// keeps ownership, so callers do not delete it.
HDC Container::hDC() {
  if (!hdc_ && backing_) {
    const auto bmp = find_object<Bitmap>(backing_);
    hdc_ = gdi::create_window_dc(backing_, RECT{0, 0, bmp->width(), bmp->height()});
  }
  // What code draws through the DC shows when the loop next runs.
  if (surface_ && !surface_->flush_posted) {
    // The flag keeps a run of drawing calls from queuing an event each; while it is set, no
    // further one is posted.
    surface_->flush_posted = true;
    QCoreApplication::postEvent(surface_, new QEvent(kFlushEvent));
  }
  return hdc_;
}

void Container::show_pixels(std::optional<QRect> rect) {
  if (hdc_) {
    // Taking the dirty area also happens when there is no surface to show it on. It is joined with
    // the caller's rectangle, so direct bitmap writes and DC drawing are shown together.
    if (auto dirty = gdi::find_dc(hdc_) ? gdi::find_dc(hdc_)->take_dirty() : std::nullopt) {
      const QRect d(dirty->left, dirty->top, dirty->right - dirty->left,
                    dirty->bottom - dirty->top);
      rect = rect ? rect->united(d) : d;
    }
  }
  if (!surface_ || !rect || rect->isEmpty()) return;
  // Inside a batch the areas are merged into one rectangle and shown when the batch ends.
  if (show_batches_ > 0) {
    batched_ = batched_ ? batched_->united(*rect) : *rect;
    return;
  }
  // Qt does not allow a repaint from within a paint event, so the area is queued then, and
  // likewise while the surface is hidden. Otherwise it appears immediately.
  if (surface_->in_qt_paint() || !surface_->isVisible()) {
    surface_->update(*rect);
  } else {
    surface_->repaint(*rect);
  }
}

Container::ShowBatch::ShowBatch(Container& container) : container_(container) {
  ++container_.show_batches_;
}

// Batches nest, and just the outermost one shows the result. The collected area is emptied before
// show_pixels runs, so it is not carried into the next batch.
Container::ShowBatch::~ShowBatch() {
  if (--container_.show_batches_ > 0) return;
  if (std::optional<QRect> rect = std::exchange(container_.batched_, std::nullopt)) {
    container_.show_pixels(rect);
  }
}

// Scale -------------------------------------------------------------------------------

namespace {
// Units of a fixed scale mode per pixel.
double units_per_pixel(int mode, bool vertical) {
  // The horizontal twips value serves both axes. At 15 twips per pixel, one pixel is 0.75 points,
  // and 0.125 characters across but 0.0625 down. The result 0 marks a mode without a fixed unit,
  // such as vbUser.
  const double tpp = Screen::TwipsPerPixelX();
  switch (mode) {
    case vbTwips: return tpp;
    case vbPoints: return tpp / 20.0;
    case vbPixels: return 1.0;
    case vbCharacters: return tpp / (vertical ? 240.0 : 120.0);
    case vbInches: return tpp / 1440.0;
    case vbMillimeters: return tpp * 25.4 / 1440.0;
    case vbCentimeters: return tpp * 2.54 / 1440.0;
    case Container::vbHimetric: return tpp * 2540.0 / 1440.0;
    default: return 0;
  }
}
}  // namespace

void Container::set_ScaleMode(int mode) {
  if (mode < vbUser || mode > vbCentimeters) throw rt::RuntimeError(380);
  if (mode == vbUser) {
    // The present size is read while the old mode still applies, so switching to a user scale
    // keeps the same units: 200 pixels at 15 twips become a width of 3000. Fixed modes always
    // start at 0, so their origin is reset.
    scale_width_ = ScaleWidth();
    scale_height_ = ScaleHeight();
  } else {
    scale_left_ = scale_top_ = 0;
  }
  scale_mode_ = mode;
}

// A user scale keeps its stated width when the container is resized; in fixed modes the width
// follows the pixels.
float Container::ScaleWidth() const {
  if (scale_mode_ == vbUser) return scale_width_;
  return static_cast<float>(client_width() * units_per_pixel(scale_mode_, false));
}
float Container::ScaleHeight() const {
  if (scale_mode_ == vbUser) return scale_height_;
  return static_cast<float>(client_height() * units_per_pixel(scale_mode_, true));
}

void Container::set_ScaleLeft(float v) {
  // The switch has to come before the assignment. It captures the size in the old units, so
  // setting one scale property leaves the others matching what was shown before.
  if (scale_mode_ != vbUser) set_ScaleMode(vbUser);
  scale_left_ = v;
}
void Container::set_ScaleTop(float v) {
  if (scale_mode_ != vbUser) set_ScaleMode(vbUser);
  scale_top_ = v;
}
void Container::set_ScaleWidth(float v) {
  // Zero would leave no way to convert units to pixels. Negative values pass and reverse the axis:
  // with top 100 and height -100 on 200 pixels, y 100 is pixel 0 and y 0 is pixel 200.
  if (v == 0) throw rt::RuntimeError(380);
  if (scale_mode_ != vbUser) set_ScaleMode(vbUser);
  scale_width_ = v;
}
void Container::set_ScaleHeight(float v) {
  if (v == 0) throw rt::RuntimeError(380);
  if (scale_mode_ != vbUser) set_ScaleMode(vbUser);
  scale_height_ = v;
}

// With a user scale the pixels are taken as a share of the client area: at width 100 over 400
// pixels, 8 pixels are 2 units. An empty client area gives 0 rather than a division by zero.
double Container::px_to_width(double px) const {
  if (scale_mode_ == vbUser) return client_width() > 0 ? px * scale_width_ / client_width() : 0;
  return px * units_per_pixel(scale_mode_, false);
}
double Container::px_to_height(double px) const {
  if (scale_mode_ == vbUser) {
    return client_height() > 0 ? px * scale_height_ / client_height() : 0;
  }
  return px * units_per_pixel(scale_mode_, true);
}
double Container::width_to_px(double w) const {
  if (scale_mode_ == vbUser) return scale_width_ != 0 ? w * client_width() / scale_width_ : 0;
  return w / units_per_pixel(scale_mode_, false);
}
double Container::height_to_px(double h) const {
  if (scale_mode_ == vbUser) return scale_height_ != 0 ? h * client_height() / scale_height_ : 0;
  return h / units_per_pixel(scale_mode_, true);
}
// Points take the scale's origin into account, while the width and height conversions above do
// not. Mixing the two shifts results whenever the origin is not 0.
double Container::x_to_px(double x) const { return width_to_px(x - scale_left_); }
double Container::y_to_px(double y) const { return height_to_px(y - scale_top_); }
double Container::px_to_x(double px) const { return px_to_width(px) + scale_left_; }
double Container::px_to_y(double px) const { return px_to_height(px) + scale_top_; }

// Converts a distance by way of pixels: at 15 twips per pixel, 1 inch is 96 pixels and then 72
// points. A negative target means the container's own mode, and a mode without a fixed unit, other
// than vbUser, raises error 5.
float Container::ScaleX(float width, int from_scale, int to_scale) const {
  if (to_scale < 0) to_scale = scale_mode_;
  const double px = from_scale == vbUser ? width_to_px(width)
                                         : width / units_per_pixel(from_scale, false);
  if (from_scale != vbUser && units_per_pixel(from_scale, false) == 0) throw rt::RuntimeError(5);
  if (to_scale == vbUser) return static_cast<float>(px_to_width(px));
  const double upp = units_per_pixel(to_scale, false);
  if (upp == 0) throw rt::RuntimeError(5);
  return static_cast<float>(px * upp);
}

// The vertical counterpart differs in character units: at 15 twips per pixel one character is 16
// pixels high but 8 wide.
float Container::ScaleY(float height, int from_scale, int to_scale) const {
  if (to_scale < 0) to_scale = scale_mode_;
  if (from_scale != vbUser && units_per_pixel(from_scale, true) == 0) throw rt::RuntimeError(5);
  const double px = from_scale == vbUser ? height_to_px(height)
                                         : height / units_per_pixel(from_scale, true);
  if (to_scale == vbUser) return static_cast<float>(px_to_height(px));
  const double upp = units_per_pixel(to_scale, true);
  if (upp == 0) throw rt::RuntimeError(5);
  return static_cast<float>(px * upp);
}

// Painting ----------------------------------------------------------------------------

void Container::invalidate(std::optional<QRect> rect, bool erase) {
  const QRect all(0, 0, client_width(), client_height());
  const QRect r = rect ? rect->intersected(all) : all;
  if (r.isEmpty()) return;
  update_region_ += r;
  if (erase) erase_pending_ = true;
  if (!paint_posted_ && !in_paint_ && surface_) {
    paint_posted_ = true;
    QCoreApplication::postEvent(surface_, new QEvent(kPaintRequestEvent), Qt::LowEventPriority);
  }
}

void Container::validate(std::optional<QRect> rect) {
  if (rect) {
    update_region_ -= *rect;
  } else {
    update_region_ = QRegion();
  }
  // The erase request covers the region as a whole, so it is kept as long as some part is still
  // waiting.
  if (update_region_.isEmpty()) erase_pending_ = false;
}

void Container::update_now() {
  if (!update_region_.isEmpty()) dispatch_paint();
}

void Container::dispatch_paint() {
  // Cleared before the early return, so that a later invalidate can post again even if this pass
  // has nothing to do.
  paint_posted_ = false;
  if (in_paint_ || update_region_.isEmpty() || !backing_) return;
  // The region is copied and cleared before the handler runs. Whatever the handler invalidates is
  // then new work and not wiped out at the end.
  const QRegion region = update_region_;
  const bool erase = erase_pending_;
  update_region_ = QRegion();
  erase_pending_ = false;
  HDC dc = hDC();
  if (erase) {
    HBRUSH brush = CreateSolidBrush(colorref(back_color_));
    for (const QRect& r : region) {
      const RECT rc{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
      FillRect(dc, &rc, brush);
    }
    DeleteObject(brush);
  }
  // With auto-redraw on, no Paint event is raised and the bitmap's content stands. Otherwise
  // drawing is clipped to the exact region, built up from its rectangles. SelectClipRgn takes a
  // copy, so the region can be deleted at once.
  if (!auto_redraw_) {
    HRGN clip = CreateRectRgn(0, 0, 0, 0);
    for (const QRect& r : region) {
      HRGN part = CreateRectRgn(r.left(), r.top(), r.left() + r.width(), r.top() + r.height());
      CombineRgn(clip, clip, part, RGN_OR);
      DeleteObject(part);
    }
    SelectClipRgn(dc, clip);
    DeleteObject(clip);
    in_paint_ = true;
    raise_paint();
    in_paint_ = false;
    // hdc_ is read again instead of using dc, because a handler that resized the container has had
    // the DC deleted and perhaps replaced.
    if (hdc_) SelectClipRgn(hdc_, nullptr);
  }
  show_pixels(region.boundingRect());
  // Invalidation while the handler ran waits for the next pass.
  if (!update_region_.isEmpty() && !paint_posted_ && surface_) {
    paint_posted_ = true;
    QCoreApplication::postEvent(surface_, new QEvent(kPaintRequestEvent), Qt::LowEventPriority);
  }
}

void Container::refresh_container() {
  // A refresh from inside the Paint handler is queued, as a nested pass would return without doing
  // anything.
  if (in_paint_) {
    invalidate();
    return;
  }
  invalidate({}, !auto_redraw_);
  // With a hidden surface or a batch already open, the pass runs directly, and a visible surface
  // is then repainted in full.
  if (!surface_ || !surface_->isVisible() || show_batches_ > 0) {
    dispatch_paint();
    if (surface_ && surface_->isVisible()) surface_->repaint();
    return;
  }
  // The whole surface is repainted at the end, so what the Paint pass draws is shown in that
  // one step rather than once more on its own: a window refreshed for every picture of a long
  // run would otherwise pay for two repaints each time.
  ++show_batches_;
  dispatch_paint();
  --show_batches_;
  // The area collected during the pass is thrown away, since the full repaint that follows
  // includes it. A ShowBatch would have shown it separately on destruction.
  batched_.reset();
  surface_->repaint();
}

// Searches from the top of the stacking order down, so the uppermost match wins. Disabled controls
// are passed over, which lets the point reach an enabled one beneath them.
Control* Container::lightweight_at(QPoint p) const {
  for (auto it = children_.rbegin(); it != children_.rend(); ++it) {
    Control* c = *it;
    if (!c->windowed() && c->Enabled() && c->hit(p)) return c;
  }
  return nullptr;
}

// ---------------------------------------------------------------------------------------
// Window handles

namespace {

// Window handles the layer hands out: a surface (with its container) or a control's widget.
class WindowObject final : public Object {
 public:
  static constexpr ObjectKind kKind = ObjectKind::Window;
  ObjectKind kind() const override { return kKind; }
  // Qt sets this pointer to null when the widget is deleted, so a handle that outlives its widget
  // yields null rather than a dangling pointer.
  QPointer<QWidget> widget;
  Container* container = nullptr;
};

}  // namespace

// Container is null for a plain control's widget, and container_from_hwnd then returns null for
// that handle.
HWND register_window(QWidget* widget, Container* container) {
  auto object = std::make_shared<WindowObject>();
  object->widget = widget;
  object->container = container;
  return add_object<HWND>(object);
}

Container* container_from_hwnd(HWND hwnd) {
  const auto w = find_object<WindowObject>(hwnd);
  // The container is held as a raw pointer, so it is given out just while the widget registered
  // with it still exists.
  return w && w->widget ? w->container : nullptr;
}

QWidget* widget_from_hwnd(HWND hwnd) {
  const auto w = find_object<WindowObject>(hwnd);
  return w ? w->widget.data() : nullptr;
}

}  // namespace platform
