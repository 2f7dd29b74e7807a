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
#include "platform/forms/application.h"
#include "platform/forms/cursors.h"
#include "platform/forms/detail.h"
#include "platform/forms/form.h"
#include "platform/forms/surface.h"
#include "platform/gdi/blit.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/region.h"
#include "platform/gdi/text.h"
#include "platform/runtime/rt_error.h"

namespace platform {

using forms_detail::colorref;
using forms_detail::qcolor;
using forms_detail::qstr;

namespace {
int round_px(double v) { return static_cast<int>(std::nearbyint(v)); }
}  // namespace

// ---------------------------------------------------------------------------------------
// Fonts

QFont StdFont::qfont() const {
  QFont f(qstr(resolve_face(Name)));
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
  std::fflush(stderr);
  std::abort();
}

ControlOwner::~ControlOwner() = default;

void ControlOwner::destroy_control(Control* control) {
  auto it = std::find_if(owned_.begin(), owned_.end(),
                         [control](const auto& p) { return p.get() == control; });
  if (it == owned_.end()) return;
  (*it)->about_to_destroy();
  owned_.erase(it);
}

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
  font_ = parent.draw_font();
  parent.add_child(this);
}

Control::~Control() {
  *alive_ = false;
  if (container_) container_->remove_child(this);
  if (hwnd_ && owns_hwnd_) remove_object(hwnd_);
  if (widget_) {
    // The widget may be running one of its own handlers (a button that unloads its form):
    // cut it off from this object now and delete it later.
    QObject::disconnect(widget_, nullptr, nullptr, nullptr);
    for (QObject* child : widget_->findChildren<QObject*>()) {
      QObject::disconnect(child, nullptr, nullptr, nullptr);
    }
    widget_->hide();
    widget_->deleteLater();
  } else if (container_ && container_->surface()) {
    container_->surface()->update(rect_);
  }
}

Form& Control::form() const { return container_->owner_form(); }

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
  if (old == rect_) return;
  if (widget_) {
    widget_->setGeometry(rect_);
  } else if (container_->surface()) {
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
}

void Control::set_Enabled(bool v) {
  enabled_ = v;
  if (widget_) widget_->setEnabled(v);
  update_container();
}

void Control::set_TabIndex(int v) {
  if (v < 0) throw rt::RuntimeError(380);
  tab_index_ = v;
  form().apply_tab_order();
}

void Control::set_TabStop(bool v) {
  tab_stop_ = v;
  form().apply_tab_order();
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
  if (mouse_pointer_ == 0) {
    widget_->unsetCursor();
  } else {
    widget_->setCursor(pointer_cursor(mouse_pointer_, mouse_icon_));
  }
}

bool Control::SetFocus() {
  if (!widget_ || !visible_ || !enabled_ || !widget_->isVisible()) return false;
  if (widget_->focusPolicy() == Qt::NoFocus) return false;
  widget_->setFocus(Qt::OtherFocusReason);
  return true;
}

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

void Control::Refresh() {
  if (auto* c = dynamic_cast<Container*>(this)) {
    c->refresh_container();
  } else if (widget_) {
    widget_->repaint();
  } else if (container_->surface()) {
    container_->surface()->repaint(rect_);
  }
}

void Control::attach_widget(QWidget* widget, HWND existing) {
  widget_ = widget;
  owns_hwnd_ = existing == nullptr;
  hwnd_ = existing ? existing : register_window(widget, nullptr);
  widget->setGeometry(rect_);
  widget->setFont(font_.qfont());
  widget->setVisible(visible_);
}

void Control::update_container() {
  if (!widget_ && container_ && container_->surface()) container_->surface()->update(rect_);
}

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

Container::~Container() { destroy_surface(); }

void Container::create_surface(QWidget* parent) {
  surface_ = new SurfaceWidget(this, parent);
  surface_hwnd_ = register_window(surface_, this);
  resize_backing(1, 1);
}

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
  const int w = std::max(width, 1);
  const int h = std::max(height, 1);
  const auto old = find_object<Bitmap>(backing_);
  if (old && old->width() == w && old->height() == h) return;

  BITMAPINFO info{};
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
  if (hdc_) {
    DeleteDC(hdc_);
    hdc_ = nullptr;
  }
  if (backing_) DeleteObject(backing_);
  backing_ = fresh;
  if (surface_) surface_->update();
}

HDC Container::hDC() {
  if (!hdc_ && backing_) {
    const auto bmp = find_object<Bitmap>(backing_);
    hdc_ = gdi::create_window_dc(backing_, RECT{0, 0, bmp->width(), bmp->height()});
  }
  // What code draws through the DC shows when the loop next runs.
  if (surface_ && !surface_->flush_posted) {
    surface_->flush_posted = true;
    QCoreApplication::postEvent(surface_, new QEvent(kFlushEvent));
  }
  return hdc_;
}

void Container::show_pixels(std::optional<QRect> rect) {
  if (hdc_) {
    if (auto dirty = gdi::find_dc(hdc_) ? gdi::find_dc(hdc_)->take_dirty() : std::nullopt) {
      const QRect d(dirty->left, dirty->top, dirty->right - dirty->left,
                    dirty->bottom - dirty->top);
      rect = rect ? rect->united(d) : d;
    }
  }
  if (!surface_ || !rect || rect->isEmpty()) return;
  if (surface_->in_qt_paint() || !surface_->isVisible()) {
    surface_->update(*rect);
  } else {
    surface_->repaint(*rect);
  }
}

void Container::set_container_back_color(OLE_COLOR c) {
  if (!OleTranslateColor(c, nullptr, nullptr)) throw rt::RuntimeError(380);
  back_color_ = c;
  // The runtime clears a form or picture box when its back colour changes.
  Cls();
}

// Scale -------------------------------------------------------------------------------

namespace {
// Units of a fixed scale mode per pixel.
double units_per_pixel(int mode, bool vertical) {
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
    scale_width_ = ScaleWidth();
    scale_height_ = ScaleHeight();
  } else {
    scale_left_ = scale_top_ = 0;
  }
  scale_mode_ = mode;
}

float Container::ScaleWidth() const {
  if (scale_mode_ == vbUser) return scale_width_;
  return static_cast<float>(client_width() * units_per_pixel(scale_mode_, false));
}
float Container::ScaleHeight() const {
  if (scale_mode_ == vbUser) return scale_height_;
  return static_cast<float>(client_height() * units_per_pixel(scale_mode_, true));
}

void Container::set_ScaleLeft(float v) {
  if (scale_mode_ != vbUser) set_ScaleMode(vbUser);
  scale_left_ = v;
}
void Container::set_ScaleTop(float v) {
  if (scale_mode_ != vbUser) set_ScaleMode(vbUser);
  scale_top_ = v;
}
void Container::set_ScaleWidth(float v) {
  if (v == 0) throw rt::RuntimeError(380);
  if (scale_mode_ != vbUser) set_ScaleMode(vbUser);
  scale_width_ = v;
}
void Container::set_ScaleHeight(float v) {
  if (v == 0) throw rt::RuntimeError(380);
  if (scale_mode_ != vbUser) set_ScaleMode(vbUser);
  scale_height_ = v;
}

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
double Container::x_to_px(double x) const { return width_to_px(x - scale_left_); }
double Container::y_to_px(double y) const { return height_to_px(y - scale_top_); }
double Container::px_to_x(double px) const { return px_to_width(px) + scale_left_; }
double Container::px_to_y(double px) const { return px_to_height(px) + scale_top_; }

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

// Drawing methods -----------------------------------------------------------------------

namespace {

// Selects objects into a DC for one drawing call and puts the old ones back.
class DcObjects {
 public:
  explicit DcObjects(HDC dc) : dc_(dc) {}
  ~DcObjects() {
    for (auto it = restore_.rbegin(); it != restore_.rend(); ++it) SelectObject(dc_, *it);
    for (HGDIOBJ o : made_) DeleteObject(o);
  }
  void select(HGDIOBJ object, bool owned = true) {
    restore_.push_back(SelectObject(dc_, object));
    if (owned) made_.push_back(object);
  }

 private:
  HDC dc_;
  std::vector<HGDIOBJ> restore_;
  std::vector<HGDIOBJ> made_;
};

std::vector<std::string_view> split_lines(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= text.size(); ++i) {
    if (i == text.size() || text[i] == '\r' || text[i] == '\n') {
      lines.push_back(text.substr(start, i - start));
      if (i + 1 < text.size() && text[i] == '\r' && text[i + 1] == '\n') ++i;
      start = i + 1;
    }
  }
  return lines;
}

}  // namespace

void Container::Cls() {
  if (const auto bmp = find_object<Bitmap>(backing_)) {
    const COLORREF back = colorref(back_color_);
    const std::uint32_t pixel = (static_cast<std::uint32_t>(GetRValue(back)) << 16) |
                                (static_cast<std::uint32_t>(GetGValue(back)) << 8) |
                                GetBValue(back);
    for (int y = 0; y < bmp->height(); ++y) {
      auto* row = reinterpret_cast<std::uint32_t*>(bmp->row(y));
      std::fill(row, row + bmp->width(), pixel);
    }
  }
  current_x_ = scale_left_;
  current_y_ = scale_top_;
  show_pixels(QRect(0, 0, client_width(), client_height()));
}

void Container::PSet(float x, float y, std::optional<OLE_COLOR> color) {
  HDC dc = hDC();
  const int px = round_px(x_to_px(x));
  const int py = round_px(y_to_px(y));
  const COLORREF c = colorref(color.value_or(fore_color_));
  if (draw_width_ <= 1) {
    SetPixel(dc, px, py, c);
  } else {
    DcObjects objects(dc);
    objects.select(CreatePen(PS_SOLID, 1, c));
    objects.select(CreateSolidBrush(c));
    const int r = draw_width_ / 2;
    Ellipse(dc, px - r, py - r, px - r + draw_width_, py - r + draw_width_);
  }
  current_x_ = x;
  current_y_ = y;
  show_pixels();
}

void Container::Line(float x1, float y1, float x2, float y2, std::optional<OLE_COLOR> color,
                     int flags) {
  HDC dc = hDC();
  const COLORREF c = colorref(color.value_or(fore_color_));
  const int ax = round_px(x_to_px(x1)), ay = round_px(y_to_px(y1));
  const int bx = round_px(x_to_px(x2)), by = round_px(y_to_px(y2));
  const int old_rop = SetROP2(dc, draw_mode_);
  {
    DcObjects objects(dc);
    objects.select(CreatePen(draw_style_, draw_width_, c));
    if (flags == kLine) {
      MoveToEx(dc, ax, ay, nullptr);
      LineTo(dc, bx, by);
    } else {
      if (flags & kBoxFill) {
        objects.select(CreateSolidBrush(c));
      } else if (fill_style_ == 0) {
        objects.select(CreateSolidBrush(colorref(fill_color_)));
      } else {
        objects.select(GetStockObject(NULL_BRUSH), false);
      }
      // A box includes both corners.
      Rectangle(dc, std::min(ax, bx), std::min(ay, by), std::max(ax, bx) + 1,
                std::max(ay, by) + 1);
    }
  }
  SetROP2(dc, old_rop);
  current_x_ = x2;
  current_y_ = y2;
  show_pixels();
}

void Container::Print(std::string_view text, bool stay_on_line) {
  HDC dc = hDC();
  LOGFONT lf = font_.logfont(Screen::dpi());
  DcObjects objects(dc);
  objects.select(CreateFontIndirect(&lf));
  const int old_mode = SetBkMode(dc, font_transparent_ ? TRANSPARENT : OPAQUE);
  const COLORREF old_color = SetTextColor(dc, colorref(fore_color_));
  const COLORREF old_back = SetBkColor(dc, colorref(back_color_));
  TEXTMETRIC tm{};
  GetTextMetrics(dc, &tm);
  const auto lines = split_lines(text);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const int px = round_px(x_to_px(current_x_));
    const int py = round_px(y_to_px(current_y_));
    TextOut(dc, px, py, lines[i]);
    const bool last = i + 1 == lines.size();
    if (last && stay_on_line) {
      SIZE size{};
      GetTextExtentPoint32(dc, lines[i], &size);
      current_x_ = static_cast<float>(px_to_x(px + size.cx));
    } else {
      current_x_ = scale_left_;
      current_y_ = static_cast<float>(px_to_y(py + tm.tmHeight));
    }
  }
  SetBkMode(dc, old_mode);
  SetTextColor(dc, old_color);
  SetBkColor(dc, old_back);
  show_pixels();
}

void Container::PaintPicture(const Picture& picture, float x, float y, std::optional<float> width,
                             std::optional<float> height) {
  HBITMAP bitmap = picture.bitmap();
  if (!bitmap) return;
  const auto bmp = find_object<Bitmap>(bitmap);
  if (!bmp) return;
  const int dx = round_px(x_to_px(x));
  const int dy = round_px(y_to_px(y));
  const int dw = width ? round_px(width_to_px(*width)) : bmp->width();
  const int dh = height ? round_px(height_to_px(*height)) : bmp->height();
  HDC dc = hDC();
  HDC mem = CreateCompatibleDC(dc);
  HGDIOBJ old = SelectObject(mem, bitmap);
  const int old_mode = SetStretchBltMode(dc, COLORONCOLOR);
  StretchBlt(dc, dx, dy, dw, dh, mem, 0, 0, bmp->width(), bmp->height(), SRCCOPY);
  SetStretchBltMode(dc, old_mode);
  SelectObject(mem, old);
  DeleteDC(mem);
  show_pixels();
}

float Container::TextWidth(std::string_view text) {
  HDC dc = GetDC(nullptr);
  LOGFONT lf = font_.logfont(Screen::dpi());
  int widest = 0;
  {
    DcObjects objects(dc);
    objects.select(CreateFontIndirect(&lf));
    for (std::string_view line : split_lines(text)) {
      SIZE size{};
      GetTextExtentPoint32(dc, line, &size);
      widest = std::max<int>(widest, size.cx);
    }
  }
  ReleaseDC(nullptr, dc);
  return static_cast<float>(px_to_width(widest));
}

float Container::TextHeight(std::string_view text) {
  HDC dc = GetDC(nullptr);
  LOGFONT lf = font_.logfont(Screen::dpi());
  TEXTMETRIC tm{};
  {
    DcObjects objects(dc);
    objects.select(CreateFontIndirect(&lf));
    GetTextMetrics(dc, &tm);
  }
  ReleaseDC(nullptr, dc);
  const auto lines = split_lines(text);
  return static_cast<float>(px_to_height(static_cast<double>(tm.tmHeight) * lines.size()));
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
  if (update_region_.isEmpty()) erase_pending_ = false;
}

void Container::update_now() {
  if (!update_region_.isEmpty()) dispatch_paint();
}

void Container::dispatch_paint() {
  paint_posted_ = false;
  if (in_paint_ || update_region_.isEmpty() || !backing_) return;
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
  if (in_paint_) {
    invalidate();
    return;
  }
  invalidate({}, !auto_redraw_);
  dispatch_paint();
  if (surface_ && surface_->isVisible()) surface_->repaint();
}

Control* Container::lightweight_at(QPoint p) const {
  for (auto it = children_.rbegin(); it != children_.rend(); ++it) {
    Control* c = *it;
    if (!c->windowed() && c->Enabled() && c->hit(p)) return c;
  }
  return nullptr;
}

}  // namespace platform
