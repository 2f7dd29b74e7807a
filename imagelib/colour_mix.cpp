/*
 * Recolours pixels by weighted sums of their channels, for one pixel, a whole bitmap or a brushed
 * patch. The Bounded overloads limit the parameters first, and Mix_Bounded relies on those limits
 * to keep its 64-bit products from overflowing. The bitmap form limits them once and fills its
 * rows in parallel; the patch form gives that bitmap form to Run_Patch as its operation.
 */
#include "imagelib/colour_mix.h"

#include <algorithm>

#include "imagelib/colour_models.h"
#include "imagelib/new_bitmap.h"
#include "imagelib/parallel_rows.h"
#include "imagelib/patches.h"

namespace pelorix {
namespace {

std::int64_t Bounded(std::int32_t value) {
  return std::clamp<std::int64_t>(value, -kLargest_Mixer_Parameter, kLargest_Mixer_Parameter);
}

Mix_Row Bounded(const Mix_Row& row) {
  return Mix_Row{static_cast<std::int32_t>(Bounded(row.red_in)),
                 static_cast<std::int32_t>(Bounded(row.green_in)),
                 static_cast<std::int32_t>(Bounded(row.blue_in)),
                 static_cast<std::int32_t>(Bounded(row.scale))};
}

Mixer_Parameters Bounded(const Mixer_Parameters& p) {
  // The copy carries blend_mode over as given: it is only compared, never multiplied.
  Mixer_Parameters b = p;
  b.red = Bounded(p.red);
  b.green = Bounded(p.green);
  b.blue = Bounded(p.blue);
  b.luminance = Bounded(p.luminance);
  b.blend_ratio = static_cast<std::int32_t>(Bounded(p.blend_ratio));
  return b;
}

// For byte channels at the bounds the sum reaches 3 x 1,000,000 x 255, and the scale takes it to
// about 7.7e14, inside 64 bits. With scale 100, red_in 50 and red 201 alone, (1,005,000 + 5000) /
// 10000 gives 101.
std::int64_t Mix(const Mix_Row& row, std::int64_t red, std::int64_t green, std::int64_t blue) {
  return (row.scale * (row.red_in * red + row.green_in * green + row.blue_in * blue) + 5000) /
         10000;
}

int To_Byte(std::int64_t value) { return static_cast<int>(std::clamp<std::int64_t>(value, 0, 255)); }

// The mixer with parameters already inside their bounds.
Mixed_Pixel Mix_Bounded(const Mixer_Parameters& p, int red, int green, int blue) {
  // The mixed channels stay unlimited until the return, so the luminance scaling can still bring
  // an overshoot above 255 back into range.
  std::int64_t r = Mix(p.red, red, green, blue);
  std::int64_t g = Mix(p.green, red, green, blue);
  std::int64_t b = Mix(p.blue, red, green, blue);
  if (p.blend_mode != kBlend_Off) {
    const std::int64_t l = To_Byte(Mix(p.luminance, red, green, blue));
    const std::int64_t y = Luminance(red, green, blue);
    // For y 100, l 200 and ratio 25, m is (7500 + 5000 + 50) / 100 = 125; a mixed channel of 80
    // then becomes (50 + 10000) / 100 = 100.
    const std::int64_t m = ((100 - std::int64_t{p.blend_ratio}) * y + p.blend_ratio * l + 50) / 100;
    const bool applies = p.blend_mode == kBlend_Always ||
                         (p.blend_mode == kBlend_Brighten && m > y) ||
                         (p.blend_mode == kBlend_Darken && m < y);
    if (applies) {
      // Guards the divisions. Near-black counts as black here: blue 4 alone has luminance 61603 /
      // 65536, which truncates to 0.
      if (y > 0) {
        r = (y / 2 + m * r) / y;
        g = (y / 2 + m * g) / y;
        b = (y / 2 + m * b) / y;
      } else {
        r = g = b = m;  // black has no brightness to scale: it takes the target grey
      }
    }
  }
  return Mixed_Pixel{To_Byte(r), To_Byte(g), To_Byte(b)};
}

}  // namespace

Mixed_Pixel Mix_Pixel(const Mixer_Parameters& parameters, int red, int green, int blue) {
  return Mix_Bounded(Bounded(parameters), red, green, blue);
}

HBITMAP Create_Color_Mixed_Bitmap(const Bitmap_Object& source, const Mixer_Parameters& parameters,
                                  bool grey_output) {
  if (!source.Is_RGB() || source.Bits() == nullptr) return nullptr;
  const Mixer_Parameters p = Bounded(parameters);
  const std::int32_t width = source.Width();
  const std::int32_t height = source.Height();
  Bitmap_Object made;
  if (!made.Create(width, height, grey_output ? 1 : 3, 8)) return nullptr;
  New_Bitmap result(made.Section());
  const int out_bytes = grey_output ? 1 : 3;
  // No row depends on another and p is only read, so the row ranges need no locking.
  Parallel_For(height, std::int64_t{width} * 24, [&](std::int64_t y0, std::int64_t y1) {
    for (std::int64_t y = y0; y < y1; ++y) {
      const std::uint8_t* in = source.Pixel_Address(0, static_cast<std::int32_t>(y));
      std::uint8_t* out = made.Pixel_Address(0, static_cast<std::int32_t>(y));
      for (std::int32_t x = 0; x < width; ++x, in += 3, out += out_bytes) {
        // Pixels are stored blue, green, red, hence the reversed indices.
        const Mixed_Pixel c = Mix_Bounded(p, in[2], in[1], in[0]);
        if (grey_output) {
          out[0] = static_cast<std::uint8_t>(Luminance(c.red, c.green, c.blue));
        } else {
          out[0] = static_cast<std::uint8_t>(c.blue);
          out[1] = static_cast<std::uint8_t>(c.green);
          out[2] = static_cast<std::uint8_t>(c.red);
        }
      }
    }
  });
  return result.Release();
}

bool Color_Mix_Bitmap_Patch(const Bitmap_Object& source, Bitmap_Object& destination,
                            std::int32_t cx, std::int32_t cy, std::int32_t w, std::int32_t h,
                            std::span<const std::uint16_t> effect,
                            const Mixer_Parameters& parameters) {
  return Run_Patch(source, destination, cx, cy, w, h, effect, [&](const Bitmap_Object& patch) {
    // False keeps three bytes per pixel, so the mixed patch has the same layout as its RGB source.
    return Create_Color_Mixed_Bitmap(patch, parameters, false);
  });
}

}  // namespace pelorix
