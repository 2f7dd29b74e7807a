// The Zoom View window's table of modes and the plain rules of its frame: the caption, the
// wrapping of the picture position and the enabling of the previous and next commands. No
// window is needed for any of them, so they are tested as tables.
//
// Modes, by code: 1 zoom view, 2 picture analysis, 3 colour correction, 4 repairs (red eye,
// blemish, noise, colour shift), 5 colour pick, 6 masked paint, 7 colour mix, 8 scale,
// 9 rotate, 10 perspective correction, 11 text.
#pragma once

#include <cstdint>
#include <string>

namespace korvo {

inline constexpr std::int32_t Zoom_View_Mode_Count = 11;

// The window's activity bit in the main window, and the lock bits it sets on its pictures.
inline constexpr std::int32_t Zoom_View_Activity_Bit = 32;
inline constexpr std::int32_t Zoom_View_Viewing_Lock = 8192;  // zoom view and analysis
inline constexpr std::int32_t Zoom_View_Editing_Lock = 2048;  // every other mode

// Whether an entry shows, hides or leaves a control as the window's design has it.
enum class Entry_Shows : std::int8_t { Left_As_Designed, Shown, Hidden };

struct Zoom_View_Mode {
  std::int32_t Code;
  const char* Title;          // the caption's title
  std::int32_t Help_Topic;    // a context number; 0 the contents; -1 Help does nothing
  std::int32_t Action, Tool;  // the view's ZoomViewAction and ZoomViewTool at entry
  std::int32_t Lock;          // the lock bit set on the pictures
  Entry_Shows Wand_Checks;    // the two wand checks of the selection tools
  Entry_Shows Undo_Redo;      // the Undo and Redo commands
};

// The mode of a code 1 .. 11; codes outside that range give zoom view's row.
const Zoom_View_Mode& Zoom_View_Mode_Of(std::int32_t code);

// The window's caption. The percent is the zoom ratio times 100, rounded to a whole number
// (halves to even) and formatted "##0"; it is left out when the ratio is 0 or below. With fewer
// than 2 keys: "Korvo Picture Analysis (50%) garden.jpg"; otherwise the position comes first:
// "Korvo Zoom View (2 of 7, 33%) garden.jpg".
std::string Zoom_View_Caption(const std::string& title, std::int32_t key_index,
                              std::int32_t key_count, float zoom_ratio,
                              const std::string& file_name);

// The position kept in 1 .. key_count by wrapping: below 1 becomes key_count, above key_count
// becomes 1. With no keys the answer is 1, which names no picture.
std::int32_t Wrapped_Key_Index(std::int32_t key_index, std::int32_t key_count);

// Previous is enabled from the second picture on, next before the last; neither wraps, although
// Page Up and Page Down do.
struct Zoom_View_Navigation {
  bool Previous = false;
  bool Next = false;
};
Zoom_View_Navigation Navigation_For(std::int32_t key_index, std::int32_t key_count);

}  // namespace korvo
