// The repair tools of the Retouch window (red eye, blemish, noise, colour shift): each switch
// to one sets up its panels, its preset criteria or the grey qualifying colour, the amounts it
// shows, the view's action (repairing for red eye and blemish, sampling for noise and colour
// shift) and shape, and the red-eye brush. The shape chosen and the amounts typed stay from
// tool to tool; the red-eye brush controls reach the view only at a set-up.
#include <array>
#include <cmath>

#include "controls/button_panel_table.h"
#include "edit_view/zan_zoom_interface.h"
#include "picture_ops/color_tables.h"
#include "retouch/retouch_form.h"
#include "retouch/retouch_icons.h"
#include "retouch/retouch_layout.h"

namespace korvo {

namespace {

constexpr std::int32_t Sample_View_Action = 2;
constexpr std::int32_t HSV_Scale_Action = 15;
constexpr std::int32_t Range_Compression_Action = 16;

constexpr Panel_Button Criteria_Buttons[] = {
    {1, "IDI_DIALOG_PARAMETERS", "Color criteria visible"},
};
constexpr Panel_Button Sample_Button{1, "IDI_SELECT_SAMPLE", "Sample picture"};

// The tool's own button of the action panel.
Panel_Button Tool_Button(std::int32_t function) {
  switch (function) {
    case 4:
      return {2, "IDI_RETOUCH_REDEYE", "Redeye retouching"};
    case 5:
      return {2, "IDI_RETOUCH_BLEMISH", "Blemish retouching"};
    case 6:
      return {2, "IDI_RETOUCH_NOISE", "Noise retouching"};
    default:
      return {2, "IDI_RETOUCH_COLORSHIFT", "Color shift retouching"};
  }
}

// Red eye and blemish start ready to repair with preset criteria; noise and colour shift start
// by sampling the qualifying colour.
bool Repairs_At_Once(std::int32_t function) { return function == 4 || function == 5; }

}  // namespace

void Retouch_Form::Connect_Repair_Tool_Panels() {
  Sample_Action_zanButtonPanel->ButtonPressed.connect(
      [this](int, int, std::int32_t, std::int32_t id) {
        const std::int32_t f = Current_Function();
        if (id == 1) {
          View().set_ZoomViewAction(Sample_View_Action);
        } else if (id == 2) {
          if (f == 4 || f == 5 || f == 9) View().set_ZoomViewAction(HSV_Scale_Action);
          if (f == 6) View().set_ZoomViewAction(Range_Compression_Action);
        } else {
          return;
        }
        View().set_ZoomViewTool(Selected_Repair_Shape_Tool());
      });
  Redeye_Blemish_Noise_Tools_zanButtonPanel->ButtonPressed.connect(
      [this](int, int, std::int32_t, std::int32_t id) {
        if (id >= 1 && id <= 4) View().set_ZoomViewTool(Qualification_Shape_Tool(id, 1));
      });
}

std::int32_t Retouch_Form::Selected_Repair_Shape_Tool() const {
  return Qualification_Shape_Tool(
      Redeye_Blemish_Noise_Tools_zanButtonPanel->Get_Selected_Button_ID(), 1);
}

void Retouch_Form::Build_Repair_Panels(std::int32_t function) {
  const float reference = Dialog_Tool_Bottom_Frame->Width();
  const auto build = [reference](zanButtonPanel& panel, std::int32_t mode,
                                 std::span<const Panel_Button> buttons) {
    panel.set_AutoPaint(false);
    panel.set_Width(reference - panel.Left());
    Build_Button_Panel(panel, {mode, 33, 0}, buttons, Retouch_Icon_Picture);
  };
  const auto finish = [](zanButtonPanel& panel) {
    panel.Autosize(0, 0, 0, 0);
    panel.set_AutoPaint(true);
  };
  if (!criteria_panel_built_) {
    zanButtonPanel& criteria = *Parameters_Visible_zanButtonPanel;
    build(criteria, 5, Criteria_Buttons);
    criteria.set_ButtonState(1, 0);
    finish(criteria);
    criteria_panel_built_ = true;
  }
  const Panel_Button tool = Tool_Button(function);
  zanButtonPanel& actions = *Sample_Action_zanButtonPanel;
  if (!sample_panel_built_) {
    const Panel_Button buttons[] = {Sample_Button, tool};
    build(actions, 3, buttons);
    actions.set_ButtonState(Repairs_At_Once(function) ? 2 : 1, 2);
    finish(actions);
    sample_panel_built_ = true;
  } else {
    actions.set_AutoPaint(false);
    actions.set_Picture(2, Retouch_Icon_Picture(tool.icon));
    actions.set_Tooltip(2, tool.tooltip);
    actions.set_AutoPaint(true);
  }
  if (!shape_tools_panel_built_) {
    zanButtonPanel& shapes = *Redeye_Blemish_Noise_Tools_zanButtonPanel;
    build(shapes, 3, Qualification_Shape_Buttons);
    shapes.set_ButtonState(2, 2);
    finish(shapes);
    shape_tools_panel_built_ = true;
  }
  // The profile panel is made again at every set-up, round down.
  zanButtonPanel& profiles = *Redeye_Brush_Profile_zanButtonPanel;
  build(profiles, 3, Brush_Profile_Buttons);
  profiles.set_ButtonState(1, 2);
  finish(profiles);
}

void Retouch_Form::Set_Up_Repair_Tool(std::int32_t function) {
  Build_Repair_Panels(function);
  zanSlider& opacity = *Redeye_Brush_Opacity_zanSlider;
  zanSlider& hardness = *Redeye_Brush_Hardness_zanSlider;
  opacity.set_Value(opacity.Max());
  hardness.set_Value(static_cast<std::int32_t>(std::nearbyint(hardness.Max() * 0.95)));

  switch (function) {
    case 4:
      Set_Qualification_Limits(315, 345, 15, 45, 64, 255, 0, 255, -0.85f);
      break;
    case 5:
      Set_Qualification_Limits(315, 345, 15, 45, 48, 255, 0, 255, 0.25f);
      break;
    default:
      // Noise and colour shift keep the limits; their colour is grey until one is sampled.
      qualify_[0] = qualify_[1] = qualify_[2] = 127;
      RGB_To_HSV(127, 127, 127, qualify_[3], qualify_[4], qualify_[5]);
      break;
  }
  const bool at_once = Repairs_At_Once(function);
  Brightness_Scale_Frame->set_Visible(at_once);
  Value_Saturation_Ratio_Frame->set_Visible(function == 6);
  Hue_Offset_SatVal_Scale_Frame->set_Visible(function == 9);
  Sample_Action_zanButtonPanel->set_ButtonState(at_once ? 2 : 1, 2);

  View().set_ZoomViewAction(at_once ? HSV_Scale_Action : Sample_View_Action);
  View().set_ZoomViewTool(Selected_Repair_Shape_Tool());
  Show_Qualifying_Color(qualify_[0], qualify_[1], qualify_[2], false);
  Apply_Qualification();
  Push_Redeye_Brush();
}

}  // namespace korvo
