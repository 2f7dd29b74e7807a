// The Zoom View window's points of the picture and the weight mask of an outlined area, which
// every mode that measures or changes an area of the picture (analysis, colour correction,
// colour sampling, repairs) starts from.
#pragma once

#include <cstdint>
#include <vector>

namespace korvo {

// A point of the picture, in its pixels.
struct Image_Point {
  std::int32_t X = 0;
  std::int32_t Y = 0;
};

// The mask of the area inside a closed outline (width x height bytes, not 0 exactly inside):
// what a measurement of the area counts. Empty for a size without pixels.
std::vector<std::uint8_t> Outline_Area_Mask(const std::vector<Image_Point>& points,
                                            std::int32_t width, std::int32_t height);

// The weight mask of the area inside a closed outline (width x height bytes, 255 inside, 0
// outside), its edge softened over feather pixels (at most 5). Empty for a size without
// pixels.
std::vector<std::uint8_t> Outline_Weight_Mask(const std::vector<Image_Point>& points,
                                              std::int32_t width, std::int32_t height,
                                              std::int32_t feather = 0);

}  // namespace korvo
