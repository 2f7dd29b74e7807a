/*
 * Runs the bar's controls and passes what the user does with them to the show's host. The controls
 * are laid out in design units, then rescaled and filled with buttons when the form loads. Button
 * presses and label drags become numbered commands; apart from the select button, the slide the
 * host answers goes through Take_Slide, which rewrites the label or closes the bar. The host may
 * call back into the bar while it handles a command, so closing_ and dragging_ must be set or
 * cleared before the host is called.
 */
#include "main_window/slides/slide_show_control_form.h"

#include <algorithm>
#include <cmath>

#include "foundation/windows/form_scaling.h"
#include "foundation/windows/window_placement.h"
#include "main_window/slides/slide_control_icons.h"
#include "platform/core/colors.h"
#include "platform/forms/application.h"

namespace korvo {

namespace {

// Form_Resize restores and Form_Unload saves under this one key, so a changed text loses the
// remembered position.
constexpr std::string_view Placement_Value = "Korvo-Slide-Control";

// The design, in pixels of the design screen (12 twips each): the client area, the panel of
// five 35 x 33 buttons along the top and the label below it.
constexpr float Design_Twips = 12;
// Five buttons of 35 pixels take 175 of the 187, and the panel's centring deals with the other 12.
// The label ends at 39 + 16 = 55, inside the 58 pixel height.
constexpr int Client_Width_Px = 187;
constexpr int Client_Height_Px = 58;
constexpr int Panel_Height_Px = 37;
constexpr int Label_Top_Px = 39;
constexpr int Label_Width_Px = 150;
constexpr int Label_Height_Px = 16;

struct Bar_Button {
  std::int32_t id;
  const char* tooltip;
  const char* icon;
};

// The ids are the cases of Slide_Control_ButtonPressed, and 3 and 4 are also sent to the host
// unchanged as commands. The first picture and tooltip are only a start: Show_Play_State replaces
// them.
constexpr Bar_Button Bar_Buttons[] = {
    {1, "Play", "IDI_SLIDE_CONTROL_PLAY"},
    {2, "Stop", "IDI_SLIDE_CONTROL_STOP"},
    {3, "Previous slide", "IDI_SLIDE_CONTROL_PREVIOUS"},
    {4, "Next Slide", "IDI_SLIDE_CONTROL_NEXT"},
    {5, "Select slide", "IDI_SLIDE_CONTROL_SELECT"},
};

// Also used as a button id: Form_Unload presses button 2 through this constant.
constexpr std::int32_t Stop_Command = 2;
constexpr std::int32_t Mark_Command = 5;
constexpr std::int32_t Drop_Command = 6;
constexpr std::int32_t Go_To_Command = 7;
constexpr std::int32_t Draw_Command = 8;

}  // namespace

std::string Slide_Label_Text(std::int32_t index, std::int32_t count, bool paused) {
  return "Slide " + std::to_string(index) + " of " + std::to_string(count) +
         (paused ? "(Paused)" : "");
}

// With a width of 150 and 12 slides, x = 75 gives 6, and x = 31.25 gives 2.5, which rounds to 2.
// Both x and width must be in the same unit.
std::int32_t Slide_At_Label_Position(float x, float width, std::int32_t count) {
  if (!(width > 0) || count < 1) return 1;
  const double target = std::nearbyint(double{x} * count / width);
  // Clamping before the cast keeps a pointer dragged far outside the label from producing a number
  // the integer cannot hold; x = 0 gives slide 1.
  return static_cast<std::int32_t>(std::clamp(target, 1.0, static_cast<double>(count)));
}

// Only a reference is kept, so the host must outlive the form.
Slide_Show_Control_Form::Slide_Show_Control_Form(Slide_Show_Host& host)
    : platform::Form("Slide_Show_Control_Form"), host_(host) {}

void Slide_Show_Control_Form::create_controls() {
  set_Caption("Korvo");
  set_BorderStyle(platform::vbFixedSingle);
  // The window's own size uses the real screen's twips, while the controls below use Design_Twips
  // until Form_Load scales them.
  const float tpp = static_cast<float>(platform::Screen::TwipsPerPixelX());
  Move(Left(), Top(), (Client_Width_Px + 2 * border_px()) * tpp,
       (Client_Height_Px + 2 * border_px() + caption_px()) * tpp);

  Slide_Control_zanButtonPanel = platform::add_user_control<zanButtonPanel>(
      *this, *this, "Slide_Control_zanButtonPanel", {});
  Slide_Control_zanButtonPanel->Move(0, 0, Client_Width_Px * Design_Twips,
                                     Panel_Height_Px * Design_Twips);
  Slide_Control_zanButtonPanel->ButtonPressed.connect(
      [this](int button, int shift, std::int32_t state, std::int32_t id) {
        Slide_Control_ButtonPressed(button, shift, state, id);
      });

  Slide_n_of_m_Label = add<platform::Label>(*this, "Slide_n_of_m_Label");
  Slide_n_of_m_Label->set_Caption("n of m");
  Slide_n_of_m_Label->set_Alignment(platform::vbCenter);
  Slide_n_of_m_Label->set_ToolTipText("Left drag to jump to particular slide");
  Slide_n_of_m_Label->Move(0, Label_Top_Px * Design_Twips, Label_Width_Px * Design_Twips,
                           Label_Height_Px * Design_Twips);
  Slide_n_of_m_Label->MouseDown.connect(
      [this](int button, int, float x, float) { Label_Mouse(button, x, false); });
  // Moves count only after a press on the label has set dragging_, so a pointer merely passing
  // over changes nothing.
  Slide_n_of_m_Label->MouseMove.connect([this](int button, int, float x, float) {
    if (dragging_) Label_Mouse(button, x, false);
  });
  Slide_n_of_m_Label->MouseUp.connect(
      [this](int button, int, float x, float) { Label_Mouse(button, x, true); });
}

void Slide_Show_Control_Form::Form_Load() {
  Scale_Form_From_Design(*this);
  // Taken after the scaling, because Form_Resize forces the window back to exactly these sizes.
  fixed_width_ = Width();
  fixed_height_ = Height();
  // The controls were laid out on the design screen: they follow the screen's pixel size.
  const float design = Design_Twips_Per_Pixel() > 0 ? Design_Twips_Per_Pixel() : Design_Twips;
  // At 15 twips per pixel and a design of 12 the factor is 1.25: the panel's 187 * 12 = 2244 twips
  // become 2805, again 187 pixels.
  const float factor = static_cast<float>(platform::Screen::TwipsPerPixelX()) / design;
  Scale_Control(*Slide_Control_zanButtonPanel, factor, factor, factor, factor);
  Scale_Control(*Slide_n_of_m_Label, factor, factor, factor, factor);

  zanButtonPanel& panel = *Slide_Control_zanButtonPanel;
  // Automatic painting stays off until the settings and all the buttons are in place.
  panel.set_AutoPaint(false);
  panel.Clear_Buttons();
  panel.set_HorizontalOffset(0);
  panel.set_CenterButtonsHorizontal(true);
  panel.set_CenterButtonsVertical(true);
  panel.set_ButtonMode(0);
  panel.set_DisplayStyle(0);
  panel.set_ButtonWidth(35);
  panel.set_ButtonHeight(33);
  panel.set_HorizontalSpacing(0);
  panel.set_PanelColor(BackColor());
  for (const Bar_Button& button : Bar_Buttons) {
    panel.Add_Button(button.id, button.tooltip, Slide_Control_Icon_Picture(button.icon));
  }
  panel.set_AutoPaint(true);

  platform::Label& label = *Slide_n_of_m_Label;
  // Centred only now, since the label's width has just been scaled; the lower bound keeps its left
  // edge inside a narrow window.
  label.set_Left(std::max(0.0f, (ScaleWidth() - label.Width()) / 2));
}

void Slide_Show_Control_Form::Form_Resize() {
  if (!Bar_Placement_Restored) {
    // Set before the restore, so that a resize raised by the restore itself does not start another
    // one.
    Bar_Placement_Restored = true;
    Restore_Window_Placement(*this, Placement_Value, static_cast<std::int16_t>(fixed_width_),
                             static_cast<std::int16_t>(fixed_height_));
    return;
  }
  if (WindowState() == platform::vbMinimized) return;
  if (Width() != fixed_width_ || Height() != fixed_height_) {
    Move(Left(), Top(), fixed_width_, fixed_height_);
  }
}

void Slide_Show_Control_Form::Form_Unload(bool& /*Cancel*/) {
  // However the bar closes, the show ends with it, as after a press of Stop.
  closing_ = true;
  // The host answers a stop with 0, which leads to Form_Erase; closing_ makes that call return
  // instead of unloading again. After a press of the Stop button the host can therefore receive
  // the command twice.
  Slide_Control_ButtonPressed(1, 0, 0, Stop_Command);
  // A bar that never got as far as restoring its placement does not overwrite the stored one.
  // Clearing the flag afterwards lets the next load restore again.
  if (Bar_Placement_Restored) Save_Window_Placement(*this, Placement_Value);
  Bar_Placement_Restored = false;
  closing_ = false;
}

void Slide_Show_Control_Form::Form_Display(std::int32_t Slide_Index, std::int32_t Slide_Count,
                                           bool Start_In_Play_Mode) {
  // Loading comes first because the picture and label calls below need the controls to exist.
  Load();
  Bar_Slide_Index = Slide_Index;
  Bar_Slide_Count = Slide_Count;
  Bar_Play_State = Start_In_Play_Mode ? 0 : 1;
  Show_Play_State();
  Write_Label(Bar_Slide_Index);
  host_.Slide_Show_Control(Draw_Command, 0);
  // The show may have ended while it drew (nothing left to show).
  if (Loaded()) Show(platform::vbModal);
}

void Slide_Show_Control_Form::Set_Slide_Index(std::int32_t Slide_Index) {
  Bar_Slide_Index = Slide_Index;
  // During a drag the label keeps showing the drag's target; the new index is stored all the same.
  if (Loaded() && !dragging_) Write_Label(Bar_Slide_Index);
}

void Slide_Show_Control_Form::Set_Slide_Count(std::int32_t Slide_Count) {
  Bar_Slide_Count = Slide_Count;
  if (Loaded()) Write_Label(Bar_Slide_Index);
}

void Slide_Show_Control_Form::Form_Erase() {
  // An unload already under way finishes by itself.
  if (closing_ || !Loaded()) return;
  Unload();
}

// The picture and tooltip name what the next press will do, not the current state.
void Slide_Show_Control_Form::Show_Play_State() {
  zanButtonPanel& panel = *Slide_Control_zanButtonPanel;
  const bool playing = Bar_Play_State == 0;
  panel.set_Picture(1, Slide_Control_Icon_Picture(playing ? "IDI_SLIDE_CONTROL_PAUSE"
                                                          : "IDI_SLIDE_CONTROL_PLAY"));
  panel.set_Tooltip(1, playing ? "Pause" : "Play");
}

// The index is a parameter because a drag shows slides that are not the stored one.
void Slide_Show_Control_Form::Write_Label(std::int32_t index) {
  platform::Label& label = *Slide_n_of_m_Label;
  label.set_Caption(Slide_Label_Text(index, Bar_Slide_Count, Bar_Play_State == 1));
  const bool selected = host_.Slide_Show_Test_Slide_Selected(index);
  label.set_BackColor(selected ? platform::vbHighlight : platform::vbButtonFace);
  label.set_ForeColor(selected ? platform::vbHighlightText : platform::vbButtonText);
  label.Refresh();
}

void Slide_Show_Control_Form::Take_Slide(std::int32_t index) {
  Bar_Slide_Index = index;
  if (index < 1) {
    Form_Erase();
  } else if (Loaded()) {
    Write_Label(Bar_Slide_Index);
  }
}

void Slide_Show_Control_Form::Slide_Control_ButtonPressed(int /*Button*/, int Shift,
                                                          std::int32_t /*Button_State*/,
                                                          std::int32_t Button_ID) {
  switch (Button_ID) {
    case 1:
      // The new state is itself the command: a press while playing turns 0 into 1 and sends 1. It
      // is changed before Take_Slide so that the label gains or loses "(Paused)" at once.
      Bar_Play_State = Bar_Play_State == 0 ? 1 : 0;
      if (Loaded()) Show_Play_State();
      Take_Slide(host_.Slide_Show_Control(Bar_Play_State, 0));
      break;
    case 2:
      Take_Slide(host_.Slide_Show_Control(Stop_Command, 0));
      break;
    case 3:
    case 4:
      Take_Slide(host_.Slide_Show_Control(Button_ID, 0));
      break;
    case 5: {
      // The stored slide stays; the label shows the slide's new selection state.
      host_.Slide_Show_Control((Shift & 1) != 0 ? Drop_Command : Mark_Command, 0);
      if (Loaded() && !closing_) Write_Label(Bar_Slide_Index);
      break;
    }
    default:
      break;
  }
}

void Slide_Show_Control_Form::Label_Mouse(int button, float x, bool release) {
  if (button != 1) return;
  const std::int32_t target =
      Slide_At_Label_Position(x, Slide_n_of_m_Label->Width(), Bar_Slide_Count);
  if (!release) {
    dragging_ = true;
    Write_Label(target);
    return;
  }
  // Cleared before the command, so that a Set_Slide_Index call from the host during the jump can
  // write the label again. Until this release the drag has changed only the label, not the stored
  // slide.
  dragging_ = false;
  Take_Slide(host_.Slide_Show_Control(Go_To_Command, target));
}

}  // namespace korvo
