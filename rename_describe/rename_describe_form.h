// Rename_Describe_Form: the one modal window of the rename, describe, slide-time and
// name-table dialogs, made anew for each dialog and let go at its end (Rename_Describe_Dialogs
// runs it). It holds the rename fields above a frame in which a splitter shares the room
// between the dialog's grid and the thumbnail of the active row's picture, the rename
// formula's error below the frame, and the Execute, Cancel and Help buttons.
//
// The window opens where it was last closed ("Korvo-Rename-Describe"), never smaller than
// its design size: shrinking it below that snaps back only the dimension that is too small.
// The frame grows with the window, the buttons follow its bottom edge and the error frame its
// bottom edge and width; the splitter shares the frame out again after every resize. The
// rename dialog opens with the focus in "Change This Part To"; the others open on their grid,
// with its first editable cell of the active row (the first row at the opening) open for
// typing. Enter in any field moves on to the next one, as Tab does, and never closes the
// window; Enter on a focused button presses it. Execute ends any cell editing and closes the
// window as accepted; Cancel and the close box close it as cancelled.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "controls/splitter.h"
#include "foundation/windows/sizable_window.h"
#include "grid/zan_grid.h"
#include "main_window/korvo_form_interface.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "rename_describe/rename_describe_state.h"

namespace korvo {

// One column of a dialog's grid.
struct Grid_Column_Design {
  std::string header;
  std::int32_t data_type = 8;  // 8 text, 4 single-precision number, 3 whole number
  float inches = 1.25f;        // 0: hidden
  bool editable = false;
};

class Rename_Describe_Form final : public platform::Form {
 public:
  // The window of the dialog of state.Dialog_Mode: the rename fields show only in the rename
  // dialog; in the others the grid's frame takes their room as well.
  Rename_Describe_Form(Korvo_Form_Interface& korvo, Rename_Describe_State& state);

  // ---- Controls ----
  platform::Ctl<platform::Frame> Rename_From_To_Frame;
  platform::Ctl<platform::TextBox> Rename_Change_From_Text, Rename_Change_To_Text, File_Type_Text,
      Start_Numbering_Text, Reserialize_Interval_Text;
  platform::Ctl<platform::Label> Rename_Change_From_Label, Rename_Change_To_Label,
      Use_Pattern_Label, Use_Formula_Label, File_Type_Label, Number_From_Label;
  platform::Ctl<platform::ComboBox> Rename_Pattern_Combo, Rename_Formula_Combo;
  platform::Ctl<platform::CheckBox> Reserialize_Check;
  platform::Ctl<platform::Frame> Rename_Describe_Frame;
  platform::Ctl<zanSplit> Rename_Describe_zanSplit;
  platform::Ctl<zanGrid> Rename_Describe_zanGrid;
  platform::Ctl<platform::PictureBox> Rename_Describe_Picture;
  platform::Ctl<platform::Frame> Formula_Error_Frame;
  platform::Ctl<platform::Label> Formula_Error_Label;
  platform::Ctl<platform::TextBox> Formula_Error_Text;
  platform::Ctl<platform::CommandButton> Execute_Command, Cancel_Command, Help_Command;
  platform::Ctl<platform::Label> Design_Size_Label;

  // With the picture the grid takes 0.65 of the frame (the person may move the bar between
  // 0.25 and 0.75); without it the grid takes the whole frame and the bar cannot move.
  void Setup_Grid_Split(bool Show_Picture);
  // Gives the grid the columns and rows, the common style of the dialogs and AutoPaint off;
  // the caller fills the rows and turns AutoPaint on.
  void Setup_Grid(const std::vector<Grid_Column_Design>& columns, std::int32_t rows);
  // Sets the captions, shows the window modal and answers whether the person pressed
  // Execute.
  bool Show_Dialog(const std::string& caption, const std::string& execute_caption);

  // Draws the thumbnail of Current_Picture_Key into the picture box, as large as fits (at most
  // 375 times), centred. Nothing is drawn for a key below 1, a picture without a thumbnail, or
  // a picture box or bitmap without width or height. A thumbnail the main window hands out as
  // a copy is deleted afterwards; one it lends is not. True when it drew.
  bool Draw_Picture_Thumbnail();

  // Checks the rename formula of a grid row (column 2, as shown) by compiling it and running it
  // once over trial values of the rename variables, without asking for any other variable. An
  // error shows in the error frame with the row and the character position, the formula below
  // with its faulty tail selected and focused; true then. An empty or blank formula, or one
  // without error, hides the frame: false.
  bool Validate_Rename_Formula(std::int32_t Formula_Row);

  // ---- Handlers ----
  void Execute_Command_Click();
  void Cancel_Command_Click();
  void Help_Command_Click();
  void Design_Size_Label_Click() { Restore_Design_Size(*this); }

 protected:
  void create_controls() override;
  void Form_Load() override;
  void Form_Resize() override;
  void Form_Activate() override;
  void Form_KeyDown(int& KeyCode, int Shift) override;
  void Form_KeyPress(int& KeyAscii) override;
  void Form_Unload(bool& Cancel) override;

 private:
  void Create_Rename_Fields();
  void Create_Error_Frame();
  void Create_Buttons();
  void Grid_Row_Col_Change(std::int32_t row);
  void Focus_Grid_Cell();

  Korvo_Form_Interface& korvo_;
  Rename_Describe_State& state_;
  Sizable_Window_Layout layout_;
  bool controls_ready_ = false;
};

}  // namespace korvo
