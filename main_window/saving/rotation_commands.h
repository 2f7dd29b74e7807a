// The Rotate menu's turns and flips of the selected pictures, shown at once in the list and
// written into the files only when saved, and the commands that write rotations, flips and
// scripts back into the pictures' own files (through the writer's Rewrite_Picture_File).
//
// Turns add to the recorded rotation (kept in 0 .. 359); turns and flips skip the pictures whose
// file a window holds (through this record or another), naming their number in one message, as
// the holding window would later save its own unturned pixels over the file and drop the turn.
// A horizontal and a vertical flip together become a half turn, recorded as any other. Script items stay in the
// orientation of the file's pixels until the pixels are written turned. The working
// bitmap is turned or flipped (loaded anew when that fails), the cell and the enlarged view
// redrawn, and an opened slide show marked modified. Every member runs on the window's thread.
#pragma once

#include <cstdint>
#include <vector>

#include "main_window/korvo_form_interface.h"
#include "main_window/main_window_host.h"
#include "main_window/picture_list.h"
#include "main_window/picture_writer.h"

namespace korvo {

class Rotation_Commands {
 public:
  Rotation_Commands(Picture_List& list, Main_Window_Host& host, Korvo_Form_Interface& pictures,
                    Picture_Writer& writer)
      : list_(list), host_(host), pictures_(pictures), writer_(writer) {}

  // angle counter-clockwise: 270 is a clockwise quarter turn.
  void Rotate_Selected_Pictures(std::int32_t angle);
  // bit 1 mirrors left to right, 2 upside down.
  void Flip_Selected_Pictures(std::int32_t bit);
  // Writes every picture (all, else the selected ones in selection order) with a rotation or
  // a flip into its file, turned and flipped; the window is busy meanwhile.
  void Write_Rotations_Flips(bool all);
  // Writes every picture whose script is modified into its file, pixels and items unturned.
  void Save_Scripts(bool all);

 private:
  std::vector<std::int32_t> Chosen_Indexes(bool all) const;
  // The selected pictures whose files no window holds; the others counted in one message that
  // says they could not be <done> ("rotated", "flipped").
  std::vector<std::int32_t> Free_Selected_Indexes(const char* done) const;
  void Mark_Slide_Show_Modified();

  Picture_List& list_;
  Main_Window_Host& host_;
  Korvo_Form_Interface& pictures_;
  Picture_Writer& writer_;
};

}  // namespace korvo
