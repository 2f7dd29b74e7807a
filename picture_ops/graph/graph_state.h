// The graph editor's module-level state, shared by its attaching, drawing and mouse code: the
// attached box, the geometry taken from it and the histogram of the picture being corrected.
#pragma once

#include <cstdint>
#include <vector>

#include "picture_ops/tone_curve.h"
#include "picture_ops/wrappers.h"
#include "platform/forms/controls.h"

namespace korvo::graph_detail {

struct Graph_State {
  platform::Ctl<platform::PictureBox> Box;
  std::int32_t W = 0;  // scale width in pixels
  std::int32_t H = 0;  // scale height in pixels
  float Xs = 0;        // pixels per input level
  float Ys = 0;        // pixels per output level (negative: level 0 at the bottom)
  std::int32_t Component = 0;
  Histogram Bins{};
  std::int32_t Pixel_Count = 0;
  std::vector<std::int64_t> Columns;
};

Graph_State& Graph();

// The attached box when its controls are loaded, else null.
platform::PictureBox* Attached_Box();

// The current channel's curve; false (and an empty curve) before the model has a state.
bool Current_Curve(Map_Curve& points);

}  // namespace korvo::graph_detail
