// The picture information an editing window shows under the pointer, read from its view: the
// pointer's place (x, y in picture pixels, maybe outside the picture) and the colour there
// before and after the edits, averaged over the sample size (radius 0, 1 or 2), written into
// the picture-information frame's caption and its RGB and HSV labels (the texts of
// controls/editing_window_texts.h). The view's original layer is read against its picture
// layer with the effects committed to it.
//
// Reading the view's bitmaps waits for the whole of a picture shown from a reduced read: a
// point outside the picture (width x height), as when the readouts are cleared for another
// picture, reads neither layer.
#pragma once

#include <cstdint>

namespace platform {
class Frame;
class Label;
}  // namespace platform

namespace korvo {

class zanZoom_Interface;
struct Picture_Information_Text;

void Show_View_Picture_Information(zanZoom_Interface& view, std::int32_t width, std::int32_t height,
                                   std::int32_t x, std::int32_t y, std::int32_t radius,
                                   platform::Frame& information, platform::Label& rgb,
                                   platform::Label& hsv);

// Writes the texts into the frame's caption and the two labels (a window that reads its
// pixels elsewhere, Adjust from its own bitmaps).
void Write_Picture_Information(const Picture_Information_Text& text, platform::Frame& information,
                               platform::Label& rgb, platform::Label& hsv);

}  // namespace korvo
