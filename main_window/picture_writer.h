// The writing of pictures into files as the main window's public members and its own commands
// ask for it: an edited picture saved from an editing window, and a picture of the list written
// back into its own file. The saving commands register one writer with the window's public
// interface (Picture_Interface::Set_Picture_Writer); without one nothing is written and every
// call answers false.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "platform/core/handles.h"

namespace korvo {

class Picture_Writer {
 public:
  virtual ~Picture_Writer() = default;
  // See Korvo_Form_Interface::Save_Picture and Save_Adjusted_Picture.
  virtual bool Save_Picture(std::int32_t save_as_method, std::int32_t key,
                            platform::HBITMAP bitmap, const std::string& suffix,
                            std::span<const std::int32_t> clear_script_items) = 0;
  virtual bool Save_Adjusted_Picture(std::int32_t key, platform::HBITMAP bitmap,
                                     const std::string& file_name, const std::string& qualifier,
                                     std::span<const std::int32_t> clear_script_items,
                                     bool show_error) = 0;
  // Writes the record at index (1 .. count) back into its own file with its description and
  // script, turned and flipped as recorded when with_rotation; true when written.
  virtual bool Rewrite_Picture_File(std::int32_t index, bool with_rotation) = 0;
};

}  // namespace korvo
