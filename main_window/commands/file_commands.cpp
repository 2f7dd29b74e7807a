// The file commands of the toolbar, the File and Rename menus, the Delete key and the
// thumbnail popup menu; the rename and slide-time dialogs and what their answers do.
#include <cmath>

#include "foundation/numbers.h"
#include "foundation/settings.h"
#include "main_window/commands/korvo_commands.h"
#include "main_window/thumbnail_view.h"
#include "picture_ops/camera_info.h"
#include "platform/core/prompter.h"

namespace korvo {

// Toolbar buttons and menu items for the same command end in the same call, so a change to a
// command reaches both. The files lambda asks the form for its File_Operations at each click;
// nothing is read from form_ while registering.
void Korvo_Commands::Register_File_Commands() {
  auto files = [this]() -> File_Operations& { return form_->Files(); };
  Register_Toolbar_Action(3, [this](int, int) { Discard_Selected_Pictures(); });
  Register_Toolbar_Action(7, [this](int, int) { Copy_Rename_Selected(); });
  Register_Toolbar_Action(8, [files](int, int) { files().Copy_Selected_To_Current_Folder(); });
  Register_Toolbar_Action(9, [files](int, int) { files().Move_Selected_To_Current_Folder(); });
  Register_Toolbar_Action(10, [files](int, int) { files().Delete_Selected_Pictures(); });
  Register_Toolbar_Action(11, [this](int, int) { Rename_Selected(); });
  Register_Menu_Action("File_Menu_Item", 103, [this] { Discard_Selected_Pictures(); });
  Register_Menu_Action("File_Menu_Item", 201, [this] { Copy_Rename_Selected(); });
  Register_Menu_Action("File_Menu_Item", 202,
                       [files] { files().Copy_Selected_To_Current_Folder(); });
  Register_Menu_Action("File_Menu_Item", 203,
                       [files] { files().Move_Selected_To_Current_Folder(); });
  Register_Menu_Action("File_Menu_Item", 204, [files] { files().Delete_Selected_Pictures(); });
  Register_Menu_Action("Rename_Menu_Item", 201, [this] { Copy_Rename_Selected(); });
  Register_Menu_Action("Rename_Menu_Item", 202, [this] { Rename_Selected(); });
}

void Korvo_Commands::Discard_Selected_Pictures() {
  // The Delete key arrives here too, also from inside a running pick.
  if (form_ == nullptr || form_->List().Loop_Running()) return;
  form_->Files().Discard_Selected_Pictures();
}

// Common gate of the copy/rename, rename and slide-time commands. The callback runs only when the
// form is attached, no loop is running, the dialog window is registered and at least one key came
// back, so callbacks use form_ and windows_.Rename_Describe without testing them again. The result
// is true only when the callback itself returns true.
bool Korvo_Commands::Ask_Rename_Window(const std::function<bool(const Picture_Keys&)>& ask) {
  if (form_ == nullptr || form_->List().Loop_Running()) return false;
  // Tested after the running loop, so a command refused during a loop shows no message, and before
  // the keys are gathered, which would be of no use without the dialog.
  if (windows_.Rename_Describe == nullptr) {
    Feature_Not_Implemented();
    return false;
  }
  const Picture_Keys keys = Usable_Keys(1, 1, 0, true);
  return !keys.empty() && ask(keys);
}

// The dialog fills names in step with keys, and cancelling leaves before any file is touched. The
// target folder is read from the explorer after the modal dialog has closed, so it is the folder
// shown at that moment.
void Korvo_Commands::Copy_Rename_Selected() {
  Ask_Rename_Window([this](const Picture_Keys& keys) {
    std::vector<std::string> names;
    if (!windows_.Rename_Describe->Rename_Dialog("Copy/Rename", keys, names)) return false;
    form_->Files().Copy_Rename_Pictures(keys, names, form_->Explorer().Path());
    return true;
  });
}

// Differs from the copying command in passing no folder. The two lists must stay in the same
// order, since names are matched to keys by position.
void Korvo_Commands::Rename_Selected() {
  Ask_Rename_Window([this](const Picture_Keys& keys) {
    std::vector<std::string> names;
    if (!windows_.Rename_Describe->Rename_Dialog("Rename", keys, names)) return false;
    form_->Files().Rename_Pictures(keys, names);
    return true;
  });
}

void Korvo_Commands::Set_Slide_Times() {
  Ask_Rename_Window([this](const Picture_Keys& keys) {
    std::vector<float> times;
    // The dialog shows the default time; it does not change it.
    float default_time = Program_Settings().Slide_Interval;
    // The default time goes in as a local copy, so even a dialog that wrote to it would leave
    // Program_Settings() unchanged.
    if (!windows_.Rename_Describe->Slide_Time_Dialog(keys, times, default_time)) return false;
    form_->Files().Set_Picture_Slide_Times(keys, times);
    return true;
  });
}

// The running loop is tested here for all items, because some cases, such as 102, call
// File_Operations directly and have no test of their own.
void Korvo_Commands::Thumbnail_Popup_Click(std::int32_t index) {
  if (form_ == nullptr || form_->List().Loop_Running()) return;
  const Picture_List& list = form_->List();
  // Must come before the next read: with nothing selected there is no first entry to take.
  if (list.Selected_Count == 0) return;
  // The selection list is read from index 1, its first selected picture. Only items 301 and 303
  // use p; discarding and deleting work on the whole selection.
  const std::int32_t p = list.Selected_Indexes[1];
  switch (index) {
    case 101:
      Discard_Selected_Pictures();
      break;
    case 102:
      form_->Files().Delete_Selected_Pictures();
      break;
    case 201:
      Open_Retouch(0);
      break;
    case 202:
      Open_Adjust(0);
      break;
    case 203:
      Open_Wand(0);
      break;
    case 204:
      Open_Text();
      break;
    case 301: {
      const Picture_Record& record = list.Picture_Records[p];
      std::string text = Get_Camera_Information(record.Full_Path(), record.Image_Type);
      // A picture without camera data still gets an answer instead of an empty message box.
      if (text.empty()) text = "No camera information available";
      platform::MsgBox(text, platform::vbOKOnly + platform::vbInformation,
                       Camera_Information_Title);
      break;
    }
    case 302:
      Open_Zoom_View();
      break;
    case 303: {
      // At the top-left corner of the picture's cell.
      const Thumbnail_Layout& layout = form_->View().Layout();
      // The cell's offset is relative to the thumbnail picture, which lies inside the frame, so
      // all three are added: a frame at 100, a thumbnail picture at 10 and a cell at 300 give 410.
      // Position_Of turns the picture's index into its place in the layout, which is what the cell
      // functions take.
      const float x = form_->Picture_Frame->Left() + form_->Thumbnail_Picture->Left() +
                      static_cast<float>(layout.Return_Thumbnail_Left(
                          layout.Position_Of(p), list.Picture_Count, false));
      const float y = form_->Picture_Frame->Top() + form_->Thumbnail_Picture->Top() +
                      static_cast<float>(layout.Return_Thumbnail_Top(
                          layout.Position_Of(p), list.Picture_Count, false));
      Show_Quick_Histogram(p, x, y);
      break;
    }
    // An unknown index does nothing.
    default:
      break;
  }
}

}  // namespace korvo
