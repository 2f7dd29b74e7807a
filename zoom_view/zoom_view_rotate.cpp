// Rotate mode: the picture turned by any angle, typed or taken from a line drawn along a tilted
// horizon or edge, every turn kept in the rotate history. Perspective correction: converging
// verticals straightened by remapping the trapezoid fitted over them, cropping to the picture's
// width or widening the picture. And what the three geometry modes add to the frame's steps.
#include "foundation/numbers.h"
#include "foundation/windows/entry_fields.h"
#include "picture_ops/parameter_history.h"
#include "picture_ops/wrappers.h"
#include "platform/core/prompter.h"
#include "zoom_view/zoom_view_form.h"
#include "zoom_view/zoom_view_geometry.h"
#include "zoom_view/zoom_view_hourglass.h"

namespace korvo {

namespace {

using platform::Ctl;
using platform::Frame;

constexpr std::int32_t Default_Perspective_Filter = 7;  // Lanczos3

void Add_Label(Frame& frame, const char* name, const char* caption, float left, float top) {
  Ctl<platform::Label> label = frame.form().add<platform::Label>(frame, name);
  label->set_Caption(caption);
  label->Move(left, top, 1620, 240);
}

// The handlers hold the control by reference, so it has to outlive its connections: pass a control
// the form keeps.
void Colour_On_Focus(platform::Control& control) {
  control.GotFocus.connect([&control] { Set_Entry_Color(control, 1); });
  control.LostFocus.connect([&control] { Set_Entry_Color(control, 0); });
}

}  // namespace

void ZoomView_Form::Create_Rotate_Panels() {
  Frame& rotate = *Picture_Rotate_Frame;
  rotate.set_Height(1260);
  Add_Label(rotate, "Rotation_Angle_Label", "Rotation Angle", 120, 330);
  Rotation_Angle_Text = add<platform::TextBox>(rotate, "Rotation_Angle_Text");
  Rotation_Angle_Text->set_Text("");
  Rotation_Angle_Text->Move(1800, 300, 1200, 300);
  Rotation_Angle_Text->set_ToolTipText("Counterclockwise angle in degrees (0 to 359.999)");
  Rotate_Command = add<platform::CommandButton>(rotate, "Rotate_Command");
  Rotate_Command->set_Caption("Rotate");
  Rotate_Command->set_ToolTipText("Rotate picture");
  Rotate_Command->Move(1800, 780, 1200, 360);
  Colour_On_Focus(*Rotation_Angle_Text);
  Rotate_Command->Click.connect([this] { Rotate_Command_Click(); });

  Frame& perspective = *Picture_Perspective_Frame;
  perspective.set_Height(1980);
  const char* options[] = {"Crop Picture", "Expand Picture"};
  // Index 0 crops and index 1 expands. Apply_Perspective_Correction looks only at button 1, so the
  // order of the captions matters. The tops come out at 240 and 570.
  for (int i = 0; i < 2; ++i) {
    Picture_Expand_Option[i] = add<platform::OptionButton>(perspective, "Picture_Expand_Option", i);
    Picture_Expand_Option[i]->set_Caption(options[i]);
    Picture_Expand_Option[i]->Move(120, 240 + 330.0f * static_cast<float>(i), 2400, 285);
  }
  Picture_Expand_Option[0]->set_Value(true);
  Add_Label(perspective, "Perspective_Interpolation_Method_Label", "Interpolation Method", 120, 990);
  Perspective_Interpolation_Method_Combo =
      add<platform::ComboBox>(perspective, "Perspective_Interpolation_Method_Combo");
  Perspective_Interpolation_Method_Combo->set_Style(2);
  Perspective_Interpolation_Method_Combo->Move(1800, 960, 1200, 315);
  Perspective_Interpolation_Method_Combo->set_ToolTipText("Interpolation Method");
  Perspective_Command = add<platform::CommandButton>(perspective, "Perspective_Command");
  Perspective_Command->set_Caption("Perspective");
  Perspective_Command->set_ToolTipText("Correct perspective");
  Perspective_Command->Move(1800, 1440, 1200, 360);
  Perspective_Command->Click.connect([this] { Perspective_Command_Click(); });

  // The scale panel colours only its text boxes, so its list gets its handlers here.
  // Create_Scale_Panel must therefore have run first, since it creates Interpolation_Method_Combo.
  for (platform::ComboBox* combo :
       {&*Interpolation_Method_Combo, &*Perspective_Interpolation_Method_Combo}) {
    Colour_On_Focus(*combo);
    combo->DropDown.connect([combo] { Set_Entry_Color(*combo, 1); });
  }
}

// ---- The frame's steps ----

void ZoomView_Form::Preset_Geometry_Panel() {
  // The scale boxes are left alone here, as Setup_Scale_Mode fills them from the picture.
  // Refilling a list also puts its selection back to the mode's default filter.
  switch (Mode_Code) {
    case Scale_Mode: Fill_Interpolation_Combo(*Interpolation_Method_Combo, Default_Scale_Filter); break;
    case Rotate_Mode: Rotation_Angle_Text->set_Text(""); break;
    case Perspective_Mode:
      Fill_Interpolation_Combo(*Perspective_Interpolation_Method_Combo, Default_Perspective_Filter);
      break;
    default: break;
  }
}

bool ZoomView_Form::Setup_Rotate_Mode() {
  const bool loaded = Setup_Frame_Part(false);
  Initialize_Rotate_History();
  // Record 1 is the picture as it stands, at angle 0, with its present quarter turns beside it.
  // Rotate_Undo_Redo_Step counts on this: at index 1 it shows the picture itself, and it uses the
  // stored turns to adjust the angle. Update_Undo_Redo follows the push so that it sees the new
  // count.
  Push_Rotate_History(korvo_.Return_Picture_Rotate(Current_Key), 0);
  Update_Undo_Redo();
  Update_Caption(Zoom_View_Mode_Of(Mode_Code).Title);
  return loaded;
}

bool ZoomView_Form::Setup_Perspective_Mode() {
  const bool loaded = Setup_Frame_Part(false);
  // -1 marks a corner not yet drawn. The view gets a trapezoid over the whole picture, for 800 by
  // 600 one from 0, 0 to 799, 599, but these stay at -1 until Geometry_Area_Worker receives a
  // shape, and Perspective_Command_Click does nothing before that.
  Trapezoid_Corner_X = {-1, -1, -1, -1};
  const std::int32_t right = Picture_Width - 1;
  View().Set_Trapezoid(0, 0, right, Picture_Height - 1, 0, right, 0, right);
  Update_Undo_Redo();
  Update_Caption(Zoom_View_Mode_Of(Mode_Code).Title);
  return loaded;
}

// A line only fills in the angle box; turning waits for the Rotate button. Of the trapezoid only
// the X values are kept, as the correction works sideways, in the order top-left, top-right,
// bottom-left, bottom-right. Too few points leave everything as it was.
void ZoomView_Form::Geometry_Area_Worker(const std::vector<Image_Point>& points) {
  if (Mode_Code == Rotate_Mode && points.size() >= 2) {
    Set_Rotation_From_Line(points[0].X, points[0].Y, points[1].X, points[1].Y);
  } else if (Mode_Code == Perspective_Mode && points.size() >= 5) {
    // The corners come clockwise from the top-left; the bottom-right is the third.
    Trapezoid_Corner_X = {points[0].X, points[1].X, points[3].X, points[2].X};
  }
}

// Perspective mode reports 0 and 0: its Undo depends on whether a result exists, not on a place in
// a history.
void ZoomView_Form::Geometry_History(std::int32_t& index, std::int32_t& count) {
  index = count = 0;
  if (Mode_Code == Scale_Mode) {
    index = Scale_History_Index();
    count = Scale_History_Count();
  } else if (Mode_Code == Rotate_Mode) {
    index = Rotate_History_Index();
    count = Rotate_History_Count();
  }
}

void ZoomView_Form::Geometry_Undo_Redo_Step(std::int32_t direction) {
  switch (Mode_Code) {
    case Scale_Mode: Scale_Undo_Redo_Step(direction); break;
    case Rotate_Mode: Rotate_Undo_Redo_Step(direction); break;
    case Perspective_Mode:
      // No history: Undo shows the picture again and drops the result.
      if (direction < 0 && Result_Bitmap != nullptr) Show_New_Result(nullptr, false);
      break;
    default: break;
  }
}

// ---- Rotate ----

void ZoomView_Form::Rotate_Command_Click() {
  float angle = 0;
  if (!Read_Single_Text(Rotation_Angle_Text->Text(), angle)) {
    platform::MsgBox("Rotation angle must be a valid number in decimal degrees.",
                     platform::vbExclamation);
    return;
  }
  // The push comes first because Apply_Rotation ends in Show_New_Result, whose Update_Undo_Redo
  // has to count the new record.
  Push_Rotate_History(korvo_.Return_Picture_Rotate(Current_Key), angle);
  Apply_Rotation(angle);
  Focus_Zoom_View();
}

// Turns Picture_Bitmap, not the last result, so angles don't add up: 10 and then 5 leaves the
// picture at 5 degrees. On failure the earlier result stays on show. Success also clears the drawn
// line, which no longer fits the turned picture.
bool ZoomView_Form::Apply_Rotation(float angle) {
  Hourglass hourglass;
  if (Picture_Bitmap == nullptr) return false;
  platform::HBITMAP rotated = Create_Arbitrarily_Rotated_Bitmap(Picture_Bitmap, angle);
  if (rotated == nullptr) return false;
  Show_New_Result(rotated, true);
  return true;
}

void ZoomView_Form::Set_Rotation_From_Line(std::int32_t x1, std::int32_t y1, std::int32_t x2,
                                           std::int32_t y2) {
  Rotation_Angle_Text->set_Text(Angle_Text(Rotation_From_Line(x1, y1, x2, y2)));
}

void ZoomView_Form::Rotate_Undo_Redo_Step(std::int32_t direction) {
  const std::int32_t index = Rotate_History_Index() + direction;
  // A step outside 1 .. count returns before the index is stored, so history and display stay as
  // they were. The index is then set before the recall, which reads the record it points to.
  if (index < 1 || index > Rotate_History_Count()) return;
  Set_Rotate_History_Index(index);
  std::int32_t rotation = 0;
  float angle = 0;
  Recall_Rotate_History(rotation, angle);
  // The picture may have been turned by quarter turns since: the angle follows.
  angle += static_cast<float>(korvo_.Return_Picture_Rotate(Current_Key) - rotation);
  // A record of rotation 0 and angle 5, with the picture now at 90, gives 5 + 90 - 0 = 95.
  Rotation_Angle_Text->set_Text(Angle_Text(angle));
  if (index == 1) {
    Show_New_Result(nullptr, false);
  } else {
    Apply_Rotation(angle);
  }
}

// ---- Perspective ----

void ZoomView_Form::Perspective_Command_Click() {
  if (Mode_Code != Perspective_Mode) return;
  for (const std::int32_t x : Trapezoid_Corner_X) {
    if (x < 0) return;
  }
  Apply_Perspective_Correction();
  Focus_Zoom_View();
}

bool ZoomView_Form::Apply_Perspective_Correction() {
  Hourglass hourglass;
  if (Picture_Bitmap == nullptr) return false;
  const platform::ComboBox& combo = *Perspective_Interpolation_Method_Combo;
  const std::int32_t filter =
      combo.ListIndex() >= 0 ? combo.ItemData(combo.ListIndex()) : Default_Perspective_Filter;
  const Trapezoid_Corners corners{Trapezoid_Corner_X[0], Trapezoid_Corner_X[1],
                                  Trapezoid_Corner_X[2], Trapezoid_Corner_X[3]};
  // The crop spans are replaced when the expand option is chosen. If the chosen set is empty, no
  // bitmap is made and the earlier result stays.
  std::optional<Perspective_Spans> spans = Crop_Spans(Picture_Width, corners);
  if (Picture_Expand_Option[1]->Value()) spans = Expand_Spans(Picture_Width, corners);
  if (!spans) return false;
  platform::HBITMAP corrected = Create_Horizontally_Distorted_Bitmap(
      Picture_Bitmap, spans->S1, spans->S2, spans->S3, spans->S4, spans->D1, spans->D2,
      spans->D3, spans->D4, filter);
  if (corrected == nullptr) return false;
  // Passing false keeps the trapezoid in the view, so the command can run again with the other
  // option or filter, starting from Picture_Bitmap each time.
  Show_New_Result(corrected, false);
  return true;
}

}  // namespace korvo
