/*
 * Pure arithmetic on the sizes passed in, with no shared state: one function fits and centres a
 * picture, the other compares its shape with the view's, and neither calls the other.
 */
#include "main_window/blowup_geometry.h"

#include <cmath>

namespace korvo {

Blowup_Placement Place_Blowup(float view_width, float view_height, std::int32_t picture_width,
                              std::int32_t picture_height) {
  Blowup_Placement placement;
  // The negated comparisons also turn away a NaN view size, which a plain <= 0 test would let
  // through.
  if (!(view_width > 0) || !(view_height > 0) || picture_width <= 0 || picture_height <= 0) {
    return placement;
  }
  const float w = static_cast<float>(picture_width);
  const float h = static_cast<float>(picture_height);
  // A 6000 by 3000 view and a 400 by 300 picture compare 2 with 1.33, so height decides: scale 10,
  // width 4000, Left 1000, Top 0.
  float scale = view_width / view_height < w / h ? view_width / w : view_height / h;
  if (scale > Blowup_Max_Scale) scale = Blowup_Max_Scale;
  placement.Fits = true;
  placement.Scale = scale;
  placement.Width = scale * w;
  placement.Height = scale * h;
  // Whole twips first (halves to even), then halved toward zero.
  placement.Left = static_cast<std::int32_t>(std::nearbyint(view_width - placement.Width)) / 2;
  placement.Top = static_cast<std::int32_t>(std::nearbyint(view_height - placement.Height)) / 2;
  return placement;
}

bool Blowup_Turn_Fits_Better(float view_width, float view_height, std::int32_t picture_width,
                             std::int32_t picture_height) {
  if (!(view_width > 0) || !(view_height > 0) || picture_width <= 0 || picture_height <= 0) {
    return false;
  }
  const float b = view_height / view_width;
  const float q = static_cast<float>(picture_height) / static_cast<float>(picture_width);
  // With b 0.5 and q 2, plain is |1 - 4| = 3 and turned is |1 - 1| = 0, so turning wins.
  const float plain = std::fabs(1.0f - q / b);
  const float turned = std::fabs(1.0f - 1.0f / (q * b));
  return turned < plain;
}

}  // namespace korvo
