// The Wand window's own events outside the parameter panels: the function buttons, the help
// topic of the function shown, Page Up and Down as its only window keys (space, "+" and "-"
// do nothing here) and the samples and selection changes of the editing view. The navigation
// and preview panels, the view's own keys, the picture information under the pointer, and
// the film strip's drags, drops and rearranging are the editing-window frame's.
#include "edit_view/zan_zoom_interface.h"
#include "wand/wand_form.h"
#include "wand/wand_functions.h"
#include "wand/wand_sample_hand_over.h"

namespace korvo {

namespace {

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
  for (platform::Ctl<platform::OptionButton>& option : Average_Range_Option) {
    option->Click.connect([this] { Focus_Preview(*this); });
  }
  Connect_Frame_Events();
  Connect_View_Events();
}

// ---- Buttons and keys ----

std::int32_t Wand_Form::Help_Topic() const { return Wand_Help_Topic(Current_Function()); }

Host_Window_Keys Wand_Form::Window_Keys() {
  return {[this](std::int32_t delta) { Step_Picture(delta); }, nullptr, nullptr};
}

// ---- The editing view ----

void Wand_Form::Sample_Area_Changed(const std::vector<std::int32_t>& points,
                                    std::int32_t count) {
  Hand_Over_Sample(*this, paint, qualify, points, count);
}

void Wand_Form::Connect_View_Events() {
  zanZoom_Interface& view = View();
  view.SampleAreaChanged.connect(
      [this](std::int16_t, std::int16_t, std::vector<std::int32_t>& points, std::int32_t count) {
        Sample_Area_Changed(points, count);
      });
  view.MaskChanged.connect([this] { saving.Selection_Changed(); });
}

}  // namespace korvo
