// The Wand window's sample hand-over: where a sample the person took in the view (a point,
// two points, or an outline of three or more) goes. Masked paint (function 1) takes it as
// its paint colour, colour shift and noise reduction (4, 5) as their qualifying colour; other
// functions ignore it. One or two points are measured as the average over the sample size
// around the point, or around the midpoint of the two (each coordinate (a + b) / 2 toward
// zero), on the view's picture layer with its committed effects; an outline goes to the
// panels' own area measurement.
#pragma once

#include <cstdint>
#include <vector>

namespace korvo {

class Wand_Host;
class Wand_Paint_Settings;
class Wand_Qualify;

// The centre of one or two sampled points (x, y pairs); false for any other count or too
// few coordinates.
bool Sample_Centre(const std::vector<std::int32_t>& points, std::int32_t count, std::int32_t& x,
                   std::int32_t& y);

// Points as the view reports them (x, y alternately), count points.
void Hand_Over_Sample(Wand_Host& host, Wand_Paint_Settings& paint, Wand_Qualify& qualify,
                      const std::vector<std::int32_t>& points, std::int32_t count);

}  // namespace korvo
