// The plain rules of the Zoom View window's text panel: how its size and border-width sliders
// map to the view's font size and border width, the border width's legend, and which button of
// the alignment and render panels stands for which of the view's values. No window is needed
// for any of them, so they are tested as tables.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace korvo {

// The size slider runs from 6 to 144: up to 96 a value is the size in points, above it each
// step is two points (144 gives 192).
std::int32_t Slider_To_Font_Size(std::int32_t value);
// Back from a size: up to 96 the size itself, above it 96 and the rounded half of the rest
// (halves to even: 97 gives 96, 99 gives 98).
std::int32_t Font_Size_To_Slider(std::int32_t size);

// The border-width slider counts quarter pixels (0 to 32 for 0 to 8 pixels).
float Slider_To_Outline_Width(std::int32_t value);
// A width read from a text object, as the slider shows it: four times the width, rounded
// (halves to even).
std::int32_t Outline_Width_To_Slider(float width);
// A legend: value times factor in the runtime's number format ("0.0#" gives "1.25" for 5 and
// 0.25).
std::string Outline_Legend_Text(std::int32_t value, float factor, std::string_view format);

// The alignment panel's buttons: 1 left (the view's 0), 2 centre (2), 3 right (1). No button
// down reads as left.
std::int32_t Justification_Of_Button(std::int32_t button);
// The button of a justification; 0 (none down) for any other value, a selection of mixed
// alignments.
std::int32_t Button_Of_Justification(std::int32_t justification);
// The render panel's buttons: 1 fast (the view's 1), 2 accurate (2). No button down reads as
// fast.
std::int32_t Render_Mode_Of_Button(std::int32_t button);
// The button of a render mode; 0 (none down) for any other value.
std::int32_t Button_Of_Render_Mode(std::int32_t render_mode);

}  // namespace korvo
