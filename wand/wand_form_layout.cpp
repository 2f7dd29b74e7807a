// The Wand window's geometry: its controls made at their designed rectangles (in twips at 12
// twips per pixel), the layout run once at each load that brings them to the screen's pixel
// size, where each function's parameter frame stands, and the parameters toggle of the
// functions whose frames lie over the tool area.
#include <cmath>

#include "controls/button_panel_table.h"
#include "controls/editing_window_panels.h"
#include "controls/film_strip.h"
#include "edit_view/zan_zoom_interface.h"
#include "foundation/windows/designed_places.h"
#include "foundation/windows/form_scaling.h"
#include "platform/forms/application.h"
#include "platform/forms/user_control.h"
#include "wand/wand_form.h"
#include "wand/wand_functions.h"
#include "wand/wand_icons.h"

namespace korvo {

namespace {

// The ids are the function numbers. Wand_Function_ButtonPressed makes the pressed id the current
// function, and Start_Function uses the current function as the id of the button to set, so an id
// changed here must also change in the switch of Set_Up_Function_Parameters.
constexpr Panel_Button Function_Buttons[] = {
    {1, "IDI_RETOUCH_PAINT", "Masked paint"},
    {2, "IDI_ADJUST_CONTRASTOPTIMIZE", "Contrast"},
    {3, "IDI_RETOUCH_SATURATION", "Saturate"},
    {4, "IDI_RETOUCH_COLORSHIFT", "Color shift"},
    {5, "IDI_RETOUCH_NOISE", "Noise reduction"},
    {6, "IDI_RETOUCH_COLORMIX", "Color mix"},
    {7, "IDI_RETOUCH_BURN", "Burn"},
    {8, "IDI_RETOUCH_DODGE", "Dodge"},
    {9, "IDI_ADJUST_SHARPEN", "Sharpen"},
    {10, "IDI_ADJUST_BLUR", "Blur"},
};

void Build_Panel(zanButtonPanel& panel, const Panel_Setup& setup,
                 std::span<const Panel_Button> buttons) {
  Build_Button_Panel(panel, setup, buttons, Wand_Icon_Picture);
}

void Borderless(platform::Frame& frame) {
  frame.set_Caption("");
  frame.set_BorderStyle(0);
}

}  // namespace

void Wand_Form::Create_Tool_Column() {
  Wand_Tool_Top_Frame = add<platform::Frame>(*this, "Wand_Tool_Top_Frame");
  Borderless(*Wand_Tool_Top_Frame);
  Place_At_Design_Pixels(*Wand_Tool_Top_Frame, {0, 0, 290, 565}, Design_Pixel_Twips);
  Wand_Function_zanButtonPanel = platform::add_user_control<zanButtonPanel>(
      *this, *Wand_Tool_Top_Frame, "Wand_Function_zanButtonPanel", {});
  Place_At_Design_Pixels(*Wand_Function_zanButtonPanel, {12, 0, 277, 37}, Design_Pixel_Twips);
  Preview_Status_Label = add<platform::Label>(*Wand_Tool_Top_Frame, "Preview_Status_Label");
  Preview_Status_Label->set_Caption("Preview Status");
  Place_At_Design_Pixels(*Preview_Status_Label, {0, 36, 289, 19}, Design_Pixel_Twips);

  // Hidden until the window opens on its pictures (Place_Wand_Frame).
  Wand_Frame = add<platform::Frame>(*this, "Wand_Frame");
  Wand_Frame->set_Caption("");
  Wand_Frame->set_Visible(false);
  Place_At_Design_Pixels(*Wand_Frame, {0, 57, 290, 316}, Design_Pixel_Twips);
  tools.Create_Controls(*this, *Wand_Frame);
  settings.Create_Controls(*this, *Wand_Frame);
  // A placeholder without a border: Show_Parameter_Frame reads its left, top and width to seat the
  // parameter frames.
  Function_Parameters_Shape = add<platform::Shape>(*Wand_Frame, "Function_Parameters_Shape");
  Function_Parameters_Shape->set_BorderStyle(0);
  Place_At_Design_Pixels(*Function_Parameters_Shape, {3, 202, 283, 112}, Design_Pixel_Twips);
}

void Wand_Form::Create_Bottom_Frame() {
  // The bottom frame the editing windows share: its contents are made at their designed
  // pixels already, so the layout scales only the frame itself.
  Create_Tool_Bottom_Frame(*this, Bottom_Controls(saving.Save_Undo_zanButtonPanel));
  // 402 + 166 = 568, the inside height the window is designed with, so the frame ends exactly at
  // the bottom edge.
  Place_At_Design_Pixels(*Dialog_Tool_Bottom_Frame, {0, 402, 290, 166}, Design_Pixel_Twips);
  Make_Tool_Bottom_Lines();
}

// Works from the outside in: the column first, then the view beside it, then the panels, whose
// places depend on both. At 15 twips per pixel f is 15 / 12 = 1.25 and the column is 290 * 15 =
// 4350 twips wide.
void Wand_Form::Lay_Out_Controls() {
  Scale_Form_From_Design(*this);
  const float p = Screen_Pixel_Twips();
  const float f = Pixel_Factor();
  platform::Frame& top = *Wand_Tool_Top_Frame;
  platform::Frame& bottom = *Dialog_Tool_Bottom_Frame;

  // The column 290 pixels wide; the bottom frame keeps its distance from the window's bottom
  // edge (none in the design) in whole twips.
  Seat_Tool_Column({f, 290 * p, Tool_Column_Seating::Gap::Whole_Twips});

  platform::Control& view = View_Control();
  // Painting of the view stays off from here until Set_Up_Wand_Function has given it its action,
  // tool and mask settings and turns it on again.
  View().set_AutoPaint(false);
  Seat_View_Beside_Tool_Column();

  zanButtonPanel& functions = *Wand_Function_zanButtonPanel;
  Scale_Control(functions, 1, f, f, f);
  functions.set_AutoPaint(false);
  functions.Clear_Buttons();
  // Left is measured inside the column, so this width ends at the column's right edge; Autosize
  // then fits the panel to its buttons.
  functions.set_Width(top.Width() - functions.Left());
  Build_Panel(functions, {3, 33, 0}, Function_Buttons);
  functions.set_ButtonState(1, 2);
  functions.Autosize(0, 0, 0, 0);
  functions.set_AutoPaint(true);

  platform::Label& status = *Preview_Status_Label;
  // Needs the button panel's height after Autosize. The label's own bottom edge in turn decides
  // where Place_Wand_Frame puts the tool area.
  status.Move(top.Left(), top.Top() + functions.Top() + functions.Height() + 2 * p, top.Width());
  Scale_Control(status, 1, 1, f, 1);

  Build_Load_Panels();
  zanButtonPanel& save = *saving.Save_Undo_zanButtonPanel;
  // Centres the panel in whole twips: a spare width of 1001.4 is rounded to 1001, halved to 500.5
  // and cut to 500.
  save.set_Left(std::trunc(std::nearbyint(top.Width() - save.Width()) / 2));
  zanButtonPanel& navigate = *Navigate_zanButtonPanel;
  navigate.set_Top(bottom.Height() - navigate.Height());
  zanButtonPanel& preview = *Preview_zanButtonPanel;
  preview.set_Top(bottom.Height() - preview.Height());
  preview.set_Left(bottom.Width() - preview.Width() - 3 * p);

  zanButtonPanel& strip = *FilmStrip_zanButtonPanel;
  Set_Up_Picture_Strip();
  strip.set_Left(view.Left());
  strip.set_Width(view.Width());
  // The bottom edge is noted before the height changes, so the strip grows or shrinks at its top
  // and the view takes up the difference. With the bottom at 8520 and 65 pixels of 15 twips, the
  // strip is 975 high, its top goes to 7545 and the view ends there.
  const float strip_bottom = std::nearbyint(strip.Top() + strip.Height());
  strip.set_Height(static_cast<float>(strip.ButtonHeight() + strip.VerticalOffset()) * p);
  strip.set_Top(strip_bottom - strip.Height());
  view.set_Height(strip.Top() - view.Top());

  Scale_Parameter_Frames();
}

void Wand_Form::Build_Load_Panels() {
  // Each widened to the bottom frame's right edge before its buttons go in, then sized to them.
  saving.Save_Undo_zanButtonPanel->set_Width(Dialog_Tool_Bottom_Frame->Width() -
                                             saving.Save_Undo_zanButtonPanel->Left());
  saving.Add_Buttons();
  Navigate_zanButtonPanel->set_Width(Dialog_Tool_Bottom_Frame->Width() -
                                     Navigate_zanButtonPanel->Left());
  Build_Panel(*Navigate_zanButtonPanel, {0, 33, 4}, Navigate_Panel_Buttons);
  Preview_zanButtonPanel->set_Width(Dialog_Tool_Bottom_Frame->Width() -
                                    Preview_zanButtonPanel->Left());
  Build_Panel(*Preview_zanButtonPanel, {3, 33, 0}, Preview_Panel_Buttons);
  Preview_zanButtonPanel->set_ButtonState(2, 2);
  // Lay_Out_Controls reads these final sizes straight afterwards to centre the save panel and to
  // seat the other two on the frame's bottom edge.
  for (zanButtonPanel* panel : {&*saving.Save_Undo_zanButtonPanel, &*Navigate_zanButtonPanel,
                                &*Preview_zanButtonPanel}) {
    panel->Autosize(0, 0, 0, 0);
    panel->set_AutoPaint(true);
  }
}

// Scaling multiplies the sizes the controls already have, so this belongs once to each load; a
// second run on the same controls would enlarge them again.
void Wand_Form::Scale_Parameter_Frames() {
  const float f = Pixel_Factor();
  settings.Scale_Controls(f);
  Scale_Control(*Function_Parameters_Shape, f, f, f, f);
  paint.Scale_Controls(f);
  tone.Scale_Controls(f);
  mix.Scale_Controls(f);
  qualify.Scale_Controls(f);
}

// Must come before Show_Parameter_Frame, which measures from this frame's left and top. The frame
// stands on the window and not in the column, so the column's own top is added to the label's.
void Wand_Form::Place_Wand_Frame() {
  platform::Frame& frame = *Wand_Frame;
  const platform::Frame& top = *Wand_Tool_Top_Frame;
  frame.set_BorderStyle(0);
  frame.set_BackColor(top.BackColor());
  frame.Move(top.Left(), top.Top() + Preview_Status_Label->Top() + Preview_Status_Label->Height(),
             top.Width(), top.Height());
  frame.set_Visible(true);
}

// Swaps the visible parameter frame. The shape's place is relative to Wand_Frame while the
// parameter frames stand on the window, so the two offsets are added: with Wand_Frame at 0, 57
// pixels and the shape at 3, 202, the frame goes to 3, 259.
void Wand_Form::Show_Parameter_Frame(platform::Frame& frame) {
  if (shown_frame_ != nullptr) shown_frame_->set_Visible(false);
  shown_frame_ = nullptr;
  frame.set_BackColor(Wand_Tool_Top_Frame->BackColor());
  const platform::Shape& shape = *Function_Parameters_Shape;
  const float left = Wand_Frame->Left() + shape.Left();
  if (Test_Parameter_Frame_Overlay(Current_Function())) {
    // Over the tool area from the selection commands down, until the toggle shows it.
    frame.Move(left, Wand_Frame->Top() + tools.Mask_Tool_zanButtonPanel->Top(), shape.Width());
    frame.set_Visible(false);
  } else {
    frame.Move(left, Wand_Frame->Top() + shape.Top(), shape.Width());
    frame.set_Visible(true);
    // The frame shares its area with Wand_Frame, so it has to be brought to the front to be seen.
    frame.ZOrder(0);
  }
  // Recorded even when the frame was left hidden, since the parameters toggle finds the frame to
  // show through this pointer.
  shown_frame_ = &frame;
}

// Opening the frame only shows it and disables the selection and mask preview panels. Closing it
// enables them again, sends the parameters to the view and restores the selection tool. Nothing
// happens before a frame has been chosen or for functions whose frame does not overlay the tool
// area.
void Wand_Form::Parameters_Visible_ButtonPressed(std::int32_t Button_State) {
  if (shown_frame_ == nullptr || !Test_Parameter_Frame_Overlay(Current_Function())) return;
  const bool shown = Button_State == 2;
  shown_frame_->set_Visible(shown);
  zanButtonPanel& select = *tools.Select_Tool_zanButtonPanel;
  zanButtonPanel& preview = *tools.Mask_Preview_zanButtonPanel;
  if (shown) {
    shown_frame_->ZOrder(0);
    select.set_Enabled(-2, false);
    preview.set_Enabled(-2, false);
    return;
  }
  select.set_Enabled(-2, true);
  preview.set_Enabled(-2, true);
  // Only the overlay functions get this far: the colour mix sends its matrix, colour shift and
  // noise reduction their HSV parameters.
  if (Current_Function() == 6) {
    mix.Push_Color_Mix();
  } else {
    qualify.Push_HSV_Parameters();
  }
  // Colour sampling ends with the frame: its button is reset and the view returns to action 4, the
  // same Selection_Action that Set_Up_Wand_Function sets, with the selection tool currently
  // chosen.
  qualify.Qualify_Color_Sample_zanButtonPanel->set_ButtonState(1, 0);
  zanZoom_Interface& view = View();
  view.set_ZoomViewAction(4);
  view.set_ZoomViewTool(tools.Return_Selection_Tool());
}

}  // namespace korvo
