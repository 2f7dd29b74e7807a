/*
 * Measures the caption in the frame's font, turns the label edge it needs into a split ratio, and
 * applies that ratio to the splitter.
 */
#include "main_window/status_label_fit.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/forms/app_objects.h"

namespace korvo {

void Fit_Status_Label(zanSplit& split, platform::Container& frame, platform::Label& label,
                      bool label_left) {
  if (label.Caption().empty() || label.Width() <= 0) return;
  // The label's sunken border (2 pixels a side) and a pixel of margin each side.
  const float edges = 6.0f * static_cast<float>(platform::Screen::TwipsPerPixelX());
  const float needed = frame.TextWidth(label.Caption()) + edges;
  if (needed <= label.Width()) return;
  // The outer edge stays put: a right label at 5000, 1000 wide and needing 1400, gets its left
  // edge at 4600.
  const float edge = label_left ? label.Left() + needed : label.Left() + label.Width() - needed;
  const float ratio =
      split.ComputeSplitRatio(static_cast<std::int32_t>(std::lround(edge)), label_left);
  // Max or min keeps the current ratio if the computed one would shrink the label.
  split.set_SplitRatio(label_left ? std::max(ratio, split.SplitRatio())
                                  : std::min(ratio, split.SplitRatio()));
}

}  // namespace korvo
