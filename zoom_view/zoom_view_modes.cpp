/*
 * Looks up a mode's row by its code and works out the frame's caption, wrapped position and
 * navigation from the arguments alone. No state is kept between calls. The caption and the
 * navigation take the position as given, without a range check, so it has to be wrapped before it
 * reaches them.
 */
#include "zoom_view/zoom_view_modes.h"

#include <cmath>

#include "platform/runtime/rt_format.h"

namespace korvo {

namespace {

constexpr Entry_Shows Keep = Entry_Shows::Left_As_Designed;
constexpr Entry_Shows Show = Entry_Shows::Shown;
constexpr Entry_Shows Hide = Entry_Shows::Hidden;

// Rows must stay in code order without gaps, because the lookup takes row code - 1: code 10 reads
// Modes[9].
constexpr Zoom_View_Mode Modes[Zoom_View_Mode_Count] = {
    {1, "Korvo Zoom View", -1, 1, 1, Zoom_View_Viewing_Lock, Keep, Keep},
    {2, "Korvo Picture Analysis", 8020, 2, 2, Zoom_View_Viewing_Lock, Hide, Keep},
    {3, "Korvo Color Correct", 8030, 2, 2, Zoom_View_Editing_Lock, Hide, Show},
    {4, "Korvo Redeye/Blemish/Noise", 0, 2, 2, Zoom_View_Editing_Lock, Hide, Show},
    {5, "Korvo Color Pick", 8010, 2, 2, Zoom_View_Editing_Lock, Hide, Hide},
    {6, "Korvo Masked Paint", 0, 2, 2, Zoom_View_Editing_Lock, Show, Show},
    {7, "Korvo Color Mix", 0, 2, 2, Zoom_View_Editing_Lock, Hide, Show},
    {8, "Korvo Picture Scale", 0, 1, 1, Zoom_View_Editing_Lock, Hide, Show},
    {9, "Korvo Picture Rotate", 8040, 3, 3, Zoom_View_Editing_Lock, Hide, Show},
    {10, "Korvo Perspective Correct", 8050, 3, 9, Zoom_View_Editing_Lock, Hide, Show},
    {11, "Korvo Text", 5000, 14, 1, Zoom_View_Editing_Lock, Keep, Keep},
};

}  // namespace

const Zoom_View_Mode& Zoom_View_Mode_Of(std::int32_t code) {
  if (code < 1 || code > Zoom_View_Mode_Count) return Modes[0];
  return Modes[code - 1];
}

std::string Zoom_View_Caption(const std::string& title, std::int32_t key_index,
                              std::int32_t key_count, float zoom_ratio,
                              const std::string& file_name) {
  std::string percent;
  // Under the default rounding mode a ratio of 0.125 gives 12.5 and shows as 12.
  if (zoom_ratio > 0) {
    percent = platform::rt::Format(std::nearbyint(static_cast<double>(zoom_ratio) * 100.0), "##0");
  }
  if (key_count < 2) {
    std::string caption = title;
    if (!percent.empty()) caption += " (" + percent + "%)";
    return caption + " " + file_name;
  }
  std::string caption =
      title + " (" + std::to_string(key_index) + " of " + std::to_string(key_count);
  if (!percent.empty()) caption += ", " + percent + "%";
  return caption + ") " + file_name;
}

std::int32_t Wrapped_Key_Index(std::int32_t key_index, std::int32_t key_count) {
  // Of 7 keys, position 0 becomes 7 and position 8 becomes 1. Without keys the answer 1 lies above
  // the count, which is how Setup_Frame_Part knows to load nothing.
  if (key_index < 1) return key_count < 1 ? 1 : key_count;
  if (key_index > key_count) return 1;
  return key_index;
}

Zoom_View_Navigation Navigation_For(std::int32_t key_index, std::int32_t key_count) {
  // With no keys and position 1 both come out false.
  return {key_index >= 2, key_index < key_count};
}

}  // namespace korvo
