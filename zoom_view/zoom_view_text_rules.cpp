/*
 * Converts between what the text panel's controls hold and what the view takes, without any state.
 * The functions come in pairs, one for each direction, so a change to one needs the matching
 * change in the other.
 */
#include "zoom_view/zoom_view_text_rules.h"

#include <cmath>

#include "platform/runtime/rt_format.h"

namespace korvo {

namespace {

constexpr std::int32_t Largest_Plain_Size = 96;

}  // namespace

// Position 100 gives 96 + 2 * 4 = 104 points.
std::int32_t Slider_To_Font_Size(std::int32_t value) {
  if (value <= Largest_Plain_Size) return value;
  return Largest_Plain_Size + 2 * (value - Largest_Plain_Size);
}

// Above 96 an odd size has no position of its own: 99 gives a half of 1.5, rounded to 2, so
// position 98, which reads back as 100 points.
std::int32_t Font_Size_To_Slider(std::int32_t size) {
  if (size <= Largest_Plain_Size) return size;
  const double half = (static_cast<double>(size) - Largest_Plain_Size) / 2;
  return Largest_Plain_Size + static_cast<std::int32_t>(std::nearbyint(half));
}

float Slider_To_Outline_Width(std::int32_t value) { return static_cast<float>(value) * 0.25f; }

// Position 5 is 1.25 pixels and comes back as 5.
std::int32_t Outline_Width_To_Slider(float width) {
  return static_cast<std::int32_t>(std::nearbyint(static_cast<double>(width) * 4));
}

std::string Outline_Legend_Text(std::int32_t value, float factor, std::string_view format) {
  return platform::rt::Format(static_cast<double>(value) * factor, format);
}

std::int32_t Justification_Of_Button(std::int32_t button) {
  switch (button) {
    case 2: return 2;
    case 3: return 1;
    default: return 0;
  }
}

std::int32_t Button_Of_Justification(std::int32_t justification) {
  switch (justification) {
    case 0: return 1;
    case 2: return 2;
    case 1: return 3;
    default: return 0;
  }
}

std::int32_t Render_Mode_Of_Button(std::int32_t button) { return button == 2 ? 2 : 1; }

std::int32_t Button_Of_Render_Mode(std::int32_t render_mode) {
  return render_mode == 1 || render_mode == 2 ? render_mode : 0;
}

}  // namespace korvo
