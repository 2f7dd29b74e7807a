// Wand_Tool_Area: the Wand window's tool area (Wand_Frame) as every function shares it: the
// selection tools (four wand tools above four shape tools), the parameters toggle, the two
// mask-preview buttons (marching ants and the function's effect), the feathering slider and
// the three selection commands (clear, invert, select all).
//
// The panels are built once per load of the window, on its first function set-up
// (Build_Tool_Panels): scaled from their design by F, filled with their buttons and sized to
// them; the two right-hand panels keep their right edge. Later set-ups only refresh them, so
// the tool, the preview buttons and the feathering the person chose stay. The flag lives as
// long as this object; the controls are made anew at each load (Create_Controls) and the
// window's unload clears the flag (Reset_Tool_Panels_Built).
//
// The view's codes: Return_Selection_Tool gives the ZoomViewTool of the tool that is down
// (Selection_Tool_Code), and the preview buttons set ShowMarchingAnts and PreviewMaskAction;
// at least one of them is always down. The feathering reaches the view only when the slider
// is released or set, never while it is dragged.
#pragma once

#include <cstdint>

#include "controls/button_panel.h"
#include "controls/slider.h"
#include "platform/forms/controls.h"

namespace korvo {

class Wand_Host;
class Wand_Settings;

class Wand_Tool_Area {
 public:
  Wand_Tool_Area(Wand_Host& host, Wand_Settings& settings) : host_(host), settings_(settings) {}
  Wand_Tool_Area(const Wand_Tool_Area&) = delete;
  Wand_Tool_Area& operator=(const Wand_Tool_Area&) = delete;

  // Makes the five controls inside the container (Wand_Frame) at their designed places (in
  // twips at 12 twips per pixel) and connects the handlers of the selection tools, the mask
  // commands, the mask preview and the feathering. The parameters toggle's presses are the
  // window's.
  void Create_Controls(platform::ControlOwner& owner, platform::Container& wand_frame);

  // Once per load: scales, fills and sizes the panels, sets the feathering slider 0 to 5 at 3,
  // prepares the tolerance sliders and sends the wand properties. Nothing when built.
  void Build_Tool_Panels();
  // At every set-up: every selection-tool and preview button enabled; the parameters toggle
  // shown for functions 4 to 6 only, and up.
  void Refresh_Tool_Panels();
  // The effect-preview button takes the current function's picture and tooltip; its state
  // stays.
  void Set_Mask_Preview_Button();
  void Reset_Tool_Panels_Built() { tool_panels_built_ = false; }
  bool Tool_Panels_Built() const { return tool_panels_built_; }

  std::int32_t Return_Selection_Tool() const;
  std::int32_t Return_Mask_Feathering() const;
  // The preview buttons to the view, putting the marching-ants button down when neither is.
  void Apply_Mask_Preview_Mode();
  // The effect-preview button put down as a press does (the edited picture shown, not the
  // original); the ants stay as they are. False, with nothing done, when the view shows the
  // effect already.
  bool Show_Effect_Preview();
  void Focus_Preview();
  // A sample button of the parameter frames went down (the view samples with the given tool)
  // or up (the view selects again with the chosen selection tool).
  void Hand_View_To_Sampling(bool sampling, std::int32_t sampling_tool);

  // ---- Handlers (public so tests can reach what a person does) ----
  void Select_Tool_ButtonPressed();
  void Mask_Tool_ButtonPressed(std::int32_t Button_ID);
  void Mask_Preview_ButtonPressed();
  void Mask_Feather_Change(bool Final_Answer);

  platform::Ctl<zanButtonPanel> Select_Tool_zanButtonPanel, Parameters_Visible_zanButtonPanel,
      Mask_Preview_zanButtonPanel, Mask_Tool_zanButtonPanel;
  platform::Ctl<zanSlider> Mask_Feather_zanSlider;

 private:
  Wand_Host& host_;
  Wand_Settings& settings_;
  bool tool_panels_built_ = false;
};

}  // namespace korvo
