// Colour mix: the channel mixer's boxes, the mix command and its record in the colour-mix
// history, the mix applied to the picture, and Undo and Redo through the history.
#include <cstdint>

#include "picture_ops/wrappers.h"
#include "zoom_view/zoom_view_form.h"
#include "zoom_view/zoom_view_hourglass.h"

namespace korvo {

namespace {

// The identity record the history starts with: each output its own input at 100 %, the
// luminance row empty, no blend.
constexpr Color_Mix_Values Identity_Record = {100, 0, 0, 100, 0, 100, 0, 100, 0,
                                              0,   100, 100, 0, 0, 0, 0,   0, 0};

}  // namespace

void ZoomView_Form::Create_Mix_Controls() {
  // The matrix fills the mode's place; the grayscale check and the command stand below it.
  platform::Frame& panel = *Color_Mix_Frame;
  panel.set_Height(3720);
  Mix_Boxes.Create_Controls(*this, panel);
  Convert_To_Grayscale_Check = add<platform::CheckBox>(panel, "Convert_To_Grayscale_Check");
  Convert_To_Grayscale_Check->set_Caption("Grayscale");
  Convert_To_Grayscale_Check->set_ToolTipText("Convert color mixed picture to grayscale");
  Convert_To_Grayscale_Check->Move(60, 3300, 1500, 300);
  Color_Mix_Command = add<platform::CommandButton>(panel, "Color_Mix_Command");
  Color_Mix_Command->set_Caption("Mix");
  Color_Mix_Command->set_ToolTipText("Color mix picture");
  Color_Mix_Command->Move(2160, 3240, 1200, 420);
}

void ZoomView_Form::Connect_Mix_Events() {
  Color_Mix_Command->Click.connect([this] { Color_Mix_Picture(); });
}

bool ZoomView_Form::Setup_Color_Mix_Mode() {
  const bool loaded = Setup_Frame_Part(false);
  if (loaded) {
    // The identity in the boxes: each output its own input at 100 %, the luminance row empty.
    Mix_Boxes.Set_Color_Mix_Texts(Identity_Record);
    Initialize_Color_Mix_History();
    Push_Color_Mix_History(Identity_Record, 0);
    Update_Undo_Redo();
  }
  return loaded;
}

void ZoomView_Form::Show_Mix_Values(const Color_Mix_Values& values, bool grayscale) {
  Mix_Boxes.Set_Color_Mix_Texts(values);
  Convert_To_Grayscale_Check->set_Value(grayscale ? platform::vbChecked : platform::vbUnchecked);
}

void ZoomView_Form::Apply_Color_Mix(const Color_Mix_Values& v, bool grayscale) {
  Hourglass hourglass;
  platform::HBITMAP mixed = Create_Color_Mixed_Bitmap(
      Picture_Bitmap, v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9], v[10], v[11],
      v[12], v[13], v[14], v[15], v[16], v[17], grayscale);
  if (mixed == nullptr) return;
  Show_Edited_Result(mixed);
  Update_Undo_Redo();
}

void ZoomView_Form::Color_Mix_Picture() {
  const Color_Mix_Values values = Mix_Boxes.Read_Color_Mix();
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
    View().set_BitmapHandle(Image_Layer_ID, Picture_Bitmap);
    View().Refresh();
  } else {
    Apply_Color_Mix(values, grayscale != 0);
  }
}

}  // namespace korvo
