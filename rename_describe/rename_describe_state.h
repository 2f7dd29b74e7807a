// What the rename-and-describe dialogs remember between runs. The window is made anew for each
// dialog and let go at its end; this state lasts as long as the program, so that the rename
// dialog's chosen pattern and formula carry over from one run to the next.
#pragma once

#include <cstdint>
#include <string>

namespace korvo {

// Which dialog runs.
enum Rename_Describe_Mode : std::int32_t {
  Rename_Mode = 1,
  Describe_Mode = 2,
  Slide_Time_Mode = 3,
  Rename_Pattern_Mode = 4,
  Rename_Formula_Mode = 5,
  File_Data_Formula_Mode = 6,
};

struct Rename_Describe_State {
  std::int32_t Dialog_Mode = 0;
  // The picture whose thumbnail the picture box shows; below 1 none.
  std::int32_t Current_Picture_Key = -1;
  // The smallest and largest serial found in the names; -1: none found.
  std::int32_t Lowest_Serial = -1;
  std::int32_t Highest_Serial = 0;
  // The chosen entries of the name tables (0 "(none)", -1 nothing chosen yet).
  std::int32_t Selected_Pattern = -1;
  std::int32_t Selected_Formula = -1;
  std::string Common_Name_Prefix;
  bool Number_From_Edited = false;
  // True while the rename dialog fills its lists; their click handlers do nothing then.
  bool Filling_Lists = false;
  // True when the person closed the dialog with its Execute button.
  bool Dialog_Executed = false;
};

}  // namespace korvo
