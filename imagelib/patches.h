// Patches: copying a rectangle out of a bitmap, blending a processed patch back into a picture
// by a brush stroke's Effect mask, the patch pipeline that every brush effect runs through,
// pasting with weights and masks, and the raw patch buffers of the retouch undo history.
//
// The brushes work on two bitmaps of one size: the source (the picture as the stroke found it)
// and the destination (the picture being painted). A dab blends a processed copy of the
// source with the source itself by the Effect mask's strength, so going over one spot again
// approaches the full effect instead of compounding it.
//
// Masks are the caller's arrays, top row first: Effect masks 16 bits per pixel (0 to 65535),
// Weight and Flag masks a byte per pixel. Each function takes the mask as a span and refuses
// one shorter than the bitmap it goes with, so a wrong size can never read outside it.
#pragma once

#include <cstdint>
#include <functional>
#include <span>

#include "imagelib/bitmap.h"

namespace pelorix {

// The caller's Effect mask laid over the bitmap it goes with: width x height elements, or an
// empty span for a null address.
std::span<const std::uint16_t> Effect_Mask_Of(const std::uint16_t* mask, const Bitmap_Object& bitmap);
// The same for a byte mask (Weight or Flag mask).
std::span<const std::uint8_t> Byte_Mask_Of(const std::uint8_t* mask, const Bitmap_Object& bitmap);

// True when the clipped rectangle holds no pixel.
constexpr bool Is_Empty(const Patch_Rectangle& r) { return r.right < r.left || r.bottom < r.top; }

// A new bitmap of the width x height rectangle at (left, top) (0-based from the top-left), in
// the bitmap's format; null unless the bitmap is grey or RGB and the rectangle has pixels and
// lies wholly inside it.
HBITMAP Copy_Bitmap_Patch(const Bitmap_Object& bitmap, std::int32_t left, std::int32_t top,
                          std::int32_t width, std::int32_t height);

// Weighted paint: the patch placed with its top-left pixel at (left, top), clipped to the
// destination; every byte of each covered pixel whose Effect element e is not 0 becomes
// (patch x e + source x (65535 - e)) / 65535. The destination and the patch must both be grey
// or both RGB, the source of the destination's size and format, and the Effect mask as large
// as the destination; otherwise nothing changes and the result is false.
bool Paint_Weighted_Bitmap(const Bitmap_Object& source, Bitmap_Object& destination,
                           std::span<const std::uint16_t> effect, const Bitmap_Object& patch,
                           std::int32_t left, std::int32_t top);

// Weighted paste: the pasted bitmap placed at (left, top) and clipped; for each covered pixel
// whose weight w (the Weight mask of the pasted bitmap's size, at the pixel's place in the
// pasted bitmap) is not 0, the pasted pixel is copied (replace) or each byte becomes
// (pasted x w + destination x (255 - w)) / 255. False, changing nothing, for mismatched
// formats or a mask smaller than the pasted bitmap.
bool Paste_Weighted_Bitmap(Bitmap_Object& destination, const Bitmap_Object& pasted,
                           std::int32_t left, std::int32_t top, std::span<const std::uint8_t> weight,
                           bool replace);

// A new bitmap of the base's size and format with the pasted bitmap blended in at (left, top).
// With mask_covers_base the mask has the base's size and is the base's weight m: inside the
// pasted region (pasted x (255 - m) + base x m) / 255, outside base x m / 255. Otherwise the
// mask has the pasted bitmap's size and is its weight: inside (pasted x m + base x (255 - m))
// / 255, outside the base unchanged. Null for mismatched formats or a missing or short mask.
HBITMAP Create_Pasted_Masked_Bitmap(const Bitmap_Object& base, const Bitmap_Object& pasted,
                                    std::int32_t left, std::int32_t top,
                                    std::span<const std::uint8_t> mask, bool mask_covers_base);

// A new bitmap holding the other bitmap's pixel where bit 0 of the Flag mask is set and the
// base's elsewhere; null unless both are grey or both RGB of one size and the mask covers them.
HBITMAP Create_Pasted_Flag_Masked_Bitmap(const Bitmap_Object& base, const Bitmap_Object& other,
                                         std::span<const std::uint8_t> flags);

// Bytes per pixel of a patch buffer: 1 for grey, 3 for RGB (blue, green, red), 0 otherwise.
int Patch_Pixel_Bytes(const Bitmap_Object& bitmap);

// The rectangle that a patch copy or paste at (left, top, width, height) really covers in a
// picture of picture_width x picture_height: left and top limited to the last column and row,
// width and height to what remains. Both directions use it, so a patch that was cut at the
// picture's edge when it was copied is read back with the same row length when it is pasted.
// Empty (right < left) when an argument is negative or the picture has no pixels.
Patch_Rectangle Limit_Patch(std::int32_t picture_width, std::int32_t picture_height,
                            std::int32_t left, std::int32_t top, std::int32_t width,
                            std::int32_t height);

// Copies the limited rectangle's pixels into the buffer as the section stores them, rows from
// the top, each row (limited width) x bytes-per-pixel bytes, no padding. False, writing
// nothing, for a negative argument, a bitmap that is neither grey nor RGB, or a buffer too
// small for the limited rectangle.
bool Copy_Patch(const Bitmap_Object& bitmap, std::span<std::uint8_t> buffer, std::int32_t left,
                std::int32_t top, std::int32_t width, std::int32_t height);

// Writes a buffer made by Copy_Patch back into the bitmap. The patch was taken at (left, top)
// from the picture before it was turned counter-clockwise by `angle` (brought into 0 to 359);
// picture position (X, Y) lands at (Y, H - 1 - X) for 90, (W - 1 - X, H - 1 - Y) for 180,
// (W - 1 - Y, X) for 270 and (X, Y) for any other angle, W x H being the current size. The
// rectangle is limited as the copy limited it, in the picture as it was before the turn, so
// every write lands inside the bitmap. False, changing nothing, for a negative argument, an
// unsupported format or a buffer too small for the limited rectangle.
bool Paste_Patch(Bitmap_Object& bitmap, std::span<const std::uint8_t> buffer, std::int32_t angle,
                 std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height);

// The operation a patch export applies to its copied patch: its whole-bitmap form, giving a
// new bitmap that Run_Patch deletes, or null when it fails.
using Patch_Operation = std::function<HBITMAP(const Bitmap_Object& patch)>;

// The patch pipeline of every brush effect:
// 1. a missing source or Effect mask does nothing and succeeds;
// 2. the patch rectangle of (cx, cy, w + 2 margin, h + 2 margin) on the destination; empty
//    succeeds;
// 3. that rectangle of the source is copied into a new bitmap (failure: false);
// 4. the operation turns the copy into a processed patch (failure: false);
// 5. the processed patch is painted into the destination by weighted paint; with a margin
//    only its part over the inner rectangle (cx, cy, w, h) is painted, and an empty inner
//    rectangle or a processed patch that does not cover it is a failure.
// Operations that read neighbours (blurs) take a margin so the patch's edge sees real pixels.
// Every temporary bitmap is deleted before it returns.
bool Run_Patch(const Bitmap_Object& source, Bitmap_Object& destination, std::int32_t cx,
               std::int32_t cy, std::int32_t w, std::int32_t h,
               std::span<const std::uint16_t> effect, const Patch_Operation& operation,
               std::int32_t margin = 0);

// What a one-pass patch operation hands back for each row of the inner rectangle: the picture
// row y and that row's processed pixels over the inner rectangle's columns, in the source's
// format.
using Patch_Row_Sink = std::function<void(std::int32_t y, const std::uint8_t* pixels)>;
// A one-pass patch operation: works the outer rectangle of the source where it lies (no copy)
// as the whole-bitmap form would work a copy of it, and hands each row of the inner rectangle
// to the sink once, on any thread and in any order.
using Patch_Rows_Operation =
    std::function<void(const Bitmap_Object& source, const Patch_Rectangle& outer,
                       const Patch_Rectangle& inner, const Patch_Row_Sink& paint)>;

// Run_Patch for an operation that delivers its patch row by row: the same pixels and results,
// without the copy of the rectangle, the processed bitmap or a pass of its own for the paint.
// Each row is blended into the destination by the Effect mask as it arrives. `accepted` tells
// whether the operation takes the source's format and its parameters (when it does not, the
// result is false, as when the operation fails in Run_Patch). The source and the destination
// must not share pixels: rows of the destination are painted while the operation still reads
// the source's rows around them.
bool Run_Row_Patch(const Bitmap_Object& source, Bitmap_Object& destination, std::int32_t cx,
                   std::int32_t cy, std::int32_t w, std::int32_t h,
                   std::span<const std::uint16_t> effect, std::int32_t margin, bool accepted,
                   const Patch_Rows_Operation& operation);

// True when the two bitmaps are one section, so that writing one changes the other.
bool Same_Pixels(const Bitmap_Object& a, const Bitmap_Object& b);

// A per-pixel operation on a run of pixels, in place: `count` pixels of one grey byte, or of
// blue, green, red bytes each.
using Row_Change = std::function<void(std::uint8_t* pixels, std::int32_t count)>;

// Run_Patch (without a margin) for an operation that changes every pixel on its own: the same
// pixels, without copying the patch twice. Each row of the rectangle is copied from the
// source, changed and blended into the destination by the Effect mask at once, rows shared
// among threads. `accepted` tells whether the operation takes the source's format and its
// parameters; when it does not, nothing is painted and the result is false, as when the
// operation fails in Run_Patch.
bool Run_Pixel_Patch(const Bitmap_Object& source, Bitmap_Object& destination, std::int32_t cx,
                     std::int32_t cy, std::int32_t w, std::int32_t h,
                     std::span<const std::uint16_t> effect, bool accepted, const Row_Change& change);

}  // namespace pelorix
