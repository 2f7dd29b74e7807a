// Compiled once for each level of vector instructions, into that level's namespace
// (vector_copies.h, imagelib/CMakeLists.txt).
#include "imagelib/resample_loops.h"

#include <cstring>

#ifdef __SSE2__
#include <immintrin.h>
#endif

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

// The band's vectors: 32-bit sums of as many rows as the widest vector of this copy holds.
#if defined(__AVX512F__)
constexpr int kBand_Bytes = 64;
#elif defined(__AVX2__)
constexpr int kBand_Bytes = 32;
#else
constexpr int kBand_Bytes = 16;
#endif
constexpr int kBand_Rows = kBand_Bytes / 4;
using Band_Sums = std::int32_t __attribute__((vector_size(kBand_Bytes)));

// The band's kBand_Rows bytes at `bytes` as the 32-bit lanes of a vector of sums, in one
// widening load (SSE2, without one, unpacks the bytes twice with zeros). Written out, as lanes
// set one by one, it was left to the optimiser, which at -O2 built the lanes through the stack
// and reloaded them whole, a store it could not forward to the load, on every weight.
// AVX-512 takes the zero-masked form with every lane kept: GCC 12's header builds the plain
// _mm512_cvtepu8_epi32 on an undefined vector (_mm512_undefined_epi32, a variable set from
// itself), so the compiler warns that it is read uninitialized, an error in every build here.
// Both compile to the same single vpmovzxbd.
Band_Sums Widened_Band_Bytes(const std::uint8_t* bytes) {
#if defined(__AVX512F__)
  return (Band_Sums)_mm512_maskz_cvtepu8_epi32(
      0xFFFF, _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes)));
#elif defined(__AVX2__)
  return (Band_Sums)_mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(bytes)));
#elif defined(__SSE2__)
  std::int32_t four;
  std::memcpy(&four, bytes, sizeof four);
  const __m128i zero = _mm_setzero_si128();
  return (Band_Sums)_mm_unpacklo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(four), zero), zero);
#else
  return Band_Sums{bytes[0], bytes[1], bytes[2], bytes[3]};
#endif
}

void To_Band(const std::uint8_t* const* rows, std::size_t bytes, std::uint8_t* __restrict band) {
  const std::uint8_t* row[kBand_Rows];
  for (int r = 0; r < kBand_Rows; ++r) row[r] = rows[r];
  for (std::size_t k = 0; k < bytes; ++k)
    for (int r = 0; r < kBand_Rows; ++r) band[k * kBand_Rows + r] = row[r][k];
}

// A block of the rows at a time, laid out first where the vectoriser knows that the rows do
// not overlap each other or the band, which rows anywhere could.
void From_Band(const std::uint8_t* __restrict out, std::size_t bytes, std::uint8_t* const* rows) {
  constexpr std::size_t kBlock = 64;
  alignas(64) std::uint8_t block[kBand_Rows * kBlock];
  std::size_t k0 = 0;
  for (; k0 + kBlock <= bytes; k0 += kBlock) {
    const std::uint8_t* o = out + k0 * kBand_Rows;
    for (std::size_t k = 0; k < kBlock; ++k)
      for (int r = 0; r < kBand_Rows; ++r) block[r * kBlock + k] = o[k * kBand_Rows + r];
    for (int r = 0; r < kBand_Rows; ++r) std::memcpy(rows[r] + k0, block + r * kBlock, kBlock);
  }
  for (; k0 < bytes; ++k0)
    for (int r = 0; r < kBand_Rows; ++r) rows[r][k0] = out[k0 * kBand_Rows + r];
}

// The components are a constant, so that their sums stay in registers over the window.
template <int kSamples>
void Sum_Band_Samples(const std::uint8_t* band, const std::int32_t* starts,
                      const std::int16_t* weights, const std::size_t* firsts,
                      const std::int32_t* counts, std::int32_t m, std::uint8_t* out) {
  constexpr std::size_t kPosition = std::size_t{kSamples} * kBand_Rows;
  for (std::int32_t i = 0; i < m; ++i) {
    const auto k = static_cast<std::size_t>(i);
    const std::int16_t* w = weights + firsts[k];
    const std::uint8_t* b = band + static_cast<std::size_t>(starts[k]) * kPosition;
    Band_Sums sums[kSamples] = {};
    for (std::int32_t t = 0; t < counts[k]; ++t, b += kPosition) {
      const std::int32_t weight = w[t];
#pragma GCC unroll 3
      for (int c = 0; c < kSamples; ++c) sums[c] += Widened_Band_Bytes(b + c * kBand_Rows) * weight;
    }
    std::uint8_t* o = out + k * kPosition;
    for (int c = 0; c < kSamples; ++c)
      for (int r = 0; r < kBand_Rows; ++r) o[c * kBand_Rows + r] = Clamp_Shifted_32(sums[c][r]);
  }
}

void Sum_Band_Windows(const std::uint8_t* band, int samples, const std::int32_t* starts,
                      const std::int16_t* weights, const std::size_t* firsts,
                      const std::int32_t* counts, std::int32_t m, std::uint8_t* out) {
  if (samples == 1)
    Sum_Band_Samples<1>(band, starts, weights, firsts, counts, m, out);
  else
    Sum_Band_Samples<3>(band, starts, weights, firsts, counts, m, out);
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

const Resample_Loops kResample_Loops = {To_Planes, Sum_Grey_Windows, Sum_RGB_Windows, kBand_Rows,
                                        To_Band,   Sum_Band_Windows, From_Band,       Sum_Rows};

}  // namespace pelorix::PELORIX_COPY
