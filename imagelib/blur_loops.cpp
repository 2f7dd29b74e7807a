// Compiled once for each level of vector instructions, into that level's namespace
// (vector_copies.h, imagelib/CMakeLists.txt).
#include "imagelib/blur_loops.h"

namespace pelorix::PELORIX_COPY {
namespace {

// Blocks of kBlock outputs stay in registers over all the taps.
constexpr int kBlock = 32;

// The kernel is symmetric, so the samples k steps before and after share one multiplication by
// scaled[k].
void Estimate_Along(const float* f, std::ptrdiff_t step, const float* scaled, int reach, float* acc,
                    int n) {
  const float centre = scaled[0];
  int t = 0;
  for (; t + kBlock <= n; t += kBlock) {
    // A local block gathers every tap before acc is written, so acc is stored once per output, not
    // once per tap.
    float a[kBlock];
    for (int i = 0; i < kBlock; ++i) a[i] = centre * f[t + i];
    for (int k = 1; k <= reach; ++k) {
      const float c = scaled[k];
      const float* before = f + t - k * step;
      const float* after = f + t + k * step;
      for (int i = 0; i < kBlock; ++i) a[i] += c * (before[i] + after[i]);
    }
    for (int i = 0; i < kBlock; ++i) acc[t + i] = a[i];
  }
  // The last n % 32 outputs, or all of them when n is below 32, go one at a time with the same
  // sums.
  for (; t < n; ++t) {
    float a = centre * f[t];
    for (int k = 1; k <= reach; ++k) a += scaled[k] * (f[t - k * step] + f[t + k * step]);
    acc[t] = a;
  }
}

// Each tap runs over the whole chunk, which stays in the first-level cache.
void Estimate_Across(const std::uint8_t* const* rows, const float* scaled, int reach, float* acc,
                     int n) {
  const float centre = scaled[0];
  const std::uint8_t* middle = rows[reach];
  for (int t = 0; t < n; ++t) acc[t] = centre * static_cast<float>(middle[t]);
  for (int k = 1; k <= reach; ++k) {
    const float c = scaled[k];
    const std::uint8_t* before = rows[reach - k];
    const std::uint8_t* after = rows[reach + k];
    // The two bytes are added as integers, at most 510, so a pair costs one conversion and loses
    // nothing.
    for (int t = 0; t < n; ++t) acc[t] += c * static_cast<float>(before[t] + after[t]);
  }
}

void To_Floats(const std::uint8_t* in, float* out, std::int64_t n) {
  for (std::int64_t i = 0; i < n; ++i) out[i] = in[i];
}

bool Settle(const float* acc, int n, std::int32_t margin, std::uint8_t* out,
            std::uint8_t* unsettled) {
  std::int32_t any = 0;
  for (int t = 0; t < n; ++t) {
    const std::int32_t a = static_cast<std::int32_t>(acc[t]);
    // 32767 is the rounding term of the exact sum. With margin 100, a = 33000 gives 1 for both
    // bounds and is settled; a = 32800 gives low 0 and high 1, so it is not.
    const std::int32_t low = (a + 32767 - margin) >> 16;
    const std::int32_t high = (a + 32767 + margin) >> 16;
    // For an unsettled sample this is only a provisional byte, which the caller must replace.
    out[t] = static_cast<std::uint8_t>(high);
    unsettled[t] = static_cast<std::uint8_t>(low != high);
    any |= low ^ high;
  }
  return any != 0;
}

void Combine_Row(const std::uint8_t* original, const std::uint8_t* blurred, std::uint8_t* out,
                 std::int64_t n, const Combine_Rule& rule) {
  if (rule.weight != 0) {
    const int weight = rule.weight;
    for (std::int64_t x = 0; x < n; ++x) {
      const int o = original[x];
      // With o = 200, blurred 100 and weight 128, the change is -(12800 / 255) = -50, giving 150.
      out[x] = Limit_Byte(o + Blend_Change(o - blurred[x], weight));
    }
    return;
  }
  // Local copies, since a write through the byte pointer out could otherwise count as changing the
  // rule and force reloads.
  const float up = rule.up_amount;
  const float down = rule.down_amount;
  const int up_threshold = rule.up_threshold;
  const int down_threshold = rule.down_threshold;
  for (std::int64_t x = 0; x < n; ++x) {
    const int o = original[x];
    // With o = 100, blurred 90 and up amount 1.5, the result is 115 if the up threshold is at most
    // 20, else 100.
    out[x] = Limit_Byte(o + Sharpen_Change(o - blurred[x], up, down, up_threshold, down_threshold));
  }
}

}  // namespace

// The entries must keep the member order of Blur_Loops.
const Blur_Loops kBlur_Loops = {Estimate_Along, Estimate_Across, To_Floats, Settle, Combine_Row};

}  // namespace pelorix::PELORIX_COPY
