// Entry fields: the focus colours of text and combo boxes, Enter as Tab, and the check of
// whole numbers typed into a text box.
//
// The parameter panels give a box the window colour while it has the focus and the
// button-face colour otherwise; the name boxes of the file chooser and the rename dialog move
// on at Enter; the colour-mix boxes check each key and each change against their range.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace platform {
class Control;
class TextBox;
}  // namespace platform

namespace korvo {

// State 1 (has the focus): the system window colour &H80000005; state 0: the system
// button-face colour &H8000000F; any other state changes nothing.
void Set_Entry_Color(platform::Control& control, std::int32_t state);

// From a key-down handler: Enter (key code 13) moves the focus to the next control, as Tab
// does. Other keys and the shift state are left alone.
void Enter_To_Tab(int key_code, int shift);

// From a key-press handler: Enter (13) becomes 0, so the box takes no Enter and does not beep.
void Swallow_Enter(int& key_ascii);

// Checks a text box's entry from its key-press handler (with the key typed) or its change
// handler (with 0). The candidate is the box's text as it will be after a printable key
// (code 32 or more replaces the selection, or goes in at the caret), with blanks trimmed
// from both ends.
//   - An empty candidate is acceptable: normal look, true.
//   - Mode 1, whole numbers: a lone "-" or "+" is acceptable (normal look, true). A candidate
//     that is not an optionally signed run of digits refuses the key (key_ascii becomes 0),
//     leaves the look and answers false. A number within minimum to maximum (both included)
//     gets the normal look and true; outside them, or too large for 32 bits, the warning look
//     and false.
//   - Other modes: true, nothing checked.
// The normal look is the window-text colour &H80000008, not bold; the warning look red
// (255), bold.
bool Parse_Numeric_Entry(platform::TextBox& box, int& key_ascii, std::int32_t mode,
                         float minimum, float maximum);

// Reading a parameter box: the number its text holds as the runtime reads a text (" 12",
// "-3.5", "1e3"); none for an empty text, a lone sign, letters, or a number beyond a Double.
std::optional<double> Entry_Number(const std::string& text);
// The same rounded to a whole number (halves to the even neighbour); none also when it does not
// fit 32 bits, so a long run of digits reads like an empty box instead of overflowing.
std::optional<std::int32_t> Entry_Whole_Number(const std::string& text);

}  // namespace korvo
