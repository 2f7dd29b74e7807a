// Korvo_Icon_Utilities: the editing view's cursors built at run time from the program's cursor
// resources: a pointer (what kind of work a click does) with an optional modifier merged over
// it and mirrored when a handle needs it, and a drawn I-beam turned to the angle of the text
// being edited. Cursors are the platform's AND mask with either a colour image or, for a
// monochrome cursor, an XOR image below the mask in one double-height bitmap; the merge works
// on those bitmaps with blits, so pixels that invert the screen merge as they invert.
//
// Rectangles here are inclusive: (left, top, right, bottom) with right = width - 1.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/core/handles.h"
#include "platform/core/picture.h"
#include "platform/gdi/gdi_types.h"
#include "platform/gdi/icon.h"

namespace korvo::Korvo_Icon_Utilities {

// The cursor resource of a pointer code (1 zoom, 2 draw, 3 draw inside the selection, 4
// sample, 5 wand, 6 wand inside the selection) and of a modifier code (1-7 the shapes, 9-24
// the handles and tools); empty for a code that selects none (modifier 8 and 0 among them).
std::string_view Pointer_Resource(std::int32_t Pointer_Code);
std::string_view Modifier_Resource(std::int32_t Modifier_Code);

// A picture owning a new cursor: the pointer with the modifier merged over it and mirrored as
// asked; the pointer alone, or the modifier alone, unmirrored, when only one of them names a
// resource that loads; nothing when neither does.
std::shared_ptr<platform::Picture> Build_Composite_Cursor(std::int32_t Pointer_Code,
                                                          std::int32_t Modifier_Code,
                                                          bool Mirror_Horizontal,
                                                          bool Mirror_Vertical);
// A new cursor: the pointer P where the modifier M is transparent and M where it is opaque,
// then mirrored, the hotspot x becoming 33 - x left-right and y 33 - y top-bottom (kept inside
// the cursor). A zero handle or one whose information cannot be read gives the pointer
// unmerged and unmirrored, or null when the pointer cannot be read. The caller owns the
// result.
platform::HICON Merge_Cursors(platform::HICON Modifier, platform::HICON Pointer,
                              bool Mirror_Horizontal, bool Mirror_Vertical);
// A picture owning a new 32 x 32 monochrome cursor with hotspot (16, 16): an I-beam whose bar
// is the length (kept within 7 to 29 pixels) turned by the escapement (tenths of a degree),
// inverting the screen under its lines.
std::shared_ptr<platform::Picture> Build_Direction_Cursor(std::int32_t Escapement,
                                                          std::int32_t Bar_Length);

// Where a cursor's AND mask and XOR (or colour) image lie: a monochrome cursor's one mask
// bitmap holds the AND mask in its top half and the XOR image in its bottom half; a colour
// cursor's AND mask fills the mask bitmap and its image the colour bitmap. Zero handles and
// empty rectangles for information without a mask.
struct Cursor_Mask_Rects {
  platform::HBITMAP And_Bitmap = nullptr;
  platform::RECT And_Rect{0, 0, -1, -1};
  platform::HBITMAP Xor_Bitmap = nullptr;
  platform::RECT Xor_Rect{0, 0, -1, -1};
};
Cursor_Mask_Rects Get_Cursor_Mask_Rects(const platform::ICONINFO& Info);
// Copies the common size (the smaller width and height) of the two rectangles from the
// source's top left to the destination's with the raster operation; nothing when a size is
// below 1.
void Blt_Overlap(platform::HDC Source, const platform::RECT& Source_Rect, platform::HDC Target,
                 const platform::RECT& Target_Rect, platform::DWORD Raster_Operation);
// Mirrors the rectangle's pixels in place; nothing without a flag or for an empty rectangle.
void Mirror_Rect(platform::HDC Dc, const platform::RECT& Rect, bool Mirror_Horizontal,
                 bool Mirror_Vertical);
// The bitmap's width and height; false for a zero handle or a handle that is not a bitmap.
bool Get_Bitmap_Info(platform::HBITMAP Bitmap, std::int32_t& Width, std::int32_t& Height);

}  // namespace korvo::Korvo_Icon_Utilities
