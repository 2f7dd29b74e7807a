// Compiled once for each level of vector instructions, into that level's namespace
// (vector_copies.h, imagelib/CMakeLists.txt).
#include "imagelib/resample_loops.h"

namespace pelorix::PELORIX_COPY {
namespace {

void To_Planes(const std::uint8_t* pixels, std::size_t n, int samples, std::int16_t* planes,
               std::size_t plane_length) {
  if (samples == 1) {
    for (std::size_t t = 0; t < n; ++t) planes[t] = pixels[t];
    return;
  }
  std::int16_t* p0 = planes;
  std::int16_t* p1 = planes + plane_length;
  std::int16_t* p2 = planes + 2 * plane_length;
  for (std::size_t t = 0; t < n; ++t) {
    p0[t] = pixels[3 * t];
    p1[t] = pixels[3 * t + 1];
    p2[t] = pixels[3 * t + 2];
  }
}

// Counts are whole blocks, which the mask tells the vectoriser.
void Sum_Grey_Windows(const std::int16_t* plane, const std::int32_t* starts,
                      const std::int16_t* weights, const std::size_t* firsts,
                      const std::int32_t* counts, std::int32_t m, std::uint8_t* destination) {
  for (std::int32_t i = 0; i < m; ++i) {
    const auto k = static_cast<std::size_t>(i);
    const std::int16_t* w = weights + firsts[k];
    const std::int16_t* p = plane + starts[k];
    const std::int32_t count = counts[k] & -kWindow_Block;
    std::int32_t sum = 0;
    for (std::int32_t t = 0; t < count; ++t) sum += std::int32_t{p[t]} * w[t];
    destination[k] = Clamp_Shifted_32(sum);
  }
}

void Sum_RGB_Windows(const std::int16_t* planes, std::size_t plane_length,
                     const std::int32_t* starts, const std::int16_t* weights,
                     const std::size_t* firsts, const std::int32_t* counts, std::int32_t m,
                     std::uint8_t* destination) {
  for (std::int32_t i = 0; i < m; ++i) {
    const auto k = static_cast<std::size_t>(i);
    const std::int16_t* w = weights + firsts[k];
    const std::int16_t* p0 = planes + starts[k];
    const std::int16_t* p1 = p0 + plane_length;
    const std::int16_t* p2 = p1 + plane_length;
    const std::int32_t count = counts[k] & -kWindow_Block;
    std::int32_t s0 = 0, s1 = 0, s2 = 0;
    for (std::int32_t t = 0; t < count; ++t) {
      const std::int32_t weight = w[t];
      s0 += p0[t] * weight;
      s1 += p1[t] * weight;
      s2 += p2[t] * weight;
    }
    destination[3 * k] = Clamp_Shifted_32(s0);
    destination[3 * k + 1] = Clamp_Shifted_32(s1);
    destination[3 * k + 2] = Clamp_Shifted_32(s2);
  }
}

// Two rows per sweep along the 32-bit sums.
void Sum_Rows(const std::uint8_t* const* rows, const std::int32_t* weights, std::size_t count,
              bool narrow, std::int32_t* sums, std::uint8_t* destination, std::size_t bytes) {
  for (std::size_t x = 0; x < bytes; ++x) sums[x] = 0;
  std::size_t k = 0;
  for (; k + 2 <= count; k += 2) {
    const std::uint8_t* r0 = rows[k];
    const std::uint8_t* r1 = rows[k + 1];
    if (narrow) {
      // Both factors fit in 16 bits: the products are the same, taken 16 bits at a time.
      const auto w0 = static_cast<std::int16_t>(weights[k]);
      const auto w1 = static_cast<std::int16_t>(weights[k + 1]);
      for (std::size_t x = 0; x < bytes; ++x)
        sums[x] += static_cast<std::int16_t>(r0[x]) * w0 + static_cast<std::int16_t>(r1[x]) * w1;
    } else {
      const std::int32_t w0 = weights[k];
      const std::int32_t w1 = weights[k + 1];
      for (std::size_t x = 0; x < bytes; ++x) sums[x] += r0[x] * w0 + r1[x] * w1;
    }
  }
  if (k < count) {
    const std::uint8_t* r = rows[k];
    const std::int32_t w = weights[k];
    for (std::size_t x = 0; x < bytes; ++x) sums[x] += r[x] * w;
  }
  for (std::size_t x = 0; x < bytes; ++x) destination[x] = Clamp_Shifted_32(sums[x]);
}

}  // namespace

const Resample_Loops kResample_Loops = {To_Planes, Sum_Grey_Windows, Sum_RGB_Windows, Sum_Rows};

}  // namespace pelorix::PELORIX_COPY
