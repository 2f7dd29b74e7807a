// The arithmetic of the histogram display: how 256 level counts are shared out over the
// control's pixel columns, how tall a count stands, where the three clip and gamma marks fall,
// and which mark a pointer position means. No drawing and no toolkit: the control
// (histogram.h) paints and routes the mouse with these.
//
// Columns: with N columns, column c covers the levels [a, b], a = b = c x 255 / (N - 1) for
// N >= 256 and a = c x 255 / (N - 1), b = (c + 1) x 255 / (N - 1) below that, in single
// precision. The count takes the shares of the two end levels by their fractions (rounded half
// to even) and the whole levels between, so 128 columns show about two levels each and a
// level split between two columns is counted once overall, to within rounding.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace korvo {

using Histogram_Levels = std::array<std::int32_t, 256>;

// The levels one column shows and the share of all pixels up to and including it.
struct Histogram_Column {
  std::int32_t Low = 0;
  std::int32_t High = 0;
  float Share = 0;  // cumulative, 0 to 1
};

struct Histogram_Bins {
  std::vector<std::int32_t> Counts;
  std::vector<Histogram_Column> Columns;
  // 1 / T, T the count that fills the bar area (a few outstanding columns may stand taller
  // and are drawn clipped).
  float Scale = 0;
};

// Shares the levels out over `columns` columns. Total is the number of pixels counted (at
// least 1). Fewer than 2 columns give no columns at all: the spacing divides by N - 1.
Histogram_Bins Bin_Histogram(const Histogram_Levels& levels, std::int32_t total,
                             std::int32_t columns);

// The clip scale: M the largest count, T from M / 2 + 1, raised halfway towards M while at
// least six columns reach it and M - T >= 2. Returns T (at least 1).
std::int32_t Histogram_Fill_Count(const std::vector<std::int32_t>& counts);

// The height in pixels of a bar of `count` in a bar area of `area` pixels: the count's share
// of the area by the scale, rounded half to even, at least 1.
std::int32_t Histogram_Bar_Height(std::int32_t count, std::int32_t area, float scale);

// The columns of the shadow, gamma and highlight marks, -1 for a level no column covers: the
// shadow column is the first from the left whose levels hold the shadow level, the highlight
// column the first from the right holding its level, the gamma column midway (rounded up)
// between the first and last columns holding the gamma level.
std::array<std::int32_t, 3> Find_Mark_Columns(const std::vector<Histogram_Column>& columns,
                                              std::int32_t shadow, std::int32_t gamma,
                                              std::int32_t highlight);

// Marks a pointer can mean.
inline constexpr std::int32_t Histogram_No_Mark = 0;
inline constexpr std::int32_t Histogram_Shadow_Mark = 1;
inline constexpr std::int32_t Histogram_Gamma_Mark = 2;
inline constexpr std::int32_t Histogram_Highlight_Mark = 3;

// The mark nearest to row y over a column covering [low, high], in a control `height` pixels
// high: the top third always means the gamma mark; the bottom third the nearer of shadow and
// highlight; the middle third the nearest of all three. Ties that leave no side give 0.
std::int32_t Nearest_Histogram_Mark(std::int32_t low, std::int32_t high, std::int32_t y,
                                    std::int32_t height, std::int32_t shadow,
                                    std::int32_t gamma, std::int32_t highlight);

}  // namespace korvo
