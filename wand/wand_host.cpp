/*
 * Small helpers that work purely through a Wand_Host: they ask it for the view, picture size and
 * labels afresh on each call, so callers pass only a position or an outline and nothing is cached
 * here.
 */
#include "wand/wand_host.h"

#include "edit_view/zan_zoom_interface.h"
#include "editing_window/picture_information.h"
#include "picture_ops/wrappers.h"
#include "platform/forms/controls.h"
#include "platform/runtime/rt_error.h"

namespace korvo {

void Focus_Preview(Wand_Host& host) {
  try {
    // Only a RuntimeError is swallowed; an exception of another type still reaches the caller, so
    // handlers can end with this call even when the focus is refused.
    host.Focus_View();
  } catch (const platform::rt::RuntimeError&) {
    // A view that cannot take the focus now keeps the keys where they are.
  }
}

void Show_Picture_Information(Wand_Host& host, std::int32_t x, std::int32_t y,
                              std::int32_t radius) {
  Show_View_Picture_Information(host.View(), host.Picture_Width(), host.Picture_Height(), x, y,
                                radius, host.Picture_Information_Frame(),
                                host.Picture_Position_RGB_Label(),
                                host.Picture_Position_HSV_Label());
}

RGB_HSV_Range Measure_Sample_Area(Wand_Host& host, const std::vector<std::int32_t>& points,
                                  std::int32_t count) {
  return Measure_Polygon_Area(host.View().Read_Only_BitmapHandle(Image_Layer_ID),
                              host.Picture_Width(), host.Picture_Height(), points, count, true);
}

}  // namespace korvo
