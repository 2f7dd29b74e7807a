/*
 * Changes the pixels of an RGB bitmap that fall in a chosen HSV range, more weakly towards the
 * range's edges. Band_Of places a pixel in the core or in one fading band, and Scale_Pixel and
 * Compress_Pixel turn that place and the mask weight into the strength of their change. The masked
 * functions check their settings, then Change_Pixels copies the bitmap and rewrites the copy in
 * place. The patch functions hand the same pixel work to Run_Pixel_Patch as a row function. A
 * pixel's result depends on no neighbour, so rows can be done in any order.
 */
#include "imagelib/hsv_range.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "imagelib/parallel_rows.h"
#include "imagelib/patches.h"
#include "platform/core/handles.h"

namespace pelorix {
namespace {

// Steps going up round the hue circle from `from` to `to` (0 to 359), for any whole numbers.
int Hue_Steps(int from, int to) {
  // Both on the circle, as pixel hues and most limits are: no division.
  if (from >= 0 && from < 360 && to >= 0 && to < 360) return to >= from ? to - from : to - from + 360;
  // Widened first because the difference of two ints can overflow. The remainder takes the sign of
  // the difference, hence the 360 added below: from 350 to -350 gives -700, then -340, then 20.
  const std::int64_t steps = (std::int64_t{to} - from) % 360;
  return static_cast<int>(steps < 0 ? steps + 360 : steps);
}

// The signed hue difference the short way round, -180 to 179.
int Hue_Difference(int hue, int centre) { return Hue_Steps(centre, hue + 180) - 180; }

}  // namespace

std::optional<Band_Position> Band_Of(const HSV_Ranges& r, const HSV_Value& pixel) {
  // Hues as steps from the blend minimum: the blend range is 0 to `end`.
  const int end = Hue_Steps(r.hue_blend_minimum, r.hue_blend_maximum);
  const int hue = Hue_Steps(r.hue_blend_minimum, pixel.hue);
  const std::int64_t s = pixel.saturation;
  const std::int64_t v = pixel.value;
  // Steps are never negative, so one comparison covers both hue ends. The limits themselves take
  // part.
  if (hue > end || s < r.saturation_blend_minimum || s > r.saturation_blend_maximum ||
      v < r.value_blend_minimum || v > r.value_blend_maximum) {
    return std::nullopt;
  }
  // With blend limits 330 and 40 and a core of 340 to 20, end is 70, low 10 and high 50. A hue of
  // 30 is 60 steps along, so it lies 10 steps inside an upper band 20 wide and weighs 0.5.
  const int low = Hue_Steps(r.hue_blend_minimum, r.hue_minimum);
  const int high = Hue_Steps(r.hue_blend_minimum, r.hue_maximum);
  const auto band = [](std::int64_t distance, std::int64_t width) {
    return Band_Position{false, distance, width};
  };
  if (high < end && hue > high) return band(end - hue, end - high);
  // Without the test of low against end, a core minimum outside the arc would put every remaining
  // hue in this band.
  if (low <= end && hue < low) return band(hue, low);
  const std::int64_t s_blend_max = r.saturation_blend_maximum;
  const std::int64_t s_blend_min = r.saturation_blend_minimum;
  const std::int64_t v_blend_max = r.value_blend_maximum;
  const std::int64_t v_blend_min = r.value_blend_minimum;
  // The blend limits were checked above, so a value beyond the core limit means a width above 0
  // and Weight never divides by zero. With a maximum of 200 and a blend maximum of 250, saturation
  // 240 gives 10 of 50, a weight of 0.2.
  if (s > r.saturation_maximum) return band(s_blend_max - s, s_blend_max - r.saturation_maximum);
  if (s < r.saturation_minimum) return band(s - s_blend_min, r.saturation_minimum - s_blend_min);
  if (v > r.value_maximum) return band(v_blend_max - v, v_blend_max - r.value_maximum);
  if (v < r.value_minimum) return band(v - v_blend_min, r.value_minimum - v_blend_min);
  return Band_Position{};
}

RGB_Value Scale_Pixel(const RGB_Value& pixel, const HSV_Ranges& ranges,
                      const HSV_Scaling& scaling, int mask_weight) {
  if (mask_weight <= 0) return pixel;
  const std::optional<Band_Position> band =
      Band_Of(ranges, RGB_Bytes_To_HSV(pixel.red, pixel.green, pixel.blue));
  if (!band) return pixel;
  const double w = band->Weight();
  const double m = std::min(mask_weight, 255) / 255.0;

  std::array<int, 3> c = {pixel.red, pixel.green, pixel.blue};
  if (scaling.value_scale != 0.0f) {
    const double j = scaling.value_scale * w * m;
    const int most = std::max({c[0], c[1], c[2]});
    const int least = std::min({c[0], c[1], c[2]});
    // The extremes are taken before the loop, so each channel moves relative to the original
    // pixel. With j = 0.5, (200, 100, 50) becomes (200, 150, 125): the largest channel stays and
    // the colour pales. With j = -0.5 it becomes (125, 75, 50), darker with the smallest channel
    // kept.
    for (int& channel : c) {
      if (j > 0 && channel < most) {
        channel = static_cast<int>(channel + j * (most - channel) + 0.5);
      } else if (j < 0 && channel > least) {
        channel = static_cast<int>(channel + j * (channel - least) + 0.5);
      }
    }
  }
  for (int& channel : c) channel = std::clamp(channel, 0, 255);

  // A change of value alone stops here and avoids the rounding of a trip through whole-number HSV.
  if (scaling.saturation_scale == 0.0f && scaling.hue_offset == 0)
    return RGB_Value{c[0], c[1], c[2]};
  // Converted again because the channels may have moved; the band still comes from the original
  // pixel.
  HSV_Value hsv = RGB_Bytes_To_HSV(c[0], c[1], c[2]);
  double shift = scaling.hue_offset;
  double factor = scaling.saturation_scale;
  if (!band->core) {
    // This is a whole-number division, so the faded offset drops its fraction: 10 degrees at step
    // 1 of 3 gives 3. The saturation factor keeps its fraction.
    shift = static_cast<double>(scaling.hue_offset * band->distance / band->width);
    factor = scaling.saturation_scale * w;
  }
  shift *= m;
  factor *= m;
  hsv.saturation += static_cast<int>(factor * hsv.saturation + 0.5);
  hsv.hue += static_cast<int>(shift + 0.5);
  // One turn is enough because the offset is limited to 359 either way: 359 + 359 = 718 comes back
  // to 358.
  if (hsv.hue > 359) hsv.hue -= 360;
  if (hsv.hue < 0) hsv.hue += 360;
  return HSV_To_RGB_Bytes(hsv.hue, hsv.saturation, hsv.value);
}

RGB_Value Compress_Pixel(const RGB_Value& pixel, const HSV_Ranges& ranges,
                         const Range_Compression& compression, int mask_weight) {
  if (mask_weight <= 0) return pixel;
  const HSV_Value hsv = RGB_Bytes_To_HSV(pixel.red, pixel.green, pixel.blue);
  const std::optional<Band_Position> band = Band_Of(ranges, hsv);
  if (!band) return pixel;
  // The factor runs from the scale (core, full mask weight) to 1 (no change) as the band weight
  // and the mask weight fall.
  const double reach = band->Weight() * (std::min(mask_weight, 255) / 255.0);
  const auto draw = [reach](double centre, double difference, float scale, double turn,
                            int keep) {
    const double f = 1.0 - reach * (1.0 - scale);
    // Written as a negation so that a NaN factor also keeps the component unchanged.
    if (!(f >= 0.0 && f <= 1.0)) return keep;
    // Between the centre and the component; limited only so far-off centres stay in an int.
    double drawn = std::clamp(centre + f * difference + 0.5, -1e9, 1e9);
    if (drawn < 0.0) drawn += turn;  // a hue below 0 rounds on the circle like one above
    return static_cast<int>(drawn);
  };
  // Hues are drawn the short way round the circle, so a range through red stays red.
  const int hue_centre = Hue_Steps(0, compression.hue_centre);
  // For hue 350, centre 10 and scale 0.75 in the core at full weight, the difference is -20, so
  // draw gets 10 - 15 + 0.5 = -4.5 and turns it to 355.
  const int hue = draw(hue_centre, Hue_Difference(hsv.hue, hue_centre), compression.hue_scale,
                       360.0, hsv.hue);
  const double s_centre = compression.saturation_centre;
  const double v_centre = compression.value_centre;
  const int saturation = draw(s_centre, hsv.saturation - s_centre, compression.saturation_scale,
                              0.0, hsv.saturation);
  const int value =
      draw(v_centre, hsv.value - v_centre, compression.value_scale, 0.0, hsv.value);
  return HSV_To_RGB_Bytes(hue, saturation, value);
}

namespace {

// A copy of the RGB bitmap with every pixel passed through change(pixel, mask weight).
template <class Change>
HBITMAP Change_Pixels(const Bitmap_Object& bitmap, std::span<const std::uint8_t> mask,
                      Change&& change) {
  const std::int64_t width = bitmap.Width();
  const std::int64_t height = bitmap.Height();
  // The mask holds one byte per pixel with no padding between rows, so row y starts at y * width.
  // A longer mask is accepted and its tail ignored.
  if (!mask.empty() && mask.size() < static_cast<std::size_t>(width * height)) return nullptr;
  const HBITMAP copy = Copy_Bitmap(bitmap);
  if (copy == nullptr) return nullptr;
  const Bitmap_Object result(copy);
  try {
    // Each call writes only rows y0 up to but not including y1. The change function is shared
    // between calls, so it must not modify anything it captures.
    Parallel_For(height, width * 64, [&](std::int64_t y0, std::int64_t y1) {
      for (std::int64_t y = y0; y < y1; ++y) {
        std::uint8_t* p = result.Pixel_Address(0, static_cast<std::int32_t>(y));
        const std::uint8_t* weights = mask.empty() ? nullptr : mask.data() + y * width;
        for (std::int64_t x = 0; x < width; ++x, p += 3) {
          const int weight = weights != nullptr ? weights[x] : 255;
          if (weight == 0) continue;
          // Pixels are stored blue, green, red, the reverse of RGB_Value's order.
          const RGB_Value out = change(RGB_Value{p[2], p[1], p[0]}, weight);
          p[0] = static_cast<std::uint8_t>(out.blue);
          p[1] = static_cast<std::uint8_t>(out.green);
          p[2] = static_cast<std::uint8_t>(out.red);
        }
      }
    });
  } catch (...) {
    // The caller never receives the handle when a row throws, so the copy is deleted here before
    // the exception goes on.
    platform::DeleteObject(copy);
    throw;
  }
  return copy;
}

// A NaN fails both comparisons and so is refused.
bool Within(float value, float low, float high) { return value >= low && value <= high; }

}  // namespace

HBITMAP Create_HSV_Scaled_Masked_Bitmap(const Bitmap_Object& bitmap,
                                        std::span<const std::uint8_t> weight_mask,
                                        const HSV_Ranges& ranges, const HSV_Scaling& scaling) {
  if (!bitmap.Is_RGB() || !Within(scaling.saturation_scale, -1.0f, 1.0f) ||
      !Within(scaling.value_scale, -1.0f, 1.0f) || scaling.hue_offset < -359 ||
      scaling.hue_offset > 359) {
    return nullptr;
  }
  return Change_Pixels(bitmap, weight_mask, [&](const RGB_Value& pixel, int weight) {
    return Scale_Pixel(pixel, ranges, scaling, weight);
  });
}

HBITMAP Create_Range_Compressed_Masked_Bitmap(const Bitmap_Object& bitmap,
                                              std::span<const std::uint8_t> weight_mask,
                                              const HSV_Ranges& ranges,
                                              const Range_Compression& compression) {
  // The hue scale is not checked here. If its factor falls outside 0 to 1, Compress_Pixel keeps
  // the hue but still draws saturation and value.
  if (!bitmap.Is_RGB() || !Within(compression.saturation_scale, 0.0f, 1.0f) ||
      !Within(compression.value_scale, 0.0f, 1.0f)) {
    return nullptr;
  }
  return Change_Pixels(bitmap, weight_mask, [&](const RGB_Value& pixel, int weight) {
    return Compress_Pixel(pixel, ranges, compression, weight);
  });
}

namespace {

// Every pixel of a run passed through change(pixel), as Change_Pixels does with no mask.
template <class Change>
Row_Change Each_Pixel(Change change) {
  // Captured by value because the parameter ends with this function while the returned row
  // function is still to run.
  return [change](std::uint8_t* p, std::int32_t count) {
    for (std::int32_t x = 0; x < count; ++x, p += 3) {
      const RGB_Value out = change(RGB_Value{p[2], p[1], p[0]});
      p[0] = static_cast<std::uint8_t>(out.blue);
      p[1] = static_cast<std::uint8_t>(out.green);
      p[2] = static_cast<std::uint8_t>(out.red);
    }
  };
}

}  // namespace

bool HSV_Scale_Bitmap_Patch(const Bitmap_Object& source, Bitmap_Object& destination,
                            std::int32_t cx, std::int32_t cy, std::int32_t w, std::int32_t h,
                            std::span<const std::uint16_t> effect, const HSV_Ranges& ranges,
                            const HSV_Scaling& scaling) {
  // The checks of Create_HSV_Scaled_Masked_Bitmap.
  const bool accepted = source.Is_RGB() && Within(scaling.saturation_scale, -1.0f, 1.0f) &&
                        Within(scaling.value_scale, -1.0f, 1.0f) && scaling.hue_offset >= -359 &&
                        scaling.hue_offset <= 359;
  // A failed check does not return early but travels as `accepted`. The patch functions' row
  // function refers to the caller's ranges and settings, so it must not outlive this call.
  return Run_Pixel_Patch(source, destination, cx, cy, w, h, effect, accepted,
                         Each_Pixel([&](const RGB_Value& pixel) {
                           return Scale_Pixel(pixel, ranges, scaling, 255);
                         }));
}

bool Range_Compress_Bitmap_Patch(const Bitmap_Object& source, Bitmap_Object& destination,
                                 std::int32_t cx, std::int32_t cy, std::int32_t w,
                                 std::int32_t h, std::span<const std::uint16_t> effect,
                                 const HSV_Ranges& ranges, const Range_Compression& compression) {
  // The checks of Create_Range_Compressed_Masked_Bitmap.
  const bool accepted = source.Is_RGB() && Within(compression.saturation_scale, 0.0f, 1.0f) &&
                        Within(compression.value_scale, 0.0f, 1.0f);
  return Run_Pixel_Patch(source, destination, cx, cy, w, h, effect, accepted,
                         Each_Pixel([&](const RGB_Value& pixel) {
                           return Compress_Pixel(pixel, ranges, compression, 255);
                         }));
}

}  // namespace pelorix
