// What the Adjust window knows of each of its eight functions (1 contrast optimise, 2 gamma and
// levels, 3 crop, 4 scale, 5 saturation and value, 6 colour balance, 7 sharpen, 8 blur): the
// script item its settings are kept and stored as, and the steps the window runs it through.
// The window and its history reach a function only through this interface, so a test can give
// the window a function of its own.
//
// Steps: the window runs Initialize when the function starts, Preview after a picture is
// loaded for it and after undo and redo, Show_Settings after its settings were set from an item.
// Controls: a function makes its own controls in its parameter frame each time the window
// loads (they go when it unloads), and receives the editing view's events while it is the
// active function.
//
// Settings: a function keeps its current settings itself. Parse_Item takes them from an item
// text (a stored item, or a state of the history), Build_Item makes the text of the current
// ones, Set_Default_Settings gives the settings of a picture without a stored item.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform {
class Frame;
}

namespace korvo {

class Adjust_Function_Host;

// What a function's defaults may depend on: the shown picture's size and its resolutions in
// dots per inch as the main window records them.
struct Adjust_Picture_Facts {
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::int32_t horizontal_resolution = 0;
  std::int32_t vertical_resolution = 0;
};

class Adjust_Function {
 public:
  virtual ~Adjust_Function() = default;

  // ---- Script item ----
  // The operation-script item type its settings are stored as (1 ConOpt .. 8 Blur).
  virtual std::int32_t Item_Type() const = 0;
  // The item types a stored or saved item of this function removes from the picture's script
  // (never its own type, which the main window keeps).
  virtual std::span<const std::int32_t> Superseded_Item_Types() const = 0;
  virtual void Set_Default_Settings(const Adjust_Picture_Facts& picture) = 0;
  // True when the text is an item of this function's type and every value was read; false
  // leaves the settings as they were.
  virtual bool Parse_Item(std::string_view item) = 0;
  virtual std::string Build_Item() const = 0;
  // The operation code of the current settings for a saved copy's name; by default the code
  // of Build_Item's text (adjust/operation_code.h).
  virtual std::string Function_Suffix() const;

  // ---- Steps ----
  // The function starts: its controls are set up and, when a picture is shown, the history
  // starts over and the first preview is computed. By default only the history and preview.
  virtual void Initialize(Adjust_Function_Host& host);
  // A picture was loaded for the function (its history started over) and is about to be
  // previewed. By default nothing.
  virtual void Picture_Loaded(Adjust_Function_Host& /*host*/) {}
  // A new result from Original and the settings, handed to host.Pictures().Take_Adjusted
  // (counted there when the function counts its previews). By default none.
  virtual void Preview(Adjust_Function_Host& /*host*/) {}
  // Writes the settings into the function's controls (Setting_Controls is raised meanwhile).
  virtual void Show_Settings(Adjust_Function_Host& /*host*/) {}

  // ---- Controls ----
  // Makes the function's controls inside its parameter frame (the window's load). By default
  // none.
  virtual void Create_Controls(Adjust_Function_Host& /*host*/, platform::Frame& /*frame*/) {}

  // ---- The editing view's events, while the function is the active one ----
  // A mouse button released over the picture at (x, y) in picture pixels (not checked).
  virtual void View_Mouse_Up(Adjust_Function_Host& /*host*/, std::int32_t /*x*/,
                             std::int32_t /*y*/) {}
  // A shape finished in the view: its points, x and y alternately (at least one point).
  virtual void View_Polyline_Drawn(Adjust_Function_Host& /*host*/,
                                   const std::vector<std::int32_t>& /*points*/) {}
  // The shape in the view was edited; final on the release.
  virtual void View_Polyline_Edited(Adjust_Function_Host& /*host*/, bool /*final*/) {}
  // The view's sample area changed: its points, x and y alternately (at least one point).
  virtual void View_Sample_Area_Changed(Adjust_Function_Host& /*host*/,
                                        const std::vector<std::int32_t>& /*points*/) {}

  // ---- The window's own moments, while the function is the active one ----
  // Enter was pressed in the window. By default nothing.
  virtual void Enter_Pressed(Adjust_Function_Host& /*host*/) {}
  // The person switched between the original and the adjusted picture (the view's
  // ShowOriginal is set), before the view is given its bitmaps again. By default nothing.
  virtual void Preview_Mode_Changed(Adjust_Function_Host& /*host*/) {}
  // A commit made the result the new Original, before the history starts over with the
  // current settings. By default nothing.
  virtual void Committed(Adjust_Function_Host& /*host*/) {}
  // The function stops (another one starts or the window closes): it frees any working
  // bitmap it keeps between previews. By default nothing.
  virtual void Release_Working_Bitmaps() {}
};

// The program's function of number 1 .. 8; null for any other number.
std::unique_ptr<Adjust_Function> Make_Adjust_Function(std::int32_t number);

}  // namespace korvo
