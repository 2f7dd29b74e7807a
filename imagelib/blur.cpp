#include "imagelib/blur.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <new>
#include <utility>

#include "imagelib/blur_loops.h"
#include "imagelib/cmyk.h"
#include "imagelib/colour_models.h"
#include "imagelib/parallel_rows.h"
#include "imagelib/patches.h"
#include "platform/core/handles.h"

namespace pelorix {

// ---------------------------------------------------------------------------------------------
// The kernel and the plain rule

std::optional<Blur_Kernel> Blur_Kernel::Build(float radius) {
  if (!std::isfinite(radius)) return std::nullopt;
  const double s = std::fabs(static_cast<double>(radius)) + 1.0;
  const double reach = std::ceil(2.0 * s - 0.5);
  if (reach > (kMost_Kernel_Taps - 1) / 2) return std::nullopt;

  Blur_Kernel kernel;
  const int r = static_cast<int>(reach);
  kernel.reach_ = r;
  const double spread = 2.0 * s * s;
  std::vector<double>& w = kernel.weights_;
  w.assign(static_cast<std::size_t>(r) + 1, 0.0);
  double centre = 0.0;
  for (int j = 0; j <= 50; ++j) {
    const double x = 0.5 + 0.02 * j;
    centre += std::exp(-x * x / spread);
  }
  w[0] = centre / 51.0;
  for (int k = 1; k <= r; ++k) {
    double side = 0.0;
    for (int j = 1; j <= 50; ++j) {
      const double x = k + 1 + 0.02 * j;
      if (x <= 2.0 * s) side += std::exp(-x * x / spread);
    }
    w[static_cast<std::size_t>(k)] = 0.02 * side;
  }
  double total = 0.0;
  for (int k = -r; k <= r; ++k) total += kernel.Weight(k);
  for (double& weight : w) weight /= total;

  kernel.products_.resize(w.size() * 256);
  kernel.scaled_.resize(w.size());
  for (std::size_t k = 0; k < w.size(); ++k) {
    for (int v = 0; v < 256; ++v)
      kernel.products_[k * 256 + static_cast<std::size_t>(v)] =
          static_cast<std::int32_t>(v * 65536.0 * w[k] + 0.5);
    kernel.scaled_[k] = static_cast<float>(65536.0 * w[k]);
  }
  return kernel;
}

double Blur_Kernel::Weight_Inside(std::int64_t i, std::int64_t count) const {
  double inside = 0.0;
  for (int k = -reach_; k <= reach_; ++k)
    if (i + k >= 0 && i + k < count) inside += Weight(k);
  return inside;
}

namespace {

// A sample near a line's end: the rounded sum of its inside taps, renormalised.
std::uint8_t Edge_Value(std::int64_t sum, double inside) {
  const std::int64_t rounded = (sum + 32767) / 65536;
  const double value = static_cast<double>(rounded) / inside + 0.5;
  return value >= 255.0 ? 255 : static_cast<std::uint8_t>(value);
}

}  // namespace

void Blur_Line(const Blur_Kernel& kernel, const std::uint8_t* line, std::uint8_t* out,
               std::int64_t count, std::int64_t step) {
  const int r = kernel.Reach();
  for (std::int64_t i = 0; i < count; ++i) {
    std::int64_t sum = 0;
    for (int k = -r; k <= r; ++k)
      if (i + k >= 0 && i + k < count) sum += kernel.Product(k, line[(i + k) * step]);
    out[i * step] = (i >= r && i < count - r)
                        ? static_cast<std::uint8_t>((sum + 32767) / 65536)
                        : Edge_Value(sum, kernel.Weight_Inside(i, count));
  }
}

// ---------------------------------------------------------------------------------------------
// The fast passes
//
// A sample whose taps all lie inside is (T + 32767) / 65536 with T the sum of its taps' Wint.
// Each Wint is within half a unit of v x 65536 w(k), so T lies within taps / 2 of the real sum
// S; a float estimate of S (below 2^24, so each rounding costs at most half a unit) is within
// taps / 2 + 2 of it, and truncating it adds one more. The margin, 2 x taps + 8, covers all of
// that with room to spare. When the whole interval the estimate allows rounds to one byte,
// that byte is T's; otherwise (about 1 sample in 300) T itself is summed from the tables. The
// results are the plain rule's, byte for byte.

namespace {

constexpr int kChunk = 256;  // samples estimated together

// Rows of bytes: `width` pixels of `channels` bytes each, `stride` bytes apart.
struct Rows {
  std::uint8_t* first = nullptr;
  std::ptrdiff_t stride = 0;
  std::int64_t width = 0;
  std::int64_t height = 0;
  int channels = 1;
  std::uint8_t* Row(std::int64_t y) const { return first + y * stride; }
  std::int64_t Row_Bytes() const { return width * channels; }
};

Rows Rows_Of(const Bitmap_Object& bitmap) {
  Rows rows;
  rows.first = bitmap.Pixel_Address(0, 0);
  rows.stride = bitmap.Height() > 1 ? bitmap.Pixel_Address(0, 1) - rows.first : 0;
  rows.width = bitmap.Width();
  rows.height = bitmap.Height();
  rows.channels = bitmap.Samples();
  return rows;
}

Rows Rows_Of(std::vector<std::uint8_t>& buffer, std::int64_t width, std::int64_t height,
             int channels) {
  buffer.resize(static_cast<std::size_t>(width * height * channels));
  return Rows{buffer.data(), static_cast<std::ptrdiff_t>(width * channels), width, height,
              channels};
}

// Unsettled samples are looked for this many at a time.
constexpr int kBlock = 32;

// Calls exact(t) for each unsettled sample, looking only into blocks that hold one.
template <class Exact>
void Settle_Exactly(const std::uint8_t* unsettled, int n, Exact&& exact) {
  for (int t0 = 0; t0 < n; t0 += kBlock) {
    const int end = std::min(n, t0 + kBlock);
    std::uint64_t block = 0;
    if (end - t0 == kBlock) {
      std::uint64_t words[kBlock / 8];
      std::memcpy(words, unsettled + t0, sizeof words);
      for (std::uint64_t w : words) block |= w;
    } else {
      block = 1;
    }
    if (block == 0) continue;
    for (int t = t0; t < end; ++t)
      if (unsettled[t] != 0) exact(t);
  }
}

class Blur_Pass {
 public:
  explicit Blur_Pass(const Blur_Kernel& kernel)
      : kernel_(kernel),
        loops_(Running_Blur_Loops()),
        reach_(kernel.Reach()),
        margin_(2 * kernel.Taps() + 8) {
    scaled_.resize(static_cast<std::size_t>(reach_) + 1);
    for (int k = 0; k <= reach_; ++k) scaled_[static_cast<std::size_t>(k)] = kernel.Scaled_Weight(k);
    // On a line of at least 2 R + 1 samples the inside weights of the R samples at either end
    // do not depend on the line's length.
    const std::int64_t span = 2 * std::int64_t{reach_} + 1;
    for (int i = 0; i < reach_; ++i) {
      first_inside_.push_back(kernel.Weight_Inside(i, span));
      last_inside_.push_back(kernel.Weight_Inside(span - 1 - i, span));
    }
  }

  // One row of `count` pixels of `channels` bytes into out.
  void Along(const std::uint8_t* in, std::uint8_t* out, std::int64_t count, int channels,
             std::vector<float>& line) const {
    const std::int64_t r = reach_;
    if (count < 2 * r + 1) {
      for (int c = 0; c < channels; ++c) Blur_Line(kernel_, in + c, out + c, count, channels);
      return;
    }
    for (int i = 0; i < reach_; ++i) {
      Edge_Along(in, out, i, count, channels, first_inside_[static_cast<std::size_t>(i)]);
      Edge_Along(in, out, count - 1 - i, count, channels,
                 last_inside_[static_cast<std::size_t>(i)]);
    }
    const std::int64_t bytes = count * channels;
    line.resize(static_cast<std::size_t>(bytes));
    loops_.to_floats(in, line.data(), bytes);
    float acc[kChunk];
    std::uint8_t unsettled[kChunk];
    for (std::int64_t j0 = r * channels; j0 < (count - r) * channels; j0 += kChunk) {
      const int n = static_cast<int>(std::min<std::int64_t>(kChunk, (count - r) * channels - j0));
      loops_.estimate_along(line.data() + j0, channels, scaled_.data(), reach_, acc, n);
      if (!loops_.settle(acc, n, margin_, out + j0, unsettled)) continue;
      Settle_Exactly(unsettled, n, [&](int t) {
        std::int64_t sum = 0;
        for (int k = -reach_; k <= reach_; ++k)
          sum += kernel_.Product(k, in[j0 + t + std::int64_t{k} * channels]);
        out[j0 + t] = static_cast<std::uint8_t>((sum + 32767) / 65536);
      });
    }
  }

  // Output row y of the column pass into out (`bytes` bytes): rows[k + R] is row y + k of the
  // row pass's output, null for rows outside the picture's `height`.
  void Across(const std::uint8_t* const* rows, std::int64_t y, std::int64_t height,
              std::int64_t bytes, std::uint8_t* out, std::vector<std::int64_t>& sums) const {
    const std::int64_t r = reach_;
    if (y < r || y >= height - r) {
      sums.assign(static_cast<std::size_t>(bytes), 0);
      for (int k = -reach_; k <= reach_; ++k) {
        const std::uint8_t* row = rows[k + reach_];
        if (row == nullptr) continue;
        for (std::int64_t x = 0; x < bytes; ++x)
          sums[static_cast<std::size_t>(x)] += kernel_.Product(k, row[x]);
      }
      const double inside = kernel_.Weight_Inside(y, height);
      for (std::int64_t x = 0; x < bytes; ++x)
        out[x] = Edge_Value(sums[static_cast<std::size_t>(x)], inside);
      return;
    }
    const std::uint8_t* chunk[kMost_Kernel_Taps];
    float acc[kChunk];
    std::uint8_t unsettled[kChunk];
    for (std::int64_t x0 = 0; x0 < bytes; x0 += kChunk) {
      const int n = static_cast<int>(std::min<std::int64_t>(kChunk, bytes - x0));
      for (int k = 0; k < 2 * reach_ + 1; ++k) chunk[k] = rows[k] + x0;
      loops_.estimate_across(chunk, scaled_.data(), reach_, acc, n);
      if (!loops_.settle(acc, n, margin_, out + x0, unsettled)) continue;
      Settle_Exactly(unsettled, n, [&](int t) {
        std::int64_t sum = 0;
        for (int k = -reach_; k <= reach_; ++k) sum += kernel_.Product(k, chunk[k + reach_][t]);
        out[x0 + t] = static_cast<std::uint8_t>((sum + 32767) / 65536);
      });
    }
  }

 private:
  void Edge_Along(const std::uint8_t* in, std::uint8_t* out, std::int64_t i, std::int64_t count,
                  int channels, double inside) const {
    for (int c = 0; c < channels; ++c) {
      std::int64_t sum = 0;
      for (int k = -reach_; k <= reach_; ++k)
        if (i + k >= 0 && i + k < count) sum += kernel_.Product(k, in[(i + k) * channels + c]);
      out[i * channels + c] = Edge_Value(sum, inside);
    }
  }

  const Blur_Kernel& kernel_;
  const Blur_Loops& loops_;
  int reach_;
  std::int32_t margin_;
  std::vector<float> scaled_;
  std::vector<double> first_inside_;  // of samples 0 .. R - 1
  std::vector<double> last_inside_;   // of samples N - 1 down to N - R
};

// Where Blur_Rows reads a picture's rows: as they lie in it.
struct Rows_As_They_Lie {
  const Rows& rows;
  const std::uint8_t* operator()(std::int64_t y, std::uint8_t*) const { return rows.Row(y); }
};

// Blurs a picture of in.width x in.height pixels of in.channels bytes and hands each blurred
// output row y of [begin, end) to sink(y, original, blurred, scratch): `original` is row y as
// input gave it, `scratch` holds scratch_bytes bytes the sink may use. input(y, buffer) gives
// row y, a pointer into the picture (Rows_As_They_Lie) or `buffer`, a row of in.Row_Bytes()
// bytes it filled (samples taken out of another picture); it may be asked for a row again by
// another band. The rows outside [begin, end) are read but not blurred themselves. Each thread
// takes a band of output rows and keeps the last 2 R + 1 rows given and of its row pass in
// rings, so the column pass reads rows that are still in the cache and no picture-sized buffer
// is needed; a band's first rows repeat the row pass of the R rows above it. Rows are
// independent, so the threads change no byte.
template <class Input, class Sink>
void Blur_Rows(const Blur_Kernel& kernel, const Rows& in, std::int64_t begin, std::int64_t end,
               std::int64_t scratch_bytes, Input&& input, Sink&& sink) {
  const Blur_Pass pass(kernel);
  const std::int64_t r = kernel.Reach();
  const std::int64_t height = in.height;
  const std::int64_t bytes = in.Row_Bytes();
  const std::int64_t ring_rows = 2 * r + 1;
  const std::int64_t count = end - begin;
  if (count <= 0) return;
  // Two bands per thread, but bands well taller than the rows they repeat.
  const std::int64_t threads = Worker_Threads();
  const std::int64_t band =
      std::max<std::int64_t>({(count + 2 * threads - 1) / (2 * threads), 4 * r, 16});
  const std::int64_t bands = (count + band - 1) / band;
  Parallel_For(bands, band * bytes * kernel.Taps() * 2, [&](std::int64_t b0, std::int64_t b1) {
    const std::int64_t first = begin + b0 * band;
    const std::int64_t last = std::min(end, begin + b1 * band);  // one past
    std::vector<std::uint8_t> ring(static_cast<std::size_t>(ring_rows * bytes));
    std::vector<std::uint8_t> given_ring(static_cast<std::size_t>(ring_rows * bytes));
    std::vector<const std::uint8_t*> given(static_cast<std::size_t>(ring_rows));
    std::vector<float> line;
    std::vector<std::uint8_t> out(static_cast<std::size_t>(bytes));
    std::vector<std::uint8_t> scratch(static_cast<std::size_t>(scratch_bytes));
    std::vector<std::int64_t> sums;
    const auto place = [&](std::int64_t row) { return static_cast<std::size_t>(row % ring_rows); };
    const auto slot = [&](std::int64_t row) { return ring.data() + place(row) * bytes; };
    std::int64_t next = std::max<std::int64_t>(0, first - r);  // the row pass's next row
    const std::uint8_t* rows[kMost_Kernel_Taps];
    for (std::int64_t y = first; y < last; ++y) {
      for (; next <= std::min(height - 1, y + r); ++next) {
        given[place(next)] = input(next, given_ring.data() + place(next) * bytes);
        pass.Along(given[place(next)], slot(next), in.width, in.channels, line);
      }
      for (std::int64_t k = -r; k <= r; ++k)
        rows[k + r] = (y + k >= 0 && y + k < height) ? slot(y + k) : nullptr;
      pass.Across(rows, y, height, bytes, out.data(), sums);
      sink(y, given[place(y)], out.data(), scratch.data());
    }
  });
}

// ---------------------------------------------------------------------------------------------
// Combining and channels

// out[x] = the combine of original[x] and blurred[x], for x < n.
void Combine_Row(const std::uint8_t* original, const std::uint8_t* blurred, std::uint8_t* out,
                 std::int64_t n, const Combine_Rule& rule) {
  Running_Blur_Loops().combine_row(original, blurred, out, n, rule);
}

Combine_Rule Rule_Of(const Sharpen_Settings& s, bool ink) {
  Combine_Rule rule;
  rule.weight = s.weight;
  rule.up_amount = ink ? s.darken_amount : s.lighten_amount;
  rule.down_amount = ink ? s.lighten_amount : s.darken_amount;
  rule.up_threshold = ink ? s.darken_threshold : s.lighten_threshold;
  rule.down_threshold = ink ? s.lighten_threshold : s.darken_threshold;
  return rule;
}

// A section the operation made, deleted unless it is handed over.
class Made_Bitmap {
 public:
  explicit Made_Bitmap(HBITMAP handle) : handle_(handle) {}
  ~Made_Bitmap() {
    if (handle_ != nullptr) platform::DeleteObject(handle_);
  }
  Made_Bitmap(const Made_Bitmap&) = delete;
  Made_Bitmap& operator=(const Made_Bitmap&) = delete;
  HBITMAP Get() const { return handle_; }
  HBITMAP Release() { return std::exchange(handle_, nullptr); }

 private:
  HBITMAP handle_;
};

bool Accepted(const Bitmap_Object& bitmap, const Sharpen_Settings& s) {
  const auto within = [](float v, float low, float high) { return v >= low && v <= high; };
  return (bitmap.Is_Grey() || bitmap.Is_RGB()) && bitmap.Bits() != nullptr &&
         (s.flags & 0xFF) != 0 && within(s.lighten_amount, 0.0f, 5.0f) &&
         within(s.darken_amount, 0.0f, 5.0f) && within(s.radius, 0.0f, kMost_Blur_Radius) &&
         s.lighten_threshold >= 0 && s.lighten_threshold <= 255 && s.darken_threshold >= 0 &&
         s.darken_threshold <= 255 && s.weight >= 0 && s.weight <= 255;
}

// Red, green and blue together (grey pictures as they are), or cyan, magenta and yellow
// together in ink space, where black stays as separated.
HBITMAP Work_Jointly(const Bitmap_Object& bitmap, const Blur_Kernel& kernel,
                     const Sharpen_Settings& settings, bool ink_space) {
  Bitmap_Object result;
  if (!result.Create(bitmap.Width(), bitmap.Height(), bitmap.Samples(), 8)) return nullptr;
  Made_Bitmap made(result.Section());
  const Rows source = Rows_Of(bitmap);
  const Rows target = Rows_Of(result);
  const Combine_Rule rule = Rule_Of(settings, ink_space);
  const std::int64_t bytes = source.Row_Bytes();

  if (!ink_space) {
    Blur_Rows(kernel, source, 0, source.height, 0, Rows_As_They_Lie{source},
              [&](std::int64_t y, const std::uint8_t* original, const std::uint8_t* blurred,
                  std::uint8_t*) { Combine_Row(original, blurred, target.Row(y), bytes, rule); });
    return made.Release();
  }

  // Ink space: the inks take the places of blue, green and red (yellow, magenta, cyan).
  const CMYK_Tables& tables = Current_CMYK_Tables();
  std::vector<std::uint8_t> ink_buffer;
  std::vector<std::uint8_t> black_buffer;
  const Rows inks = Rows_Of(ink_buffer, source.width, source.height, 3);
  const Rows black = Rows_Of(black_buffer, source.width, source.height, 1);
  Parallel_For(source.height, source.width * 8, [&](std::int64_t y0, std::int64_t y1) {
    for (std::int64_t y = y0; y < y1; ++y) {
      const std::uint8_t* p = source.Row(y);
      std::uint8_t* q = inks.Row(y);
      std::uint8_t* k = black.Row(y);
      for (std::int64_t x = 0; x < source.width; ++x, p += 3, q += 3) {
        const Ink_Values v = Separate_Pixel(tables, p[2], p[1], p[0]);
        q[0] = v.yellow;
        q[1] = v.magenta;
        q[2] = v.cyan;
        k[x] = v.black;
      }
    }
  });
  Blur_Rows(kernel, inks, 0, inks.height, 0, Rows_As_They_Lie{inks},
            [&](std::int64_t y, const std::uint8_t* original, const std::uint8_t* blurred,
                std::uint8_t*) {
    const std::uint8_t* k = black.Row(y);
    std::uint8_t* out = target.Row(y);
    Combine_Row(original, blurred, out, bytes, rule);
    for (std::int64_t x = 0; x < bytes; ++x) out[x] = Combine_Ink(out[x], k[x / 3]);
  });
  return made.Release();
}

// The byte of one channel (a single flag, red to black) of an RGB pixel (blue, green, red);
// the inks are separated by the tables.
inline std::uint8_t Channel_Byte(int flag, const CMYK_Tables* tables, const std::uint8_t* p) {
  switch (flag) {
    case kChannel_Red: return p[2];
    case kChannel_Green: return p[1];
    case kChannel_Blue: return p[0];
    case kChannel_Luminance: return static_cast<std::uint8_t>(Luminance(p[2], p[1], p[0]));
    default: {
      const Ink_Values v = Separate_Pixel(*tables, p[2], p[1], p[0]);
      return flag == kChannel_Cyan      ? v.cyan
             : flag == kChannel_Magenta ? v.magenta
             : flag == kChannel_Yellow  ? v.yellow
                                        : v.black;
    }
  }
}

// The channel's worked byte v written back into the pixel as it now is; k is the black ink of
// the original pixel (read for the inks only).
inline void Put_Channel_Byte(int flag, int v, int k, std::uint8_t* p) {
  switch (flag) {
    case kChannel_Red: p[2] = static_cast<std::uint8_t>(v); break;
    case kChannel_Green: p[1] = static_cast<std::uint8_t>(v); break;
    case kChannel_Blue: p[0] = static_cast<std::uint8_t>(v); break;
    case kChannel_Luminance: {
      // p x v stays below 65536: the quotient is a multiplication, not a division per byte.
      const int y_now = Luminance(p[2], p[1], p[0]);
      for (int b = 0; b < 3; ++b)
        p[b] = y_now == 0
                   ? 0
                   : static_cast<std::uint8_t>(std::min(255, Small_Quotient(p[b] * v, y_now)));
      break;
    }
    case kChannel_Cyan: p[2] = Combine_Ink(v, k); break;
    case kChannel_Magenta: p[1] = Combine_Ink(v, k); break;
    case kChannel_Yellow: p[0] = Combine_Ink(v, k); break;
    default:
      for (int b = 0; b < 3; ++b)
        p[b] = static_cast<std::uint8_t>(std::clamp(p[b] + (k - v), 0, 255));
  }
}

// The channel's bytes of n RGB pixels.
void Take_Channel(int flag, const CMYK_Tables* tables, const std::uint8_t* pixels,
                  std::uint8_t* channel, std::int64_t n) {
  for (std::int64_t x = 0; x < n; ++x, pixels += 3) channel[x] = Channel_Byte(flag, tables, pixels);
}

// Each flagged channel of an RGB picture in turn: taken from the original, blurred, combined
// and written into the result.
HBITMAP Work_Per_Channel(const Bitmap_Object& bitmap, const Blur_Kernel& kernel,
                         const Sharpen_Settings& settings, bool ink_space) {
  Made_Bitmap made(Copy_Bitmap(bitmap));
  if (made.Get() == nullptr) return nullptr;
  const Bitmap_Object result(made.Get());
  const Rows source = Rows_Of(bitmap);
  const Rows target = Rows_Of(result);
  const std::int64_t width = source.width;
  const Combine_Rule rule = Rule_Of(settings, ink_space);

  const CMYK_Tables* tables = ink_space ? &Current_CMYK_Tables() : nullptr;
  std::vector<std::uint8_t> black_buffer;
  Rows black;
  if (ink_space) {
    black = Rows_Of(black_buffer, width, source.height, 1);
    Parallel_For(source.height, width * 8, [&](std::int64_t y0, std::int64_t y1) {
      for (std::int64_t y = y0; y < y1; ++y)
        Take_Channel(kChannel_Black, tables, source.Row(y), black.Row(y), width);
    });
  }

  std::vector<std::uint8_t> channel_buffer;
  const Rows channel = Rows_Of(channel_buffer, width, source.height, 1);
  const int first_flag = ink_space ? kChannel_Cyan : kChannel_Red;
  for (int flag = first_flag; flag <= first_flag * 8; flag *= 2) {
    if ((settings.flags & flag) == 0) continue;

    Parallel_For(source.height, width * 8, [&](std::int64_t y0, std::int64_t y1) {
      for (std::int64_t y = y0; y < y1; ++y)
        Take_Channel(flag, tables, source.Row(y), channel.Row(y), width);
    });

    Blur_Rows(kernel, channel, 0, channel.height, width, Rows_As_They_Lie{channel},
              [&](std::int64_t y, const std::uint8_t* original, const std::uint8_t* blurred,
                  std::uint8_t* combined) {
      Combine_Row(original, blurred, combined, width, rule);
      std::uint8_t* out = target.Row(y);
      const std::uint8_t* k = ink_space ? black.Row(y) : nullptr;
      for (std::int64_t x = 0; x < width; ++x)
        Put_Channel_Byte(flag, combined[x], k != nullptr ? k[x] : 0, out + x * 3);
    });
  }
  return made.Release();
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Combining bytes and the operations

std::uint8_t Blend_Blurred_Byte(int original, int blurred, int weight) {
  return Limit_Byte(original + Blend_Change(original - blurred, weight));
}

std::uint8_t Sharpen_Byte(int original, int blurred, const Sharpen_Settings& settings, bool ink) {
  const Combine_Rule r = Rule_Of(settings, ink);
  return Limit_Byte(original + Sharpen_Change(original - blurred, r.up_amount, r.down_amount,
                                              r.up_threshold, r.down_threshold));
}

HBITMAP Blur_Or_Sharpen(const Bitmap_Object& bitmap, const Sharpen_Settings& settings) {
  if (!Accepted(bitmap, settings)) return nullptr;
  const std::optional<Blur_Kernel> kernel = Blur_Kernel::Build(settings.radius);
  if (!kernel) return nullptr;
  const int flags = settings.flags;
  const bool ink_space = bitmap.Is_RGB() && (flags & 0xF0) != 0;
  const bool joint = bitmap.Is_Grey() || (flags & 7) == 7 || (flags & 112) == 112;
  try {
    return joint ? Work_Jointly(bitmap, *kernel, settings, ink_space)
                 : Work_Per_Channel(bitmap, *kernel, settings, ink_space);
  } catch (const std::bad_alloc&) {
    return nullptr;  // a work buffer could not be had; what was made is gone again
  }
}

namespace {

Sharpen_Settings Blur_Settings(float radius, std::int32_t weight, std::int32_t flags) {
  Sharpen_Settings settings;
  settings.radius = radius;
  settings.weight = weight;
  settings.flags = flags;
  return settings;
}

Sharpen_Settings Unsharp_Settings(float lighten_amount, float darken_amount, float radius,
                                  std::int32_t lighten_threshold, std::int32_t darken_threshold,
                                  std::int32_t flags) {
  Sharpen_Settings settings;
  settings.lighten_amount = lighten_amount;
  settings.darken_amount = darken_amount;
  settings.radius = radius;
  settings.lighten_threshold = lighten_threshold;
  settings.darken_threshold = darken_threshold;
  settings.flags = flags;
  return settings;
}

}  // namespace

HBITMAP Create_Blurred_Bitmap(const Bitmap_Object& bitmap, float radius, std::int32_t weight,
                              std::int32_t flags) {
  if (weight == 0) return Copy_Bitmap(bitmap);
  return Blur_Or_Sharpen(bitmap, Blur_Settings(radius, weight, flags));
}

HBITMAP Create_Unsharp_Masked_Bitmap(const Bitmap_Object& bitmap, float lighten_amount,
                                     float darken_amount, float radius,
                                     std::int32_t lighten_threshold,
                                     std::int32_t darken_threshold, std::int32_t flags) {
  return Blur_Or_Sharpen(bitmap, Unsharp_Settings(lighten_amount, darken_amount, radius,
                                                  lighten_threshold, darken_threshold, flags));
}

namespace {

// Radius + 1, truncated; 0 for a radius the operation will refuse anyway.
std::int32_t Patch_Margin(float radius) {
  return radius >= 0.0f && radius <= kMost_Blur_Radius ? static_cast<std::int32_t>(radius + 1.0f)
                                                        : 0;
}

// How a brush form works its patch in one pass, following Blur_Or_Sharpen's choice: on the
// picture's own bytes (grey pictures, and RGB ones worked jointly without inks), or on one
// channel or ink taken out of each row as it is read (per channel, with a single flag in the
// set it visits). Anything else (inks worked jointly, several channels in turn, whose results
// build on one another) takes the copied patch.
enum class One_Pass { none, bytes, channel };

One_Pass One_Pass_Of(const Bitmap_Object& source, std::int32_t flags) {
  if (source.Is_Grey()) return One_Pass::bytes;
  if (!source.Is_RGB()) return One_Pass::none;
  const bool ink_space = (flags & 0xF0) != 0;
  if ((flags & 7) == 7 || (flags & 112) == 112) return ink_space ? One_Pass::none : One_Pass::bytes;
  const int visited = flags & (ink_space ? 0xF0 : 0x0F);
  return (visited & (visited - 1)) == 0 ? One_Pass::channel : One_Pass::none;
}

// The part of a picture the outer rectangle covers, as rows.
Rows Rows_Within(const Bitmap_Object& picture, const Patch_Rectangle& outer) {
  Rows rows = Rows_Of(picture);
  rows.first = picture.Pixel_Address(outer.left, outer.top);
  rows.width = std::int64_t{outer.right} - outer.left + 1;
  rows.height = std::int64_t{outer.bottom} - outer.top + 1;
  return rows;
}

// The brush forms: where one pass can do it, the patch is blurred where it lies and each inner
// row combined and painted as soon as its blur is done (no patch-sized bitmap); otherwise, or
// when the source and destination are one bitmap, the copied patch goes through the operation
// and is painted back.
bool Blur_Or_Sharpen_Patch(const Bitmap_Object& source, Bitmap_Object& destination,
                           std::int32_t cx, std::int32_t cy, std::int32_t w, std::int32_t h,
                           std::span<const std::uint16_t> effect,
                           const Sharpen_Settings& settings, std::int32_t margin) {
  const One_Pass way = One_Pass_Of(source, settings.flags);
  if (way == One_Pass::none || Same_Pixels(source, destination)) {
    return Run_Patch(
        source, destination, cx, cy, w, h, effect,
        [&](const Bitmap_Object& patch) { return Blur_Or_Sharpen(patch, settings); }, margin);
  }
  std::optional<Blur_Kernel> kernel;
  if (Accepted(source, settings)) kernel = Blur_Kernel::Build(settings.radius);
  const bool ink_space = way == One_Pass::channel && (settings.flags & 0xF0) != 0;
  const Combine_Rule rule = Rule_Of(settings, ink_space);
  const int flag = settings.flags & (ink_space ? 0xF0 : 0x0F);
  const CMYK_Tables* tables = ink_space ? &Current_CMYK_Tables() : nullptr;

  const auto on_the_bytes = [&](const Bitmap_Object& picture, const Patch_Rectangle& outer,
                                const Patch_Rectangle& inner, const Patch_Row_Sink& paint) {
    const Rows patch = Rows_Within(picture, outer);
    const std::int64_t skip = (std::int64_t{inner.left} - outer.left) * patch.channels;
    const std::int64_t bytes = (std::int64_t{inner.right} - inner.left + 1) * patch.channels;
    Blur_Rows(*kernel, patch, std::int64_t{inner.top} - outer.top,
              std::int64_t{inner.bottom} - outer.top + 1, bytes, Rows_As_They_Lie{patch},
              [&](std::int64_t y, const std::uint8_t* original, const std::uint8_t* blurred,
                  std::uint8_t* combined) {
      Combine_Row(original + skip, blurred + skip, combined, bytes, rule);
      paint(static_cast<std::int32_t>(outer.top + y), combined);
    });
  };
  const auto on_one_channel = [&](const Bitmap_Object& picture, const Patch_Rectangle& outer,
                                  const Patch_Rectangle& inner, const Patch_Row_Sink& paint) {
    const Rows patch = Rows_Within(picture, outer);
    Rows channel = patch;
    channel.channels = 1;
    const std::int64_t skip = std::int64_t{inner.left} - outer.left;
    const std::int64_t run = std::int64_t{inner.right} - inner.left + 1;
    // The sink's scratch: the combined channel bytes, then the worked pixels.
    Blur_Rows(*kernel, channel, std::int64_t{inner.top} - outer.top,
              std::int64_t{inner.bottom} - outer.top + 1, run * 4,
              [&](std::int64_t y, std::uint8_t* row) {
                Take_Channel(flag, tables, patch.Row(y), row, patch.width);
                return row;
              },
              [&](std::int64_t y, const std::uint8_t* original, const std::uint8_t* blurred,
                  std::uint8_t* scratch) {
      std::uint8_t* combined = scratch;
      std::uint8_t* worked = scratch + run;
      Combine_Row(original + skip, blurred + skip, combined, run, rule);
      const std::uint8_t* p = patch.Row(y) + skip * 3;
      std::memcpy(worked, p, static_cast<std::size_t>(run * 3));
      for (std::int64_t x = 0; x < run; ++x, p += 3) {
        // The black ink of the original pixel: the channel itself when it is black.
        const int black = !ink_space                ? 0
                          : flag == kChannel_Black ? original[skip + x]
                                                   : Channel_Byte(kChannel_Black, tables, p);
        Put_Channel_Byte(flag, combined[x], black, worked + x * 3);
      }
      paint(static_cast<std::int32_t>(outer.top + y), worked);
    });
  };
  try {
    if (way == One_Pass::bytes) {
      return Run_Row_Patch(source, destination, cx, cy, w, h, effect, margin,
                           kernel.has_value(), on_the_bytes);
    }
    return Run_Row_Patch(source, destination, cx, cy, w, h, effect, margin, kernel.has_value(),
                         on_one_channel);
  } catch (const std::bad_alloc&) {
    return false;  // a row buffer could not be had
  }
}

}  // namespace

bool Blur_Bitmap_Patch(const Bitmap_Object& source, Bitmap_Object& destination, std::int32_t cx,
                       std::int32_t cy, std::int32_t w, std::int32_t h,
                       std::span<const std::uint16_t> effect, float radius, std::int32_t weight,
                       std::int32_t flags) {
  if (weight == 0) return true;
  return Blur_Or_Sharpen_Patch(source, destination, cx, cy, w, h, effect,
                               Blur_Settings(radius, weight, flags), 2 * Patch_Margin(radius));
}

bool Unsharp_Mask_Bitmap_Patch(const Bitmap_Object& source, Bitmap_Object& destination,
                               std::int32_t cx, std::int32_t cy, std::int32_t w, std::int32_t h,
                               std::span<const std::uint16_t> effect, float lighten_amount,
                               float darken_amount, float radius, std::int32_t lighten_threshold,
                               std::int32_t darken_threshold, std::int32_t flags) {
  return Blur_Or_Sharpen_Patch(
      source, destination, cx, cy, w, h, effect,
      Unsharp_Settings(lighten_amount, darken_amount, radius, lighten_threshold, darken_threshold,
                       flags),
      Patch_Margin(radius));
}

}  // namespace pelorix
