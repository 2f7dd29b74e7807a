/*
 * Routes a colour sample taken in the view to the panel of the current function. Hand_Over_Sample
 * filters by function, passes three or more points on to that panel's area routine, and reduces
 * one or two points through Sample_Centre to a single averaged colour.
 */
#include "wand/wand_sample_hand_over.h"

#include "edit_view/zan_zoom_interface.h"
#include "picture_ops/wrappers.h"
#include "wand/wand_host.h"
#include "wand/wand_paint_settings.h"
#include "wand/wand_qualify.h"

namespace korvo {

bool Sample_Centre(const std::vector<std::int32_t>& points, std::int32_t count, std::int32_t& x,
                   std::int32_t& y) {
  // The count is checked first, so the cast does not see a negative number. On failure x and y
  // keep their old values.
  if (count < 1 || count > 2 || points.size() < static_cast<std::size_t>(count) * 2) return false;
  if (count == 1) {
    x = points[0];
    y = points[1];
  } else {
    // Summed in 64 bits; C++ division truncates toward zero as the window's does.
    x = static_cast<std::int32_t>((std::int64_t{points[0]} + points[2]) / 2);
    // For -3 and 0 this gives -1, not -2.
    y = static_cast<std::int32_t>((std::int64_t{points[1]} + points[3]) / 2);
  }
  return true;
}

void Hand_Over_Sample(Wand_Host& host, Wand_Paint_Settings& paint, Wand_Qualify& qualify,
                      const std::vector<std::int32_t>& points, std::int32_t count) {
  const std::int32_t function = host.Current_Function();
  if (function != 1 && function != 4 && function != 5) return;
  if (count >= 3) {
    if (points.size() < static_cast<std::size_t>(count) * 2) return;
    if (function == 1) {
      paint.Paint_Color_From_Sample_Area(points, count);
    } else {
      qualify.Qualify_From_Sample_Area(points, count);
    }
    return;
  }
  std::int32_t x = 0, y = 0;
  // A count of zero or less ends here, since Sample_Centre rejects it.
  if (!Sample_Centre(points, count, x, y)) return;
  std::int32_t red = 0, green = 0, blue = 0, hue = 0, saturation = 0, value = 0;
  Compute_Area_Average_RGB_HSV(host.View().Read_Only_BitmapHandle(Image_Layer_ID), x, y,
                               host.Return_Sample_Radius(), red, green, blue, hue, saturation,
                               value);
  if (function == 1) {
    paint.Set_Paint_Color(red, green, blue);
  } else {
    qualify.Qualify_From_Sample_Color(red, green, blue);
  }
}

}  // namespace korvo
