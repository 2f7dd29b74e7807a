// What the Adjust window gives its functions while they run their steps: the pictures and
// bitmaps it owns, the view that shows the picture, its history and its display.
#pragma once

#include "adjust/adjust_pictures.h"

namespace korvo {

class zanZoom_Interface;

class Adjust_Function_Host {
 public:
  virtual ~Adjust_Function_Host() = default;
  // The held pictures: Original, Adjusted and the preview counts.
  virtual Adjust_Pictures& Pictures() = 0;
  // The view that shows the picture (the colour-balance reference view in function 6).
  virtual zanZoom_Interface& Picture_View() = 0;
  // A finished change of a setting: the current settings become a new history state.
  virtual void Push_History_State() = 0;
  // The settings of the shown picture recalled, the history started over with them, and
  // written into the function's controls.
  virtual void Initialize_Picture_History() = 0;
  // Shows Adjusted (or Original) in the view when the window is visible.
  virtual void Show_Result() = 0;
  // True while the window writes settings into controls: change handlers then do nothing.
  virtual bool Setting_Controls() const = 0;
};

}  // namespace korvo
