// The Wand window's pictures: the list and its film strip, loading, showing, stepping to and
// turning pictures, and the caption and status texts about them.
//
// With no pictures (an opening on an empty list) nothing is read and every step does nothing.
// After a turn the window reads the picture's size again from the view, so that the picture
// information and the sampling measure the turned pixels.
#include "controls/editing_window_texts.h"
#include "controls/film_strip.h"
#include "edit_view/view_picture_format.h"
#include "edit_view/zan_zoom_interface.h"
#include "foundation/geometry.h"
#include "main_window/korvo_form_interface.h"
#include "picture_ops/dib_access.h"
#include "platform/forms/application.h"
#include "platform/forms/cursors.h"
#include "wand/wand_form.h"

namespace korvo {

void Wand_Form::Load_Picture_List(const std::vector<std::int32_t>& keys) {
  picture_keys_ = keys;
  picture_index_ = 1;
  Fill_Film_Strip(*FilmStrip_zanButtonPanel, picture_keys_, [this](std::int32_t key) {
    Film_Strip_Picture shown;
    shown.thumbnail = main_.Return_Thumbnail_Picture(key, 0);
    shown.tooltip = main_.Return_Picture_Path(key);
    return shown;
  });
}

void Wand_Form::Wrap_Picture_Index() {
  if (picture_index_ < 1) picture_index_ = Picture_Count();
  if (picture_index_ > Picture_Count()) picture_index_ = 1;
}

bool Wand_Form::Show_Current_Wand_Picture() {
  Wrap_Picture_Index();
  bool shown = false;
  if (picture_index_ >= 1 && picture_index_ <= Picture_Count()) {
    current_key_ = picture_keys_[static_cast<std::size_t>(picture_index_ - 1)];
    platform::Screen::set_MousePointer(platform::vbHourglass);
    Load_Current_Picture();
    Set_Window_Caption("");
    platform::Screen::set_MousePointer(platform::vbDefault);
    if (Visible()) Resume_Preview_Painting(false);
    shown = true;
  }
  saving.Picture_Shown();
  FilmStrip_zanButtonPanel->set_ButtonState(current_key_, 2);
  return shown;
}

void Wand_Form::Load_Current_Picture() {
  picture_file_name_ = main_.Return_Picture_File_Name(current_key_);
  zanZoom_Interface& view = Preview_View();
  if (!view.Switch_To_Picture(current_key_)) {
    // The view owns what it is given and keeps it, with its committed effects, until the
    // window closes.
    view.Set_Picture_From(current_key_, main_.Return_Picture_Source(current_key_, 0));
    view.Switch_To_Picture(current_key_);
  }
  Read_Picture_Format(Original_Layer_ID);
  view.SelectClear(true);
  view.ZoomToFit();
  if (Visible()) Resume_Preview_Painting(false);
}

void Wand_Form::Read_Picture_Format(std::int32_t layer) {
  // A picture that could not be read has no size, whatever was shown before it.
  Read_View_Picture_Format(Preview_View(), layer, picture_width_, picture_height_,
                           picture_bytes_);
}

void Wand_Form::Picture_Arrived(std::int32_t key) {
  if (key == current_key_) Read_Picture_Format(Original_Layer_ID);
}

bool Wand_Form::Step_Picture(std::int32_t delta) {
  if (Picture_Count() == 0) return false;
  if (!saving.Confirm_Abandon_Edits()) return false;
  picture_index_ += delta;
  Show_Current_Wand_Picture();
  return true;
}

void Wand_Form::Step_To_Key(std::int32_t key) {
  const std::int32_t index = Find_Picture_Key_Index(picture_keys_, Picture_Count(), key);
  if (index >= 1 && index <= Picture_Count()) Step_Picture(index - picture_index_);
}

void Wand_Form::Rotate_Picture(std::int32_t degrees) {
  zanZoom_Interface& view = Preview_View();
  view.RotatePicture(degrees, view.BitmapWidth(), view.BitmapHeight());
  // The view turned every layer: the size the window measures with follows it.
  Read_Picture_Format(Image_Layer_ID);
}

void Wand_Form::Resume_Preview_Painting(bool fit) {
  zanZoom_Interface& view = Preview_View();
  view.SetAutoPaint(true);
  if (fit) {
    view.ZoomToFit();
  } else {
    view.Refresh();
  }
}

void Wand_Form::Set_Window_Caption(const std::string& title) {
  if (!title.empty()) window_title_ = title;
  set_Caption(
      Editing_Window_Caption(window_title_, picture_index_, Picture_Count(), picture_file_name_));
  Show_Preview_Status();
}

void Wand_Form::Show_Preview_Status() {
  const bool edited = Preview_zanButtonPanel->Get_Selected_Button_ID() == 2;
  Preview_Status_Label->set_Caption(
      Preview_Status_Text(edited ? "Edited" : "Original", Preview_View().ZoomRatio()));
}

}  // namespace korvo
