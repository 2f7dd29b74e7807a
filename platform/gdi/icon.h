// Icons and cursors: an AND mask with either a colour image or, for monochrome cursors, an
// XOR image below the mask in one double-height 1-bit bitmap; and a hotspot.
//
// Drawing follows the mask rule, destination AND mask then XOR image, so pixels whose mask
// and image bits are both set invert what lies below. A 32-bit colour image with any non-zero
// alpha is blended instead, as (s * a + d * (255 - a) + 127) / 255 per channel.
//
// As on Windows, a cursor is an icon whose ICONINFO says fIcon = false: both have HICON
// handles, so cursors go into icon pictures and through GetIconInfo like icons.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/core/handles.h"
#include "platform/gdi/font.h"
#include "platform/gdi/gdi_types.h"

namespace platform {

struct ICONINFO {
  bool fIcon;  // false for a cursor
  DWORD xHotspot;
  DWORD yHotspot;
  HBITMAP hbmMask;   // AND mask; for a monochrome cursor the AND mask above the XOR image
  HBITMAP hbmColor;  // null for a monochrome cursor
};

// DrawIconEx flags.
inline constexpr UINT DI_MASK = 0x0001;
inline constexpr UINT DI_IMAGE = 0x0002;
inline constexpr UINT DI_NORMAL = 0x0003;
inline constexpr UINT DI_COMPAT = 0x0004;
inline constexpr UINT DI_DEFAULTSIZE = 0x0008;

// DrawState types and states.
inline constexpr UINT DST_COMPLEX = 0x0000;
inline constexpr UINT DST_TEXT = 0x0001;
inline constexpr UINT DST_PREFIXTEXT = 0x0002;
inline constexpr UINT DST_ICON = 0x0003;
inline constexpr UINT DST_BITMAP = 0x0004;
inline constexpr UINT DSS_NORMAL = 0x0000;
inline constexpr UINT DSS_DISABLED = 0x0020;

using DRAWSTATEPROC = bool (*)(HDC hdc, LPARAM lData, WPARAM wData, int cx, int cy);

namespace gdi {

// An icon's pixels, row by row from the top.
struct IconImage {
  bool is_icon = true;
  POINT hotspot{0, 0};
  int width = 0;
  int height = 0;
  bool monochrome = false;
  std::vector<std::uint8_t> and_mask;  // 0 or 1 per pixel
  std::vector<std::uint8_t> xor_mask;  // monochrome: 0 or 1 per pixel
  std::vector<std::uint32_t> color;    // colour: 0xAARRGGBB per pixel, alpha not premultiplied
  bool has_alpha = false;              // some alpha is not zero: blend instead of masking
};

class Icon final : public Object {
 public:
  static constexpr ObjectKind kKind = ObjectKind::Icon;
  explicit Icon(IconImage image) : image_(std::move(image)) {}
  ObjectKind kind() const override { return kKind; }
  std::optional<PixelSize> pixel_size() const override {
    return PixelSize{image_.width, image_.height};
  }
  const IconImage& image() const { return image_; }

 private:
  IconImage image_;
};

// The largest icon or cursor side accepted.
inline constexpr int kMaxIconSide = 4096;

// A new icon handle holding the image; null when the image is inconsistent (sizes, vector
// lengths) or too large.
HICON make_icon(IconImage image);
std::shared_ptr<const Icon> find_icon(HICON icon);

// The cursor as a display shows it: 32-bit 0xAARRGGBB pixels with straight alpha. Pixels
// that would invert the screen show black, and the transparent pixels beside them white, as
// a display cursor cannot invert.
struct CursorImage {
  int width = 0;
  int height = 0;
  POINT hotspot{0, 0};
  std::vector<std::uint32_t> argb;
};
std::optional<CursorImage> cursor_image(HICON cursor);

}  // namespace gdi

// Copies the bitmaps. A mask pixel is 1 where it is white. A monochrome cursor's mask must
// be of even height. Null for a missing or dead mask, sizes that differ, or icons larger than
// kMaxIconSide.
HICON CreateIconIndirect(const ICONINFO* piconinfo);
// New copies of the mask (a monochrome device bitmap) and of the colour image (a 32-bit
// top-down section keeping the alpha); the caller deletes them.
bool GetIconInfo(HICON hIcon, ICONINFO* piconinfo);
HICON CopyIcon(HICON hIcon);
bool DestroyIcon(HICON hIcon);
bool DestroyCursor(HICON hCursor);

// DrawIconEx draws at cxWidth x cyWidth (0: the image's own size, or 32 with
// DI_DEFAULTSIZE), each pixel sampling the image as StretchBlt does. DI_NORMAL applies the
// mask then the image (or blends an image with alpha), DI_MASK or DI_IMAGE alone copy that
// part. A brush first fills the area.
bool DrawIcon(HDC hdc, int X, int Y, HICON hIcon);
bool DrawIconEx(HDC hdc, int xLeft, int yTop, HICON hIcon, int cxWidth, int cyWidth,
                UINT istepIfAniCur, HBRUSH hbrFlickerFreeDraw, UINT diFlags);

// DST_ICON (lData the icon's handle value) and DST_BITMAP (lData the bitmap's), at their own
// size, cropped to cx x cy when those are not 0. DSS_NORMAL draws them as they are;
// DSS_DISABLED paints their dark opaque pixels (luma below half) in the button highlight
// colour one pixel right and down, then in the button shadow colour in place, and leaves the
// others. Other types and states give false.
bool DrawState(HDC hdc, HBRUSH hbrFore, DRAWSTATEPROC qfnCallBack, LPARAM lData, WPARAM wData,
               int x, int y, int cx, int cy, UINT uFlags);

}  // namespace platform
