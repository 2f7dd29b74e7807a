/*
 * Turns a closed outline into byte masks of the picture's size. The points are flattened to x, y
 * pairs for the polygon call, and the weight mask is built on top of the resulting flag mask.
 */
#include "zoom_view/zoom_view_area_mask.h"

#include "picture_ops/wrappers.h"

namespace korvo {

std::vector<std::uint8_t> Outline_Area_Mask(const std::vector<Image_Point>& points,
                                            std::int32_t width, std::int32_t height) {
  std::vector<std::int32_t> flat;
  flat.reserve(points.size() * 2);
  for (const Image_Point& point : points) {
    flat.push_back(point.X);
    flat.push_back(point.Y);
  }
  // The count is in points, not numbers: three points give six numbers and a count of 3.
  return Polygon_Area_Mask(flat.data(), static_cast<std::int32_t>(points.size()), width, height,
                           false);
}

std::vector<std::uint8_t> Outline_Weight_Mask(const std::vector<Image_Point>& points,
                                              std::int32_t width, std::int32_t height,
                                              std::int32_t feather) {
  std::vector<std::uint8_t> mask = Outline_Area_Mask(points, width, height);
  if (mask.empty()) return mask;
  // Source and target are the same buffer, so the weights overwrite the flags in place.
  Create_Weighted_Mask_From_Flag_Mask(mask.data(), mask.data(), width, height, 255, feather, true);
  return mask;
}

}  // namespace korvo
