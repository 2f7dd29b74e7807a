/*
 * Fits a bitmap into a rectangle of a picture box and blits it there through a temporary memory
 * device context. The rectangle is first cut to the box's inside, then one scale is chosen for
 * both axes, and only the finished rectangle is converted from the box's units to pixels. Each
 * exit after the context is made deletes it.
 */
#include "foundation/windows/fitted_drawing.h"

#include <cmath>
#include <cstdlib>

#include "foundation/round_long.h"
#include "platform/core/bitmap.h"
#include "platform/forms/controls.h"
#include "platform/gdi/blit.h"
#include "platform/gdi/dc.h"

namespace korvo {

bool Stretch_Bitmap_To_DC(platform::HBITMAP bitmap, platform::PictureBox& box, std::int32_t x,
                          std::int32_t y, std::int32_t width, std::int32_t height) {
  if (bitmap == nullptr) return false;
  const platform::HDC target = box.hDC();
  const platform::HDC memory = platform::CreateCompatibleDC(target);
  if (memory == nullptr) return false;
  platform::BITMAP info{};
  if (platform::GetObject(bitmap, sizeof info, &info) == 0 || info.bmWidth == 0 || info.bmHeight == 0) {
    platform::DeleteDC(memory);
    return false;
  }
  // Magnitudes keep the ratio and the scale positive if a dimension is reported as negative.
  const std::int32_t bitmap_width = std::abs(info.bmWidth);
  const std::int32_t bitmap_height = std::abs(info.bmHeight);

  const float inner_width = box.ScaleWidth();
  const float inner_height = box.ScaleHeight();
  // With an inside of 200 x 100, a rectangle 300 wide and 100 high at x = 0 becomes 200 wide at x
  // = 1. The cut comes before the ratios, so the scale fits what remains.
  if (inner_width < static_cast<float>(width)) {
    width = Round_Long(inner_width);
    x = 1;
  }
  if (inner_height < static_cast<float>(height)) {
    height = Round_Long(inner_height);
    y = 1;
  }

  const platform::HGDIOBJ previous = platform::SelectObject(memory, bitmap);
  if (previous == nullptr) {  // selected into another context
    platform::DeleteDC(memory);
    return false;
  }
  // The tighter axis decides: for a 200 x 100 rectangle and a 400 x 100 bitmap, 2 < 4 picks the
  // width, so the scale is 0.5 and the drawing 200 x 50.
  const float target_ratio = static_cast<float>(width) / static_cast<float>(height);
  const float bitmap_ratio = static_cast<float>(bitmap_width) / static_cast<float>(bitmap_height);
  float scale = target_ratio < bitmap_ratio ? static_cast<float>(width) / static_cast<float>(bitmap_width)
                                            : static_cast<float>(height) / static_cast<float>(bitmap_height);
  if (scale > 375.0f) scale = 375.0f;
  const float drawn_width = scale * static_cast<float>(bitmap_width);
  const float drawn_height = scale * static_cast<float>(bitmap_height);
  const std::int32_t left = x + Round_Long(static_cast<float>(width) - drawn_width) / 2;
  const std::int32_t top = y + Round_Long(static_cast<float>(height) - drawn_height) / 2;

  const int mode = box.ScaleMode();
  platform::SetStretchBltMode(target, platform::COLORONCOLOR);
  const int px_left = Round_Long(box.ScaleX(static_cast<float>(left), mode, platform::vbPixels));
  const int px_top = Round_Long(box.ScaleY(static_cast<float>(top), mode, platform::vbPixels));
  const int px_width = Round_Long(box.ScaleX(drawn_width, mode, platform::vbPixels));
  const int px_height = Round_Long(box.ScaleY(drawn_height, mode, platform::vbPixels));
  platform::StretchBlt(target, px_left, px_top, px_width, px_height, memory, 0, 0, bitmap_width,
                       bitmap_height, platform::SRCCOPY);
  box.show_pixels();

  // The bitmap must leave the context before that is deleted, since a bitmap can be selected into
  // only one context at a time.
  platform::SelectObject(memory, previous);
  platform::DeleteDC(memory);
  return true;
}

}  // namespace korvo
