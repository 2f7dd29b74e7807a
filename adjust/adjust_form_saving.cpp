// The Adjust window hands its result to the main window: as an operation-script item of the
// shown picture (applied whenever the picture is output, the file untouched), or saved into
// the picture's file, after a snapshot of it, or as a copy, through the main window's
// Save_Picture. The window never writes a file itself.
#include <array>

#include "adjust/adjust_form.h"
#include "edit_view/zan_zoom_interface.h"
#include "main_window/korvo_form_interface.h"
#include "picture_ops/script_items.h"
#include "picture_ops/wrappers.h"
#include "platform/core/prompter.h"

namespace korvo {

std::string Adjust_Form::Function_Suffix() const {
  const Adjust_Function* function = Function();
  return function ? function->Function_Suffix() : std::string();
}

std::span<const std::int32_t> Adjust_Form::Superseded_Item_Types() const {
  const Adjust_Function* function = Function();
  return function ? function->Superseded_Item_Types() : std::span<const std::int32_t>(Item_Types_One);
}

bool Adjust_Form::Apply_As_Script_Item() {
  const std::int32_t index =
      Main().Set_Picture_Script_Item(pictures_.Current_Key(), functions_.Current_Script_Item(Current_Function()),
                                    Superseded_Item_Types(), stored_item_index_);
  if (index != 0 && index != stored_item_index_) stored_item_index_ = index;
  return index != 0;
}

void Adjust_Form::Save_Adjusted_Picture(std::int32_t save_mode) {
  // What is saved is what the adjusted preview shows.
  Preview_zanButtonPanel->set_ButtonState(2, 2);
  Set_Preview_Mode(2);
  const platform::HBITMAP picture = Shown_Picture_View().Read_Only_BitmapHandle(Image_Layer_ID);
  if (!picture) {
    platform::MsgBox("No modifications have been made to your image.", platform::vbOKOnly);
    return;
  }
  const std::int32_t key = pictures_.Current_Key();
  // A save the main window did not carry out (a question declined, a chooser cancelled, a
  // failed write) keeps the picture modified and its result uncommitted, so nothing is lost
  // without a question later.
  if (!Main().Save_Picture(save_mode, key, picture, Function_Suffix(), Superseded_Item_Types())) {
    return;
  }
  if (save_mode == 2 || save_mode == 3) {
    Commit_Adjustment();
    // The strip's button holds the main window's own thumbnail pinned while it shows it.
    FilmStrip_zanButtonPanel->set_Picture(key, Main().Return_Thumbnail_Picture(key, 0).To_Picture());
  }
  pictures_.Mark_Saved();
}

}  // namespace korvo
