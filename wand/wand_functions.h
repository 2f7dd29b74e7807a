// The Wand window's ten functions as constant data, and the codes the window hands its
// editing view: per function its window title, the picture and tooltip of the effect-preview
// button, the view's mask action and the suffix of saved copies; and the view's tool code for
// each selection-tool button.
//
//   1 masked paint, 2 contrast, 3 saturate, 4 colour shift, 5 noise reduction, 6 colour mix,
//   7 burn, 8 dodge, 9 sharpen, 10 blur.
//
// Any other function number has no entry: its title and suffix are empty and its mask action 0.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace korvo {

struct Wand_Function_Entry {
  std::string_view title;            // the window's caption, "Korvo Sharpen"
  std::string_view preview_icon;     // the effect-preview button's icon name
  std::string_view preview_tooltip;  // "Preview sharpen"
  std::int32_t mask_action;          // the view's MaskAction
  std::string_view suffix;           // of saved copies' names, "usm"
};

inline constexpr std::int32_t Wand_Function_Count = 10;

// The function's entry; null outside 1 to 10.
const Wand_Function_Entry* Wand_Function(std::int32_t function);

std::string Return_Function_Title(std::int32_t function);
std::int32_t Return_Mask_Action(std::int32_t function);
std::string Return_Function_Suffix(std::int32_t function);
// True for the functions whose parameter frames lie over the tool area: 4, 5 and 6.
bool Test_Parameter_Frame_Overlay(std::int32_t function);

// The view's ZoomViewTool for the selection-tool button that is down: 1 wand 10, 2 alternate
// wand 11 (the view's blocking-mask tool), 3 island wand 12, 4 bucket 13, 5 rectangle 6,
// 6 ellipse 8, 7 polyline 4, 8 curve 5; none down (0) or any other ID 1, the view's plain tool.
std::int32_t Selection_Tool_Code(std::int32_t button_id);

}  // namespace korvo
