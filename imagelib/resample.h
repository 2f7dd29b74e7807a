// Resampling of runs of samples (a row, or a column) from one length to another through one of
// eight reconstruction filters. For every output sample a contribution list (the source samples
// that reach it, with weights in 16.16 fixed point) is built once per run length and then
// applied to every row or column in integer arithmetic. The filter numbers are those of the
// operation scripts' scale items: 1 Box, 2 Triangle, 3 Bell, 4 Hermite, 5 BSpline, 6 Lanczos2,
// 7 Lanczos3, 8 Mitchell; any other number is Box.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace pelorix {

enum Filter_Number : int {
  kFilter_Box = 1,
  kFilter_Triangle = 2,
  kFilter_Bell = 3,
  kFilter_Hermite = 4,
  kFilter_BSpline = 5,
  kFilter_Lanczos2 = 6,
  kFilter_Lanczos3 = 7,
  kFilter_Mitchell = 8,
};

// The filter a number stands for: 1 to 8 as they are, anything else Box.
int Normalized_Filter(int filter);
// The distance from a sample's centre beyond which the filter is 0, in source samples.
double Filter_Support(int filter);
// The filter's value at distance x from the centre, in double precision.
double Filter_Value(int filter, double x);

// One source sample of a contribution list: its index inside the run (edges already
// reflected) and its weight in 16.16 fixed point (65536 is 1.0).
struct Contribution {
  std::int32_t index = 0;
  std::int32_t weight = 0;
  friend bool operator==(const Contribution&, const Contribution&) = default;
};

// Buffers one thread reuses from row to row.
struct Resample_Scratch {
  std::vector<std::uint8_t> bytes;
  std::vector<std::int16_t> planes;
  // A band of rows side by side, its sums, and a row for the band's rows past the last.
  std::vector<std::uint8_t> band;
  std::vector<std::uint8_t> band_sums;
  std::vector<std::uint8_t> spare_row;
  // A column pass's rows with non-zero weights, and their weights.
  std::vector<const std::uint8_t*> row_pointers;
  std::vector<std::int32_t> row_weights;
  std::vector<std::int32_t> sums;
};

class Resampler {
 public:
  explicit Resampler(int filter) : filter_(Normalized_Filter(filter)) {}

  // Builds the lists from a run of n samples to one of m. False for a length below 1, or when
  // the lists would hold more entries than any real picture needs (a reduction of a huge run
  // to a few samples), which the callers treat as running out of memory.
  bool Build_Contributions(std::int32_t n, std::int32_t m);
  // The same with every output centre moved by `offset` source samples.
  bool Build_Contributions_With_Offset(std::int32_t n, std::int32_t m, double offset);

  bool Built() const { return built_; }
  int Filter() const { return filter_; }
  std::int32_t Source_Length() const { return n_; }
  std::int32_t Output_Length() const { return m_; }
  // The list of output sample i (0 <= i < m), in source order.
  std::span<const Contribution> List(std::int32_t i) const;

  // Output i of a run goes to destination[i x step] (grey) or the three bytes from there
  // (RGB): the sum over its list of source[step x index (+ c)] x weight, plus 32767, shifted
  // right by 16 and clamped to 0..255. The step is the distance in bytes between successive
  // samples of the run. The source holds the n samples of the run.
  void Resample_Grey_Run(const std::uint8_t* source, std::uint8_t* destination, std::int32_t m,
                         std::ptrdiff_t step) const;
  void Resample_RGB_Run(const std::uint8_t* source, std::uint8_t* destination, std::int32_t m,
                        std::ptrdiff_t step) const;

  // The same results as the runs above for a contiguous row of n pixels of `samples` bytes
  // each (1 or 3) into m pixels, without a step per sample.
  void Resample_Row(const std::uint8_t* source, std::uint8_t* destination, int samples,
                    Resample_Scratch& scratch) const;
  // How many rows Resample_Rows works at once: more than one where the running copy of the
  // vector loops sums a band of rows faster than one row at a time (at most kMost_Band_Rows).
  int Band_Rows() const;
  // Resample_Row of sources[r] into destinations[r] for each r below count (1 to Band_Rows()).
  void Resample_Rows(const std::uint8_t* const* sources, std::uint8_t* const* destinations,
                     int count, int samples, Resample_Scratch& scratch) const;
  static constexpr int kMost_Band_Rows = 16;
  // Output row i of a column pass: the rows of the source run are given by their first
  // bytes (rows[index], `bytes` bytes each); every byte of the output row is resampled down
  // its column at once.
  void Resample_Across_Rows(std::span<const std::uint8_t* const> rows, std::int32_t i,
                            std::uint8_t* destination, std::size_t bytes,
                            Resample_Scratch& scratch) const;

 private:
  bool Build(std::int32_t n, std::int32_t m, double offset);

  int filter_;
  bool built_ = false;
  std::int32_t n_ = 0;
  std::int32_t m_ = 0;
  // The lists one after the other; list i is entries_[first_[i] .. first_[i + 1]).
  std::vector<Contribution> entries_;
  std::vector<std::size_t> first_;
  // The same weights over a row padded by reflection: output i takes the padded samples
  // window_start_[i] .. + window_count_[i] - 1 with the weights from window_first_[i]; zero
  // weights at either end are left out. Padded sample t is source sample Reflect(t + low_).
  std::vector<std::int32_t> window_weights_;
  std::vector<std::size_t> window_first_;
  std::vector<std::int32_t> window_start_;
  std::vector<std::int32_t> window_count_;
  std::int64_t low_ = 0;
  std::int64_t padded_length_ = 0;
  // When every window weight fits in 16 bits (reductions to half size or less), the windows
  // again as 16-bit weights padded with zeros to whole blocks of 16, which the row path sums
  // by multiply-adding pairs of 16-bit values: the same integer sums, several at a time.
  bool narrow_ = false;
  std::vector<std::int16_t> narrow_weights_;
  std::vector<std::size_t> narrow_first_;
  std::vector<std::int32_t> narrow_count_;
};

// The source position a run position j stands for: positions before the run are mirrored
// about its first sample (-j) and positions after it about its last edge (2n - j - 1), as
// often as needed for runs shorter than a filter's reach.
std::int64_t Reflect_Position(std::int64_t j, std::int64_t n);

}  // namespace pelorix
