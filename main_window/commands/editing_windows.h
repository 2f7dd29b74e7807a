// The windows the main window opens on its pictures, each reached through the entry members
// the main window calls: the Zoom View window with its functions, the Adjust, Retouch and
// Wand windows, the rename-and-describe dialogs and the print preview. Each window registers
// its implementation in Editing_Windows when it is built into the program; a window that is
// not registered is absent, and the commands that open it tell the user the feature is not
// there.
//
// Keys are picture keys (never indexes), in the order the selection check returned them. The
// entry members of the modeless windows show the window and return; the window sets its own
// activity bit and locks through the main window's interface.
//
// When the program ends, the modeless windows are asked to close in a fixed order (Zoom View,
// Adjust, Retouch, Wand, print preview), after the main window's own questions; the first that
// refuses keeps the program open and the windows after it are not asked.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "main_window/main_window_host.h"

namespace korvo {

using Picture_Keys = std::vector<std::int32_t>;

// What the program's end asks of each modeless window.
class Closing_Window {
 public:
  virtual ~Closing_Window() = default;
  // Closes the window as its own close does, asking about its unsaved work: true when the
  // window is closed (or was not open), so the program's end will not ask it again; false when
  // the person refused, and then the window stays as it was.
  virtual bool Close_Window() = 0;
};

class Zoom_View_Window : public Closing_Window {
 public:
  virtual void Zoom_View_Dialog(const Picture_Keys& keys) = 0;
  virtual void Picture_Analysis_Dialog(const Picture_Keys& keys) = 0;
  virtual void Text_Dialog(const Picture_Keys& keys) = 0;
  virtual void Picture_Rotate_Dialog(const Picture_Keys& keys) = 0;
  virtual void Picture_Perspective_Correct_Dialog(const Picture_Keys& keys) = 0;
  virtual void Picture_Color_Correct_Dialog(const Picture_Keys& keys) = 0;
  // Modal: reads and stores the main window's background colour through its interface.
  virtual void Picture_Color_Pick_Dialog(const Picture_Keys& keys) = 0;
};

// Function 1 contrast optimize .. 6 colour balance, 7 sharpen, 8 blur; 0 means 1.
class Adjust_Window : public Closing_Window {
 public:
  virtual void Adjust_Dialog(std::int32_t function, const Picture_Keys& keys) = 0;
};

// Tool 1 .. 14 (13 sharpen, 14 blur); 0 means 1.
class Retouch_Window : public Closing_Window {
 public:
  virtual void Retouch_Dialog(std::int32_t tool, const Picture_Keys& keys) = 0;
};

// Effect 1 .. 10 (9 sharpen, 10 blur); 0 means 1.
class Wand_Window : public Closing_Window {
 public:
  virtual void Wand_Dialog(std::int32_t effect, const Picture_Keys& keys) = 0;
};

// The rename-and-describe dialogs, all modal. The describe dialog is the picture list's
// (Describe_Dialog_Access). The three name-table editors change their table of
// Program_Settings() and answer true on "Done", false (the table unchanged) otherwise.
class Rename_Describe_Window : public Describe_Dialog_Access {
 public:
  virtual bool Rename_Pattern_Dialog() = 0;
  virtual bool Rename_Formula_Dialog() = 0;
  virtual bool File_Data_Formula_Dialog() = 0;
  // On OK (true) one new file name per key, empty to keep the name.
  virtual bool Rename_Dialog(const std::string& caption, const Picture_Keys& keys,
                             std::vector<std::string>& new_names) = 0;
  // On OK (true) one slide time per key (0: the picture keeps no time of its own); the
  // default time is shown to nobody and left as it is.
  virtual bool Slide_Time_Dialog(const Picture_Keys& keys, std::vector<float>& slide_times,
                                 float& default_slide_time) = 0;
};

class Print_Preview_Window : public Closing_Window {
 public:
  // Opens the preview modeless on the pictures.
  virtual void Preview_Print_Dialog(const Picture_Keys& keys) = 0;
  // Adds pictures to the open preview's film strip (insert index 0 appends).
  virtual void Append_Picture_Keys(const Picture_Keys& keys, std::int32_t insert_index) = 0;
  // Offers to open an album file (path "" asks for one) in the preview.
  virtual void Print_Album_Dialog(const std::string& path) = 0;
  // Gives the open preview the focus.
  virtual void Set_Focus() = 0;
};

// The registered windows; null where a window is not part of the program.
struct Editing_Windows {
  Zoom_View_Window* Zoom_View = nullptr;
  Adjust_Window* Adjust = nullptr;
  Retouch_Window* Retouch = nullptr;
  Wand_Window* Wand = nullptr;
  Rename_Describe_Window* Rename_Describe = nullptr;
  Print_Preview_Window* Print_Preview = nullptr;
};

}  // namespace korvo
