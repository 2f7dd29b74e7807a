// The Adjust window's texts and what the person does: the caption, the preview status and the
// picture information, the navigation and preview panels, the keys, the editing view's events
// and the film strip.
#include "adjust/adjust_form.h"
#include "adjust/adjust_texts.h"
#include "controls/editing_window_texts.h"
#include "edit_view/host_film_strip.h"
#include "edit_view/host_keys.h"
#include "edit_view/zan_zoom.h"
#include "foundation/windows/korvo_help.h"
#include "main_window/korvo_form_interface.h"
#include "platform/forms/application.h"
#include "platform/forms/cursors.h"
#include "platform/forms/dragdrop.h"
#include "platform/forms/input.h"

namespace korvo {

namespace {

constexpr std::int32_t Adjust_Drag_Source = 4;

}  // namespace

// ---- Texts ----

void Adjust_Form::Set_Window_Caption(const std::string& title) {
  if (!title.empty()) window_title_ = title;
  set_Caption(Editing_Window_Caption(window_title_, pictures_.Current_Index(), pictures_.Count(),
                                     picture_file_name_));
  Update_Preview_Status();
}

void Adjust_Form::Update_Preview_Status() {
  const bool adjusted = Preview_zanButtonPanel->ButtonState(2) == 2;
  Preview_Status_Label->set_Caption(
      Preview_Status_Text(adjusted ? "Adjusted" : "Original", Picture_View().ZoomRatio()));
}

void Adjust_Form::Show_Picture_Information(std::int32_t x, std::int32_t y) {
  const Picture_Information_Text text =
      Picture_Information(pictures_.Original(), pictures_.Adjusted(), picture_width_,
                          picture_height_, x, y, Get_Sample_Range());
  Picture_Information_Frame->set_Caption(text.caption);
  Picture_Position_RGB_Label->set_Caption(text.rgb);
  Picture_Position_HSV_Label->set_Caption(text.hsv);
}

std::int32_t Adjust_Form::Get_Sample_Range() const {
  return Chosen_Sample_Radius(Average_Range_Option);
}

Adjust_Shared_Controls Adjust_Form::Shared_Controls() {
  return {*this,
          *Adjust_Tool_Top_Frame,
          *Adjust_Histogram_Frame,
          *Original_zanHistogram,
          *Adjusted_zanHistogram,
          *Histogram_Data_Label,
          *Preview_zanZoom};
}

Adjust_Balance_Controls Adjust_Form::Balance_Controls() {
  const auto held = [](const auto& control) { return control.loaded() ? control.get() : nullptr; };
  return {held(ColorBalance_Picture), held(ColorBalance_Reference_zanZoom),
          held(ColorBalance_Select_zanButtonPanel), held(Preview_zanButtonPanel)};
}

// ---- Preview ----

void Adjust_Form::Preview_ButtonPressed(std::int32_t Button_ID) { Set_Preview_Mode(Button_ID); }

void Adjust_Form::Set_Preview_Mode(std::int32_t mode) {
  if (mode == 1 || mode == 2) {
    Preview_zanZoom->set_ShowOriginal(mode == 1);
    ColorBalance_Reference_zanZoom->set_ShowOriginal(mode == 1);
    if (Adjust_Function* function = Function()) function->Preview_Mode_Changed(*this);
  }
  Show_Preview_Bitmaps(false);
  Set_Window_Caption("");
}

void Adjust_Form::Toggle_Preview() {
  Toggle_Preview_Panel(*Preview_zanButtonPanel,
                       [this](std::int32_t mode) { Set_Preview_Mode(mode); });
}

void Adjust_Form::Zoom_Preview(std::int32_t direction) {
  if (direction > 0) {
    Picture_View().ZoomIn();
  } else if (direction < 0) {
    Picture_View().ZoomOut();
  }
  Set_Window_Caption("");
}

// ---- Navigation and keys ----

void Adjust_Form::Navigate_ButtonPressed(std::int32_t Button_ID) {
  Navigate_Panel_Pressed(Button_ID,
                         {[this] { Unload(); }, [this](std::int32_t delta) { Step_Picture(delta); },
                          [this](std::int32_t degrees) { Rotate_Current_Picture(degrees); },
                          [this] { Show_Help_Topic(Adjust_Help_Context(current_function_)); }});
}

void Adjust_Form::Step_Picture(std::int32_t delta) {
  Switch_Picture(pictures_.Current_Index() + delta);
}

Host_Window_Keys Adjust_Form::Window_Keys() {
  return {[this](std::int32_t delta) { Step_Picture(delta); }, [this] { Toggle_Preview(); },
          [this](std::int32_t direction) { Zoom_Preview(direction); }};
}

void Adjust_Form::Form_KeyDown(int& KeyCode, int Shift) {
  if (KeyCode == platform::VK_RETURN) {
    if (Adjust_Function* function = Function()) function->Enter_Pressed(*this);
    return;
  }
  Host_Window_Key_Down(*Preview_zanZoom, KeyCode, Shift, Window_Keys());
}

void Adjust_Form::Form_KeyPress(int& KeyAscii) { Host_Window_Key_Press(KeyAscii, Window_Keys()); }

void Adjust_Form::Form_KeyUp(int& KeyCode, int Shift) {
  Host_View_Key_Up(*Preview_zanZoom, KeyCode, Shift);
}

// ---- The editing view ----

void Adjust_Form::Connect_View_Events() {
  // The colour-balance reference view reports its zoom and the picture under the pointer.
  zanZoom& reference = *ColorBalance_Reference_zanZoom;
  reference.zanZoom_Interface::ZoomView.connect([this] { Update_Preview_Status(); });
  reference.zanZoom_Interface::MouseMoveImage.connect(
      [this](std::int16_t&, std::int16_t&, std::int32_t& x, std::int32_t& y) {
        Show_Picture_Information(x, y);
      });
  zanZoom& view = *Preview_zanZoom;
  view.zanZoom_Interface::ZoomView.connect([this] { Update_Preview_Status(); });
  view.zanZoom_Interface::MouseMoveImage.connect(
      [this](std::int16_t&, std::int16_t&, std::int32_t& x, std::int32_t& y) {
        Show_Picture_Information(x, y);
      });
  // The shapes and points drawn in the view go to the active function.
  view.zanZoom_Interface::MouseUpImage.connect(
      [this](std::int16_t&, std::int16_t&, std::int32_t& x, std::int32_t& y) {
        if (Adjust_Function* function = Function()) function->View_Mouse_Up(*this, x, y);
      });
  view.zanZoom_Interface::PolyLineDrawn.connect(
      [this](std::int16_t, std::int16_t, std::vector<std::int32_t>& points, std::int32_t count) {
        Adjust_Function* function = Function();
        if (!function || count < 1 || points.size() < 2 * static_cast<std::size_t>(count)) return;
        function->View_Polyline_Drawn(
            *this, std::vector<std::int32_t>(points.begin(), points.begin() + 2 * count));
      });
  view.zanZoom_Interface::PolyLineEdited.connect([this](std::int16_t, std::int16_t, bool final) {
    if (Adjust_Function* function = Function()) function->View_Polyline_Edited(*this, final);
  });
  view.zanZoom_Interface::SampleAreaChanged.connect(
      [this](std::int16_t, std::int16_t, std::vector<std::int32_t>& points, std::int32_t count) {
        Adjust_Function* function = Function();
        if (!function || count < 1 || points.size() < 2 * static_cast<std::size_t>(count)) return;
        function->View_Sample_Area_Changed(
            *this, std::vector<std::int32_t>(points.begin(), points.begin() + 2 * count));
      });
}

// ---- The film strip ----

void Adjust_Form::Connect_Film_Strip() {
  const auto show_key = [this](std::int32_t key) {
    const std::int32_t index = pictures_.Index_Of_Key(key);
    if (index > 0) Switch_Picture(index);
  };
  Connect_Host_Film_Strip(*Preview_zanZoom, *FilmStrip_zanButtonPanel,
                          {Adjust_Drag_Source, [this] { return main_.Return_Drag_Source(); },
                           [this](std::int32_t source) { main_.Set_Drag_Source(source); },
                           needs_.drag_pointer, show_key, [this] { Film_Strip_Order_Changed(); }});
}

void Adjust_Form::Film_Strip_Order_Changed() {
  if (dialog_starting_) return;
  std::vector<std::int32_t> ids;
  FilmStrip_zanButtonPanel->Get_ID_List(ids);
  pictures_.Rearrange(ids);
}

}  // namespace korvo
