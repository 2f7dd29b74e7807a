/*
 * Turns one picture point into position and colour texts, then writes them in a separate step that
 * needs no view.
 */
#include "editing_window/picture_information.h"

#include "controls/editing_window_texts.h"
#include "edit_view/zan_zoom_interface.h"
#include "platform/forms/controls.h"

namespace korvo {

void Show_View_Picture_Information(zanZoom_Interface& view, std::int32_t width, std::int32_t height,
                                   std::int32_t x, std::int32_t y, std::int32_t radius,
                                   platform::Frame& information, platform::Label& rgb,
                                   platform::Label& hsv) {
  // The far edges are exclusive: in a 64 x 48 picture (63, 47) is inside and (64, 47) is not. A
  // size of 0 puts every point outside.
  const bool inside = x >= 0 && y >= 0 && x < width && y < height;
  // Outside, both handles are null together, so the text must be made without pixels.
  const Picture_Information_Text text = Picture_Information(
      inside ? view.Read_Only_BitmapHandle(Original_Layer_ID) : nullptr,
      inside ? view.Read_Only_BitmapHandle(Image_Layer_ID) : nullptr, width, height, x, y, radius);
  Write_Picture_Information(text, information, rgb, hsv);
}

void Write_Picture_Information(const Picture_Information_Text& text, platform::Frame& information,
                               platform::Label& rgb, platform::Label& hsv) {
  information.set_Caption(text.caption);
  rgb.set_Caption(text.rgb);
  hsv.set_Caption(text.hsv);
}

}  // namespace korvo
