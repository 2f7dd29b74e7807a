// zanPicture: the marching ants around the selection and the overlay of blocked pixels.
//
// The outline is worked out once per change of the selection or of the view with whole-bitmap
// monochrome copies: the selection stretched onto a work bitmap one pixel larger on every side
// (selected control pixels set), then ANDed with itself shifted to each of the eight
// neighbours and exclusive-ored with itself, which leaves the selected pixels with an
// unselected or outside neighbour. The animation only moves the stripes' brush origin and
// repaints 20-pixel bands of the view through the outline as a mask.
//
// The view calls Draw_Marching_Ants from a timer. Each call does one bounded pass and returns
// at once, so the view never waits on the clock: input is handled between ticks and the
// processor is idle while the stripes stand still.
#include <algorithm>
#include <limits>

#include "imagelib/exports/pelorix.h"
#include "picture_model/picture_numbers.h"
#include "picture_model/zan_picture.h"
#include "picture_ops/wrappers.h"
#include "platform/core/clock.h"
#include "platform/gdi/blit.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/objects.h"

namespace korvo {

using picture_numbers::Round_Long;
using picture_numbers::Saturate;
using platform::HBITMAP;
using platform::HDC;

namespace {

// P where the source is set, the destination elsewhere; and not (source xor destination).
constexpr platform::DWORD DSPDxax = 0x00E20746;
constexpr platform::DWORD DSxn = 0x00990066;

constexpr std::int32_t Ants_Band_Height = 20;
constexpr float Ants_Step_Seconds = 0.2f;
constexpr std::int32_t Ants_Phases = 8;

void Delete_Uncounted(HBITMAP& bitmap) {
  if (bitmap) platform::DeleteObject(bitmap);
  bitmap = nullptr;
}

// A bitmap selected into a new memory context, given back and the context deleted at the end.
class Memory_DC {
 public:
  explicit Memory_DC(HBITMAP bitmap) : dc_(platform::CreateCompatibleDC(nullptr)) {
    if (dc_ && bitmap) old_ = platform::SelectObject(dc_, bitmap);
  }
  ~Memory_DC() {
    if (old_) platform::SelectObject(dc_, old_);
    if (dc_) platform::DeleteDC(dc_);
  }
  Memory_DC(const Memory_DC&) = delete;
  Memory_DC& operator=(const Memory_DC&) = delete;
  bool ready() const { return old_ != nullptr; }
  HDC get() const { return dc_; }

 private:
  HDC dc_;
  platform::HGDIOBJ old_ = nullptr;
};

std::int32_t Width_Of(const Pixel_Rect& r) {
  return Saturate(static_cast<double>(r.Right) - r.Left + 1);
}
std::int32_t Height_Of(const Pixel_Rect& r) {
  return Saturate(static_cast<double>(r.Bottom) - r.Top + 1);
}

}  // namespace

void zanPicture::Make_Ants_Brush() {
  // Stripes four pixels wide: black where (x + y) mod 8 is below 4.
  HBITMAP tile = Create_Empty_Bitmap(8, 8, 3);
  if (!tile) return;
  {
    const Memory_DC dc(tile);
    if (dc.ready())
      for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
          platform::SetPixel(dc.get(), x, y,
                             (x + y) % 8 < 4 ? platform::RGB(0, 0, 0) : platform::RGB(255, 255, 255));
  }
  // The brush keeps its own copy of the tile's pixels.
  Ants_Pattern_Brush_ = platform::CreatePatternBrush(tile);
  Delete_Bitmap(tile);
}

void zanPicture::Delete_Mask_Bitmaps() {
  Delete_Uncounted(Selection_Bitmap_);
  Delete_Uncounted(Ants_Outline_Bitmap_);
  Delete_Uncounted(Blocking_Overlay_Bitmap_);
}

void zanPicture::set_ShowMarchingAnts(bool New_ShowMarchingAnts) {
  if (New_ShowMarchingAnts == ShowMarchingAnts_) return;
  ShowMarchingAnts_ = New_ShowMarchingAnts;
  Auto_Repaint();
}

void zanPicture::set_ShowBlockingMask(bool New_ShowBlockingMask) {
  if (New_ShowBlockingMask == ShowBlockingMask_) return;
  ShowBlockingMask_ = New_ShowBlockingMask;
  Auto_Repaint();
}

// ---- Outline -----------------------------------------------------------------------------------

void zanPicture::Update_Ants(bool Mask_Changed) {
  if (Mask_Changed) {
    Selection_Changed_ = true;
    MaskChanged.raise();
  }
  if (Selection_Changed_) {
    Delete_Uncounted(Selection_Bitmap_);
    Selection_Bitmap_ = Create_Monochrome_Bitmap_From_Flag_Mask_CPP(
        Selection_Mask_.data(), Mask_Width(Selection_Mask_), Mask_Height(Selection_Mask_));
  }
  if (!Selection_Bitmap_) {
    // No selection to outline (no picture): no ants of an older one are left to show.
    Delete_Uncounted(Ants_Outline_Bitmap_);
    return;
  }
  if (ZoomRatio_ == Ants_Zoom_Ratio_ && ZoomCenterX_ == Ants_Center_X_ &&
      ZoomCenterY_ == Ants_Center_Y_ && Width_ == Ants_Outline_Width_ &&
      Height_ == Ants_Outline_Height_ && !Selection_Changed_)
    return;
  Build_Ants_Outline();
  Selection_Changed_ = false;
}

void zanPicture::Build_Ants_Outline() {
  Ants_Band_Top_ = Top_;
  Ants_Zoom_Ratio_ = ZoomRatio_;
  Ants_Center_X_ = ZoomCenterX_;
  Ants_Center_Y_ = ZoomCenterY_;

  if (!Ants_Outline_Bitmap_ || Ants_Outline_Width_ != Width_ || Ants_Outline_Height_ != Height_) {
    Delete_Uncounted(Ants_Outline_Bitmap_);
    Ants_Outline_Width_ = Width_;
    Ants_Outline_Height_ = Height_;
    if (Width_ > 0 && Height_ > 0) Ants_Outline_Bitmap_ = platform::CreateBitmap(Width_, Height_, 1, 1, nullptr);
  }
  if (!Ants_Outline_Bitmap_ || Width_ > std::numeric_limits<std::int32_t>::max() - 2 ||
      Height_ > std::numeric_limits<std::int32_t>::max() - 2)
    return;
  // The work bitmap: the view with one pixel of margin on every side, black (unselected).
  HBITMAP work = platform::CreateBitmap(Width_ + 2, Height_ + 2, 1, 1, nullptr);
  if (!work) return;

  {
    const Memory_DC selection(Selection_Bitmap_);
    const Memory_DC target(work);
    if (selection.ready() && target.ready()) {
      const HDC b = target.get();
      platform::PatBlt(b, 0, 0, Width_ + 2, Height_ + 2, platform::BLACKNESS);
      // A reduced control pixel is unselected when any pixel it covers is, so the outline
      // stays inside the selection.
      platform::SetStretchBltMode(selection.get(), platform::WHITEONBLACK);
      platform::SetStretchBltMode(b, platform::WHITEONBLACK);
      // One image pixel beyond the view on each side, at any zoom, so the selection going on
      // past the view draws no outline along the view's edges.
      constexpr std::int32_t mx = 1;
      constexpr std::int32_t my = 1;
      const Patch_Mapping mapping = Map_Patch_Rects_Beyond_View(
          ZoomLeft() - static_cast<float>(mx), ZoomTop() - static_cast<float>(my),
          ZoomRight() + static_cast<float>(mx), ZoomBottom() + static_cast<float>(my), mx, my);
      // Only the pixels that show the picture; everything outside it stays unselected, so a
      // selection reaching the picture's edge is outlined along it.
      const platform::RECT extent = Picture_Extent();
      const auto work_x = [&](double x) { return Saturate(x - Left_ + 1); };
      const auto work_y = [&](double y) { return Saturate(y - Top_ + 1); };
      platform::IntersectClipRect(b, work_x(extent.left), work_y(extent.top), work_x(extent.right),
                                  work_y(extent.bottom));
      const Pixel_Rect& s = mapping.Source;
      const Pixel_Rect& d = mapping.Dest;
      if (mapping.has_blocks && Width_Of(s) > 0 && Height_Of(s) > 0 && Width_Of(d) > 0 &&
          Height_Of(d) > 0)
        platform::StretchBlt(b, work_x(d.Left), work_y(d.Top), Width_Of(d), Height_Of(d),
                             selection.get(), s.Left, s.Top, Width_Of(s), Height_Of(s),
                             platform::NOTSRCCOPY);
      platform::SelectClipRgn(b, nullptr);
    }
  }
  {
    const Memory_DC source(work);
    const Memory_DC outline(Ants_Outline_Bitmap_);
    if (source.ready() && outline.ready()) {
      struct Step {
        int x, y;
        platform::DWORD rop;
      };
      // The pixel itself, ANDed with its eight neighbours, then exclusive-ored with itself:
      // set where a selected pixel has a neighbour that is not.
      static constexpr Step steps[] = {
          {1, 1, platform::SRCCOPY}, {2, 1, platform::SRCAND}, {1, 2, platform::SRCAND},
          {0, 1, platform::SRCAND},  {1, 0, platform::SRCAND}, {2, 2, platform::SRCAND},
          {0, 2, platform::SRCAND},  {0, 0, platform::SRCAND}, {2, 0, platform::SRCAND},
          {1, 1, platform::SRCINVERT}};
      for (const Step& step : steps)
        platform::BitBlt(outline.get(), 0, 0, Ants_Outline_Width_, Ants_Outline_Height_,
                         source.get(), step.x, step.y, step.rop);
    }
  }
  platform::DeleteObject(work);
}

// ---- Animation ---------------------------------------------------------------------------------

void zanPicture::Draw_Ants_Band(HDC hdc) {
  if (!hdc || !Ants_Outline_Bitmap_ || !Ants_Pattern_Brush_) return;
  const Memory_DC outline(Ants_Outline_Bitmap_);
  if (!outline.ready()) return;
  const platform::HGDIOBJ old_brush = platform::SelectObject(hdc, Ants_Pattern_Brush_);
  platform::POINT old_origin{};
  platform::SetBrushOrgEx(hdc, Ants_Phase_, Ants_Phase_, &old_origin);
  // The outline's set bits take the background colour and its clear bits the text colour: a
  // handler of RefreshCallback may have left other colours on the context.
  const platform::COLORREF old_text = platform::SetTextColor(hdc, platform::RGB(0, 0, 0));
  const platform::COLORREF old_back = platform::SetBkColor(hdc, platform::RGB(255, 255, 255));
  platform::BitBlt(hdc, Left_, Saturate(static_cast<double>(Ants_Band_Top_)), Width_,
                   Ants_Band_Height, outline.get(), 0,
                   Saturate(static_cast<double>(Ants_Band_Top_) - Top_), DSPDxax);
  platform::SetTextColor(hdc, old_text);
  platform::SetBkColor(hdc, old_back);
  platform::SetBrushOrgEx(hdc, old_origin.x, old_origin.y, nullptr);
  if (old_brush) platform::SelectObject(hdc, old_brush);
}

void zanPicture::Draw_Marching_Ants() {
  if (!Visible_ || !ShowMarchingAnts_ || Ants_Busy_) return;
  Ants_Busy_ = true;
  const HDC hdc = GetClippedDC(-1, -1, -1, -1);
  const std::int64_t control_bottom = static_cast<std::int64_t>(Top_) + Height_;
  if (Ants_Band_Top_ > control_bottom) {
    // The pass is complete: the next one starts once the stripes are due to move.
    const float now = platform::current_clock().Timer();
    const float since = now - Last_Ants_Step_Time_;
    if (since >= Ants_Step_Seconds || since < 0) {
      Ants_Phase_ = (Ants_Phase_ + 1) % Ants_Phases;
      Ants_Band_Top_ = Top_;
      Last_Ants_Step_Time_ = now;
    }
  }
  for (; Ants_Band_Top_ <= control_bottom; Ants_Band_Top_ += Ants_Band_Height) Draw_Ants_Band(hdc);
  ReleaseClippedDC();
  Ants_Busy_ = false;
}

// ---- Blocking overlay --------------------------------------------------------------------------

void zanPicture::Update_Blocking_Overlay() {
  Ensure_Blocking_Mask();
  Delete_Uncounted(Blocking_Overlay_Bitmap_);
  Blocking_Overlay_Bitmap_ = Create_Monochrome_Bitmap_From_Flag_Mask_CPP(
      Blocking_Mask_.data(), Mask_Width(Blocking_Mask_), Mask_Height(Blocking_Mask_));
}

void zanPicture::Draw_Blocking_Overlay(HDC hdc) {
  if (!hdc || !Blocking_Overlay_Bitmap_) return;
  const Memory_DC overlay(Blocking_Overlay_Bitmap_);
  if (!overlay.ready()) return;
  // A reduced control pixel shows as blocked when any pixel it covers is blocked.
  platform::SetStretchBltMode(overlay.get(), platform::BLACKONWHITE);
  const int old_mode = platform::SetStretchBltMode(hdc, platform::BLACKONWHITE);
  const Patch_Mapping mapping = Map_Patch_Rects(ZoomLeft(), ZoomTop(), ZoomRight(), ZoomBottom());
  const Pixel_Rect& s = mapping.Source;
  const Pixel_Rect& d = mapping.Dest;
  if (mapping.has_blocks && Width_Of(s) > 0 && Height_Of(s) > 0 && Width_Of(d) > 0 &&
      Height_Of(d) > 0)
    platform::StretchBlt(hdc, d.Left, d.Top, Width_Of(d), Height_Of(d), overlay.get(), s.Left,
                         s.Top, Width_Of(s), Height_Of(s), DSxn);
  if (old_mode) platform::SetStretchBltMode(hdc, old_mode);
}

}  // namespace korvo
