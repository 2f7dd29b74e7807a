// The Retouch window's functions and pictures: starting and switching functions, what it sets
// on a picture shown, turning it, and giving a picture back as it came when its edits are
// abandoned.
#include "edit_view/zan_zoom_interface.h"
#include "picture_model/geometric_selection.h"
#include "picture_ops/wrappers.h"
#include "retouch/retouch_form.h"
#include "retouch/retouch_values.h"

namespace korvo {

namespace {

// The cursor outline: cyan on a grey picture, white on a colour one.
constexpr std::int32_t Grey_Cursor_Color = 0xFFFF00;
constexpr std::int32_t Colour_Cursor_Color = 0xFFFFFF;

}  // namespace

void Retouch_Form::Start_Function() {
  Show_Function_Frame(*Retouch_Brush_Frame);
  Build_Brush_Panels();
  Switch_Function();
  Retouch_Function_zanButtonPanel->set_ButtonState(Current_Function(), 2);
  Show_Current_Picture();
}

void Retouch_Form::Retouch_Function_ButtonPressed(std::int32_t Button_ID) {
  if (Button_ID < 1 || Button_ID > 14) return;
  Set_Current_Function(Button_ID);
  Switch_Function();
}

void Retouch_Form::Switch_Function() {
  const Retouch_Function_Entry entry = Retouch_Function(Current_Function());
  if (entry.frame == Retouch_Frame::None) return;
  if (Brush_Definition_zanButtonPanel->ButtonState(1) != 0) End_Brush_Definition();
  if (const auto selection = View().zanZoomView_Selection()) selection->ClearSelection(false);
  if (Retouch_ColorMix_Frame->Visible()) Retouch_ColorMix_Frame->set_Visible(false);
  switch (entry.frame) {
    case Retouch_Frame::Brush:
      Show_Function_Frame(*Retouch_Brush_Frame);
      Set_Up_Brush_Function();
      break;
    case Retouch_Frame::Stamp:
      Show_Function_Frame(*Retouch_Stamp_Frame);
      Hide_Paint_Frame();
      Set_Up_Stamp_Tool();
      break;
    case Retouch_Frame::Repair:
      Show_Function_Frame(*Redeye_Blemish_Noise_Frame);
      Hide_Paint_Frame();
      Set_Up_Repair_Tool(Current_Function());
      break;
    case Retouch_Frame::None:
      break;
  }
  Set_Window_Caption(entry.title);
}

void Retouch_Form::Show_Function_Frame(platform::Frame& frame) {
  if (current_frame_) current_frame_->set_Visible(false);
  current_frame_ = nullptr;
  const float top = Retouch_Tool_Top_Frame->Top() + Preview_Status_Label->Top() +
                    Preview_Status_Label->Height();
  frame.Move(Retouch_Tool_Top_Frame->Left(), top, Retouch_Tool_Top_Frame->Width(),
             frame.Height());
  frame.set_Visible(true);
  frame.ZOrder(0);
  current_frame_ = &frame;
}

void Retouch_Form::Picture_Shown() {
  New_Patch_History();
  edits_committed_ = false;
  saved_over_file_ = false;
  saved_as_shown_ = false;
  picture_rotation_ = 0;
  Update_Undo_Redo_Buttons();
}

void Retouch_Form::Prepare_Loaded_Picture() {
  if (Current_Function() != 3) View().SelectClear(true);
  Show_Picture_Cursor_Color();
}

void Retouch_Form::Show_Picture_Cursor_Color() {
  View().set_CursorColor(Picture_Bytes_Per_Pixel() == 1 ? Grey_Cursor_Color : Colour_Cursor_Color);
}

void Retouch_Form::Picture_Format_Read() { Show_Picture_Cursor_Color(); }

bool Retouch_Form::Leave_Shown_Picture() {
  // Edits saved only into a copy still leave the view's copy unlike the picture's file.
  const bool edited = Picture_Has_Edits();
  if (!Confirm_Abandon_Edits()) return false;
  if (edited) Restore_Shown_Picture();
  return true;
}

void Retouch_Form::Restore_Shown_Picture() {
  zanZoom_Interface& view = View();
  if (saved_over_file_) {
    // Its file holds saved edits now: the next showing reads it again.
    view.Release_Picture(Current_Key());
    return;
  }
  // The picture as the view received it, set again under its id: that renews its original and
  // undo layers too, so nothing abandoned stays in the view's copy.
  const platform::HBITMAP original = view.Read_Only_BitmapHandle(Original_Layer_ID);
  if (!original) return;
  const platform::HBITMAP copy = Create_Bitmap_Copy(original);
  if (!copy) return;
  view.Set_Picture(Current_Key(), copy);
  view.Switch_To_Picture(Current_Key());
}

void Retouch_Form::Rotate_Shown_Picture(std::int32_t degrees) {
  // The frame measures the turned picture, so that the picture information and the patches
  // read the right pixels.
  Editing_Window_Frame::Rotate_Shown_Picture(degrees);
  picture_rotation_ = (picture_rotation_ + degrees) % 360;
}

}  // namespace korvo
