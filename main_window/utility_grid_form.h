// The list dialogs: one window around a grid that serves four dialogs.
//
//   File_List_Dialog               a list of file names (the pictures that failed to load, the
//                                  files a command could not handle). With Cancel it is modal
//                                  and answers true for "OK", false for "Cancel" or closing;
//                                  without, it stays open modeless and on top and answers true
//                                  at once.
//   Script_Item_Dialog             the script items of each listed picture in turn, rows
//                                  deleted with Delete and written to the picture only by
//                                  Commit; Restore shows the picture's stored items again.
//   Custom_Template_Delete_Dialog  the custom page templates, rows deleted and committed;
//   Custom_Template_Rename_Dialog  the same, names edited (the IDs are not editable). Both
//                                  hand the rows back through their arguments on "OK" only.
//
// Leaving a picture or the window with uncommitted deletions asks "There have been
// uncommitted deletions, do you wish to abandon?" (Yes, No, Cancel; No the default); only Yes
// goes on. In the template dialogs "OK" takes the rows as they stand and counts as their
// commit, so it asks nothing.
//
// The window opens where it was last closed ("Korvo-Grid"), never smaller than its design
// size; the grid grows with it, the buttons follow its edges, and a click on the small label
// in its corner sets it back to its design size.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/windows/sizable_window.h"
#include "grid/zan_grid.h"
#include "main_window/korvo_form_interface.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"

namespace korvo {

class Utility_Grid_Form final : public platform::Form {
 public:
  explicit Utility_Grid_Form(Korvo_Form_Interface& korvo);

  enum Kind : std::int32_t { File_List = 1, Script_Items = 2, Template_Delete = 3,
                             Template_Rename = 4 };

  // The names of File_Name[0 .. count - 1] (count cut to the array) in one column, titled
  // Dialog_Caption.
  bool File_List_Dialog(const std::string& Dialog_Caption, bool Cancel_Enabled,
                        const std::vector<std::string>& File_Name, std::int32_t File_Name_Count);
  // The pictures of the keys, in their order; keys that name no picture show no rows.
  void Script_Item_Dialog(const std::vector<std::int32_t>& Dialog_Picture_Key_List);
  // Names and IDs are items 1 .. count (element 0 unused), as the caller's arrays hold them.
  void Custom_Template_Delete_Dialog(std::vector<std::string>& Custom_Template_Name,
                                     std::vector<std::string>& Custom_Template_ID,
                                     std::int32_t& Custom_Template_Count);
  void Custom_Template_Rename_Dialog(std::vector<std::string>& Custom_Template_Name,
                                     std::vector<std::string>& Custom_Template_ID,
                                     std::int32_t& Custom_Template_Count);

  // ---- State ----
  std::int32_t Grid_Dialog_Kind = 0;
  bool Grid_Dialog_Cancelled = false;
  bool Uncommitted_Deletions = false;
  bool Grid_Placement_Restored = false;
  std::vector<std::int32_t> Script_Picture_Keys;  // element 0 unused
  std::int32_t Script_Picture_Count = 0;
  std::int32_t Script_Picture_Index = 0;
  std::int32_t Script_Picture_Key = 0;
  std::string Script_Picture_Name;
  std::vector<std::string> Template_Names;  // element 0 unused
  std::vector<std::string> Template_IDs;
  std::int32_t Template_Count = 0;

  // ---- Controls ----
  platform::Ctl<zanGrid> Utility_zanGrid;
  platform::Ctl<platform::CommandButton> OK_Command, Cancel_Command, Help_Command;
  platform::Ctl<platform::CommandButton> Previous_Picture_Command, Next_Picture_Command,
      Delete_Command, Restore_Command, Commit_Command;
  platform::Ctl<platform::Label> Design_Size_Label;

  // ---- Button handlers ----
  void OK_Command_Click();
  void Cancel_Command_Click();
  void Help_Command_Click();
  void Previous_Picture_Command_Click() { Move_Picture(-1); }
  void Next_Picture_Command_Click() { Move_Picture(1); }
  void Delete_Command_Click();
  void Restore_Command_Click();
  void Commit_Command_Click();
  void Design_Size_Label_Click();

 protected:
  void create_controls() override;
  void Form_Load() override;
  void Form_Resize() override;
  void Form_QueryUnload(bool& Cancel, int UnloadMode) override;
  void Form_Unload(bool& Cancel) override;

 private:
  void Setup_Grid(Kind kind);
  void Show_Picture();
  void Fill_Script_Rows();
  void Fill_Template_Rows();
  void Take_Template_Rows();
  void Move_Picture(std::int32_t step);
  // True when there is nothing to abandon or the user agrees to abandon it.
  bool Abandon_Agreed();
  void Show_Extra_Buttons(bool picture_buttons, bool deletion_buttons);
  void Template_Dialog(Kind kind, std::vector<std::string>& names,
                       std::vector<std::string>& ids, std::int32_t& count);

  Korvo_Form_Interface& korvo_;
  Sizable_Window_Layout layout_;
  // The grid's own headings, which the dialogs other than the file list keep.
  bool default_column_headings_ = true, default_row_headings_ = true;
  bool controls_ready_ = false;
};

}  // namespace korvo
