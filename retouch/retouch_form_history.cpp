// The Retouch window's history of painted patches: recording each rectangle the view painted,
// undo and redo (turned to the picture's present rotation), commit, the question before edits
// would be lost, and the release of everything the window holds when it closes.
#include "edit_view/zan_zoom_interface.h"
#include "main_window/korvo_form_interface.h"
#include "picture_ops/wrappers.h"
#include "platform/core/prompter.h"
#include "retouch/retouch_form.h"
#include "retouch/retouch_values.h"

namespace korvo {

void Retouch_Form::Record_Patch(platform::HBITMAP before, std::int32_t left, std::int32_t top,
                                std::int32_t width, std::int32_t height) {
  // Only the changed pixels inside the picture are kept; a stamp wholly outside it changed
  // nothing and records nothing.
  Painted_Rectangle painted{left, top, width, height};
  if (!Cut_To_Picture(painted, Picture_Width(), Picture_Height())) return;
  patches_->New_Patch(before, View().Read_Only_BitmapHandle(Image_Layer_ID), picture_rotation_,
                      Picture_Width(), Picture_Height(), Picture_Bytes_Per_Pixel(), painted.left, painted.top,
                      painted.width, painted.height);
  saved_as_shown_ = false;
  Update_Undo_Redo_Buttons();
}

void Retouch_Form::Update_Undo_Redo_Buttons() {
  Save_Undo_zanButtonPanel->set_Enabled(5, patches_->Return_PatchIndex() >= 1);
  Save_Undo_zanButtonPanel->set_Enabled(
      6, patches_->Return_PatchIndex() < patches_->Return_PatchCount());
}

void Retouch_Form::Undo_Patch() {
  const std::int32_t index = patches_->Return_PatchIndex();
  if (index < 1) return;
  patches_->Apply_Old_Patch(picture_rotation_, View().BitmapHandle(Image_Layer_ID));
  View().Refresh();
  patches_->Set_PatchIndex(index - 1);
  saved_as_shown_ = false;
  Update_Undo_Redo_Buttons();
}

void Retouch_Form::Redo_Patch() {
  const std::int32_t index = patches_->Return_PatchIndex();
  if (index >= patches_->Return_PatchCount()) return;
  patches_->Set_PatchIndex(index + 1);
  patches_->Apply_New_Patch(picture_rotation_, View().BitmapHandle(Image_Layer_ID));
  View().Refresh();
  saved_as_shown_ = false;
  Update_Undo_Redo_Buttons();
}

bool Retouch_Form::Picture_Has_Edits() const {
  return patches_->Return_PatchCount() >= 1 || edits_committed_;
}

bool Retouch_Form::Picture_Is_Modified() const { return Picture_Has_Edits() && !saved_as_shown_; }

bool Retouch_Form::Confirm_Abandon_Edits() {
  if (!Picture_Is_Modified()) return true;
  return platform::MsgBox("Picture been edited, do you wish to abandon edits?",
                          platform::vbYesNoCancel | platform::vbDefaultButton2) ==
         platform::vbYes;
}

void Retouch_Form::Commit_Retouches() {
  View().Copy_Image_To_Undo_Layer();
  New_Patch_History();
  edits_committed_ = true;
  Update_Undo_Redo_Buttons();
}

void Retouch_Form::Save_Retouched_Picture(std::int32_t save_mode) {
  // What is saved is what the view shows: the retouched picture, not the original shown for
  // comparison.
  Preview_zanButtonPanel->set_ButtonState(2, 2);
  Preview_ButtonPressed(2);
  const platform::HBITMAP picture = View().Read_Only_BitmapHandle(Image_Layer_ID);
  if (!picture) {
    platform::MsgBox("No modifications have been made to your image.", platform::vbOKOnly);
    return;
  }
  // The bitmap stays the view's; the history and the commit stay as they were, so the saved
  // strokes can still be undone. A save the main window did not carry out (a question
  // declined, the chooser cancelled, a failed write) keeps the picture edited.
  const bool saved =
      Main().Save_Picture(save_mode, Current_Key(), picture, Retouch_Function_Suffix(Current_Function()),
                         Retouch_Clear_Script_Types(Current_Function()));
  if (!saved) return;
  saved_as_shown_ = true;
  if (save_mode != 2 && save_mode != 3) return;
  saved_over_file_ = true;
  FilmStrip_zanButtonPanel->set_Picture(
      Current_Key(), Main().Return_Thumbnail_Picture(Current_Key(), 0).To_Picture());
}

void Retouch_Form::New_Patch_History() { patches_ = std::make_unique<zanPatch>(); }

void Retouch_Form::Save_Undo_ButtonPressed(std::int32_t Button_ID) {
  switch (Button_ID) {
    case 5:
      Undo_Patch();
      break;
    case 6:
      Redo_Patch();
      break;
    case 7:
      Commit_Retouches();
      break;
    case 1:
      Save_Retouched_Picture(2);
      break;
    case 2:
      Save_Retouched_Picture(3);
      break;
    case 3:
      Save_Retouched_Picture(4);
      break;
    case 4:
      Save_Retouched_Picture(5);
      break;
    default:
      break;
  }
}

}  // namespace korvo
