/*
 * Converts pictures in several forms (encoded files or bytes, bitmap handles, icon handles) into
 * pixels for the resource registry or into Qt images and cursors. Encoded images pass through one
 * shared step that fixes the pixel layout and enforces the size limit, whether they come from a
 * path or from memory. Handles are read into a QImage, which pointer_cursor then turns into a
 * custom cursor. Failure is reported by an empty optional, a lower count or the arrow cursor, not
 * by an exception raised here. install_resource_decoder sets the decoder that the registry uses
 * for paths.
 */
#include "platform/forms/cursors.h"

#include <cstdint>
#include <cstring>
#include <fstream>
#include <sstream>

#include <QPixmap>
#include <QWidget>

#include "platform/core/bitmap.h"
#include "platform/gdi/icon.h"
#include "platform/gdi/raster.h"
#include "platform/gdi/resources.h"

namespace platform {

namespace {

std::optional<resources::DecodedImage> decoded(QImage image) {
  if (image.isNull()) return std::nullopt;
  image = image.convertToFormat(QImage::Format_ARGB32);
  const std::uint64_t bytes = std::uint64_t(image.width()) * std::uint64_t(image.height()) * 4;
  // The conversion can itself yield a null image, so null is tested again here. The size is
  // computed in 64 bits so that large dimensions cannot wrap before the comparison.
  if (image.isNull() || bytes > kMaxSectionBytes) return std::nullopt;
  resources::DecodedImage out;
  out.width = image.width();
  out.height = image.height();
  out.bgra.resize(static_cast<std::size_t>(bytes));
  // ARGB32 words lie in memory as blue, green, red, alpha.
  for (int y = 0; y < image.height(); ++y) {
    // Rows are packed without padding: in a 3 by 2 image each row takes 12 bytes, so row 1 starts
    // at byte 12 of 24.
    std::memcpy(out.bgra.data() + std::size_t(y) * std::size_t(image.width()) * 4,
                image.constScanLine(y), std::size_t(image.width()) * 4);
  }
  return out;
}

}  // namespace

void install_resource_decoder() {
  resources::set_decoder([](const std::string& path) -> std::optional<resources::DecodedImage> {
    return decoded(QImage(QString::fromStdString(path)));
  });
}

std::optional<resources::DecodedImage> decode_image_bytes(const unsigned char* data, std::size_t size) {
  QImage image;
  // The size test must come first, because loadFromData gets the length as an int and a larger
  // value would not survive the cast.
  if (size > static_cast<std::size_t>(INT32_MAX) ||
      !image.loadFromData(data, static_cast<int>(size))) {
    return std::nullopt;
  }
  return decoded(std::move(image));
}

std::size_t register_embedded_images(resources::Kind kind, std::span<const Embedded_Image> images,
                                     POINT hotspot) {
  std::size_t registered = 0;
  for (const Embedded_Image& image : images) {
    auto pixels = decode_image_bytes(image.png, image.size);
    // An image that fails to decode or that the registry turns down is skipped and not counted;
    // the rest are still tried.
    if (pixels && resources::add_image(kind, image.name, std::move(*pixels), hotspot)) ++registered;
  }
  return registered;
}

std::size_t register_resource_folder(const std::string& folder) {
  std::ifstream list(folder + "/resources.txt", std::ios::binary);
  if (!list) return 0;
  std::ostringstream text;
  text << list.rdbuf();
  return resources::add_list(text.str(), folder);
}

bool valid_mouse_pointer(int pointer) {
  // The values 16 to 98 and negative ones are rejected.
  return (pointer >= vbDefault && pointer <= vbSizeAll) || pointer == vbCustom;
}

std::optional<QImage> bitmap_image(HBITMAP bitmap) {
  const auto bmp = find_object<Bitmap>(bitmap);
  if (!bmp || bmp->width() <= 0 || bmp->height() <= 0) return std::nullopt;
  QImage image(bmp->width(), bmp->height(), QImage::Format_RGB32);
  if (image.isNull()) return std::nullopt;
  for (int y = 0; y < bmp->height(); ++y) {
    auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
    // With these masks a pixel lies in memory as blue, green, red and an ignored byte, so it can
    // be read directly: bytes 10 20 30 00 (hex) become 0xFF302010. Other layouts take the slower
    // per-pixel conversion below.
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

namespace {
// An icon or cursor as the display shows it, with its transparency.
std::optional<QImage> icon_image(HICON icon, POINT* hotspot) {
  const auto shown = gdi::cursor_image(icon);
  if (!shown || shown->width <= 0 || shown->height <= 0) return std::nullopt;
  QImage image(shown->width, shown->height, QImage::Format_ARGB32);
  if (image.isNull()) return std::nullopt;
  for (int y = 0; y < shown->height; ++y) {
    // The source offset counts whole pixels, while the copy length counts bytes, hence the factor
    // 4 only there.
    std::memcpy(image.scanLine(y), shown->argb.data() + std::size_t(y) * shown->width,
                4u * static_cast<std::size_t>(shown->width));
  }
  // Written only on success, so after a failure the caller's value is unchanged.
  if (hotspot) *hotspot = shown->hotspot;
  return image;
}
}  // namespace

std::optional<QImage> picture_image(const Picture& picture) {
  if (picture.Type() == PICTYPE_BITMAP) return bitmap_image(picture.bitmap());
  if (picture.Type() == PICTYPE_ICON) return icon_image(picture.icon(), nullptr);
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
      // An icon that yields no image ends at the arrow below; it is not retried as a bitmap.
      if (icon && icon->Type() == PICTYPE_ICON) {
        POINT hot{0, 0};
        if (auto image = icon_image(icon->icon(), &hot)) {
          return QCursor(QPixmap::fromImage(*image), hot.x, hot.y);
        }
      } else if (icon) {
        if (auto image = picture_image(*icon)) {
          // A bitmap has no hotspot: its centre takes the pointer's place.
          return QCursor(QPixmap::fromImage(*image), image->width() / 2, image->height() / 2);
        }
      }
      return QCursor(Qt::ArrowCursor);
    // Default, arrow and icon pointer land here, as do values outside the enumeration.
    default: return QCursor(Qt::ArrowCursor);
  }
}

}  // namespace platform
