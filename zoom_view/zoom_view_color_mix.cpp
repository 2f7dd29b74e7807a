// Colour mix: the channel mixer's boxes, the mix command and its record in the colour-mix
// history, the mix applied to the picture, and Undo and Redo through the history.
#include <cstdint>

#include "foundation/windows/entry_fields.h"
#include "picture_ops/wrappers.h"
#include "zoom_view/zoom_view_form.h"
#include "zoom_view/zoom_view_hourglass.h"

namespace korvo {

namespace {

using platform::Ctl;
using platform::TextBox;

constexpr std::int32_t Color_Mix_Mode = 7;
constexpr platform::OLE_COLOR Red_Tint = 0x8080FFu, Green_Tint = 0x80FF80u, Blue_Tint = 0xFF8080u;

// The box index of a channel code: 1 red, 2 green, 3 blue, 0 luminance; -1 for another code.
int Row_Index(std::int32_t code) {
  switch (code) {
    case 1: return 1;
    case 2: return 2;
    case 4: return 3;
    case 8: return 0;
    default: return -1;
  }
}

// The identity record the history starts with: each output its own input at 100 %, the
// luminance row empty.
constexpr Color_Mix_Values Identity_Record = {100, 0, 0, 100, 0, 100, 0, 100, 0,
                                              0,   100, 100, 0, 0, 0, 0,   0, 0};

}  // namespace

void ZoomView_Form::Create_Mix_Controls() {
  platform::Frame& panel = *Color_Mix_Frame;
  const char* channels[] = {"Luminance", "Red", "Green", "Blue"};
  const char* mixed[] = {"luminance", "red", "green", "blue"};
  // Column headings over the contributions.
  const char* sources[] = {"Red", "Green", "Blue", "Scale"};
  for (int column = 0; column < 4; ++column) {
    Ctl<platform::Label> heading = add<platform::Label>(panel, "Mix_Heading_Label", column);
    heading->set_Caption(sources[column]);
    heading->Move(900 + static_cast<float>(column) * 630, 120, 600, 240);
  }
  // The rows top to bottom: red, green, blue, then luminance.
  const int order[] = {1, 2, 3, 0};
  for (int row = 0; row < 4; ++row) {
    const int index = order[row];
    const float top = 420 + static_cast<float>(row) * 420;
    Ctl<platform::Frame>& frame = Mix_Color_Frame[static_cast<std::size_t>(index)];
    frame = add<platform::Frame>(panel, "Mix_Color_Frame", index);
    frame->set_Caption("");
    frame->set_BorderStyle(0);
    frame->Move(60, top, 3360, 360);
    Ctl<platform::Label> name = add<platform::Label>(*frame, "Mix_Color_Label", index);
    name->set_Caption(channels[index]);
    name->Move(0, 60, 800, 240);
    std::array<Ctl<TextBox>*, 4> boxes = {&Mix_Red_Text[static_cast<std::size_t>(index)],
                                          &Mix_Green_Text[static_cast<std::size_t>(index)],
                                          &Mix_Blue_Text[static_cast<std::size_t>(index)],
                                          &Mix_Scale_Text[static_cast<std::size_t>(index)]};
    const char* names[] = {"Mix_Red_Text", "Mix_Green_Text", "Mix_Blue_Text", "Mix_Scale_Text"};
    for (int column = 0; column < 4; ++column) {
      Ctl<TextBox>& box = *boxes[static_cast<std::size_t>(column)];
      box = add<TextBox>(*frame, names[column], index);
      box->Move(840 + static_cast<float>(column) * 630, 30, 600, 285);
      box->set_ToolTipText(column < 3 ? std::string(sources[column]) + " contribution to mixed " +
                                            mixed[index] + " (-200 to 200)"
                                      : std::string("Scale mixed ") + mixed[index] +
                                            " (-200 to 200)");
    }
  }
  Ctl<platform::Label> apply = add<platform::Label>(panel, "Mix_Apply_Label");
  apply->set_Caption("Apply");
  apply->Move(60, 2160, 800, 240);
  Luminance_Blend_Combo = add<platform::ComboBox>(panel, "Luminance_Blend_Combo");
  Luminance_Blend_Combo->Move(900, 2100, 1230, 315);
  Mix_Apply_Text = add<TextBox>(panel, "Mix_Apply_Text");
  Mix_Apply_Text->set_ToolTipText("Blend mixed luminance with mixed color (0 to 100)");
  Mix_Apply_Text->Move(2160, 2100, 600, 285);
  Convert_To_Grayscale_Check = add<platform::CheckBox>(panel, "Convert_To_Grayscale_Check");
  Convert_To_Grayscale_Check->set_Caption("Grayscale");
  Convert_To_Grayscale_Check->set_ToolTipText("Convert color mixed picture to grayscale");
  Convert_To_Grayscale_Check->Move(60, 2550, 1500, 300);
  Color_Mix_Command = add<platform::CommandButton>(panel, "Color_Mix_Command");
  Color_Mix_Command->set_Caption("Mix");
  Color_Mix_Command->set_ToolTipText("Color mix picture");
  Color_Mix_Command->Move(2160, 2490, 1200, 420);
}

void ZoomView_Form::Connect_Mix_Events() {
  Color_Mix_Command->Click.connect([this] { Color_Mix_Picture(); });
  for (std::size_t i = 0; i < 4; ++i) {
    const std::pair<TextBox*, platform::OLE_COLOR> tinted[] = {
        {&*Mix_Red_Text[i], Red_Tint}, {&*Mix_Green_Text[i], Green_Tint},
        {&*Mix_Blue_Text[i], Blue_Tint}};
    for (const auto& [box, tint] : tinted) {
      box->GotFocus.connect([box = box] { Set_Entry_Color(*box, 1); });
      box->LostFocus.connect([box = box, tint = tint] { box->set_BackColor(tint); });
    }
    TextBox* scale = &*Mix_Scale_Text[i];
    scale->GotFocus.connect([scale] { Set_Entry_Color(*scale, 1); });
    scale->LostFocus.connect([scale] { Set_Entry_Color(*scale, 0); });
  }
  TextBox* apply = &*Mix_Apply_Text;
  apply->GotFocus.connect([apply] { Set_Entry_Color(*apply, 1); });
  apply->LostFocus.connect([apply] { Set_Entry_Color(*apply, 0); });
  platform::ComboBox* blend = &*Luminance_Blend_Combo;
  blend->GotFocus.connect([blend] { Set_Entry_Color(*blend, 1); });
  blend->DropDown.connect([blend] { Set_Entry_Color(*blend, 1); });
  blend->LostFocus.connect([blend] { Set_Entry_Color(*blend, 0); });
}

void ZoomView_Form::Tint_Mix_Boxes() {
  for (std::size_t i = 0; i < 4; ++i) {
    Mix_Red_Text[i]->set_BackColor(Red_Tint);
    Mix_Green_Text[i]->set_BackColor(Green_Tint);
    Mix_Blue_Text[i]->set_BackColor(Blue_Tint);
    Set_Entry_Color(*Mix_Scale_Text[i], 0);
  }
  Set_Entry_Color(*Mix_Apply_Text, 0);
  Set_Entry_Color(*Luminance_Blend_Combo, 0);
  Luminance_Blend_Combo->Clear();
  const std::pair<const char*, std::int32_t> items[] = {{"Normal", 1}, {"Lighten", 2}, {"Darken", 3}};
  for (const auto& [item, data] : items) {
    Luminance_Blend_Combo->AddItem(item);
    Luminance_Blend_Combo->set_ItemData(Luminance_Blend_Combo->NewIndex(), data);
  }
  Luminance_Blend_Combo->set_ListIndex(0);
}

bool ZoomView_Form::Setup_Color_Mix_Mode() {
  const bool loaded = Setup_Frame_Part(false);
  if (loaded) {
    for (std::size_t i = 0; i < 4; ++i) {
      Mix_Red_Text[i]->set_Text("");
      Mix_Green_Text[i]->set_Text("");
      Mix_Blue_Text[i]->set_Text("");
      Mix_Scale_Text[i]->set_Text("100");
    }
    Mix_Red_Text[1]->set_Text("100");
    Mix_Green_Text[2]->set_Text("100");
    Mix_Blue_Text[3]->set_Text("100");
    Mix_Scale_Text[0]->set_Text("");
    Mix_Apply_Text->set_Text("");
    Initialize_Color_Mix_History();
    Push_Color_Mix_History(Identity_Record, 0);
    Update_Undo_Redo();
  }
  return loaded;
}

bool ZoomView_Form::Read_Mix_Row(std::int32_t code, Mix_Row& row) {
  const int index = Row_Index(code);
  if (index < 0) return false;
  const auto i = static_cast<std::size_t>(index);
  row = Read_Mix_Row_Texts(Mix_Red_Text[i]->Text(), Mix_Green_Text[i]->Text(),
                           Mix_Blue_Text[i]->Text(), Mix_Scale_Text[i]->Text());
  return true;
}

Mix_Blend ZoomView_Form::Read_Mix_Blend() {
  const int selected = Luminance_Blend_Combo->ListIndex();
  const std::int32_t data = selected >= 0 ? Luminance_Blend_Combo->ItemData(selected) : 0;
  return Read_Mix_Blend_Values(data, Mix_Apply_Text->Text());
}

void ZoomView_Form::Show_Mix_Values(const Color_Mix_Values& values, bool grayscale) {
  const int order[] = {1, 2, 3, 0};  // the record's rows: red, green, blue, luminance
  for (int row = 0; row < 4; ++row) {
    const auto i = static_cast<std::size_t>(order[row]);
    const auto v = [&](int column) { return values[static_cast<std::size_t>(row * 4 + column)]; };
    Mix_Red_Text[i]->set_Text(Mix_Box_Text(v(0)));
    Mix_Green_Text[i]->set_Text(Mix_Box_Text(v(1)));
    Mix_Blue_Text[i]->set_Text(Mix_Box_Text(v(2)));
    Mix_Scale_Text[i]->set_Text(Mix_Box_Text(v(3)));
  }
  for (int item = 0; item < Luminance_Blend_Combo->ListCount(); ++item) {
    if (Luminance_Blend_Combo->ItemData(item) == values[16]) {
      Luminance_Blend_Combo->set_ListIndex(item);
      break;
    }
  }
  Mix_Apply_Text->set_Text(Mix_Box_Text(values[17]));
  Convert_To_Grayscale_Check->set_Value(grayscale ? platform::vbChecked : platform::vbUnchecked);
}

void ZoomView_Form::Apply_Color_Mix(const Color_Mix_Values& v, bool grayscale) {
  Hourglass hourglass;
  platform::HBITMAP mixed = Create_Color_Mixed_Bitmap(
      Picture_Bitmap, v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9], v[10], v[11],
      v[12], v[13], v[14], v[15], v[16], v[17], grayscale);
  if (mixed == nullptr) return;
  // The view takes the new result before the old one goes.
  platform::HBITMAP old_result = Result_Bitmap;
  Result_Bitmap = mixed;
  View().set_BitmapHandle(-2, Result_Bitmap);
  Delete_Bitmap(old_result);
  View().Refresh();
  Update_Undo_Redo();
}

void ZoomView_Form::Color_Mix_Picture() {
  Color_Mix_Values values{};
  const std::int32_t codes[] = {1, 2, 4, 8};
  for (std::size_t row = 0; row < 4; ++row) {
    Mix_Row read;
    Read_Mix_Row(codes[row], read);
    values[row * 4] = read.Red;
    values[row * 4 + 1] = read.Green;
    values[row * 4 + 2] = read.Blue;
    values[row * 4 + 3] = read.Scale;
  }
  const Mix_Blend blend = Read_Mix_Blend();
  values[16] = blend.Mode;
  values[17] = blend.Amount;
  const bool grayscale = Convert_To_Grayscale_Check->Value() == platform::vbChecked;
  // The record goes into the history even when the mix then fails.
  Push_Color_Mix_History(values, grayscale ? -1 : 0);
  Apply_Color_Mix(values, grayscale);
  Update_Undo_Redo();
  Focus_Zoom_View();
}

void ZoomView_Form::Step_Color_Mix_History(std::int32_t direction) {
  const std::int32_t index = Color_Mix_History_Index() + (direction < 0 ? -1 : 1);
  if (index < 1 || index > Color_Mix_History_Count()) return;
  Set_Color_Mix_History_Index(index);
  Color_Mix_Values values{};
  std::int16_t grayscale = 0;
  Recall_Color_Mix_History(values, grayscale);
  Show_Mix_Values(values, grayscale != 0);
  if (index == 1) {
    View().set_BitmapHandle(-2, Picture_Bitmap);
    View().Refresh();
  } else {
    Apply_Color_Mix(values, grayscale != 0);
  }
}

}  // namespace korvo
