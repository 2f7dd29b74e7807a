#include "wand/wand_saving.h"

#include <array>

#include "controls/button_panel_table.h"
#include "edit_view/zan_zoom_interface.h"
#include "editing_window/save_undo_panel.h"
#include "main_window/korvo_form_interface.h"
#include "picture_ops/wrappers.h"
#include "platform/core/prompter.h"
#include "wand/wand_functions.h"
#include "wand/wand_host.h"
#include "wand/wand_icons.h"

namespace korvo {

namespace {

constexpr auto Save_Undo_Buttons = Save_Undo_Panel_Buttons("Save snapshot of original and save");

}  // namespace

void Wand_Saving::Add_Buttons() {
  Build_Button_Panel(*Save_Undo_zanButtonPanel, {0, 33, 4}, Save_Undo_Buttons, Wand_Icon_Picture);
}

void Wand_Saving::Save_Undo_ButtonPressed(std::int32_t Button_ID) {
  zanZoom_Interface& view = host_.View();
  switch (Button_ID) {
    case 1:
    case 2:
    case 4: Save(Button_ID + 1); break;
    case 5: view.CycleSelectionMask(-1); break;
    case 6: view.CycleSelectionMask(1); break;
    case 7:
      view.CommitMaskAction();
      picture_edited_ = true;
      break;
    default: break;
  }
}

void Wand_Saving::Save(std::int32_t mode) {
  zanZoom_Interface& view = host_.View();
  // What is saved is what the view shows: the edited picture with the effect previewed through
  // the selection, which is the picture as committed while that effect is committed already.
  host_.Show_Edited_Picture();
  view.ApplyMaskActionToPreviewLayer();
  const platform::HBITMAP bitmap = view.Read_Only_BitmapHandle(Preview_Layer_ID);
  if (bitmap == nullptr) {
    platform::MsgBox("No modifications have been made to your image.", platform::vbOKOnly);
    return;
  }
  const std::int32_t key = host_.Current_Picture_Key();
  constexpr std::array<std::int32_t, 1> Clear_None = {0};
  const bool saved = host_.Main_Window().Save_Picture(
      mode, key, bitmap, Return_Function_Suffix(host_.Current_Function()), Clear_None);
  if (!saved) return;
  // The saved file holds every committed effect: leaving the picture loses nothing until the
  // next commit.
  picture_edited_ = false;
  // Modes 2 and 3 rewrote the picture's own file: its thumbnail changed with it.
  if (mode == 2 || mode == 3) Refresh_Strip_Thumbnail(key);
}

void Wand_Saving::Refresh_Strip_Thumbnail(std::int32_t key) {
  // The strip's button holds the main window's own thumbnail pinned while it shows it.
  host_.Film_Strip().set_Picture(
      key, host_.Main_Window().Return_Thumbnail_Picture(key, 0).To_Picture());
}

void Wand_Saving::Picture_Shown() {
  picture_edited_ = false;
  mask_changed_ = false;
  Enable_Undo_Redo();
}

void Wand_Saving::Selection_Changed() {
  mask_changed_ = true;
  Enable_Undo_Redo();
}

void Wand_Saving::Enable_Undo_Redo() {
  Save_Undo_zanButtonPanel->set_Enabled(5, mask_changed_);
  Save_Undo_zanButtonPanel->set_Enabled(6, mask_changed_);
}

bool Wand_Saving::Confirm_Abandon_Edits() {
  if (!picture_edited_) return true;
  return platform::MsgBox("Picture been edited, do you wish to abandon edits?",
                          platform::vbYesNoCancel | platform::vbDefaultButton2) ==
         platform::vbYes;
}

}  // namespace korvo
