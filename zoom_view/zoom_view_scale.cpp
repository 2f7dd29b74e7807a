// Scale mode: the picture resampled to a new size with one of seven filters, keeping its
// proportions when asked, and its resolutions set in the main window's record. Every Scale
// is kept in the scale history, so that Undo and Redo step through the sizes tried.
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
using platform::Label;
using platform::TextBox;

// Twips inside the scale panel.
constexpr float Inner_Left = 120, Box_Left = 1800, Box_Width = 1200, Box_Height = 300;
constexpr float Group_Width = 3360;

void Add_Caption(Frame& frame, const char* name, const char* caption, float top) {
  Ctl<Label> label = frame.form().add<Label>(frame, name);
  label->set_Caption(caption);
  label->Move(Inner_Left, top + 30, Box_Left - Inner_Left - 60, 240);
}

Ctl<TextBox> Add_Box(Frame& frame, const char* name, const char* caption, float top) {
  Add_Caption(frame, std::string(name).append("_Label").c_str(), caption, top);
  Ctl<TextBox> box = frame.form().add<TextBox>(frame, name);
  box->set_Text("");
  box->Move(Box_Left, top, Box_Width, Box_Height);
  return box;
}

Ctl<Frame> Add_Group(Frame& panel, const char* name, const char* caption, float top,
                     float height) {
  Ctl<Frame> group = panel.form().add<Frame>(panel, name);
  group->set_Caption(caption);
  group->Move(60, top, Group_Width, height);
  return group;
}

// Selects the first item carrying the filter's code; without one the selection stays.
void Select_Filter(platform::ComboBox& combo, std::int32_t filter) {
  for (int i = 0; i < combo.ListCount(); ++i) {
    if (combo.ItemData(i) == filter) {
      combo.set_ListIndex(i);
      return;
    }
  }
}

}  // namespace

// Builds the controls first and connects the handlers last, so the texts and the check mark set
// while building don't run them. The new size boxes stay empty until Setup_Scale_Mode fills them.
void ZoomView_Form::Create_Scale_Panel() {
  Frame& panel = *Picture_Scale_Frame;
  panel.set_Height(3660);
  Current_Dimensions_Frame = Add_Group(panel, "Current_Dimensions_Frame", "Dimensions (pixels)", 0, 720);
  Frame& current = *Current_Dimensions_Frame;
  Add_Caption(current, "Picture_Width_Caption_Label", "Picture Width", 210);
  Add_Caption(current, "Picture_Height_Caption_Label", "Picture Height", 450);
  Picture_Width_Value_Label = add<Label>(current, "Picture_Width_Value_Label");
  Picture_Width_Value_Label->Move(Box_Left, 240, Box_Width, 240);
  Picture_Height_Value_Label = add<Label>(current, "Picture_Height_Value_Label");
  Picture_Height_Value_Label->Move(Box_Left, 480, Box_Width, 240);

  New_Dimensions_Frame = Add_Group(panel, "New_Dimensions_Frame", "New Dimensions", 780, 1110);
  New_Picture_Width_Text = Add_Box(*New_Dimensions_Frame, "New_Picture_Width_Text", "Picture Width", 210);
  New_Picture_Height_Text =
      Add_Box(*New_Dimensions_Frame, "New_Picture_Height_Text", "Picture Height", 540);
  Proportional_Check = add<platform::CheckBox>(*New_Dimensions_Frame, "Proportional_Check");
  Proportional_Check->set_Caption("Proportional");
  Proportional_Check->Move(Inner_Left, 840, 1800, 255);
  Proportional_Check->set_Value(platform::vbChecked);

  Resolution_Frame = Add_Group(panel, "Resolution_Frame", "Resolution", 1950, 870);
  Horizontal_Resolution_Text =
      Add_Box(*Resolution_Frame, "Horizontal_Resolution_Text", "Horizontal dpi", 210);
  Vertical_Resolution_Text = Add_Box(*Resolution_Frame, "Vertical_Resolution_Text", "Vertical dpi", 540);

  Add_Caption(panel, "Interpolation_Method_Label", "Interpolation Method", 2880);
  Interpolation_Method_Combo = add<platform::ComboBox>(panel, "Interpolation_Method_Combo");
  Interpolation_Method_Combo->set_Style(2);
  Interpolation_Method_Combo->Move(Box_Left + 60, 2880, Box_Width, 315);
  Interpolation_Method_Combo->set_ToolTipText("Interpolation Method");
  Scale_Command = add<platform::CommandButton>(panel, "Scale_Command");
  Scale_Command->set_Caption("Scale");
  Scale_Command->set_ToolTipText("Scale picture");
  Scale_Command->Move(Box_Left + 60, 3270, Box_Width, 360);

  // Typing one side fills in the other while the proportions are kept.
  New_Picture_Width_Text->Change.connect([this] {
    // Busy_Flag stops the text set below from running the height box's handler, which would write
    // back into the box being typed in. The typed side's full length is passed before the other's,
    // so the two handlers swap these arguments.
    if (Busy_Flag || Proportional_Check->Value() != platform::vbChecked) return;
    Busy_Flag = true;
    New_Picture_Height_Text->set_Text(std::to_string(
        Proportional_Side(New_Picture_Width_Text->Text(), Picture_Width, Picture_Height)));
    Busy_Flag = false;
  });
  New_Picture_Height_Text->Change.connect([this] {
    if (Busy_Flag || Proportional_Check->Value() != platform::vbChecked) return;
    Busy_Flag = true;
    New_Picture_Width_Text->set_Text(std::to_string(
        Proportional_Side(New_Picture_Height_Text->Text(), Picture_Height, Picture_Width)));
    Busy_Flag = false;
  });
  for (TextBox* box : {&*Horizontal_Resolution_Text, &*Vertical_Resolution_Text}) {
    // Busy_Flag isn't tested here, so text written by Show_Scale_Fields can set this too.
    // Setup_Scale_Mode and Scale_Command_Click therefore clear it after filling the boxes; cleared
    // earlier, it could make Save_Result report resolution changes nobody typed.
    box->Change.connect([this] { Resolution_Edited = true; });
  }
  for (TextBox* box : {&*New_Picture_Width_Text, &*New_Picture_Height_Text,
                       &*Horizontal_Resolution_Text, &*Vertical_Resolution_Text}) {
    box->GotFocus.connect([box] { Set_Entry_Color(*box, 1); });
    box->LostFocus.connect([box] { Set_Entry_Color(*box, 0); });
  }
  Scale_Command->Click.connect([this] { Scale_Command_Click(); });
}

// Each item carries its filter code in ItemData, set through NewIndex right after AddItem, so the
// filter is read back without depending on the list's order. Clear drops the old selection; if no
// item has the code asked for, nothing is selected and the readers fall back to their default.
void ZoomView_Form::Fill_Interpolation_Combo(platform::ComboBox& combo, std::int32_t filter) {
  combo.Clear();
  for (const Interpolation_Filter& item : Interpolation_Filters()) {
    combo.AddItem(item.Text);
    combo.set_ItemData(combo.NewIndex(), item.Code);
  }
  Select_Filter(combo, filter);
}

bool ZoomView_Form::Setup_Scale_Mode() {
  const bool loaded = Setup_Frame_Part(false);
  Picture_Width_Value_Label->set_Caption(std::to_string(Picture_Width));
  Picture_Height_Value_Label->set_Caption(std::to_string(Picture_Height));
  Show_Scale_Fields(-1, -1, -1, -1);
  Resolution_Edited = false;
  Initialize_Scale_History();
  // Record 1 is the unscaled picture with its own resolutions and filter 0. Undo back to it shows
  // the picture without resampling and puts these resolutions back.
  Push_Scale_History(0, Picture_Width, Picture_Height,
                     korvo_.Return_Picture_Horz_Resolution(Current_Key),
                     korvo_.Return_Picture_Vert_Resolution(Current_Key));
  Update_Undo_Redo();
  Update_Caption(Zoom_View_Mode_Of(Mode_Code).Title);
  return loaded;
}

// A negative argument means the present value: the picture's side or the main window's resolution.
// Busy_Flag is raised so that both sides appear just as given; otherwise, with Proportional
// ticked, writing the width would recompute the height. Its earlier value is put back, not false,
// so a caller that had already raised it stays covered.
void ZoomView_Form::Show_Scale_Fields(std::int32_t width, std::int32_t height,
                                      std::int32_t horizontal_resolution,
                                      std::int32_t vertical_resolution) {
  const bool was_busy = Busy_Flag;
  Busy_Flag = true;
  if (width < 0) width = Picture_Width;
  if (height < 0) height = Picture_Height;
  if (horizontal_resolution < 0) {
    horizontal_resolution = korvo_.Return_Picture_Horz_Resolution(Current_Key);
  }
  if (vertical_resolution < 0) {
    vertical_resolution = korvo_.Return_Picture_Vert_Resolution(Current_Key);
  }
  New_Picture_Width_Text->set_Text(std::to_string(width));
  New_Picture_Height_Text->set_Text(std::to_string(height));
  Horizontal_Resolution_Text->set_Text(Resolution_Text(horizontal_resolution));
  Vertical_Resolution_Text->set_Text(Resolution_Text(vertical_resolution));
  Busy_Flag = was_busy;
}

// Changes nothing and shows no message: an unusable width or height comes back empty, for
// Scale_Command_Click to reject.
ZoomView_Form::Scale_Fields ZoomView_Form::Read_Scale_Fields() {
  Scale_Fields fields;
  const platform::ComboBox& combo = *Interpolation_Method_Combo;
  // A list left without a selection still scales with the default filter.
  fields.Filter = combo.ListIndex() >= 0 ? combo.ItemData(combo.ListIndex()) : Default_Scale_Filter;
  fields.Width = Read_Picture_Side(New_Picture_Width_Text->Text());
  fields.Height = Read_Picture_Side(New_Picture_Height_Text->Text());
  fields.Horizontal_Resolution = Read_Resolution_Text(Horizontal_Resolution_Text->Text());
  fields.Vertical_Resolution = Read_Resolution_Text(Vertical_Resolution_Text->Text());
  return fields;
}

void ZoomView_Form::Scale_Command_Click() {
  // Read once at the start, since Apply_Scale rewrites the boxes; the record and the resolutions
  // stored below must come from what was typed.
  const Scale_Fields fields = Read_Scale_Fields();
  if (!fields.Width || !fields.Height) {
    platform::MsgBox("Picture width and height must be whole numbers greater than 0.",
                     platform::vbExclamation);
    return;
  }
  // A size the library cannot make changes nothing: no record, no resolutions.
  const bool resized = *fields.Width != Picture_Width || *fields.Height != Picture_Height;
  if (resized && !Apply_Scale(fields.Filter, *fields.Width, *fields.Height)) return;
  // Recorded even when the size is unchanged, so that a change of resolution alone can be undone.
  // With 800 and 600 typed for an 800 by 600 picture, resized is false: nothing is resampled, but
  // the record and the resolutions are still stored.
  Push_Scale_History(fields.Filter, *fields.Width, *fields.Height, fields.Horizontal_Resolution,
                     fields.Vertical_Resolution);
  korvo_.Set_Picture_Horz_Resolution(Current_Key, fields.Horizontal_Resolution);
  korvo_.Set_Picture_Vert_Resolution(Current_Key, fields.Vertical_Resolution);
  // The boxes show the resolutions now stored, not those the scale found.
  if (resized) Show_Scale_Fields(-1, -1, -1, -1);
  Resolution_Edited = false;
  // Show_New_Result has refreshed the commands already, but before the push; this call lets Undo
  // count the new record.
  Update_Undo_Redo();
  Focus_Zoom_View();
}

// Scales from Picture_Bitmap, not the last result, so trying sizes in turn doesn't add up losses:
// after 800 to 100, a width of 400 is again made from the original 800. If no bitmap can be made,
// the earlier result stays.
bool ZoomView_Form::Apply_Scale(std::int32_t filter, std::int32_t width, std::int32_t height) {
  Hourglass hourglass;
  if (Picture_Bitmap == nullptr) return false;
  platform::HBITMAP scaled = Create_Scaled_Bitmap(Picture_Bitmap, width, height, filter);
  if (scaled == nullptr) return false;
  Show_New_Result(scaled, false);
  Show_Scale_Fields(-1, -1, -1, -1);
  return true;
}

void ZoomView_Form::Scale_Undo_Redo_Step(std::int32_t direction) {
  const std::int32_t index = Scale_History_Index() + direction;
  if (index < 1 || index > Scale_History_Count()) return;
  std::int32_t filter = 0, width = 0, height = 0, horizontal = -1, vertical = -1;
  // Recall reads the record at the current index, so it runs twice: here for the step being left,
  // and after Set_Scale_History_Index for the step to show.
  Recall_Scale_History(filter, width, height, horizontal, vertical);
  // The first record's filter (0) is no item's: the list keeps its selection.
  Select_Filter(*Interpolation_Method_Combo, filter);
  Show_Scale_Fields(width, height, horizontal, vertical);
  Set_Scale_History_Index(index);
  Recall_Scale_History(filter, width, height, horizontal, vertical);
  // Record 1, and records that changed only the resolutions, need no resampling: the picture
  // itself is shown and the result dropped.
  if (index > 1 && (width != Picture_Width || height != Picture_Height)) {
    Apply_Scale(filter, width, height);
  } else {
    Show_New_Result(nullptr, false);
  }
  korvo_.Set_Picture_Horz_Resolution(Current_Key, horizontal);
  korvo_.Set_Picture_Vert_Resolution(Current_Key, vertical);
}

// Takes over the new result and frees the one it replaces; null means showing the picture itself.
// Never pass the bitmap already in Result_Bitmap: it would be shown and then deleted.
void ZoomView_Form::Show_New_Result(platform::HBITMAP result, bool clear_shape) {
  platform::HBITMAP old_result = Result_Bitmap;
  Result_Bitmap = result;
  if (result != nullptr) Result_Unsaved = true;
  Show_In_View(result != nullptr ? result : Picture_Bitmap);
  // Deleted only after Show_In_View has been given the new bitmap, so the view isn't left with a
  // freed one. The test keeps Picture_Bitmap alive if it was itself the result, since later
  // rotations and scalings start from it.
  if (old_result != Picture_Bitmap) Delete_Bitmap(old_result);
  if (clear_shape) View().SelectClear(true);
  View().ZoomToFit();
  Update_Caption("");
  // Must follow the change of Result_Bitmap, because in perspective mode a result being there is
  // what enables Undo.
  Update_Undo_Redo();
}

}  // namespace korvo
