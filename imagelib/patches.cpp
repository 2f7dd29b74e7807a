/*
 * Copies, blends and pastes rectangles between grey or RGB pictures. A brush operation's result is
 * mixed with the source by the 16-bit Effect mask and written to the destination, so going over a
 * pixel again recomputes it from the source instead of adding to it. The operation can work on a
 * whole copied patch, hand over finished rows, or change scratch rows in place; these routes share
 * Blend_Run. Other functions paste through byte masks, into the destination or a new section, or
 * move packed patches to and from a buffer. Rectangles here have inclusive right and bottom edges.
 */
#include "imagelib/patches.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <vector>

#include "imagelib/parallel_rows.h"
#include "platform/core/handles.h"

namespace pelorix {
namespace {

// Deletes a section the library made for its own use when it goes out of scope.
class Temporary_Bitmap {
 public:
  // Takes ownership, so the handle must not be deleted elsewhere as well. A null handle is
  // accepted, which lets a caller wrap a result first and test Get() afterwards.
  explicit Temporary_Bitmap(HBITMAP handle) : handle_(handle) {}
  ~Temporary_Bitmap() {
    if (handle_ != nullptr) platform::DeleteObject(handle_);
  }
  // A copy would delete the same section twice.
  Temporary_Bitmap(const Temporary_Bitmap&) = delete;
  Temporary_Bitmap& operator=(const Temporary_Bitmap&) = delete;
  HBITMAP Get() const { return handle_; }

 private:
  HBITMAP handle_;
};

// A format that is neither grey nor RGB matches nothing, not even itself, so it is refused along
// with mixed pairs.
bool Same_Format(const Bitmap_Object& a, const Bitmap_Object& b) {
  return (a.Is_Grey() && b.Is_Grey()) || (a.Is_RGB() && b.Is_RGB());
}

// The blending loops handle 1 or 3 samples per pixel, so a bitmap of any other format counts as
// having no usable pixels.
bool Has_Pixels(const Bitmap_Object& bitmap) {
  return bitmap.Bits() != nullptr && (bitmap.Is_Grey() || bitmap.Is_RGB());
}

// Narrows a 64-bit sum to 32 bits by limiting it to the nearest end of the range, where a plain
// cast could turn a huge extent negative.
std::int32_t Saturate(std::int64_t v) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(
      v, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

// The overlap of a w x h block placed at (left, top) with a width x height picture, in the
// picture's coordinates; empty when they do not meet.
Patch_Rectangle Placed(std::int32_t left, std::int32_t top, std::int32_t w, std::int32_t h,
                       std::int32_t width, std::int32_t height) {
  // Worked in 64 bits, because left + w can pass the 32-bit range. For left = -3, w = 10 and width
  // = 5 the columns are 0 to min(7, 5) - 1 = 4.
  const std::int64_t l = std::max<std::int64_t>(left, 0);
  const std::int64_t t = std::max<std::int64_t>(top, 0);
  const std::int64_t r = std::min<std::int64_t>(std::int64_t{left} + w, width) - 1;
  const std::int64_t b = std::min<std::int64_t>(std::int64_t{top} + h, height) - 1;
  // A zero or negative w or h also ends here, as the far edge then falls before the near one.
  if (r < l || b < t) return Patch_Rectangle{0, 0, -1, -1};
  return Patch_Rectangle{Saturate(l), Saturate(t), Saturate(r), Saturate(b)};
}

// One row's weighted paint: each byte of a pixel whose Effect element e is not 0 becomes
// (patch x e + source x (65535 - e)) / 65535.
template <std::size_t kSamples>
void Blend_Run(const std::uint8_t* p, const std::uint8_t* s, std::uint8_t* d,
               const std::uint16_t* e, std::size_t run) {
  // The mix is with the source's byte, not the destination's. For p = 200, s = 100 and e = 32768:
  // (200 x 32768 + 100 x 32767) / 65535 = 150. The largest sum, 255 x 65535, fits in 32 bits.
  for (std::size_t i = 0; i < run; ++i, p += kSamples, s += kSamples, d += kSamples) {
    const std::uint32_t weight = e[i];
    // Leaves the destination's own byte, which may differ from the source's.
    if (weight == 0) continue;
    if (weight == 65535) {  // the patch's pixel, as inside a whole selection
      for (std::size_t c = 0; c < kSamples; ++c) d[c] = p[c];
      continue;
    }
    const std::uint32_t rest = 65535 - weight;
    for (std::size_t c = 0; c < kSamples; ++c)
      d[c] = static_cast<std::uint8_t>((p[c] * weight + s[c] * rest) / 65535);
  }
}

// Needs the checks of Can_Paint and an r that lies inside the destination and, moved by (dx, dy),
// inside the patch; nothing is checked again here.
template <std::size_t kSamples>
void Paint_Weighted_Rows(const Bitmap_Object& source, Bitmap_Object& destination,
                         std::span<const std::uint16_t> effect, const Bitmap_Object& patch,
                         const Patch_Rectangle& r, std::int32_t dx, std::int32_t dy) {
  const std::size_t run = static_cast<std::size_t>(r.right - r.left + 1);
  // The Effect mask has one element per pixel of the whole destination, its rows following one
  // another without padding, so its stride is the picture's width and not the patch's.
  const std::size_t stride = static_cast<std::size_t>(destination.Width());
  // Each pixel is its own: rows are shared among threads.
  Parallel_For(std::int64_t{r.bottom} - r.top + 1, static_cast<std::int64_t>(run * kSamples) * 2,
               [&](std::int64_t row0, std::int64_t row1) {
    for (std::int64_t row = row0; row < row1; ++row) {
      // The threads count rows from 0 at the top of the rectangle; this turns the count back into
      // a picture row.
      const auto y = static_cast<std::int32_t>(r.top + row);
      const std::uint8_t* p = patch.Pixel_Address(r.left + dx, y + dy);
      const std::uint8_t* s = source.Pixel_Address(r.left, y);
      std::uint8_t* d = destination.Pixel_Address(r.left, y);
      const std::uint16_t* e = effect.data() + static_cast<std::size_t>(y) * stride + r.left;
      Blend_Run<kSamples>(p, s, d, e, run);
    }
  });
}

// Weighted paint of the part of `patch` that starts at (patch_x, patch_y) in the patch and at
// (left, top) in the destination, at most w x h pixels of it and no more than the patch holds.
void Paint_Weighted_Region(const Bitmap_Object& source, Bitmap_Object& destination,
                           std::span<const std::uint16_t> effect, const Bitmap_Object& patch,
                           std::int32_t patch_x, std::int32_t patch_y, std::int32_t w,
                           std::int32_t h, std::int32_t left, std::int32_t top) {
  // Keeps the reads inside the patch even when the operation returned a smaller picture than it
  // was given. A start beyond the patch makes w or h negative, which Placed turns into an empty
  // rectangle.
  w = std::min(w, patch.Width() - patch_x);
  h = std::min(h, patch.Height() - patch_y);
  const Patch_Rectangle r = Placed(left, top, w, h, destination.Width(), destination.Height());
  if (Is_Empty(r)) return;
  // Offsets from a destination position to the same pixel of the patch.
  const std::int32_t dx = patch_x - left;
  const std::int32_t dy = patch_y - top;
  // The sample count is a template argument, so the inner loops have a fixed length. Can_Paint has
  // already established that the patch and source share the destination's format.
  if (destination.Is_RGB())
    Paint_Weighted_Rows<3>(source, destination, effect, patch, r, dx, dy);
  else
    Paint_Weighted_Rows<1>(source, destination, effect, patch, r, dx, dy);
}

// The checks every weighted paint makes before it touches a pixel.
bool Can_Paint(const Bitmap_Object& source, const Bitmap_Object& destination,
               std::span<const std::uint16_t> effect, const Bitmap_Object& patch) {
  // The source must match the destination in size because both are read at the same coordinates,
  // while the patch may have any size. The mask needs an element for each destination pixel, even
  // when a small rectangle is painted.
  return Has_Pixels(destination) && Has_Pixels(patch) && Has_Pixels(source) &&
         Same_Format(destination, patch) && Same_Format(destination, source) &&
         source.Width() == destination.Width() && source.Height() == destination.Height() &&
         effect.data() != nullptr && effect.size() >= Pixel_Count(destination);
}

// Brings an angle into 0 to 359. The remainder of a negative number is not positive in C++, so
// negative angles are counted back from 359: -90 gives 359 - 449 % 360 = 270, and -360 gives 0.
// The 64-bit step keeps 359 - angle from overflowing for the lowest 32-bit value.
int Normal_Angle(std::int32_t angle) {
  if (angle < 0) return static_cast<int>(359 - (359 - std::int64_t{angle}) % 360);
  return angle % 360;
}

}  // namespace

// The length is taken from the bitmap, not measured, so the caller must pass a mask that really
// holds an element per pixel. A null mask becomes an empty span with null data, which the painting
// functions test for.
std::span<const std::uint16_t> Effect_Mask_Of(const std::uint16_t* mask,
                                              const Bitmap_Object& bitmap) {
  if (mask == nullptr) return {};
  return {mask, static_cast<std::size_t>(Pixel_Count(bitmap))};
}

// As Effect_Mask_Of, for masks of one byte per pixel; the same promise about the length applies.
std::span<const std::uint8_t> Byte_Mask_Of(const std::uint8_t* mask, const Bitmap_Object& bitmap) {
  if (mask == nullptr) return {};
  return {mask, static_cast<std::size_t>(Pixel_Count(bitmap))};
}

// Refuses a rectangle that leaves the picture instead of cutting it, so a result has exactly the
// size asked for. The caller has to delete the returned section, as Run_Patch does through
// Temporary_Bitmap.
HBITMAP Copy_Bitmap_Patch(const Bitmap_Object& bitmap, std::int32_t left, std::int32_t top,
                          std::int32_t width, std::int32_t height) {
  if (!Has_Pixels(bitmap)) return nullptr;
  if (left < 0 || top < 0 || width <= 0 || height <= 0) return nullptr;
  // Added in 64 bits, so that a large left or top cannot wrap round and pass the test.
  if (std::int64_t{left} + width > bitmap.Width() || std::int64_t{top} + height > bitmap.Height())
    return nullptr;
  Bitmap_Object copy;
  if (!copy.Create(width, height, bitmap.Samples(), bitmap.Sample_Bits())) return nullptr;
  const std::size_t bytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(bitmap.Samples());
  Parallel_For(height, static_cast<std::int64_t>(bytes), [&](std::int64_t y0, std::int64_t y1) {
    for (std::int64_t y = y0; y < y1; ++y) {
      const auto row = static_cast<std::int32_t>(y);
      std::memcpy(copy.Pixel_Address(0, row), bitmap.Pixel_Address(left, top + row), bytes);
    }
  });
  return copy.Section();
}

// Returns false only when the checks refuse the pictures or the mask; a patch placed wholly
// outside the destination paints nothing and still returns true.
bool Paint_Weighted_Bitmap(const Bitmap_Object& source, Bitmap_Object& destination,
                           std::span<const std::uint16_t> effect, const Bitmap_Object& patch,
                           std::int32_t left, std::int32_t top) {
  if (!Can_Paint(source, destination, effect, patch)) return false;
  Paint_Weighted_Region(source, destination, effect, patch, 0, 0, patch.Width(), patch.Height(),
                        left, top);
  return true;
}

// The weights belong to the pasted picture, a byte per pixel. The blend here is with the
// destination's present bytes, so pasting twice moves them further toward the pasted picture. With
// replace, any weight other than 0 copies the pixel whole.
bool Paste_Weighted_Bitmap(Bitmap_Object& destination, const Bitmap_Object& pasted,
                           std::int32_t left, std::int32_t top, std::span<const std::uint8_t> weight,
                           bool replace) {
  if (!Has_Pixels(destination) || !Has_Pixels(pasted) || !Same_Format(destination, pasted))
    return false;
  if (weight.data() == nullptr || weight.size() < Pixel_Count(pasted)) return false;
  const Patch_Rectangle r =
      Placed(left, top, pasted.Width(), pasted.Height(), destination.Width(), destination.Height());
  if (Is_Empty(r)) return true;
  const std::size_t samples = static_cast<std::size_t>(destination.Samples());
  const std::size_t run = static_cast<std::size_t>(r.right - r.left + 1);
  for (std::int32_t y = r.top; y <= r.bottom; ++y) {
    // Not negative, since r.top is at least top; the pasted picture and its weights are read from
    // this row.
    const std::int32_t py = y - top;
    const std::uint8_t* p = pasted.Pixel_Address(r.left - left, py);
    std::uint8_t* d = destination.Pixel_Address(r.left, y);
    const std::uint8_t* w = weight.data() + static_cast<std::size_t>(py) * pasted.Width() +
                            static_cast<std::size_t>(r.left - left);
    for (std::size_t i = 0; i < run; ++i, p += samples, d += samples) {
      const std::uint32_t m = w[i];
      if (m == 0) continue;
      if (replace) {
        std::memcpy(d, p, samples);
        continue;
      }
      // For p = 200, d = 100 and m = 128: (200 x 128 + 100 x 127) / 255 = 150.
      for (std::size_t c = 0; c < samples; ++c)
        d[c] = static_cast<std::uint8_t>((p[c] * m + d[c] * (255 - m)) / 255);
    }
  }
  return true;
}

// The mask has two opposite meanings. When it covers the base, 255 keeps the base and 0 shows the
// pasted picture; when it covers the pasted picture, 255 shows the pasted picture and 0 keeps the
// base. The caller deletes the returned section.
HBITMAP Create_Pasted_Masked_Bitmap(const Bitmap_Object& base, const Bitmap_Object& pasted,
                                    std::int32_t left, std::int32_t top,
                                    std::span<const std::uint8_t> mask, bool mask_covers_base) {
  if (!Has_Pixels(base) || !Has_Pixels(pasted) || !Same_Format(base, pasted)) return nullptr;
  if (mask.data() == nullptr ||
      mask.size() < Pixel_Count(mask_covers_base ? base : pasted))
    return nullptr;
  Bitmap_Object result;
  if (!result.Create(base.Width(), base.Height(), base.Samples(), base.Sample_Bits()))
    return nullptr;
  const Patch_Rectangle r =
      Placed(left, top, pasted.Width(), pasted.Height(), base.Width(), base.Height());
  const std::size_t samples = static_cast<std::size_t>(base.Samples());
  const std::size_t row_bytes = static_cast<std::size_t>(base.Width()) * samples;
  for (std::int32_t y = 0; y < base.Height(); ++y) {
    const std::uint8_t* b = base.Pixel_Address(0, y);
    std::uint8_t* d = result.Pixel_Address(0, y);
    const bool row_inside = !Is_Empty(r) && y >= r.top && y <= r.bottom;
    // The shortcut is limited to a mask over the pasted picture, because a mask over the base also
    // scales the base's bytes outside the pasted rectangle.
    if (!mask_covers_base && !row_inside) {
      std::memcpy(d, b, row_bytes);
      continue;
    }
    for (std::int32_t x = 0; x < base.Width(); ++x) {
      const std::size_t at = static_cast<std::size_t>(x) * samples;
      const bool inside = row_inside && x >= r.left && x <= r.right;
      // Null outside the pasted rectangle; the branches below read p only where inside holds.
      const std::uint8_t* p = inside ? pasted.Pixel_Address(x - left, y - top) : nullptr;
      if (mask_covers_base) {
        const std::uint32_t m = mask[static_cast<std::size_t>(y) * base.Width() + x];
        // Outside the pasted picture the base is mixed with 0, so it darkens as the mask falls.
        // For a base byte 200 and m = 51, a pasted byte 100 gives (100 x 204 + 200 x 51) / 255 =
        // 120, and outside the result is 200 x 51 / 255 = 40.
        for (std::size_t c = 0; c < samples; ++c)
          d[at + c] = static_cast<std::uint8_t>(
              inside ? (p[c] * (255 - m) + b[at + c] * m) / 255 : b[at + c] * m / 255);
      } else if (inside) {
        // This mask is indexed in the pasted picture's coordinates, with its width as the stride.
        const std::uint32_t m =
            mask[static_cast<std::size_t>(y - top) * pasted.Width() + (x - left)];
        for (std::size_t c = 0; c < samples; ++c)
          d[at + c] = static_cast<std::uint8_t>((p[c] * m + b[at + c] * (255 - m)) / 255);
      } else {
        std::memcpy(d + at, b + at, samples);
      }
    }
  }
  return result.Section();
}

// Picks whole pixels without blending, so both pictures and the flags must cover the same area.
// The caller deletes the returned section.
HBITMAP Create_Pasted_Flag_Masked_Bitmap(const Bitmap_Object& base, const Bitmap_Object& other,
                                         std::span<const std::uint8_t> flags) {
  if (!Has_Pixels(base) || !Has_Pixels(other) || !Same_Format(base, other)) return nullptr;
  if (base.Width() != other.Width() || base.Height() != other.Height()) return nullptr;
  if (flags.data() == nullptr || flags.size() < Pixel_Count(base)) return nullptr;
  Bitmap_Object result;
  if (!result.Create(base.Width(), base.Height(), base.Samples(), base.Sample_Bits()))
    return nullptr;
  const std::size_t samples = static_cast<std::size_t>(base.Samples());
  for (std::int32_t y = 0; y < base.Height(); ++y) {
    const std::uint8_t* b = base.Pixel_Address(0, y);
    const std::uint8_t* o = other.Pixel_Address(0, y);
    std::uint8_t* d = result.Pixel_Address(0, y);
    const std::uint8_t* f = flags.data() + static_cast<std::size_t>(y) * base.Width();
    for (std::int32_t x = 0; x < base.Width(); ++x) {
      const std::size_t at = static_cast<std::size_t>(x) * samples;
      // Only the lowest bit counts: a flag of 1 or 3 takes the other picture's pixel, and 0 or 2
      // the base's.
      std::memcpy(d + at, ((f[x] & 1) != 0 ? o : b) + at, samples);
    }
  }
  return result.Section();
}

// 0 marks a format that Copy_Patch and Paste_Patch refuse.
int Patch_Pixel_Bytes(const Bitmap_Object& bitmap) {
  if (bitmap.Is_Grey()) return 1;
  if (bitmap.Is_RGB()) return 3;
  return 0;
}

// A start beyond the picture is pulled back to its last column or row instead of giving an empty
// rectangle: in a picture 100 wide, left = 120 and width = 10 give column 99 alone. A width or
// height of 0 puts the far edge one before the near one, which is empty.
Patch_Rectangle Limit_Patch(std::int32_t picture_width, std::int32_t picture_height,
                            std::int32_t left, std::int32_t top, std::int32_t width,
                            std::int32_t height) {
  constexpr Patch_Rectangle kEmpty{0, 0, -1, -1};
  if (left < 0 || top < 0 || width < 0 || height < 0) return kEmpty;
  if (picture_width < 1 || picture_height < 1) return kEmpty;
  const std::int32_t l = std::min(left, picture_width - 1);
  const std::int32_t t = std::min(top, picture_height - 1);
  const std::int32_t w = std::min(width, picture_width - l);
  const std::int32_t h = std::min(height, picture_height - t);
  return Patch_Rectangle{l, t, l + w - 1, t + h - 1};
}

// Writes the rows packed, without padding, at the width left after limiting: 10 columns asked for
// at left = 95 of 100 give rows of 5 pixels. A reader of the buffer must work out the same limited
// width, as Paste_Patch does.
bool Copy_Patch(const Bitmap_Object& bitmap, std::span<std::uint8_t> buffer, std::int32_t left,
                std::int32_t top, std::int32_t width, std::int32_t height) {
  const int bytes = Patch_Pixel_Bytes(bitmap);
  if (bytes == 0 || bitmap.Bits() == nullptr) return false;
  if (left < 0 || top < 0 || width < 0 || height < 0) return false;
  const Patch_Rectangle r = Limit_Patch(bitmap.Width(), bitmap.Height(), left, top, width, height);
  if (Is_Empty(r)) return true;  // a width or height of 0 copies nothing
  const std::size_t row = static_cast<std::size_t>(r.right - r.left + 1) * bytes;
  const std::size_t rows = static_cast<std::size_t>(r.bottom - r.top + 1);
  // Tested before the first row is written, so a short buffer is refused without being partly
  // filled.
  if (buffer.data() == nullptr || buffer.size() < row * rows) return false;
  std::uint8_t* out = buffer.data();
  for (std::int32_t y = r.top; y <= r.bottom; ++y, out += row)
    std::memcpy(out, bitmap.Pixel_Address(r.left, y), row);
  return true;
}

// Puts back a patch taken by Copy_Patch after the picture itself has been turned. The rectangle is
// given in the coordinates of the picture before the turn, while the bitmap's width and height are
// those after it.
bool Paste_Patch(Bitmap_Object& bitmap, std::span<const std::uint8_t> buffer, std::int32_t angle,
                 std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height) {
  const int bytes = Patch_Pixel_Bytes(bitmap);
  if (bytes == 0 || bitmap.Bits() == nullptr) return false;
  if (left < 0 || top < 0 || width < 0 || height < 0) return false;
  const int turn = Normal_Angle(angle);
  const std::int32_t W = bitmap.Width();
  const std::int32_t H = bitmap.Height();
  // The picture the patch was copied from, before it was turned.
  const bool sideways = turn == 90 || turn == 270;
  // A quarter turn swaps width and height, so the limits are swapped back. Limiting against the
  // turned size could give another row length than Copy_Patch used, and the buffer's rows would be
  // read out of step.
  const Patch_Rectangle r =
      Limit_Patch(sideways ? H : W, sideways ? W : H, left, top, width, height);
  if (Is_Empty(r)) return true;
  const std::size_t columns = static_cast<std::size_t>(r.right - r.left + 1);
  const std::size_t row = columns * bytes;
  const std::size_t rows = static_cast<std::size_t>(r.bottom - r.top + 1);
  if (buffer.data() == nullptr || buffer.size() < row * rows) return false;

  const std::uint8_t* in = buffer.data();
  for (std::int32_t Y = r.top; Y <= r.bottom; ++Y, in += row) {
    // An angle that is not a quarter, half or three-quarter turn is treated as no turn, so 45
    // pastes upright.
    if (turn != 90 && turn != 180 && turn != 270) {
      std::memcpy(bitmap.Pixel_Address(r.left, Y), in, row);
      continue;
    }
    const std::uint8_t* p = in;
    for (std::int32_t X = r.left; X <= r.right; ++X, p += bytes) {
      // Maps (X, Y) before the turn to its place after it. For a 4 x 3 picture now 3 x 4 (W = 3, H
      // = 4), turn 90 sends (0, 0) to (0, 3) and (3, 2) to (2, 0); turn 270 sends them to (2, 0)
      // and (0, 3).
      std::uint8_t* d = turn == 90    ? bitmap.Pixel_Address(Y, H - 1 - X)
                        : turn == 180 ? bitmap.Pixel_Address(W - 1 - X, H - 1 - Y)
                                      : bitmap.Pixel_Address(W - 1 - Y, X);
      std::memcpy(d, p, static_cast<std::size_t>(bytes));
    }
  }
  return true;
}

// True means done or nothing to do, including pictures or a mask that Can_Paint refuses; false
// means that the copy, the operation or the size of its result failed. The operation must return a
// section of its own and not the handle it was given, because both are deleted here.
bool Run_Patch(const Bitmap_Object& source, Bitmap_Object& destination, std::int32_t cx,
               std::int32_t cy, std::int32_t w, std::int32_t h,
               std::span<const std::uint16_t> effect, const Patch_Operation& operation,
               std::int32_t margin) {
  if (source.Section() == nullptr || effect.data() == nullptr) return true;
  // The margin is added on both sides, so w = 20 with a margin of 3 becomes 26. A negative margin
  // counts as 0.
  const std::int64_t extra = 2 * std::int64_t{std::max(margin, 0)};
  const Patch_Rectangle outer = destination.Clip_Patch_Rectangle(
      cx, cy, Saturate(std::int64_t{w} + extra), Saturate(std::int64_t{h} + extra));
  if (Is_Empty(outer)) return true;

  const std::int32_t outer_width = outer.right - outer.left + 1;
  const std::int32_t outer_height = outer.bottom - outer.top + 1;
  // The operation works on a copy, which leaves the source intact for the blend that follows.
  const Temporary_Bitmap copy(
      Copy_Bitmap_Patch(source, outer.left, outer.top, outer_width, outer_height));
  if (copy.Get() == nullptr) return false;
  const Temporary_Bitmap processed(operation(Bitmap_Object(copy.Get())));
  if (processed.Get() == nullptr) return false;
  const Bitmap_Object patch(processed.Get());

  // The operation sees the outer rectangle, margin included, but only the inner one is painted, so
  // pixels near the edge of the painted area are worked out with their neighbours present.
  Patch_Rectangle inner = outer;
  if (extra > 0) {
    inner = destination.Clip_Patch_Rectangle(cx, cy, w, h);
    if (Is_Empty(inner)) return false;
    // The operation may return a picture of another size; with a margin, one that does not reach
    // the inner rectangle's last column and row is refused.
    if (inner.right - outer.left >= patch.Width() || inner.bottom - outer.top >= patch.Height())
      return false;
  }
  if (Can_Paint(source, destination, effect, patch)) {
    // The inner rectangle's start within the patch: with outer.left = 7 and inner.left = 10,
    // painting begins at patch column 3.
    Paint_Weighted_Region(source, destination, effect, patch, inner.left - outer.left,
                          inner.top - outer.top, inner.right - inner.left + 1,
                          inner.bottom - inner.top + 1, inner.left, inner.top);
  }
  return true;
}

// Does the work of Run_Patch without a copied patch: the operation reads the source directly and
// hands over each finished row. The caller passes in accepted whether the operation would take its
// parameters.
bool Run_Row_Patch(const Bitmap_Object& source, Bitmap_Object& destination, std::int32_t cx,
                   std::int32_t cy, std::int32_t w, std::int32_t h,
                   std::span<const std::uint16_t> effect, std::int32_t margin, bool accepted,
                   const Patch_Rows_Operation& operation) {
  // The checks and results of Run_Patch, in its order, made before any pixel is worked.
  if (source.Section() == nullptr || effect.data() == nullptr) return true;
  const std::int64_t extra = 2 * std::int64_t{std::max(margin, 0)};
  const Patch_Rectangle outer = destination.Clip_Patch_Rectangle(
      cx, cy, Saturate(std::int64_t{w} + extra), Saturate(std::int64_t{h} + extra));
  if (Is_Empty(outer)) return true;
  // Where Run_Patch's copy of the rectangle would be refused.
  if (!Has_Pixels(source) || outer.right >= source.Width() || outer.bottom >= source.Height())
    return false;
  // Comes after the tests for nothing to do, so a refused operation on an empty rectangle still
  // returns true, as in Run_Patch, which does not call the operation then.
  if (!accepted) return false;
  Patch_Rectangle inner = outer;
  if (extra > 0) {
    inner = destination.Clip_Patch_Rectangle(cx, cy, w, h);
    if (Is_Empty(inner)) return false;
    if (inner.left < outer.left || inner.top < outer.top || inner.right > outer.right ||
        inner.bottom > outer.bottom)
      return false;
  }
  // The source stands in for the patch, since the rows handed over have its format.
  if (!Can_Paint(source, destination, effect, source)) return true;

  const std::size_t run = static_cast<std::size_t>(inner.right - inner.left + 1);
  const std::size_t stride = static_cast<std::size_t>(destination.Width());
  const bool rgb = destination.Is_RGB();
  // For a picture row y inside the inner rectangle, pixels must hold that row from inner.left to
  // inner.right, at 1 or 3 bytes a pixel. Calls for different rows write different destination
  // rows.
  operation(source, outer, inner, [&](std::int32_t y, const std::uint8_t* pixels) {
    const std::uint8_t* s = source.Pixel_Address(inner.left, y);
    std::uint8_t* d = destination.Pixel_Address(inner.left, y);
    const std::uint16_t* e = effect.data() + static_cast<std::size_t>(y) * stride + inner.left;
    if (rgb)
      Blend_Run<3>(pixels, s, d, e, run);
    else
      Blend_Run<1>(pixels, s, d, e, run);
  });
  return true;
}

// Compares the addresses of the pixels, not their values; two bitmaps without pixels are not the
// same.
bool Same_Pixels(const Bitmap_Object& a, const Bitmap_Object& b) {
  return a.Bits() != nullptr && a.Bits() == b.Bits();
}

// For changes that need no neighbouring pixels, hence no margin. The change is called from several
// threads at once on separate buffers, so any state it shares must allow that.
bool Run_Pixel_Patch(const Bitmap_Object& source, Bitmap_Object& destination, std::int32_t cx,
                     std::int32_t cy, std::int32_t w, std::int32_t h,
                     std::span<const std::uint16_t> effect, bool accepted, const Row_Change& change) {
  if (source.Section() == nullptr || effect.data() == nullptr) return true;
  const Patch_Rectangle r = destination.Clip_Patch_Rectangle(cx, cy, w, h);
  if (Is_Empty(r)) return true;
  // Where Run_Patch's copy of the rectangle would be refused.
  if (!Has_Pixels(source) || r.right >= source.Width() || r.bottom >= source.Height()) return false;
  if (!accepted) return false;
  // The conditions of Can_Paint, where a mismatch paints nothing and still counts as done.
  if (!Has_Pixels(destination) || !Same_Format(destination, source) ||
      source.Width() != destination.Width() || source.Height() != destination.Height() ||
      effect.size() < Pixel_Count(destination)) {
    return true;
  }
  const std::size_t samples = static_cast<std::size_t>(destination.Samples());
  const std::int32_t run = r.right - r.left + 1;
  const std::size_t stride = static_cast<std::size_t>(destination.Width());
  // Counts 32 byte operations per pixel to decide on threads: a 100 x 100 patch gives 320000,
  // which stays on one thread, and 200 x 200 gives 1280000, enough for up to 4.
  Parallel_For(std::int64_t{r.bottom} - r.top + 1, std::int64_t{run} * 32,
               [&](std::int64_t row0, std::int64_t row1) {
    // Made inside the body, so each range of rows has its own scratch row and threads do not share
    // one.
    std::vector<std::uint8_t> changed(static_cast<std::size_t>(run) * samples);
    for (std::int64_t row = row0; row < row1; ++row) {
      const auto y = static_cast<std::int32_t>(r.top + row);
      const std::uint8_t* s = source.Pixel_Address(r.left, y);
      // The row is changed in this copy because Blend_Run still needs the unchanged source row for
      // the mix.
      std::memcpy(changed.data(), s, changed.size());
      change(changed.data(), run);
      std::uint8_t* d = destination.Pixel_Address(r.left, y);
      const std::uint16_t* e = effect.data() + static_cast<std::size_t>(y) * stride + r.left;
      if (samples == 3)
        Blend_Run<3>(changed.data(), s, d, e, static_cast<std::size_t>(run));
      else
        Blend_Run<1>(changed.data(), s, d, e, static_cast<std::size_t>(run));
    }
  });
  return true;
}

}  // namespace pelorix
