// What the Adjust window gives its functions while they run their steps: the pictures and
// bitmaps it owns, the view that shows the picture, its history and its display.
#pragma once

#include <cstdint>

#include "adjust/adjust_pictures.h"

namespace platform {
class Control;
class Form;
class Frame;
class Label;
class PictureBox;
}  // namespace platform

namespace korvo {

class Adjust_Function;
class zanButtonPanel;
class zanHistogram;
class Korvo_Form_Interface;
class zanZoom_Interface;

// The window's controls that functions share: the window itself (functions make their controls
// with it), the tool column's top frame, the histogram frame with its two histograms and data
// label, and the preview view, as the view and as the control it is. Valid while the window is
// loaded.
struct Adjust_Shared_Controls {
  platform::Form& form;
  platform::Frame& tool_top_frame;
  platform::Frame& histogram_frame;
  zanHistogram& original_histogram;
  zanHistogram& adjusted_histogram;
  platform::Label& histogram_data_label;
  zanZoom_Interface& preview_view;
  platform::Control& preview_control;
};

// The colour-balance controls the window makes: the grid box in the preview view's place, the
// reference view and the axis-pair panel in the function's frame, and the preview switch (button
// 1 "Preview original"). Null in a host without them.
struct Adjust_Balance_Controls {
  platform::PictureBox* grid = nullptr;
  zanZoom_Interface* reference_view = nullptr;
  zanButtonPanel* axis_panel = nullptr;
  zanButtonPanel* preview_panel = nullptr;
};

class Adjust_Function_Host {
 public:
  virtual ~Adjust_Function_Host() = default;
  // The main window, through which the shown picture's record (its resolutions) is reached;
  // null for a host without one.
  virtual Korvo_Form_Interface* Main_Window() { return nullptr; }
  // The held pictures: Original, Adjusted and the preview counts.
  virtual Adjust_Pictures& Pictures() = 0;
  // The view that shows the picture: the window's view, or under colour balance (function 6)
  // its reference view.
  virtual zanZoom_Interface& Shown_Picture_View() = 0;
  // A finished change of a setting: the current settings become a new history state.
  virtual void Push_History_State() = 0;
  // The settings of the shown picture recalled, the history started over with them, and
  // written into the function's controls.
  virtual void Initialize_Picture_History() = 0;
  // Shows Adjusted (or Original) in the view when the window is visible.
  virtual void Show_Result() = 0;
  // True while the window writes settings into controls: change handlers then do nothing.
  virtual bool Setting_Controls() const = 0;
  // True while the window sets itself up as it opens (its own writes into controls then
  // compute nothing).
  virtual bool Setting_Up() const = 0;
  // The function that runs now (null before any has started).
  virtual const Adjust_Function* Active_Function() const = 0;
  // The half-width k of the square of (2k + 1) x (2k + 1) pixels a sample averages: the index
  // of the first chosen "Sample" option, 0 when none is chosen.
  virtual std::int32_t Return_Sample_Radius() const = 0;
  virtual Adjust_Shared_Controls Shared_Controls() = 0;
  virtual Adjust_Balance_Controls Balance_Controls() { return {}; }
};

}  // namespace korvo
