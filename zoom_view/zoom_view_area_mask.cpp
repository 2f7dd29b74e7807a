#include "zoom_view/zoom_view_area_mask.h"

#include "picture_ops/wrappers.h"

namespace korvo {

std::vector<std::uint8_t> Outline_Weight_Mask(const std::vector<Image_Point>& points,
                                              std::int32_t width, std::int32_t height,
                                              std::int32_t feather) {
  if (width <= 0 || height <= 0) return {};
  std::vector<std::uint8_t> mask(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  Clear_Mask(mask.data(), width, height);
  std::vector<std::int32_t> flat;
  flat.reserve(points.size() * 2);
  for (const Image_Point& point : points) {
    flat.push_back(point.X);
    flat.push_back(point.Y);
  }
  Calculate_Mask_From_Polyline(flat.data(), static_cast<std::int32_t>(points.size()), mask.data(),
                               width, height, 2, false);
  Create_Weighted_Mask_From_Flag_Mask(mask.data(), mask.data(), width, height, 255, feather, true);
  return mask;
}

}  // namespace korvo
