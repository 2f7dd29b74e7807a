// What the person does in the Wand window outside the parameter panels: the function,
// navigation and preview buttons, the keys (seen before the controls), the editing view's
// events and the film strip.
//
// A drop on the view or a drag over the strip is the window's own only while the main
// window's drag source is the strip's code 7 and the drag carries the program's own data;
// anything else gets the no-drop pointer.
#include "controls/editing_window_panels.h"
#include "edit_view/host_film_strip.h"
#include "edit_view/host_keys.h"
#include "edit_view/zan_zoom_interface.h"
#include "foundation/windows/korvo_help.h"
#include "foundation/windows/sizable_window.h"
#include "main_window/korvo_form_interface.h"
#include "platform/forms/application.h"
#include "platform/forms/input.h"
#include "wand/wand_form.h"
#include "wand/wand_functions.h"
#include "wand/wand_sample_hand_over.h"

namespace korvo {

namespace {

constexpr std::int32_t Wand_Drag_Source = 7;

std::int32_t Wand_Help_Topic(std::int32_t function) {
  return function >= 1 && function <= Wand_Function_Count ? 4000 + 10 * function : 4000;
}

}  // namespace

void Wand_Form::Connect_Events() {
  Wand_Function_zanButtonPanel->ButtonPressed.connect(
      [this](int, int, std::int32_t, std::int32_t id) { Wand_Function_ButtonPressed(id); });
  tools.Parameters_Visible_zanButtonPanel->ButtonPressed.connect(
      [this](int, int, std::int32_t state, std::int32_t) { Parameters_Visible_ButtonPressed(state); });
  saving.Save_Undo_zanButtonPanel->ButtonPressed.connect(
      [this](int, int, std::int32_t, std::int32_t id) { saving.Save_Undo_ButtonPressed(id); });
  Navigate_zanButtonPanel->ButtonPressed.connect(
      [this](int, int, std::int32_t, std::int32_t id) { Navigate_ButtonPressed(id); });
  Preview_zanButtonPanel->ButtonPressed.connect(
      [this](int, int, std::int32_t, std::int32_t id) { Preview_ButtonPressed(id); });
  for (platform::Ctl<platform::OptionButton>& option : Average_Range_Option) {
    option->Click.connect([this] { Focus_Preview(*this); });
  }
  Design_Size_Label->Click.connect([this] { Restore_Design_Size(*this); });
  Connect_View_Events();
  Connect_Film_Strip();
}

// ---- Buttons and keys ----

void Wand_Form::Navigate_ButtonPressed(std::int32_t Button_ID) {
  Navigate_Panel_Pressed(Button_ID,
                         {[this] { Unload(); }, [this](std::int32_t delta) { Step_Picture(delta); },
                          [this](std::int32_t degrees) { Rotate_Picture(degrees); },
                          [this] { Show_Help_Topic(Wand_Help_Topic(current_function_)); }});
}

void Wand_Form::Preview_ButtonPressed(std::int32_t Button_ID) {
  if (Button_ID == 1 || Button_ID == 2) Preview_View().set_ShowOriginal(Button_ID == 1);
  Set_Window_Caption("");
}

void Wand_Form::Form_KeyDown(int& KeyCode, int Shift) {
  Host_Window_Key_Down(Preview_View(), KeyCode, Shift,
                       {[this](std::int32_t delta) { Step_Picture(delta); }, nullptr, nullptr});
}

void Wand_Form::Form_KeyUp(int& KeyCode, int Shift) {
  Host_View_Key_Up(Preview_View(), KeyCode, Shift);
}

// ---- The editing view ----

void Wand_Form::Sample_Area_Changed(const std::vector<std::int32_t>& points,
                                    std::int32_t count) {
  Hand_Over_Sample(*this, paint, qualify, points, count);
}

void Wand_Form::Connect_View_Events() {
  zanZoom_Interface& view = Preview_View();
  view.ZoomView.connect([this] { Show_Preview_Status(); });
  view.MouseMoveImage.connect(
      [this](std::int16_t&, std::int16_t&, std::int32_t& x, std::int32_t& y) {
        Show_Picture_Information(*this, x, y, Return_Sample_Radius());
      });
  view.SampleAreaChanged.connect(
      [this](std::int16_t, std::int16_t, std::vector<std::int32_t>& points, std::int32_t count) {
        Sample_Area_Changed(points, count);
      });
  view.MaskChanged.connect([this] { saving.Selection_Changed(); });
  // The whole of a picture shown from a reduced read is in: its format is read again, so the
  // window measures what the view now holds (nothing when it could not be read after all).
  view.PictureArrived.connect([this](std::int32_t key) { Picture_Arrived(key); });
}

// ---- The film strip ----

void Wand_Form::Connect_Film_Strip() {
  Connect_Host_Film_Strip(Preview_View(), *FilmStrip_zanButtonPanel,
                          {Wand_Drag_Source, [this] { return main_.Return_Drag_Source(); },
                           [this](std::int32_t source) { main_.Set_Drag_Source(source); },
                           needs_.drag_pointer, [this](std::int32_t key) { Step_To_Key(key); },
                           [this] { Film_Strip_Order_Changed(); }});
}

void Wand_Form::Film_Strip_Order_Changed() {
  // The keys follow the strip; the index keeps its number and the view its picture.
  if (window_busy_) return;
  std::vector<std::int32_t> ids;
  FilmStrip_zanButtonPanel->Get_ID_List(ids);
  picture_keys_ = ids;
}

}  // namespace korvo
