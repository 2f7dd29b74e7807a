/*
 * Holds the print window's design as constant tables: controls, button panels, their buttons,
 * menus and menu entries. The tables are tied together by name, not by position: a control names
 * its frame, a button its panel and an entry its menu, so a renamed row must be renamed wherever
 * it is used. Five functions hand the tables out as read-only views. Nothing here creates a
 * control or runs when the window is used.
 */
#include "print/print_window_design.h"

#include <array>

namespace korvo {

namespace {

using K = Design_Kind;

// Each row gives name, kind, caption, enclosing frame, left, top, width, height and tooltip; an
// empty frame name puts the control directly on the window. Positions inside a frame count from
// that frame: the Apply button at 1440 with width 1272 ends at 2712, within the frame's 2790.
// Frames stand before the controls that name them. The array size must follow the rows: too many
// do not compile, but too few leave empty rows at the end.
constexpr std::array<Design_Control, 29> Controls = {{
    {"Apply_To_Shape", K::Shape, "", "", 0, 0, 2892, 3432, ""},
    {"Design_Size_Label", K::Label, "", "", 0, 0, 135, 135, ""},
    {"Apply_To_zanButtonPanel", K::Button_Panel, "", "", 180, 0, 1056, 804, ""},
    {"Edit_zanButtonPanel", K::Button_Panel, "", "", 1332, 0, 1488, 804, ""},
    {"Page_Template_Frame", K::Frame, "Page Templates", "", 30, 828, 2790, 948, ""},
    {"Pictures_Per_Page_Combo", K::Drop_Down_List, "", "Page_Template_Frame", 72, 252, 1272, 288,
     ""},
    {"Apply_Template_Command", K::Command_Button, "Apply", "Page_Template_Frame", 1440, 216, 1272,
     288, "Apply selected page template"},
    {"Pictures_Per_Page_Template_Combo", K::Drop_Down_List, "", "Page_Template_Frame", 60, 576,
     2676, 288, ""},
    {"Orient_zanButtonPanel", K::Button_Panel, "", "", 180, 1800, 1200, 804, ""},
    {"Optimize_Rotation_zanButtonPanel", K::Button_Panel, "", "", 1476, 1800, 1200, 804, ""},
    {"Layout_Order_zanButtonPanel", K::Button_Panel, "", "", 36, 2592, 2796, 804, ""},
    {"Insert_zanButtonPanel", K::Button_Panel, "", "", 36, 3420, 984, 804, ""},
    {"Copy_Cut_Paste_zanButtonPanel", K::Button_Panel, "", "", 1056, 3420, 1776, 804, ""},
    {"Page_Option_Positions_Frame", K::Frame, "Page Option Positions", "", 30, 4248, 2790, 804, ""},
    {"Binding_Margin_Label", K::Label, "Binding", "Page_Option_Positions_Frame", 60, 216, 1272,
     228, ""},
    {"Binding_Margin_Combo", K::Drop_Down_List, "", "Page_Option_Positions_Frame", 72, 432, 1272,
     288, ""},
    {"Header_Footer_Position_Label", K::Label, "Head/Foot", "Page_Option_Positions_Frame", 1440,
     216, 1272, 228, ""},
    {"Header_Footer_Position_Combo", K::Drop_Down_List, "", "Page_Option_Positions_Frame", 1440,
     432, 1272, 288, ""},
    {"File_Data_Frame", K::Frame, "File Data", "", 30, 5076, 2790, 876, ""},
    {"File_Data_Position_Label", K::Label, "Position", "File_Data_Frame", 36, 216, 1380, 228, ""},
    {"File_Data_Position_Combo", K::Drop_Down_List, "", "File_Data_Frame", 1440, 180, 1272, 288,
     ""},
    {"File_Data_Formula_Combo", K::Drop_Down_List, "", "File_Data_Frame", 72, 504, 2652, 288,
     "File data formula"},
    {"Print_zanButtonPanel", K::Button_Panel, "", "", 36, 6012, 1812, 480, ""},
    {"Navigate_zanButtonPanel", K::Button_Panel, "", "", 1836, 6012, 984, 480, ""},
    {"Page_of_Pages_Frame", K::Frame, "", "", 2088, 6012, 588, 480, ""},
    {"Page_of_Pages_Label", K::Label, "Page of Pages", "Page_of_Pages_Frame", 0, 0, 480, 480, ""},
    {"Preview_Shape", K::Shape, "", "", 2880, 0, 6600, 6480, ""},
    {"Preview_zanZoom", K::Editing_View, "", "", 2880, 0, 6600, 5880, ""},
    {"FilmStrip_zanButtonPanel", K::Button_Panel, "", "", 2880, 5940, 6600, 552, ""},
}};

// Short names keep each panel on one line. This one is a marker standing in place of a number, so
// it must not be read as a measurement.
constexpr std::int32_t D = Keep_Design_Value;
constexpr Panel_Colour S = Panel_Colour::Shape_Colour;
constexpr Panel_Colour W = Panel_Colour::Window_Colour;

// One row for each panel with fixed buttons, under the name it has among the controls; the film
// strip has no row, as its buttons come from the held pictures. The five panels in the shape's
// colour are those that offer a choice, with one button down at the start. The other four use the
// window's colour, and their buttons all start up.
constexpr std::array<Button_Panel_Design, 9> Panels = {{
    {"Apply_To_zanButtonPanel", "Apply To", 1, 3, 0, 33, 33, 2, D, S, true},
    {"Edit_zanButtonPanel", "Edit", 1, 3, 0, 33, 33, 2, D, S, true},
    {"Orient_zanButtonPanel", "Orient", 1, 3, 0, 33, 33, 2, D, S, true},
    {"Optimize_Rotation_zanButtonPanel", "Optimize", 1, 4, 0, 33, 33, 2, D, S, true},
    {"Layout_Order_zanButtonPanel", "Layout Order", 1, 3, 0, 33, 33, 0, D, S, true},
    {"Insert_zanButtonPanel", "Insert", 1, 0, 0, 33, 33, 0, D, W, true},
    {"Copy_Cut_Paste_zanButtonPanel", "Copy/Cut/Paste", 1, 0, 0, 33, 33, 0, 2, W, true},
    {"Print_zanButtonPanel", "", D, 0, 0, 48, 40, 0, 3, W, false},
    {"Navigate_zanButtonPanel", "", D, 0, 0, 20, 40, 0, 40, W, false},
}};

// The button rows use these constants, so a misspelt constant does not compile. The text itself is
// not checked against the two tables above and must match them letter for letter.
constexpr std::string_view Apply_To = "Apply_To_zanButtonPanel";
constexpr std::string_view Edit = "Edit_zanButtonPanel";
constexpr std::string_view Orient = "Orient_zanButtonPanel";
constexpr std::string_view Optimize = "Optimize_Rotation_zanButtonPanel";
constexpr std::string_view Layout = "Layout_Order_zanButtonPanel";
constexpr std::string_view Insert = "Insert_zanButtonPanel";
constexpr std::string_view Copy_Cut_Paste = "Copy_Cut_Paste_zanButtonPanel";
constexpr std::string_view Print = "Print_zanButtonPanel";
constexpr std::string_view Navigate = "Navigate_zanButtonPanel";

// Rows of one panel stand together, and a spacer's place among them sets where the gap falls: copy
// and cut come before it, the two pastes after. The ids are what the window's handlers compare, so
// Edit's 1 and 2 must stay the picture and template modes. The ids of Optimize are angles: 90
// turns counter-clockwise and 270 clockwise. A spacer has id 0 and neither icon nor tooltip. In
// each panel that offers a choice exactly one button starts down.
constexpr std::array<Panel_Button_Design, 28> Buttons = {{
    {Apply_To, 1, "IDI_APPLY_TO_ALL_PAGES", "Apply to all pages", Button_Down},
    {Apply_To, 2, "IDI_APPLY_TO_PAGE", "Apply to current page only", Button_Up},
    {Edit, 1, "IDI_EDIT_PICTURE", "Edit picture layout", Button_Down},
    {Edit, 2, "IDI_EDIT_TEMPLATE", "Edit template layout", Button_Up},
    {Orient, 1, "IDI_ORIENT_PORTRAIT", "Portrait", Button_Down},
    {Orient, 2, "IDI_ORIENT_LANDSCAPE", "Landscape", Button_Up},
    {Optimize, 90, "IDI_OPTIMIZE_ROTATE_90CCW", "Rotate counter-clockwise to optimize picture size",
     Button_Down},
    {Optimize, 270, "IDI_OPTIMIZE_ROTATE_90CW", "Rotate clockwise to optimize picture size",
     Button_Up},
    {Layout, 1, "IDI_LAYOUT_LRTB", "Across (left to right) then down", Button_Down},
    {Layout, 2, "IDI_LAYOUT_TBLR", "Down then across (left to right)", Button_Up},
    {Layout, 3, "IDI_LAYOUT_BTLR",
     "Up then across (left to right), across then down when rotated 90 ccw", Button_Up},
    {Layout, 4, "IDI_LAYOUT_LRBT",
     "Across (left to right) then up, down then across when rotated 90 ccw", Button_Up},
    {Layout, 5, "IDI_LAYOUT_TBRL",
     "Down then across (right to left), across then down when rotated 90 cw", Button_Up},
    {Layout, 6, "IDI_LAYOUT_RLTB",
     "Across (right to left) then down, down then across when rotated 90 cw", Button_Up},
    {Insert, 1, "IDI_INSERT_PAGE_BEFORE", "Insert new page before current page", Button_Up},
    {Insert, 2, "IDI_INSERT_PAGE_AFTER", "Insert new page after current page", Button_Up},
    {Copy_Cut_Paste, 1, "IDI_COPY_CURRENT_PAGE", "Copy current page to clipboard", Button_Up},
    {Copy_Cut_Paste, 2, "IDI_CUT_CURRENT_PAGE", "Cut current page to clipboard", Button_Up},
    {Copy_Cut_Paste, 0, "", "", Button_Spacer},
    {Copy_Cut_Paste, 3, "IDI_PASTE_PAGE_BEFORE", "Paste page on clipboard before current page",
     Button_Up},
    {Copy_Cut_Paste, 4, "IDI_PASTE_PAGE_AFTER", "Paste page on clipboard after current page",
     Button_Up},
    {Print, 1, "IDI_SLIDE_CONTROL_STOP", "Done", Button_Up},
    {Print, 0, "", "", Button_Spacer},
    {Print, 2, "IDI_PRINT_PAGE", "Print this page", Button_Up},
    {Print, 3, "IDI_PRINT_ALL_PAGES", Print_All_Pages_Tooltip, Button_Up},
    {Navigate, 1, "IDI_PREVIEW_PREVIOUS_PAGE", "Previous page, ctrl-click for first page",
     Button_Up},
    {Navigate, 0, "", "", Button_Spacer},  // holds the page label
    {Navigate, 2, "IDI_PREVIEW_NEXT_PAGE", "Next page, ctrl-click for last page", Button_Up},
}};

// The first text is the name the entries refer to, the second the one shown.
constexpr std::array<Menu_Design, 3> Menus = {{
    {"Print_Menu_Item", "Print"},
    {"Options_Menu_Item", "Options"},
    {"Help_Menu_Item", "Help"},
}};

// Must equal the names in the menu table above, as the entries find their menu by this text.
constexpr std::string_view Print_Menu = "Print_Menu_Item";
constexpr std::string_view Options_Menu = "Options_Menu_Item";
constexpr std::string_view Help_Menu = "Help_Menu_Item";

// A number is unique only within its menu: 101 occurs in all three, so an entry is known by menu
// and number together. Within a menu the numbers rise, and related entries share their hundred, as
// 701 and 702 for the two ways to print. A new entry needs a number its menu does not yet use, and
// the array size raised by one.
constexpr std::array<Menu_Entry_Design, 22> Menu_Entries = {{
    {Print_Menu, 101, "Open Album File..."},
    {Print_Menu, 102, "Save Album File..."},
    {Print_Menu, 201, "Save Page As Custom Template..."},
    {Print_Menu, 202, "Rename Custom Template..."},
    {Print_Menu, 203, "Delete Custom Template..."},
    {Print_Menu, 701, "Print This Page"},
    {Print_Menu, 702, "Print All Pages"},
    {Print_Menu, 801, "Print Setup..."},
    {Print_Menu, 802, "Margins..."},
    {Print_Menu, 901, "Done Printing"},
    {Options_Menu, 101, "Header/Footer..."},
    {Options_Menu, 201, "Define File Data Formulas..."},
    {Options_Menu, 301, "Repeat Count..."},
    {Options_Menu, 302, "Gamma Series..."},
    {Options_Menu, 401, "Odd/Even Binding"},
    {Options_Menu, 402, "Odd/Even Header/Footer"},
    {Help_Menu, 101, "Printing..."},
    {Help_Menu, 102, "Print Dialog..."},
    {Help_Menu, 103, "Print Menu..."},
    {Help_Menu, 104, "Print Options..."},
    {Help_Menu, 105, "Templates..."},
    {Help_Menu, 106, "Albums..."},
}};

}  // namespace

// These views point at constants that live as long as the program, so callers may keep them and
// have nothing to free. Each view takes its length from the array, so a caller that loops over it
// needs no change when rows are added.
std::span<const Design_Control> Print_Window_Controls_Design() { return Controls; }
std::span<const Button_Panel_Design> Print_Button_Panels_Design() { return Panels; }
std::span<const Panel_Button_Design> Print_Panel_Buttons_Design() { return Buttons; }
std::span<const Menu_Design> Print_Menus_Design() { return Menus; }
std::span<const Menu_Entry_Design> Print_Menu_Entries_Design() { return Menu_Entries; }

}  // namespace korvo
