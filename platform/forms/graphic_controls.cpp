// The lightweight graphic controls: Image, Shape and Line, drawn by their container.
#include "platform/forms/controls.h"

#include <algorithm>
#include <cmath>

#include <QPainter>

#include "platform/forms/app_objects.h"
#include "platform/forms/cursors.h"
#include "platform/forms/detail.h"
#include "platform/runtime/rt_error.h"

namespace platform {

using forms_detail::qcolor;

// ---------------------------------------------------------------------------------------
// Image, Shape, Line

Image::Image(Container& parent, std::string name, int index)
    : Control(ControlKind::Image, parent, std::move(name), index) {}

// Without Stretch, a picture that has a handle gives the control its own size, and the top left
// corner stays where it is. HIMETRIC counts 2540 units to the inch, so a picture 2540 wide becomes
// 96 pixels at 96 dpi. A null picture leaves the rectangle as it was.
void Image::set_Picture(std::shared_ptr<platform::Picture> picture) {
  picture_ = std::move(picture);
  if (!stretch_ && picture_ && picture_->Handle()) {
    QRect r = rect_;
    r.setSize(QSize(himetric_to_pixels(picture_->Width(), Screen::dpi()),
                    himetric_to_pixels(picture_->Height(), Screen::dpi())));
    set_pixel_rect(r);
  }
  update_container();
}

void Image::set_Stretch(bool v) {
  stretch_ = v;
  update_container();
}

// The range is checked before the store, so a rejected value leaves the old style in force; the
// setters of Shape and Line below keep the same order.
void Image::set_BorderStyle(int s) {
  if (s < 0 || s > 1) throw rt::RuntimeError(380);
  border_style_ = s;
  update_container();
}

void Image::paint_lightweight(QPainter& p) {
  // An unstretched picture is drawn at its natural size and would run over its neighbours if it is
  // larger than the control.
  p.setClipRect(rect_);
  if (picture_) {
    if (auto image = picture_image(*picture_)) {
      if (stretch_) {
        p.drawImage(rect_, *image);
      } else {
        p.drawImage(rect_.topLeft(), *image);
      }
    }
  }
  // Drawn after the picture, which would otherwise cover the frame.
  if (border_style_) {
    p.setPen(qcolor(0x80000008u));
    // With a one-pixel pen drawRect covers one pixel more than the given width and height: a
    // control 100 wide passes 99 and has its columns 0 to 99 framed.
    p.drawRect(rect_.adjusted(0, 0, -1, -1));
  }
}

Shape::Shape(Container& parent, std::string name, int index)
    : Control(ControlKind::Shape, parent, std::move(name), index) {
  back_color_ = 0x80000005u;
}

void Shape::set_Shape(int shape) {
  if (shape < 0 || shape > 5) throw rt::RuntimeError(380);
  shape_ = shape;
  update_container();
}
void Shape::set_BorderColor(OLE_COLOR c) {
  // The translation serves only as a check of the value: the colour is stored as given and
  // converted at each paint.
  if (!OleTranslateColor(c, nullptr, nullptr)) throw rt::RuntimeError(380);
  border_color_ = c;
  update_container();
}
void Shape::set_BorderStyle(int s) {
  if (s < 0 || s > 6) throw rt::RuntimeError(380);
  border_style_ = s;
  update_container();
}
void Shape::set_BorderWidth(int w) {
  // Zero is refused here; an outline is turned off through border style 0.
  if (w < 1 || w > 8192) throw rt::RuntimeError(380);
  border_width_ = w;
  update_container();
}
void Shape::set_FillColor(OLE_COLOR c) {
  if (!OleTranslateColor(c, nullptr, nullptr)) throw rt::RuntimeError(380);
  fill_color_ = c;
  update_container();
}
void Shape::set_FillStyle(int s) {
  if (s < 0 || s > 7) throw rt::RuntimeError(380);
  fill_style_ = s;
  update_container();
}
void Shape::set_BackStyle(int s) {
  if (s < 0 || s > 1) throw rt::RuntimeError(380);
  back_style_ = s;
  update_container();
}

namespace {
// Styles 1 and 6 both come out solid. Style 0 never arrives, because both painters return before
// they build a pen.
Qt::PenStyle pen_style(int border_style) {
  switch (border_style) {
    case 2: return Qt::DashLine;
    case 3: return Qt::DotLine;
    case 4: return Qt::DashDotLine;
    case 5: return Qt::DashDotDotLine;
    default: return Qt::SolidLine;
  }
}
}  // namespace

void Shape::paint_lightweight(QPainter& p) {
  QRect r = rect_;
  if (shape_ == vbShapeSquare || shape_ == vbShapeCircle || shape_ == vbShapeRoundedSquare) {
    const int side = std::min(r.width(), r.height());
    // The largest square that fits, centred: in a rectangle of 100 by 60 the side is 60 and the
    // left edge moves in by 20.
    r = QRect(r.left() + (r.width() - side) / 2, r.top() + (r.height() - side) / 2, side, side);
  }
  p.setRenderHint(QPainter::Antialiasing, false);
  // Draws with whatever pen and brush are set at the time, so interior and outline share one
  // geometry; set both before each call.
  auto figure = [&](const QRect& box) {
    switch (shape_) {
      case vbShapeOval:
      case vbShapeCircle: p.drawEllipse(box); break;
      case vbShapeRoundedRectangle:
      case vbShapeRoundedSquare: {
        // A quarter of the shorter side: a box of 80 by 40 gets corners of radius 10.
        const int radius = std::min(box.width(), box.height()) / 4;
        p.drawRoundedRect(box, radius, radius);
        break;
      }
      default: p.drawRect(box); break;
    }
  };
  // The interior: back colour when opaque, then the fill.
  p.setPen(Qt::NoPen);
  const QRect inside = r.adjusted(0, 0, -1, -1);
  if (back_style_ == 1) {
    p.setBrush(qcolor(back_color_));
    if (shape_ == vbShapeRectangle || shape_ == vbShapeSquare) {
      // Fills the whole rectangle; without a pen, the reduced box would leave the last row and
      // column bare.
      p.fillRect(r, qcolor(back_color_));
    } else {
      figure(inside);
    }
  }
  // Comes after the back colour and so covers it where both apply.
  if (fill_style_ == 0) {
    p.setBrush(qcolor(fill_color_));
    if (shape_ == vbShapeRectangle || shape_ == vbShapeSquare) {
      p.fillRect(r, qcolor(fill_color_));
    } else {
      figure(inside);
    }
  }
  // The interior is painted by now, so a shape without a border still shows its fill.
  if (border_style_ == 0) return;
  // The outline lies inside the shape's rectangle: a 1-pixel border covers its outermost
  // pixels.
  p.setBrush(Qt::NoBrush);
  QPen pen(qcolor(border_color_));
  pen.setStyle(pen_style(border_style_));
  if (border_width_ <= 1) {
    // Width 0 is Qt's cosmetic pen, one device pixel wide under any scaling.
    pen.setWidth(0);
    p.setPen(pen);
    figure(inside);
  } else {
    pen.setWidth(border_width_);
    // Qt's default join would bevel the corners of a thick rectangle.
    pen.setJoinStyle(Qt::MiterJoin);
    p.setPen(pen);
    // The pen straddles the path, so the path moves in by half the width, the odd pixel going to
    // the right and bottom. With width 5 on a shape 100 wide, it runs at 2 and 97 and covers
    // columns 0 to 4 and 95 to 99.
    const int inset = border_width_ / 2;
    figure(r.adjusted(inset, inset, -(border_width_ - inset), -(border_width_ - inset)));
  }
}

Line::Line(Container& parent, std::string name, int index)
    : Control(ControlKind::Line, parent, std::move(name), index) {}

// The end points are kept in whole pixels, so a value read back may differ from the one set: at 15
// units to a pixel, 100 is stored as 7 pixels and reads as 105.
float Line::X1() const { return static_cast<float>(container_->px_to_x(a_.x())); }
float Line::Y1() const { return static_cast<float>(container_->px_to_y(a_.y())); }
float Line::X2() const { return static_cast<float>(container_->px_to_x(b_.x())); }
float Line::Y2() const { return static_cast<float>(container_->px_to_y(b_.y())); }

namespace {
// In the default rounding mode halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
int px_of(double v) { return static_cast<int>(std::nearbyint(v)); }
}  // namespace

void Line::set_X1(float v) {
  a_.setX(px_of(container_->x_to_px(v)));
  update_rect();
}
void Line::set_Y1(float v) {
  a_.setY(px_of(container_->y_to_px(v)));
  update_rect();
}
void Line::set_X2(float v) {
  b_.setX(px_of(container_->x_to_px(v)));
  update_rect();
}
void Line::set_Y2(float v) {
  b_.setY(px_of(container_->y_to_px(v)));
  update_rect();
}
void Line::set_BorderColor(OLE_COLOR c) {
  if (!OleTranslateColor(c, nullptr, nullptr)) throw rt::RuntimeError(380);
  border_color_ = c;
  update_container();
}
void Line::set_BorderWidth(int w) {
  if (w < 1 || w > 8192) throw rt::RuntimeError(380);
  border_width_ = w;
  // The rectangle's margin depends on the width, so a repaint alone would not be enough.
  update_rect();
}
void Line::set_BorderStyle(int s) {
  if (s < 0 || s > 6) throw rt::RuntimeError(380);
  border_style_ = s;
  update_container();
}

// The end points may lie in any order, hence the normalizing. The margin holds the thickness of
// the pen and gives a level line some height: from (10,10) to (50,10) at width 3, the rectangle
// spans 7 to 53 across and 7 to 13 down.
void Line::update_rect() {
  const int pad = border_width_;
  set_pixel_rect(QRect(a_, b_).normalized().adjusted(-pad, -pad, pad, pad));
  update_container();
}

void Line::paint_lightweight(QPainter& p) {
  if (border_style_ == 0) return;
  QPen pen(qcolor(border_color_));
  pen.setStyle(pen_style(border_style_));
  pen.setWidth(border_width_ <= 1 ? 0 : border_width_);
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setPen(pen);
  // Drawn from the end points, since the rectangle no longer tells which diagonal the line
  // follows.
  p.drawLine(a_, b_);
}

}  // namespace platform
