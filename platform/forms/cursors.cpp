#include "platform/forms/cursors.h"

#include <cstring>

#include <QPixmap>

#include "platform/core/bitmap.h"
#include "platform/gdi/raster.h"

namespace platform {

bool valid_mouse_pointer(int pointer) {
  return (pointer >= vbDefault && pointer <= vbSizeAll) || pointer == vbCustom;
}

std::optional<QImage> bitmap_image(HBITMAP bitmap) {
  const auto bmp = find_object<Bitmap>(bitmap);
  if (!bmp || bmp->width() <= 0 || bmp->height() <= 0) return std::nullopt;
  QImage image(bmp->width(), bmp->height(), QImage::Format_RGB32);
  if (image.isNull()) return std::nullopt;
  for (int y = 0; y < bmp->height(); ++y) {
    auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
    if (bmp->bits_per_pixel() == 32 && bmp->masks()[0] == 0x00FF0000u &&
        bmp->masks()[1] == 0x0000FF00u && bmp->masks()[2] == 0x000000FFu) {
      const std::uint8_t* row = bmp->row(y);
      for (int x = 0; x < bmp->width(); ++x) {
        out[x] = qRgb(row[4 * x + 2], row[4 * x + 1], row[4 * x]);
      }
      continue;
    }
    for (int x = 0; x < bmp->width(); ++x) {
      const COLORREF c = gdi::raw_to_color(*bmp, gdi::read_raw(*bmp, x, y));
      out[x] = qRgb(GetRValue(c), GetGValue(c), GetBValue(c));
    }
  }
  return image;
}

std::optional<QImage> picture_image(const Picture& picture) {
  if (picture.Type() == PICTYPE_BITMAP) return bitmap_image(picture.bitmap());
  return std::nullopt;
}

QCursor pointer_cursor(int pointer, const std::shared_ptr<Picture>& icon) {
  switch (pointer) {
    case vbCrosshair: return QCursor(Qt::CrossCursor);
    case vbIbeam: return QCursor(Qt::IBeamCursor);
    case vbSizePointer:
    case vbSizeAll: return QCursor(Qt::SizeAllCursor);
    case vbSizeNESW: return QCursor(Qt::SizeBDiagCursor);
    case vbSizeNS: return QCursor(Qt::SizeVerCursor);
    case vbSizeNWSE: return QCursor(Qt::SizeFDiagCursor);
    case vbSizeWE: return QCursor(Qt::SizeHorCursor);
    case vbUpArrow: return QCursor(Qt::UpArrowCursor);
    case vbHourglass: return QCursor(Qt::WaitCursor);
    case vbNoDrop: return QCursor(Qt::ForbiddenCursor);
    case vbArrowHourglass: return QCursor(Qt::BusyCursor);
    case vbArrowQuestion: return QCursor(Qt::WhatsThisCursor);
    case vbCustom:
      if (icon) {
        if (auto image = picture_image(*icon)) {
          // A bitmap has no hotspot: its centre takes the pointer's place.
          return QCursor(QPixmap::fromImage(*image), image->width() / 2, image->height() / 2);
        }
      }
      return QCursor(Qt::ArrowCursor);
    default: return QCursor(Qt::ArrowCursor);
  }
}

}  // namespace platform
