// The Stamp function's panel: the six stamp shapes, the load, apply and clear buttons and the
// opacity and hardness sliders, whose bytes go to the view's shape selection, which holds the
// stamp. The shape and operation panels are built the first time the function is chosen in an
// opening; every choice of the function sets both sliders back to 100 %.
#include "edit_view/zan_zoom_interface.h"
#include "picture_model/geometric_selection.h"
#include "controls/button_panel_table.h"
#include "retouch/retouch_form.h"
#include "retouch/retouch_icons.h"
#include "retouch/retouch_values.h"

namespace korvo {

namespace {

constexpr std::int32_t Stamp_Action = 7;

constexpr Panel_Button Shape_Buttons[] = {
    {1, "IDI_SELECT_CIRCLE", "Circular stamp"},
    {2, "IDI_SELECT_ELLIPSE", "Elliptical stamp"},
    {3, "IDI_SELECT_SQUARE", "Square stamp"},
    {4, "IDI_SELECT_RECTANGLE", "Rectangular stamp"},
    {5, "IDI_SELECT_POLYLINE", "Polyline stamp"},
    {6, "IDI_SELECT_SPLINE", "Spline stamp"},
};

// The view's shape tool for each stamp shape.
constexpr std::int32_t Shape_Tools[] = {7, 8, 6, 6, 4, 5};

constexpr Panel_Button Operation_Buttons[] = {
    {1, "IDI_LOAD_STAMP", "Load stamp"},
    {2, "IDI_APPLY_STAMP", "Apply stamp"},
    {3, "IDI_CLEAR_STAMP", "Clear stamp"},
};

std::int32_t Read_Slider_Byte(const zanSlider& slider) {
  return Slider_Byte(slider.Value(), slider.Min(), slider.Max());
}

}  // namespace

void Retouch_Form::Set_Up_Stamp_Tool() {
  Build_Stamp_Panels();
  Stamp_Opacity_zanSlider->set_Value(Stamp_Opacity_zanSlider->Max());
  Stamp_Hardness_zanSlider->set_Value(Stamp_Hardness_zanSlider->Max());
  // The view's stamp action brings back the shape it kept, with the opacity and hardness of
  // that time: the sliders' values go to it afterwards, so the stamp takes what they show.
  View().set_ZoomViewAction(Stamp_Action);
  Push_Stamp_Hardness();
  Push_Stamp_Opacity();
  Select_Stamp_Shape();
}

void Retouch_Form::Build_Stamp_Panels() {
  const float width = Dialog_Tool_Bottom_Frame->Width();
  const auto finish = [width](zanButtonPanel& panel) {
    panel.set_Width(width - 2 * panel.Left());
    panel.Autosize(0, 0, 0, 0);
    panel.set_AutoPaint(true);
  };
  if (!stamp_shapes_built_) {
    zanButtonPanel& shapes = *Stamp_Definition_zanButtonPanel;
    Build_Button_Panel(shapes, {3, 33}, Shape_Buttons, Retouch_Icon_Picture);
    shapes.set_ButtonState(2, 2);
    finish(shapes);
    stamp_shapes_built_ = true;
  }
  if (!stamp_operations_built_) {
    zanButtonPanel& operations = *Stamp_Operation_zanButtonPanel;
    Build_Button_Panel(operations, {0, 33}, Operation_Buttons, Retouch_Icon_Picture);
    finish(operations);
    stamp_operations_built_ = true;
  }
}

void Retouch_Form::Select_Stamp_Shape() {
  const std::int32_t shape = Stamp_Definition_zanButtonPanel->Get_Selected_Button_ID();
  if (shape < 1 || shape > 6) return;
  View().set_ZoomViewTool(Shape_Tools[shape - 1]);
  if (shape == 3) {
    View().set_DrawProportional(true);
    View().set_DrawProportionalWidth(1.0f);
    View().set_DrawProportionalHeight(1.0f);
  }
}

void Retouch_Form::Push_Stamp_Hardness() {
  const std::int32_t hardness = Read_Slider_Byte(*Stamp_Hardness_zanSlider);
  const auto selection = View().zanZoomView_Selection();
  if (selection && hardness >= 0 && hardness <= 255) {
    selection->set_StampHardness(static_cast<std::uint8_t>(hardness));
  }
}

void Retouch_Form::Push_Stamp_Opacity() {
  // An opacity of 0 is not sent: the stamp keeps the last one.
  const std::int32_t opacity = Read_Slider_Byte(*Stamp_Opacity_zanSlider);
  const auto selection = View().zanZoomView_Selection();
  if (selection && opacity >= 1 && opacity <= 255) {
    selection->set_StampOpacity(static_cast<std::uint8_t>(opacity));
  }
}

void Retouch_Form::Stamp_Operation_ButtonPressed(std::int32_t Button_ID) {
  const auto selection = View().zanZoomView_Selection();
  if (!selection) return;
  switch (Button_ID) {
    case 1:
      selection->Sample_Stamp();
      break;
    case 2:
      selection->Apply_Stamp(false);
      break;
    case 3:
      selection->Clear_Stamp();
      break;
    default:
      break;
  }
}

}  // namespace korvo
