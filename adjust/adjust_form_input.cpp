// The Adjust window's own texts and input: the picture information and the pointer's readouts
// cleared for another picture, the preview switch over both views, Enter for the function and
// the function's events in the view.
#include "adjust/adjust_form.h"
#include "adjust/adjust_texts.h"
#include "controls/editing_window_texts.h"
#include "edit_view/zan_zoom_interface.h"
#include "editing_window/picture_information.h"
#include "platform/forms/input.h"

namespace korvo {

// ---- Texts ----

void Adjust_Form::Show_Picture_Information(std::int32_t x, std::int32_t y) {
  const Picture_Information_Text text =
      Picture_Information(pictures_.Original(), pictures_.Adjusted(), Picture_Width(),
                          Picture_Height(), x, y, Return_Sample_Radius());
  Write_Picture_Information(text, *Picture_Information_Frame, *Picture_Position_RGB_Label,
                            *Picture_Position_HSV_Label);
}

void Adjust_Form::Clear_Pointer_Readouts() {
  Editing_Window_Frame::Clear_Pointer_Readouts();
  // The histogram's data line reads out the column under the pointer, of the histogram of the
  // picture shown before.
  Histogram_Data_Label->set_Caption("");
}

Adjust_Shared_Controls Adjust_Form::Shared_Controls() {
  return {*this,
          *Adjust_Tool_Top_Frame,
          *Adjust_Histogram_Frame,
          *Original_zanHistogram,
          *Adjusted_zanHistogram,
          *Histogram_Data_Label,
          View(),
          View_Control()};
}

Adjust_Balance_Controls Adjust_Form::Balance_Controls() {
  const auto held = [](const auto& control) { return control.loaded() ? control.get() : nullptr; };
  return {held(ColorBalance_Picture),
          ColorBalance_Reference_zanZoom.loaded() ? &Reference_View() : nullptr,
          held(ColorBalance_Select_zanButtonPanel), held(Preview_zanButtonPanel)};
}

// ---- Preview ----

// Both views show the original or the adjusted picture alike.
void Adjust_Form::Preview_ButtonPressed(std::int32_t Button_ID) { Set_Preview_Mode(Button_ID); }

void Adjust_Form::Set_Preview_Mode(std::int32_t mode) {
  if (mode == 1 || mode == 2) {
    View().set_ShowOriginal(mode == 1);
    Reference_View().set_ShowOriginal(mode == 1);
    if (Adjust_Function* function = Function()) function->Preview_Mode_Changed(*this);
  }
  Show_Preview_Bitmaps(false);
  Set_Window_Caption("");
}

// ---- Navigation and keys ----

std::int32_t Adjust_Form::Help_Topic() const { return Adjust_Help_Context(Current_Function()); }

void Adjust_Form::Form_KeyDown(int& KeyCode, int Shift) {
  if (KeyCode == platform::VK_RETURN) {
    if (Adjust_Function* function = Function()) function->Enter_Pressed(*this);
    return;
  }
  Editing_Window_Frame::Form_KeyDown(KeyCode, Shift);
}

// ---- The editing view ----

void Adjust_Form::Connect_View_Events() {
  // The colour-balance reference view reports its zoom and the picture under the pointer.
  zanZoom_Interface& reference = Reference_View();
  reference.ZoomView.connect([this] { Update_Preview_Status(); });
  reference.MouseMoveImage.connect(
      [this](std::int16_t&, std::int16_t&, std::int32_t& x, std::int32_t& y) {
        Show_Picture_Information(x, y);
      });
  // The shapes and points drawn in the view go to the active function.
  zanZoom_Interface& view = View();
  view.MouseUpImage.connect(
      [this](std::int16_t&, std::int16_t&, std::int32_t& x, std::int32_t& y) {
        if (Adjust_Function* function = Function()) function->View_Mouse_Up(*this, x, y);
      });
  view.PolyLineDrawn.connect(
      [this](std::int16_t, std::int16_t, std::vector<std::int32_t>& points, std::int32_t count) {
        Adjust_Function* function = Function();
        if (!function || count < 1 || points.size() < 2 * static_cast<std::size_t>(count)) return;
        function->View_Polyline_Drawn(
            *this, std::vector<std::int32_t>(points.begin(), points.begin() + 2 * count));
      });
  view.PolyLineEdited.connect([this](std::int16_t, std::int16_t, bool final) {
    if (Adjust_Function* function = Function()) function->View_Polyline_Edited(*this, final);
  });
  view.SampleAreaChanged.connect(
      [this](std::int16_t, std::int16_t, std::vector<std::int32_t>& points, std::int32_t count) {
        Adjust_Function* function = Function();
        if (!function || count < 1 || points.size() < 2 * static_cast<std::size_t>(count)) return;
        function->View_Sample_Area_Changed(
            *this, std::vector<std::int32_t>(points.begin(), points.begin() + 2 * count));
      });
}

}  // namespace korvo
