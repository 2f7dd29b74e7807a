// One drawing step of the grid on its own window: the window's DC with the grid's font
// selected, brushes made as they are first needed and deleted with the step, text drawn
// transparently, and the named glyph bitmaps loaded for each drawing. Colours are OLE colours;
// system colours are translated (an untranslatable colour draws black). Releasing the DC at
// the end shows what was drawn.
#pragma once

#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/handles.h"
#include "platform/core/picture.h"
#include "platform/gdi/gdi_types.h"
#include "platform/runtime/rt_variant.h"

namespace platform {
struct StdFont;
}

namespace korvo {

namespace rt = platform::rt;

class Grid_Painter {
 public:
  // No DC (a window without a backing image) leaves the painter unusable: ok() is false.
  Grid_Painter(platform::HWND window, const platform::StdFont& font);
  ~Grid_Painter();
  Grid_Painter(const Grid_Painter&) = delete;
  Grid_Painter& operator=(const Grid_Painter&) = delete;

  bool ok() const { return dc_ != nullptr; }
  static platform::COLORREF Rgb(rt::Long ole_color);

  // FillRect of (left, top, right, bottom), right and bottom excluded.
  void Fill(int left, int top, int right, int bottom, rt::Long ole_color);
  void Frame(int left, int top, int right, int bottom, rt::Long ole_color);
  // A black backward-diagonal hatch over a white ground.
  void Hatch(int left, int top, int right, int bottom);
  // DrawText with the flags, in the colour, over what is there.
  void Text(std::string_view text, int left, int top, int right, int bottom,
            platform::UINT flags, rt::Long ole_color);
  // Copies a w x h frame at source x of the named bitmap to (x, y) with the raster operation.
  void Glyph(std::string_view bitmap, int source_x, int w, int h, int x, int y,
             platform::DWORD rop);
  // A picture at its own size in pixels (w x h) at (x, y).
  void Picture(const platform::Picture& picture, int x, int y, int w, int h);

 private:
  platform::HBRUSH Brush(platform::COLORREF color);

  platform::HWND window_;
  platform::HDC dc_ = nullptr;
  platform::HFONT font_ = nullptr;
  platform::HGDIOBJ old_font_ = nullptr;
  std::vector<std::pair<platform::COLORREF, platform::HBRUSH>> brushes_;
};

}  // namespace korvo
