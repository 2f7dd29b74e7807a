// The blur's loops over rows of samples (blur.cpp's fast passes and its combining of a row
// with its blur), written for the compiler's vectoriser and compiled once for each level of
// vector instructions (vector_copies.h). Each takes counts of at least 0 and pointers to as
// many elements as it reads or writes; none allocates or fails.
#pragma once

#include <cstddef>
#include <cstdint>

#include "imagelib/vector_copies.h"

namespace pelorix {

// The change a combine makes to an original byte o with blurred byte v depends only on
// d = o - v: the result is o + change(d), limited to a byte. For unsharp masking the rule
// holds the amount and threshold for each direction, already exchanged for ink bytes.
struct Combine_Rule {
  int weight = 0;  // 0: unsharp masking
  float up_amount = 0.0f;
  float down_amount = 0.0f;
  int up_threshold = 0;
  int down_threshold = 0;
};

struct Blur_Loops {
  // acc[t] = sum over k from -reach to reach of scaled[|k|] x f[t + k x step], for t < n: f
  // points at the first of n samples of a line of floats, with reach x step samples readable
  // on either side.
  void (*estimate_along)(const float* f, std::ptrdiff_t step, const float* scaled, int reach,
                         float* acc, int n);
  // The same across rows: rows[k + reach] points at the chunk's first byte in row y + k.
  void (*estimate_across)(const std::uint8_t* const* rows, const float* scaled, int reach,
                          float* acc, int n);
  // out[i] = in[i] as a float, for i < n.
  void (*to_floats)(const std::uint8_t* in, float* out, std::int64_t n);
  // Bytes from estimates: out[t] gets the byte when the interval of `margin` around the
  // estimate acc[t] rounds to one byte, and unsettled[t] says whether it did not (the sample
  // then needs its exact sum). True when some sample was left unsettled.
  bool (*settle)(const float* acc, int n, std::int32_t margin, std::uint8_t* out,
                 std::uint8_t* unsettled);
  // out[x] = the combine of original[x] and blurred[x] by the rule, for x < n.
  void (*combine_row)(const std::uint8_t* original, const std::uint8_t* blurred, std::uint8_t* out,
                      std::int64_t n, const Combine_Rule& rule);
};

PELORIX_LOOPS_AT_EVERY_LEVEL(Blur_Loops, kBlur_Loops)

// What a combine does to one byte, for the loops and for the byte-at-a-time callers alike.
// Compiled into each level's namespace: a copy of them the compiler keeps out of line is then
// never one compiled for another level.
namespace PELORIX_COPY {

inline int Blend_Change(int d, int weight) { return -(weight * d / 255); }

// Written without branches so that whole rows of it become vector code.
inline int Sharpen_Change(int d, float up_amount, float down_amount, int up_threshold,
                          int down_threshold) {
  const int quiet = (-down_threshold < 2 * d) & (2 * d < up_threshold);
  const float amount = d > 0 ? up_amount : down_amount;
  // The amounts are Singles of at most 5, so the product stays far inside an int.
  const int change = static_cast<int>(static_cast<float>(d) * amount);
  return change & (quiet - 1);  // a mask, not a choice: a choice would become a branch
}

inline std::uint8_t Limit_Byte(int value) {
  return static_cast<std::uint8_t>(value < 0 ? 0 : value > 255 ? 255 : value);
}

}  // namespace PELORIX_COPY

using PELORIX_COPY::Blend_Change;
using PELORIX_COPY::Limit_Byte;
using PELORIX_COPY::Sharpen_Change;

}  // namespace pelorix
