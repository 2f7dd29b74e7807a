/*
 * Turns ladder indexes into zoom ratios and ratios back into indexes. Find_Zoom_Step starts at
 * ratio 1 and walks outward through Ratio until two neighbouring steps enclose the value.
 * Remember_Fit_Ratio uses that walk to record the steps around the fit ratio, and Step_From uses
 * both to pick the next zoom.
 */
#include "edit_view/zoom_ladder.h"

#include <cmath>

namespace korvo {

Zoom_Ladder::Zoom_Ladder() {
  const float steps[15] = {1.0f,  1.5f,  2.0f,          3.0f,  4.0f,           6.0f,  8.0f, 12.0f,
                           16.0f, 20.0f, 25.0f, 100.0f / 3.0f, 50.0f, 200.0f / 3.0f, 100.0f};
  for (int i = 0; i < 15; ++i) Zoom_Steps_[static_cast<std::size_t>(i + 1)] = steps[i];
}

float Zoom_Ladder::Ratio(std::int32_t Index) const {
  if (Index >= 1 && Index <= 15) return Zoom_Steps_[static_cast<std::size_t>(Index)];
  if (Index > 15) {
    // Index 20 gives n = 1 and m = 5, so the result is 100 times entry 6, which is 600.
    const std::int64_t n = (static_cast<std::int64_t>(Index) - 1) / 14;
    const std::int64_t m = (static_cast<std::int64_t>(Index) - 1) % 14;
    const double scale = std::pow(100.0, static_cast<double>(n));
    return static_cast<float>(scale * Zoom_Steps_[static_cast<std::size_t>(1 + m)]);
  }
  // Index 2 - Index is at least 2 here; computed in 64 bits so the lowest index cannot wrap.
  const std::int64_t mirror = 2 - static_cast<std::int64_t>(Index);
  const float above = mirror > INT32_MAX ? INFINITY : Ratio(static_cast<std::int32_t>(mirror));
  return 1.0f / above;
}

std::int32_t Zoom_Ladder::Find_Zoom_Step(float r, std::int32_t Mode) const {
  const std::int32_t d = r >= Ratio(1) ? 1 : -1;
  std::int32_t k = 1;
  float p = Ratio(1 - d);
  float c = Ratio(1);
  // The ratios grow (or shrink) a hundredfold every 14 steps, so single precision runs to
  // infinity (or 0) within a few hundred; the cap only guards against a ratio never met.
  for (int steps = 0; steps < 10000; ++steps) {
    // Both orders are tested because p lies above c when the walk goes down from 1.
    if ((r >= p && r <= c) || (r <= p && r >= c)) break;
    k += d;
    if (c == p) break;
    p = c;
    c = Ratio(k);
  }
  // For 5 the walk ends with p = 4, c = 6 and k = 6, so Next_Larger gives index 6, while
  // Next_Smaller and the Nearest tie give 5.
  if (r == c) return k;
  if (Mode == Next_Larger && c > p) return k;
  if (Mode == Next_Smaller && c < p) return k;
  if (r == p) return k - d;
  if (Mode == Next_Larger && c < p) return k - d;
  if (Mode == Next_Smaller && c > p) return k - d;
  return std::fabs(r - p) <= std::fabs(r - c) ? k - d : k;
}

void Zoom_Ladder::Remember_Fit_Ratio(float Fit) {
  const std::int32_t i = Find_Zoom_Step(Fit, Nearest);
  const float v = Ratio(i);
  if (v < Fit) {
    Fit_Step_Below_ = i;
    Fit_Step_Above_ = i + 1;
  } else if (v > Fit) {
    Fit_Step_Below_ = i - 1;
    Fit_Step_Above_ = i;
  } else {
    Fit_Step_Below_ = i;
    Fit_Step_Above_ = i;
  }
  Fit_Ratio_ = Fit;
}

float Zoom_Ladder::Step_From(float Current_Ratio, std::int32_t Direction) const {
  if (Direction != Next_Larger && Direction != Next_Smaller) return Current_Ratio;
  std::int32_t i = Find_Zoom_Step(Current_Ratio, Direction);
  const float v = Ratio(i);
  // With a fit of 5, zooming in from 4 finds index 5, the step below the fit, and returns 5;
  // zooming in again finds 6 here.
  if (v != Current_Ratio) return v;
  const bool zooming_in = Direction == Next_Larger;
  if (Fit_Inserted() && ((!zooming_in && i == Fit_Step_Above_) ||
                         (zooming_in && i == Fit_Step_Below_)))
    return Fit_Ratio_;
  i += zooming_in ? 1 : -1;
  return Ratio(i);
}

}  // namespace korvo
