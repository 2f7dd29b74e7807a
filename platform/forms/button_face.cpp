#include "platform/forms/button_face.h"

#include <QBrush>
#include <QFontMetrics>
#include <QIcon>
#include <QPainter>
#include <QPen>
#include <QPolygon>

#include "platform/forms/detail.h"

namespace platform::forms_detail {

namespace {

QColor sys_color(int index) { return qcolor(0x80000000u | static_cast<OLE_COLOR>(index)); }

void ring(QPainter& p, const QRect& r, int inset, const QColor& top_left,
          const QColor& bottom_right) {
  const QRect e = r.adjusted(inset, inset, -inset, -inset);  // right() is the last column
  p.setPen(top_left);
  p.drawLine(e.topLeft(), e.topRight());
  p.drawLine(e.topLeft(), e.bottomLeft());
  p.setPen(bottom_right);
  p.drawLine(e.bottomLeft(), e.bottomRight());
  p.drawLine(e.topRight(), e.bottomRight());
}

}  // namespace

void draw_focus_rect(QPainter& p, const QRect& r) {
  if (r.isEmpty()) return;
  QPolygon dots;
  const auto dot = [&dots](int x, int y) {
    if (((x + y) & 1) == 0) dots << QPoint(x, y);
  };
  for (int x = r.left(); x <= r.right(); ++x) {
    dot(x, r.top());
    if (r.bottom() != r.top()) dot(x, r.bottom());
  }
  for (int y = r.top() + 1; y < r.bottom(); ++y) {
    dot(r.left(), y);
    if (r.right() != r.left()) dot(r.right(), y);
  }
  p.save();
  p.setRenderHint(QPainter::Antialiasing, false);
  // A container's surface copies its backing image, whose pixels carry no alpha: opaque black
  // laid under them first makes them opaque without changing their colour, so that white in
  // difference mode then turns each colour into its inverse, as an XOR with white would.
  p.setCompositionMode(QPainter::CompositionMode_DestinationOver);
  p.setPen(QPen(Qt::black, 1));
  p.drawPoints(dots);
  p.setCompositionMode(QPainter::CompositionMode_Difference);
  p.setPen(QPen(Qt::white, 1));
  p.drawPoints(dots);
  p.restore();
}

QRegion focus_rect_region(const QRect& r) {
  if (r.isEmpty()) return {};
  QRegion ring(r);
  if (r.width() > 2 && r.height() > 2) ring -= QRegion(r.adjusted(1, 1, -1, -1));
  return ring;
}

void draw_3d_edge(QPainter& p, const QRect& r, bool sunken, int depth) {
  if (depth <= 0) return;
  if (sunken) {
    ring(p, r, 0, sys_color(COLOR_3DSHADOW), sys_color(COLOR_3DHIGHLIGHT));
    if (depth > 1) ring(p, r, 1, sys_color(COLOR_3DDKSHADOW), sys_color(COLOR_3DLIGHT));
  } else {
    ring(p, r, 0, sys_color(COLOR_3DHIGHLIGHT), sys_color(COLOR_3DDKSHADOW));
    if (depth > 1) ring(p, r, 1, sys_color(COLOR_3DLIGHT), sys_color(COLOR_3DSHADOW));
  }
}

void paint_graphical_face(QPainter& p, const QRect& r, const Graphical_Face& face) {
  const bool sunken = face.on || face.pressed;
  p.save();
  p.setClipRect(r);
  p.fillRect(r, face.back);
  // A button that stays in shows a stippled lighter back, so it reads as on even where its
  // picture covers most of the face.
  if (face.on) p.fillRect(r, QBrush(sys_color(COLOR_3DHIGHLIGHT), Qt::Dense4Pattern));
  draw_3d_edge(p, r, sunken);

  QRect inside = r.adjusted(2, 2, -2, -2);
  if (sunken) inside.translate(1, 1);
  constexpr int text_flags = Qt::AlignHCenter | Qt::AlignBottom | Qt::TextShowMnemonic;
  int caption_height = 0;
  if (!face.caption.isEmpty()) {
    p.setFont(face.font);
    const QFontMetrics metrics(face.font);
    caption_height = metrics.boundingRect(inside, text_flags, face.caption).height();
    p.setPen(face.enabled ? face.fore : sys_color(COLOR_GRAYTEXT));
    if (face.picture.isNull()) {
      p.drawText(inside, Qt::AlignCenter | Qt::TextShowMnemonic, face.caption);
    } else {
      p.drawText(QRect(inside.left(), inside.bottom() - caption_height + 1, inside.width(),
                       caption_height),
                 text_flags, face.caption);
    }
  }
  if (!face.picture.isNull()) {
    const QPixmap shown =
        face.enabled ? face.picture
                     : QIcon(face.picture).pixmap(face.picture.size(), QIcon::Disabled);
    const QRect room = inside.adjusted(0, 0, 0, -caption_height);
    p.drawPixmap(room.left() + (room.width() - shown.width()) / 2,
                 room.top() + (room.height() - shown.height()) / 2, shown);
  }
  p.restore();
  if (face.focused) draw_focus_rect(p, button_focus_rect(r));
}

}  // namespace platform::forms_detail
