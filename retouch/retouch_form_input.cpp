// The Retouch window's texts and what the person does: the caption, the preview status and the
// picture information, the navigation and preview panels, the keys, the editing view's events
// and the film strip.
#include "controls/editing_window_texts.h"
#include "edit_view/host_film_strip.h"
#include "edit_view/host_keys.h"
#include "edit_view/zan_zoom.h"
#include "foundation/geometry.h"
#include "foundation/windows/korvo_help.h"
#include "main_window/korvo_form_interface.h"
#include "picture_model/geometric_selection.h"
#include "picture_ops/wrappers.h"
#include "platform/forms/application.h"
#include "platform/forms/cursors.h"
#include "platform/forms/dragdrop.h"
#include "platform/forms/input.h"
#include "retouch/retouch_form.h"
#include "retouch/retouch_values.h"

namespace korvo {

// ---- Texts ----

void Retouch_Form::Set_Window_Caption(const std::string& title) {
  if (!title.empty()) window_title_ = title;
  set_Caption(Editing_Window_Caption(window_title_, current_index_,
                                     static_cast<std::int32_t>(picture_keys_.size()),
                                     picture_file_name_));
  Update_Preview_Status();
}

void Retouch_Form::Update_Preview_Status() {
  const bool retouched = Preview_zanButtonPanel->Get_Selected_Button_ID() == 2;
  Preview_Status_Label->set_Caption(
      Preview_Status_Text(retouched ? "Retouched" : "Original", View().ZoomRatio()));
}

void Retouch_Form::Show_Picture_Information(std::int32_t x, std::int32_t y) {
  const Picture_Information_Text text =
      Picture_Information(View().Read_Only_BitmapHandle(Original_Layer_ID),
                          View().Read_Only_BitmapHandle(Image_Layer_ID), picture_width_,
                          picture_height_, x, y, Return_Sample_Radius());
  Picture_Information_Frame->set_Caption(text.caption);
  Picture_Position_RGB_Label->set_Caption(text.rgb);
  Picture_Position_HSV_Label->set_Caption(text.hsv);
}

std::int32_t Retouch_Form::Return_Sample_Radius() const {
  return Chosen_Sample_Radius(Average_Range_Option);
}

void Retouch_Form::Sample_Area_Drawn(const std::vector<std::int32_t>& points,
                                     std::int32_t count) {
  // Retouch takes its paint colour from the sample, the repair tools their qualifying colour:
  // a point or a line gives the average of the sample square, an area its medians. The drawn
  // shape goes either way, so the person can sample again.
  const bool paints = current_function_ == 1;
  const bool repairs = Retouch_Function(current_function_).frame == Retouch_Frame::Repair;
  if (paints || repairs) Take_Sample(paints, points, count);
  if (const auto selection = View().zanZoomView_Selection()) selection->ClearSelection(false);
}

void Retouch_Form::Take_Sample(bool paints, const std::vector<std::int32_t>& points,
                               std::int32_t count) {
  std::int32_t x = 0, y = 0;
  if (Sample_Point(points, count, x, y)) {
    std::int32_t red = 0, green = 0, blue = 0, hue = 0, saturation = 0, value = 0;
    Compute_Area_Average_RGB_HSV(View().Read_Only_BitmapHandle(Image_Layer_ID), x, y,
                                 Return_Sample_Radius(), red, green, blue, hue, saturation, value);
    if (paints) {
      Set_Paint_Color(red, green, blue);
    } else {
      Set_Qualifying_Color(red, green, blue);
    }
  } else if (count >= 3) {
    if (paints) {
      Set_Paint_Color_From_Area(points, count);
    } else {
      Sample_Qualifying_Area(points, count);
    }
  }
}

void Retouch_Form::Focus_Preview() {
  // The view cannot take the focus while it is hidden; that is no fault here.
  if (loaded_ && Visible() && Preview_zanZoom->Visible()) Preview_zanZoom->SetFocus();
}

// ---- Preview ----

void Retouch_Form::Preview_ButtonPressed(std::int32_t Button_ID) {
  if (Button_ID == 1 || Button_ID == 2) View().set_ShowOriginal(Button_ID == 1);
  Set_Window_Caption("");
}

void Retouch_Form::Toggle_Preview() {
  Toggle_Preview_Panel(*Preview_zanButtonPanel,
                       [this](std::int32_t button_id) { Preview_ButtonPressed(button_id); });
}

void Retouch_Form::Zoom_Preview(std::int32_t direction) {
  if (direction > 0) {
    View().ZoomIn();
  } else if (direction < 0) {
    View().ZoomOut();
  }
  Update_Preview_Status();
}

// ---- Navigation and keys ----

void Retouch_Form::Navigate_ButtonPressed(std::int32_t Button_ID) {
  Navigate_Panel_Pressed(Button_ID,
                         {[this] { Unload(); }, [this](std::int32_t delta) { Step_Picture(delta); },
                          [this](std::int32_t degrees) { Rotate_Shown_Picture(degrees); },
                          [this] { Show_Help_Topic(Retouch_Help_Context(current_function_)); }});
}

Host_Window_Keys Retouch_Form::Window_Keys() {
  return {[this](std::int32_t delta) { Step_Picture(delta); }, [this] { Toggle_Preview(); },
          [this](std::int32_t direction) { Zoom_Preview(direction); }};
}

void Retouch_Form::Form_KeyDown(int& KeyCode, int Shift) {
  Host_Window_Key_Down(View(), KeyCode, Shift, Window_Keys());
}

void Retouch_Form::Form_KeyPress(int& KeyAscii) { Host_Window_Key_Press(KeyAscii, Window_Keys()); }

void Retouch_Form::Form_KeyUp(int& KeyCode, int Shift) {
  Host_View_Key_Up(View(), KeyCode, Shift);
}

// ---- The editing view ----

void Retouch_Form::Connect_View_Events() {
  zanZoom_Interface& view = View();
  view.ZoomView.connect([this] { Update_Preview_Status(); });
  // The whole of a picture shown from a reduced read is in: the window measures what the view
  // now holds.
  view.PictureArrived.connect([this](std::int32_t key) { Picture_Arrived(key); });
  view.MouseMoveImage.connect([this](std::int16_t&, std::int16_t&, std::int32_t& x,
                                     std::int32_t& y) { Show_Picture_Information(x, y); });
  view.ImagePainted.connect([this](platform::HBITMAP before, std::int32_t left, std::int32_t top,
                                   std::int32_t width, std::int32_t height) {
    Record_Patch(before, left, top, width, height);
  });
  view.SampleAreaChanged.connect(
      [this](std::int16_t, std::int16_t, std::vector<std::int32_t>& points, std::int32_t count) {
        Sample_Area_Drawn(points, count);
      });
}

// ---- The film strip ----

void Retouch_Form::Connect_Film_Strip() {
  Connect_Host_Film_Strip(View(), *FilmStrip_zanButtonPanel,
                          {Retouch_Drag_Source, [this] { return main_.Return_Drag_Source(); },
                           [this](std::int32_t source) { main_.Set_Drag_Source(source); },
                           needs_.drag_pointer, [this](std::int32_t key) { Step_To_Key(key); },
                           [this] { Film_Strip_Order_Changed(); }});
}

void Retouch_Form::Film_Strip_Order_Changed() {
  if (dialog_starting_) return;
  std::vector<std::int32_t> ids;
  FilmStrip_zanButtonPanel->Get_ID_List(ids);
  picture_keys_ = ids;
  const auto count = static_cast<std::int32_t>(picture_keys_.size());
  current_index_ = Find_Picture_Key_Index(picture_keys_, count, current_key_);
}

}  // namespace korvo
