// What the Wand window gives the parts of it that live in classes of their own (the tool
// area, the wand settings, the paint settings, the saving buttons): its view, its current
// function and picture,
// its set-up guard, its layout measures, its bottom panels and the main window. The window
// implements it; tests implement it over a test form and a recording view.
#pragma once

#include <cstdint>
#include <vector>

namespace platform {
class Frame;
class Label;
}  // namespace platform

namespace korvo {

class Korvo_Form_Interface;
class zanButtonPanel;
class zanZoom_Interface;

class Wand_Host {
 public:
  virtual ~Wand_Host() = default;

  // The editing view the selection is built in (Preview_zanZoom).
  virtual zanZoom_Interface& View() const = 0;
  // Gives the view the input focus; may fail (raise) while the window is hidden.
  virtual void Focus_View() = 0;
  // The function shown, 1 to 10.
  virtual std::int32_t Current_Function() const = 0;
  // The key of the picture shown (0 for none).
  virtual std::int32_t Current_Picture_Key() const = 0;
  // The current picture's width and height in pixels, as the view has it (0 for none).
  virtual std::int32_t Picture_Width() const = 0;
  virtual std::int32_t Picture_Height() const = 0;
  // True while the window writes its own parameter controls: their change handlers then
  // send nothing to the view.
  virtual bool Parameter_Setup_Active() const = 0;
  virtual void set_Parameter_Setup_Active(bool active) = 0;
  // F: the form's twips per screen pixel over the 12 twips per pixel the controls were
  // designed at (1.25 on a screen of 15 twips per pixel).
  virtual float Pixel_Factor() const = 0;
  // The width of Dialog_Tool_Bottom_Frame, in the form's units (twips): the right edge the
  // tool panels are widened to before they size themselves to their buttons.
  virtual float Bottom_Frame_Width() const = 0;
  // The sample size chosen under "Sample": 0 for 1 x 1, 1 for 3 x 3, 2 for 5 x 5.
  virtual std::int32_t Return_Sample_Radius() const = 0;
  // Preview_zanButtonPanel (1 "Preview original", 2 "Preview adjusted").
  virtual zanButtonPanel& Preview_Panel() = 0;
  // Shows the edited picture with the function's effect previewed through the selection:
  // "Preview adjusted" and the effect-preview button down (the ants as they were), the
  // preview status naming it. Nothing changes when the view shows it already.
  virtual void Show_Edited_Picture() = 0;
  // FilmStrip_zanButtonPanel, whose button IDs are picture keys.
  virtual zanButtonPanel& Film_Strip() = 0;
  virtual Korvo_Form_Interface& Main_Window() = 0;
  // Picture_Information_Frame and its two labels, Picture_Position_RGB_Label and
  // Picture_Position_HSV_Label.
  virtual platform::Frame& Picture_Information_Frame() = 0;
  virtual platform::Label& Picture_Position_RGB_Label() = 0;
  virtual platform::Label& Picture_Position_HSV_Label() = 0;
};

}  // namespace korvo

namespace korvo {

struct RGB_HSV_Range;

// Gives the view the input focus so that keys reach it again after a click on an option of
// the tool area; a failure (the window hidden, say) is ignored.
void Focus_Preview(Wand_Host& host);

// The picture information (editing_window/picture_information.h) of the host's view and
// controls at (x, y), averaged over the sample size (radius 0, 1 or 2); the window shows it
// through the editing-window frame, its parts' tests through this.
void Show_Picture_Information(Wand_Host& host, std::int32_t x, std::int32_t y,
                              std::int32_t radius);

// Low, central and high values of each component of the view's picture layer inside a
// sampled outline (points as x, y pairs, closed as the view reports it), over a mask of the
// picture's size; an outline that encloses no pixel, or no picture, measures nothing (lows 255,
// hue low 359, centres and highs 0).
RGB_HSV_Range Measure_Sample_Area(Wand_Host& host, const std::vector<std::int32_t>& points,
                                  std::int32_t count);

}  // namespace korvo
