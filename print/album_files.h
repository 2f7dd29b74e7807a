// The print window's file commands: saving and opening albums, the custom-templates file read
// when the window object is made and written when the window closes, and renaming and deleting
// custom templates. The formats are album_file_format.h's.
//
// Files are read through platform::read_whole_file (regular files only, never waiting on a
// pipe or device, at most Max_Print_File_Bytes) and written through Write_File_Whole (a
// temporary file beside the target, flushed and renamed), so a failed write leaves the old
// file whole; the person is told what failed with the system's reason.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "main_window/korvo_form_interface.h"
#include "print/print_window_parts.h"
#include "print/print_window_state.h"

namespace korvo {

// An album or template file larger than this is not read (10,000 pictures take about 1 MB).
inline constexpr std::uint64_t Max_Print_File_Bytes = std::uint64_t{16} << 20;

// "Korvo.kvt" in the settings store's folder: where the custom templates are written.
std::string Custom_Template_File_Path();
// Where the custom templates are read from: the settings store's file, or while that does not
// exist "Korvo.kvt" in program_folder where that exists (the program's folder is never
// written).
std::string Custom_Template_Read_Path(const std::string& program_folder);

class Album_Files {
 public:
  Album_Files(Print_Window_State& state, Print_Window_Controls& controls,
              Print_Film_Strip& film_strip, Korvo_Form_Interface& main_window,
              Print_File_Choosers& choosers, Print_Template_Dialogs& dialogs)
      : state_(state),
        controls_(controls),
        film_strip_(film_strip),
        main_window_(main_window),
        choosers_(choosers),
        dialogs_(dialogs) {}

  // Replaces the album and the held pictures with those of an album file (the person picks
  // one when path is empty). Pictures not found where the file says are located (asking the
  // person when needed) and picked into the main window; the person may stop, and what was
  // read stays. False, with nothing changed, when no regular file results or it cannot be
  // read (the person is told why, unless they cancelled). The caller locks the pictures,
  // shows page 1 and rebuilds the film strip.
  bool Read_Album_File(const std::string& path);
  // The person picks the file; false when cancelled or the file could not be written.
  bool Write_Album_File();
  // Unlocks the held pictures, counts none held and empties the film strip.
  void Release_Held_Pictures();

  // Replaces the catalogue's custom templates with those of a template file (the person picks
  // one when path is empty) and notes whether it was read whole. False, with the catalogue
  // unchanged, for a missing, unreadable or empty file.
  bool Read_Template_File(const std::string& path);
  // Writes every custom template (the person picks the file when path is empty); false when
  // cancelled or the file could not be written.
  bool Write_Template_File(const std::string& path);
  // At the window's unload: writes the custom templates to Custom_Template_File_Path when the
  // file was read whole, creating its folder; otherwise, when the templates changed, says
  // once in the run that they were not saved.
  void Write_Custom_Templates_At_Unload();

  void Rename_Custom_Templates();
  void Delete_Custom_Templates();

 private:
  // The index of the first of the custom templates at the catalogue's end (its size: none).
  std::size_t First_Custom() const;
  // Their names and ids as the list dialogs take them (items 1 .. count); the count.
  std::int32_t Custom_Lists(std::vector<std::string>& names, std::vector<std::string>& ids) const;

  Print_Window_State& state_;
  Print_Window_Controls& controls_;
  Print_Film_Strip& film_strip_;
  Korvo_Form_Interface& main_window_;
  Print_File_Choosers& choosers_;
  Print_Template_Dialogs& dialogs_;
};

}  // namespace korvo
