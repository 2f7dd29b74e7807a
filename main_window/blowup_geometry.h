// Where the enlarged view draws its picture, apart from any window: the picture fitted whole
// into the view (to its width or its height, whichever runs out first), never enlarged past
// 375 twips per picture pixel (25 screen pixels at 15 twips per pixel), and centred; and
// whether a picture turned by a quarter fits the view better than the plain one.
//
// Sizes of the view are in twips, sizes of the picture in its pixels. A view or picture
// without width or height has no placement (Fits is false), so the caller draws nothing and
// nothing divides by zero.
#pragma once

#include <cstdint>

namespace korvo {

// At most this many twips per picture pixel.
inline constexpr float Blowup_Max_Scale = 375.0f;

struct Blowup_Placement {
  bool Fits = false;
  float Scale = 0;          // twips per picture pixel
  std::int32_t Left = 0;    // offsets of the picture in the view, twips
  std::int32_t Top = 0;
  float Width = 0;          // the drawn size, twips
  float Height = 0;
};

Blowup_Placement Place_Blowup(float view_width, float view_height, std::int32_t picture_width,
                              std::int32_t picture_height);

// True when the picture turned by a quarter misfits the view's shape strictly less than the
// plain one: |1 - 1 / (q b)| < |1 - q / b| with q = height / width of the picture and b the
// view's height / width, each in single precision. False for any zero size.
bool Blowup_Turn_Fits_Better(float view_width, float view_height, std::int32_t picture_width,
                             std::int32_t picture_height);

}  // namespace korvo
