// The menus' own operations: the File, Edit, Rename, Select, Script and Options menus and the
// prepared scripts' items.
#include <algorithm>
#include <cmath>
#include <vector>

#include "foundation/numbers.h"
#include "foundation/windows/printer_settings.h"
#include "main_window/commands/korvo_commands.h"
#include "main_window/file_chooser/configuration_files.h"
#include "picture_ops/camera_info.h"
#include "platform/forms/prompts.h"

namespace korvo {

// The answer says only whether the number belongs to this menu. Unknown numbers give false, and a
// known one gives true whatever became of its action: 999 returns true without looking at how the
// unload ended.
bool Korvo_Commands::File_Menu(std::int32_t index) {
  Picture_List& list = form_->List();
  switch (index) {
    case 101:
      list.Pick_Selected_Files(false, false);
      return true;
    case 102:
      list.Pick_Selected_Files(true, false);
      return true;
    case 104:
      list.Discard_All_Pictures();
      return true;
    case 801:
      Printer_Setup_Dialog(*form_);
      return true;
    case 802:
      Open_Print_Preview();
      return true;
    case 901:
      Open_Configuration_File(Chooser());
      return true;
    case 902:
      Save_Configuration_File(Chooser());
      return true;
    // This item only flips its own check mark; nothing is written here.
    case 903: {
      platform::Menu& item = form_->Save_Configuration_Item();
      item.set_Checked(!item.Checked());
      return true;
    }
    case 999:
      form_->Unload(platform::vbFormCode);
      return true;
    default:
      return false;
  }
}

// Unlike the other menus this one answers true for every input, so a number outside the ranges
// below does nothing and still counts as handled. The three named arrays return early, which keeps
// their numbers away from the switch, where 104 means the text window.
bool Korvo_Commands::Edit_Menu(const std::string& array, std::int32_t index) {
  if (array == "Retouch_Menu_Item") {
    // The windows number sharpen before blur; the menus list blur first.
    if (index >= 101 && index <= 112) Open_Retouch(index - 100);
    // The last two entries cross over instead of following index - 100: 113 opens 14 and 114 opens
    // 13, while 105 opens plain 5. The adjust and wand arrays cross their last two in the same
    // way.
    if (index == 113) Open_Retouch(14);
    if (index == 114) Open_Retouch(13);
    return true;
  }
  if (array == "Adjust_Menu_Item") {
    if (index >= 101 && index <= 106) Open_Adjust(index - 100);
    if (index == 107) Open_Adjust(8);
    if (index == 108) Open_Adjust(7);
    return true;
  }
  if (array == "Wand_Menu_Item") {
    if (index >= 101 && index <= 108) Open_Wand(index - 100);
    if (index == 109) Open_Wand(10);
    if (index == 110) Open_Wand(9);
    return true;
  }
  switch (index) {
    case 104:
      Open_Text();
      break;
    case 201:
      Open_Analysis();
      break;
    case 202:
      Open_Rotate_Arbitrarily();
      break;
    case 203:
      Open_Perspective_Correct();
      break;
    case 204:
      Open_Color_Correct();
      break;
    default:
      break;
  }
  return true;
}

// Without a registered window the two rename dialogs answer false, as for an unknown number. 301
// answers true even then, because Describe_Selected_Pictures reports the lack itself.
bool Korvo_Commands::Rename_Menu(std::int32_t index) {
  switch (index) {
    case 101:
    case 102:
      if (windows_.Rename_Describe == nullptr) return false;
      if (index == 101) {
        windows_.Rename_Describe->Rename_Pattern_Dialog();
      } else {
        windows_.Rename_Describe->Rename_Formula_Dialog();
      }
      return true;
    case 301:
      Describe_Selected_Pictures();
      return true;
    default:
      return false;
  }
}

void Korvo_Commands::Describe_Selected_Pictures() {
  if (windows_.Rename_Describe == nullptr) {
    Feature_Not_Implemented();
    return;
  }
  // The form is given the window on each call, before the list starts, so a window registered or
  // exchanged since the last call is the one used.
  form_->Set_Describe_Dialog(windows_.Rename_Describe);
  form_->List().Describe_Selected_Pictures();
}

void Korvo_Commands::Select_None() {
  Picture_List& list = form_->List();
  // Selected_Indexes is filled from element 1. The frames are redrawn before the count drops to
  // zero, since the count bounds this loop; in the other order the old frames would stay on the
  // screen.
  for (std::int32_t k = 1; k <= list.Selected_Count; ++k) {
    form_->Draw_Thumbnail_Frame(list.Selected_Indexes[k], false);
  }
  list.Selected_Count = 0;
  form_->Update_Picture_Status();
}

void Korvo_Commands::Select_All() {
  Picture_List& list = form_->List();
  // The selection is rebuilt from empty, so pictures selected earlier are not carried over and the
  // indexes go in ascending.
  list.Selected_Count = 0;
  for (std::int32_t i = 1; i <= list.Picture_Count; ++i) {
    list.Set_Index_Selected(i, true);
    form_->Draw_Thumbnail_Frame(i, true);
  }
  form_->Update_Picture_Status();
}

void Korvo_Commands::Invert_Selection() {
  Picture_List& list = form_->List();
  // The old selection is copied before the count is reset, because the loop below writes a new
  // selection into the same list while it still has to ask what was selected. The + 1 skips the
  // unused element 0. With four pictures and 2 and 3 selected, old holds {2, 3}, and 1 and 4 end
  // up selected.
  const std::vector<std::int32_t> old(list.Selected_Indexes.begin() + 1,
                                      list.Selected_Indexes.begin() + 1 + list.Selected_Count);
  list.Selected_Count = 0;
  for (std::int32_t i = 1; i <= list.Picture_Count; ++i) {
    if (std::find(old.begin(), old.end(), i) != old.end()) {
      form_->Draw_Thumbnail_Frame(i, false);
    } else {
      list.Set_Index_Selected(i, true);
      form_->Draw_Thumbnail_Frame(i, true);
    }
  }
  form_->Update_Picture_Status();
}

bool Korvo_Commands::Script_Menu(std::int32_t index) {
  Picture_List& list = form_->List();
  switch (index) {
    case 101:
    case 102:
      list.Clear_Picture_Scripts(index == 102);
      return true;
    case 201: {
      list.Copy_Selected_Script();
      // Both paste items need a selected picture as well as a copied script with at least one
      // item, so copying an empty script turns them off again.
      const bool enabled = list.Selected_Count >= 1 && list.Copied_Script_Item_Count > 0;
      Set_Item_Enabled("Script_Menu_Item", 202, enabled);
      Set_Item_Enabled("Script_Menu_Item", 203, enabled);
      return true;
    }
    case 202:
    case 203:
      // Script number 0 stands for the copied script, since prepared scripts count from 1. With
      // nothing copied the command does nothing but still counts as handled.
      if (list.Copied_Script_Item_Count >= 1) list.Paste_Script(0, index == 203);
      return true;
    case 204:
    case 205:
      if (list.Prepared_Script_Index >= 1) {
        list.Paste_Script(list.Prepared_Script_Index, index == 205);
      }
      return true;
    case 301:
      Script_Item_Dialog();
      return true;
    default:
      return false;
  }
}

// The keys are settled first, so no window is created when no picture is usable. The window is
// made on first use and then kept in script_items_ for later calls.
void Korvo_Commands::Script_Item_Dialog() {
  const Picture_Keys keys = Usable_Keys(1, 0, 1, true);
  if (keys.empty()) return;
  if (!script_items_) script_items_ = platform::New<Utility_Grid_Form>(form_->Interface());
  script_items_->Script_Item_Dialog(keys);
}

// The prepared scripts behave like option buttons that can also be switched off. With 2 checked, a
// click on 3 checks 3, clears 2 and sets Prepared_Script_Index to 3; a second click on 3 leaves
// none checked and the index at 0. The range and the item are tested before anything changes, so
// marks and index stay in step.
void Korvo_Commands::Prepared_Script_Click(std::int32_t index) {
  Picture_List& list = form_->List();
  if (index < 1 || index > list.Prepared_Script_Count) return;
  platform::Menu* item = form_->Menu_Item("Prepared_Script_Menu_Item", index);
  if (item == nullptr) return;
  item->set_Checked(!item->Checked());
  if (item->Checked()) {
    for (std::int32_t k = 1; k <= list.Prepared_Script_Count; ++k) {
      platform::Menu* other = form_->Menu_Item("Prepared_Script_Menu_Item", k);
      if (k != index && other != nullptr) other->set_Checked(false);
    }
    list.Prepared_Script_Index = index;
  } else {
    list.Prepared_Script_Index = 0;
  }
  // The two items that paste a prepared script follow the index, so they can be chosen only while
  // one is checked.
  Set_Item_Enabled("Script_Menu_Item", 204, list.Prepared_Script_Index >= 1);
  Set_Item_Enabled("Script_Menu_Item", 205, list.Prepared_Script_Index >= 1);
}

bool Korvo_Commands::Options_Menu(std::int32_t index) {
  switch (index) {
    case 101:
    case 102:
      Turn_Blowup_Item(index);
      return true;
    case 201:
      Open_Zoom_View();
      return true;
    case 301:
      Camera_Information();
      return true;
    case 302:
      Picture_Histogram();
      return true;
    case 303:
      // The same window as number 201 of the Edit menu.
      Open_Analysis();
      return true;
    case 401:
      form_->Show_Picture_List_Grid();
      return true;
    case 701:
      Pick_Background_Color();
      return true;
    default:
      return false;
  }
}

// Items 101 and 102 exclude each other, but both may be off. Both are looked up before either is
// changed, so a missing item leaves the marks as they were.
void Korvo_Commands::Turn_Blowup_Item(std::int32_t index) {
  platform::Menu* item = form_->Menu_Item("Options_Menu_Item", index);
  platform::Menu* other = form_->Menu_Item("Options_Menu_Item", index == 101 ? 102 : 101);
  if (item == nullptr || other == nullptr) return;
  item->set_Checked(!item->Checked());
  if (item->Checked()) other->set_Checked(false);
  // The old bitmap goes before the redraw, so that the blowup is not drawn from one made under the
  // previous marks. This happens on switching off too.
  form_->Delete_Blowup_Bitmap();
  form_->Draw_Blowup();
}

void Korvo_Commands::Camera_Information() {
  const Picture_List& list = form_->List();
  const std::int32_t current = form_->Current_Picture;
  // Picture records count from 1, so a current picture of 0 or one past the end must not reach the
  // array below.
  if (current < 1 || current > list.Picture_Count) return;
  const Picture_Record& record = list.Picture_Records[current];
  const std::string text = Get_Camera_Information(record.Full_Path(), record.Image_Type);
  if (text.empty()) return;
  platform::MsgBox(text, platform::vbOKOnly + platform::vbInformation, Camera_Information_Title);
}

void Korvo_Commands::Picture_Histogram() {
  const std::int32_t current = form_->Current_Picture;
  if (current < 1 || current > form_->List().Picture_Count) return;
  const platform::Frame& frame = *form_->Picture_Frame;
  const platform::PictureBox& box = *form_->Thumbnail_Picture;
  // The histogram is placed at the middle of the thumbnail, whose position is added to that of its
  // frame. The width is rounded to a whole number and halved by integer division: a frame at 10, a
  // box at 5 and a width of 121 give 10 + 5 + 60 = 75.
  const float x = frame.Left() + box.Left() + static_cast<float>(std::lrint(box.Width()) / 2);
  const float y = frame.Top() + box.Top() + static_cast<float>(std::lrint(box.Height()) / 2);
  Quick_Histogram(current, x, y);
}

}  // namespace korvo
