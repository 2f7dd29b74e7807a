// Drawing methods of containers (forms, picture boxes, user controls): Cls, PSet, Line,
// Print, PaintPicture and the text measures, in the container's scale.
#include "platform/forms/control.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/core/bitmap.h"
#include "platform/forms/app_objects.h"
#include "platform/forms/detail.h"
#include "platform/gdi/blit.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/dc_selection.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/icon.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/text.h"
#include "platform/runtime/rt_error.h"

namespace platform {

using forms_detail::colorref;
using forms_detail::round_px;
using forms_detail::split_lines;

// OleTranslateColor is called with null arguments purely to test the value. A colour it rejects
// raises error 380 before anything has changed, so the old colour and the old drawing both stay.
void Container::set_container_back_color(OLE_COLOR c) {
  if (!OleTranslateColor(c, nullptr, nullptr)) throw rt::RuntimeError(380);
  back_color_ = c;
  // The runtime clears a form or picture box when its back colour changes.
  Cls();
}

// Writes the back colour straight into the backing bitmap's rows, then puts the drawing position
// at the scale's origin. These writes bypass the DC, so the whole client rectangle is handed to
// show_pixels instead of relying on the DC's dirty area.
void Container::Cls() {
  if (const auto bmp = find_object<Bitmap>(backing_)) {
    const COLORREF back = colorref(back_color_);
    // A COLORREF keeps red in its low byte, while the bitmap's pixels keep blue there, so the
    // channels are swapped: RGB(255, 128, 0) is COLORREF 0x000080FF and becomes pixel 0x00FF8000.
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

// The point is a single pixel up to a draw width of 1, and a filled disc above that. The drawing
// position afterwards is the exact x and y passed in, not the rounded pixel.
void Container::PSet(float x, float y, std::optional<OLE_COLOR> color) {
  HDC dc = hDC();
  const int px = round_px(x_to_px(x));
  const int py = round_px(y_to_px(y));
  const COLORREF c = colorref(color.value_or(fore_color_));
  if (draw_width_ <= 1) {
    SetPixel(dc, px, py, c);
  } else {
    DcSelection objects(dc);
    objects.select(CreatePen(PS_SOLID, 1, c));
    objects.select(CreateSolidBrush(c));
    // Right and bottom edges are exclusive. With draw width 5 at pixel 10, r is 2 and the box runs
    // from 8 to 13, covering 8 to 12. An even width cannot be centred: width 4 covers 8 to 11.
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
  // hDC returns the same cached DC from call to call, so the raster operation set here has to be
  // put back before leaving, or later drawing would inherit it.
  const int old_rop = SetROP2(dc, draw_mode_);
  {
    DcSelection objects(dc);
    objects.select(CreatePen(draw_style_, draw_width_, c));
    // A plain line needs flags to equal kLine exactly; other values draw the box spanned by the
    // two points.
    if (flags == kLine) {
      MoveToEx(dc, ax, ay, nullptr);
      LineTo(dc, bx, by);
    } else {
      // A box fill takes the line's colour and overrides the container's fill settings. Otherwise
      // fill style 0 fills with fill_color_, and other styles get a null brush, which leaves the
      // inside untouched.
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

// Draws from the current position and leaves that position ready for the next call. Text mode and
// both colours are saved first and restored at the end, because the DC outlives the call.
void Container::Print(std::string_view text, bool stay_on_line) {
  HDC dc = hDC();
  LOGFONT lf = font_.logfont(Screen::dpi());
  DcSelection objects(dc);
  objects.select(CreateFontIndirect(&lf));
  const int old_mode = SetBkMode(dc, font_transparent_ ? TRANSPARENT : OPAQUE);
  const COLORREF old_color = SetTextColor(dc, colorref(fore_color_));
  const COLORREF old_back = SetBkColor(dc, colorref(back_color_));
  TEXTMETRIC tm{};
  GetTextMetrics(dc, &tm);
  const auto lines = split_lines(text);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // The position is converted afresh for each line, since the previous turn of the loop has
    // moved it.
    const int px = round_px(x_to_px(current_x_));
    const int py = round_px(y_to_px(current_y_));
    TextOut(dc, px, py, lines[i]);
    const bool last = i + 1 == lines.size();
    // Staying on the line affects the last line alone. Printing two lines this way moves down once
    // after the first, then leaves x just behind the second with y unchanged.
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

namespace {

// The part of an icon that a stretch of (sx, sy, sw, sh) onto dw x dh pixels samples, as a new
// icon of dw x dh: destination pixel i takes source pixel floor((2i + 1) * sw / (2 * dw)), and a
// sample outside the icon is transparent.
HICON sampled_icon(const gdi::IconImage& image, int sx, int sy, int sw, int sh, int dw, int dh) {
  gdi::IconImage part;
  part.is_icon = image.is_icon;
  part.width = dw;
  part.height = dh;
  part.monochrome = image.monochrome;
  part.has_alpha = image.has_alpha;
  const std::size_t n = static_cast<std::size_t>(dw) * static_cast<std::size_t>(dh);
  // Mask value 1 is transparent, so pixels skipped by the range checks below stay see-through.
  part.and_mask.assign(n, 1);
  if (image.monochrome) {
    part.xor_mask.assign(n, 0);
  } else {
    part.color.assign(n, 0);
  }
  for (int y = 0; y < dh; ++y) {
    // Samples at pixel centres in 64-bit arithmetic. Shrinking 4 source rows to 2 takes rows 1 and
    // 3; stretching 2 rows to 4 takes 0, 0, 1, 1. The division equals a floor because PaintPicture
    // lets no zero or negative size through to here.
    const std::int64_t v = sy + (2 * static_cast<std::int64_t>(y) + 1) * sh / (2 * dh);
    if (v < 0 || v >= image.height) continue;
    for (int x = 0; x < dw; ++x) {
      const std::int64_t u = sx + (2 * static_cast<std::int64_t>(x) + 1) * sw / (2 * dw);
      if (u < 0 || u >= image.width) continue;
      const std::size_t from = static_cast<std::size_t>(v * image.width + u);
      const std::size_t to = static_cast<std::size_t>(y) * static_cast<std::size_t>(dw) +
                             static_cast<std::size_t>(x);
      part.and_mask[to] = image.and_mask[from];
      if (image.monochrome) {
        part.xor_mask[to] = image.xor_mask[from];
      } else {
        part.color[to] = image.color[from];
      }
    }
  }
  return gdi::make_icon(std::move(part));
}

}  // namespace

void Container::PaintPicture(const Picture& picture, float x, float y, std::optional<float> width,
                             std::optional<float> height, std::optional<float> x2,
                             std::optional<float> y2, std::optional<float> width2,
                             std::optional<float> height2) {
  int pw = 0, ph = 0;
  std::shared_ptr<const Bitmap> bmp;
  std::shared_ptr<const gdi::Icon> icon;
  if (HBITMAP bitmap = picture.bitmap()) {
    bmp = find_object<Bitmap>(bitmap);
    if (!bmp) return;
    pw = bmp->width();
    ph = bmp->height();
  } else if (HICON handle = picture.icon()) {
    icon = gdi::find_icon(handle);
    if (!icon) return;
    pw = icon->image().width;
    ph = icon->image().height;
  } else {
    return;
  }
  // Source offsets are distances, so the scale's origin is not subtracted from them, unlike the
  // destination point below. An omitted source size means the rest of the picture: a 100 pixel
  // wide picture with an offset of 30 gives 70. An omitted destination size means no stretching.
  const int sx = x2 ? round_px(width_to_px(*x2)) : 0;
  const int sy = y2 ? round_px(height_to_px(*y2)) : 0;
  const int sw = width2 ? round_px(width_to_px(*width2)) : pw - sx;
  const int sh = height2 ? round_px(height_to_px(*height2)) : ph - sy;
  const int dx = round_px(x_to_px(x));
  const int dy = round_px(y_to_px(y));
  const int dw = width ? round_px(width_to_px(*width)) : sw;
  const int dh = height ? round_px(height_to_px(*height)) : sh;
  HDC dc = hDC();
  if (bmp) {
    // StretchBlt reads from a DC, so the bitmap is selected into a temporary one. The previous
    // object goes back in before that DC is deleted, which leaves the picture's bitmap unselected.
    HDC mem = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(mem, picture.bitmap());
    const int old_mode = SetStretchBltMode(dc, COLORONCOLOR);
    StretchBlt(dc, dx, dy, dw, dh, mem, sx, sy, sw, sh, SRCCOPY);
    SetStretchBltMode(dc, old_mode);
    SelectObject(mem, old);
    DeleteDC(mem);
  } else {
    // An icon part is drawn forwards only, and no larger than an icon may be.
    if (dw <= 0 || dh <= 0 || sw <= 0 || sh <= 0 || dw > gdi::kMaxIconSide ||
        dh > gdi::kMaxIconSide) {
      return;
    }
    HICON part = sampled_icon(icon->image(), sx, sy, sw, sh, dw, dh);
    if (!part) return;
    // The part already has its final size, so zero width and height without DI_DEFAULTSIZE draw it
    // unscaled. It is a temporary icon and is destroyed right after.
    DrawIconEx(dc, dx, dy, part, 0, 0, 0, nullptr, DI_NORMAL);
    DestroyIcon(part);
  }
  show_pixels();
}

// Measures on a screen DC rather than through hDC, so asking for a width neither creates the
// container's DC nor posts a flush. The result is the widest line, as a distance without the
// scale's origin.
float Container::TextWidth(std::string_view text) {
  HDC dc = GetDC(nullptr);
  LOGFONT lf = font_.logfont(Screen::dpi());
  int widest = 0;
  {
    // The inner block destroys the DcSelection before the DC it refers to is released.
    DcSelection objects(dc);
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

// Counts the font's full line height for each line, whatever the text: three lines of 16 pixels
// are 48 pixels, or 720 units at 15 twips per pixel.
float Container::TextHeight(std::string_view text) {
  HDC dc = GetDC(nullptr);
  LOGFONT lf = font_.logfont(Screen::dpi());
  TEXTMETRIC tm{};
  {
    DcSelection objects(dc);
    objects.select(CreateFontIndirect(&lf));
    GetTextMetrics(dc, &tm);
  }
  ReleaseDC(nullptr, dc);
  const auto lines = split_lines(text);
  return static_cast<float>(px_to_height(static_cast<double>(tm.tmHeight) * lines.size()));
}

}  // namespace platform
