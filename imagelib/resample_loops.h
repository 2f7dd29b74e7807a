// The resampler's loops over rows (resample.cpp's fast paths), written for the compiler's
// vectoriser and compiled once for each level of vector instructions (vector_copies.h). Each
// takes counts of at least 0 and pointers to as many elements as it reads or writes; none
// allocates or fails.
#pragma once

#include <cstddef>
#include <cstdint>

#include "imagelib/vector_copies.h"

namespace pelorix {

// The 16-bit windows come in blocks of this many weights, one register of AVX2 (two of SSE2),
// so that a window's sum needs no loop for a remainder.
inline constexpr std::int32_t kWindow_Block = 16;

struct Resample_Loops {
  // The 16-bit planes of `samples` (1 or 3) components from n pixels of interleaved bytes:
  // component c of pixel t goes to planes[c x plane_length + t].
  void (*to_planes)(const std::uint8_t* pixels, std::size_t n, int samples, std::int16_t* planes,
                    std::size_t plane_length);
  // The 16-bit windows over one plane, output i to destination[i]: window i sums
  // plane[starts[i] + t] x weights[firsts[i] + t] over t below counts[i] rounded down to whole
  // blocks of kWindow_Block (the weights past the window's own are 0).
  void (*sum_grey_windows)(const std::int16_t* plane, const std::int32_t* starts,
                           const std::int16_t* weights, const std::size_t* firsts,
                           const std::int32_t* counts, std::int32_t m, std::uint8_t* destination);
  // The same over three planes plane_length apart, output i to destination[3i .. 3i + 2]: the
  // components share their weights, so they are summed in one sweep of them.
  void (*sum_rgb_windows)(const std::int16_t* planes, std::size_t plane_length,
                          const std::int32_t* starts, const std::int16_t* weights,
                          const std::size_t* firsts, const std::int32_t* counts, std::int32_t m,
                          std::uint8_t* destination);
  // The 16-bit windows over a band of band_rows rows at once, with a row's sums in each lane of
  // the vector (the widest this copy has) rather than a window's: no sum across lanes. The
  // band holds `samples` (1 or 3) components of the padded rows' samples side by side:
  // component c of padded sample t of row r is band[(t x samples + c) x band_rows + r].
  int band_rows;
  // band[k x band_rows + r] = rows[r][k] for k below `bytes` and r below band_rows.
  void (*to_band)(const std::uint8_t* const* rows, std::size_t bytes, std::uint8_t* band);
  // Window i over the band, as sum_grey_windows and sum_rgb_windows sum it over a row, but over
  // its own counts[i] weights, goes to out[(i x samples + c) x band_rows + r] for each row r.
  void (*sum_band_windows)(const std::uint8_t* band, int samples, const std::int32_t* starts,
                           const std::int16_t* weights, const std::size_t* firsts,
                           const std::int32_t* counts, std::int32_t m, std::uint8_t* out);
  // rows[r][k] = out[k x band_rows + r] for k below `bytes` and r below band_rows.
  void (*from_band)(const std::uint8_t* out, std::size_t bytes, std::uint8_t* const* rows);
  // One output row of the column pass: bytes x of the rows `rows[0 .. count)` weighed by
  // `weights` (each fitting 16 bits when `narrow`), summed in `sums`, into destination.
  void (*sum_rows)(const std::uint8_t* const* rows, const std::int32_t* weights, std::size_t count,
                   bool narrow, std::int32_t* sums, std::uint8_t* destination, std::size_t bytes);
};

PELORIX_LOOPS_AT_EVERY_LEVEL(Resample_Loops, kResample_Loops)

// Compiled into each level's namespace: a copy of it the compiler keeps out of line is then
// never one compiled for another level.
namespace PELORIX_COPY {

// A 32-bit sum of 16.16 fixed-point products as a byte: rounded, shifted and clamped. The fast
// paths' lists keep their sums well inside 32 bits.
inline std::uint8_t Clamp_Shifted_32(std::int32_t sum) {
  const std::int32_t v = (sum + 32767) >> 16;
  return static_cast<std::uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v);
}

}  // namespace PELORIX_COPY

using PELORIX_COPY::Clamp_Shifted_32;

}  // namespace pelorix
