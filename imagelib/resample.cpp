#include "imagelib/resample.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <vector>

#include "imagelib/resample_loops.h"

namespace pelorix {
namespace {

// The constant the filters' sinc uses, as the scripts' scale items have always computed it.
constexpr double kPi = 3.14159265;

// More entries than this in one set of lists is refused: a real picture needs about
// 2 x support x (source length) + 2 x (output length) of them, far fewer.
constexpr double kMost_Entries = double{1 << 24};

// Below this distance from the run's start, whole positions and list centres are exact in
// double precision and a list's filter arguments step evenly.
constexpr double kEven_Steps = 1e12;

double Sinc(double x) {
  if (x == 0.0) return 1.0;
  const double px = kPi * x;
  return std::sin(px) / px;
}

std::uint8_t Clamp_Shifted(std::int64_t sum) {
  const std::int64_t v = (sum + 32767) >> 16;  // arithmetic shift: sums below 0 give 0 or less
  return static_cast<std::uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v);
}

// A weight as the lists keep it: 16.16 fixed point, truncated toward zero after adding 0.5.
std::int32_t Fixed_Weight(double w) { return static_cast<std::int32_t>(std::trunc(w * 65536.0 + 0.5)); }

// The Lanczos weights of a list without two sines for every entry. The arguments of one
// list step evenly (d_k = d_c - (k - c) x step), so each sine follows from the sine and cosine
// at the list's middle entry c and a table of the steps' sines and cosines, made once per set
// of lists. Away from a zero of the filter's argument that sum is within about 1e-14 of the
// sine the filter takes, far inside the 1e-6 margin around a whole number of 1/65536 within
// which a weight could truncate the other way; an entry inside that margin, or with an
// argument near zero, is weighed by the filter exactly. So every weight is the filter's own.
class Lanczos_Weights {
 public:
  // For filter (Lanczos2 or Lanczos3) arguments stepping by `step`, at most `entries` in a
  // list; the filter's values are multiplied by `factor`.
  Lanczos_Weights(int filter, double step, double factor, std::int64_t entries)
      : filter_(filter), lobes_(filter == kFilter_Lanczos2 ? 2.0 : 3.0), factor_(factor),
        reach_(entries) {
    const std::size_t size = static_cast<std::size_t>(2 * entries + 1);
    steps_.resize(size);
    for (std::int64_t k = -entries; k <= entries; ++k) {
      const double angle = kPi * static_cast<double>(k) * step;
      steps_[static_cast<std::size_t>(k + entries)] = {std::sin(angle), std::cos(angle),
                                                      std::sin(angle / lobes_),
                                                      std::cos(angle / lobes_)};
    }
  }

  static bool Applies(int filter) {
    return filter == kFilter_Lanczos2 || filter == kFilter_Lanczos3;
  }

  // The fixed-point weights of the arguments d[0 .. count), which step evenly.
  void Weigh(const double* d, std::int64_t count, std::int32_t* weights) const {
    if (count <= 0) return;
    if (count > reach_) {
      for (std::int64_t k = 0; k < count; ++k) weights[k] = Exact(d[k]);
      return;
    }
    // Any entry serves as the reference; the middle one lies nearest the centre.
    const std::int64_t c = count / 2;
    const double centre_angle = kPi * d[c];
    const double sin_a = std::sin(centre_angle), cos_a = std::cos(centre_angle);
    const double lobe_angle = kPi * (d[c] / lobes_);
    const double sin_b = std::sin(lobe_angle), cos_b = std::cos(lobe_angle);
    // sinc(x) sinc(x / lobes) = sin(pi x) sin(pi x / lobes) / (pi^2 x^2 / lobes).
    const double denominator = kPi * kPi / lobes_;
    for (std::int64_t k = 0; k < count; ++k) {
      const double x = d[k];
      // Away from the centre entry the sines must not be small beside their error.
      if (x == 0.0 || std::fabs(x) >= lobes_ || (k != c && std::fabs(x) < 1e-2)) {
        weights[k] = Exact(x);
        continue;
      }
      const Step& t = steps_[static_cast<std::size_t>(k - c + reach_)];
      // sin(a - t) for the argument k - c steps away from the centre entry.
      const double sine_a = sin_a * t.cos_a - cos_a * t.sin_a;
      const double sine_b = sin_b * t.cos_b - cos_b * t.sin_b;
      const double fixed = sine_a * sine_b / (denominator * x * x) * factor_ * 65536.0 + 0.5;
      // Truncated toward zero, as the filter's own weight is; near a whole number the
      // filter decides.
      const auto whole = static_cast<std::int64_t>(fixed);
      const double part = std::fabs(fixed - static_cast<double>(whole));
      if (part < 1e-6 || part > 1.0 - 1e-6) {
        weights[k] = Exact(x);
        continue;
      }
      weights[k] = static_cast<std::int32_t>(whole);
    }
  }

 private:
  struct Step {
    double sin_a, cos_a, sin_b, cos_b;
  };
  std::int32_t Exact(double x) const { return Fixed_Weight(Filter_Value(filter_, x) * factor_); }

  int filter_;
  double lobes_;
  double factor_;
  std::int64_t reach_;
  std::vector<Step> steps_;
};

}  // namespace

int Normalized_Filter(int filter) {
  return filter >= kFilter_Box && filter <= kFilter_Mitchell ? filter : kFilter_Box;
}

double Filter_Support(int filter) {
  switch (Normalized_Filter(filter)) {
    case kFilter_Triangle: return 1.0;
    case kFilter_Bell: return 1.5;
    case kFilter_Hermite: return 1.0;
    case kFilter_BSpline: return 2.0;
    case kFilter_Lanczos2: return 2.0;
    case kFilter_Lanczos3: return 3.0;
    case kFilter_Mitchell: return 2.0;
    default: return 0.5;
  }
}

double Filter_Value(int filter, double x) {
  const double a = std::fabs(x);
  switch (Normalized_Filter(filter)) {
    case kFilter_Triangle: return a < 1.0 ? 1.0 - a : 0.0;
    case kFilter_Bell:
      if (a < 0.5) return 0.75 - a * a;
      if (a < 1.5) return 0.5 * (a - 1.5) * (a - 1.5);
      return 0.0;
    case kFilter_Hermite: return a < 1.0 ? 2.0 * a * a * a - 3.0 * a * a + 1.0 : 0.0;
    case kFilter_BSpline:
      if (a < 1.0) return 0.5 * a * a * a - a * a + 2.0 / 3.0;
      if (a < 2.0) return (2.0 - a) * (2.0 - a) * (2.0 - a) / 6.0;
      return 0.0;
    case kFilter_Lanczos2: return a < 2.0 ? Sinc(x) * Sinc(x / 2.0) : 0.0;
    case kFilter_Lanczos3: return a < 3.0 ? Sinc(x) * Sinc(x / 3.0) : 0.0;
    case kFilter_Mitchell: {
      constexpr double B = 1.0 / 3.0;
      constexpr double C = 1.0 / 3.0;
      if (a < 1.0)
        return ((12.0 - 9.0 * B - 6.0 * C) * a * a * a + (-18.0 + 12.0 * B + 6.0 * C) * a * a +
                (6.0 - 2.0 * B)) /
               6.0;
      if (a < 2.0)
        return ((-B - 6.0 * C) * a * a * a + (6.0 * B + 30.0 * C) * a * a +
                (-12.0 * B - 48.0 * C) * a + (8.0 * B + 24.0 * C)) /
               6.0;
      return 0.0;
    }
    default:  // Box takes its right edge and leaves its left one
      return x > -0.5 && x <= 0.5 ? 1.0 : 0.0;
  }
}

std::int64_t Reflect_Position(std::int64_t j, std::int64_t n) {
  if (j >= 0 && j < n) return j;
  // The two mirrors together repeat every 2n - 1 positions.
  const std::int64_t period = 2 * n - 1;
  j %= period;
  if (j < 0) j += period;
  return j < n ? j : period - j;
}

bool Resampler::Build_Contributions(std::int32_t n, std::int32_t m) { return Build(n, m, 0.0); }

bool Resampler::Build_Contributions_With_Offset(std::int32_t n, std::int32_t m, double offset) {
  return Build(n, m, offset);
}

bool Resampler::Build(std::int32_t n, std::int32_t m, double offset) {
  built_ = false;
  n_ = m_ = 0;
  entries_.clear();
  first_.clear();
  window_weights_.clear();
  window_first_.clear();
  window_start_.clear();
  window_count_.clear();
  low_ = padded_length_ = 0;
  narrow_ = false;
  narrow_weights_.clear();
  narrow_first_.clear();
  narrow_count_.clear();
  if (n < 1 || m < 1 || !std::isfinite(offset)) return false;

  const double scale = static_cast<double>(m) / n;
  const double support = Filter_Support(filter_);
  const bool enlarging = scale >= 1.0;
  const double width = enlarging ? support : support / scale;
  // At equal lengths every output is its own source sample, whatever the filter; the
  // smoothing filters (Bell, BSpline, Mitchell) would otherwise blur a picture that is
  // "scaled" to its own size.
  const bool identity = n == m && offset == 0.0;
  const double per_list = std::floor(2.0 * width) + 2.0;
  if (per_list * m > kMost_Entries) return false;

  entries_.reserve(static_cast<std::size_t>(per_list * m));
  window_weights_.reserve(entries_.capacity());
  first_.reserve(static_cast<std::size_t>(m) + 1);
  window_first_.reserve(static_cast<std::size_t>(m) + 1);
  window_start_.reserve(static_cast<std::size_t>(m));
  window_count_.reserve(static_cast<std::size_t>(m));

  std::vector<std::int64_t> raw_start(static_cast<std::size_t>(m));
  const double factor = enlarging ? 1.0 : scale;
  std::optional<Lanczos_Weights> lanczos;
  if (!identity && Lanczos_Weights::Applies(filter_))
    lanczos.emplace(filter_, enlarging ? 1.0 : scale, factor,
                    static_cast<std::int64_t>(per_list));
  std::vector<double> arguments;
  std::vector<std::int32_t> list_weights;
  std::int64_t low = std::numeric_limits<std::int64_t>::max();
  std::int64_t high = std::numeric_limits<std::int64_t>::min();
  std::int64_t largest_sum = 0;
  for (std::int32_t i = 0; i < m; ++i) {
    const double centre = i / scale + offset;
    const auto first = static_cast<std::int64_t>(std::ceil(centre - width));
    const auto last = static_cast<std::int64_t>(std::floor(centre + width));
    first_.push_back(entries_.size());
    const std::size_t list_begin = entries_.size();
    const std::int64_t count = std::max<std::int64_t>(last - first + 1, 0);
    arguments.resize(static_cast<std::size_t>(count));
    list_weights.resize(static_cast<std::size_t>(count));
    for (std::int64_t k = 0; k < count; ++k) {
      const std::int64_t j = first + k;
      const auto at = static_cast<std::size_t>(k);
      arguments[at] = enlarging ? centre - static_cast<double>(j)
                                : (centre - static_cast<double>(j)) * scale;
      if (identity)
        list_weights[at] = j == i ? 65536 : 0;
      else if (!lanczos)
        // Truncation toward zero: a negative weight rounds toward zero.
        list_weights[at] = Fixed_Weight(Filter_Value(filter_, arguments[at]) * factor);
    }
    if (!identity && lanczos) {
      // Far from the run the positions no longer step evenly in double precision.
      if (std::fabs(centre) < kEven_Steps)
        lanczos->Weigh(arguments.data(), count, list_weights.data());
      else
        for (std::int64_t k = 0; k < count; ++k)
          list_weights[static_cast<std::size_t>(k)] =
              Fixed_Weight(Filter_Value(filter_, arguments[static_cast<std::size_t>(k)]) * factor);
    }
    std::int64_t sum = 0;
    for (std::int64_t k = 0; k < count; ++k) {
      const std::int32_t weight = list_weights[static_cast<std::size_t>(k)];
      entries_.push_back(
          Contribution{static_cast<std::int32_t>(Reflect_Position(first + k, n)), weight});
      sum += weight < 0 ? -std::int64_t{weight} : weight;
    }
    largest_sum = std::max(largest_sum, sum);

    // The window over the padded row: the same weights in the same order, without the zero
    // weights at its ends.
    std::size_t k0 = list_begin;
    std::size_t k1 = entries_.size();
    while (k0 < k1 && entries_[k0].weight == 0) ++k0;
    while (k1 > k0 && entries_[k1 - 1].weight == 0) --k1;
    window_first_.push_back(window_weights_.size());
    for (std::size_t k = k0; k < k1; ++k) window_weights_.push_back(entries_[k].weight);
    const std::int64_t start = first + static_cast<std::int64_t>(k0 - list_begin);
    raw_start[static_cast<std::size_t>(i)] = start;
    window_count_.push_back(static_cast<std::int32_t>(k1 - k0));
    if (k1 > k0) {
      low = std::min(low, start);
      high = std::max(high, start + static_cast<std::int64_t>(k1 - k0) - 1);
    }
  }
  first_.push_back(entries_.size());
  window_first_.push_back(window_weights_.size());
  // The fast paths sum in 32 bits; real filters stay far below this.
  if (255 * largest_sum > std::numeric_limits<std::int32_t>::max() - 32767) return false;

  if (low > high) low = high = 0;  // every weight is zero
  low_ = low;
  padded_length_ = high - low + 1;
  for (std::int32_t i = 0; i < m; ++i)
    window_start_.push_back(static_cast<std::int32_t>(raw_start[static_cast<std::size_t>(i)] - low));
  narrow_ = std::all_of(window_weights_.begin(), window_weights_.end(), [](std::int32_t w) {
    return w >= std::numeric_limits<std::int16_t>::min() &&
           w <= std::numeric_limits<std::int16_t>::max();
  });
  if (narrow_) {
    for (std::int32_t i = 0; i < m; ++i) {
      const auto k = static_cast<std::size_t>(i);
      const std::int32_t count = window_count_[k];
      const std::int32_t padded = (count + kWindow_Block - 1) / kWindow_Block * kWindow_Block;
      narrow_first_.push_back(narrow_weights_.size());
      narrow_count_.push_back(padded);
      for (std::int32_t t = 0; t < padded; ++t)
        narrow_weights_.push_back(
            t < count ? static_cast<std::int16_t>(window_weights_[window_first_[k] + t]) : 0);
    }
  }
  n_ = n;
  m_ = m;
  built_ = true;
  return true;
}

std::span<const Contribution> Resampler::List(std::int32_t i) const {
  if (!built_ || i < 0 || i >= m_) return {};
  const auto k = static_cast<std::size_t>(i);
  return std::span<const Contribution>(entries_).subspan(first_[k], first_[k + 1] - first_[k]);
}

void Resampler::Resample_Grey_Run(const std::uint8_t* source, std::uint8_t* destination,
                                  std::int32_t m, std::ptrdiff_t step) const {
  if (!built_) return;
  m = std::min(m, m_);
  for (std::int32_t i = 0; i < m; ++i) {
    std::int64_t sum = 0;
    for (const Contribution& c : List(i)) sum += std::int64_t{source[step * c.index]} * c.weight;
    destination[i * step] = Clamp_Shifted(sum);
  }
}

void Resampler::Resample_RGB_Run(const std::uint8_t* source, std::uint8_t* destination,
                                 std::int32_t m, std::ptrdiff_t step) const {
  if (!built_) return;
  m = std::min(m, m_);
  for (std::int32_t i = 0; i < m; ++i) {
    for (int c = 0; c < 3; ++c) {
      std::int64_t sum = 0;
      for (const Contribution& e : List(i)) sum += std::int64_t{source[step * e.index + c]} * e.weight;
      destination[i * step + c] = Clamp_Shifted(sum);
    }
  }
}

void Resampler::Resample_Row(const std::uint8_t* source, std::uint8_t* destination, int samples,
                             Resample_Scratch& scratch) const {
  if (!built_) return;
  const auto bytes = static_cast<std::size_t>(samples);
  // The padded samples inside the run, [inner_begin, inner_end) as positions of the run; the
  // rest are reflected.
  const std::int64_t inner_begin = std::max<std::int64_t>(low_, 0);
  const std::int64_t inner_end = std::min<std::int64_t>(low_ + padded_length_, n_);

  if (narrow_) {
    const Resample_Loops& loops = Running_Resample_Loops();
    // Each window's sum ends in a sum across the vector's lanes, for every output sample, which
    // costs more the wider the vector: with AVX-512 a reduction to 25% with Lanczos3 a row at a
    // time took a third longer than with AVX2. Above AVX2, the AVX2 copy sums the windows of
    // rows worked singly (a distortion's, whose lists change from row to row; a scale works
    // bands of rows there, Resample_Rows).
    const Resample_Loops& windows = Running_Resample_Loops_Up_To(Vector_Copy::kAVX2);
    // One 16-bit plane per component, made straight from the run, with a block of zeros after
    // it for the last windows' padding.
    const auto plane_length = static_cast<std::size_t>(padded_length_ + kWindow_Block);
    scratch.planes.resize(plane_length * bytes);
    std::int16_t* planes = scratch.planes.data();
    const auto length = static_cast<std::size_t>(padded_length_);
    if (inner_begin < inner_end)
      loops.to_planes(source + inner_begin * samples,
                      static_cast<std::size_t>(inner_end - inner_begin), samples,
                      planes + (inner_begin - low_), plane_length);
    for (std::int64_t t = 0; t < padded_length_; ++t) {
      const std::int64_t j = t + low_;
      if (j >= inner_begin && j < inner_end) {
        t = inner_end - low_ - 1;
        continue;
      }
      const std::uint8_t* pixel = source + Reflect_Position(j, n_) * samples;
      for (int c = 0; c < samples; ++c)
        planes[static_cast<std::size_t>(c) * plane_length + static_cast<std::size_t>(t)] = pixel[c];
    }
    for (int c = 0; c < samples; ++c)
      std::fill_n(planes + c * plane_length + length, kWindow_Block, std::int16_t{0});
    if (samples == 1)
      windows.sum_grey_windows(planes, window_start_.data(), narrow_weights_.data(),
                               narrow_first_.data(), narrow_count_.data(), m_, destination);
    else
      windows.sum_rgb_windows(planes, plane_length, window_start_.data(), narrow_weights_.data(),
                              narrow_first_.data(), narrow_count_.data(), m_, destination);
    return;
  }

  const std::uint8_t* padded = nullptr;
  if (low_ >= 0 && low_ + padded_length_ <= n_) {
    padded = source + low_ * samples;
  } else {
    // Lay the reflected samples out before and after the run once, so every window below
    // reads consecutive bytes.
    scratch.bytes.resize(static_cast<std::size_t>(padded_length_) * bytes);
    std::uint8_t* out = scratch.bytes.data();
    for (std::int64_t t = 0; t < padded_length_; ++t) {
      const std::int64_t j = t + low_;
      if (j == inner_begin && inner_begin < inner_end) {
        std::memcpy(out + t * samples, source + j * samples,
                    static_cast<std::size_t>(inner_end - inner_begin) * bytes);
        t += inner_end - inner_begin - 1;
        continue;
      }
      std::memcpy(out + t * samples, source + Reflect_Position(j, n_) * samples, bytes);
    }
    padded = out;
  }

  const std::int32_t* weights = window_weights_.data();
  if (samples == 1) {
    for (std::int32_t i = 0; i < m_; ++i) {
      const std::uint8_t* p = padded + window_start_[static_cast<std::size_t>(i)];
      const std::int32_t* w = weights + window_first_[static_cast<std::size_t>(i)];
      const std::int32_t count = window_count_[static_cast<std::size_t>(i)];
      std::int32_t sum = 0;
      for (std::int32_t k = 0; k < count; ++k) sum += p[k] * w[k];
      destination[i] = Clamp_Shifted_32(sum);
    }
    return;
  }
  for (std::int32_t i = 0; i < m_; ++i) {
    const std::uint8_t* p = padded + std::ptrdiff_t{window_start_[static_cast<std::size_t>(i)]} * 3;
    const std::int32_t* w = weights + window_first_[static_cast<std::size_t>(i)];
    const std::int32_t count = window_count_[static_cast<std::size_t>(i)];
    std::int32_t s0 = 0, s1 = 0, s2 = 0;
    for (std::int32_t k = 0; k < count; ++k, p += 3) {
      const std::int32_t wk = w[k];
      s0 += p[0] * wk;
      s1 += p[1] * wk;
      s2 += p[2] * wk;
    }
    std::uint8_t* d = destination + std::ptrdiff_t{i} * 3;
    d[0] = Clamp_Shifted_32(s0);
    d[1] = Clamp_Shifted_32(s1);
    d[2] = Clamp_Shifted_32(s2);
  }
}

int Resampler::Band_Rows() const {
  // A band keeps a row's sums in each lane of the vector and needs no sum across lanes. With
  // AVX-512's sixteen rows to a vector a reduction to 25% with Lanczos3 took two fifths of the
  // AVX2 copy's time; with AVX2's eight it took as long as the windows' sums, with SSE2's four
  // (and no 32-bit multiplication) up to four times as long.
  if (!built_ || !narrow_ || Running_Vector_Copy() < Vector_Copy::kAVX512) return 1;
  const int rows = Running_Resample_Loops().band_rows;
  return rows <= kMost_Band_Rows ? rows : 1;
}

void Resampler::Resample_Rows(const std::uint8_t* const* sources, std::uint8_t* const* destinations,
                              int count, int samples, Resample_Scratch& scratch) const {
  if (!built_ || count < 1) return;
  const int rows = Band_Rows();
  if (rows == 1 || count > rows) {
    for (int r = 0; r < count; ++r) Resample_Row(sources[r], destinations[r], samples, scratch);
    return;
  }
  const Resample_Loops& loops = Running_Resample_Loops();
  // The band's rows past the last repeat the first, and their sums go to a spare row.
  const std::uint8_t* from[kMost_Band_Rows];
  std::uint8_t* to[kMost_Band_Rows];
  const std::size_t row_bytes = static_cast<std::size_t>(m_) * static_cast<std::size_t>(samples);
  scratch.spare_row.resize(row_bytes);
  for (int r = 0; r < rows; ++r) {
    from[r] = sources[r < count ? r : 0];
    to[r] = r < count ? destinations[r] : scratch.spare_row.data();
  }
  // Padded sample t of every row, laid out as the loops read it; the samples inside the run,
  // [inner_begin, inner_end) as positions of the run, in one sweep, the rest reflected.
  const auto position = static_cast<std::size_t>(samples) * static_cast<std::size_t>(rows);
  scratch.band.resize(static_cast<std::size_t>(padded_length_) * position);
  std::uint8_t* band = scratch.band.data();
  const std::int64_t inner_begin = std::max<std::int64_t>(low_, 0);
  const std::int64_t inner_end =
      std::max(inner_begin, std::min<std::int64_t>(low_ + padded_length_, n_));
  if (inner_begin < inner_end) {
    const std::uint8_t* inner[kMost_Band_Rows];
    for (int r = 0; r < rows; ++r) inner[r] = from[r] + inner_begin * samples;
    loops.to_band(inner, static_cast<std::size_t>(inner_end - inner_begin) * samples,
                  band + static_cast<std::size_t>(inner_begin - low_) * position);
  }
  for (std::int64_t t = 0; t < padded_length_; ++t) {
    const std::int64_t j = t + low_;
    if (j >= inner_begin && j < inner_end) {
      t = inner_end - low_ - 1;
      continue;
    }
    const std::int64_t source = Reflect_Position(j, n_) * samples;
    std::uint8_t* at = band + static_cast<std::size_t>(t) * position;
    for (int c = 0; c < samples; ++c)
      for (int r = 0; r < rows; ++r) at[c * rows + r] = from[r][source + c];
  }
  scratch.band_sums.resize(row_bytes * static_cast<std::size_t>(rows));
  loops.sum_band_windows(band, samples, window_start_.data(), narrow_weights_.data(),
                         narrow_first_.data(), window_count_.data(), m_, scratch.band_sums.data());
  loops.from_band(scratch.band_sums.data(), row_bytes, to);
}

void Resampler::Resample_Across_Rows(std::span<const std::uint8_t* const> rows, std::int32_t i,
                                     std::uint8_t* destination, std::size_t bytes,
                                     Resample_Scratch& scratch) const {
  if (!built_ || i < 0 || i >= m_) return;
  // Zero weights add nothing and are left out.
  scratch.row_pointers.clear();
  scratch.row_weights.clear();
  for (const Contribution& c : List(i)) {
    if (c.weight == 0) continue;
    scratch.row_pointers.push_back(rows[static_cast<std::size_t>(c.index)]);
    scratch.row_weights.push_back(c.weight);
  }
  scratch.sums.resize(bytes);
  Running_Resample_Loops().sum_rows(scratch.row_pointers.data(), scratch.row_weights.data(),
                                    scratch.row_pointers.size(), narrow_, scratch.sums.data(),
                                    destination, bytes);
}

}  // namespace pelorix
