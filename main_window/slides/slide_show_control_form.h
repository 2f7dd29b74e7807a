// Slide_Show_Control_Form: the small window titled "Korvo" shown modal while a slide show
// runs. Five picture buttons (play or pause, stop, previous slide, next slide, select slide)
// and a label "Slide 3 of 12" ("Slide 3 of 12(Paused)" while paused) below them. Every button
// sends a command to the show (Slide_Show_Host) and takes the slide it answers as the shown
// one; dragging along the label with the left button shows the slide under the pointer and
// jumps there on release. The show's timer moves the bar on through Set_Slide_Index.
//
// The label has the highlight colours while the shown slide's picture is selected, the
// button-face colours otherwise. The bar cannot be resized; it reopens where it was last closed
// (placement "Korvo-Slide-Control"). Closing it in any way ends the show: its unload sends the
// stop command, as the Stop button does.
#pragma once

#include <cstdint>
#include <string>

#include "controls/button_panel.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"

namespace korvo {

// What the bar asks of the running show.
class Slide_Show_Host {
 public:
  virtual ~Slide_Show_Host() = default;
  // Performs a command (0 play, 1 pause toggle, 2 stop, 3 previous, 4 next, 5 mark, 6 drop,
  // 7 go to new_index, 8 draw again); the shown slide afterwards, 0 when the show ended.
  virtual std::int32_t Slide_Show_Control(std::int32_t command, std::int32_t new_index) = 0;
  // True when the slide's picture is selected.
  virtual bool Slide_Show_Test_Slide_Selected(std::int32_t index) = 0;
};

// "Slide 3 of 12", with "(Paused)" appended directly while paused.
std::string Slide_Label_Text(std::int32_t index, std::int32_t count, bool paused);

// The slide a drag along the label points at: x * count / width brought to the nearest whole
// number (halves to even), kept within 1 .. count. 1 for a label without width.
std::int32_t Slide_At_Label_Position(float x, float width, std::int32_t count);

class Slide_Show_Control_Form final : public platform::Form {
 public:
  explicit Slide_Show_Control_Form(Slide_Show_Host& host);

  // Loads the bar with the slide and the count, playing (pause icon) or paused (play icon),
  // has the show draw its current picture again, then shows the bar modal. Returns when the
  // bar has closed.
  void Form_Display(std::int32_t Slide_Index, std::int32_t Slide_Count, bool Start_In_Play_Mode);
  void Set_Slide_Index(std::int32_t Slide_Index);
  void Set_Slide_Count(std::int32_t Slide_Count);
  // Closes the bar (nothing when it is not loaded or already closing).
  void Form_Erase();

  std::int32_t Bar_Slide_Index = 0;
  std::int32_t Bar_Slide_Count = 0;
  std::int32_t Bar_Play_State = 0;  // 0 playing, 1 paused: also the command button 1 sends
  bool Bar_Placement_Restored = false;

  platform::Ctl<zanButtonPanel> Slide_Control_zanButtonPanel;
  platform::Ctl<platform::Label> Slide_n_of_m_Label;

  // The panel's ButtonPressed (public so tests can press with Shift held).
  void Slide_Control_ButtonPressed(int Button, int Shift, std::int32_t Button_State,
                                   std::int32_t Button_ID);

 protected:
  void create_controls() override;
  void Form_Load() override;
  void Form_Resize() override;
  void Form_Unload(bool& Cancel) override;

 private:
  void Show_Play_State();
  void Write_Label(std::int32_t index);
  // The returned slide becomes the shown one; below 1 the bar closes.
  void Take_Slide(std::int32_t index);
  void Label_Mouse(int button, float x, bool release);

  Slide_Show_Host& host_;
  float fixed_width_ = 0, fixed_height_ = 0;
  bool closing_ = false;
  bool dragging_ = false;
};

}  // namespace korvo
