// The Retouch window's functions and pictures: starting and switching functions, the picture
// list and its film strip, loading, showing, stepping to and turning pictures, and giving a
// picture back as it came when its edits are abandoned.
#include "controls/film_strip.h"
#include "edit_view/view_picture_format.h"
#include "edit_view/zan_zoom.h"
#include "foundation/geometry.h"
#include "main_window/korvo_form_interface.h"
#include "picture_model/geometric_selection.h"
#include "picture_ops/dib_access.h"
#include "picture_ops/wrappers.h"
#include "platform/forms/application.h"
#include "platform/forms/cursors.h"
#include "retouch/retouch_form.h"
#include "retouch/retouch_values.h"

namespace korvo {

namespace {

// The cursor outline: cyan on a grey picture, white on a colour one.
constexpr std::int32_t Grey_Cursor_Color = 0xFFFF00;
constexpr std::int32_t Colour_Cursor_Color = 0xFFFFFF;

}  // namespace

void Retouch_Form::Build_Picture_List(const std::vector<std::int32_t>& keys) {
  picture_keys_ = keys;
  current_index_ = 1;
  Fill_Film_Strip(*FilmStrip_zanButtonPanel, picture_keys_, [this](std::int32_t key) {
    Film_Strip_Picture shown;
    shown.thumbnail = main_.Return_Thumbnail_Picture(key, 0);
    shown.tooltip = main_.Return_Picture_Path(key);
    return shown;
  });
}

void Retouch_Form::Begin_Retouch(std::int32_t function) {
  current_function_ = function;
  picture_file_name_.clear();
  main_.Set_Form_Active(Retouch_Active_Bit, true);
  main_.Set_Form_Enabled_Pictures_Locked(false, true, picture_keys_, Retouch_Lock);
  Show_Function_Frame(*Retouch_Brush_Frame);
  Build_Brush_Panels();
  Switch_Function();
  Retouch_Function_zanButtonPanel->set_ButtonState(function, 2);
  Show_Current_Picture();
}

void Retouch_Form::Retouch_Function_ButtonPressed(std::int32_t Button_ID) {
  if (Button_ID < 1 || Button_ID > 14) return;
  current_function_ = Button_ID;
  Switch_Function();
}

void Retouch_Form::Switch_Function() {
  const Retouch_Function_Entry entry = Retouch_Function(current_function_);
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
      Set_Up_Repair_Tool(current_function_);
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

bool Retouch_Form::Show_Current_Picture() {
  const auto count = static_cast<std::int32_t>(picture_keys_.size());
  if (current_index_ < 1) current_index_ = count;
  if (current_index_ > count) current_index_ = 1;
  if (current_index_ >= 1 && current_index_ <= count) {
    current_key_ = picture_keys_[static_cast<std::size_t>(current_index_ - 1)];
    platform::Screen::set_MousePointer(platform::vbHourglass);
    Load_Current_Picture();
    Set_Window_Caption("");
    platform::Screen::set_MousePointer(platform::vbDefault);
    if (Visible()) Refresh_Preview_View(false);
  }
  New_Patch_History();
  edits_committed_ = false;
  saved_over_file_ = false;
  saved_as_shown_ = false;
  picture_rotation_ = 0;
  FilmStrip_zanButtonPanel->set_ButtonState(current_key_, 2);
  Update_Undo_Redo_Buttons();
  return true;
}

void Retouch_Form::Load_Current_Picture() {
  picture_file_name_ = main_.Return_Picture_File_Name(current_key_);
  zanZoom_Interface& view = View();
  if (!view.Switch_To_Picture(current_key_)) {
    view.Set_Picture_From(current_key_, main_.Return_Picture_Source(current_key_, 0));
    view.Switch_To_Picture(current_key_);
  }
  Read_Picture_Format();
  if (current_function_ != 3) view.SelectClear(true);
  Show_Picture_Cursor_Color();
  view.ZoomToFit();
  if (Visible()) Refresh_Preview_View(false);
}

void Retouch_Form::Read_Picture_Format() {
  // A picture that could not be read has no size, whatever was shown before it.
  Read_View_Picture_Format(View(), Original_Layer_ID, picture_width_, picture_height_,
                           picture_bytes_);
}

void Retouch_Form::Show_Picture_Cursor_Color() {
  View().set_CursorColor(picture_bytes_ == 1 ? Grey_Cursor_Color : Colour_Cursor_Color);
}

void Retouch_Form::Picture_Arrived(std::int32_t key) {
  if (key != current_key_) return;
  Read_Picture_Format();
  Show_Picture_Cursor_Color();
}

bool Retouch_Form::Step_Picture(std::int32_t delta) {
  // Edits saved only into a copy still leave the view's copy unlike the picture's file.
  const bool edited = Picture_Has_Edits();
  if (!Confirm_Abandon_Edits()) return false;
  if (edited) Restore_Shown_Picture();
  current_index_ += delta;
  Show_Current_Picture();
  return true;
}

void Retouch_Form::Step_To_Key(std::int32_t key) {
  const auto count = static_cast<std::int32_t>(picture_keys_.size());
  const std::int32_t index = Find_Picture_Key_Index(picture_keys_, count, key);
  if (index >= 1 && index <= count) Step_Picture(index - current_index_);
}

void Retouch_Form::Restore_Shown_Picture() {
  zanZoom_Interface& view = View();
  if (saved_over_file_) {
    // Its file holds saved edits now: the next showing reads it again.
    view.Release_Picture(current_key_);
    return;
  }
  // The picture as the view received it, set again under its id: that renews its original and
  // undo layers too, so nothing abandoned stays in the view's copy.
  const platform::HBITMAP original = view.Read_Only_BitmapHandle(Original_Layer_ID);
  if (!original) return;
  const platform::HBITMAP copy = Create_Bitmap_Copy(original);
  if (!copy) return;
  view.Set_Picture(current_key_, copy);
  view.Switch_To_Picture(current_key_);
}

void Retouch_Form::Rotate_Shown_Picture(std::int32_t degrees) {
  zanZoom_Interface& view = View();
  view.RotatePicture(degrees, view.BitmapWidth(), view.BitmapHeight());
  picture_rotation_ = (picture_rotation_ + degrees) % 360;
  // The size follows the turned picture, so that the picture information and the patches
  // read the right pixels.
  picture_width_ = view.BitmapWidth();
  picture_height_ = view.BitmapHeight();
}

void Retouch_Form::Refresh_Preview_View(bool zoom_to_fit) {
  View().SetAutoPaint(true);
  if (zoom_to_fit) {
    View().ZoomToFit();
  } else {
    View().Refresh();
  }
}

void Retouch_Form::Clear_Panel_Flags() {
  stamp_shapes_built_ = false;
  stamp_operations_built_ = false;
  brush_sizes_built_ = false;
  custom_brush_built_ = false;
  brush_definition_built_ = false;
  brush_profiles_built_ = false;
  criteria_panel_built_ = false;
  sample_panel_built_ = false;
  shape_tools_panel_built_ = false;
}

}  // namespace korvo
