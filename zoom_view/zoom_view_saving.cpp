// Saving the mode's result through the main window: over the original after its question, as
// a copy named in the file chooser, or after a snapshot of the original.
#include <string>

#include "platform/core/prompter.h"
#include "zoom_view/zoom_view_form.h"
#include "zoom_view/zoom_view_routing.h"

namespace korvo {

namespace {

// The main window's save methods.
constexpr std::int32_t Snapshot_Then_Over = 2;
constexpr std::int32_t Over_After_Question = 3;
constexpr std::int32_t Copy_Named_In_Chooser = 5;

}  // namespace

bool ZoomView_Form::Save_Result(bool save_as, bool snapshot) {
  // 1. Is there anything to save?
  const bool committed_text = Mode_Code == Text_Mode && Text_Committed;
  if (!committed_text && Result_Bitmap == nullptr && Mode_Code != Scale_Mode) {
    platform::MsgBox("No modifications have been made to your image.");
    return false;
  }
  if (Mode_Code == Scale_Mode && Resolution_Edited) {
    platform::MsgBox("Resolution changes have not been committed, click Scale button.");
  }
  // 2. The text objects become the picture's Text item; the item they replace is kept.
  std::string kept_text_xml;
  if (Mode_Code == Text_Mode) {
    kept_text_xml = Recall_Text_Item();
    Store_Text_Item();
  }
  // 5. What is saved.
  platform::HBITMAP bitmap = Result_Bitmap;
  if (Mode_Code == Text_Mode) {
    bitmap = View().BitmapHandle(Image_Layer_ID);
  } else if (Mode_Code == Scale_Mode && bitmap == nullptr) {
    bitmap = Picture_Bitmap;
  }
  // 3, 4, 6 and 7: the main window asks, chooses the name, writes and drops the listed items.
  const std::vector<std::int32_t> clear = Clear_Script_Items_For(Mode_Code, Repair_Program);
  const std::int32_t method =
      snapshot ? Snapshot_Then_Over : save_as ? Copy_Named_In_Chooser : Over_After_Question;
  const bool saved = korvo_.Save_Picture(method, Current_Key, bitmap, "", clear);
  // The file (or the copy) holds the result now: leaving it loses nothing until it changes.
  if (saved) Result_Unsaved = false;
  // 8. The text objects after the save.
  if (Mode_Code == Text_Mode) {
    if (save_as) {
      Restore_Text_Item(kept_text_xml);
      if (saved) Text_Committed = false;
    } else if (saved) {
      Forget_Committed_Texts();
      Text_Committed = false;
    }
  }
  return saved;
}

}  // namespace korvo
