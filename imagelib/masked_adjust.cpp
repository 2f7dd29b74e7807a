/*
 * Makes new bitmaps in which only the pixels picked by a mask differ from the source, which is
 * read and never written. The colour changes all go through one template that checks format and
 * mask, copies the source and runs a small per-pixel function over bands of rows in parallel.
 * Masks come in two kinds: flags, where bit 0 selects a pixel, and weights, where the byte also
 * says how strongly the new colour is mixed in. The edge drawing works apart from the template,
 * because it must first turn the flags into rings. The caller receives the new handle, or null
 * when the input is refused or no copy can be made.
 */
#include "imagelib/masked_adjust.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "imagelib/brush_masks.h"
#include "imagelib/colour_models.h"
#include "imagelib/masks.h"
#include "imagelib/new_bitmap.h"
#include "imagelib/parallel_rows.h"

namespace pelorix {
namespace {

// rgb_only is for changes that use p[1] and p[2] without a grey branch; on a grey bitmap those
// bytes would belong to the neighbouring pixels.
enum class Formats { grey_or_rgb, rgb_only };

bool Accepts(const Bitmap_Object& source, Formats formats) {
  if (source.Bits() == nullptr) return false;
  return source.Is_RGB() || (formats == Formats::grey_or_rgb && source.Is_Grey());
}

// The mask is packed, one byte per pixel with no padding between rows, so 100 x 50 pixels need
// 5000 bytes; a longer mask passes and its tail is ignored. The product is taken in 64 bits so
// that large sides cannot overflow it.
bool Covers(std::span<const std::uint8_t> mask, const Bitmap_Object& bitmap) {
  const std::uint64_t pixels = static_cast<std::uint64_t>(bitmap.Width()) *
                               static_cast<std::uint64_t>(bitmap.Height());
  return mask.data() != nullptr && mask.size() >= pixels;
}

// Other bits are ignored: a mask byte of 2 selects nothing, 3 selects.
bool Flag_Selected(std::uint8_t m) { return (m & 1) != 0; }
// Skipping weight 0 only saves work, since Blend would return the old byte unchanged.
bool Weight_Selected(std::uint8_t m) { return m != 0; }

// Keeps the low eight bits instead of clamping: 256 becomes 0 and -1 becomes 255.
std::uint8_t Byte(std::int32_t value) { return static_cast<std::uint8_t>(value); }

// A copy of the source in which change(pixel bytes, mask byte) runs on every pixel the mask
// selects; pixel bytes are one grey byte, or blue, green, red. Null when the format or the
// mask is refused or no copy can be made.
template <class Selected, class Change>
HBITMAP Masked_Copy(const Bitmap_Object& source, std::span<const std::uint8_t> mask,
                    Formats formats, std::int64_t cost_per_pixel, Selected&& selected,
                    Change&& change) {
  if (!Accepts(source, formats) || !Covers(mask, source)) return nullptr;
  New_Bitmap copy(Copy_Bitmap(source));
  if (copy.Get() == nullptr) return nullptr;
  const Bitmap_Object result(copy.Get());
  const std::int32_t width = result.Width();
  const std::size_t samples = static_cast<std::size_t>(result.Samples());
  // Bands of rows may run at the same time, so change must write only to the pixel it is given and
  // treat what it captures as read-only. The second argument is the cost of one row; the HSV
  // changes state 24 per pixel against 3 for plain byte arithmetic.
  Parallel_For(result.Height(), std::int64_t{width} * cost_per_pixel,
               [&](std::int64_t y0, std::int64_t y1) {
                 for (std::int64_t y = y0; y < y1; ++y) {
                   // The address is asked for on each row, so nothing here depends on how the
                   // bitmap pads or orders its rows. The mask has its own step: at width 100, row
                   // 3 starts at byte 300.
                   std::uint8_t* p = result.Pixel_Address(0, static_cast<std::int32_t>(y));
                   const std::uint8_t* m = mask.data() + static_cast<std::size_t>(y) *
                                                             static_cast<std::size_t>(width);
                   for (std::int32_t x = 0; x < width; ++x, p += samples) {
                     if (selected(m[x])) change(p, m[x]);
                   }
                 }
               });
  return copy.Release();
}

// (c (255 - w) + v w) / 255 for bytes.
std::uint8_t Blend(int c, int v, int w) { return static_cast<std::uint8_t>((c * (255 - w) + v * w) / 255); }

}  // namespace

// A grey bitmap takes red_delta alone; the other two deltas are then unused.
HBITMAP Create_RGB_Adjusted_Masked_Bitmap(const Bitmap_Object& source,
                                          std::span<const std::uint8_t> flag_mask,
                                          std::int32_t red_delta, std::int32_t green_delta,
                                          std::int32_t blue_delta) {
  const bool grey = source.Is_Grey();
  return Masked_Copy(source, flag_mask, Formats::grey_or_rgb, 3, Flag_Selected,
                     [&](std::uint8_t* p, std::uint8_t) {
                       if (grey) {
                         p[0] = Byte(Wrap_Add(p[0], red_delta, 0, 255));
                         return;
                       }
                       p[0] = Byte(Wrap_Add(p[0], blue_delta, 0, 255));
                       p[1] = Byte(Wrap_Add(p[1], green_delta, 0, 255));
                       p[2] = Byte(Wrap_Add(p[2], red_delta, 0, 255));
                     });
}

HBITMAP Create_HSV_Adjusted_Masked_Bitmap(const Bitmap_Object& source,
                                          std::span<const std::uint8_t> flag_mask,
                                          std::int32_t hue_delta, std::int32_t saturation_delta,
                                          std::int32_t value_delta) {
  return Masked_Copy(source, flag_mask, Formats::rgb_only, 24, Flag_Selected,
                     [&](std::uint8_t* p, std::uint8_t) {
                       // Pixels lie as blue, green, red, so the bytes are passed in reverse and
                       // stored back the same way.
                       const HSV_Value hsv = RGB_Bytes_To_HSV(p[2], p[1], p[0]);
                       const RGB_Value rgb =
                           HSV_To_RGB_Bytes(Wrap_Add(hsv.hue, hue_delta, 0, 359),
                                            Wrap_Add(hsv.saturation, saturation_delta, 0, 255),
                                            Wrap_Add(hsv.value, value_delta, 0, 255));
                       p[0] = Byte(rgb.blue);
                       p[1] = Byte(rgb.green);
                       p[2] = Byte(rgb.red);
                     });
}

// 255 - c flips all eight bits of a byte, so a second run with the same mask restores the picture.
HBITMAP Create_XORed_Masked_Bitmap(const Bitmap_Object& source,
                                   std::span<const std::uint8_t> flag_mask) {
  const std::size_t samples = static_cast<std::size_t>(source.Samples());
  return Masked_Copy(source, flag_mask, Formats::grey_or_rgb, 3, Flag_Selected,
                     [&](std::uint8_t* p, std::uint8_t) {
                       for (std::size_t i = 0; i < samples; ++i) p[i] = static_cast<std::uint8_t>(255 - p[i]);
                     });
}

HBITMAP Create_RGB_Set_Masked_Bitmap(const Bitmap_Object& source,
                                     std::span<const std::uint8_t> weight_mask, std::int32_t red,
                                     std::int32_t green, std::int32_t blue) {
  const bool grey = source.Is_Grey();
  const std::uint8_t r = Byte(red);
  const std::uint8_t g = Byte(green);
  const std::uint8_t b = Byte(blue);
  // The mask byte is the weight itself: 255 replaces the old byte, and 128 takes 100 towards 200
  // as (100 x 127 + 200 x 128) / 255 = 150.
  return Masked_Copy(source, weight_mask, Formats::grey_or_rgb, 3, Weight_Selected,
                     [&](std::uint8_t* p, std::uint8_t w) {
                       if (grey) {
                         p[0] = Blend(p[0], r, w);
                         return;
                       }
                       p[0] = Blend(p[0], b, w);
                       p[1] = Blend(p[1], g, w);
                       p[2] = Blend(p[2], r, w);
                     });
}

// The mask only selects here; the strength is one fixed weight per channel, so a weight of 0
// leaves that channel as it was.
HBITMAP Create_RGB_Weight_Set_Masked_Bitmap(const Bitmap_Object& source,
                                            std::span<const std::uint8_t> flag_mask,
                                            Weighted_Value red, Weighted_Value green,
                                            Weighted_Value blue) {
  const int rv = Byte(red.value), rw = Byte(red.weight);
  const int gv = Byte(green.value), gw = Byte(green.weight);
  const int bv = Byte(blue.value), bw = Byte(blue.weight);
  return Masked_Copy(source, flag_mask, Formats::rgb_only, 3, Flag_Selected,
                     [&](std::uint8_t* p, std::uint8_t) {
                       p[0] = Blend(p[0], bv, bw);
                       p[1] = Blend(p[1], gv, gw);
                       p[2] = Blend(p[2], rv, rw);
                     });
}

HBITMAP Create_HSV_Weight_Set_Masked_Bitmap(const Bitmap_Object& source,
                                            std::span<const std::uint8_t> flag_mask,
                                            Weighted_Value hue, Weighted_Value saturation,
                                            Weighted_Value value) {
  // Hue runs to 359 and does not fit a byte, where 300 would turn into 44, so it is brought into
  // range with a delta of 0 instead.
  const int hv = Wrap_Add(hue.value, 0, 0, 359), hw = Byte(hue.weight);
  const int sv = Byte(saturation.value), sw = Byte(saturation.weight);
  const int vv = Byte(value.value), vw = Byte(value.weight);
  return Masked_Copy(source, flag_mask, Formats::rgb_only, 24, Flag_Selected,
                     [&](std::uint8_t* p, std::uint8_t) {
                       const HSV_Value hsv = RGB_Bytes_To_HSV(p[2], p[1], p[0]);
                       const RGB_Value rgb =
                           HSV_To_RGB_Bytes(Blend_Hues(hsv.hue, 255 - hw, hv, hw, 255),
                                            Blend(hsv.saturation, sv, sw), Blend(hsv.value, vv, vw));
                       p[0] = Byte(rgb.blue);
                       p[1] = Byte(rgb.green);
                       p[2] = Byte(rgb.red);
                     });
}

HBITMAP Create_Edge_Masked_Bitmap(const Bitmap_Object& source,
                                  std::span<const std::uint8_t> flag_mask, bool inner_ring_white) {
  if (!Accepts(source, Formats::grey_or_rgb) || !Covers(flag_mask, source)) return nullptr;
  New_Bitmap copy(Copy_Bitmap(source));
  if (copy.Get() == nullptr) return nullptr;

  // Rings by the feathering of the selection: 1 on its border, 2 one pixel further in, 3 the
  // rest of it (0 outside).
  Mask_Buffer rings;
  try {
    // When the rings cannot be built, the copy is returned without edges instead of null.
    if (!rings.Allocate(source.Width(), source.Height())) return copy.Release();
    // Works on a copy because the next two steps overwrite the mask; Covers has already shown that
    // the caller's span is long enough.
    std::memcpy(rings.Data(), flag_mask.data(), rings.Size());
    rings.Flag_To_Value(3);
    Feather_Mask(rings, 2, 3, true);
  } catch (const std::bad_alloc&) {
    return copy.Release();
  }

  // A selected run five pixels wide, far from other borders, has rings 1 2 3 2 1; with
  // inner_ring_white it becomes black, white, untouched, white, black.
  const std::uint8_t outer = inner_ring_white ? 0 : 255;
  const std::uint8_t inner = inner_ring_white ? 255 : 0;
  const Bitmap_Object result(copy.Get());
  const std::size_t samples = static_cast<std::size_t>(result.Samples());
  for (std::int32_t y = 0; y < result.Height(); ++y) {
    std::uint8_t* p = result.Pixel_Address(0, y);
    const std::uint8_t* m = rings.Row(y);
    for (std::int32_t x = 0; x < result.Width(); ++x, p += samples) {
      // Black and white have equal bytes in every channel, so one memset serves grey and RGB
      // alike.
      if (m[x] == 1) std::memset(p, outer, samples);
      if (m[x] == 2) std::memset(p, inner, samples);
    }
  }
  return copy.Release();
}

}  // namespace pelorix
