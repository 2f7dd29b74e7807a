// The print window's design as constant data: its controls with their design rectangles, the
// settings of its nine button panels, their buttons, the film strip's settings and the menu
// entries with their numbers. The window's face creates its controls from these tables; every
// text a person sees in them is written here once.
//
// Rectangles are left, top, width, height in twips of the design screen (12 twips a pixel);
// a control inside a frame has a rectangle relative to the frame.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "controls/button_panel_engine.h"

namespace korvo {

// Texts used by the window's code as well as by the tables.
inline constexpr std::string_view Print_All_Pages_Tooltip = "Print all pages";
inline constexpr std::string_view Print_Selected_Pages_Tooltip = "Print selected pages";

enum class Design_Kind {
  Shape,
  Label,
  Button_Panel,
  Frame,
  Drop_Down_List,
  Command_Button,
  Editing_View
};

struct Design_Control {
  std::string_view Name;
  Design_Kind Kind;
  std::string_view Caption;    // "" none
  std::string_view Container;  // "" the window itself
  std::int32_t Left, Top, Width, Height;
  std::string_view Tooltip;  // "" none
};

// From the top of the left column down, then the preview area.
std::span<const Design_Control> Print_Window_Controls_Design();

enum class Panel_Colour { Shape_Colour, Window_Colour };
inline constexpr std::int32_t Keep_Design_Value = -1;

struct Button_Panel_Design {
  std::string_view Panel;
  std::string_view Frame_Caption;  // "" keeps the designed caption
  std::int32_t Border_Style;       // Keep_Design_Value keeps the designed one
  std::int32_t Button_Mode;
  std::int32_t Display_Style;
  std::int32_t Button_Width, Button_Height;
  std::int32_t Horizontal_Spacing;
  std::int32_t Horizontal_Spacer_Width;  // Keep_Design_Value keeps the designed one
  Panel_Colour Colour;
  // Framed panels also get HorizontalOffset 0 and their buttons centred both ways; the others
  // are sized to their buttons once these are added.
  bool Framed;
};

std::span<const Button_Panel_Design> Print_Button_Panels_Design();

inline constexpr std::int32_t Button_Spacer = 3;  // id 0, no picture, no tooltip

struct Panel_Button_Design {
  std::string_view Panel;
  std::int32_t ID;
  std::string_view Icon;  // resource name; "" for a spacer
  std::string_view Tooltip;
  std::int32_t Initial_State;
};

// In the order the buttons are added.
std::span<const Panel_Button_Design> Print_Panel_Buttons_Design();

struct Film_Strip_Design {
  std::int32_t Display_Style = 1;
  std::int32_t Button_Picture_Width = 60;
  std::int32_t Button_Picture_Height = 60;
  std::int32_t Horizontal_Offset = 0;
  std::int32_t Vertical_Offset = 0;
  std::int32_t Horizontal_Spacing = 2;
  std::int32_t Vertical_Spacing = 2;
  std::int32_t Button_Mode = 6;
  std::int32_t Scroll_State = 1;
  std::string_view Drag_Cursor = "IDC_DRAG_PICTURE";
  bool Allow_Rearrange = true;
  bool Crop_Pictures = true;
  bool Stretch_Pictures = true;
};

inline constexpr Film_Strip_Design Print_Film_Strip_Design{};

struct Menu_Entry_Design {
  std::string_view Menu;  // the menu's name
  std::int32_t Number;    // numbers ending in 00 are separators
  std::string_view Caption;
};

struct Menu_Design {
  std::string_view Name;
  std::string_view Caption;
};

std::span<const Menu_Design> Print_Menus_Design();
// The entries of every menu, menu by menu, in order.
std::span<const Menu_Entry_Design> Print_Menu_Entries_Design();

}  // namespace korvo
