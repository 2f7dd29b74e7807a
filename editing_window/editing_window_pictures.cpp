// The editing windows' pictures: the list and its film strip (rearranged by the person), reading
// the shown picture from the main window into the view, showing, stepping to, measuring and
// turning it, and the picture information read from it under the pointer.
//
// With no pictures (an opening on an empty list) nothing is read and every step does nothing.
#include "controls/button_panel.h"
#include "controls/film_strip.h"
#include "edit_view/view_picture_format.h"
#include "edit_view/zan_zoom_interface.h"
#include "editing_window/editing_window_frame.h"
#include "editing_window/picture_information.h"
#include "foundation/geometry.h"
#include "main_window/korvo_form_interface.h"
#include "platform/forms/application.h"
#include "platform/forms/cursors.h"

namespace korvo {

std::int32_t Editing_Window_Keys::Index_Of_Key(std::int32_t key) const {
  return Find_Picture_Key_Index(keys_, Count(), key);
}

bool Editing_Window_Keys::Show_Current() {
  if (keys_.empty()) return false;
  index_ = Wrapped_Index(index_, Count());
  key_ = keys_[static_cast<std::size_t>(index_ - 1)];
  return true;
}

void Editing_Window_Frame::Load_Picture_List(const std::vector<std::int32_t>& keys) {
  list_->Build(keys);
  Show_Film_Strip(list_->Keys());
}

void Editing_Window_Frame::Film_Strip_Rearranged(const std::vector<std::int32_t>& keys) {
  // An index that kept its number would name another picture now, and the next step could
  // show the same picture again.
  list_->Rearrange(keys);
  // The caption names the shown picture's place: its new one at once.
  Set_Window_Caption("");
}

void Editing_Window_Frame::Show_Film_Strip(const std::vector<std::int32_t>& keys) {
  Fill_Film_Strip(*FilmStrip_zanButtonPanel, keys, [this](std::int32_t key) {
    Film_Strip_Picture shown;
    shown.thumbnail = main_.Return_Thumbnail_Picture(key, 0);
    shown.tooltip = main_.Return_Picture_Path(key);
    return shown;
  });
}

bool Editing_Window_Frame::Show_Current_Picture() {
  const bool shown = list_->Show_Current();
  if (shown) {
    platform::Screen::set_MousePointer(platform::vbHourglass);
    Load_Shown_Picture();
    Set_Window_Caption("");
    platform::Screen::set_MousePointer(platform::vbDefault);
    if (Visible()) Refresh_Preview_View(false);
  }
  Clear_Pointer_Readouts();
  Picture_Shown();
  FilmStrip_zanButtonPanel->set_ButtonState(Current_Key(), 2);
  return shown;
}

void Editing_Window_Frame::Load_Shown_Picture() {
  picture_file_name_ = main_.Return_Picture_File_Name(Current_Key());
  zanZoom_Interface& view = View();
  if (!view.Switch_To_Picture(Current_Key())) {
    // The view owns what it is given and keeps it, with its edits, until the window closes.
    view.Set_Picture_From(Current_Key(), main_.Return_Picture_Source(Current_Key(), 0));
    view.Switch_To_Picture(Current_Key());
  }
  Read_Picture_Format(Original_Layer_ID);
  Prepare_Loaded_Picture();
  view.ZoomToFit();
  if (Visible()) Refresh_Preview_View(false);
}

void Editing_Window_Frame::Prepare_Loaded_Picture() { View().SelectClear(true); }

void Editing_Window_Frame::Clear_Pointer_Readouts() { Show_Picture_Information(-1, -1); }

void Editing_Window_Frame::Show_Picture_Information(std::int32_t x, std::int32_t y) {
  Show_View_Picture_Information(View(), picture_width_, picture_height_, x, y,
                                Return_Sample_Radius(), *Picture_Information_Frame,
                                *Picture_Position_RGB_Label, *Picture_Position_HSV_Label);
}

void Editing_Window_Frame::Rotate_Shown_Picture(std::int32_t degrees) {
  zanZoom_Interface& view = View();
  view.RotatePicture(degrees, view.BitmapWidth(), view.BitmapHeight());
  // The view turned every layer: the size the window measures with follows it.
  Read_Picture_Format(Image_Layer_ID);
}

void Editing_Window_Frame::Read_Picture_Format(std::int32_t layer) {
  // A picture that could not be read has no size, whatever was shown before it.
  Read_View_Picture_Format(View(), layer, picture_width_, picture_height_, picture_bytes_);
}

bool Editing_Window_Frame::Show_Picture_At(std::int32_t index) {
  if (!list_->Steps_To(index) || !Leave_Shown_Picture()) return false;
  list_->Set_Current_Index(index);
  Show_Current_Picture();
  return true;
}

bool Editing_Window_Frame::Step_Picture(std::int32_t delta) {
  return Show_Picture_At(Picture_Index() + delta);
}

void Editing_Window_Frame::Step_To_Key(std::int32_t key) {
  const std::int32_t index = list_->Index_Of_Key(key);
  if (index >= 1) Show_Picture_At(index);
}

void Editing_Window_Frame::Refresh_Preview_View(bool zoom_to_fit) {
  zanZoom_Interface& view = View();
  view.SetAutoPaint(true);
  if (zoom_to_fit) {
    view.ZoomToFit();
  } else {
    view.Refresh();
  }
}

}  // namespace korvo
