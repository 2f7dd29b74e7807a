// The Adjust window's making, load, layout, opening and closing.
#include "adjust/adjust_form.h"

#include "adjust/adjust_texts.h"
#include "controls/editing_window_panels.h"
#include "edit_view/zan_zoom.h"
#include "foundation/windows/designed_places.h"
#include "foundation/windows/form_scaling.h"
#include "platform/core/prompter.h"
#include "platform/forms/application.h"
#include "platform/forms/user_control.h"

namespace korvo {

namespace {

// The activity bit 2, the lock &H200 and the strip's drag-source code 4.
// Its controls are made at the design's 12 twips a pixel and scaled by its load.
constexpr Editing_Window_Design Adjust_Design{
    "Korvo-Adjust", 2, 0x200, 4, "Adjusted", Editing_Window_Design::Fit::Keep_Each_Side,
    Design_Pixel_Twips, {}};

// The design: the client area 791 x 569 pixels of a screen of 12 twips per pixel, the tool
// column 290 pixels wide at the left, the preview beside it. Rectangles in design pixels (left,
// top, width, height), made in design twips; the load layout brings them to the screen.
constexpr float Design_Inside_Width = 791;
constexpr float Design_Inside_Height = 569;

}  // namespace

Adjust_Form::Adjust_Form(Korvo_Form_Interface& main_window, Editing_Window_Needs needs,
                         Adjust_Functions::Factory functions)
    : Editing_Window_Frame("Adjust_Form", main_window, std::move(needs), Adjust_Design),
      functions_(std::move(functions)) {
  // The window keeps each picture once, with its bitmaps, in its own list.
  Use_Picture_List(pictures_);
  // The design size is the system's design screen, not the window's own size as made.
  set_Design_From_Form(false);
}

Adjust_Form::~Adjust_Form() {
  if (Loaded()) {
    // The program ends with the window open and its answer given: nothing is asked again.
    Release_Window();
  }
}

void Adjust_Form::create_controls() {
  set_Caption("Korvo Adjust");
  set_KeyPreview(true);
  Size_Inside_To_Design(Design_Inside_Width, Design_Inside_Height);

  Adjust_Tool_Top_Frame = add<platform::Frame>(*this, "Adjust_Tool_Top_Frame");
  Place_At_Design_Pixels(*Adjust_Tool_Top_Frame, {0, 0, 290, 565}, Design_Pixel_Twips);
  Adjust_Function_zanButtonPanel = platform::add_user_control<zanButtonPanel>(
      *this, *Adjust_Tool_Top_Frame, "Adjust_Function_zanButtonPanel", {});
  Place_At_Design_Pixels(*Adjust_Function_zanButtonPanel, {12, 0, 277, 37}, Design_Pixel_Twips);
  Preview_Status_Label = add<platform::Label>(*Adjust_Tool_Top_Frame, "Preview_Status_Label");
  Preview_Status_Label->set_Caption("Preview Status");
  Place_At_Design_Pixels(*Preview_Status_Label, {0, 36, 289, 19}, Design_Pixel_Twips);

  // The function frames: each is moved into the tool column when its function starts.
  const auto function_frame = [this](const char* name, int height) {
    platform::Ctl<platform::Frame> frame = add<platform::Frame>(*this, name);
    frame->set_Caption("");
    frame->set_BorderStyle(0);
    frame->set_Visible(false);
    Place_At_Design_Pixels(*frame, {0, 60, 290, height}, Design_Pixel_Twips);
    return frame;
  };
  Contrast_Optimize_Frame = function_frame("Contrast_Optimize_Frame", 250);
  Gamma_Frame = function_frame("Gamma_Frame", 367);
  Crop_Frame = function_frame("Crop_Frame", 349);
  Scale_Frame = function_frame("Scale_Frame", 340);
  Saturation_Value_Frame = function_frame("Saturation_Value_Frame", 250);
  ColorBalance_Frame = function_frame("ColorBalance_Frame", 346);
  Sharpen_Blur_Frame = function_frame("Sharpen_Blur_Frame", 169);
  ColorBalance_Reference_zanZoom = platform::add_user_control<zanZoom>(
      *this, *ColorBalance_Frame, "ColorBalance_Reference_zanZoom", {});
  Place_At_Design_Pixels(*ColorBalance_Reference_zanZoom, {3, 3, 220, 205}, Design_Pixel_Twips);
  ColorBalance_Select_zanButtonPanel = platform::add_user_control<zanButtonPanel>(
      *this, *ColorBalance_Frame, "ColorBalance_Select_zanButtonPanel", {});
  Place_At_Design_Pixels(*ColorBalance_Select_zanButtonPanel, {230, 3, 55, 170},
                         Design_Pixel_Twips);

  Create_Tool_Bottom_Frame(*this, Bottom_Controls(Save_Undo_zanButtonPanel), Design_Pixel_Twips);
  Place_At_Design_Pixels(*Dialog_Tool_Bottom_Frame, {0, 402, 290, 166}, Design_Pixel_Twips);
  Place_At_Design_Pixels(*Navigate_zanButtonPanel, {0, 129, 208, 37}, Design_Pixel_Twips);
  Make_Tool_Bottom_Lines();

  Make_View({291, 0, 500, 500});
  ColorBalance_Picture = add<platform::PictureBox>(*this, "ColorBalance_Picture");
  ColorBalance_Picture->set_Visible(false);
  Place_At_Design_Pixels(*ColorBalance_Picture, {291, 0, 500, 500}, Design_Pixel_Twips);
  Make_Film_Strip({291, 504, 500, 65});

  Adjust_Histogram_Frame = add<platform::Frame>(*this, "Adjust_Histogram_Frame");
  Adjust_Histogram_Frame->set_Caption("");
  Adjust_Histogram_Frame->set_BorderStyle(0);
  Adjust_Histogram_Frame->set_Visible(false);
  Place_At_Design_Pixels(*Adjust_Histogram_Frame, {0, 198, 290, 148}, Design_Pixel_Twips);
  Original_zanHistogram = platform::add_user_control<zanHistogram>(
      *this, *Adjust_Histogram_Frame, "Original_zanHistogram", {});
  Place_At_Design_Pixels(*Original_zanHistogram, {15, 15, 260, 64}, Design_Pixel_Twips);
  Adjusted_zanHistogram = platform::add_user_control<zanHistogram>(
      *this, *Adjust_Histogram_Frame, "Adjusted_zanHistogram", {});
  Place_At_Design_Pixels(*Adjusted_zanHistogram, {15, 81, 260, 64}, Design_Pixel_Twips);
  Histogram_Data_Label = add<platform::Label>(*Adjust_Histogram_Frame, "Histogram_Data_Label");
  Histogram_Data_Label->set_Caption("");
  Place_At_Design_Pixels(*Histogram_Data_Label, {15, 0, 260, 15}, Design_Pixel_Twips);

  Make_Design_Size_Corner({0, 0, 10, 20}, {0, 0, 10, 10});

  Adjust_Function_zanButtonPanel->ButtonPressed.connect(
      [this](int, int, std::int32_t, std::int32_t id) { Adjust_Function_ButtonPressed(id); });
  Save_Undo_zanButtonPanel->ButtonPressed.connect(
      [this](int, int, std::int32_t, std::int32_t id) { Save_Undo_ButtonPressed(id); });
  Connect_Frame_Events();
  Connect_View_Events();

  // Each function's own controls, in its frame.
  for (std::int32_t number = 1; number <= 8; ++number) {
    if (Adjust_Function* function = functions_.Function(number)) {
      function->Create_Controls(*this, Function_Frame(number));
    }
  }
}

zanZoom_Interface& Adjust_Form::Reference_View() const { return *ColorBalance_Reference_zanZoom; }

void Adjust_Form::Add_View_Anchors(std::vector<Anchor_Entry>& entries) {
  Add_Anchor_Control(entries, *ColorBalance_Picture, 0, 0, 1, 1);
}

void Adjust_Form::Adjust_Dialog(std::int32_t function, const Picture_Keys& keys) {
  Open_Window(function, keys);
}

bool Adjust_Form::Confirm_Abandon_Edits() {
  const std::int32_t modified = pictures_.Modified_Picture_Count();
  return modified < 1 ||
         platform::MsgBox(Abandon_Adjustments_Prompt(modified),
                          platform::vbYesNoCancel | platform::vbDefaultButton2) == platform::vbYes;
}

void Adjust_Form::Window_Unloaded() {
  designed_.Forget();
  current_frame_ = nullptr;  // the frames go with the window
}

}  // namespace korvo
