// Design size and control scaling, shared by every window of the program.
//
// The windows were laid out for a design screen of 800 x 600 pixels at 12 twips per pixel.
// Set_Design_Size records, once at start-up, what that design screen measures in twips on the
// screen in use (the design metrics, process-wide). Each window then learns its design size
// when it loads (Scale_Form_From_Design) and uses it to lay out its controls and as its
// minimum size; Scale_Control moves and sizes one control by four factors.
//
// Everything runs on the user-interface thread.
#pragma once

#include <cstdint>

namespace platform {
class Control;
class Form;
}  // namespace platform

namespace korvo {

// Sets the design metrics: the design screen's width and height in pixels, each times the
// screen's twips per pixel on that axis and rounded to whole twips, and the design's twips per
// pixel as given. The start-up passes 800, 600 and 12.
void Set_Design_Size(std::int32_t width_pixels, std::int32_t height_pixels,
                     std::int32_t twips_per_pixel);

// The design metrics; 0 until Set_Design_Size has run.
std::int32_t Design_Screen_Width();
std::int32_t Design_Screen_Height();
std::int32_t Design_Screen_Twips_Per_Pixel();

// Gives a loading window its design size. A window whose Design_From_Form is true was laid
// out at its own loaded size: that size becomes its design width and height. Otherwise its
// design size is the design screen's, or on an axis where that metric is 0 its own size. Its
// design twips per pixel becomes the design metric in both cases.
void Scale_Form_From_Design(platform::Form& window);

// The window's pixel in its own units: one pixel converted by the window's own scale into
// twips, rounded to whole twips (halves to even): 15 at 96 dots per inch, 12 at 120, 10 at 144.
float Pixel_Twips(const platform::Form& window);

// The factor that keeps a window laid out in design twips at its designed pixel size: the
// window's pixel in twips over its Design_Twips_Per_Pixel, divided in double precision and
// handed on as single precision (1.25 at 96 dots per inch, 1 at 120, 0.8333 at 144 for a
// design of 12). A window whose design twips per pixel is not yet set (0) gets 1.
float Design_Scale_Factor(const platform::Form& window);

// Moves and sizes a control by factors, in the order top, left, height, width:
//   - check boxes and option buttons move (their size follows the caption);
//   - combo boxes move and widen (their height follows the font);
//   - lines scale their upper or left end as a position and their extent as a size, so a
//     line drawn from right to left keeps its direction;
//   - any other control moves and sizes in one step.
// A runtime error from the control (a factor that makes a size negative raises 380) leaves
// the control as it stood at that step and is not passed on.
void Scale_Control(platform::Control& control, float top_factor, float left_factor,
                   float height_factor, float width_factor);

}  // namespace korvo
