/*
 * Wraps a bitmap or icon handle in a shared Picture and converts its pixel size to HIMETRIC once,
 * at creation. The factory checks the handle against the handle table before it builds anything.
 * Later calls look the handle up again, so a handle deleted elsewhere reads as null, while the
 * stored size stays.
 */
#include "platform/core/picture.h"

#include <limits>

namespace platform {
namespace {

// n / d rounded half to even, for d > 0, clamped to the 32-bit range.
std::int32_t divide_half_even(std::int64_t n, std::int64_t d) {
  // Division truncates toward zero, so a negative remainder is shifted first: -5 / 2 gives q = -2,
  // r = -1, then q = -3, r = 1. That is exactly half and q is odd, so the result is -2.
  std::int64_t q = n / d;
  std::int64_t r = n % d;
  if (r < 0) {  // make the remainder non-negative so the halfway test below is one case
    r += d;
    --q;
  }
  if (2 * r > d || (2 * r == d && (q & 1) != 0)) ++q;
  if (q > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
  if (q < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(q);
}

// Keeps the products below 2^63 whatever the caller passes.
constexpr std::int64_t kLargest = std::int64_t{1} << 48;
std::int64_t clamp(std::int64_t v) { return v > kLargest ? kLargest : v < -kLargest ? -kLargest : v; }

}  // namespace

std::int32_t pixels_to_himetric(std::int64_t pixels, int dpi) {
  if (dpi <= 0) return 0;
  // At 96 dpi, 100 pixels give 254000 / 96 = 2645.83, rounded to 2646.
  return divide_half_even(clamp(pixels) * 2540, dpi);
}

std::int32_t himetric_to_pixels(std::int64_t himetric, int dpi) {
  if (dpi <= 0) return 0;
  return divide_half_even(clamp(himetric) * dpi, 2540);
}

Picture::Picture(short type, std::uintptr_t handle, bool own, PixelSize size)
    : type_(type),
      handle_(handle),
      own_(own),
      width_(pixels_to_himetric(size.width)),
      height_(pixels_to_himetric(size.height)) {}

Picture::~Picture() {
  if (!own_) return;
  // A bitmap still selected into a DC is refused and stays, counted as a leak.
  if (type_ == PICTYPE_BITMAP) remove_object(handle_from_value<HBITMAP>(handle_));
  if (type_ == PICTYPE_ICON) remove_object(handle_from_value<HICON>(handle_));
}

HBITMAP Picture::bitmap() const {
  if (type_ != PICTYPE_BITMAP) return nullptr;
  const HBITMAP h = handle_from_value<HBITMAP>(handle_);
  // The lookup also checks the kind, and its temporary reference ends here, so the returned handle
  // does not keep the bitmap alive.
  return find_object<Object>(h) ? h : nullptr;
}

HICON Picture::icon() const {
  if (type_ != PICTYPE_ICON) return nullptr;
  const HICON h = handle_from_value<HICON>(handle_);
  return find_object<Object>(h) ? h : nullptr;
}

std::uintptr_t Picture::Handle() const {
  if (type_ == PICTYPE_BITMAP) return handle_value(bitmap());
  if (type_ == PICTYPE_ICON) return handle_value(icon());
  return 0;
}

std::shared_ptr<Picture> OleCreatePictureIndirect(const PICTDESC& desc, bool fOwn) {
  std::shared_ptr<Object> object;
  std::uintptr_t handle = 0;
  switch (desc.picType) {
    case PICTYPE_NONE:
      // An empty picture owns nothing, even when fOwn is true.
      return std::shared_ptr<Picture>(new Picture(PICTYPE_NONE, 0, false, PixelSize{}));
    case PICTYPE_BITMAP:
      object = find_object<Object>(desc.hbitmap);
      handle = handle_value(desc.hbitmap);
      break;
    case PICTYPE_ICON:
      object = find_object<Object>(desc.hicon);
      handle = handle_value(desc.hicon);
      break;
    default:
      return nullptr;
  }
  if (!object) return nullptr;
  // An object that reports no pixel size gives a picture of width and height 0.
  const PixelSize size = object->pixel_size().value_or(PixelSize{});
  return std::shared_ptr<Picture>(new Picture(desc.picType, handle, fOwn, size));
}

}  // namespace platform
