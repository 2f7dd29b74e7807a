// The save options: the small modal dialog in which the user chooses how the main window's
// "Save Selected As" saves the selected pictures: what happens to their operation scripts,
// whether their rotations and flips are saved into them, whether the result goes over the
// original, into an automatically named copy or into a copy the user names, in which file type,
// and at which JPEG quality. The dialog only collects the choices; the caller carries them out.
//
// Four frames hold the choices; the options of one frame exclude each other and nothing
// enables or disables anything else. Every opening starts from the same states (scripts saved
// with the pictures, rotations and flips saved, an automatic copy, the original file type, an
// empty quality box), whatever was chosen before. The window keeps its design size (a resize
// springs back unless the window is minimised) and its position is not stored.
//
// There is one window object for the whole run (instance()).
#pragma once

#include <cstdint>

#include "platform/forms/controls.h"
#include "platform/forms/form.h"

namespace korvo {

// Script option codes.
inline constexpr std::int32_t Ignore_Scripts = 0;
inline constexpr std::int32_t Save_With_Scripts = 1;
inline constexpr std::int32_t Run_Scripts_And_Save = 2;
// Save option codes.
inline constexpr std::int32_t Save_To_Original = 0;
inline constexpr std::int32_t Save_As_Auto_Copy = 1;
inline constexpr std::int32_t Save_As_Prompted_Copy = 2;
// Picture type codes.
inline constexpr std::int32_t Original_File_Type = 0;
inline constexpr std::int32_t JPEG_File_Type = 1;
inline constexpr std::int32_t TIFF_File_Type = 2;
// The JPEG quality that means "as the parent file".
inline constexpr std::int32_t Parent_File_Quality = -2;

class Save_Options_Form final : public platform::Form {
 public:
  // The one window of the run, made on first use.
  static Save_Options_Form& instance();

  Save_Options_Form();

  // Opens the dialog modal (no argument is read) and returns when the window closes. True
  // when the user pressed Save: the arguments then hold the script option (0 to 2), whether
  // rotations and flips are saved, the save option (0 to 2), the picture type (0 to 2) and the
  // JPEG quality: the box's text when it is plain digits (no blank, sign or point) of a value
  // from 0 to 100, else -2. False for Cancel and the close box, which leave the arguments as
  // they were.
  bool Save_Options_Dialog(std::int32_t& Script_Option, bool& Save_Rotations_Flips,
                           std::int32_t& Save_Option, std::int32_t& Picture_Type,
                           std::int32_t& JPEG_Quality);

  platform::Ctl<platform::Frame> Script_Options_Frame;
  platform::Ctl<platform::OptionButton> Ignore_Scripts_Option, Save_With_Scripts_Option,
      Run_Scripts_And_Save_Option;
  platform::Ctl<platform::Frame> Rotation_Flip_Option_Frame;
  platform::Ctl<platform::CheckBox> Save_Rotations_Flips_Check;
  platform::Ctl<platform::Frame> Save_Options_Frame;
  platform::Ctl<platform::OptionButton> Save_To_Original_Option, Save_As_Auto_Copy_Option,
      Save_As_Prompted_Copy_Option;
  platform::Ctl<platform::Frame> File_Options_Frame;
  platform::Ctl<platform::OptionButton> Original_File_Type_Option, JPEG_File_Type_Option,
      TIFF_File_Type_Option;
  platform::Ctl<platform::Label> JPEG_Quality_Label;
  platform::Ctl<platform::TextBox> JPEG_Quality_Text;
  platform::Ctl<platform::CommandButton> Save_Command, Cancel_Command, Help_Command;

 protected:
  void create_controls() override;
  void Form_Load() override;
  void Form_Resize() override;
  void Form_Unload(bool& Cancel) override;

 private:
  void Save_Click();

  bool Cancelled = true;
  std::int32_t Script_Option_Result = Save_With_Scripts;
  bool Save_Rotations_Flips_Result = true;
  std::int32_t Save_Option_Result = Save_As_Auto_Copy;
  std::int32_t Picture_Type_Result = Original_File_Type;
  std::int32_t JPEG_Quality_Result = Parent_File_Quality;
  bool First_Resized = false;
};

}  // namespace korvo
