/*
 * Builds mouse cursors at run time, either by laying a modifier image over a pointer image or by
 * drawing a bar turned to a given angle. Build_Composite_Cursor maps two codes to resource names,
 * loads both and lets Merge_Cursors combine their masks with raster operations.
 * Get_Cursor_Mask_Rects evens out the difference between monochrome and colour cursors for it.
 * Rectangles here are inclusive, with right and bottom naming the last pixel, unlike the usual
 * Win32 convention.
 */
#include "edit_view/icon_utilities.h"

#include <algorithm>
#include <array>
#include <vector>

#include "foundation/geometry.h"
#include "picture_model/picture_numbers.h"
#include "picture_ops/wrappers.h"
#include "platform/core/handles.h"
#include "platform/gdi/blit.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/resources.h"
#include "rich_text/text_style.h"

namespace korvo::Korvo_Icon_Utilities {

namespace {

using platform::HBITMAP;
using platform::HDC;
using platform::HICON;
using platform::RECT;

// The index is the pointer code, so entries must keep their places; the empty name at 0 loads no
// picture.
constexpr std::array<std::string_view, 7> Pointer_Names = {
    "",
    "IDC_POINTER_ZOOM",
    "IDC_POINTER_DRAW",
    "IDC_POINTER_DRAW_INSIDE",
    "IDC_POINTER_SAMPLE",
    "IDC_POINTER_WAND",
    "IDC_POINTER_WAND_INSIDE",
};

// Indexed by modifier code: 9 gives IDC_MODIFIER_ROTATE only because the empty entry at 8 holds
// its place.
constexpr std::array<std::string_view, 25> Modifier_Names = {
    "",
    "IDC_MODIFIER_POINT",
    "IDC_MODIFIER_LINE",
    "IDC_MODIFIER_POLYLINE",
    "IDC_MODIFIER_POLYSPLINE",
    "IDC_MODIFIER_RECTANGLE",
    "IDC_MODIFIER_CIRCLE",
    "IDC_MODIFIER_ELLIPSE",
    "",  // the selection's "no modifier"
    "IDC_MODIFIER_ROTATE",
    "IDC_MODIFIER_MOVE",
    "IDC_MODIFIER_EDIT",
    "IDC_MODIFIER_CLOSE",
    "IDC_MODIFIER_STAMP",
    "IDC_MODIFIER_ISLANDS",
    "IDC_MODIFIER_SMALL_ISLANDS",
    "IDC_MODIFIER_BUCKET",
    "IDC_MODIFIER_EDIT_TEXT",
    "IDC_MODIFIER_NEW_PARAGRAPH",
    "IDC_MODIFIER_LEADING",
    "IDC_MODIFIER_ORIGIN",
    "IDC_MODIFIER_SCALE_TEXT",
    "IDC_MODIFIER_ROTATE_TEXT",
    "IDC_MODIFIER_SIZE_TEXT",
    "IDC_MODIFIER_PARAGRAPH_WIDTH",
};

template <std::size_t N>
std::string_view Name_Of(const std::array<std::string_view, N>& names, std::int32_t code) {
  // The sign is tested before the cast, since a negative code would become a huge index. A code
  // out of range gives the same empty name as a code without a cursor.
  return code >= 0 && static_cast<std::size_t>(code) < N ? names[static_cast<std::size_t>(code)]
                                                         : std::string_view{};
}

std::shared_ptr<platform::Picture> Load_Cursor_Picture(std::string_view name) {
  if (name.empty()) return nullptr;
  // Width and height 0 without LR_DEFAULTSIZE ask for the resource's own size.
  const auto cursor = reinterpret_cast<HICON>(
      platform::LoadImage(nullptr, name, platform::IMAGE_CURSOR, 0, 0, platform::LR_DEFAULTCOLOR));
  return Icon_To_Picture(cursor);
}

// The added 1 follows from inclusive edges: 0 to 31 is 32 pixels. An all-zero rectangle therefore
// measures one pixel, not none.
std::int32_t Width_Of(const RECT& r) { return r.right - r.left + 1; }
std::int32_t Height_Of(const RECT& r) { return r.bottom - r.top + 1; }

// GetIconInfo hands out bitmap copies that the caller must delete. Clearing the handles keeps a
// second call from deleting them again.
void Delete_Info_Bitmaps(platform::ICONINFO& info) {
  if (info.hbmMask) platform::DeleteObject(info.hbmMask);
  if (info.hbmColor) platform::DeleteObject(info.hbmColor);
  info.hbmMask = info.hbmColor = nullptr;
}

// A mirrored hotspot coordinate: 33 - x, kept on the cursor.
platform::DWORD Mirrored(platform::DWORD position, std::int32_t size) {
  // Worked in signed 64 bits because the unsigned difference would wrap: position 40 gives -7,
  // which is cut to 0. On a 32-pixel cursor position 10 gives 23, and position 0 gives 33, cut to
  // 31.
  const std::int64_t mirrored = 33 - std::int64_t{position};
  return static_cast<platform::DWORD>(std::clamp<std::int64_t>(mirrored, 0, std::max(size - 1, 0)));
}

}  // namespace

std::string_view Pointer_Resource(std::int32_t Pointer_Code) {
  return Name_Of(Pointer_Names, Pointer_Code);
}

std::string_view Modifier_Resource(std::int32_t Modifier_Code) {
  return Name_Of(Modifier_Names, Modifier_Code);
}

// On failure Width and Height keep their old values, so callers must initialise them or test the
// result.
bool Get_Bitmap_Info(HBITMAP Bitmap, std::int32_t& Width, std::int32_t& Height) {
  if (!Bitmap) return false;
  platform::BITMAP info{};
  if (platform::GetObject(Bitmap, sizeof info, &info) == 0) return false;
  Width = info.bmWidth;
  Height = info.bmHeight;
  return true;
}

Cursor_Mask_Rects Get_Cursor_Mask_Rects(const platform::ICONINFO& Info) {
  Cursor_Mask_Rects rects;
  std::int32_t w = 0, h = 0;
  if (!Get_Bitmap_Info(Info.hbmMask, w, h)) return rects;
  rects.And_Bitmap = Info.hbmMask;
  // A monochrome cursor has no colour bitmap; its mask is double height with the AND half above
  // the XOR half. A 32 x 64 mask gives rows 0-31 and rows 32-63.
  if (!Info.hbmColor) {
    rects.And_Rect = RECT{0, 0, w - 1, h / 2 - 1};
    rects.Xor_Bitmap = Info.hbmMask;
    rects.Xor_Rect = RECT{0, h / 2, w - 1, h - 1};
    return rects;
  }
  rects.And_Rect = RECT{0, 0, w - 1, h - 1};
  std::int32_t cw = 0, ch = 0;
  if (Get_Bitmap_Info(Info.hbmColor, cw, ch)) {
    rects.Xor_Bitmap = Info.hbmColor;
    rects.Xor_Rect = RECT{0, 0, cw - 1, ch - 1};
  }
  return rects;
}

// Copies unscaled from corner to corner over the common size. A 32-pixel source on a 48-pixel
// target changes only the first 32 columns and rows.
void Blt_Overlap(HDC Source, const RECT& Source_Rect, HDC Target, const RECT& Target_Rect,
                 platform::DWORD Raster_Operation) {
  const std::int32_t w = std::min(Width_Of(Source_Rect), Width_Of(Target_Rect));
  const std::int32_t h = std::min(Height_Of(Source_Rect), Height_Of(Target_Rect));
  if (w < 1 || h < 1) return;
  platform::BitBlt(Target, Target_Rect.left, Target_Rect.top, w, h, Source, Source_Rect.left,
                   Source_Rect.top, Raster_Operation);
}

// Works in place and stays inside Rect, so the two halves of a stacked monochrome mask can be
// mirrored separately without mixing.
void Mirror_Rect(HDC Dc, const RECT& Rect, bool Mirror_Horizontal, bool Mirror_Vertical) {
  if (!Mirror_Horizontal && !Mirror_Vertical) return;
  const std::int32_t w = Width_Of(Rect), h = Height_Of(Rect);
  if (w < 1 || h < 1) return;
  // A negative source size reads backwards from the corner pixel given: the last column (or
  // row) comes first.
  platform::StretchBlt(Dc, Rect.left, Rect.top, w, h, Dc, Mirror_Horizontal ? Rect.right : Rect.left,
                       Mirror_Vertical ? Rect.bottom : Rect.top, Mirror_Horizontal ? -w : w,
                       Mirror_Vertical ? -h : h, platform::SRCCOPY);
}

// Draws into the bitmap copies from GetIconInfo, so neither input icon changes. The result is a
// new icon with the pointer's hotspot, or null when the pointer cannot be read; without a readable
// modifier it is a plain, unmirrored copy of the pointer.
HICON Merge_Cursors(HICON Modifier, HICON Pointer, bool Mirror_Horizontal, bool Mirror_Vertical) {
  platform::ICONINFO modifier{}, pointer{};
  const bool have_pointer = Pointer && platform::GetIconInfo(Pointer, &pointer);
  const bool have_modifier = Modifier && platform::GetIconInfo(Modifier, &modifier);
  if (have_pointer && have_modifier) {
    const Cursor_Mask_Rects m = Get_Cursor_Mask_Rects(modifier);
    const Cursor_Mask_Rects p = Get_Cursor_Mask_Rects(pointer);
    const HDC source = platform::CreateCompatibleDC(nullptr);
    const HDC target = platform::CreateCompatibleDC(nullptr);
    if (source && target && m.And_Bitmap && m.Xor_Bitmap && p.And_Bitmap && p.Xor_Bitmap) {
      const platform::HGDIOBJ source_before = platform::SelectObject(source, m.And_Bitmap);
      const platform::HGDIOBJ target_before = platform::SelectObject(target, p.Xor_Bitmap);
      // Clear the pointer's image where the modifier is opaque, put the modifier's image there,
      // then make those pixels opaque in the pointer's mask.
      Blt_Overlap(source, m.And_Rect, target, p.Xor_Rect, platform::SRCAND);
      platform::SelectObject(source, m.Xor_Bitmap);
      // The AND step left 0 wherever the modifier is opaque, so XOR puts the modifier's pixel
      // there unchanged. Where the modifier is transparent its image is 0 and the pointer's pixel
      // survives.
      Blt_Overlap(source, m.Xor_Rect, target, p.Xor_Rect, platform::SRCINVERT);
      platform::SelectObject(source, m.And_Bitmap);
      platform::SelectObject(target, p.And_Bitmap);
      Blt_Overlap(source, m.And_Rect, target, p.And_Rect, platform::SRCAND);
      // Mirroring waits until both images are merged, so the modifier turns over with the pointer.
      // Mask and image must be mirrored alike or they would no longer match.
      Mirror_Rect(target, p.And_Rect, Mirror_Horizontal, Mirror_Vertical);
      platform::SelectObject(target, p.Xor_Bitmap);
      Mirror_Rect(target, p.Xor_Rect, Mirror_Horizontal, Mirror_Vertical);
      if (Mirror_Horizontal) pointer.xHotspot = Mirrored(pointer.xHotspot, Width_Of(p.And_Rect));
      if (Mirror_Vertical) pointer.yHotspot = Mirrored(pointer.yHotspot, Height_Of(p.And_Rect));
      // The bitmaps must be out of the device contexts before the icon is created from them and
      // they are deleted.
      platform::SelectObject(source, source_before);
      platform::SelectObject(target, target_before);
    }
    if (source) platform::DeleteDC(source);
    if (target) platform::DeleteDC(target);
  }
  // CreateIconIndirect copies the bitmaps, so those in both records are still ours to delete
  // afterwards.
  const HICON merged = have_pointer ? platform::CreateIconIndirect(&pointer) : nullptr;
  if (have_pointer) Delete_Info_Bitmaps(pointer);
  if (have_modifier) Delete_Info_Bitmaps(modifier);
  return merged;
}

std::shared_ptr<platform::Picture> Build_Composite_Cursor(std::int32_t Pointer_Code,
                                                          std::int32_t Modifier_Code,
                                                          bool Mirror_Horizontal,
                                                          bool Mirror_Vertical) {
  std::shared_ptr<platform::Picture> pointer = Load_Cursor_Picture(Pointer_Resource(Pointer_Code));
  std::shared_ptr<platform::Picture> modifier =
      Load_Cursor_Picture(Modifier_Resource(Modifier_Code));
  // The mirror flags take effect only when both pictures load; a picture on its own is returned as
  // loaded, and null comes back when neither exists.
  if (pointer && modifier)
    return Icon_To_Picture(
        Merge_Cursors(modifier->icon(), pointer->icon(), Mirror_Horizontal, Mirror_Vertical));
  return pointer ? pointer : modifier;
}

std::shared_ptr<platform::Picture> Build_Direction_Cursor(std::int32_t Escapement,
                                                          std::int32_t Bar_Length) {
  constexpr int Size = 32;
  // Rows 0-31 the AND mask, all set (the screen shows through); rows 32-63 the XOR image,
  // clear. Rows are padded to 16 bits.
  std::vector<std::uint8_t> bits(4u * 2 * Size, 0);
  // Each row takes 4 bytes, so the first 128 of the 256 bytes are the AND mask. With AND 1, an XOR
  // bit of 1 inverts the screen pixel.
  std::fill(bits.begin(), bits.begin() + 4 * Size, std::uint8_t{0xFF});
  const HBITMAP mask = platform::CreateBitmap(Size, 2 * Size, 1, 1, bits.data());
  if (!mask) return nullptr;

  // Half the length is a whole number: 29 gives 14 and rows 2 to 30, while 8 gives 3, the same as
  // 7. At 14 the cap ends lie about 14.3 pixels from the centre, so the bar stays within the 32
  // pixels at any angle.
  const std::int32_t length = std::clamp<std::int32_t>(Bar_Length, 7, 29);
  const float h = static_cast<float>((length - 1) / 2);
  const float segments[3][4] = {{16, 16 - h, 16, 16 + h},
                                {13, 16 - h, 19, 16 - h},
                                {13, 16 + h, 19, 16 + h}};
  // The turn is about the hotspot in unshifted coordinates, so it has to precede the move of 32
  // rows into the XOR half; done afterwards it would swing the bar out of that half.
  const Transform_Entry turn[2] = {
      {Transform_Rotate, 16, 16, 0, 0, Escapement_To_Radians(Escapement)},
      {Transform_Translate, 0, 0, 0, Size, 0},
  };
  const HDC dc = platform::CreateCompatibleDC(nullptr);
  if (dc) {
    const platform::COLORREF white = platform::RGB(255, 255, 255);
    const platform::HGDIOBJ bitmap_before = platform::SelectObject(dc, mask);
    const platform::HPEN pen = platform::CreatePen(platform::PS_SOLID, 1, white);
    const platform::HGDIOBJ pen_before = platform::SelectObject(dc, pen);
    platform::SetROP2(dc, platform::R2_XORPEN);
    for (const auto& s : segments) {
      float x1 = s[0], y1 = s[1], x2 = s[2], y2 = s[3];
      Apply_Transform_List(x1, y1, turn, 2, false);
      Apply_Transform_List(x2, y2, turn, 2, false);
      const auto whole = [](float v) { return picture_numbers::Round_Long(v); };
      platform::MoveToEx(dc, whole(x1), whole(y1), nullptr);
      platform::LineTo(dc, whole(x2), whole(y2));
      // LineTo leaves out its end point, so that pixel is set separately.
      platform::SetPixel(dc, whole(x2), whole(y2), white);
    }
    // Pen and bitmap are deselected first, because GDI does not delete a pen still in use and the
    // mask is needed below.
    platform::SelectObject(dc, pen_before);
    platform::SelectObject(dc, bitmap_before);
    platform::DeleteObject(pen);
    platform::DeleteDC(dc);
  }
  // False makes this a cursor instead of an icon, with its hotspot on the centre of the turn. The
  // null colour bitmap marks the mask as the stacked monochrome kind.
  const platform::ICONINFO info{false, 16, 16, mask, nullptr};
  const HICON cursor = platform::CreateIconIndirect(&info);
  platform::DeleteObject(mask);
  return Icon_To_Picture(cursor);
}

}  // namespace korvo::Korvo_Icon_Utilities
