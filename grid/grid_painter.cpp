/*
 * Holds a window's device context for one drawing step and draws the grid's fills, frames, text,
 * glyphs and pictures on it. The constructor gets the context and selects the font; the destructor
 * puts the old font back and releases the context. In between, methods that change the context's
 * colours or background mode restore them before returning, so drawing calls do not depend on
 * their order. Without a context every drawing call returns at once.
 */
#include "grid/grid_painter.h"

#include "grid/grid_glyphs.h"
#include "platform/core/colors.h"
#include "platform/forms/application.h"
#include "platform/forms/control.h"
#include "platform/gdi/blit.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/font.h"
#include "platform/gdi/icon.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/text.h"

namespace korvo {

Grid_Painter::Grid_Painter(platform::HWND window, const platform::StdFont& font)
    : window_(window), dc_(window ? platform::GetDC(window) : nullptr) {
  if (!dc_) return;
  const platform::LOGFONT lf = font.logfont(platform::Screen::dpi());
  font_ = platform::CreateFontIndirect(&lf);
  // The font selected before is kept for the destructor. If no font could be created, the
  // context's own font stays in use.
  if (font_) old_font_ = platform::SelectObject(dc_, font_);
  platform::SetBkMode(dc_, platform::TRANSPARENT);
}

Grid_Painter::~Grid_Painter() {
  if (!dc_) return;
  if (font_) {
    // A font must not be deleted while it is selected into a context, so the old one goes back
    // first.
    platform::SelectObject(dc_, old_font_);
    platform::DeleteObject(font_);
  }
  platform::ReleaseDC(window_, dc_);
  // These brushes are only passed to FillRect and FrameRect, never selected, so they can outlive
  // the context.
  for (const auto& [color, brush] : brushes_) platform::DeleteObject(brush);
}

platform::COLORREF Grid_Painter::Rgb(rt::Long ole_color) {
  platform::COLORREF rgb = 0;
  if (!platform::OleTranslateColor(static_cast<platform::OLE_COLOR>(ole_color), nullptr, &rgb)) {
    return 0;
  }
  return rgb;
}

// Searches by translated colour, so two OLE colours with the same RGB value share one brush. The
// list owns the handles; callers must not delete them.
platform::HBRUSH Grid_Painter::Brush(platform::COLORREF color) {
  for (const auto& [c, brush] : brushes_) {
    if (c == color) return brush;
  }
  const platform::HBRUSH brush = platform::CreateSolidBrush(color);
  brushes_.emplace_back(color, brush);
  return brush;
}

void Grid_Painter::Fill(int left, int top, int right, int bottom, rt::Long ole_color) {
  if (!dc_ || right <= left || bottom <= top) return;
  const platform::RECT r{left, top, right, bottom};
  platform::FillRect(dc_, &r, Brush(Rgb(ole_color)));
}

void Grid_Painter::Frame(int left, int top, int right, int bottom, rt::Long ole_color) {
  if (!dc_ || right <= left || bottom <= top) return;
  const platform::RECT r{left, top, right, bottom};
  platform::FrameRect(dc_, &r, Brush(Rgb(ole_color)));
}

void Grid_Painter::Hatch(int left, int top, int right, int bottom) {
  if (!dc_ || right <= left || bottom <= top) return;
  const platform::HBRUSH hatch = platform::CreateHatchBrush(platform::HS_BDIAGONAL, 0);
  const platform::RECT r{left, top, right, bottom};
  // The constructor set the background mode to transparent, which would leave the gaps between
  // hatch lines unpainted. Text relies on that mode, so it is restored below.
  const int old_mode = platform::SetBkMode(dc_, platform::OPAQUE);
  const platform::COLORREF old_back = platform::SetBkColor(dc_, 0xFFFFFF);
  platform::FillRect(dc_, &r, hatch);
  platform::SetBkColor(dc_, old_back);
  platform::SetBkMode(dc_, old_mode);
  platform::DeleteObject(hatch);
}

void Grid_Painter::Text(std::string_view text, int left, int top, int right, int bottom,
                        platform::UINT flags, rt::Long ole_color) {
  if (!dc_ || text.empty()) return;
  platform::RECT r{left, top, right, bottom};
  const platform::COLORREF old = platform::SetTextColor(dc_, Rgb(ole_color));
  platform::DrawText(dc_, text, &r, flags);
  platform::SetTextColor(dc_, old);
}

void Grid_Painter::Glyph(std::string_view bitmap, int source_x, int w, int h, int x, int y,
                         platform::DWORD rop) {
  if (!dc_) return;
  const platform::HBITMAP glyphs = Load_Grid_Bitmap(bitmap);
  if (!glyphs) return;
  const platform::HDC source = platform::CreateCompatibleDC(dc_);
  const platform::HGDIOBJ old = platform::SelectObject(source, glyphs);
  platform::BitBlt(dc_, x, y, w, h, source, source_x, 0, rop);
  // The bitmap belongs to this call and must be out of the source context before it is deleted.
  platform::SelectObject(source, old);
  platform::DeleteDC(source);
  platform::DeleteObject(glyphs);
}

void Grid_Painter::Picture(const platform::Picture& picture, int x, int y, int w, int h) {
  if (!dc_) return;
  // A bitmap takes precedence over an icon. The bitmap is copied unscaled, the icon is drawn to w
  // x h, and neither handle is deleted here.
  if (const platform::HBITMAP bitmap = picture.bitmap()) {
    const platform::HDC source = platform::CreateCompatibleDC(dc_);
    const platform::HGDIOBJ old = platform::SelectObject(source, bitmap);
    platform::BitBlt(dc_, x, y, w, h, source, 0, 0, platform::SRCCOPY);
    platform::SelectObject(source, old);
    platform::DeleteDC(source);
  } else if (const platform::HICON icon = picture.icon()) {
    platform::DrawIconEx(dc_, x, y, icon, w, h, 0, nullptr, platform::DI_NORMAL);
  }
}

}  // namespace korvo
