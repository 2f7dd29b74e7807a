// Picture files the main window makes from what is not yet a file of the list: the picture on
// the clipboard, 24-bit copies of grey pictures, and a blank picture of a typed size. Each new
// file is named in the file chooser (save options typed behind the name choose JPEG or TIFF
// and the quality), written through Write_Picture_File_Safely and appended to the list (or,
// when it replaced a file of the list, that picture is read again). Each command answers true
// when at least one file was written; a cancelled chooser or a size that is no size writes
// nothing and says nothing, an empty clipboard writes nothing and says why, and a failed write
// says "Error saving picture to " and the name. A file a window holds is never written: named
// in the chooser, or moved onto the name by another program while the overwrite question is
// open, it is refused with "1 picture locked by another function." (each file's choice, question
// and write run inside one Write_Gate::Command). Every member runs on the window's thread.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "main_window/main_window_host.h"
#include "main_window/picture_list.h"
#include "platform/core/handles.h"

namespace korvo {

class zanExplorer_Form;

// The input box of "Create Empty Image File...".
inline constexpr const char* Empty_Image_Prompt =
    "Enter image width and height in pixels, spearated by a comma.";
inline constexpr const char* Empty_Image_Title = "Korvo Create Empty Image File";

// Reads "width,height" (the first ",", ";", "/" or blank separates them; each side trimmed of
// blanks, digits only, at least 1 and within a Long). False for anything else.
bool Parse_Empty_Image_Size(const std::string& answer, std::int32_t& width, std::int32_t& height);

inline constexpr const char* No_Clipboard_Picture_Message =
    "No picture saved: the clipboard holds no picture.";

class New_Picture_Files {
 public:
  using Chooser_Source = std::function<zanExplorer_Form&()>;
  New_Picture_Files(Picture_List& list, Main_Window_Host& host, platform::HWND window,
                    Chooser_Source chooser)
      : list_(list), host_(host), window_(window), chooser_(std::move(chooser)) {}

  // The clipboard's picture as a new file ("Korvo - Save Image As"). Without a picture on the
  // clipboard nothing is asked or written, and No_Clipboard_Picture_Message says so.
  bool Save_Clipboard_Image();
  // Each selected 8-bit picture's working bitmap (its reduction, rotation and flips) as a
  // 24-bit file ("Korvo - Save RGB Image As", proposed name base "-." extension); other
  // pictures are skipped, and a cancel skips only that picture.
  bool Convert_Grayscale_To_RGB();
  // A blank 24-bit picture of the typed size ("Korvo - Save Empty Image As"). A size the
  // library cannot hold ends the command with a message naming it.
  bool Create_Empty_Image_File();

 private:
  // Names and writes one new file; the bitmap stays the caller's.
  bool Save_New_Picture_File(platform::HBITMAP bitmap, const std::string& caption,
                             const std::string& proposed, const std::string& camera_source);

  Picture_List& list_;
  Main_Window_Host& host_;
  platform::HWND window_;
  Chooser_Source chooser_;
};

}  // namespace korvo
