// The brush of the Retouch window's brush functions: fourteen round sizes or a custom brush
// outlined on the picture with one of six shapes, its fall-off profile, hardness and opacity,
// and build-up. The window never paints: it hands the brush to its view, which builds the
// brush mask at the next stroke. The custom outline is kept by the view's shape selection
// under state 1, never by the window.
#include <cmath>
#include <vector>

#include "controls/button_panel_table.h"
#include "edit_view/zan_zoom_interface.h"
#include "picture_model/geometric_selection.h"
#include "platform/forms/user_control.h"
#include "retouch/retouch_form.h"
#include "retouch/retouch_icons.h"
#include "retouch/retouch_layout.h"
#include "retouch/retouch_values.h"

namespace korvo {

namespace {

// End_Brush_Definition pushes and Restore_Brush_Shape pops under this one number, so the outline
// that comes back is the one kept last.
constexpr std::int32_t Brush_Shape_State = 1;
constexpr std::int32_t Outline_Action = 3;

// Each id is the brush's diameter in pixels, and Return_Brush_Radius turns it into a radius with
// (id - 1) / 2. The ids must therefore stay odd: 17 gives 8, and 8 pixels on both sides of the
// centre pixel make 17 again.
constexpr Panel_Button Brush_Size_Buttons[] = {
    {1, "IDI_BRUSH_SIZE_01", "Brush of 1 pixel dimension"},
    {3, "IDI_BRUSH_SIZE_03", "Brush of 3 pixels dimension"},
    {5, "IDI_BRUSH_SIZE_05", "Brush of 5 pixels dimension"},
    {9, "IDI_BRUSH_SIZE_09", "Brush of 9 pixels dimension"},
    {17, "IDI_BRUSH_SIZE_17", "Brush of 17 pixels dimension"},
    {25, "IDI_BRUSH_SIZE_25", "Brush of 25 pixels dimension"},
    {33, "IDI_BRUSH_SIZE_33", "Brush of 33 pixels dimension"},
    {49, "IDI_BRUSH_SIZE_49", "Brush of 49 pixels dimension"},
    {65, "IDI_BRUSH_SIZE_65", "Brush of 65 pixels dimension"},
    {99, "IDI_BRUSH_SIZE_99", "Brush of 99 pixels dimension"},
    {149, "IDI_BRUSH_SIZE_149", "Brush of 149 pixels dimension"},
    {199, "IDI_BRUSH_SIZE_199", "Brush of 199 pixels dimension"},
    {249, "IDI_BRUSH_SIZE_249", "Brush of 249 pixels dimension"},
    {299, "IDI_BRUSH_SIZE_299", "Brush of 299 pixels dimension"},
};

// Custom_Brush_ButtonPressed acts on id 1 alone, so the second entry, with id 0 and no icon,
// starts nothing.
constexpr Panel_Button Custom_Brush_Buttons[] = {
    {1, "IDI_RETOUCH_PAINT", "Use custom brush"},
    {0, nullptr, "", 3},
};

// Button 1 switches outlining on; the others are the outline's shape, as bits.
constexpr Panel_Button Brush_Definition_Buttons[] = {
    {1, "IDI_RETOUCH_EDITBRUSH", "Allow brush definition"},
    {2, "IDI_SELECT_CIRCLE", "Circular brush"},
    {4, "IDI_SELECT_ELLIPSE", "Elliptical brush"},
    {8, "IDI_SELECT_SQUARE", "Square brush"},
    {16, "IDI_SELECT_RECTANGLE", "Rectangular brush"},
    {32, "IDI_SELECT_POLYLINE", "Polyline brush"},
    {64, "IDI_SELECT_SPLINE", "Spline brush"},
};

// Linear stands first although its profile number is 2.
constexpr Panel_Button Paint_Sample_Buttons[] = {
    {1, "IDI_SELECT_SAMPLE", "Sample picture for paint color"},
};

// Shared by the opacity and hardness sliders of both the round and the red-eye brush. The legend
// is empty because the slider lambda in Create_Brush_Controls fills it in on a copy.
constexpr Slider_Design Percent_Slider{0, 100, 10, 20, "", "  0\\%", 100};

// Returns the full integer, not a byte, so that callers can test it with Is_Byte or Is_Opacity
// before they narrow it.
std::int32_t Slider_Byte_Of(const zanSlider& slider) {
  return Slider_Byte(slider.Value(), slider.Min(), slider.Max());
}

// Guards the casts to std::uint8_t, where a value outside the range would wrap silently: 256 would
// become 0.
bool Is_Byte(std::int32_t value) { return value >= 0 && value <= 255; }
// Stricter than Is_Byte, because 0 is refused as well. A slider that yields 0 therefore leaves the
// view's brush as it was.
bool Is_Opacity(std::int32_t value) { return value >= 1 && value <= 255; }

}  // namespace

// Creates and places the controls, then connects their events. Retouch_Brush_Frame, Paint_Frame
// and Redeye_Blemish_Noise_Frame must exist already, since all three are dereferenced here. The
// button panels stay without buttons until they are built; Build_Brush_Panels does that for the
// brush panels.
void Retouch_Form::Create_Brush_Controls() {
  platform::Frame& frame = *Retouch_Brush_Frame;
  const auto panel = [this](platform::Container& container, const char* name, Design_Rect r) {
    platform::Ctl<zanButtonPanel> made =
        platform::add_user_control<zanButtonPanel>(*this, container, name, {});
    Place(*made, r);
    return made;
  };
  const auto slider = [this](platform::Container& container, const char* name, const char* legend,
                             Design_Rect r) {
    // Works on a copy, so one slider's legend never reaches the shared design.
    Slider_Design design = Percent_Slider;
    design.legend = legend;
    return Make_Slider(container, name, r, design);
  };
  // These rectangles are only starting positions. Build_Brush_Panels later changes the widths, and
  // it moves the definition panel to the right edge of the custom-brush panel.
  Brush_Size_zanButtonPanel = panel(frame, "Brush_Size_zanButtonPanel", {3, 3, 284, 33});
  Custom_Brush_zanButtonPanel = panel(frame, "Custom_Brush_zanButtonPanel", {3, 39, 40, 33});
  Brush_Definition_zanButtonPanel =
      panel(frame, "Brush_Definition_zanButtonPanel", {43, 39, 240, 33});
  Brush_Profile_zanButtonPanel = panel(frame, "Brush_Profile_zanButtonPanel", {3, 108, 140, 33});
  Build_Up_Check = add<platform::CheckBox>(frame, "Build_Up_Check");
  Build_Up_Check->set_Caption("Build Up");
  Place(*Build_Up_Check, {160, 117, 90, 17});
  Brush_Opacity_zanSlider = slider(frame, "Brush_Opacity_zanSlider", "Opacity: ", {3, 147, 140, 50});
  Brush_Hardness_zanSlider =
      slider(frame, "Brush_Hardness_zanSlider", "Hardness: ", {147, 147, 140, 50});
  Paint_Settings_Frame = add<platform::Frame>(*Paint_Frame, "Paint_Settings_Frame");
  Paint_Settings_Frame->set_Caption("Paint Settings");
  // Hidden until function 1 is current and the paint-application button is down;
  // Set_Up_Brush_Function and Brush_Action_Parameters_ButtonPressed both apply that rule.
  Paint_Settings_Frame->set_Visible(false);
  Place(*Paint_Settings_Frame, {3, 0, 192, 112});
  Paint_Sample_zanButtonPanel = panel(*Paint_Frame, "Paint_Sample_zanButtonPanel", {200, 6, 40, 33});

  // The red-eye brush of the repair tools, under their criteria.
  Redeye_Brush_Frame = add<platform::Frame>(*Redeye_Blemish_Noise_Frame, "Redeye_Brush_Frame");
  Redeye_Brush_Frame->set_Caption("");
  Redeye_Brush_Frame->set_BorderStyle(0);
  Place(*Redeye_Brush_Frame, {0, 213, 290, 100});
  Redeye_Brush_Profile_zanButtonPanel =
      panel(*Redeye_Brush_Frame, "Redeye_Brush_Profile_zanButtonPanel", {3, 3, 140, 33});
  Redeye_Brush_Opacity_zanSlider =
      slider(*Redeye_Brush_Frame, "Redeye_Brush_Opacity_zanSlider", "Opacity: ", {3, 42, 140, 50});
  Redeye_Brush_Hardness_zanSlider = slider(*Redeye_Brush_Frame, "Redeye_Brush_Hardness_zanSlider",
                                           "Hardness: ", {147, 42, 140, 50});

  // The pressed id is not passed on, because Push_Round_Brush reads the chosen size from the panel
  // itself.
  Brush_Size_zanButtonPanel->ButtonPressed.connect(
      [this](int, int, std::int32_t, std::int32_t) { Brush_Size_ButtonPressed(); });
  Custom_Brush_zanButtonPanel->ButtonPressed.connect(
      [this](int, int, std::int32_t, std::int32_t id) { Custom_Brush_ButtonPressed(id); });
  Brush_Definition_zanButtonPanel->ButtonPressed.connect(
      [this](int, int, std::int32_t, std::int32_t id) { Brush_Definition_ButtonPressed(id); });
  Brush_Profile_zanButtonPanel->ButtonPressed.connect(
      [this](int, int, std::int32_t, std::int32_t) { Push_Brush_Profile(); });
  // Only a change reported as final is sent; the steps in between do not reach the view. The
  // opacity slider follows the same rule.
  Brush_Hardness_zanSlider->Change.connect([this](bool final_answer) {
    if (final_answer) Push_Brush_Hardness();
  });
  Brush_Opacity_zanSlider->Change.connect([this](bool final_answer) {
    if (final_answer) Push_Brush_Opacity();
  });
  Build_Up_Check->Click.connect([this] { View().set_BuildUpPaint(Build_Up_Check->Value() == 1); });
}

// The four brush panels are filled once, each under its own built flag, so their choices survive a
// second call. Everything after them runs on every call: the effect panels, the slider defaults,
// the neutral colour mix and the sends to the view.
void Retouch_Form::Build_Brush_Panels() {
  // The width of this frame serves as the right limit for the panels, so a panel's room is this
  // width less its own left edge.
  const float reference = Dialog_Tool_Bottom_Frame->Width();
  const auto span_right = [reference](zanButtonPanel& panel) {
    panel.set_Width(reference - panel.Left());
  };
  // Painting is switched on last, when the buttons, their states and the panel's size are settled.
  const auto finish = [](zanButtonPanel& panel) {
    panel.Autosize(0, 0, 0, 0);
    panel.set_AutoPaint(true);
  };
  if (!brush_sizes_built_) {
    zanButtonPanel& sizes = *Brush_Size_zanButtonPanel;
    sizes.set_AutoPaint(false);
    sizes.Clear_Buttons();
    // Leaves the same margin on the right as on the left: with a left edge of 3, the panel is 6
    // narrower than the reference.
    sizes.set_Width(reference - 2 * sizes.Left());
    sizes.set_ScrollState(1);
    Build_Button_Panel(sizes, {3, 33, 0}, Brush_Size_Buttons, Retouch_Icon_Picture);
    // State 2 is a pressed button. The 5-pixel brush is the first choice, which gives a radius of
    // 2.
    sizes.set_ButtonState(5, 2);
    // The width stays: the sizes that do not fit are reached by scrolling.
    sizes.AutoSizeVertical(0, 0);
    sizes.set_AutoPaint(true);
    brush_sizes_built_ = true;
  }
  if (!custom_brush_built_) {
    zanButtonPanel& custom = *Custom_Brush_zanButtonPanel;
    span_right(custom);
    Build_Button_Panel(custom, {5, 33, 4}, Custom_Brush_Buttons, Retouch_Icon_Picture);
    custom.set_ButtonState(1, 0);
    finish(custom);
    custom_brush_built_ = true;
  }
  if (!brush_definition_built_) {
    zanButtonPanel& definition = *Brush_Definition_zanButtonPanel;
    definition.set_AutoPaint(false);
    definition.Clear_Buttons();
    // Reads the custom-brush panel's width, so that panel has to be autosized first. Swapping the
    // two blocks would place this one by the unfinished width.
    definition.set_Left(Custom_Brush_zanButtonPanel->Left() + Custom_Brush_zanButtonPanel->Width());
    span_right(definition);
    Build_Button_Panel(definition, {2, 33, 4}, Brush_Definition_Buttons, Retouch_Icon_Picture);
    // The circle is chosen, and the shapes stay disabled until outlining is switched on.
    definition.set_ButtonState(2, 2);
    definition.set_ButtonState(1, 0);
    finish(definition);
    brush_definition_built_ = true;
  }
  if (!brush_profiles_built_) {
    zanButtonPanel& profiles = *Brush_Profile_zanButtonPanel;
    span_right(profiles);
    Build_Button_Panel(profiles, {3, 33, 0}, Brush_Profile_Buttons, Retouch_Icon_Picture);
    profiles.set_ButtonState(1, 2);
    finish(profiles);
    brush_profiles_built_ = true;
  }
  // The paint weights start as red, green and blue weights (its click labels the sliders and
  // sends a chosen colour).
  RGB_Weight_Option->set_Value(true);
  // Has to come before Set_Up_Brush_Function, which reads the tonal range and colour components
  // from the panels built here.
  Build_Effect_Panels();
  zanButtonPanel& sample = *Paint_Sample_zanButtonPanel;
  span_right(sample);
  Build_Button_Panel(sample, {5, 33, 4}, Paint_Sample_Buttons, Retouch_Icon_Picture);
  sample.set_ButtonState(1, 0);
  finish(sample);
  // The colour-mix matrix lies over the brush frame when it is shown.
  Retouch_ColorMix_Frame->Move(Retouch_Brush_Frame->Left(), Retouch_Brush_Frame->Top(),
                               Retouch_ColorMix_Frame->Width(), Retouch_ColorMix_Frame->Height());
  Place_Effect_Frames();
  Brush_Opacity_zanSlider->set_Value(Brush_Opacity_zanSlider->Max());
  // Starts at three quarters of the range: a maximum of 100 gives 75.
  Brush_Hardness_zanSlider->set_Value(
      static_cast<std::int32_t>(std::nearbyint(Brush_Hardness_zanSlider->Max() * 0.75)));
  Build_Up_Check->set_Value(platform::vbUnchecked);
  // The box raises no click when it was unchecked already; the view hears it either way.
  View().set_BuildUpPaint(false);
  // With this button up, Set_Up_Brush_Function below keeps both the paint settings and the
  // colour-mix matrix hidden.
  Brush_Action_Parameters_zanButtonPanel->set_ButtonState(1, 0);
  // The boxes need their neutral texts before Set_Up_Brush_Function, because function 10 reads
  // them there and sends the mix.
  Initialize_Color_Mix();
  Reset_Weight_Sliders();
  Push_Round_Brush();
  // Stands last because it reads the button states, slider values and boxes set above and sends
  // what the current function needs.
  Set_Up_Brush_Function();
}

// Makes the round brush the only choice: the custom button goes up, outlining ends with its
// outline kept, paint sampling is allowed again, and the new size is sent.
void Retouch_Form::Brush_Size_ButtonPressed() {
  // The id -2 addresses the panel as a whole instead of one button.
  Custom_Brush_zanButtonPanel->set_ButtonState(-2, 0);
  if (Brush_Definition_zanButtonPanel->ButtonState(1) != 0) {
    End_Brush_Definition();
    Brush_Definition_zanButtonPanel->set_ButtonState(1, 0);
  }
  Paint_Sample_zanButtonPanel->set_Enabled(-2, true);
  Push_Round_Brush();
}

// Switches from a round brush or from outlining to the custom brush.
void Retouch_Form::Custom_Brush_ButtonPressed(std::int32_t Button_ID) {
  if (Button_ID != 1) return;
  if (Brush_Definition_zanButtonPanel->ButtonState(1) != 0) {
    // Must run before Push_Custom_Brush: it keeps the outline just drawn, and Push_Custom_Brush
    // then fetches that outline back to build the brush.
    End_Brush_Definition();
    Brush_Definition_zanButtonPanel->set_ButtonState(1, 0);
  }
  // Set_Up_Brush_Function tests the size panel before the custom button, so a size left down would
  // bring the round brush back at the next function change.
  Brush_Size_zanButtonPanel->set_ButtonState(-2, 0);
  Paint_Sample_zanButtonPanel->set_Enabled(-2, true);
  Push_Custom_Brush();
}

void Retouch_Form::Brush_Definition_ButtonPressed(std::int32_t Button_ID) {
  if (Button_ID != 1) {
    // A shape button changes only the drawing tool; the kept outline is not touched.
    Set_Brush_Shape_Tool(Button_ID);
    return;
  }
  // No paint sampling while a brush is outlined; the outline drawn last comes back to edit.
  Custom_Brush_zanButtonPanel->set_ButtonState(-2, 0);
  Paint_Sample_zanButtonPanel->set_ButtonState(1, 0);
  Paint_Sample_zanButtonPanel->set_Enabled(-2, false);
  Restore_Brush_Shape();
  // The selected id combines the bits of the pressed buttons. With outlining on and the ellipse
  // down it is 1 | 4 = 5, and clearing bit 1 leaves 4, the shape.
  Set_Brush_Shape_Tool(Brush_Definition_zanButtonPanel->Get_Selected_Button_ID() & ~1);
}

// Translates a shape bit into the view's tool number. An unknown shape, or 0, leaves the tool
// alone, but the outline action is still set.
void Retouch_Form::Set_Brush_Shape_Tool(std::int32_t shape) {
  zanZoom_Interface& view = View();
  switch (shape) {
    case 2:
      view.set_ZoomViewTool(7);
      break;
    case 4:
      view.set_ZoomViewTool(8);
      break;
    case 8:
      // Setting the tool switches proportional drawing off, so the square's proportion
      // follows it.
      view.set_ZoomViewTool(6);
      view.set_DrawProportional(true);
      view.set_DrawProportionalWidth(1.0f);
      view.set_DrawProportionalHeight(1.0f);
      break;
    case 16:
      // Shares tool 6 with the square. Setting the tool again also ends the square's fixed
      // proportion, so the rectangle can be drawn freely.
      view.set_ZoomViewTool(6);
      break;
    case 32:
      view.set_ZoomViewTool(4);
      break;
    case 64:
      view.set_ZoomViewTool(5);
      break;
    default:
      break;
  }
  view.set_ZoomViewAction(Outline_Action);
}

// Keeps the current outline under the shape state, then clears it from the view. The push has to
// come first, since after the clearing there is nothing left to keep.
void Retouch_Form::End_Brush_Definition() {
  const auto selection = View().zanZoomView_Selection();
  if (!selection) return;
  // An empty outline keeps the one kept before.
  std::vector<std::int32_t> points;
  if (selection->ReturnSelectionPoints(points) >= 1) selection->Push_Selection(Brush_Shape_State);
  selection->ClearSelection(false);
}

// Runs on each push of the custom brush, often with no new outline kept in between, so callers
// count on the kept outline outlasting a pop.
void Retouch_Form::Restore_Brush_Shape() {
  if (const auto selection = View().zanZoomView_Selection()) {
    selection->Pop_Selection(Brush_Shape_State);
  }
}

// The 1-pixel button gives 0, which Push_Round_Brush takes as the sign for the pixel brush; 299
// gives 149.
std::int32_t Retouch_Form::Return_Brush_Radius() const {
  return (Brush_Size_zanButtonPanel->Get_Selected_Button_ID() - 1) / 2;
}

std::int32_t Retouch_Form::Return_Brush_Profile() const {
  return Brush_Profile_zanButtonPanel->Get_Selected_Button_ID();
}

std::int32_t Retouch_Form::Return_Brush_Hardness() const {
  return Slider_Byte_Of(*Brush_Hardness_zanSlider);
}

std::int32_t Retouch_Form::Return_Brush_Opacity() const {
  return Slider_Byte_Of(*Brush_Opacity_zanSlider);
}

// Sends size, opacity, profile and hardness together, then leaves outlining by resetting tool and
// action. With an opacity of 0 it returns before any of this, so the view keeps its brush, tool
// and action.
void Retouch_Form::Push_Round_Brush() {
  const std::int32_t radius = Return_Brush_Radius();
  const std::int32_t opacity = Return_Brush_Opacity();
  if (radius < 0 || !Is_Opacity(opacity)) return;
  zanZoom_Interface& view = View();
  if (radius > 0) {
    const std::int32_t hardness = Return_Brush_Hardness();
    if (Is_Byte(hardness)) {
      view.SetRoundBrush(radius, static_cast<std::uint8_t>(opacity), Return_Brush_Profile(),
                         static_cast<std::uint8_t>(hardness));
    }
  } else {
    // A single pixel has no edge to soften, so neither profile nor hardness goes along.
    view.SetPixelBrush(static_cast<std::uint8_t>(opacity));
  }
  view.set_ZoomViewTool(0);
  // Replaces the outline action with the one that belongs to the current function.
  view.set_ZoomViewAction(Return_Function_Action(Current_Function()));
  // The exposure or tone settings follow the new brush. Both pushes read the controls afresh, so a
  // repeated send carries the current values.
  if (Current_Function() == 11 || Current_Function() == 12) Push_Exposure_Control();
  if (Current_Function() == 7 || Current_Function() == 8) Push_Mapping_Tables();
}

// Brings the kept outline back and has the view make a brush from it, with painting held off until
// brush, tool and action are all changed.
void Retouch_Form::Push_Custom_Brush() {
  Restore_Brush_Shape();
  zanZoom_Interface& view = View();
  view.set_AutoPaint(false);
  const std::int32_t opacity = Return_Brush_Opacity();
  const std::int32_t hardness = Return_Brush_Hardness();
  if (Is_Opacity(opacity) && Is_Byte(hardness)) {
    // Without an outline ever kept, the selection goes to the view as it stands.
    if (const auto selection = view.zanZoomView_Selection()) {
      view.SetBrushFromSelection(*selection, static_cast<std::uint8_t>(opacity),
                                 Return_Brush_Profile(), static_cast<std::uint8_t>(hardness));
    }
    view.set_ZoomViewTool(0);
    view.set_ZoomViewAction(Return_Function_Action(Current_Function()));
  }
  // Reached on every path, even when the values were refused. An early return added above would
  // leave the view's painting switched off.
  view.SetAutoPaint(true);
}

void Retouch_Form::Push_Brush_Profile() { View().set_BrushProfile(Return_Brush_Profile()); }

void Retouch_Form::Push_Brush_Hardness() {
  const std::int32_t hardness = Return_Brush_Hardness();
  if (Is_Byte(hardness)) View().set_BrushHardness(static_cast<std::uint8_t>(hardness));
}

void Retouch_Form::Push_Brush_Opacity() {
  // An opacity of 0 is never sent: the view keeps the one it had.
  const std::int32_t opacity = Return_Brush_Opacity();
  if (Is_Opacity(opacity)) View().set_BrushOpacity(static_cast<std::uint8_t>(opacity));
}

// Takes profile, opacity and hardness from the red-eye controls but sends no size. An opacity of
// 0, or a hardness outside the byte range, leaves the view's earlier value in place.
void Retouch_Form::Push_Redeye_Brush() {
  zanZoom_Interface& view = View();
  view.set_BrushProfile(Redeye_Brush_Profile_zanButtonPanel->Get_Selected_Button_ID());
  const std::int32_t opacity = Slider_Byte_Of(*Redeye_Brush_Opacity_zanSlider);
  if (Is_Opacity(opacity)) view.set_BrushOpacity(static_cast<std::uint8_t>(opacity));
  const std::int32_t hardness = Slider_Byte_Of(*Redeye_Brush_Hardness_zanSlider);
  if (Is_Byte(hardness)) view.set_BrushHardness(static_cast<std::uint8_t>(hardness));
}

}  // namespace korvo
