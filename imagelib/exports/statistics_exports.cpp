// The statistics exports: thin C wrappers that attach the bitmap, lay the caller's mask over
// the bitmap's size, and hand counts back as 32-bit values.
#include <algorithm>
#include <cstdint>
#include <limits>
#include <span>

#include "imagelib/bitmap.h"
#include "imagelib/exports/pelorix.h"
#include "imagelib/frame.h"
#include "imagelib/patches.h"
#include "imagelib/statistics.h"

using pelorix::Bitmap_Object;
using pelorix::Guard_Export;
using pelorix::To_Boolean;

namespace {

// A count that does not fit saturates instead of wrapping to a negative number: 3,000,000,000
// pixels come back as 2,147,483,647, while 5 stays 5.
int32_t Count_32(std::uint64_t count) {
  return static_cast<int32_t>(
      std::min<std::uint64_t>(count, std::numeric_limits<int32_t>::max()));
}

// A null address means the caller does not want that value, so it is skipped without affecting the
// others.
void Put(int32_t* out, int32_t value) {
  if (out != nullptr) *out = value;
}

// Writes one entry per element of counts and does not test the address, so callers must rule out
// null first and the buffer must have room for the whole histogram.
void Put_Histogram(const pelorix::Histogram& counts, int32_t* histogram) {
  std::transform(counts.begin(), counts.end(), histogram, Count_32);
}

void Put_Levels(const pelorix::Percentile_Levels& levels, int32_t* low, int32_t* median,
                int32_t* high) {
  Put(low, levels.low);
  Put(median, levels.median);
  Put(high, levels.high);
}

}  // namespace

extern "C" {

int32_t Compute_Bitmap_Color_Component_Histogram_CPP(PelorixBitmap bitmap, int32_t component,
                                                     int32_t* histogram,
                                                     int32_t* out_pixel_count) {
  return Guard_Export<int32_t>(0, [&] {
    const Bitmap_Object source(bitmap);
    pelorix::Histogram counts{};
    std::uint64_t pixels = 0;
    const bool done = pelorix::Component_Histogram(source, component, counts, pixels);
    // The pixel count goes out before the null test, so a caller that passes no histogram still
    // gets the count, along with a false result. An exception raised earlier leaves
    // out_pixel_count untouched.
    Put(out_pixel_count, Count_32(pixels));
    if (histogram == nullptr) return To_Boolean(false);
    // The entries are copied whatever done holds; only the return value tells the caller whether
    // the operation succeeded.
    Put_Histogram(counts, histogram);
    return To_Boolean(done);
  });
}

int32_t Compute_Masked_Area_Color_Component_Histogram_CPP(PelorixBitmap bitmap,
                                                          const uint8_t* mask, int32_t component,
                                                          int32_t* histogram,
                                                          int32_t* out_pixel_count) {
  return Guard_Export<int32_t>(0, [&] {
    const Bitmap_Object source(bitmap);
    pelorix::Histogram counts{};
    std::uint64_t pixels = 0;
    // The mask arrives as a bare address, so its extent comes from source, which must therefore be
    // attached first.
    const bool done = pelorix::Masked_Component_Histogram(
        source, pelorix::Byte_Mask_Of(mask, source), component, counts, pixels);
    Put(out_pixel_count, Count_32(pixels));
    if (histogram == nullptr) return To_Boolean(false);
    Put_Histogram(counts, histogram);
    return To_Boolean(done);
  });
}

void Compute_Area_Average_RGB_HSV_CPP(PelorixBitmap bitmap, int32_t x, int32_t y, int32_t radius,
                                      int32_t* out_red, int32_t* out_green, int32_t* out_blue,
                                      int32_t* out_hue, int32_t* out_saturation,
                                      int32_t* out_value) {
  // Zeroing happens before the guarded work, so a call that ends in an exception leaves zeros, not
  // whatever the caller's variables held.
  for (int32_t* out : {out_red, out_green, out_blue, out_hue, out_saturation, out_value})
    Put(out, 0);
  Guard_Export([&] {
    const Bitmap_Object source(bitmap);
    const pelorix::RGB_HSV average = pelorix::Area_Average(source, x, y, radius);
    Put(out_red, average.red);
    Put(out_green, average.green);
    Put(out_blue, average.blue);
    Put(out_hue, average.hue);
    Put(out_saturation, average.saturation);
    Put(out_value, average.value);
  });
}

int32_t Compute_Masked_Area_RGB_HSV_Range_CPP(
    PelorixBitmap bitmap, const uint8_t* mask, int32_t* red_low, int32_t* red_median,
    int32_t* red_high, int32_t* green_low, int32_t* green_median, int32_t* green_high,
    int32_t* blue_low, int32_t* blue_median, int32_t* blue_high, int32_t* hue_low,
    int32_t* hue_median, int32_t* hue_high, int32_t* saturation_low, int32_t* saturation_median,
    int32_t* saturation_high, int32_t* value_low, int32_t* value_median, int32_t* value_high) {
  const pelorix::Masked_Ranges start;
  // Shared by the starting values and the final result, so both writes cover the same eighteen
  // addresses, in low, median, high order.
  const auto put_all = [&](const pelorix::Masked_Ranges& r) {
    Put_Levels(r.red, red_low, red_median, red_high);
    Put_Levels(r.green, green_low, green_median, green_high);
    Put_Levels(r.blue, blue_low, blue_median, blue_high);
    Put_Levels(r.hue, hue_low, hue_median, hue_high);
    Put_Levels(r.saturation, saturation_low, saturation_median, saturation_high);
    Put_Levels(r.value, value_low, value_median, value_high);
  };
  // Must run before the guard: if the work below throws, the outputs keep these default ranges.
  put_all(start);
  return Guard_Export<int32_t>(0, [&] {
    const Bitmap_Object source(bitmap);
    const pelorix::Masked_Ranges ranges =
        pelorix::Masked_RGB_HSV_Ranges(source, pelorix::Byte_Mask_Of(mask, source));
    put_all(ranges);
    // This export answers with a count, not a truth value. An answer of 0 may mean an empty count
    // or an exception.
    return Count_32(ranges.pixel_count);
  });
}

}  // extern "C"
