// Repairs: red eye, blemish, noise and colour shift inside a drawn shape, acting on the pixels
// whose hue, saturation and value qualify, with a soft edge; each repair recorded before and
// after in the patch history, which Undo and Redo walk.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "foundation/windows/entry_fields.h"
#include "picture_ops/wrappers.h"
#include "zoom_view/zoom_view_form.h"
#include "zoom_view/zoom_view_hourglass.h"
#include "zoom_view/zoom_view_repair_rules.h"

namespace korvo {

namespace {

using platform::Ctl;
using platform::TextBox;

constexpr std::int32_t Rectangle_Tool = 6;

// Two corners of the box around the points, grown by the soft edge's width on every side.
std::vector<Patch_Point> Patch_Box_Of(const std::vector<Image_Point>& points, std::int32_t feather) {
  // Starts from the first point, so the list must not be empty; Run_Repair checks that. Points
  // from 10 to 20 with a soft edge of 3 give a box from 7 to 23.
  std::int32_t left = points[0].X, right = points[0].X, top = points[0].Y, bottom = points[0].Y;
  for (const Image_Point& point : points) {
    left = std::min(left, point.X);
    right = std::max(right, point.X);
    top = std::min(top, point.Y);
    bottom = std::max(bottom, point.Y);
  }
  return {{left - feather, top - feather}, {right + feather, bottom + feather}};
}

// The box kept within the picture.
std::vector<Patch_Point> Clipped(std::vector<Patch_Point> box, std::int32_t width,
                                 std::int32_t height) {
  for (Patch_Point& corner : box) {
    // A corner at -2 moves to 0. The size must be at least 1, because std::clamp is undefined when
    // its upper bound is below its lower one.
    corner.x = std::clamp(corner.x, 0, width - 1);
    corner.y = std::clamp(corner.y, 0, height - 1);
  }
  return box;
}

}  // namespace

void ZoomView_Form::Create_Repair_Controls() {
  platform::Frame& panel = *Picture_Repair_Parameters_Frame;
  Ctl<platform::Label> action = add<platform::Label>(panel, "Program_Selection_Label");
  action->set_Caption("Action");
  action->Move(60, 150, 800, 240);
  Program_Selection_Combo = add<platform::ComboBox>(panel, "Program_Selection_Combo");
  Program_Selection_Combo->set_Style(2);
  // Style 2 is the drop-down list: the user can pick a program but not type one.
  Program_Selection_Combo->Move(900, 90, 2460, 315);

  // Holds the address of the form's own member, so that the helper below can create the box and
  // store it there.
  struct Field {
    Ctl<TextBox>* box;
    const char* name;
    const char* label;
    const char* tooltip;
  };
  const auto frame = [&](Ctl<platform::Frame>& made, const char* name, const char* caption,
                         std::initializer_list<Field> fields) {
    made = add<platform::Frame>(panel, name);
    made->set_Caption(caption);
    // All three frames take the same place; Choose_Repair_Program shows the one that fits the
    // program.
    made->Move(60, 480, 3360, 700);
    float left = 90;
    for (const Field& field : fields) {
      Ctl<platform::Label> label = add<platform::Label>(*made, std::string(field.name) + "_Label");
      label->set_Caption(field.label);
      label->Move(left, 210, 1050, 195);
      *field.box = add<TextBox>(*made, field.name);
      (*field.box)->set_ToolTipText(field.tooltip);
      (*field.box)->Move(left, 405, 900, 255);
      Set_Entry_Color(**field.box, 0);
      // Up to three boxes fit: they start at 90, 1170 and 2250, and the last label ends at 3300
      // inside the frame's 3360.
      left += 1080;
    }
  };
  frame(Brightness_Scale_Frame, "Brightness_Scale_Frame", "Brightness Scale",
        {{&Brightness_Scale_Text, "Brightness_Scale_Text", "Brightness",
          "Scale brightness (-100 to 100)"}});
  frame(Value_Saturation_Ratio_Frame, "Value_Saturation_Ratio_Frame", "",
        {{&Hue_Ratio_Text, "Hue_Ratio_Text", "Hue Ratio",
          "Ratio of new hue range to original hue range (0 to 100)"},
         {&Saturation_Ratio_Text, "Saturation_Ratio_Text", "Saturation Ratio",
          "Ratio of new saturation range to original saturation range (0 to 100)"},
         {&Value_Ratio_Text, "Value_Ratio_Text", "Value Ratio",
          "Ratio of new value range to original value range (0 to 100)"}});
  // The two boxes named as offsets hold scales, as their labels say, and are read as scales; only
  // the hue box is an offset.
  frame(Hue_Offset_SatVal_Scale_Frame, "Hue_Offset_SatVal_Scale_Frame", "",
        {{&Hue_Offset_Text, "Hue_Offset_Text", "Hue Offset", "Offset hues (-359 to 359)"},
         {&Saturation_Offset_Text, "Saturation_Offset_Text", "Saturation Scale",
          "Saturation scale (-100 to 100)"},
         {&Value_Offset_Text, "Value_Offset_Text", "Value Scale", "Value scale (-100 to 100)"}});
}

// Must run after Create_Repair_Controls, because it uses the controls made there.
void ZoomView_Form::Connect_Repair_Events() {
  Program_Selection_Combo->Click.connect([this] {
    const int selected = Program_Selection_Combo->ListIndex();
    // Busy_Flag mutes selections made by code, and a negative index means that nothing is selected
    // and there is no item data to read.
    if (!Busy_Flag && selected >= 0) {
      Choose_Repair_Program(Program_Selection_Combo->ItemData(selected));
    }
  });
  // The handlers keep the control's address rather than the form's handle to it. Entry colour 1
  // marks the box in use, 0 the others.
  platform::ComboBox* combo = &*Program_Selection_Combo;
  combo->GotFocus.connect([combo] { Set_Entry_Color(*combo, 1); });
  combo->DropDown.connect([combo] { Set_Entry_Color(*combo, 1); });
  combo->LostFocus.connect([combo] { Set_Entry_Color(*combo, 0); });
  for (TextBox* box : {&*Brightness_Scale_Text, &*Hue_Ratio_Text, &*Saturation_Ratio_Text,
                       &*Value_Ratio_Text, &*Hue_Offset_Text, &*Saturation_Offset_Text,
                       &*Value_Offset_Text}) {
    box->GotFocus.connect([box] { Set_Entry_Color(*box, 1); });
    box->LostFocus.connect([box] { Set_Entry_Color(*box, 0); });
  }
}

void ZoomView_Form::Fill_Repair_Programs() {
  Program_Selection_Combo->Clear();
  const std::pair<const char*, std::int32_t> programs[] = {
      {"Red Eye", 0}, {"Blemish", 1}, {"Noise", 2}, {"Color Shift", 3}};
  for (const auto& [name, code] : programs) {
    Program_Selection_Combo->AddItem(name);
    // The code is attached before the entry is selected, since the Click handler reads the program
    // from the item data.
    Program_Selection_Combo->set_ItemData(Program_Selection_Combo->NewIndex(), code);
    // Red eye is chosen the moment it is in the list.
    if (code == 0) Program_Selection_Combo->set_ListIndex(0);
  }
  // Set here as well, because the Click handler does nothing while Busy_Flag is set.
  Repair_Program = 0;
}

// Makes a program current and lays out the panel for it. A code outside 0 to 3 is stored without
// touching boxes or frames, and Run_Repair then produces no bitmap for it.
void ZoomView_Form::Choose_Repair_Program(std::int32_t code) {
  Repair_Program = code;
  if (code >= 0 && code <= 3) {
    const Repair_Presets program = Repair_Presets_Of(code);
    if (program.Has_Presets) {
      // Maps the eight presets to their places among the qualification boxes: red eye's saturation
      // 64 to 255 goes to boxes 5 and 6, its value 0 to 255 to 9 and 10. Boxes 4, 7, 8 and 11 keep
      // what they hold. A hue minimum of 345 with a maximum of 15 is a range running through 0,
      // where red lies.
      const std::size_t fields[] = {0, 1, 2, 3, 5, 6, 9, 10};
      for (std::size_t i = 0; i < 8; ++i) {
        Qualification_Text[fields[i]]->set_Text(std::to_string(program.Ranges[i]));
      }
      Brightness_Scale_Text->set_Text(std::to_string(program.Brightness_Percent));
    }
    // Noise and colour shift bring no presets but still switch frames, so this stands outside the
    // test above.
    Brightness_Scale_Frame->set_Visible(program.Frame == 0);
    Value_Saturation_Ratio_Frame->set_Visible(program.Frame == 1);
    Hue_Offset_SatVal_Scale_Frame->set_Visible(program.Frame == 2);
    (program.Samples ? Sample_Option : Enable_Action_Option)->set_Value(true);
  }
  Show_Qualify_Color(127, 127, 127, false);
}

bool ZoomView_Form::Setup_Repair_Mode() {
  const bool loaded = Setup_Frame_Part(false);
  if (loaded) {
    // Every loaded picture starts with a fresh history, as older records hold patches of another
    // picture. The commands are updated afterwards, from the emptied history.
    Initialize_Patch_History();
    Update_Undo_Redo();
  }
  return loaded;
}

Qualification_Settings ZoomView_Form::Read_Repair_Parameters() {
  // All seven boxes are handed over whichever frame is visible; Run_Repair picks the values its
  // program needs.
  Qualification_Boxes boxes{
      .limits = Qualification_Limits(), .brightness_scale = &*Brightness_Scale_Text, .hue_ratio = &*Hue_Ratio_Text,
      .saturation_ratio = &*Saturation_Ratio_Text, .value_ratio = &*Value_Ratio_Text,
      .hue_offset = &*Hue_Offset_Text, .saturation_scale = &*Saturation_Offset_Text,
      .value_scale = &*Value_Offset_Text};
  return Read_Qualification_Boxes(boxes);
}

// Repairs the pixels inside the outline and records the affected box before and after. The
// repaired pixels go into a new bitmap, which replaces the result only if it could be made.
void ZoomView_Form::Run_Repair(const std::vector<Image_Point>& points, std::int32_t feather) {
  if (points.empty() || Picture_Bitmap == nullptr || Picture_Width <= 0 || Picture_Height <= 0) {
    return;
  }
  Hourglass hourglass;
  // Repairs build on each other: once there is a result, the next one starts from it and not from
  // the picture.
  platform::HBITMAP input = Result_Bitmap != nullptr ? Result_Bitmap : Picture_Bitmap;
  // The records cover the soft edge too, which lies outside the shape.
  const std::vector<Patch_Point> patch =
      Clipped(Patch_Box_Of(points, feather), Picture_Width, Picture_Height);
  const auto count = static_cast<std::int32_t>(patch.size());
  Push_Patch_History(korvo_.Return_Picture_Rotate(Current_Key), Picture_Width, Picture_Height,
                     Picture_Bytes_Per_Pixel, patch, count, input);

  // The mask uses the same soft edge as the patch. A wider one here would change pixels outside
  // the records, which Undo could not bring back.
  std::vector<std::uint8_t> mask = Outline_Weight_Mask(points, Picture_Width, Picture_Height, feather);
  const Qualification_Settings p = Read_Repair_Parameters();
  const auto& r = p.limits;
  platform::HBITMAP repaired = nullptr;
  switch (Repair_Program) {
    case 0:
    case 1:
      // Red eye and blemish change brightness alone: the hue offset and the saturation scale are
      // passed as 0.
      repaired = Create_HSV_Scaled_Masked_Bitmap(input, mask.data(), r[0], r[1], r[2], r[3], r[4],
                                                 r[5], r[6], r[7], r[8], r[9], r[10], r[11], 0,
                                                 0.0f, p.brightness_scale);
      break;
    case 2:
      // Each ratio goes with its own element of Paint_Color: 3 for hue, 4 for saturation, 5 for
      // value.
      repaired = Create_Range_Compressed_Masked_Bitmap(
          input, mask.data(), r[0], r[1], r[2], r[3], r[4], r[5], r[6], r[7], r[8], r[9], r[10],
          r[11], Paint_Color[3], p.hue_ratio, Paint_Color[4], p.saturation_ratio, Paint_Color[5],
          p.value_ratio);
      break;
    case 3:
      // The same operation as for red eye, but with all three amounts taken from the boxes.
      repaired = Create_HSV_Scaled_Masked_Bitmap(input, mask.data(), r[0], r[1], r[2], r[3], r[4],
                                                 r[5], r[6], r[7], r[8], r[9], r[10], r[11],
                                                 p.hue_offset, p.saturation_scale, p.value_scale);
      break;
    default: break;
  }
  // The after-record comes in any case, so that the records stay in pairs; without a repaired
  // bitmap it holds the input's pixels, which restore nothing that differs.
  Push_Patch_History(korvo_.Return_Picture_Rotate(Current_Key), Picture_Width, Picture_Height,
                     Picture_Bytes_Per_Pixel, patch, count,
                     repaired != nullptr ? repaired : input);
  if (repaired != nullptr) Show_Edited_Result(repaired);
  Update_Undo_Redo();
}

// A finished shape either sets the qualification or is repaired with a soft edge of 3, as the
// option says. The selection is cleared in both cases, ready for the next shape.
void ZoomView_Form::Repair_Area(const std::vector<Image_Point>& points) {
  if (Sample_Option->Value()) {
    Qualify_From_Area(points);
  } else {
    Run_Repair(points, 3);
  }
  View().SelectClear(true);
}

void ZoomView_Form::Mode_Double_Click() {
  // Noise and colour shift over the whole picture, without a soft edge.
  if (View().ZoomViewTool() != Rectangle_Tool) return;
  // Red eye and blemish are left out, so they work only inside a drawn shape.
  if (Repair_Program != 2 && Repair_Program != 3) return;
  Run_Repair(Build_Picture_Outline(), 0);
}

std::int32_t ZoomView_Form::Repair_History_Position() {
  // Records come in pairs, so a position is even; the history cannot stand before its first
  // record and stays at 1 when everything is undone, which counts as 0.
  const std::int32_t index = Patch_History_Index();
  // Index 1 becomes 0, so a redo from there goes to 2, the first repair's after-record.
  return index % 2 == 1 ? index - 1 : index;
}

// Moves one repair back for a negative direction, otherwise one forward. With two repairs and the
// position at 4, an undo restores record 3, the second repair's before-record, and leaves the
// position at 2; a redo goes back to 4 and restores that record.
void ZoomView_Form::Step_Repair_History(std::int32_t direction) {
  const std::int32_t index = Repair_History_Position(), count = Patch_History_Count();
  if (direction < 0) {
    if (index <= 1) return;
    // The before-record is odd and serves only for the restore; the second move brings the
    // position back to the end of the previous pair.
    Set_Patch_History_Index(index - 1);
    if (Result_Bitmap != nullptr) {
      Restore_Patch_History(korvo_.Return_Picture_Rotate(Current_Key), Result_Bitmap);
    }
    Set_Patch_History_Index(index - 2);
  } else {
    // A whole pair must lie ahead: with 4 records, position 2 may go on and position 4 may not.
    if (index >= count - 1) return;
    Set_Patch_History_Index(index + 2);
    if (Result_Bitmap != nullptr) {
      Restore_Patch_History(korvo_.Return_Picture_Rotate(Current_Key), Result_Bitmap);
    }
  }
  // The restore writes into the result bitmap itself, so the handle stays the same and the view
  // has to be refreshed to show the change. Without a result only the position has moved.
  if (Result_Bitmap != nullptr) {
    View().set_BitmapHandle(Image_Layer_ID, Result_Bitmap);
    View().Refresh();
  }
}

}  // namespace korvo
