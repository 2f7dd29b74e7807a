/*
 * Keeps the one state that drawing and mouse handling share, and turns a bitmap into the columns
 * of the histogram strip. Set_Map_Picture fixes the scale from the box; Set_Map_Histogram then
 * counts the pixels into 256 bins, resamples them to the strip's width and redraws. The box has to
 * be attached first, because the number of columns comes from its width. The curve itself is not
 * kept here: Current_Curve reads it afresh from the model.
 */
#include "picture_ops/graph/tone_curve_graph.h"

#include <algorithm>
#include <cmath>

#include "foundation/round_long.h"
#include "picture_ops/graph/graph_state.h"
#include "picture_ops/tone_curve.h"

namespace korvo {
namespace graph_detail {

Graph_State& Graph() {
  static Graph_State state;
  return state;
}

// Asks loaded() on each call, because the form can unload its controls while the reference is
// still held.
platform::PictureBox* Attached_Box() {
  const Graph_State& g = Graph();
  return g.Box.loaded() ? g.Box.get() : nullptr;
}

// A true result promises at least four points, so callers may index points[1] (shadow handle) and
// points[size - 2] (highlight handle) unchecked; anything between those two is an inner point.
bool Current_Curve(Map_Curve& points) {
  points.clear();
  std::int32_t count = 0;
  Get_Map_Points(Map_Channel_Current, points, count);
  return count >= 4 && static_cast<std::size_t>(count) == points.size();
}

}  // namespace graph_detail

using graph_detail::Graph;

void Set_Map_Picture(platform::Ctl<platform::PictureBox> box) {
  graph_detail::Graph_State& g = Graph();
  g.Box = box;
  if (!box.loaded()) return;
  g.W = Round_Long(box->width_to_px(box->ScaleWidth()));
  g.H = Round_Long(box->height_to_px(box->ScaleHeight()));
  g.Xs = static_cast<float>(g.W - 6) / 255.0f;
  // Taken from W, not H, because the curve area is square; negative because pixel rows grow
  // downwards. With W = 261 the scales are 1 and -1, so output level 40 lies at row 215.
  g.Ys = -static_cast<float>(g.W - 6) / 255.0f;
}

std::vector<std::int64_t> Map_Histogram_Columns(std::span<const std::int32_t, 256> bins,
                                                std::int32_t n) {
  std::vector<std::int64_t> columns;
  if (n < 2) return columns;
  columns.resize(static_cast<std::size_t>(n));
  for (std::int32_t i = 0; i < n; ++i) {
    const float a = static_cast<float>(static_cast<double>(i) * 255.0 / (n - 1));
    const float b = static_cast<float>(static_cast<double>(i + 1) * 255.0 / (n - 1));
    const std::int32_t ia = std::min(255, static_cast<std::int32_t>(a));
    // Column n - 1 starts at exactly 255 and would end beyond the last bin. Held to 255, ib equals
    // ia there, so the partial bin below is skipped and the column is just bins[255].
    const std::int32_t ib = std::min(255, static_cast<std::int32_t>(b));
    // Neighbouring columns split the bin on their border: with n = 254, column 1 runs from about
    // 1.008 to 2.016 and takes 0.992 of bin 1 and 0.016 of bin 2, and column 2 takes the other
    // 0.984.
    std::int64_t sum =
        Round_Long((1.0 - (static_cast<double>(a) - ia)) * bins[static_cast<std::size_t>(ia)]);
    for (std::int32_t k = ia + 1; k < ib; ++k) sum += bins[static_cast<std::size_t>(k)];
    if (ib > ia)
      sum += Round_Long((static_cast<double>(b) - ib) * bins[static_cast<std::size_t>(ib)]);
    columns[static_cast<std::size_t>(i)] = sum;
  }
  return columns;
}

std::int64_t Map_Histogram_Threshold(std::span<const std::int64_t> columns,
                                     std::int64_t pixel_count) {
  std::int64_t threshold = pixel_count / 64;
  std::int64_t step = pixel_count / 64;
  for (;;) {
    const auto above = std::count_if(columns.begin(), columns.end(),
                                     [threshold](std::int64_t s) { return s > threshold; });
    // Halved before it is used: 6400 pixels start at threshold 100 and first move by 50, then 25,
    // 12, 6, 3, 2 and 1.
    step = static_cast<std::int64_t>(std::nearbyint(static_cast<double>(step) / 2.0));
    if (above >= 4 && above <= 6) break;
    threshold += above > 6 ? step : -step;
    if (step < 2) break;
  }
  // A threshold of 0 would divide the bar heights by zero: small pictures and pictures whose
  // levels fill three columns or fewer end there.
  return std::max<std::int64_t>(threshold, 1);
}

bool Compute_Map_Histogram(platform::HBITMAP bitmap) {
  if (bitmap == nullptr) return false;
  graph_detail::Graph_State& g = Graph();
  g.Bins.fill(0);
  bool counted = false;
  if (g.Component == 8 || g.Component == 7) {
    g.Pixel_Count = Compute_Luminance_Histogram(bitmap, g.Bins);
    counted = true;
  } else if (g.Component != 0) {
    g.Pixel_Count = Compute_Component_Histogram(bitmap, g.Component, g.Bins);
    counted = true;
  }
  // The old columns stay in place here, but Draw_Map_Histogram tests the same count and does not
  // draw them.
  if (g.Pixel_Count < 1) return false;
  g.Columns = Map_Histogram_Columns(g.Bins, g.W - 7);
  return counted;
}

void Set_Map_Histogram(platform::HBITMAP bitmap, std::int32_t component) {
  // Stored first, since Compute_Map_Histogram takes the component from the state.
  Graph().Component = component;
  if (Compute_Map_Histogram(bitmap)) Refresh_Map_Picture();
}

void Refresh_Map_Picture() { Draw_Map_Picture(); }

void Get_Map_Shadow_Highlight_Levels(std::uint8_t& shadow_level, float& shadow_share,
                                     std::uint8_t& highlight_level, float& highlight_share) {
  Map_Curve points;
  if (!graph_detail::Current_Curve(points)) return;
  const graph_detail::Graph_State& g = Graph();
  shadow_level = points[1].x;
  highlight_level = points[points.size() - 2].x;
  // Counts times 100 leave 32 bits above 21,474,836 pixels, well below a 24-megapixel photo.
  std::int64_t low = 0;
  std::int64_t high = 0;
  for (int level = 0; level < 256; ++level) {
    // Both tests include the handle's own level: a shadow handle at 40 counts bins 0 to 40.
    if (level <= shadow_level) low += g.Bins[static_cast<std::size_t>(level)];
    if (level >= highlight_level) high += g.Bins[static_cast<std::size_t>(level)];
  }
  if (g.Pixel_Count < 1) {
    shadow_share = 0;
    highlight_share = 0;
    return;
  }
  shadow_share = static_cast<float>(static_cast<double>(low * 100) / g.Pixel_Count);
  highlight_share = static_cast<float>(static_cast<double>(high * 100) / g.Pixel_Count);
}

}  // namespace korvo
