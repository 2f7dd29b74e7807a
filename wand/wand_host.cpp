#include "wand/wand_host.h"

#include "edit_view/zan_zoom_interface.h"
#include "controls/editing_window_texts.h"
#include "picture_ops/wrappers.h"
#include "platform/forms/controls.h"
#include "platform/runtime/rt_error.h"

namespace korvo {

void Focus_Preview(Wand_Host& host) {
  try {
    host.Focus_View();
  } catch (const platform::rt::RuntimeError&) {
    // A view that cannot take the focus now keeps the keys where they are.
  }
}

void Show_Picture_Information(Wand_Host& host, std::int32_t x, std::int32_t y,
                              std::int32_t radius) {
  // Reading the view's bitmaps waits for the whole of a picture shown from a reduced read: a
  // point outside the picture, as when the readouts are cleared for another picture, reads none.
  const bool inside = x >= 0 && y >= 0 && x < host.Picture_Width() && y < host.Picture_Height();
  zanZoom_Interface& view = host.View();
  const Picture_Information_Text text =
      Picture_Information(inside ? view.Read_Only_BitmapHandle(Original_Layer_ID) : nullptr,
                          inside ? view.Read_Only_BitmapHandle(Image_Layer_ID) : nullptr,
                          host.Picture_Width(), host.Picture_Height(), x, y, radius);
  host.Picture_Information_Frame().set_Caption(text.caption);
  host.Picture_Position_RGB_Label().set_Caption(text.rgb);
  host.Picture_Position_HSV_Label().set_Caption(text.hsv);
}

RGB_HSV_Range Measure_Sample_Area(Wand_Host& host, const std::vector<std::int32_t>& points,
                                  std::int32_t count) {
  return Measure_Polygon_Area(host.View().Read_Only_BitmapHandle(Image_Layer_ID),
                              host.Picture_Width(), host.Picture_Height(), points, count, true);
}

}  // namespace korvo
